#pragma once

#include "CoreMinimal.h"
#include "Interfaces/OnlineIdentityInterface.h"

// An online service of the engine, found by name. The layer has one, "EOS", present when the
// engine configuration sets up an EOS product (an entry of Artifacts in the section
// "/Script/OnlineSubsystemEOS.EOSSettings" with a ProductId= of more than 8 characters). Its
// identity logs in with "externalauth:OpenIdAccessToken" credentials by asking the address
// TicketCheckURL of that section which product user id the token stands for: POST
// {"ticket": token}, answered by {"puid": id}. The token goes only over https or to this machine.
class IOnlineSubsystem
{
public:
	virtual ~IOnlineSubsystem() = default;

	// The subsystem of that name; null when the engine has none. No name: the default one,
	// which the layer does not have.
	static IOnlineSubsystem* Get(const FName& SubsystemName = NAME_None);

	virtual FName GetSubsystemName() const = 0;
	virtual IOnlineIdentityPtr GetIdentityInterface() const = 0;
};
