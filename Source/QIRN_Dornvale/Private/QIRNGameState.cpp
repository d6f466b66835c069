/*
 * Keeps the rules and results of a match, either cooperative against intruders or player against
 * player, and replicates them to clients. On the server BeginPlay picks the mode, starts the clock
 * and counts the intruders or prepares spawn points; OnAnyDamage then turns hits into hit counts,
 * kills and deaths, and CheckMatchOver closes the match once and fixes its time. Health lives in
 * Blueprint actors, so it is read and written by property name, and Blueprint classes are
 * recognized by class name. DeadActors, SpawnTimes and EquippedPawns are shared with the code that
 * places and arms players.
 */
#include "QIRNGameState.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Net/UnrealNetwork.h"
#include "QIRNNetLibrary.h"
#include "QIRN_Dornvale.h"
#include "QIRNPlayerState.h"
#include "UObject/UnrealType.h"

namespace
{
	// These names tie the code to Blueprints. Renaming a property or class there breaks no build
	// here: the lookup just finds nothing. The ending _C belongs to the class that a Blueprint
	// generates.
	const FName CurrentHPName(TEXT("Current HP"));
	const FName SpawnCountName(TEXT("Spawn Count"));
	const FName RagdollProfile(TEXT("Ragdoll"));
	const TCHAR* SpawnerClassName = TEXT("BP_ShooterNPCSpawner_C");
	const TCHAR* PickupClassName = TEXT("BP_ShooterPickup_C");
	const TCHAR* IntruderClassName = TEXT("BP_ShooterNPC_C");
	const TCHAR* DrawName = TEXT("DRAW");
	const TCHAR* PvPHeader = TEXT("PLAYER           KILLS  /  DEATHS");
	const TCHAR* CoopHeader = TEXT("PLAYER           INTRUDERS  /  DEATHS");
	// Must agree with the %-16s column in GetScoreboardText, or long names push the numbers out of
	// line.
	constexpr int32 ScoreboardNameLength = 16;

	const FNumericProperty* CurrentHPProperty(const AActor* Actor)
	{
		// Null for a null actor, a missing property, or a property that is not a number.
		return Actor ? CastField<FNumericProperty>(Actor->GetClass()->FindPropertyByName(CurrentHPName)) : nullptr;
	}

	int32 ModeScore(const AQIRNPlayerState* Player, bool bPvP) { return bPvP ? Player->PlayerKills : Player->IntruderKills; }
}

// Platform clock in milliseconds; pausing or slowing the game does not affect it.
double QIRNNowMs() { return FPlatformTime::Seconds() * 1000.0; }

AQIRNGameState::AQIRNGameState(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), Mode(TEXT("coop"))
{
	// Tick drives the regular rule checks, so they would not run without this.
	PrimaryActorTick.bCanEverTick = true;
}

// Only these fields of this class travel from the server to clients. A new field that clients read
// must be added here.
void AQIRNGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AQIRNGameState, Mode);
	DOREPLIFETIME(AQIRNGameState, TotalIntruders);
	DOREPLIFETIME(AQIRNGameState, IntrudersKilled);
	DOREPLIFETIME(AQIRNGameState, TeamDeaths);
	DOREPLIFETIME(AQIRNGameState, bMatchOver);
	DOREPLIFETIME(AQIRNGameState, WinnerName);
	DOREPLIFETIME(AQIRNGameState, MatchStartTime);
	DOREPLIFETIME(AQIRNGameState, MatchEndTime);
	DOREPLIFETIME(AQIRNGameState, TakenPickups);
	DOREPLIFETIME(AQIRNGameState, PvPKillLimit);
	DOREPLIFETIME(AQIRNGameState, PvPTimeLimit);
}

void AQIRNGameState::BeginPlay()
{
	Super::BeginPlay();
	UWorld* World = GetWorld();
	if (World)
	{
		// The weak lambda does not run once this object is gone, and the stored handle lets
		// EndPlay take the handler off the world.
		ActorSpawnedHandle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateWeakLambda(this, [this](AActor* Actor) { OnActorSpawned(Actor); }));
	}
	if (HasAuthority())
	{
		// Any value but "pvp", in whatever case, falls back to "coop", so Mode holds one of two
		// known words.
		Mode = UQIRNNetLibrary::GetLevelOption(this, TEXT("mode"), TEXT("coop")).Equals(TEXT("pvp"), ESearchCase::IgnoreCase) ? TEXT("pvp") : TEXT("coop");
		MatchStartTime = static_cast<float>(GetServerWorldTimeSeconds());
		float MatchSeconds = 0.0f;
		if (FParse::Value(FCommandLine::Get(), TEXT("QIRNMatchSeconds="), MatchSeconds) && MatchSeconds > 0.0f)
		{
			// For example, QIRNMatchSeconds=90 ends a player-against-player match after 90
			// seconds. A missing, zero or negative value leaves the limit as it was.
			PvPTimeLimit = MatchSeconds;
		}
		if (IsPvP())
		{
			PrepareSpawnPoints();
		}
		else if (World)
		{
			for (TActorIterator<AActor> It(World); It; ++It)
			{
				// The goal of a cooperative match is the sum over all spawners placed in the
				// level: counts of 3 and 5 make 8. A spawner without a whole-number property of
				// that name adds nothing.
				const FIntProperty* SpawnCount =
					IsOfTemplateClass(*It, SpawnerClassName) ? CastField<FIntProperty>(It->GetClass()->FindPropertyByName(SpawnCountName)) : nullptr;
				if (SpawnCount)
				{
					TotalIntruders += SpawnCount->GetPropertyValue_InContainer(*It);
				}
			}
		}
	}
	else if (World)
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (IsOfTemplateClass(*It, PickupClassName))
			{
				// Clients do not touch pickups themselves; the server decides who takes one and
				// reports it through TakenPickups.
				It->SetActorEnableCollision(false);
			}
		}
	}
}

void AQIRNGameState::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
	}
	Super::EndPlay(EndPlayReason);
}

bool AQIRNGameState::IsPvP() const { return Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase); }

float AQIRNGameState::GetMatchSeconds() const
{
	// Once the match is over the time stands still at MatchEndTime. Before that a client works
	// with its estimate of the server's clock, which can lie slightly before the start, hence the
	// floor of 0.
	const double Until = bMatchOver ? static_cast<double>(MatchEndTime) : GetServerWorldTimeSeconds();
	return FMath::Max(0.0f, static_cast<float>(Until - MatchStartTime));
}

// Sorts by the mode's score, highest first, then by fewest deaths: 5 kills with 2 deaths ranks
// above 5 kills with 4. Players equal in both may come in either order.
TArray<AQIRNPlayerState*> AQIRNGameState::GetRankedPlayers() const
{
	TArray<AQIRNPlayerState*> Ranked;
	for (APlayerState* PlayerState : PlayerArray)
	{
		if (AQIRNPlayerState* Player = Cast<AQIRNPlayerState>(PlayerState))
		{
			Ranked.Add(Player);
		}
	}
	const bool bPvP = IsPvP();
	// TArray's Sort hands over the pointed-to objects, not the pointers, so the array must hold no
	// null; the cast above keeps them out.
	Ranked.Sort([bPvP](const AQIRNPlayerState& A, const AQIRNPlayerState& B) {
		const int32 ScoreA = ModeScore(&A, bPvP);
		const int32 ScoreB = ModeScore(&B, bPvP);
		return ScoreA != ScoreB ? ScoreA > ScoreB : A.Deaths < B.Deaths;
	});
	return Ranked;
}

FString AQIRNGameState::GetScoreboardText() const
{
	const bool bPvP = IsPvP();
	FString Text = bPvP ? PvPHeader : CoopHeader;
	for (const AQIRNPlayerState* Player : GetRankedPlayers())
	{
		// The name is cut to 16 characters and padded to the same width, so the numbers line up in
		// a fixed-width font.
		Text += TEXT("\n") + FString::Printf(TEXT("%-16s %5d  /  %d"), *Player->GetPlayerName().Left(ScoreboardNameLength), ModeScore(Player, bPvP), Player->Deaths);
	}
	return Text;
}

// Bound on the server to each character's damage event. It takes the health it reads as what is
// left after the hit, so zero or less means a kill, and cancelling a hit means adding Damage back.
void AQIRNGameState::OnAnyDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser)
{
	// Hits on a body that is already dead count for nothing, so one death is scored once.
	if (!DamagedActor || DeadActors.Contains(DamagedActor))
	{
		return;
	}
	APlayerController* ShooterController = Cast<APlayerController>(InstigatedBy);
	AQIRNPlayerState* Shooter = AQIRNPlayerState::FromController(ShooterController);
	APawn* VictimPawn = Cast<APawn>(DamagedActor);
	AQIRNPlayerState* Victim = AQIRNPlayerState::FromPawn(VictimPawn);
	const bool bSelfDamage = ShooterController && ShooterController->GetPawn() == DamagedActor;
	const double HP = GetCurrentHP(DamagedActor);
	const UWorld* World = GetWorld();

	const double* SpawnTime = Victim ? SpawnTimes.Find(VictimPawn) : nullptr;
	// Within the protection time a hit that left health above zero is undone: 70 left after 30
	// damage goes back to 100. It returns before any scoring, so the shooter gets no hit either.
	if (SpawnTime && World && World->GetTimeSeconds() - *SpawnTime < SpawnProtectionSeconds && HP > 0.0)
	{
		SetCurrentHP(DamagedActor, HP + Damage);
		return;
	}
	// Teammates cannot wear each other down in cooperative play. Self-inflicted damage is not
	// refunded.
	if (!IsPvP() && Victim && Shooter && !bSelfDamage && HP > 0.0)
	{
		SetCurrentHP(DamagedActor, HP + Damage);
		return;
	}

	const bool bKill = HP <= 0.0;
	// Shooter is null when the damage came from no player, such as an intruder. Hits on oneself,
	// and on teammates in cooperative play, do not count toward ShotsHit.
	if (Shooter && !bSelfDamage && (!Victim || IsPvP()))
	{
		++Shooter->ShotsHit;
		Shooter->ClientHitMarker(bKill);
	}
	if (!bKill)
	{
		return;
	}

	// Marked dead before scoring, so a further hit on the body stops at the check above.
	DeadActors.Add(DamagedActor);
	MulticastDeath(Cast<ACharacter>(DamagedActor));
	if (Victim)
	{
		++Victim->Deaths;
		EquippedPawns.Remove(VictimPawn);
		if (!IsPvP())
		{
			++TeamDeaths;
		}
		else if (Shooter && !bSelfDamage)
		{
			++Shooter->PlayerKills;
			Shooter->SetScore(static_cast<float>(Shooter->PlayerKills));
		}
	}
	else if (IsIntruder(DamagedActor))
	{
		// Counts toward the goal whoever caused the death; only a player's kill also raises a
		// score.
		++IntrudersKilled;
		if (Shooter)
		{
			++Shooter->IntruderKills;
			Shooter->SetScore(static_cast<float>(Shooter->IntruderKills));
		}
	}
	CheckMatchOver();
}

// Gives clients the visible side of a death; the server returns at once. The body goes limp, and
// only the machine that controls the victim also changes camera and input.
void AQIRNGameState::MulticastDeath_Implementation(ACharacter* Victim)
{
	if (HasAuthority() || !Victim)
	{
		return;
	}
	if (USkeletalMeshComponent* Mesh = Victim->GetMesh())
	{
		// The profile comes first, because physics needs the mesh to have collision to rest on the
		// ground.
		Mesh->SetCollisionProfileName(RagdollProfile, true);
		Mesh->SetSimulatePhysics(true);
		Mesh->SetPhysicsBlendWeight(1.0f);
	}
	if (UCapsuleComponent* Capsule = Victim->GetCapsuleComponent())
	{
		// An active capsule would go on blocking others at the spot where the victim stood.
		Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	}
	if (UCharacterMovementComponent* Movement = Victim->GetCharacterMovement())
	{
		Movement->StopMovementImmediately();
		Movement->DisableMovement();
	}
	if (!Victim->IsLocallyControlled())
	{
		return;
	}
	TArray<UCameraComponent*> Cameras;
	Victim->GetComponents(Cameras);
	for (UCameraComponent* Camera : Cameras)
	{
		// Cameras are told apart by name: those with "Death" in it take over and the others go
		// off.
		if (Camera->GetName().Contains(TEXT("Death"), ESearchCase::IgnoreCase))
		{
			Camera->Activate(false);
		}
		else
		{
			Camera->Deactivate();
		}
	}
	if (APlayerController* Controller = Cast<APlayerController>(Victim->GetController()))
	{
		Victim->DisableInput(Controller);
	}
}

// Safe to call as often as wanted: after the first end it returns at once, so the winner and the
// end time are set once.
void AQIRNGameState::CheckMatchOver()
{
	if (!HasAuthority() || bMatchOver)
	{
		return;
	}
	bool bOver = false;
	if (!IsPvP())
	{
		// Without the test for a positive total, a level with no spawners would be won at the
		// start, as 0 >= 0.
		bOver = TotalIntruders > 0 && IntrudersKilled >= TotalIntruders;
	}
	else
	{
		const TArray<AQIRNPlayerState*> Ranked = GetRankedPlayers();
		// The first in the ranking has the most kills, so testing that player alone covers all of
		// them.
		bOver = (!Ranked.IsEmpty() && Ranked[0]->PlayerKills >= PvPKillLimit) || GetMatchSeconds() >= PvPTimeLimit;
		if (bOver)
		{
			// Equal kills at the top make a draw, even though the ranking itself separates such
			// players by deaths.
			if (Ranked.Num() >= 2 && Ranked[0]->PlayerKills == Ranked[1]->PlayerKills)
			{
				WinnerName = DrawName;
			}
			else
			{
				WinnerName = Ranked.IsEmpty() ? FString() : Ranked[0]->GetPlayerName();
			}
		}
	}
	if (bOver)
	{
		bMatchOver = true;
		// From here on GetMatchSeconds returns a fixed length.
		MatchEndTime = static_cast<float>(GetServerWorldTimeSeconds());
	}
}

// Handles float, double and whole-number properties alike. An actor without a usable health
// property reads as 0.
double AQIRNGameState::GetCurrentHP(const AActor* Actor)
{
	const FNumericProperty* Property = CurrentHPProperty(Actor);
	if (!Property)
	{
		return 0.0;
	}
	const void* Value = Property->ContainerPtrToValuePtr<void>(Actor);
	if (Property->IsFloatingPoint())
	{
		return Property->GetFloatingPointPropertyValue(Value);
	}
	return Property->IsInteger() ? static_cast<double>(Property->GetSignedIntPropertyValue(Value)) : 0.0;
}

void AQIRNGameState::SetCurrentHP(AActor* Actor, double Value)
{
	const FNumericProperty* Property = CurrentHPProperty(Actor);
	if (Property && Property->IsFloatingPoint())
	{
		Property->SetFloatingPointPropertyValue(Property->ContainerPtrToValuePtr<void>(Actor), Value);
	}
}

bool AQIRNGameState::IsIntruder(const AActor* Actor) { return IsOfTemplateClass(Actor, IntruderClassName); }

// Climbs the parent classes, so a Blueprint derived from the named one also matches. A null object
// gives false.
bool AQIRNGameState::IsOfTemplateClass(const UObject* Object, const TCHAR* ClassName)
{
	for (const UClass* Class = Object ? Object->GetClass() : nullptr; Class; Class = Class->GetSuperClass())
	{
		if (Class->GetName() == ClassName)
		{
			return true;
		}
	}
	return false;
}

bool AQIRNGameState::HasPuppetTag(const AActor* Actor) { return Actor && Actor->ActorHasTag(NAME_QIRNPuppet); }
