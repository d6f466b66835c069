#include "QIRNMatch.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

UQIRNMatch* UQIRNMatch::Get(const UObject* WorldContextObject)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;
}

UQIRNMatch* UQIRNMatch::GetActive(const UObject* WorldContextObject)
{
	UQIRNMatch* Match = Get(WorldContextObject);
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	return Match && World && Match->MatchWorld.Get() == World ? Match : nullptr;
}

void UQIRNMatch::OnWorldReady(UWorld* World)
{
	if (!bPending || !World)
	{
		return;
	}
	bPending = false;
	MatchWorld = World;
}
