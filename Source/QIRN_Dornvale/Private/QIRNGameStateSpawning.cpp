/*
 * Runs the match from frame to frame: it takes up new player pawns, places and arms them, keeps
 * intruders out of player-against-player matches, and matches what clients show to the server's
 * state. Tick is the entry; cheap or urgent work runs each frame, while scans of the whole world
 * wait for a pass about four times a second. The server changes the rules' state and clients only
 * adjust visuals. OnActorSpawned works beside Tick and handles projectiles and weapons the moment
 * they appear.
 */
#include "QIRNGameState.h"

#include "Components/PrimitiveComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "QIRNNetRelay.h"
#include "QIRNPlayerState.h"

namespace
{
	// The ending _C loads the generated class, which is what a weapon is spawned from, and not the
	// Blueprint asset.
	const TCHAR* PistolClassPath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Pistol.BP_ShooterWeapon_Pistol_C");
	const TCHAR* RifleClassPath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C");
	const TCHAR* SpawnerClassName = TEXT("BP_ShooterNPCSpawner_C");
	const TCHAR* PickupClassName = TEXT("BP_ShooterPickup_C");
	const TCHAR* ProjectileClassName = TEXT("BP_ShooterProjectileBase_C");
	const TCHAR* WeaponClassName = TEXT("BP_ShooterWeaponBase_C");
	const FName AddWeaponClassName(TEXT("AddWeaponClass"));
	const FName HandSocket(TEXT("HandGrip_R"));

	constexpr float RulesPassSeconds = 0.25f;
	// Deathmatch respawn.
	constexpr double NobodyAliveDistance = 1000000000.0;
	constexpr int32 FarthestPoints = 3;
	// 16 directions of 22.5 degrees make a full circle; change both together.
	constexpr int32 FacingDirections = 16;
	constexpr double FacingStepDegrees = 22.5;
	constexpr double FacingTraceLength = 4000.0;
	constexpr double FacingTraceHeight = 140.0;
	constexpr double PlacementHeight = 100.0;
	// Player pawns tilted further than this, in degrees, are set upright.
	constexpr double UprightTolerance = 0.5;

	FVector RootLocation(const AActor* Actor) { return Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector; }

	template<class T>
	TArray<T*> ComponentsOf(const AActor* Actor)
	{
		TArray<T*> Components;
		Actor->GetComponents(Components);
		return Components;
	}
}

// The report is handled first, then characters, then the server's or the client's own share.
void AQIRNGameState::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UWorld* World = GetWorld();
	const APlayerController* LocalController = World ? World->GetFirstPlayerController() : nullptr;
	const bool bLocalPlayer = LocalController && LocalController->PlayerState;
	// Reports only for a player who was seen while the match still ran, so someone joining after
	// the end sends nothing. The flag is set before sending, which keeps it to one report.
	if (bMatchOver && !bReportSent && bLocalPlayerSeen && bLocalPlayer)
	{
		bReportSent = true;
		SendMatchReport();
	}
	if (!bMatchOver && bLocalPlayer)
	{
		bLocalPlayerSeen = true;
	}

	UpdateCharacters();
	RulesCountdown -= DeltaSeconds;
	const bool bPass = RulesCountdown <= 0.0f;
	if (bPass)
	{
		// Starts afresh instead of carrying over the remainder, so after a long frame there is one
		// pass and not several in a row.
		RulesCountdown = RulesPassSeconds;
	}
	if (HasAuthority())
	{
		if (bPass)
		{
			BindDamageHandlers();
			UpdateTakenPickups();
			if (IsPvP())
			{
				RemoveIntruders();
			}
		}
		// Done each frame, not just on a pass, so a new pawn does not stand unarmed and the match
		// ends promptly.
		TakeUpNewPawns();
		CheckMatchOver();
	}
	else if (bPass)
	{
		UpdateClientVisuals();
	}
}

// Handles each pawn once: EquippedPawns remembers those already done. Polling this way also
// catches respawns, since a new pawn is not in the set.
void AQIRNGameState::TakeUpNewPawns()
{
	const UWorld* World = GetWorld();
	// Loops over a copy, so a change to PlayerArray during the calls below cannot upset the loop.
	for (APlayerState* PlayerState : TArray<TObjectPtr<APlayerState>>(PlayerArray))
	{
		APawn* Pawn = PlayerState ? PlayerState->GetPawn() : nullptr;
		if (!Pawn || EquippedPawns.Contains(Pawn))
		{
			continue;
		}
		// OnAnyDamage measures spawn protection from this time.
		SpawnTimes.Add(Pawn, World ? World->GetTimeSeconds() : 0.0);
		// Bound now, so spawn protection holds before the next rules pass.
		BindDamageHandler(Cast<ACharacter>(Pawn));
		if (IsPvP())
		{
			PlaceForRespawn(Pawn);
		}
		else
		{
			EquippedPawns.Add(Pawn);
			GiveWeapon(Pawn, PistolClassPath);
		}
	}
}

// The weapon is added by a function called by name on the pawn. If the class cannot be loaded, the
// pawn just goes without it.
void AQIRNGameState::GiveWeapon(APawn* Pawn, const TCHAR* ClassPath)
{
	if (UClass* WeaponClass = LoadObject<UClass>(nullptr, ClassPath))
	{
		UQIRNNetRelay::InvokeByName(Pawn, AddWeaponClassName, 0.0f, FVector::ZeroVector, WeaponClass, false);
	}
}

// Intruder spawners and player starts both serve as respawn points. Intruders already in the level
// are gathered first and destroyed after the loop, so the iteration is not disturbed.
void AQIRNGameState::PrepareSpawnPoints()
{
	TArray<AActor*> Intruders;
	for (TActorIterator<AActor> It(GetWorld()); It; ++It)
	{
		if (IsOfTemplateClass(*It, SpawnerClassName) || Cast<APlayerStart>(*It))
		{
			SpawnPoints.Add(RootLocation(*It));
		}
		else if (IsIntruder(*It))
		{
			Intruders.Add(*It);
		}
	}
	for (AActor* Intruder : Intruders)
	{
		Intruder->Destroy();
	}
}

// Puts the pawn at one of the three points farthest from living enemies, facing the most open
// direction, then gives it both weapons. Without spawn points it stays where it is but is still
// armed.
void AQIRNGameState::PlaceForRespawn(APawn* Pawn)
{
	EquippedPawns.Add(Pawn);
	UWorld* World = GetWorld();
	if (!SpawnPoints.IsEmpty() && World)
	{
		struct FRankedPoint
		{
			FVector Point;
			float EnemyDistance;
		};
		TArray<FRankedPoint> Points;
		for (const FVector& Point : SpawnPoints)
		{
			// With no living enemy this value stands for every point, so all of them tie.
			double Nearest = NobodyAliveDistance;
			for (const APlayerState* Other : PlayerArray)
			{
				APawn* Enemy = Other ? Other->GetPawn() : nullptr;
				if (Enemy && Enemy != Pawn && !DeadActors.Contains(Enemy))
				{
					// A point is judged by its closest enemy: with enemies 800 and 3000 away it
					// counts as 800.
					Nearest = FMath::Min(Nearest, FVector::Dist(Point, RootLocation(Enemy)));
				}
			}
			Points.Add({Point, static_cast<float>(Nearest)});
		}
		Points.Sort([](const FRankedPoint& A, const FRankedPoint& B) { return A.EnemyDistance > B.EnemyDistance; });
		const int32 Choices = FMath::Min(FarthestPoints, Points.Num());
		const double Random = FMath::Rand() / 32767.0;
		// With five points there are three choices, and a Random of 0.5 gives index 1. Random can
		// reach 1.0, which would give 3, so the index is held at 2.
		const FVector Point = Points[FMath::Min(Choices - 1, static_cast<int32>(Random * Choices))].Point;

		double BestYaw = 0.0;
		// Lies below any possible distance, so the first direction is always taken; after that
		// only a longer one replaces it.
		double BestFree = -1.0;
		const FVector Eye = Point + FVector(0.0, 0.0, FacingTraceHeight);
		for (int32 Direction = 0; Direction < FacingDirections; ++Direction)
		{
			const double Yaw = FacingStepDegrees * Direction;
			const FVector Along = FRotator(0.0, Yaw, 0.0).Vector();
			FHitResult Hit;
			// A trace that hits nothing counts as the full 4000 units.
			const double Free = World->LineTraceSingleByChannel(Hit, Eye, Eye + Along * FacingTraceLength, ECC_Visibility) ? Hit.Distance : FacingTraceLength;
			if (Free > BestFree)
			{
				BestFree = Free;
				BestYaw = Yaw;
			}
		}
		const FRotator Facing(0.0, BestYaw, 0.0);
		// Raised by 100 so the pawn does not start inside the floor. There is no sweep, so walls
		// on the way do not stop it, and the teleport flag keeps physics from reading the jump as
		// speed.
		Pawn->SetActorLocationAndRotation(Point + FVector(0.0, 0.0, PlacementHeight), Facing, false, nullptr, ETeleportType::TeleportPhysics);
		if (APlayerController* Controller = Cast<APlayerController>(Pawn->GetController()))
		{
			// The view direction belongs to the owning client, which would otherwise go on looking
			// the old way.
			Controller->ClientSetRotation(Facing, false);
		}
	}
	GiveWeapon(Pawn, PistolClassPath);
	GiveWeapon(Pawn, RifleClassPath);
}

// On clients it clears away or disarms what the server already handles; on the server it counts
// shots and lets them pass teammates.
void AQIRNGameState::OnActorSpawned(AActor* Actor)
{
	UWorld* World = GetWorld();
	// An actor that an earlier handler has already destroyed is left alone.
	if (!Actor || !World || Actor->IsPendingKillPending())
	{
		return;
	}
	const bool bProjectile = IsOfTemplateClass(Actor, ProjectileClassName);
	if (World->GetNetMode() == NM_Client)
	{
		// On a client, authority means the actor was spawned locally and did not come from the
		// server. The server's own copy arrives by replication, so the local one would be a
		// double.
		if (Actor->GetLocalRole() == ROLE_Authority && (bProjectile || IsOfTemplateClass(Actor, WeaponClassName)))
		{
			Actor->Destroy();
		}
		else if (bProjectile)
		{
			// The server's projectile is kept for show; without collision it cannot register hits
			// on the client.
			Actor->SetActorEnableCollision(false);
		}
		return;
	}
	if (!HasAuthority() || !bProjectile)
	{
		return;
	}
	APawn* Instigator = Actor->GetInstigator();
	if (AQIRNPlayerState* Shooter = AQIRNPlayerState::FromPawn(Instigator))
	{
		++Shooter->ShotsFired;
	}
	UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
	if (IsPvP() || !Root)
	{
		return;
	}
	for (const APlayerState* Player : PlayerArray)
	{
		APawn* Mate = Player ? Player->GetPawn() : nullptr;
		if (Mate && Mate != Instigator)
		{
			// In cooperative play the projectile flies through teammates instead of stopping at
			// them. Only pawns present at this moment are covered.
			Root->IgnoreActorWhenMoving(Mate, true);
		}
	}
}

// Catches characters that appeared since the last pass, then drops entries whose actor is gone, so
// the set does not grow through a long match.
void AQIRNGameState::BindDamageHandlers()
{
	for (TActorIterator<ACharacter> It(GetWorld()); It; ++It)
	{
		BindDamageHandler(*It);
	}
	for (auto It = DamageBoundActors.CreateIterator(); It; ++It)
	{
		if (!It->IsValid())
		{
			It.RemoveCurrent();
		}
	}
}

void AQIRNGameState::BindDamageHandler(AActor* Character)
{
	// The set makes repeated calls harmless: one hit must reach OnAnyDamage once, or it would be
	// scored twice.
	if (Character && !DamageBoundActors.Contains(Character))
	{
		Character->OnTakeAnyDamage.AddUniqueDynamic(this, &AQIRNGameState::OnAnyDamage);
		DamageBoundActors.Add(Character);
	}
}

void AQIRNGameState::UpdateTakenPickups()
{
	// Alone there are no clients to inform.
	if (GetNetMode() == NM_Standalone)
	{
		return;
	}
	TArray<TObjectPtr<AActor>> Taken;
	for (TActorIterator<AActor> It(GetWorld()); It; ++It)
	{
		const UStaticMeshComponent* Mesh = IsOfTemplateClass(*It, PickupClassName) ? FindPickupMesh(*It) : nullptr;
		// The pickup's mesh is hidden while it is taken, and that is the only sign read here.
		if (Mesh && Mesh->bHiddenInGame)
		{
			Taken.Add(*It);
		}
	}
	if (Taken != TakenPickups)
	{
		TakenPickups = Taken;
	}
}

// Repeated on each pass, because spawners in the level may go on producing intruders. Those with
// the puppet tag are left alone.
void AQIRNGameState::RemoveIntruders()
{
	TArray<ACharacter*> Intruders;
	for (TActorIterator<ACharacter> It(GetWorld()); It; ++It)
	{
		if (IsIntruder(*It) && !HasPuppetTag(*It))
		{
			Intruders.Add(*It);
		}
	}
	for (ACharacter* Intruder : Intruders)
	{
		Intruder->Destroy();
	}
}

// Prefers the component named StaticMesh; failing that, it returns the last one found, or null
// when there is none.
UStaticMeshComponent* AQIRNGameState::FindPickupMesh(const AActor* Pickup)
{
	UStaticMeshComponent* Found = nullptr;
	for (UStaticMeshComponent* Mesh : ComponentsOf<UStaticMeshComponent>(Pickup))
	{
		if (Mesh->GetName().Equals(TEXT("StaticMesh"), ESearchCase::IgnoreCase))
		{
			return Mesh;
		}
		Found = Mesh;
	}
	return Found;
}

// Brings a client's pickups and weapons in line with the server. Each step compares or sets the
// wanted state outright, so repeating it does no harm.
void AQIRNGameState::UpdateClientVisuals()
{
	for (TActorIterator<AActor> It(GetWorld()); It; ++It)
	{
		AActor* Actor = *It;
		if (IsOfTemplateClass(Actor, PickupClassName))
		{
			if (UStaticMeshComponent* Mesh = FindPickupMesh(Actor))
			{
				// Works both ways: a pickup that leaves the list becomes visible again.
				Mesh->SetHiddenInGame(TakenPickups.Contains(Actor), true);
			}
			continue;
		}
		const ACharacter* Owner = Cast<ACharacter>(Actor->GetOwner());
		if (!Owner || !IsOfTemplateClass(Actor, WeaponClassName))
		{
			continue;
		}
		USkeletalMeshComponent* FirstPersonParent = nullptr;
		for (USkeletalMeshComponent* Mesh : ComponentsOf<USkeletalMeshComponent>(Owner))
		{
			if (Mesh->GetName().Equals(TEXT("FirstPersonMesh"), ESearchCase::IgnoreCase))
			{
				FirstPersonParent = Mesh;
			}
		}
		for (USkeletalMeshComponent* Mesh : ComponentsOf<USkeletalMeshComponent>(Actor))
		{
			// Meshes whose names start with FP go to the owner's first-person arms, the rest to
			// the body.
			USceneComponent* Parent = Mesh->GetName().StartsWith(TEXT("FP"), ESearchCase::IgnoreCase) ? FirstPersonParent : Owner->GetMesh();
			// Attaches only when the parent differs, so a weapon already in place is not snapped
			// back on each pass.
			if (Parent && Mesh->GetAttachParent() != Parent)
			{
				Mesh->AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale, HandSocket);
			}
		}
	}
}

void AQIRNGameState::UpdateCharacters()
{
	TArray<ACharacter*> Characters;
	for (TActorIterator<ACharacter> It(GetWorld()); It; ++It)
	{
		Characters.Add(*It);
	}
	for (ACharacter* Character : Characters)
	{
		if (!HasAuthority() && !Character->IsLocallyControlled())
		{
			HideFirstPersonParts(Character);
		}
		const FRotator Rotation = Character->GetActorRotation();
		// Only a machine with a say over the pawn's movement corrects it. A pitch of 3 at yaw 90
		// becomes (0, 90, 0); tilts up to half a degree are left alone.
		if (Character->GetPlayerState() && (FMath::Abs(Rotation.Pitch) > UprightTolerance || FMath::Abs(Rotation.Roll) > UprightTolerance) &&
			(Character->HasAuthority() || Character->IsLocallyControlled()))
		{
			Character->SetActorRotation(FRotator(0.0, Rotation.Yaw, 0.0));
		}
	}
}

// Covers the character and the actors attached to it, such as weapons, so that other players'
// first-person arms are not seen from outside.
void AQIRNGameState::HideFirstPersonParts(ACharacter* Character)
{
	TArray<AActor*> Parts;
	Character->GetAttachedActors(Parts);
	Parts.Insert(Character, 0);
	for (const AActor* Part : Parts)
	{
		for (USkeletalMeshComponent* Mesh : ComponentsOf<USkeletalMeshComponent>(Part))
		{
			if (Mesh->GetFirstPersonPrimitiveType() == EFirstPersonPrimitiveType::FirstPerson && !Mesh->bHiddenInGame)
			{
				Mesh->SetHiddenInGame(true, true);
			}
		}
	}
}
