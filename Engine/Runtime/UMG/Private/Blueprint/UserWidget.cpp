#include "Blueprint/UserWidget.h"
#include "Blueprint/GameViewportWidgets.h"
#include "GameFramework/PlayerController.h"

UUserWidget::UUserWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	FGameViewportWidgets::Get().Add(this, ZOrder);
}

void UUserWidget::RemoveFromParent()
{
	FGameViewportWidgets::Get().Remove(this);
}

bool UUserWidget::IsInViewport() const
{
	return FGameViewportWidgets::Get().Contains(this);
}

APlayerController* UUserWidget::GetOwningPlayer() const
{
	return OwningPlayer.Get();
}

void UUserWidget::SetOwningPlayer(APlayerController* InOwningPlayer)
{
	OwningPlayer = InOwningPlayer;
}

UWorld* UUserWidget::GetWorld() const
{
	const APlayerController* Player = OwningPlayer.Get();
	return Player ? Player->GetWorld() : nullptr;
}

void UUserWidget::Construct()
{
	if (!bConstructed)
	{
		bConstructed = true;
		NativeConstruct();
	}
}

void UUserWidget::Destruct()
{
	if (bConstructed)
	{
		bConstructed = false;
		NativeDestruct();
	}
}

UUserWidget* CreateWidgetOfClass(UClass* UserWidgetClass, APlayerController* OwningPlayer)
{
	if (!UserWidgetClass || !OwningPlayer || UserWidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UUserWidget* Widget = NewObject<UUserWidget>(OwningPlayer, UserWidgetClass);
	if (Widget)
	{
		Widget->SetOwningPlayer(OwningPlayer);
	}
	return Widget;
}
