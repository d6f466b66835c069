/*
 * Keeps the socket to the room and decides when a connection counts as lost. The socket handlers
 * do little: they queue texts, note the time or store an error, and WatchConnection later works
 * through the queue, leaves on a stored error, sends pings and checks for silence. PendingError
 * links the two sides, since handlers and timeouts write it and the next pass acts on it. bClosing
 * mutes the error and close handlers during a deliberate leave.
 */
#include "QIRNMatch.h"

#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "IWebSocket.h"
#include "Misc/NetworkUrl.h"
#include "QIRNJson.h"
#include "QIRNOnline.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "WebSocketsModule.h"

namespace
{
	constexpr double PingSeconds = 2.0;
	constexpr double SilenceSeconds = 12.0;
	constexpr double NoWelcomeSeconds = 15.0;
	// Texts queued between two ticks beyond this many are dropped: a room never sends so many.
	constexpr int32 MaxInbox = 4096;
	const TCHAR* const CouldNotStart = TEXT("Couldn't start that match.");
	const TCHAR* const CouldNotReach = TEXT("Couldn't reach the match server - check your connection.");
	const TCHAR* const LostConnection = TEXT("Lost the connection to the match.");
	const TCHAR* const MatchEnded = TEXT("The match ended.");
	const TCHAR* const NoWelcome = TEXT("Couldn't join that game. It may have ended or be full.");
}

// The web scheme becomes the matching socket scheme and the rest of the site address stays. An
// empty result means a refused code, which Connect treats as a failed start.
FString UQIRNMatch::RoomAddress(const FString& SiteUrl, const FString& Code)
{
	if (!IsValidRoomCode(Code))
	{
		return FString();
	}
	FString Base = SiteUrl.Replace(TEXT("https://"), TEXT("wss://"), ESearchCase::IgnoreCase);
	Base = Base.Replace(TEXT("http://"), TEXT("ws://"), ESearchCase::IgnoreCase);
	return FString::Printf(TEXT("%s/api/room/%s/ws?platform=app&v=3"), *Base, *Code);
}

// True for an encrypted address or one on this machine. An address that does not parse gives
// false; Connect then goes on without the Authorization header.
bool UQIRNMatch::MayCarryToken(const FString& Address)
{
	FNetworkUrl Url;
	return FNetworkUrl::Parse(Address, Url) && (Url.IsSecure() || Url.IsLoopback());
}

void UQIRNMatch::Connect()
{
	UGameInstance* GameInstance = GetGameInstance();
	UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
	const FString Address = Online ? RoomAddress(Online->SiteUrl, RoomCode) : FString();
	if (Address.IsEmpty())
	{
		LeaveMatch(CouldNotStart);
		return;
	}

	// The token goes only where nobody between can read it.
	TMap<FString, FString> Headers;
	if (MayCarryToken(Address))
	{
		Headers.Add(TEXT("Authorization"), TEXT("Bearer ") + Online->Token);
	}
	Socket = FWebSocketsModule::Get().CreateWebSocket(Address, FString(), Headers);
	// The handlers hold a weak pointer because the socket may fire after this object is gone.
	const TWeakObjectPtr<UQIRNMatch> Weak(this);
	Socket->OnConnected().AddLambda([Weak]()
		{
			if (UQIRNMatch* Match = Weak.Get())
			{
				Match->OnSocketConnected();
			}
		});
	Socket->OnMessage().AddLambda([Weak](const FString& Text)
		{
			if (UQIRNMatch* Match = Weak.Get())
			{
				Match->OnSocketMessage(Text);
			}
		});
	Socket->OnConnectionError().AddLambda([Weak](const FString& Error)
		{
			if (UQIRNMatch* Match = Weak.Get())
			{
				Match->OnSocketError(Error);
			}
		});
	Socket->OnClosed().AddLambda([Weak](int32 StatusCode, const FString& Reason, bool bWasClean)
		{
			if (UQIRNMatch* Match = Weak.Get())
			{
				Match->OnSocketClosed(StatusCode, Reason, bWasClean);
			}
		});
	Socket->Connect();
}

void UQIRNMatch::Disconnect()
{
	// Set before the teardown, so that an error or close reported during it is not taken for a
	// lost connection.
	bClosing = true;
	if (Socket.IsValid())
	{
		Socket->OnConnected().Clear();
		Socket->OnMessage().Clear();
		Socket->OnConnectionError().Clear();
		Socket->OnClosed().Clear();
		if (Socket->IsConnected())
		{
			Socket->Close(1000, TEXT("left"));
		}
		Socket.Reset();
	}
	bConnected = false;
	// Texts not handled yet belong to the room just left.
	Inbox.Reset();
}

void UQIRNMatch::OnSocketConnected()
{
	bConnected = true;
	// Silence is counted from here; a time kept from an earlier room could exceed the 12 seconds
	// at once.
	LastRecvTime = FPlatformTime::Seconds();
}

void UQIRNMatch::OnSocketMessage(const FString& Text)
{
	// Nothing is kept for a match that no longer has its world.
	if (World.IsValid() && Inbox.Num() < MaxInbox)
	{
		Inbox.Add(Text);
	}
}

void UQIRNMatch::OnSocketError(const FString& Error)
{
	if (bClosing)
	{
		return;
	}
	PendingError = CouldNotReach;
	bConnected = false;
}

void UQIRNMatch::OnSocketClosed(int32 StatusCode, const FString& Reason, bool bWasClean)
{
	if (bClosing)
	{
		return;
	}
	bConnected = false;
	if (PendingError.IsEmpty())
	{
		// An error stored earlier wins over the close that follows it. Otherwise the room's own
		// reason is shown, then 1006, the standard code for a connection that broke without a
		// closing handshake, reads as lost, and other codes read as an ended match.
		PendingError = !Reason.IsEmpty() ? ShownText(Reason, MaxNoticeChars) : StatusCode == 1006 ? FString(LostConnection) : FString(MatchEnded);
	}
}

bool UQIRNMatch::WatchConnection(float DeltaTime)
{
	// Moved out first, because HandleMessage may leave the match, and Disconnect then resets Inbox
	// while this loop runs.
	TArray<FString> Texts = MoveTemp(Inbox);
	Inbox.Reset();
	for (const FString& Text : Texts)
	{
		TSharedPtr<FJsonObject> Message;
		if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Message) && Message.IsValid())
		{
			// Only text that parses as a JSON object counts as a sign of life.
			LastRecvTime = FPlatformTime::Seconds();
			HandleMessage(Message);
		}
		// A leave or a travel to another level ends the batch: the rest was meant for this world.
		if (!World.IsValid() || bPending)
		{
			return false;
		}
	}

	// Once the match is over a stored error is not acted on, so the player can stay on the end
	// screen after the room closes.
	if (!PendingError.IsEmpty() && !bOver)
	{
		const FString Reason = MoveTemp(PendingError);
		PendingError.Empty();
		LeaveMatch(Reason);
		return false;
	}

	// The timer keeps falling while there is no connection, so the first ping goes out on the
	// first connected pass and later ones about every two seconds.
	PingTimer -= DeltaTime;
	if (PingTimer <= 0.0 && bConnected)
	{
		PingTimer = PingSeconds;
		const TSharedRef<FJsonObject> Ping = MakeShared<FJsonObject>();
		Ping->SetStringField(TEXT("t"), TEXT("ping"));
		Ping->SetNumberField(TEXT("c"), FPlatformTime::Seconds() * 1000.0);
		SendJson(Ping);
	}

	const double Now = FPlatformTime::Seconds();
	if (bConnected)
	{
		if (Now - LastRecvTime > SilenceSeconds && !bOver)
		{
			// Only stored here; the next pass leaves with it.
			PendingError = LostConnection;
		}
	}
	else if (MyId < 0 && Now - WorldReadyTime > NoWelcomeSeconds)
	{
		PendingError = NoWelcome;
	}
	return true;
}
