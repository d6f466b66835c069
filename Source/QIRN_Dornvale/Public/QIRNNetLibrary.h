#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "QIRNNetLibrary.generated.h"

class AActor;
class UQIRNNetRelay;

// The network helpers of the listen-server games: hosting, joining, playing alone, restarting and
// leaving; the saved player name and join address; what tells others how to join; the net mode;
// the level's options; and named calls sent to the server through the net relay.
UCLASS()
class UQIRNNetLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// The relay of the actor, of its pawn's controller, or of its owners (six steps at most).
	UFUNCTION(BlueprintPure)
	static UQIRNNetRelay* FindRelay(AActor* Actor);

	UFUNCTION(BlueprintPure)
	static FString GetJoinInfo(const UObject* WorldContextObject);

	// The option of the level's travel options (a client's: its world's address), else Default.
	UFUNCTION(BlueprintPure)
	static FString GetLevelOption(const UObject* WorldContextObject, FString Key, FString Default);

	// This host's addresses others can join: the adapters of the 100.96.0.0/12 block, then the
	// host address, joined by "   or   ".
	UFUNCTION(BlueprintPure)
	static FString GetLocalIPs();

	UFUNCTION(BlueprintPure)
	static FString GetNetModeName(const UObject* WorldContextObject);

	UFUNCTION(BlueprintPure)
	static FString GetSavedJoinAddress();

	UFUNCTION(BlueprintPure)
	static FString GetSavedPlayerName();

	// Opens the match map as a listen server in mode "pvp" or "coop".
	UFUNCTION(BlueprintCallable)
	static void HostGame(const UObject* WorldContextObject, FString Mode, FString PlayerName);

	// False only on a network client.
	UFUNCTION(BlueprintPure)
	static bool IsHost(const UObject* WorldContextObject);

	// Joins the host at the address; an empty address, or one that would carry travel options,
	// does nothing.
	UFUNCTION(BlueprintCallable)
	static void JoinGame(const UObject* WorldContextObject, FString Address, FString PlayerName);

	UFUNCTION(BlueprintCallable)
	static void LeaveToMenu(const UObject* WorldContextObject);

	// As SendToServer, but false even when the call was sent, so the caller also does the work.
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	static bool MirrorToServer(UObject* Caller, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(BlueprintCallable)
	static void PlaySolo(const UObject* WorldContextObject, FString PlayerName);

	// The server travels its clients to a fresh match map; played alone, the map opens again.
	UFUNCTION(BlueprintCallable)
	static void RestartMatch(const UObject* WorldContextObject);

	// Sends the named call of Caller to the server through the relay of Caller's actor. False on the
	// authority, where the caller does the work itself; true otherwise (also with no relay).
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	static bool SendToServer(UObject* Caller, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(BlueprintCallable)
	static void SetSavedJoinAddress(FString Address);

	UFUNCTION(BlueprintCallable)
	static void SetSavedPlayerName(FString Name);

	// Letters, digits, "-" and "_" of the trimmed name, spaces as "_", at most 20 characters;
	// "Guard" and three random digits when nothing is left.
	static FString SanitizePlayerName(const FString& Name);
	// The world's net mode (0 standalone, 1 dedicated server, 2 listen server, 3 client); 0
	// without a world.
	static int32 GetEffectiveNetMode(const UObject* WorldContextObject);
};
