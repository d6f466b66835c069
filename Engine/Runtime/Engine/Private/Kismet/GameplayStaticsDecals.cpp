// The decal functions of UGameplayStatics.
#include "Kismet/GameplayStatics.h"

#include "Components/DecalComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Materials/MaterialInterface.h"

// The decal hangs on the world settings actor, so no actor of its own is spawned. Null comes back
// for a missing material, engine, world or settings.
UDecalComponent* UGameplayStatics::SpawnDecalAtLocation(const UObject* WorldContextObject, UMaterialInterface* DecalMaterial, FVector DecalSize,
	FVector Location, FRotator Rotation, float LifeSpan)
{
	UWorld* World = (DecalMaterial && GEngine) ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
	// Settings is null whenever World is, so testing it first protects the World access.
	if (!Settings || World->bIsTearingDown)
	{
		return nullptr;
	}
	UDecalComponent* Decal = NewObject<UDecalComponent>(Settings, UDecalComponent::StaticClass());
	// Material, size and placement are set before RegisterComponent, so the decal registers
	// complete.
	Decal->SetDecalMaterial(DecalMaterial);
	Decal->DecalSize = DecalSize;
	Decal->SetWorldLocationAndRotation(Location, Rotation);
	Settings->AddInstanceComponent(Decal);
	Decal->RegisterComponent();
	Decal->SetLifeSpan(LifeSpan);
	return Decal;
}
