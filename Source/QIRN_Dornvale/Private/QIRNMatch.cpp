/*
 * Carries one online match from request to exit. StartMatch stores the setup and travels to the
 * map; OnWorldReady picks the setup up in the new world, resets the match state and connects;
 * LeaveMatch tears it all down and returns to the menu. The object belongs to the game instance
 * and so outlives the level change, with bPending marking the gap between the two halves. World
 * names the world the match is bound to, and lookups and message intake depend on it.
 */
#include "QIRNMatch.h"

#include "EngineUtils.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "IWebSocket.h"
#include "Kismet/GameplayStatics.h"
#include "Modules/ModuleManager.h"
#include "QIRNAudio.h"
#include "QIRNGadget.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"
#include "QIRNOnline.h"
#include "QIRNRules.h"
#include "QIRNWebUi.h"

namespace
{
	// The room code fills the placeholder. StartMatch checks it first, so a character such as ?
	// cannot add another travel option.
	const TCHAR* const MatchOptions = TEXT("game=/Script/QIRN_Dornvale.QIRNMatchMode?qirnmatch=%s");
	const TCHAR* const MainLevel = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS");
	const TCHAR* const TerminalLevel = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Terminal");
	const TCHAR* const MenuLevel = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Menu");
	const TCHAR* const CouldNotStart = TEXT("Couldn't start that match.");
	constexpr int32 MaxRoomCodeLength = 64;
	constexpr float LeaveNoticeSeconds = 8.0f;

	// Shooter-template actors the crossplay match replaces with its own.
	bool IsTemplateActor(const AActor* Actor)
	{
		static const TCHAR* const Names[] = {TEXT("BP_ShooterNPC_C"), TEXT("BP_ShooterNPCSpawner_C"), TEXT("BP_ShooterPickup_C"),
			TEXT("BP_ShooterWeaponBase_C")};
		// Walking up the superclasses also catches a class derived from one of the listed ones,
		// whose own name differs.
		for (const UClass* Class = Actor->GetClass(); Class; Class = Class->GetSuperClass())
		{
			for (const TCHAR* Name : Names)
			{
				if (Class->GetName() == Name)
				{
					return true;
				}
			}
		}
		return false;
	}
}

UQIRNMatch* UQIRNMatch::Get(const UObject* WorldContextObject)
{
	UWorld* ContextWorld = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	UGameInstance* GameInstance = ContextWorld ? ContextWorld->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;
}

// Get answers for every world of the game instance, this one only for the world the match is bound
// to. In the menu after LeaveMatch it gives null, although the subsystem still exists.
UQIRNMatch* UQIRNMatch::GetActive(const UObject* WorldContextObject)
{
	UQIRNMatch* Match = Get(WorldContextObject);
	UWorld* ContextWorld = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	return Match && ContextWorld && Match->World.Get() == ContextWorld ? Match : nullptr;
}

// The code goes unescaped into travel options and a socket address, so only 1 to 64 plain letters,
// digits, underscores and hyphens pass. "ab_9" is accepted; an empty code or "a/b" is not.
bool UQIRNMatch::IsValidRoomCode(const FString& Code)
{
	if (Code.IsEmpty() || Code.Len() > MaxRoomCodeLength)
	{
		return false;
	}
	for (const TCHAR Char : Code)
	{
		const bool bLetterOrDigit = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9');
		if (!bLetterOrDigit && Char != '_' && Char != '-')
		{
			return false;
		}
	}
	return true;
}

// An unknown or empty id gives the main level; case does not matter.
FString UQIRNMatch::GetLevelPath(const FString& MapId)
{
	return MapId.Equals(TEXT("terminal"), ESearchCase::IgnoreCase) ? TerminalLevel : MainLevel;
}

void UQIRNMatch::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	FModuleManager::Get().LoadModule(TEXT("WebSockets"));
}

void UQIRNMatch::Deinitialize()
{
	Disconnect();
	Super::Deinitialize();
}

bool UQIRNMatch::IsTickable() const
{
	// The class default object is an instance too and must not tick.
	return !IsTemplate();
}

ETickableTickType UQIRNMatch::GetTickableTickType() const
{
	return IsTemplate() ? ETickableTickType::Never : ETickableTickType::Always;
}

void UQIRNMatch::StartMatch(const FQIRNMatchSetup& Setup)
{
	// The earlier room is left first, so its messages cannot reach into the new match.
	Disconnect();
	UGameInstance* GameInstance = GetGameInstance();
	if (!IsValidRoomCode(Setup.Code))
	{
		if (UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr)
		{
			Online->SetNotice(CouldNotStart, LeaveNoticeSeconds);
		}
		return;
	}
	if (UQIRNWebUi* WebUi = GameInstance ? GameInstance->GetSubsystem<UQIRNWebUi>() : nullptr)
	{
		WebUi->Hide();
	}
	// OpenLevel only schedules the travel, so the setup has to wait here until OnWorldReady
	// consumes it.
	PendingSetup = Setup;
	bPending = true;
	// An error left over from the last room would make WatchConnection leave the new match on its
	// first pass.
	PendingError.Empty();

	UWorld* Current = GameInstance ? GameInstance->GetWorld() : nullptr;
	if (!Current)
	{
		return;
	}
	UGameplayStatics::OpenLevel(Current, FName(*GetLevelPath(Setup.Map)), true, FString::Printf(MatchOptions, *Setup.Code));
}

// Does nothing unless a start is pending, so a world opened for another reason, or a second call,
// does not reset a running match.
void UQIRNMatch::OnWorldReady(UWorld* InWorld)
{
	if (!bPending)
	{
		return;
	}
	bPending = false;
	// Set before the calls below: RemoveTemplateActors and OnSocketMessage do nothing without a
	// world.
	World = InWorld;

	RoomCode = PendingSetup.Code;
	Mode = PendingSetup.Mode;
	Map = PendingSetup.Map;
	PlayerName = PendingSetup.PlayerName;
	bPrivate = PendingSetup.bPrivate;
	bIsHost = PendingSetup.bHost;
	Class = PendingSetup.Class;
	Loadouts = PendingSetup.Loadouts;
	ClassIndex = PendingSetup.ClassIndex;
	// Three slots or the defaults as a whole: a setup with two or four streaks is not filled up or
	// cut.
	Streaks = PendingSetup.Streaks.Num() == 3 ? PendingSetup.Streaks : QIRNRules::GetDefaultStreaks();

	// Below zero means that the room has not given an id yet; WatchConnection uses this to
	// recognise a join that never finished.
	MyId = -1;
	MyTeam = -1;
	State = TEXT("live");
	TeamScores[0] = TeamScores[1] = 0;
	TimeLeft = static_cast<float>(QIRNRules::GetModeNumber(Mode, TEXT("timeLimit"), 0.0));
	bOver = bWon = false;
	Hp = 100.0f;
	bAlive = false;

	ReadyStreaks.Empty();
	ReadyCount = 0;
	SweepUntilMs = LightsOutUntilMs = 0.0;
	Mission.Reset();
	ClearFlags();
	// Puppets are actors and outlive their map entries, so they are destroyed before Players is
	// emptied.
	for (auto& Pair : Players)
	{
		if (AQIRNPuppet* Puppet = Pair.Value.Puppet.Get())
		{
			Puppet->Destroy();
		}
	}
	Players.Empty();
	Enemies.Empty();
	Entities.Empty();
	Snapshots.Empty();
	KillcamHistory.Empty();
	LastShotMs.Empty();
	LastEnemyShotMs.Empty();
	Pickups.Empty();
	bPickupsPlaced = false;
	// The last damage of an earlier room's clock would hold this player's health off the snapshots.
	LastDamageMs = 0.0;
	bKillcamPending = bKillcamPlaying = false;
	MyKills = MyDeaths = MyEnemyKills = 0;
	// A stun or a respawn count of an earlier match does not carry into this one.
	StunTimer = RespawnTimer = 0.0f;
	// Disconnect left this set to mute the socket handlers; the new socket's errors must be heard
	// again.
	bClosing = false;
	WorldReadyTime = FPlatformTime::Seconds();

	RemoveTemplateActors();
	if (UQIRNAudio* Audio = GetGameInstance()->GetSubsystem<UQIRNAudio>())
	{
		Audio->bCrossplayMatch = true;
	}
	Hud.Reset();
	if (APlayerController* Controller = InWorld ? InWorld->GetFirstPlayerController() : nullptr)
	{
		if (UQIRNMatchHud* Made = CreateWidget<UQIRNMatchHud>(Controller))
		{
			Made->AddToViewport(5);
			Made->BindMatch(this);
			Hud = Made;
		}
		Controller->SetInputMode(FInputModeGameOnly());
		Controller->SetShowMouseCursor(false);
	}
	BindSoldierHooks();
	// Comes last because Connect can fail at once and call LeaveMatch, which takes down what was
	// set up above.
	Connect();
}

void UQIRNMatch::RemoveTemplateActors()
{
	UWorld* Bound = World.Get();
	if (!Bound)
	{
		return;
	}
	// Collected first and destroyed afterwards, so the actor list does not change under the
	// iterator.
	TArray<AActor*> Doomed;
	for (TActorIterator<AActor> It(Bound); It; ++It)
	{
		if (IsTemplateActor(*It))
		{
			Doomed.Add(*It);
		}
	}
	for (AActor* Actor : Doomed)
	{
		Actor->Destroy();
	}
}

// A non-empty message becomes a notice; an empty one leaves without a word. LeaveToMenu is the
// normal way back, and opening the menu level directly is the fallback when there is no online
// subsystem.
void UQIRNMatch::LeaveMatch(const FString& Message)
{
	const bool bHosted = bPrivate || bIsHost;
	Disconnect();
	UWorld* Left = World.Get();
	// Clearing this also stops a batch of messages that WatchConnection may be in the middle of
	// handling.
	World = nullptr;
	bPending = false;
	UGameInstance* GameInstance = GetGameInstance();
	if (UQIRNAudio* Audio = GameInstance ? GameInstance->GetSubsystem<UQIRNAudio>() : nullptr)
	{
		Audio->bCrossplayMatch = false;
	}
	if (UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr)
	{
		if (bHosted)
		{
			Online->StopHosting();
		}
		if (!Message.IsEmpty())
		{
			Online->SetNotice(Message, LeaveNoticeSeconds);
		}
		Online->LeaveToMenu();
		return;
	}
	if (Left)
	{
		UGameplayStatics::OpenLevel(Left, FName(MenuLevel), true);
	}
}

AQIRNSoldier* UQIRNMatch::GetLocalSoldier() const
{
	const UWorld* Bound = World.Get();
	const APlayerController* Controller = Bound ? Bound->GetFirstPlayerController() : nullptr;
	return Controller ? Cast<AQIRNSoldier>(Controller->GetPawn()) : nullptr;
}

// Estimates the room's clock in milliseconds. A local 12.5 s with an offset of 300 gives 12800.
double UQIRNMatch::ServerNowMs() const
{
	return FPlatformTime::Seconds() * 1000.0 + ClockOffset;
}
