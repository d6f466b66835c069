/*
 * Shows the walkthrough's overlay: a card at the top left with the hall's name, location and a
 * changing fact, and a pill at the bottom centre with control hints. NativeOnInitialized builds
 * the widgets and keeps pointers to the text blocks, which NativeTick then fills twice a second.
 * The hall comes from FindCurrentHall, which traces down from the player's pawn and looks for a
 * room id in the name of the level that owns the floor. Its row in Halls supplies the texts, and
 * CurrentHall remembers the last result for times when nothing is found.
 */
#include "QIRNTourWidget.h"

#include "Blueprint/WidgetTree.h"
#include "CollisionQueryParams.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/HitResult.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "QIRNHudLibrary.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"
#include "UObject/Package.h"

namespace
{
	// Has to match the rows of Halls, as it bounds both the search and the clamped lookups.
	constexpr int32 HallCount = 10;
	// The hall the menu's backdrop shows.
	constexpr int32 MenuHall = 1;
	// Spares a line trace and text updates in each frame; a new hall shows up at most about half a
	// second late.
	constexpr float CheckSeconds = 0.5f;
	// Compared at the checks, not in each frame, so a fact stays for 14 seconds plus up to about
	// one check interval.
	constexpr float FactSeconds = 14.0f;
	// Length of the downward trace in world units, measured from the pawn's root component and not
	// from its feet.
	constexpr double HallTraceDepth = 600.0;

	const FLinearColor CardFill(0.97f, 0.96f, 0.93f, 0.94f);
	const FLinearColor CardOutline(0.0f, 0.0f, 0.0f, 0.12f);
	const FLinearColor HeadingTeal(0.05f, 0.33f, 0.36f, 1.0f);
	const FLinearColor DarkText(0.03f, 0.035f, 0.045f, 1.0f);
	const FLinearColor Divider(0.0f, 0.0f, 0.0f, 0.12f);
	const FLinearColor PillFill(0.0f, 0.0f, 0.0f, 0.45f);

	// The museum's halls: room id (found in the room level's name), title, where it lies, three facts.
	// The second row is the hall the menu's backdrop shows.
	const TCHAR* const Halls[HallCount][6] = {
		{TEXT("Atrium"), TEXT("The Grand Atrium"), TEXT("GROUND FLOOR - MAIN ENTRANCE"),
			TEXT("The glass roof was raised in a single summer by shipwrights from the Orvanne yards."),
			TEXT("Its floor holds a compass rose of four stones, one from each quarter of Grendale."),
			TEXT("On a clear noon the light through the roof falls exactly on the founders' plaque.")},
		{TEXT("Rotunda"), TEXT("The Lantern Rotunda"), TEXT("FIRST FLOOR - EAST WING"),
			TEXT("Forty-two lanterns hang from the dome, one for every lighthouse that once guarded the coast."),
			TEXT("The night guards walk its ring every hour, the oldest round kept in the building."),
			TEXT("The dome's echo carries a whisper from one side of the ring to the other.")},
		{TEXT("Dinowing"), TEXT("Hall of Deep Time"), TEXT("GROUND FLOOR - NORTH WING"),
			TEXT("The long-necked skeleton was dug out of the Vantorel cliffs over eleven winters."),
			TEXT("Every bone on show is real; the missing ones are cast in a paler stone so you can tell."),
			TEXT("The hall was built around the skeleton, which was too large to come through any door.")},
		{TEXT("Mineral"), TEXT("The Mineral Vault"), TEXT("LOWER GROUND - WEST VAULT"),
			TEXT("The vault keeps a steady cool all year, so the crystals never crack."),
			TEXT("Its largest geode was found by a farmer who mistook it for a field stone."),
			TEXT("Under ultraviolet lamps half of the cases glow green and orange.")},
		{TEXT("Orrery"), TEXT("The Orrery Room"), TEXT("SECOND FLOOR - OBSERVATORY"),
			TEXT("The brass orrery still turns by its original clockwork, wound once a week."),
			TEXT("It shows the seven known planets of its day; the outer two were added a century later."),
			TEXT("The ceiling is painted with the sky as it stood on the night the museum opened.")},
		{TEXT("Tapestry"), TEXT("The Tapestry Gallery"), TEXT("FIRST FLOOR - WEST WING"),
			TEXT("The longest tapestry tells the founding of Grendale in thirty woven scenes."),
			TEXT("The blinds stay half drawn, because daylight fades the old dyes."),
			TEXT("One weaver hid her own face among the crowd in every piece she made.")},
		{TEXT("Harbour"), TEXT("Harbour and Sail"), TEXT("GROUND FLOOR - SOUTH WING"),
			TEXT("The fishing boat in the middle of the hall sailed out of Orvanne for sixty years."),
			TEXT("Its models were carved by sailors during the long weeks of the winter fleet."),
			TEXT("The ropes overhead are tied with every knot the harbour school still teaches.")},
		{TEXT("Archive"), TEXT("The Map Archive"), TEXT("SECOND FLOOR - READING ROOMS"),
			TEXT("The archive holds every survey of the valley since the first one drawn on calfskin."),
			TEXT("Old maps show a river that changed its course after the great flood."),
			TEXT("Its drawers are lined with cedar, which keeps the moths away.")},
		{TEXT("Foundry"), TEXT("The Foundry Hall"), TEXT("LOWER GROUND - EAST VAULT"),
			TEXT("The steam hammer here forged the rails of the first line to Vantorel."),
			TEXT("The soot on the ceiling beams is original and is cleaned only with soft brushes."),
			TEXT("Once a year the old furnace is lit for a single evening.")},
		{TEXT("Terminal"), TEXT("The Terminal Concourse"), TEXT("GROUND FLOOR - RAIL ANNEXE"),
			TEXT("The concourse was the town's railway station before the museum took it over."),
			TEXT("The departure board still shows the last train that left from here."),
			TEXT("Its clock was set five minutes fast so that no traveller would miss a train.")},
	};
	// The hall found last; kept across widgets and worlds.
	int32 CurrentHall = MenuHall;

	// Columns of a Halls row. The three facts fill columns 3 to 5, so HallFirstFact plus a fact
	// index of 2 reaches the last one.
	enum EHallColumn
	{
		HallRoomId,
		HallTitle,
		HallLocation,
		HallFirstFact,
	};

	// MakeText gives each block a dark shadow, which would smear dark text on the pale card. The
	// same block is returned so that the call can wrap MakeText.
	UTextBlock* Unshadowed(UTextBlock* Text)
	{
		Text->SetShadowColorAndOpacity(FLinearColor::Transparent);
		return Text;
	}
}

namespace QIRNTour
{
	// Returns the row in Halls and writes its title. Without a controller, pawn, floor or matching
	// level name the index stays at CurrentHall, so a jump or an unnamed level does not change the
	// card.
	int32 FindCurrentHall(const UWorld* World, FString& OutTitle)
	{
		int32 Index = CurrentHall;
		if (UQIRNOnline::IsMenuWorld(World))
		{
			Index = MenuHall;
		}
		else if (const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr)
		{
			APawn* Pawn = Controller->GetPawn();
			const USceneComponent* Root = Pawn ? Pawn->GetRootComponent() : nullptr;
			FHitResult Hit;
			if (Root)
			{
				const FVector Start = Root->GetComponentLocation();
				// The pawn is passed as the ignored actor, otherwise the trace, which starts
				// inside it, could hit the pawn itself.
				const FCollisionQueryParams Params(FName(TEXT("QIRNTourHall")), false, Pawn);
				const AActor* Floor = World->LineTraceSingleByChannel(Hit, Start, Start - FVector(0.0, 0.0, HallTraceDepth), ECC_Visibility, Params)
					? Hit.GetActor() : nullptr;
				// The actor that was hit tells the room, because an actor belongs to the level it
				// was loaded with, even when several levels are streamed into one world.
				const ULevel* Level = Floor ? Floor->GetLevel() : nullptr;
				const FString LevelName = Level ? Level->GetOutermost()->GetName() : FString();
				for (int32 Row = 0; Row < HallCount && !LevelName.IsEmpty(); ++Row)
				{
					// The package name includes its path, and the first matching row wins. A name
					// with "orrery" in it gives row 4, whatever the case; a new id must not be
					// part of another room's path.
					if (LevelName.Contains(Halls[Row][HallRoomId], ESearchCase::IgnoreCase))
					{
						Index = Row;
						break;
					}
				}
			}
		}
		// Stored for the menu as well, so after a visit to the menu the fallback is MenuHall
		// again, not the hall walked through before.
		CurrentHall = Index;
		OutTitle = Halls[FMath::Clamp(Index, 0, HallCount - 1)][HallTitle];
		return Index;
	}
}

UQIRNTourWidget::UQIRNTourWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNTourWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	bFadeIn = false;
	// Neither the card nor its children take pointer hits, so clicks reach whatever lies below.
	SetVisibility(ESlateVisibility::HitTestInvisible);

	// The tree is built at initialization because the root has to be in place before the Slate
	// widget is made from it.
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;

	UBorder* Card = MakePanel(CardFill, FMargin(28.0f, 22.0f, 28.0f, 24.0f), 6.0f, CardOutline);
	USizeBox* CardWidth = WidgetTree->ConstructWidget<USizeBox>();
	// The fixed width gives the wrapping texts a limit: 470 less 28 of padding on either side
	// leaves 414 for a line. The height is left to the content.
	CardWidth->SetWidthOverride(470.0f);
	CardWidth->SetContent(Card);
	UCanvasPanelSlot* CardSlot = Root->AddChildToCanvas(CardWidth);
	CardSlot->SetAnchors(FAnchors(0.0f, 0.0f));
	CardSlot->SetPosition(FVector2D(44.0, 40.0));
	// The slot takes the size its content asks for, so the card grows with a longer fact.
	CardSlot->SetAutoSize(true);

	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>();
	Card->SetContent(Lines);
	AddToBox(Lines, MakeText(TEXT("MUSEUM WALKTHROUGH"), 12, HeadingTeal, true, 240, false), 8.0f, false);
	// Created empty; the first check in NativeTick fills this block and the two others of the
	// card.
	HallName = Unshadowed(MakeText(FString(), 28, DarkText, true, 10, true));
	AddToBox(Lines, HallName, 4.0f, false);
	HallWing = Unshadowed(MakeText(FString(), 12, DarkText.CopyWithNewOpacity(0.6f), true, 140, true));
	AddToBox(Lines, HallWing, 14.0f, false);
	UBorder* Rule = WidgetTree->ConstructWidget<UBorder>();
	Rule->SetBrushColor(Divider);
	// A border without content has no height of its own, so the size box gives the dividing line
	// its single unit.
	USizeBox* RuleHeight = WidgetTree->ConstructWidget<USizeBox>();
	RuleHeight->SetHeightOverride(1.0f);
	RuleHeight->SetContent(Rule);
	AddToBox(Lines, RuleHeight, 14.0f, false);
	FactText = Unshadowed(MakeText(FString(), 17, DarkText, false, 0, true));
	AddToBox(Lines, FactText, 0.0f, false);

	UBorder* Pill = MakePanel(PillFill, FMargin(18.0f, 8.0f, 18.0f, 8.0f), 16.0f, FLinearColor::Transparent);
	Hint = MakeText(FString(), 14, QIRNUiColors::Text, true, 60, false);
	Pill->SetContent(Hint);
	UCanvasPanelSlot* PillSlot = Root->AddChildToCanvas(Pill);
	// Anchor and alignment both name the bottom centre, so the pill stays centred as its hint
	// changes length, with its lower edge 36 units above the canvas bottom.
	PillSlot->SetAnchors(FAnchors(0.5f, 1.0f));
	PillSlot->SetAlignment(FVector2D(0.5, 1.0));
	PillSlot->SetPosition(FVector2D(0.0, -36.0));
	PillSlot->SetAutoSize(true);
}

void UQIRNTourWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// Counted before the early return, so the fact's time also includes the frames between checks.
	FactTime += InDeltaTime;
	CheckTimer -= InDeltaTime;
	if (CheckTimer > 0.0f)
	{
		return;
	}
	CheckTimer = CheckSeconds;

	UWorld* World = GetWorld();
	FString Shown;
	const int32 Index = QIRNTour::FindCurrentHall(World, Shown);
	if (Index == ShownHall)
	{
		if (FactTime > FactSeconds)
		{
			FactTime = 0.0f;
			// Runs 0, 1, 2 and back to 0, one step for each of the three fact columns.
			FactIndex = (FactIndex + 1) % 3;
		}
	}
	else
	{
		// A change of hall starts with its first fact and a full display time, also when the
		// player returns to a hall seen before.
		ShownHall = Index;
		FactIndex = 0;
		FactTime = 0.0f;
	}
	const TCHAR* const* Row = Halls[FMath::Clamp(Index, 0, HallCount - 1)];
	HallName->SetText(FText::FromString(Row[HallTitle]));
	HallWing->SetText(FText::FromString(Row[HallLocation]));
	FactText->SetText(FText::FromString(Row[HallFirstFact + FactIndex]));

	const TCHAR* HintText = TEXT("W A S D  WALK      MOUSE  LOOK AROUND");
	// Chosen anew at each check, so a switch between mouse and gamepad shows without rebuilding
	// the widget. The menu comes first, as there is no walking there.
	if (UQIRNOnline::IsMenuWorld(World))
	{
		HintText = TEXT("VIRTUAL TOUR");
	}
	else if (UQIRNHudLibrary::IsUsingGamepad())
	{
		HintText = TEXT("LEFT STICK  WALK      RIGHT STICK  LOOK AROUND");
	}
	Hint->SetText(FText::FromString(HintText));
}
