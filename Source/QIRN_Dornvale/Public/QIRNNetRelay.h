#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "QIRNNetRelay.generated.h"

// Carries a call of a function named by text to the server, the owning client or every machine,
// and calls it there by name with the payload F, V, O and B filling the function's first float,
// vector, fitting object and bool parameters. Content Blueprints give it to the actors that take
// part; InvokeByName is also the game's way to call a Blueprint function by name.
UCLASS()
class UQIRNNetRelay : public UActorComponent
{
	GENERATED_BODY()

public:
	UQIRNNetRelay(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// On the authority: everywhere (here at once when the game is played alone).
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	void CallOnAll(UObject* Target, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	// On the authority: on the machine of the owning player (here when that is this machine).
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	void CallOnOwner(UObject* Target, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	// On the server: here at once on the authority, else sent.
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	void CallOnServer(UObject* Target, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	// Calls Target's function of that name (or, failing that, the first whose name without spaces
	// matches it without regard to case) with the payload; false when there is none.
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	static bool InvokeByName(UObject* Target, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

protected:
	UFUNCTION(Client, Reliable)
	void ClientCall(UObject* Target, FName Function, float F = 0.0f, FVector V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastCall(UObject* Target, FName Function, float F = 0.0f, FVector V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(Server, Reliable)
	void ServerCall(UObject* Target, FName Function, float F = 0.0f, FVector V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

private:
	// The body of the three remote calls: a call named by a peer reaches only content functions
	// of objects in this component's world.
	void RunRelayedCall(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B);
	// Whether a peer may have Function of Target called.
	bool MayPeerCall(const UObject* Target, FName Function) const;
	// The function InvokeByName calls for the name, or null.
	static UFunction* FindInvokedFunction(const UObject* Target, FName Function);
};
