#include "Engine/LocalPlayer.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameFramework/PlayerController.h"

ULocalPlayer::ULocalPlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UGameInstance* ULocalPlayer::GetGameInstance() const { return GetTypedOuter<UGameInstance>(); }

UWorld* ULocalPlayer::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	if (!InWorld)
	{
		OutError = TEXT("no world");
		return false;
	}
	FURL PlayerURL(URL);
	const FURL LoginOptions(GetGameLoginOptions());
	for (const FString& Option : LoginOptions.Op)
	{
		PlayerURL.AddOption(*Option);
	}
	PlayerController = InWorld->SpawnPlayActor(this, ROLE_SimulatedProxy, PlayerURL, FUniqueNetIdRepl(), OutError);
	return PlayerController != nullptr;
}
