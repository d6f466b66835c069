/*
 * Builds the in-game HUD as a widget tree in code and keeps it current while it ticks.
 * NativeOnInitialized calls BuildTree, which keeps pointers to the parts that change later.
 * NativeTick then works at two speeds: status, scores, prompts and the end panel are refreshed on
 * a timer, while fades, vitals and the crosshair advance each frame. HideTemplateHud also
 * remembers the template's widget, whose MenuOpen flag steers UpdateMenuFade. Pawn upkeep and aim
 * assist hang on the same tick, so they stop when this widget no longer ticks.
 */
#include "QIRNHudWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Image.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/Texture2D.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "QIRNWeaponInput.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

namespace
{
	// The slow refresh runs at this interval, so a change in what it shows can appear up to 0.2
	// seconds late.
	constexpr float RefreshSeconds = 0.2f;
	// A rate per second for Approach: at 60 frames per second each frame closes 14 / 60, about
	// 0.23, of the remaining gap.
	constexpr float MenuFadeRate = 14.0f;
	const FLinearColor FaintOutline(1.0f, 1.0f, 1.0f, 0.08f);
	const TCHAR* const TemplateHudPrefix = TEXT("WBP_QIRN_HUD");
	const TCHAR* const TemplateShooterUiPrefix = TEXT("UI_Shooter");
	const FName NAME_MenuOpen(TEXT("MenuOpen"));

	FLinearColor Dark(float Alpha) { return FLinearColor(0.01f, 0.012f, 0.018f, Alpha); }

	// Where a child of the root canvas sits: one anchor point unless the maximum is given.
	struct FPlacement
	{
		FAnchors Anchors;
		FVector2D Alignment;
		FVector2D Position;
		// Zero with automatic sizing; the size otherwise.
		FVector2D Size;
		bool bAutoSize;
	};

	const FPlacement Fill{FAnchors(0.0f, 0.0f, 1.0f, 1.0f), FVector2D(0.0, 0.0), FVector2D(0.0, 0.0), FVector2D(0.0, 0.0), false};
	const FPlacement Objective{FAnchors(0.5f, 0.0f), FVector2D(0.5, 0.0), FVector2D(0.0, 22.0), FVector2D(0.0, 0.0), true};
	const FPlacement LeftColumn{FAnchors(0.0f, 0.0f), FVector2D(0.0, 0.0), FVector2D(32.0, 28.0), FVector2D(0.0, 0.0), true};
	// With the anchor and alignment both at the right edge, a negative X moves the panel inwards.
	// The bottom panels do the same with Y.
	const FPlacement Title{FAnchors(1.0f, 0.0f), FVector2D(1.0, 0.0), FVector2D(-32.0, 30.0), FVector2D(0.0, 0.0), true};
	const FPlacement Health{FAnchors(0.0f, 1.0f), FVector2D(0.0, 1.0), FVector2D(28.0, -28.0), FVector2D(0.0, 0.0), true};
	const FPlacement Weapon{FAnchors(1.0f, 1.0f), FVector2D(1.0, 1.0), FVector2D(-28.0, -28.0), FVector2D(0.0, 0.0), true};
	// Shares its corner with Weapon but ends 154 units above the bottom instead of 28, which
	// leaves room for the weapon panel below it.
	const FPlacement PromptPanel{FAnchors(1.0f, 1.0f), FVector2D(1.0, 1.0), FVector2D(-28.0, -154.0), FVector2D(0.0, 0.0), true};
	const FPlacement Crosshair{FAnchors(0.5f, 0.5f), FVector2D(0.5, 0.5), FVector2D(0.0, 0.0), FVector2D(80.0, 80.0), false};
	const FPlacement Marker{FAnchors(0.5f, 0.5f), FVector2D(0.5, 0.5), FVector2D(0.0, 0.0), FVector2D(64.0, 64.0), false};
	const FPlacement Down{FAnchors(0.5f, 0.62f), FVector2D(0.5, 0.5), FVector2D(0.0, 0.0), FVector2D(0.0, 0.0), true};

	// The sizes of the crosshair's pieces: two vertical bars, two horizontal bars, the dot.
	const FVector2D CrossPieceSizes[] = {FVector2D(4.0, 15.0), FVector2D(4.0, 15.0), FVector2D(15.0, 4.0), FVector2D(15.0, 4.0), FVector2D(5.0, 5.0)};

	// For a single anchor point the four offsets mean position and size. For stretched anchors
	// they are distances from the edges, which is why Fill covers the whole canvas with zeros.
	void Place(UCanvasPanel* Root, UWidget* Child, const FPlacement& Placement)
	{
		UCanvasPanelSlot* ChildSlot = Root->AddChildToCanvas(Child);
		ChildSlot->SetAnchors(Placement.Anchors);
		ChildSlot->SetAlignment(Placement.Alignment);
		ChildSlot->SetOffsets(FMargin(static_cast<float>(Placement.Position.X), static_cast<float>(Placement.Position.Y), static_cast<float>(Placement.Size.X),
			static_cast<float>(Placement.Size.Y)));
		ChildSlot->SetAutoSize(Placement.bAutoSize);
	}

	void AddCentred(UVerticalBox* Box, UWidget* Child, float BottomPadding)
	{
		UVerticalBoxSlot* ChildSlot = Box->AddChildToVerticalBox(Child);
		ChildSlot->SetHorizontalAlignment(HAlign_Center);
		ChildSlot->SetPadding(FMargin(0.0f, 0.0f, 0.0f, BottomPadding));
	}

	FString WithoutSpaces(const FString& Name) { return Name.Replace(TEXT(" "), TEXT("")); }
}

UQIRNHudWidget::UQIRNHudWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// Matches names without regard to spaces or case, so "Owned Weapons" also finds OwnedWeapons. It
// walks the class's own properties before the inherited ones and returns the first match. The scan
// builds a string for each property it passes, which makes it a costly lookup.
FProperty* UQIRNHudWidget::FindMemberLoose(const UObject* Object, const FString& Name)
{
	if (!Object)
	{
		return nullptr;
	}
	const FString Wanted = WithoutSpaces(Name);
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		const FString Candidate = WithoutSpaces(It->GetName());
		if (Candidate.Len() == Wanted.Len() && Candidate.Equals(Wanted, ESearchCase::IgnoreCase))
		{
			return *It;
		}
	}
	return nullptr;
}

// The default covers a null object, a missing member and a member that is not numeric; a bool
// falls under the last case.
double UQIRNHudWidget::GetNumberLoose(const UObject* Object, const FString& Name, double Default)
{
	const FNumericProperty* Number = CastField<FNumericProperty>(FindMemberLoose(Object, Name));
	if (!Number)
	{
		return Default;
	}
	const void* Value = Number->ContainerPtrToValuePtr<void>(Object);
	// Floating-point and integer properties have separate readers, so the kind must be tested
	// before the value is read.
	return Number->IsFloatingPoint() ? Number->GetFloatingPointPropertyValue(Value) : static_cast<double>(Number->GetSignedIntPropertyValue(Value));
}

UTexture2D* UQIRNHudWidget::LoadUiTexture(const FString& Name)
{
	return LoadObject<UTexture2D>(nullptr, *FString::Printf(TEXT("/Game/QIRN/FPS/UI/%s.%s"), *Name, *Name));
}

// Closes a share of the gap that grows with the frame time: from 0 to 1 at rate 14, a frame of
// 0.02 seconds reaches 0.28. The clamp prevents overshooting on long frames, and a gap below
// 0.0001 snaps to the target so that the motion ends.
float UQIRNHudWidget::Approach(float Value, float Target, float Rate, float DeltaSeconds)
{
	const float Gap = Target - Value;
	return Gap * Gap >= 1e-8f ? Value + Gap * FMath::Clamp(DeltaSeconds * Rate, 0.0f, 1.0f) : Target;
}

void UQIRNHudWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	bFadeIn = false;
	// The tree must exist before Slate asks this widget for its content, which happens after
	// initialization.
	BuildTree();
	// Lets mouse input pass through the HUD, its children included, to whatever lies beneath.
	SetVisibility(ESlateVisibility::HitTestInvisible);
}

// Canvas children with equal z-order draw in the order they are added, so the vignette lies under
// everything and the end panel over it. Moving a Place call changes what covers what. The method
// is meant to run once per widget, because CrossBars is only appended to.
void UQIRNHudWidget::BuildTree()
{
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;
	HudRoot = Root;

	UImage* VignetteImage = WidgetTree->ConstructWidget<UImage>();
	VignetteImage->SetBrushFromTexture(LoadUiTexture(TEXT("T_QIRN_Vignette")), false);
	// Starts with an alpha of zero, so the red edge stays invisible until its opacity is raised.
	VignetteImage->SetColorAndOpacity(FLinearColor(0.75f, 0.02f, 0.02f, 0.0f));
	Vignette = VignetteImage;
	Place(Root, VignetteImage, Fill);

	// The objective at the top centre.
	UBorder* ObjectivePanel = MakePanel(Dark(0.55f), FMargin(34.0f, 10.0f, 34.0f, 12.0f), 8.0f, FaintOutline);
	UVerticalBox* ObjectiveColumn = WidgetTree->ConstructWidget<UVerticalBox>();
	ObjectivePanel->SetContent(ObjectiveColumn);
	ObjKicker = MakeText(FString(), 12, QIRNUiColors::Accent, true, 260, false);
	AddCentred(ObjectiveColumn, ObjKicker, 2.0f);
	ObjMain = MakeText(FString(), 28, QIRNUiColors::Text, true, 60, false);
	AddCentred(ObjectiveColumn, ObjMain, 8.0f);
	// MakeTrack fills this pointer through its last argument, so it has to run before AddBar uses
	// the overlay.
	UOverlay* ObjectiveTrack = nullptr;
	AddCentred(ObjectiveColumn, MakeTrack(380.0f, 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.16f), ObjectiveTrack), 8.0f);
	ObjBar = AddBar(ObjectiveTrack, QIRNUiColors::Accent, 4.0f);
	ObjSub = MakeText(FString(), 13, QIRNUiColors::Muted, true, 100, false);
	AddCentred(ObjectiveColumn, ObjSub, 2.0f);
	Place(Root, ObjectivePanel, Objective);

	// The network chip and the scoreboard at the top left.
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	UBorder* Chip = MakePanel(FLinearColor(0.0f, 0.0f, 0.0f, 0.55f), FMargin(12.0f, 5.0f, 12.0f, 6.0f), 4.0f, QIRNUiColors::Accent.CopyWithNewOpacity(0.45f));
	NetChip = MakeText(FString(), 12, QIRNUiColors::Accent, true, 140, false);
	Chip->SetContent(NetChip);
	NetChipBox = Chip;
	Column->AddChildToVerticalBox(Chip)->SetHorizontalAlignment(HAlign_Left);
	UBorder* Scores = MakePanel(Dark(0.5f), FMargin(14.0f, 10.0f, 16.0f, 10.0f), 8.0f, FaintOutline);
	// Only the container is made here. Pips, PromptBox, EndStats and EndPrompt likewise start
	// without children.
	ScoreBox = WidgetTree->ConstructWidget<UVerticalBox>();
	Scores->SetContent(ScoreBox);
	ScorePanel = Scores;
	Column->AddChildToVerticalBox(Scores)->SetPadding(FMargin(0.0f, 12.0f, 0.0f, 0.0f));
	Place(Root, Column, LeftColumn);

	Place(Root, MakeText(TEXT("QIRN  //  VANTOREL"), 12, QIRNUiColors::Accent.CopyWithNewOpacity(0.85f), true, 260, false), Title);

	// Health at the bottom left: the name, the number, and the bar over its trail.
	UBorder* HealthPanel = MakePanel(Dark(0.55f), FMargin(20.0f, 12.0f, 24.0f, 16.0f), 8.0f, FaintOutline);
	UVerticalBox* HealthColumn = WidgetTree->ConstructWidget<UVerticalBox>();
	HealthPanel->SetContent(HealthColumn);
	HpName = MakeText(FString(), 12, QIRNUiColors::Muted, true, 200, false);
	HealthColumn->AddChildToVerticalBox(HpName)->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 2.0f));
	UHorizontalBox* HealthLine = WidgetTree->ConstructWidget<UHorizontalBox>();
	HpValue = MakeText(TEXT("100"), 44, QIRNUiColors::Text, true, 0, false);
	HealthLine->AddChildToHorizontalBox(HpValue)->SetVerticalAlignment(VAlign_Bottom);
	UHorizontalBoxSlot* HealthLabel = HealthLine->AddChildToHorizontalBox(MakeText(TEXT("HEALTH"), 12, QIRNUiColors::Muted, true, 200, false));
	HealthLabel->SetVerticalAlignment(VAlign_Bottom);
	HealthLabel->SetPadding(FMargin(10.0f, 0.0f, 0.0f, 10.0f));
	HealthColumn->AddChildToVerticalBox(HealthLine);
	UOverlay* HealthTrack = nullptr;
	HealthColumn->AddChildToVerticalBox(MakeTrack(300.0f, 8.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.13f), HealthTrack))->SetPadding(FMargin(0.0f, 4.0f, 0.0f, 0.0f));
	// Added before HpBar, so the bar covers it and the trail shows only where it reaches further
	// than the bar.
	HpTrail = AddBar(HealthTrack, FLinearColor(1.0f, 0.35f, 0.3f, 0.8f), 8.0f);
	UBorder* HealthFill = nullptr;
	HpBar = AddBar(HealthTrack, FLinearColor::White, 8.0f, &HealthFill);
	HpFill = HealthFill;
	Place(Root, HealthPanel, Health);

	// The weapon at the bottom right: its name, the rounds with their warning, the pips.
	UBorder* Arms = MakePanel(Dark(0.55f), FMargin(24.0f, 12.0f, 20.0f, 14.0f), 8.0f, FaintOutline);
	UVerticalBox* WeaponColumn = WidgetTree->ConstructWidget<UVerticalBox>();
	Arms->SetContent(WeaponColumn);
	WeaponName = MakeText(FString(), 12, QIRNUiColors::Accent, true, 200, false);
	WeaponColumn->AddChildToVerticalBox(WeaponName)->SetHorizontalAlignment(HAlign_Right);
	UHorizontalBox* AmmoLine = WidgetTree->ConstructWidget<UHorizontalBox>();
	AmmoWarn = MakeText(FString(), 12, QIRNUiColors::Bad, true, 200, false);
	UHorizontalBoxSlot* WarnSlot = AmmoLine->AddChildToHorizontalBox(AmmoWarn);
	WarnSlot->SetVerticalAlignment(VAlign_Bottom);
	// The pieces of this line are bottom aligned, but large text leaves more room beneath its
	// baseline. The smaller texts are therefore lifted, by 10 at size 12 and by 7 at size 20.
	WarnSlot->SetPadding(FMargin(0.0f, 0.0f, 14.0f, 10.0f));
	AmmoValue = MakeText(FString(), 44, QIRNUiColors::Text, true, 0, false);
	AmmoLine->AddChildToHorizontalBox(AmmoValue)->SetVerticalAlignment(VAlign_Bottom);
	AmmoMax = MakeText(FString(), 20, QIRNUiColors::Muted, true, 0, false);
	UHorizontalBoxSlot* MaxSlot = AmmoLine->AddChildToHorizontalBox(AmmoMax);
	MaxSlot->SetVerticalAlignment(VAlign_Bottom);
	MaxSlot->SetPadding(FMargin(6.0f, 0.0f, 0.0f, 7.0f));
	WeaponColumn->AddChildToVerticalBox(AmmoLine)->SetHorizontalAlignment(HAlign_Right);
	Pips = WidgetTree->ConstructWidget<UHorizontalBox>();
	WeaponColumn->AddChildToVerticalBox(Pips)->SetHorizontalAlignment(HAlign_Right);
	WeaponPanel = Arms;
	Place(Root, Arms, Weapon);

	UBorder* PromptFrame = MakePanel(Dark(0.45f), FMargin(16.0f, 10.0f, 12.0f, 10.0f), 8.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.06f));
	PromptBox = WidgetTree->ConstructWidget<UVerticalBox>();
	PromptFrame->SetContent(PromptBox);
	Place(Root, PromptFrame, PromptPanel);

	UCanvasPanel* Cross = WidgetTree->ConstructWidget<UCanvasPanel>();
	// All pieces start stacked on the centre. CrossBars receives their slots in the order of
	// CrossPieceSizes, so an index means the same piece in both.
	for (const FVector2D& Size : CrossPieceSizes)
	{
		UBorder* Piece = WidgetTree->ConstructWidget<UBorder>();
		Piece->SetBrush(FSlateRoundedBoxBrush(FLinearColor::White, 1.5f, FLinearColor(0.0f, 0.0f, 0.0f, 0.7f), 1.0f));
		UCanvasPanelSlot* PieceSlot = Cross->AddChildToCanvas(Piece);
		PieceSlot->SetAnchors(FAnchors(0.5f, 0.5f));
		PieceSlot->SetAlignment(FVector2D(0.5, 0.5));
		PieceSlot->SetSize(Size);
		// The slot is kept and not the border, because a canvas child's position and size belong
		// to its slot.
		CrossBars.Add(PieceSlot);
	}
	CrossRoot = Cross;
	Place(Root, Cross, Crosshair);

	UImage* Hit = WidgetTree->ConstructWidget<UImage>();
	Hit->SetBrushFromTexture(LoadUiTexture(TEXT("T_QIRN_HitMarker")), false);
	Hit->SetRenderOpacity(0.0f);
	// With the pivot in the middle, scaling or turning the marker keeps it centred on the
	// crosshair.
	Hit->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	HitMarker = Hit;
	Place(Root, Hit, Marker);

	UVerticalBox* DownNotice = WidgetTree->ConstructWidget<UVerticalBox>();
	AddCentred(DownNotice, MakeText(TEXT("YOU'RE DOWN"), 46, QIRNUiColors::Bad, true, 200, false), 0.0f);
	AddCentred(DownNotice, MakeText(TEXT("Respawning shortly..."), 16, QIRNUiColors::Text, true, 60, false), 0.0f);
	Place(Root, DownNotice, Down);
	// Collapsed widgets are neither drawn nor laid out. The notice is built complete, and the kept
	// pointer is enough to show it.
	DownNotice->SetVisibility(ESlateVisibility::Collapsed);
	DownPanel = DownNotice;

	UBorder* End = WidgetTree->ConstructWidget<UBorder>();
	// Together with the Fill placement, this translucent brush dims the whole screen behind the
	// centred column.
	End->SetBrush(FSlateColorBrush(FLinearColor(0.0f, 0.0f, 0.01f, 0.62f)));
	End->SetHorizontalAlignment(HAlign_Center);
	End->SetVerticalAlignment(VAlign_Center);
	UVerticalBox* EndColumn = WidgetTree->ConstructWidget<UVerticalBox>();
	End->SetContent(EndColumn);
	EndKicker = MakeText(TEXT("MATCH OVER"), 14, QIRNUiColors::Accent, true, 400, false);
	AddCentred(EndColumn, EndKicker, 6.0f);
	EndTitle = MakeText(FString(), 76, QIRNUiColors::Text, true, 60, false);
	AddCentred(EndColumn, EndTitle, 6.0f);
	EndSub = MakeText(FString(), 17, QIRNUiColors::Muted, true, 40, false);
	AddCentred(EndColumn, EndSub, 34.0f);
	EndStats = WidgetTree->ConstructWidget<UHorizontalBox>();
	AddCentred(EndColumn, EndStats, 38.0f);
	EndPrompt = WidgetTree->ConstructWidget<UHorizontalBox>();
	AddCentred(EndColumn, EndPrompt, 0.0f);
	Place(Root, End, Fill);
	End->SetVisibility(ESlateVisibility::Collapsed);
	EndPanel = End;
}

void UQIRNHudWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	Clock += InDeltaTime;
	RefreshTimer -= InDeltaTime;
	if (RefreshTimer <= 0.0f)
	{
		// Set anew instead of adding the interval, so a long frame causes one refresh and not a
		// burst of them.
		RefreshTimer = RefreshSeconds;
		HideTemplateHud();
		UpdateStatus();
		UpdateScoreboard();
		UpdatePrompts();
		UpdateEndPanel();
	}
	// These take the frame time because they move gradually; on the slow timer they would advance
	// in visible steps.
	UpdateMenuFade(InDeltaTime);
	UpdateVitals(InDeltaTime);
	UpdateCrosshair(InDeltaTime);
	UpdatePromptHighlight(InDeltaTime);
	MaintainPawnSetup();
	MaintainFirstPersonView();
	FQIRNWeaponInput::ApplyAimAssist(GetOwningPlayer(), InDeltaTime);
}

// A static call that needs nothing from this widget but its player, whereas the first-person
// upkeep below goes through a member object.
void UQIRNHudWidget::MaintainPawnSetup() { FQIRNFirstPersonUpkeep::MaintainPawnSetup(GetOwningPlayer()); }

void UQIRNHudWidget::MaintainFirstPersonView() { FirstPersonUpkeep.MaintainFirstPersonView(GetOwningPlayer()); }

// Runs on each slow refresh and not just once, so template widgets that are created or shown again
// later are hidden as well.
void UQIRNHudWidget::HideTemplateHud()
{
	const UWorld* World = GetWorld();
	for (TObjectIterator<UUserWidget> It; It; ++It)
	{
		UUserWidget* Widget = *It;
		// The iterator visits all user widgets in the process. This drops the HUD itself, class
		// defaults, widgets being destroyed and those of other worlds, which exist side by side in
		// the editor.
		if (Widget == this || Widget->HasAnyFlags(RF_ClassDefaultObject) || !IsValid(Widget) || Widget->GetWorld() != World)
		{
			continue;
		}
		const FString ClassName = Widget->GetClass()->GetName();
		// Compares the start of the class name, so the template's blueprint classes need not be
		// referenced. Blueprint classes carry a _C suffix, which a prefix test ignores.
		const bool bTemplateHud = ClassName.StartsWith(TemplateHudPrefix, ESearchCase::IgnoreCase);
		if (!bTemplateHud && !ClassName.StartsWith(TemplateShooterUiPrefix, ESearchCase::IgnoreCase))
		{
			continue;
		}
		// Tested first so that widgets already hidden are not set again on each refresh.
		if (Widget->GetVisibility() != ESlateVisibility::Collapsed)
		{
			Widget->SetVisibility(ESlateVisibility::Collapsed);
		}
		// Only a widget with the HUD prefix is remembered, since UpdateMenuFade looks for MenuOpen
		// there. If several match, the last one visited is kept.
		if (bTemplateHud)
		{
			TemplateHud = Widget;
		}
	}
	if (APlayerController* Player = GetOwningPlayer())
	{
		if (AHUD* CanvasHud = Player->GetHUD())
		{
			// Stops what the player's AHUD draws on the canvas, which hiding widgets does not
			// touch.
			CanvasHud->bShowHUD = false;
		}
	}
}

// Fades the whole HUD out while the template's menu is open and back in afterwards. Without a
// template widget, or without a bool named MenuOpen on it, the HUD stays visible.
void UQIRNHudWidget::UpdateMenuFade(float DeltaSeconds)
{
	float Target = 1.0f;
	if (const UUserWidget* Template = TemplateHud.Get())
	{
		const FBoolProperty* MenuOpen = CastField<FBoolProperty>(Template->GetClass()->FindPropertyByName(NAME_MenuOpen));
		if (MenuOpen && MenuOpen->GetPropertyValue_InContainer(Template))
		{
			Target = 0.0f;
		}
	}
	// The current opacity is read back from the root, so no separate fade value has to be kept in
	// step. From 1 towards 0, the first frame at 60 frames per second leaves about 0.77.
	HudRoot->SetRenderOpacity(Approach(HudRoot->GetRenderOpacity(), Target, MenuFadeRate, DeltaSeconds));
}
