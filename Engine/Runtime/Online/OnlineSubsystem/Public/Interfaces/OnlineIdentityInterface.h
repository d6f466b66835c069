#pragma once

#include "CoreMinimal.h"
#include "OnlineSubsystemTypes.h"

// What a local user logs in with: the kind of credentials, an id and a token.
struct FOnlineAccountCredentials
{
	FString Type;
	FString Id;
	FString Token;
};

DECLARE_MULTICAST_DELEGATE_FourParams(FOnLoginComplete, int32 /*LocalUserNum*/, bool /*bWasSuccessful*/, const FUniqueNetId& /*UserId*/,
	const FString& /*Error*/);
using FOnLoginCompleteDelegate = FOnLoginComplete::FDelegate;

// Logging local users in to an online service. Completions arrive on the game thread from the
// engine loop, never inside the call that started them.
class IOnlineIdentity
{
public:
	virtual ~IOnlineIdentity() = default;

	// Starts a login; false when none could be started (the event then follows all the same).
	virtual bool Login(int32 LocalUserNum, const FOnlineAccountCredentials& Credentials) = 0;
	// Forgets the user's login.
	virtual bool Logout(int32 LocalUserNum) = 0;
	// The logged-in user's id; null when the user is not logged in.
	virtual FUniqueNetIdPtr GetUniquePlayerId(int32 LocalUserNum) const = 0;

	FDelegateHandle AddOnLoginCompleteDelegate_Handle(int32 LocalUserNum, const FOnLoginCompleteDelegate& Delegate)
	{
		return OnLoginComplete[Clamp(LocalUserNum)].Add(Delegate);
	}
	void ClearOnLoginCompleteDelegate_Handle(int32 LocalUserNum, FDelegateHandle& Handle)
	{
		OnLoginComplete[Clamp(LocalUserNum)].Remove(Handle);
		Handle.Reset();
	}

	static constexpr int32 MaxLocalPlayers = 4;

protected:
	void TriggerOnLoginCompleteDelegates(int32 LocalUserNum, bool bWasSuccessful, const FUniqueNetId& UserId, const FString& Error)
	{
		OnLoginComplete[Clamp(LocalUserNum)].Broadcast(LocalUserNum, bWasSuccessful, UserId, Error);
	}
	static int32 Clamp(int32 LocalUserNum) { return FMath::Clamp(LocalUserNum, 0, MaxLocalPlayers - 1); }

private:
	FOnLoginComplete OnLoginComplete[MaxLocalPlayers];
};

using IOnlineIdentityPtr = TSharedPtr<IOnlineIdentity>;
