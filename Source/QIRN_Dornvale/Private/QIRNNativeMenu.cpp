#include "QIRNNativeMenu.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNMenuWidget.h"
#include "QIRNOnline.h"
#include "UObject/UObjectIterator.h"

bool QIRNNativeMenu::IsRequested()
{
	return FParse::Param(FCommandLine::Get(), TEXT("QIRNNativeMenu"));
}

bool QIRNNativeMenu::IsShown(const UWorld* World)
{
	if (!World)
	{
		return false;
	}
	for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
	{
		if (It->GetWorld() == World && It->IsInViewport())
		{
			return true;
		}
	}
	return false;
}

void QIRNNativeMenu::Show(const UObject* WorldContextObject)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	if (!UQIRNOnline::IsMenuWorld(World))
	{
		return;
	}
	if (APlayerController* Player = World->GetFirstPlayerController())
	{
		Player->SetInputMode(FInputModeUIOnly());
		Player->SetShowMouseCursor(true);
	}
}
