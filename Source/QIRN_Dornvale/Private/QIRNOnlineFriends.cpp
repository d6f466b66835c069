/*
 * Keeps friends, friend requests, presence and game invites in step with the site. SendPresence
 * reports what the player is doing, and its reply brings new invites and a count of friend
 * requests; a count that differs from the stored one triggers RefreshFriends. Invites wait in a
 * list until they are answered or PruneInvites finds them too old. Accepting one passes the reply
 * to HandleJoinInfo, which enters the game. Replies that would change this state are dropped when
 * SessionSerial has moved on.
 */
#include "QIRNOnline.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNMatch.h"
#include "Sound/SoundBase.h"

namespace
{
	constexpr double FriendsPollSeconds = 12.0;
	constexpr double PresenceSeconds = 5.0;
	constexpr double InviteLifeSeconds = 170.0;
	constexpr float JoiningNoticeSeconds = 20.0f;
	constexpr float FailureNoticeSeconds = 6.0f;
	const TCHAR* const InviteSound = TEXT("/Game/QIRN/FPS/Audio/S_QIRN_KillConfirm.S_QIRN_KillConfirm");

	FString StringOf(const FJsonObject& Object, const TCHAR* Field)
	{
		FString Value;
		return Object.TryGetStringField(Field, Value) ? Value : FString();
	}

	bool BoolOf(const FJsonObject& Object, const TCHAR* Field)
	{
		bool bValue = false;
		return Object.TryGetBoolField(Field, bValue) && bValue;
	}

	// The names of the objects in the array Field.
	TArray<FString> NamesOf(const FJsonObject& Reply, const TCHAR* Field)
	{
		TArray<FString> Names;
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (Reply.TryGetArrayField(Field, Array))
		{
			for (const TSharedPtr<FJsonValue>& Each : *Array)
			{
				if (Each.IsValid() && Each->Type == EJson::Object && Each->AsObject().IsValid())
				{
					// An object without a name still adds an empty entry, so the number of names
					// matches the number of objects.
					Names.Add(StringOf(*Each->AsObject(), TEXT("name")));
				}
			}
		}
		return Names;
	}

	// The field when it is a JSON number (a numeric string is not one).
	bool NumberOf(const FJsonObject& Object, const TCHAR* Field, double& OutNumber)
	{
		// TryGetNumberField alone would also convert a numeric string, hence the type test first.
		return Object.HasTypedField<EJson::Number>(Field) && Object.TryGetNumberField(Field, OutNumber);
	}

	// The number as a whole int32 (rounded to the nearest); false when it is out of range.
	bool WholeInt32(double Number, int32& OutValue)
	{
		const double Rounded = FMath::RoundToDouble(Number);
		// Written as a negated range test so that NaN, for which both comparisons are false, is
		// rejected as well. 2147483647.4 rounds down and passes, while 2147483647.6 rounds to
		// 2147483648 and fails. The cast below needs a value in range.
		if (!(Rounded >= -2147483648.0 && Rounded <= 2147483647.0))
		{
			return false;
		}
		OutValue = static_cast<int32>(Rounded);
		return true;
	}

	TSharedPtr<FJsonObject> NameBody(const FString& Name)
	{
		TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField(TEXT("name"), Name);
		return Body;
	}

	// The reply's "message", or the error text of a failed request.
	void Report(const FQIRNResultCallback& Callback, int32 HttpCode, const TSharedPtr<FJsonObject>& Json)
	{
		if (HttpCode == 200)
		{
			Callback.ExecuteIfBound(true, Json.IsValid() ? StringOf(*Json, TEXT("message")) : FString());
		}
		else
		{
			Callback.ExecuteIfBound(false, UQIRNOnline::ErrorText(HttpCode, Json));
		}
	}
}

void UQIRNOnline::RefreshFriends()
{
	if (AccountState != EQIRNAccountState::SignedIn)
	{
		return;
	}
	// Set when the request is sent, not when it is answered, so a failed request also waits the
	// full 12 seconds.
	NextFriendsPoll = FPlatformTime::Seconds() + FriendsPollSeconds;
	const uint32 RequestSession = SessionSerial;
	Request(TEXT("GET"), TEXT("/api/friends"), nullptr,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, RequestSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// On a failure the lists shown so far stay as they are.
			if (HttpCode == 200 && Json.IsValid() && RequestSession == SessionSerial)
			{
				ApplyFriends(Json);
			}
		}),
		true);
}

void UQIRNOnline::ApplyFriends(const TSharedPtr<FJsonObject>& Reply)
{
	// The reply replaces everything: a friend missing from it disappears, and a missing array
	// leaves its list empty.
	Friends.Empty();
	const TArray<TSharedPtr<FJsonValue>>* Rows = nullptr;
	if (Reply->TryGetArrayField(TEXT("friends"), Rows))
	{
		for (const TSharedPtr<FJsonValue>& Each : *Rows)
		{
			if (!Each.IsValid() || Each->Type != EJson::Object || !Each->AsObject().IsValid())
			{
				continue;
			}
			const FJsonObject& Row = *Each->AsObject();
			// The reference points into the array and holds only until the next element is added.
			FQIRNFriend& Friend = Friends[Friends.AddDefaulted()];
			Friend.Name = StringOf(Row, TEXT("name"));
			Friend.Status = StringOf(Row, TEXT("status"));
			Friend.Mode = StringOf(Row, TEXT("mode"));
			Friend.bOnline = BoolOf(Row, TEXT("online"));
			Friend.bHosting = BoolOf(Row, TEXT("hosting"));
		}
	}
	IncomingRequests = NamesOf(*Reply, TEXT("incoming"));
	OutgoingRequests = NamesOf(*Reply, TEXT("outgoing"));
	OnChanged.Broadcast();
}

int32 UQIRNOnline::CountOnlineFriends() const
{
	int32 Count = 0;
	for (const FQIRNFriend& Friend : Friends)
	{
		Count += Friend.bOnline ? 1 : 0;
	}
	return Count;
}

void UQIRNOnline::FriendAction(const FString& Op, const FString& Name, FQIRNResultCallback Callback)
{
	// Op becomes part of the path: only the operations the menus use go out.
	if (Op != TEXT("request") && Op != TEXT("accept") && Op != TEXT("decline") && Op != TEXT("cancel"))
	{
		Callback.ExecuteIfBound(false, TEXT("Something went wrong. Try again."));
		return;
	}
	Request(TEXT("POST"), TEXT("/api/friends/") + Op, NameBody(Name.TrimStartAndEnd()),
		FQIRNRequestHandler::CreateWeakLambda(this, [this, Callback](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			Report(Callback, HttpCode, Json);
			// Runs after a failure too, since the lists on screen may be what was out of date.
			RefreshFriends();
		}),
		true);
}

void UQIRNOnline::SendInvite(const FString& Name, FQIRNResultCallback Callback)
{
	Request(TEXT("POST"), TEXT("/api/invites"), NameBody(Name),
		FQIRNRequestHandler::CreateLambda([Callback](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			Report(Callback, HttpCode, Json);
		}),
		true);
}

// Names the player's current activity for presence. The tests go from the most specific down: menu
// first, then an active match, then a networked level, and "solo" for what remains.
// RegisterListenServer also uses the result to choose the mode it advertises.
FString UQIRNOnline::GetActivity(const UWorld* World) const
{
	if (!World || IsMenuWorld(World))
	{
		return TEXT("menu");
	}
	if (const UQIRNMatch* Match = UQIRNMatch::GetActive(World))
	{
		return Match->bPrivate ? FString(TEXT("solo")) : Match->Mode;
	}
	if (World->GetNetMode() != NM_Standalone)
	{
		// Reads the mode option that HostGame put into the travel URL. Case doesn't matter, and a
		// missing or different value counts as "coop".
		return FCString::Stricmp(World->URL.GetOption(TEXT("mode="), TEXT("")), TEXT("pvp")) == 0 ? TEXT("pvp") : TEXT("coop");
	}
	return TEXT("solo");
}

void UQIRNOnline::SendPresence()
{
	bPresencePending = true;
	NextPresence = FPlatformTime::Seconds() + PresenceSeconds;
	UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	const UQIRNMatch* Match = World ? UQIRNMatch::GetActive(World) : nullptr;
	// Hosting means a game friends can join: a private room is not one.
	const bool bHosting = (Match && Match->bIsHost && !Match->bPrivate)
		|| (!HostJoinCode.IsEmpty() && World && World->GetNetMode() == NM_ListenServer);

	TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("activity"), GetActivity(World));
	Body->SetBoolField(TEXT("hosting"), bHosting);
	const uint32 RequestSession = SessionSerial;
	Request(TEXT("POST"), TEXT("/api/presence"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, RequestSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// Cleared before the checks, so that a failed or stale reply doesn't leave presence
			// marked as pending.
			bPresencePending = false;
			if (HttpCode != 200 || !Json.IsValid() || RequestSession != SessionSerial)
			{
				return;
			}
			ApplyPresence(Json);
			double Pending = 0.0;
			int32 Count = 0;
			// With 2 requests stored and a reply of 3, the lists are fetched again. A number
			// outside int32 can't match either and also refreshes. Equal counts with different
			// names go unnoticed here.
			if (NumberOf(*Json, TEXT("friendRequests"), Pending) && (!WholeInt32(Pending, Count) || Count != IncomingRequests.Num()))
			{
				RefreshFriends();
			}
		}),
		true);
}

void UQIRNOnline::ApplyPresence(const TSharedPtr<FJsonObject>& Reply)
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!Reply->TryGetArrayField(TEXT("invites"), Array) || Array->IsEmpty())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	bool bAdded = false;
	for (const TSharedPtr<FJsonValue>& Each : *Array)
	{
		if (!Each.IsValid() || Each->Type != EJson::Object || !Each->AsObject().IsValid())
		{
			continue;
		}
		const FJsonObject& Entry = *Each->AsObject();
		double Number = 0.0;
		int32 Id = 0;
		// RespondToInvite and PruneInvites leave the id noted, so an invite the site keeps sending
		// doesn't return after it was answered or expired.
		if (!NumberOf(Entry, TEXT("id"), Number) || !WholeInt32(Number, Id) || SeenInviteIds.Contains(Id))
		{
			continue;
		}
		SeenInviteIds.Add(Id);
		double Age = 0.0;
		if (!NumberOf(Entry, TEXT("age"), Age) || !FMath::IsFinite(Age))
		{
			// An invite without a usable age is treated as having just arrived.
			Age = 0.0;
		}
		FQIRNInvite Invite;
		Invite.Id = Id;
		Invite.From = StringOf(Entry, TEXT("from"));
		Invite.Mode = StringOf(Entry, TEXT("mode"));
		// Shifts the arrival back onto the local clock. At 1000 with an age of 30 the invite
		// counts as received at 970, and PruneInvites removes it once the clock passes 1140.
		Invite.ReceivedAt = Now - Age;
		// Goes to the front, so the last entry of a reply ends up first.
		Invites.Insert(Invite, 0);
		bAdded = true;
	}
	if (!bAdded)
	{
		return;
	}
	UGameInstance* GameInstance = GetGameInstance();
	// Played once per reply, however many invites it brought, and not at all if the asset can't be
	// loaded.
	if (USoundBase* Sound = Cast<USoundBase>(StaticLoadObject(USoundBase::StaticClass(), nullptr, InviteSound)))
	{
		UGameplayStatics::PlaySound2D(GameInstance ? GameInstance->GetWorld() : nullptr, Sound, 0.6f, 1.3f, 0.0f, nullptr, nullptr, true);
	}
	OnChanged.Broadcast();
}

void UQIRNOnline::PruneInvites()
{
	const double Now = FPlatformTime::Seconds();
	const int32 Removed = Invites.RemoveAll([Now](const FQIRNInvite& Invite) { return Now - Invite.ReceivedAt > InviteLifeSeconds; });
	if (Removed > 0)
	{
		OnChanged.Broadcast();
	}
}

void UQIRNOnline::RespondToInvite(int32 InviteId, bool bAccept)
{
	const FQIRNInvite* Found = Invites.FindByPredicate([InviteId](const FQIRNInvite& Invite) { return Invite.Id == InviteId; });
	// Copied before the removal below, because Found points into the array that RemoveAll changes.
	const FString From = Found ? Found->From : FString();
	Invites.RemoveAll([InviteId](const FQIRNInvite& Invite) { return Invite.Id == InviteId; });
	// The invite leaves the list before the site has answered, so it can't be answered twice from
	// there. If the request fails it doesn't come back.
	OnChanged.Broadcast();
	if (bAccept)
	{
		SetNotice(FString::Printf(TEXT("Joining %s's game..."), *From), JoiningNoticeSeconds);
	}
	Request(TEXT("POST"), FString::Printf(TEXT("/api/invites/%d/%s"), InviteId, bAccept ? TEXT("accept") : TEXT("decline")), nullptr,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, bAccept, AnswerSession = SessionSerial](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// The game an invite of an earlier sign-in names is not joined.
			if (!bAccept || AnswerSession != SessionSerial)
			{
				return;
			}
			if (HttpCode == 200)
			{
				HandleJoinInfo(Json);
			}
			else
			{
				SetNotice(ErrorText(HttpCode, Json), FailureNoticeSeconds);
			}
		}),
		true);
}
