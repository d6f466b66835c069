#include "QIRNNativeMenu.h"

#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNMenuWidget.h"
#include "QIRNOnline.h"
#include "UObject/UObjectIterator.h"

namespace
{
	constexpr int32 MenuZOrder = 50;
}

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
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!UQIRNOnline::IsMenuWorld(World) || !Player || IsShown(World))
	{
		return;
	}
	if (UQIRNMenuWidget* Menu = CreateWidget<UQIRNMenuWidget>(Player, UQIRNMenuWidget::StaticClass()))
	{
		Menu->AddToViewport(MenuZOrder);
	}
	Player->SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
	Player->SetShowMouseCursor(true);
}
