/*
 * Backs a script-side user widget with one Slate object widget and drives its life from creation
 * to painting. Creation sets the owning player and then initializes, which builds an empty widget
 * tree for the native hook to fill. Before painting, the tree's root becomes the Slate content and
 * is measured; painting then draws that content. Placement on screen goes through the shared
 * viewport registry.
 */
#include "Blueprint/UserWidget.h"
#include "Blueprint/GameViewportWidgets.h"
#include "GameFramework/PlayerController.h"
#include "Slate/SObjectWidget.h"

UUserWidget::UUserWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = MakeShared<SObjectWidget>(this);
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

SObjectWidget& UUserWidget::ObjectWidget() const
{
	// The cast holds because the constructor stores an SObjectWidget in MyWidget.
	return static_cast<SObjectWidget&>(*MyWidget);
}

bool UUserWidget::Initialize()
{
	if (bInitialized)
	{
		return false;
	}
	// Set before the hook, so a nested Initialize call returns false instead of replacing the
	// tree.
	bInitialized = true;
	WidgetTree = NewObject<UWidgetTree>(this);
	NativeOnInitialized();
	return true;
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	FGameViewportWidgets::Get().Add(this, ZOrder);
}

void UUserWidget::RemoveFromParent()
{
	// A widget in the viewport is taken out of the registry; otherwise the base class unlinks it
	// from its panel.
	if (IsInViewport())
	{
		FGameViewportWidgets::Get().Remove(this);
		return;
	}
	Super::RemoveFromParent();
}

bool UUserWidget::IsInViewport() const
{
	return FGameViewportWidgets::Get().Contains(this);
}

void UUserWidget::SetIsFocusable(bool bInIsFocusable)
{
	ObjectWidget().SetFocusable(bInIsFocusable);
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
	// Without a player there is no world, so callers must accept null.
	return Player ? Player->GetWorld() : nullptr;
}

void UUserWidget::Construct()
{
	// The flag pairs the hooks: Construct twice and then Destruct runs each hook once, and a later
	// Construct starts a new cycle.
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

void UUserWidget::PrepareForPaint()
{
	UWidget* Root = WidgetTree ? WidgetTree->RootWidget.Get() : nullptr;
	const TSharedRef<SWidget> Content = Root ? Root->TakeWidget() : SNullWidget::NullWidget;
	// Content is replaced only when the root's Slate widget has changed; a missing tree or root
	// gives the null widget.
	if (ObjectWidget().GetContent() != Content)
	{
		ObjectWidget().SetContent(Content);
	}
	if (WidgetTree)
	{
		WidgetTree->ForEachWidget([](UWidget* Widget) { Widget->SynchronizeProperties(); });
	}
	// Measured last, so the sizes reflect the content and properties just pushed.
	MyWidget->SlatePrepass();
}

int32 UUserWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return ObjectWidget().PaintContent(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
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
		// The owner comes first so that NativeOnInitialized can already use GetOwningPlayer and
		// GetWorld.
		Widget->SetOwningPlayer(OwningPlayer);
		Widget->Initialize();
	}
	return Widget;
}
