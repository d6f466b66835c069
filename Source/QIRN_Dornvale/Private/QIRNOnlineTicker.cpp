/*
 * Drives the signed-in player's recurring online work from one Tick: presence, the friends poll,
 * login renewal, listen-server registration and the start-up action from the command line. World
 * UI set-up, invite pruning and notice expiry run there too, signed in or not. The command-line
 * action waits for both a sign-in and the menu world, and GetStatusLine words the current state
 * for the player.
 */
#include "QIRNOnline.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNMatch.h"
#include "QIRNRules.h"

namespace
{
	// Set once a command-line action has run: one per process, whatever worlds or sign-ins follow.
	bool GCommandLineActionTaken = false;
	const TCHAR* const OfflineDefaultMap = TEXT("dinowing");

	// "mode:map" split at its first ":"; without one the whole value is the mode.
	void SplitModeAndMap(const FString& Value, FString& OutMode, FString& OutMap)
	{
		// "pvp:arena" gives mode pvp and map arena; "pvp" alone gives mode pvp and an empty map.
		if (!Value.Split(TEXT(":"), &OutMode, &OutMap))
		{
			OutMode = Value;
			OutMap.Empty();
		}
	}
}

bool UQIRNOnline::Tick(float DeltaTime)
{
	// Platform time goes on while the game is paused, so the deadlines below do too.
	const double Now = FPlatformTime::Seconds();
	UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	UpdateWorldUi();
	if (AccountState == EQIRNAccountState::SignedIn)
	{
		if (Now >= NextPresence && !bPresencePending)
		{
			SendPresence();
		}
		if (Now >= NextFriendsPoll)
		{
			RefreshFriends();
		}
		RenewEosLogin();
		RegisterListenServer(World);
		RunCommandLineAction(World);
	}
	PruneInvites();
	// The notice is emptied before the broadcast, so listeners that read it then show nothing.
	if (!Notice.IsEmpty() && Now > NoticeExpiry)
	{
		Notice.Empty();
		OnChanged.Broadcast();
	}
	return true;
}

bool UQIRNOnline::IsMenuWorld(const UWorld* World)
{
	return World && World->GetMapName().Contains(TEXT("L_QIRN_Menu"), ESearchCase::IgnoreCase);
}

void UQIRNOnline::RunCommandLineAction(UWorld* World)
{
	if (GCommandLineActionTaken || !IsMenuWorld(World))
	{
		return;
	}
	const TCHAR* CommandLine = FCommandLine::Get();
	FString Value;
	FString Mode;
	FString Map;
	// The first option found wins, in the order host, join, public, offline.
	if (FParse::Value(CommandLine, TEXT("QIRNHost="), Value))
	{
		// Set before the call, so a host attempt that fails is not started again on the next tick.
		GCommandLineActionTaken = true;
		HostGame(Value);
	}
	else if (FParse::Value(CommandLine, TEXT("QIRNJoin="), Value))
	{
		GCommandLineActionTaken = true;
		JoinWithCode(Value, FQIRNResultCallback());
	}
	else if (FParse::Value(CommandLine, TEXT("QIRNPublic="), Value))
	{
		GCommandLineActionTaken = true;
		SplitModeAndMap(Value, Mode, Map);
		HostCloudMatch(Mode, Map, false);
	}
	else if (FParse::Value(CommandLine, TEXT("QIRNOffline="), Value))
	{
		GCommandLineActionTaken = true;
		SplitModeAndMap(Value, Mode, Map);
		// The default map is filled in only when the mode's "map" rule is true; otherwise an empty
		// map is passed on.
		if (Map.IsEmpty() && QIRNRules::GetModeBool(Mode, TEXT("map"), false))
		{
			Map = OfflineDefaultMap;
		}
		HostCloudMatch(Mode, Map, true);
	}
}

FString UQIRNOnline::GetStatusLine() const
{
	if (FParse::Param(FCommandLine::Get(), TEXT("QIRNAppOnly")))
	{
		switch (EosState)
		{
		case EQIRNEosState::NotSetUp:
			return TEXT("Online play not set up - local network only");
		case EQIRNEosState::Connecting:
			return TEXT("Connecting to online play...");
		case EQIRNEosState::Ready:
			return TEXT("Online play ready");
		case EQIRNEosState::Failed:
			return TEXT("Online play unavailable - retrying");
		case EQIRNEosState::None:
			break;
		}
		return FString();
	}
	return AccountState == EQIRNAccountState::SignedIn ? TEXT("Online play ready - crossplay with the browser version") : TEXT("Sign in to play online");
}
