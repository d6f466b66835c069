#include "OnlineSubsystem.h"

#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "OnlineSubsystemEOS.h"

namespace
{
	// The online subsystem module: makes the subsystems the configuration sets up, on first use,
	// and lets them go when it shuts down.
	class FOnlineSubsystemModule : public IModuleInterface
	{
	public:
		void ShutdownModule() override { Eos.Reset(); }

		IOnlineSubsystem* Find(const FName& Name)
		{
			if (Name != FName(TEXT("EOS")) || !FOnlineSubsystemEOS::IsConfigured())
			{
				return nullptr;
			}
			if (!Eos.IsValid())
			{
				Eos = MakeUnique<FOnlineSubsystemEOS>(FOnlineSubsystemEOS::ConfiguredTicketCheckUrl());
			}
			return Eos.Get();
		}

	private:
		TUniquePtr<FOnlineSubsystemEOS> Eos;
	};
}

IMPLEMENT_MODULE(FOnlineSubsystemModule, OnlineSubsystem)

IOnlineSubsystem* IOnlineSubsystem::Get(const FName& SubsystemName)
{
	return FModuleManager::LoadModuleChecked<FOnlineSubsystemModule>(TEXT("OnlineSubsystem")).Find(SubsystemName);
}
