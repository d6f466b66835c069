/*
 * Keeps a living player's pawn in first person by correcting its input, cameras, animation and
 * mesh flags whenever the two Maintain methods are called. MaintainPawnSetup removes the weapon
 * input context and then sets cameras and arm animation. MaintainFirstPersonView works on the pawn
 * and its attached weapons, and remembers the last pawn and weapon so that a change of either
 * starts a short series of render refreshes. Most helpers compare before they write, so repeated
 * calls leave a correct setup alone.
 */
#include "QIRNFirstPersonUpkeep.h"

#include "Camera/CameraComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "InputMappingContext.h"
#include "QIRNGameState.h"
#include "QIRNMembers.h"
#include "QIRNTour.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* const WeaponContextPath = TEXT("/Game/Variant_Shooter/Input/IMC_Weapons.IMC_Weapons");
	const FName NAME_CurrentWeapon(TEXT("Current Weapon"));
	const FName NAME_FirstPersonAnimInstance(TEXT("First Person Anim Instance"));
	const FName NAME_DeathView(TEXT("bDeathView"));
	const FName NAME_FirstPersonMesh(TEXT("FirstPersonMesh"));
	const FName NAME_CharacterMesh(TEXT("CharacterMesh0"));

	// After a change of pawn or weapon the refreshes fall due at about 0.1, 0.85, 1.6 and 2.35
	// seconds, later if the calls come less often.
	constexpr int32 ViewFixPassCount = 4;
	constexpr double FirstViewFixDelay = 0.1;
	constexpr double ViewFixInterval = 0.75;

	// The player's pawn while it is alive.
	APawn* GetLivePawn(const APlayerController* Player)
	{
		APawn* Pawn = Player ? Player->GetPawn() : nullptr;
		return Pawn && AQIRNGameState::GetCurrentHP(Pawn) > 0.0 ? Pawn : nullptr;
	}

	// Needs only a local player, not a living pawn, so the context also goes while the player is
	// dead. Once it is gone, further calls change nothing.
	void RemoveWeaponBindings(const APlayerController* Player)
	{
		const ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
		if (!LocalPlayer)
		{
			return;
		}
		const UInputMappingContext* Context = LoadObject<UInputMappingContext>(nullptr, WeaponContextPath);
		UEnhancedInputLocalPlayerSubsystem* Input = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
		if (Context && Input && Input->HasMappingContext(Context))
		{
			FModifyContextOptions Options;
			// A key held down during the removal stays ignored until it is released, so it cannot
			// trigger another mapping halfway through a press.
			Options.bIgnoreAllPressedKeysUntilRelease = true;
			Options.bForceImmediately = false;
			Options.bNotifyUserSettings = false;
			Input->RemoveMappingContext(Context, Options);
		}
	}

	void KeepFirstPersonCameras(const APawn* Pawn)
	{
		TArray<UCameraComponent*> Cameras;
		Pawn->GetComponents(Cameras);
		for (UCameraComponent* Camera : Cameras)
		{
			const FString Name = Camera->GetName();
			// Tested first, so a camera with both words in its name counts as a death camera and
			// is switched off.
			if (Name.Contains(TEXT("Death")))
			{
				if (Camera->IsActive())
				{
					Camera->Deactivate();
				}
			}
			else if (Name.Contains(TEXT("FirstPerson")) && !Camera->IsActive())
			{
				Camera->Activate(false);
			}
		}
	}

	void KeepFirstPersonAnimation(const APawn* Pawn)
	{
		UClass* AnimClass = Cast<UClass>(QIRNMembers::GetObject(QIRNMembers::GetObject(Pawn, NAME_CurrentWeapon), NAME_FirstPersonAnimInstance));
		if (!AnimClass)
		{
			return;
		}
		TArray<USkeletalMeshComponent*> Meshes;
		Pawn->GetComponents(Meshes);
		for (USkeletalMeshComponent* Mesh : Meshes)
		{
			// A changed class builds a new animation instance, so meshes already on the right
			// class are skipped to let their animation run on.
			if (Mesh->GetName().Contains(TEXT("FirstPerson")) && Mesh->GetAnimClass() != AnimClass)
			{
				Mesh->SetAnimInstanceClass(AnimClass);
			}
		}
	}

	void SetPrimitiveType(UPrimitiveComponent* Component, EFirstPersonPrimitiveType Type)
	{
		if (Component->GetFirstPersonPrimitiveType() != Type)
		{
			Component->SetFirstPersonPrimitiveType(Type);
		}
	}
}

void FQIRNFirstPersonUpkeep::MaintainPawnSetup(APlayerController* Player)
{
	RemoveWeaponBindings(Player);
	if (const APawn* Pawn = GetLivePawn(Player))
	{
		KeepFirstPersonCameras(Pawn);
		KeepFirstPersonAnimation(Pawn);
	}
}

void FQIRNFirstPersonUpkeep::MaintainFirstPersonView(APlayerController* Player)
{
	APawn* Pawn = GetLivePawn(Player);
	if (!Pawn || QIRNTour::IsActive())
	{
		return;
	}
	const bool bNewPawn = LastPawn.Get() != Pawn;
	if (bNewPawn)
	{
		LastPawn = Pawn;
		const USceneComponent* Root = Pawn->GetRootComponent();
		// A new pawn starts with a level view facing the way its root faces: a root yaw of 90
		// gives pitch 0, yaw 90, roll 0. Later calls for the same pawn leave the player's aim
		// alone.
		Player->SetControlRotation(FRotator(0.0, Root ? Root->GetComponentRotation().Yaw : 0.0, 0.0));
	}
	// Found by name through reflection; a pawn class without such a bool property is skipped.
	if (FBoolProperty* DeathView = CastField<FBoolProperty>(Pawn->GetClass()->FindPropertyByName(NAME_DeathView)))
	{
		DeathView->SetPropertyValue_InContainer(Pawn, false);
	}
	AActor* Weapon = Cast<AActor>(QIRNMembers::GetObject(Pawn, NAME_CurrentWeapon));
	TArray<AActor*> Actors;
	Pawn->GetAttachedActors(Actors);
	// Added after the call above because GetAttachedActors empties the array before filling it.
	Actors.Add(Pawn);

	const UWorld* World = Pawn->GetWorld();
	const double Now = World ? World->GetTimeSeconds() : 0.0;
	// A new pawn restarts the series even if the weapon pointer is unchanged, for example when
	// both are null.
	if (Weapon != LastWeapon.Get() || bNewPawn)
	{
		LastWeapon = Weapon;
		ViewFixPasses = ViewFixPassCount;
		NextViewFixTime = Now + FirstViewFixDelay;
	}
	const bool bRefresh = ViewFixPasses > 0 && Now >= NextViewFixTime;
	if (bRefresh)
	{
		--ViewFixPasses;
		NextViewFixTime = Now + ViewFixInterval;
	}

	for (AActor* Actor : Actors)
	{
		const bool bOnPawn = Actor == Pawn;
		if (!bOnPawn && !Actor->GetClass()->GetName().Contains(TEXT("Weapon")))
		{
			continue;
		}
		// Weapons that are attached but not current still get their primitive types below, but are
		// not made visible.
		const bool bShown = bOnPawn || Actor == Weapon;
		TArray<UPrimitiveComponent*> Components;
		Actor->GetComponents(Components);
		for (UPrimitiveComponent* Component : Components)
		{
			if (bRefresh)
			{
				// Applies to every component of the pawn and its weapons, including those whose
				// names match neither rule below.
				Component->MarkRenderStateDirty();
			}
			const FName Name = Component->GetFName();
			const FString NameText = Name.ToString();
			// The FP_ and TP_ prefixes count on weapons only; on the pawn itself just the two
			// exact names are used.
			if (Name == NAME_FirstPersonMesh || (!bOnPawn && NameText.StartsWith(TEXT("FP_"))))
			{
				SetPrimitiveType(Component, EFirstPersonPrimitiveType::FirstPerson);
				if (bShown && !Component->GetVisibleFlag())
				{
					// The second argument passes the change on to attached children.
					Component->SetVisibility(true, true);
				}
				if (bShown && Component->bHiddenInGame)
				{
					Component->SetHiddenInGame(false, true);
				}
			}
			else if (Name == NAME_CharacterMesh || (!bOnPawn && NameText.StartsWith(TEXT("TP_"))))
			{
				SetPrimitiveType(Component, EFirstPersonPrimitiveType::WorldSpaceRepresentation);
			}
		}
	}
}
