#include "Engine/GameViewportClient.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"

UGameViewportClient::UGameViewportClient(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), ViewportSize(1920.0, 1080.0) {}

UGameInstance* UGameViewportClient::GetGameInstance() const
{
	const UEngine* Engine = GetTypedOuter<UEngine>();
	return Engine ? Engine->GameInstance.Get() : nullptr;
}

UWorld* UGameViewportClient::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}
