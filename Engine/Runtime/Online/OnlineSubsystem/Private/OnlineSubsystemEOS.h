#pragma once

#include "OnlineSubsystem.h"

// The layer's EOS subsystem: an identity whose external-auth login is checked by an address of
// the configuration.
class FOnlineSubsystemEOS : public IOnlineSubsystem
{
public:
	explicit FOnlineSubsystemEOS(const FString& TicketCheckUrl);

	// Whether the engine configuration sets up an EOS product.
	static bool IsConfigured();
	// The checking address of the configuration; empty when none is set.
	static FString ConfiguredTicketCheckUrl();

	FName GetSubsystemName() const override;
	IOnlineIdentityPtr GetIdentityInterface() const override { return Identity; }

private:
	IOnlineIdentityPtr Identity;
};
