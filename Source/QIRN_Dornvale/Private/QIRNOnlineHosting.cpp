/*
 * Starts, advertises, finds and joins multiplayer games. A game is either a room on the service,
 * entered through StartCloudMatch, or a listen server on this machine, which RegisterListenServer
 * announces with its EOS product user id once the level is running. Codes, friends and invites all
 * lead to HandleJoinInfo, which picks the way in from the address prefix. HostJoinCode holds the
 * code being advertised, and StopHosting withdraws it.
 */
#include "QIRNOnline.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNJson.h"
#include "QIRNLoadout.h"
#include "QIRNMatch.h"
#include "QIRNNetLibrary.h"

namespace
{
	const TCHAR* const MatchLevel = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS");
	constexpr float JoiningNoticeSeconds = 20.0f;
	constexpr int32 JoinCodeLength = 6;
	constexpr float StartingNoticeSeconds = 10.0f;
	constexpr float FailureNoticeSeconds = 6.0f;
	constexpr int32 MaxTravelNameLength = 20;

	// A network address typed as a join code: digits, "." and ":" only, with exactly three dots.
	bool IsTypedAddress(const FString& Text)
	{
		int32 Dots = 0;
		for (const TCHAR Char : Text)
		{
			if (Char == '.')
			{
				++Dots;
			}
			else if (Char != ':' && (Char < '0' || Char > '9'))
			{
				return false;
			}
		}
		// "1.2.3" has two dots, so it isn't an address; JoinWithCode then treats it as a code,
		// finds three characters and rejects it.
		return !Text.IsEmpty() && Dots == 3;
	}

	// The account name as a travel option's value: letters, digits, "_" and "-" only, so that a
	// name never adds or replaces an option.
	FString TravelName(const FString& Name)
	{
		FString Out;
		for (const TCHAR Char : Name)
		{
			if ((Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '_' || Char == '-')
			{
				Out.AppendChar(Char);
			}
		}
		// Cut after filtering, so the 20 characters are all usable ones: "Ann ?x=1" becomes
		// "Annx1". A name with none of the permitted characters gives an empty value.
		return Out.Left(MaxTravelNameLength);
	}

	// An EOS address as the service hands it out: letters, digits, ":", ".", "_" and "-", so
	// that it never adds or replaces a travel option.
	bool IsEosAddress(const FString& Address)
	{
		constexpr int32 MaxEosAddressLength = 128;
		// Bounds the length before the characters are examined. An empty text would pass, so
		// HandleJoinInfo tests for the "EOS:" prefix first.
		if (Address.Len() > MaxEosAddressLength)
		{
			return false;
		}
		for (const TCHAR Char : Address)
		{
			const bool bPlain = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9');
			if (!bPlain && Char != ':' && Char != '.' && Char != '_' && Char != '-')
			{
				return false;
			}
		}
		return true;
	}
}

void UQIRNOnline::HostGame(const FString& Mode)
{
	if (AccountState != EQIRNAccountState::SignedIn)
	{
		return;
	}
	const bool bPvP = Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase);
	// With this switch the game opens the level as a listen server itself; without it, a room is
	// requested from the service.
	if (FParse::Param(FCommandLine::Get(), TEXT("QIRNAppOnly")))
	{
		// The mode travels in the URL, where GetActivity reads it back once the level is open.
		FString Options = FString::Printf(TEXT("listen?mode=%s?Name=%s"), bPvP ? TEXT("pvp") : TEXT("coop"), *TravelName(AccountName));
		if (EosState != EQIRNEosState::Ready)
		{
			// Without an EOS login the net driver has to use plain IP sockets.
			// RegisterListenServer waits for EosState to be Ready, so until then no join code is
			// issued.
			Options += TEXT("?bUseIPSockets");
			SetNotice(TEXT("Online play isn't available right now - hosting for your local network only."), StartingNoticeSeconds);
		}
		UGameInstance* GameInstance = GetGameInstance();
		if (UWorld* Current = GameInstance ? GameInstance->GetWorld() : nullptr)
		{
			// The true makes the travel absolute, so options of the previous level aren't carried
			// over.
			UGameplayStatics::OpenLevel(Current, FName(MatchLevel), true, Options);
		}
		return;
	}
	SetNotice(TEXT("Starting a crossplay game..."), StartingNoticeSeconds);
	// The service's name for this mode differs from the travel option: "pvp" is sent as "dm".
	const FString RoomMode = bPvP ? TEXT("dm") : TEXT("coop");
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("mode"), RoomMode);
	Body->SetBoolField(TEXT("cloud"), true);
	Body->SetBoolField(TEXT("fresh"), true);
	const uint32 HostSession = SessionSerial;
	Request(TEXT("POST"), TEXT("/api/host"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, RoomMode, HostSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// A room asked for under an earlier sign-in is not this player's to enter.
			if (HostSession != SessionSerial)
			{
				return;
			}
			const FString Code = QIRNJson::GetString(Json, TEXT("code"), FString());
			// A room without a code can't be entered, so a 200 reply lacking one is handled as a
			// failure.
			if (HttpCode != 200 || Code.IsEmpty())
			{
				SetNotice(ErrorText(HttpCode, Json), FailureNoticeSeconds);
				return;
			}
			OnChanged.Broadcast();
			StartCloudMatch(Code, RoomMode, QIRNJson::GetString(Json, TEXT("map"), FString()), AccountName, true, false);
		}),
		true);
}

void UQIRNOnline::JoinWithCode(const FString& Code, FQIRNResultCallback Callback)
{
	const FString Typed = Code.TrimStartAndEnd();
	// Tested before the code is filtered, because filtering would strip the dots that mark an
	// address.
	if (IsTypedAddress(Typed))
	{
		Callback.ExecuteIfBound(true, FString());
		SetNotice(FString::Printf(TEXT("Connecting to %s..."), *Typed), JoiningNoticeSeconds);
		UGameInstance* GameInstance = GetGameInstance();
		UQIRNNetLibrary::JoinGame(GameInstance ? GameInstance->GetWorld() : nullptr, Typed, AccountName);
		return;
	}
	FString Letters;
	for (const TCHAR Char : Code)
	{
		if ((Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9'))
		{
			// Separators are dropped and small letters raised, so "ab-12 cd" becomes "AB12CD" and
			// has the required 6 characters. Only plain ASCII letters and digits are kept, which
			// also makes the text fit for the request path.
			Letters.AppendChar(Char >= 'a' && Char <= 'z' ? TCHAR(Char - 'a' + 'A') : Char);
		}
	}
	if (Letters.Len() != JoinCodeLength)
	{
		Callback.ExecuteIfBound(false, TEXT("Join codes are 6 letters and numbers."));
		return;
	}
	Request(TEXT("GET"), TEXT("/api/join/") + Letters, nullptr, MakeJoinReplyHandler(Callback), true);
}

void UQIRNOnline::JoinFriend(const FString& Name, FQIRNResultCallback Callback)
{
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("name"), Name);
	Request(TEXT("POST"), TEXT("/api/friends/join"), Body, MakeJoinReplyHandler(Callback), true);
}

FQIRNRequestHandler UQIRNOnline::MakeJoinReplyHandler(FQIRNResultCallback Callback)
{
	// The session is captured when the handler is made, just as the request is sent, so one
	// handler serves both JoinWithCode and JoinFriend.
	return FQIRNRequestHandler::CreateWeakLambda(this, [this, Callback, JoinSession = SessionSerial](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			if (HttpCode != 200)
			{
				Callback.ExecuteIfBound(false, ErrorText(HttpCode, Json));
				return;
			}
			// The caller hears of the success even if the sign-in has changed since; only the
			// joining is skipped.
			Callback.ExecuteIfBound(true, FString());
			// A game found under an earlier sign-in is not joined.
			if (JoinSession == SessionSerial)
			{
				HandleJoinInfo(Json);
			}
		});
}

// Enters the game described by a join reply, or tells the player why it can't. The order of the
// branches matters: the later EOS branches only see addresses the earlier ones turned down. With
// EosState Ready, an address that fails IsEosAddress passes both "not set up" and "not connected"
// and ends at the general message.
void UQIRNOnline::HandleJoinInfo(const TSharedPtr<FJsonObject>& Info)
{
	const FString Address = QIRNJson::GetString(Info, TEXT("address"), FString());
	const FString Host = QIRNJson::GetString(Info, TEXT("host"), FString());
	// The prefix is 6 characters long, so "CLOUD:" alone has no room code and falls through to the
	// last branch. "CLOUD:AB12CD" passes "AB12CD" on.
	if (Address.StartsWith(TEXT("CLOUD:"), ESearchCase::IgnoreCase) && Address.Len() > 6)
	{
		SetNotice(FString::Printf(TEXT("Joining %s's crossplay game..."), *Host), JoiningNoticeSeconds);
		StartCloudMatch(Address.RightChop(6), QIRNJson::GetString(Info, TEXT("mode"), FString()), QIRNJson::GetString(Info, TEXT("map"), FString()),
			Host, false, false);
	}
	else if (Address.StartsWith(TEXT("EOS:"), ESearchCase::IgnoreCase) && EosState == EQIRNEosState::Ready && IsEosAddress(Address))
	{
		SetNotice(FString::Printf(TEXT("Joining %s's game..."), *Host), JoiningNoticeSeconds);
		UGameInstance* GameInstance = GetGameInstance();
		if (UWorld* Current = GameInstance ? GameInstance->GetWorld() : nullptr)
		{
			// The brackets keep the colons inside the address from being read as the start of a
			// port.
			GEngine->SetClientTravel(Current, *FString::Printf(TEXT("[%s]?Name=%s"), *Address, *TravelName(AccountName)));
		}
	}
	else if (Address.StartsWith(TEXT("EOS:"), ESearchCase::IgnoreCase) && EosState == EQIRNEosState::NotSetUp)
	{
		SetNotice(TEXT("Online play isn't set up in this copy of the game yet, so online games can't be joined."), FailureNoticeSeconds);
	}
	else if (Address.StartsWith(TEXT("EOS:"), ESearchCase::IgnoreCase) && EosState != EQIRNEosState::Ready)
	{
		SetNotice(TEXT("Online play isn't connected yet - try again in a few seconds."), FailureNoticeSeconds);
	}
	else
	{
		SetNotice(TEXT("That game can't be joined."), FailureNoticeSeconds);
	}
}

void UQIRNOnline::HostCloudMatch(const FString& Mode, const FString& Map, bool bPrivate)
{
	if (AccountState != EQIRNAccountState::SignedIn)
	{
		return;
	}
	SetNotice(TEXT("Starting an offline match..."), StartingNoticeSeconds);
	const FString ModeSent = Mode.IsEmpty() ? FString(TEXT("tdm")) : Mode;
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("mode"), ModeSent);
	// Left out when empty, which leaves the choice to the service. StartCloudMatch is given the
	// map from the reply, not the one asked for.
	if (!Map.IsEmpty())
	{
		Body->SetStringField(TEXT("map"), Map);
	}
	Body->SetBoolField(TEXT("cloud"), true);
	Body->SetBoolField(TEXT("private"), bPrivate);
	Body->SetBoolField(TEXT("fresh"), true);
	const uint32 HostSession = SessionSerial;
	Request(TEXT("POST"), TEXT("/api/host"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, ModeSent, bPrivate, HostSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			if (HostSession != SessionSerial)
			{
				return;
			}
			const FString Code = QIRNJson::GetString(Json, TEXT("code"), FString());
			if (HttpCode != 200 || Code.IsEmpty())
			{
				SetNotice(ErrorText(HttpCode, Json), FailureNoticeSeconds);
				return;
			}
			StartCloudMatch(Code, ModeSent, QIRNJson::GetString(Json, TEXT("map"), FString()), AccountName, true, bPrivate);
		}),
		true);
}

void UQIRNOnline::StartCloudMatch(const FString& Code, const FString& Mode, const FString& Map, const FString& HostName, bool bHost, bool bPrivate)
{
	UGameInstance* GameInstance = GetGameInstance();
	UQIRNMatch* Match = GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;
	// Checked before anything changes, so a game already being hosted stays advertised if no match
	// can start.
	if (!Match)
	{
		return;
	}
	FQIRNMatchSetup Setup;
	Setup.Code = Code;
	Setup.Mode = Mode;
	Setup.Map = Map;
	Setup.PlayerName = HostName;
	Setup.bPrivate = bPrivate;
	Setup.bHost = bHost;
	Setup.Loadouts = QIRNRules::GetDefaultClasses();
	// With no default classes, Setup.Class keeps its initial value.
	if (Setup.Loadouts.Num() > 0)
	{
		Setup.Class = Setup.Loadouts[0];
	}
	Setup.Streaks = QIRNRules::GetDefaultStreaks();
	Setup.ClassIndex = 0;
	// Only a public room this player hosts, with a valid code, is advertised. Joining someone
	// else's game or starting a private one gives an empty code, which also ends an earlier
	// advertisement below.
	const FString NewJoinCode = bHost && !bPrivate && UQIRNMatch::IsValidRoomCode(Code) ? Code : FString();
	// A game hosted until now is no longer advertised.
	if (!HostJoinCode.IsEmpty() && HostJoinCode != NewJoinCode)
	{
		// Comes before the assignment below, since StopHosting empties HostJoinCode.
		StopHosting();
	}
	HostJoinCode = NewJoinCode;
	Match->StartMatch(Setup);
}

// Announces a running listen server to the service and withdraws the announcement when it has
// ended. It can be called repeatedly: the conditions below let one request through per world and
// otherwise return without effect.
void UQIRNOnline::RegisterListenServer(UWorld* World)
{
	UGameInstance* GameInstance = GetGameInstance();
	const UQIRNMatch* Match = GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;
	// A match run by UQIRNMatch manages its own code. Without this return, the next test would
	// withdraw that code whenever the world isn't a listen server.
	if (Match && (Match->bPending || Match->World.IsValid()))
	{
		return;
	}
	if (!World || World->GetNetMode() != NM_ListenServer || IsMenuWorld(World))
	{
		if (!HostJoinCode.IsEmpty())
		{
			StopHosting();
		}
		return;
	}
	// EOS may become ready only after the level has opened, so a call that comes too early changes
	// nothing and a later one can succeed.
	if (RegisteredWorld.Get() == World || bRegistering || EosState != EQIRNEosState::Ready || !World->GetNetDriver())
	{
		return;
	}
	const FString Puid = GetEosProductUserId();
	if (Puid.IsEmpty())
	{
		return;
	}
	bRegistering = true;
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("mode"), GetActivity(World) == TEXT("pvp") ? TEXT("pvp") : TEXT("coop"));
	Body->SetStringField(TEXT("puid"), Puid);
	// Held weakly, as the level may be gone by the time the reply arrives.
	TWeakObjectPtr<UWorld> Registering(World);
	Request(TEXT("POST"), TEXT("/api/host"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, Registering, Puid](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			bRegistering = false;
			// Set before the result is examined, so a refused registration shows its notice once
			// and isn't repeated for the same world. StopHosting and ClearSession reset it.
			RegisteredWorld = Registering;
			if (HttpCode != 200)
			{
				SetNotice(ErrorText(HttpCode, Json), FailureNoticeSeconds);
				return;
			}
			HostJoinCode = QIRNJson::GetString(Json, TEXT("code"), FString());
			HostPuid = Puid;
			OnChanged.Broadcast();
		}),
		true);
}

void UQIRNOnline::StopHosting()
{
	HostJoinCode.Empty();
	// Lets RegisterListenServer announce the same world again later.
	RegisteredWorld.Reset();
	// The reply is ignored: locally the game stops being advertised whether or not the service
	// answers.
	Request(TEXT("POST"), TEXT("/api/host/stop"), nullptr, FQIRNRequestHandler(), true);
	OnChanged.Broadcast();
}

void UQIRNOnline::LeaveToMenu()
{
	UGameInstance* GameInstance = GetGameInstance();
	UQIRNNetLibrary::LeaveToMenu(GameInstance ? GameInstance->GetWorld() : nullptr);
}
