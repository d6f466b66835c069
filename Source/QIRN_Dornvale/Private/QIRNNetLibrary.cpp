/*
 * Starts, joins, restarts and leaves matches by opening levels with an options string, and keeps
 * the player's name and last join address in the user settings file. Names are sanitised and
 * addresses checked before they enter a travel URL or are saved by the travel methods. The same
 * library forwards calls from client objects to the server: it finds the relay component by
 * climbing from the object's actor through controllers and owners, then hands the call to that
 * relay.
 */
#include "QIRNNetLibrary.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNNetRelay.h"
#include "SocketSubsystem.h"

namespace
{
const TCHAR* MatchMapPath = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS");
const TCHAR* MenuMapPath = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Menu");
const TCHAR* SettingsSection = TEXT("QIRN");
const TCHAR* PlayerNameKey = TEXT("PlayerName");
const TCHAR* JoinAddressKey = TEXT("JoinAddress");
constexpr int32 MaxPlayerNameLength = 20;
constexpr int32 MaxRelaySearchSteps = 6;

// Null without an engine, a context object or a world; each caller decides what that means.
UWorld* WorldOf(const UObject* WorldContextObject)
{
	return GEngine && WorldContextObject ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
}

// A missing config or key gives an empty string, so callers cannot tell it from a saved empty
// value.
FString ReadSetting(const TCHAR* Key)
{
	FString Value;
	if (GConfig)
	{
		GConfig->GetString(SettingsSection, Key, Value, GGameUserSettingsIni);
	}
	return Value;
}

void WriteSetting(const TCHAR* Key, const FString& Value)
{
	if (GConfig)
	{
		GConfig->SetString(SettingsSection, Key, *Value, GGameUserSettingsIni);
		// Written to disk at once, so the setting does not depend on a clean exit.
		GConfig->Flush(false, GGameUserSettingsIni);
	}
}

// A join address is a host with an optional port: nothing that would add travel options, a path
// or a second word to the travel address.
bool IsJoinAddress(const FString& Address)
{
	// For example, "host:7777" passes, while "host?mode=pvp" is refused at the question mark. An
	// empty address passes the loop and is refused by the final test.
	for (TCHAR Char : Address)
	{
		if (Char == TEXT('?') || Char == TEXT('#') || Char == TEXT('/') || Char == TEXT('\\') || FChar::IsWhitespace(Char) || Char < 32)
		{
			return false;
		}
	}
	return !Address.IsEmpty();
}

// The same steps for both entry points: the server's copy does the work itself.
bool RelayToServer(UObject* Caller, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	if (!Caller)
	{
		return false;
	}
	// The caller may be a component or another object inside an actor; authority and relay are
	// then looked up on the enclosing actor.
	AActor* Actor = Cast<AActor>(Caller);
	if (!Actor)
	{
		Actor = Caller->GetTypedOuter<AActor>();
	}
	// False tells the caller that nothing was forwarded, because it already has authority or
	// belongs to no actor.
	if (!Actor || Actor->HasAuthority())
	{
		return false;
	}
	// True is returned even when no relay is found: the caller is a client copy, and the call is
	// dropped rather than treated as local work.
	if (UQIRNNetRelay* Relay = UQIRNNetLibrary::FindRelay(Actor))
	{
		Relay->CallOnServer(Caller, Function, F, V, O, B);
	}
	return true;
}
}

UQIRNNetRelay* UQIRNNetLibrary::FindRelay(AActor* Actor)
{
	// The step limit bounds the climb. A weapon owned by a pawn is checked first, then the pawn
	// and its controller, then the pawn's owner.
	for (int32 Step = 0; Actor && Step < MaxRelaySearchSteps; ++Step)
	{
		if (UQIRNNetRelay* Relay = Actor->FindComponentByClass<UQIRNNetRelay>())
		{
			return Relay;
		}
		if (const APawn* Pawn = Cast<APawn>(Actor))
		{
			if (const AController* Controller = Pawn->GetController())
			{
				if (UQIRNNetRelay* Relay = Controller->FindComponentByClass<UQIRNNetRelay>())
				{
					return Relay;
				}
			}
		}
		Actor = Actor->GetOwner();
	}
	return nullptr;
}

FString UQIRNNetLibrary::GetJoinInfo(const UObject* WorldContextObject)
{
	// The online join code of a registered host comes with hosting through the account service;
	// until then others join on the local network.
	return FString::Printf(TEXT("HOSTING ON YOUR NETWORK   -   JOIN AT  %s"), *GetLocalIPs());
}

FString UQIRNNetLibrary::GetLevelOption(const UObject* WorldContextObject, FString Key, FString Default)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return Default;
	}
	// The game mode exists only on the server; a client falls back to the options in its world's
	// URL.
	const AGameModeBase* GameMode = World->GetAuthGameMode();
	const FString Options = GameMode ? GameMode->OptionsString : World->URL.ToString();
	// An option that is present but empty returns an empty string; Default is used only when the
	// key is absent.
	return UGameplayStatics::HasOption(Options, Key) ? UGameplayStatics::ParseOption(Options, Key) : Default;
}

FString UQIRNNetLibrary::GetLocalIPs()
{
	ISocketSubsystem* Sockets = ISocketSubsystem::Get(FName(TEXT("WINDOWS")));
	if (!Sockets)
	{
		return FString();
	}
	TArray<FString> Listed;
	TArray<TSharedPtr<FInternetAddr>> Adapters;
	Sockets->GetLocalAdapterAddresses(Adapters);
	for (const TSharedPtr<FInternetAddr>& Adapter : Adapters)
	{
		if (!Adapter.IsValid() || !Adapter->IsValid() || Adapter->GetProtocolType() != ESocketProtocolFamily::IPv4)
		{
			continue;
		}
		const TArray<uint8> Octets = Adapter->GetRawIp();
		if (Octets.Num() == 4 && Octets[0] == 100 && Octets[1] >= 96 && Octets[1] <= 111)
		{
			Listed.AddUnique(Adapter->ToString(false));
		}
	}
	bool bCanBindAll = false;
	const TSharedRef<FInternetAddr> Host = Sockets->GetLocalHostAddr(bCanBindAll);
	if (Host->IsValid())
	{
		// AddUnique keeps this address from appearing twice if the adapter loop has already listed
		// it. ToString(false) leaves out the port.
		Listed.AddUnique(Host->ToString(false));
	}
	return FString::Join(Listed, TEXT("   or   "));
}

// Without a world the mode counts as standalone, so this returns "Standalone" rather than an empty
// name.
FString UQIRNNetLibrary::GetNetModeName(const UObject* WorldContextObject)
{
	switch (GetEffectiveNetMode(WorldContextObject))
	{
	case NM_DedicatedServer:
		return TEXT("DedicatedServer");
	case NM_ListenServer:
		return TEXT("ListenServer");
	case NM_Client:
		return TEXT("Client");
	default:
		return TEXT("Standalone");
	}
}

FString UQIRNNetLibrary::GetSavedJoinAddress() { return ReadSetting(JoinAddressKey); }

FString UQIRNNetLibrary::GetSavedPlayerName() { return ReadSetting(PlayerNameKey); }

void UQIRNNetLibrary::HostGame(const UObject* WorldContextObject, FString Mode, FString PlayerName)
{
	// Travel needs a world: without one nothing happens, nothing is saved.
	if (!WorldOf(WorldContextObject))
	{
		return;
	}
	const FString Name = SanitizePlayerName(PlayerName);
	SetSavedPlayerName(Name);
	// Only two values can reach the URL: "PvP" becomes pvp, and everything else, including an
	// empty string, becomes coop.
	const TCHAR* ChosenMode = Mode.ToLower() == TEXT("pvp") ? TEXT("pvp") : TEXT("coop");
	// The options read, for example, "listen?mode=pvp?Name=Guard007". "listen" opens the map to
	// other players, and the sanitised name holds no question mark that could start another
	// option.
	UGameplayStatics::OpenLevel(WorldContextObject, FName(MatchMapPath), true, FString::Printf(TEXT("listen?mode=%s?Name=%s"), ChosenMode, *Name));
}

// Standalone play counts as hosting, and so does having no world.
bool UQIRNNetLibrary::IsHost(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return !World || World->GetNetMode() != NM_Client;
}

void UQIRNNetLibrary::JoinGame(const UObject* WorldContextObject, FString Address, FString PlayerName)
{
	const FString Trimmed = Address.TrimStartAndEnd();
	// Checked before anything is saved, so a refused address does not replace the last usable one.
	if (!WorldOf(WorldContextObject) || !IsJoinAddress(Trimmed))
	{
		return;
	}
	const FString Name = SanitizePlayerName(PlayerName);
	SetSavedPlayerName(Name);
	SetSavedJoinAddress(Trimmed);
	// OpenLevel accepts an address in place of a map name and then connects to it as a client.
	UGameplayStatics::OpenLevel(WorldContextObject, FName(*Trimmed), true, FString::Printf(TEXT("Name=%s"), *Name));
}

void UQIRNNetLibrary::LeaveToMenu(const UObject* WorldContextObject) { UGameplayStatics::OpenLevel(WorldContextObject, FName(MenuMapPath), true, FString()); }

// Returns false whether or not the call was forwarded, so the caller still does its own work.
// SendToServer instead returns true on a client, which marks the work as the server's.
bool UQIRNNetLibrary::MirrorToServer(UObject* Caller, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	RelayToServer(Caller, Function, F, V, O, B);
	return false;
}

void UQIRNNetLibrary::PlaySolo(const UObject* WorldContextObject, FString PlayerName)
{
	if (!WorldOf(WorldContextObject))
	{
		return;
	}
	const FString Name = SanitizePlayerName(PlayerName);
	SetSavedPlayerName(Name);
	// The same map and mode as co-op hosting, but without "listen", so nobody can join.
	UGameplayStatics::OpenLevel(WorldContextObject, FName(MatchMapPath), true, FString::Printf(TEXT("mode=coop?Name=%s"), *Name));
}

void UQIRNNetLibrary::RestartMatch(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || World->GetNetMode() == NM_Client)
	{
		return;
	}
	// Read from the running match before travelling, so the restart keeps its mode.
	const FString Mode = GetLevelOption(WorldContextObject, TEXT("mode"), TEXT("coop"));
	if (World->GetNetMode() != NM_Standalone)
	{
		// ServerTravel takes the connected clients along, which opening the level would not do.
		World->ServerTravel(FString::Printf(TEXT("%s?listen?mode=%s"), MatchMapPath, *Mode), true);
		return;
	}
	// The stored name is sanitised again, since the settings file may hold none or one edited by
	// hand; an empty one becomes a Guard name.
	const FString Name = SanitizePlayerName(GetSavedPlayerName());
	UGameplayStatics::OpenLevel(WorldContextObject, FName(MatchMapPath), true, FString::Printf(TEXT("mode=%s?Name=%s"), *Mode, *Name));
}

bool UQIRNNetLibrary::SendToServer(UObject* Caller, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	return RelayToServer(Caller, Function, F, V, O, B);
}

void UQIRNNetLibrary::SetSavedJoinAddress(FString Address) { WriteSetting(JoinAddressKey, Address); }

void UQIRNNetLibrary::SetSavedPlayerName(FString Name) { WriteSetting(PlayerNameKey, Name); }

// Drops every character that is not a letter, digit, hyphen, underscore or space, and turns inner
// spaces into underscores: " Ann B! " becomes "Ann_B". The length is cut after filtering, so
// dropped characters do not count.
FString UQIRNNetLibrary::SanitizePlayerName(const FString& Name)
{
	FString Result;
	for (TCHAR Char : Name.TrimStartAndEnd())
	{
		if (FChar::IsAlnum(Char) || Char == TEXT('-') || Char == TEXT('_'))
		{
			Result.AppendChar(Char);
		}
		else if (Char == TEXT(' '))
		{
			Result.AppendChar(TEXT('_'));
		}
	}
	Result = Result.Left(MaxPlayerNameLength);
	if (Result.IsEmpty())
	{
		// Scales the random number to 0-999: 16384 gives 500, and 32767 would give 1000, which the
		// cap brings back to three digits.
		const int32 Number = FMath::Min(static_cast<int32>(FMath::Rand() * 1000.0 / 32767.0), 999);
		Result = FString::Printf(TEXT("Guard%03d"), Number);
	}
	return Result;
}

int32 UQIRNNetLibrary::GetEffectiveNetMode(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? static_cast<int32>(World->GetNetMode()) : static_cast<int32>(NM_Standalone);
}
