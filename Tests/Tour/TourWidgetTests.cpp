#include "TourFixture.h"
#include "ScriptMembers.h"

#include "Blueprint/GameViewportWidgets.h"
#include "Blueprint/WidgetTree.h"
#include "Components/BoxComponent.h"
#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "QIRNHudWidget.h"
#include "QIRNTourWidget.h"
#include "UObject/UObjectIterator.h"

#include <string>
#include <vector>

namespace
{
	// The walkthrough widget on screen, if there is one.
	UQIRNTourWidget* TourWidget()
	{
		for (TObjectIterator<UQIRNTourWidget> It; It; ++It)
		{
			if (It->IsInViewport())
			{
				return *It;
			}
		}
		return nullptr;
	}

	std::string Card(const UQIRNTourWidget* Widget)
	{
		return Utf8(ObjectMember<UTextBlock>(Widget, TEXT("HallName"))->GetText().ToString() + TEXT(" | ") + ObjectMember<UTextBlock>(Widget, TEXT("HallWing"))->GetText().ToString() + TEXT(" | ")
			+ ObjectMember<UTextBlock>(Widget, TEXT("FactText"))->GetText().ToString());
	}

	std::string HintOf(const UQIRNTourWidget* Widget) { return Utf8(ObjectMember<UTextBlock>(Widget, TEXT("Hint"))->GetText().ToString()); }

	std::vector<std::string> PaintedTexts()
	{
		std::vector<std::string> Texts;
		for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Text)
			{
				Texts.push_back(Utf8(Element.Text));
			}
		}
		return Texts;
	}

	bool Contains(const std::vector<std::string>& Texts, const std::string& Text)
	{
		for (const std::string& Each : Texts)
		{
			if (Each == Text)
			{
				return true;
			}
		}
		return false;
	}
}

class TourWidgetTest : public TourTest
{
protected:
	// A floor of the current map's level under (X, 0), blocking the visibility channel.
	void AddFloor(double X)
	{
		AActor* Floor = Spawn(AActor::StaticClass());
		UBoxComponent* Box = NewObject<UBoxComponent>(Floor, UBoxComponent::StaticClass(), FName(TEXT("Floor")));
		Floor->SetRootComponent(Box);
		Box->SetBoxExtent(FVector(200.0, 200.0, 10.0));
		Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
		Box->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
		Box->RegisterComponent();
		Floor->SetActorLocation(FVector(X, 0.0, 0.0));
	}

	ACharacter* StandAt(double X)
	{
		ACharacter* Pawn = Cast<ACharacter>(Player()->GetPawn());
		if (!Pawn)
		{
			Pawn = PossessCharacter();
		}
		Pawn->SetActorLocation(FVector(X, 0.0, 200.0));
		return Pawn;
	}
};

// On a room's floor the card names its hall at once, with the first fact; the facts change after
// 14 seconds and wrap; off the room's floor the hall stays; the widget never takes input and the
// screen shows it instead of the HUD.
TEST_F(TourWidgetTest, TheCardNamesTheHallUnderThePlayerAndTurnsItsFacts)
{
	ASSERT_TRUE(Game->OpenMap(TEXT("L_Harbour_FPS")));
	// The listen-server HUD hides the template's HUD on its own; only the walkthrough's hiding is
	// looked at here.
	Game->Tick(1, 0.25f);
	for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
	{
		It->RemoveFromParent();
	}
	AddFloor(0.0);
	StandAt(0.0);
	UUserWidget* Hud = AddWidget(HudClass, ESlateVisibility::Visible);
	UTextBlock* Ammo = Hud->WidgetTree->ConstructWidget<UTextBlock>();
	Ammo->SetText(FText::FromString(TEXT("AMMO 30")));
	Hud->WidgetTree->RootWidget = Ammo;
	Game->Tick(1, 0.25f);
	ASSERT_TRUE(Contains(PaintedTexts(), "AMMO 30"));

	QIRNTour::SetActive(true);
	UQIRNTourWidget* Widget = TourWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Widget->GetOwningPlayer(), Player());
	Game->Tick(1, 0.25f);
	const std::string Harbour = "Harbour and Sail | GROUND FLOOR - SOUTH WING | ";
	EXPECT_EQ(Card(Widget), Harbour + "The fishing boat in the middle of the hall sailed out of Orvanne for sixty years.");
	EXPECT_EQ(HintOf(Widget), "W A S D  WALK      MOUSE  LOOK AROUND");
	const std::vector<std::string> Texts = PaintedTexts();
	EXPECT_TRUE(Contains(Texts, "MUSEUM WALKTHROUGH"));
	EXPECT_TRUE(Contains(Texts, "Harbour and Sail"));
	EXPECT_FALSE(Contains(Texts, "AMMO 30"));

	// Checks run every half second; a fact stays until the first check past 14 seconds.
	Game->Tick(57, 0.25f);
	EXPECT_EQ(Card(Widget), Harbour + "The fishing boat in the middle of the hall sailed out of Orvanne for sixty years.");
	Game->Tick(1, 0.25f);
	EXPECT_EQ(Card(Widget), Harbour + "Its models were carved by sailors during the long weeks of the winter fleet.");
	Game->Tick(58, 0.25f);
	EXPECT_EQ(Card(Widget), Harbour + "The ropes overhead are tied with every knot the harbour school still teaches.");
	// Off the room's floor (on the map's own ground) the hall stays.
	const ACharacter* Pawn = StandAt(1500.0);
	Game->Tick(58, 0.25f);
	EXPECT_EQ(Card(Widget), Harbour + "The fishing boat in the middle of the hall sailed out of Orvanne for sixty years.");

	const TArray<FTraceRecord>& Traces = World()->GetRecordedTraces();
	ASSERT_FALSE(Traces.IsEmpty());
	const FTraceRecord& Last = Traces.Last();
	EXPECT_EQ(Last.TraceTag, FName(TEXT("QIRNTourHall")));
	const FVector Root = Pawn->GetRootComponent()->GetComponentLocation();
	EXPECT_EQ(Last.Start, Root);
	EXPECT_EQ(Last.End, Root - FVector(0.0, 0.0, 600.0));
	EXPECT_EQ(Last.Channel, ECC_Visibility);

	QIRNTour::SetActive(false);
	EXPECT_EQ(TourWidget(), nullptr);
	Game->Tick(1, 0.25f);
	EXPECT_TRUE(Contains(PaintedTexts(), "AMMO 30"));
	EXPECT_FALSE(Contains(PaintedTexts(), "MUSEUM WALKTHROUGH"));
}

// A new world gets a new widget that starts from the hall found last, shows its own hall once its
// floor is found, and on the menu map the backdrop's hall with "VIRTUAL TOUR".
TEST_F(TourWidgetTest, EachWorldGetsItsOwnCardStartingFromTheHallFoundLast)
{
	StandAt(0.0);
	QIRNTour::SetActive(true);
	Game->Tick(1, 0.25f);
	ASSERT_NE(TourWidget(), nullptr);
	EXPECT_EQ(Utf8(ObjectMember<UTextBlock>(TourWidget(), TEXT("HallName"))->GetText().ToString()), "The Lantern Rotunda");

	ASSERT_TRUE(Game->OpenMap(TEXT("L_Orrery_FPS")));
	AddFloor(0.0);
	StandAt(0.0);
	Game->Tick(1, 0.25f);
	UQIRNTourWidget* Orrery = TourWidget();
	ASSERT_NE(Orrery, nullptr);
	EXPECT_EQ(Card(Orrery), "The Orrery Room | SECOND FLOOR - OBSERVATORY | The brass orrery still turns by its original clockwork, wound once a week.");

	ASSERT_TRUE(Game->OpenMap(TEXT("L_Other")));
	StandAt(0.0);
	Game->Tick(1, 0.25f);
	ASSERT_NE(TourWidget(), nullptr);
	EXPECT_EQ(Utf8(ObjectMember<UTextBlock>(TourWidget(), TEXT("HallName"))->GetText().ToString()), "The Orrery Room");

	ASSERT_TRUE(Game->OpenMap(TEXT("L_QIRN_Menu")));
	Game->Tick(1, 0.25f);
	UQIRNTourWidget* Menu = TourWidget();
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Utf8(ObjectMember<UTextBlock>(Menu, TEXT("HallName"))->GetText().ToString()), "The Lantern Rotunda");
	EXPECT_EQ(HintOf(Menu), "VIRTUAL TOUR");
}

// The hint follows the device in use at the next half-second check.
TEST_F(TourWidgetTest, TheHintFollowsTheDeviceInUse)
{
	StandAt(0.0);
	QIRNTour::SetActive(true);
	Game->Tick(1, 0.25f);
	UQIRNTourWidget* Widget = TourWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(HintOf(Widget), "W A S D  WALK      MOUSE  LOOK AROUND");
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Bottom));
	Game->Tick(1, 0.25f);
	EXPECT_EQ(HintOf(Widget), "W A S D  WALK      MOUSE  LOOK AROUND");
	Game->Tick(1, 0.25f);
	EXPECT_EQ(HintOf(Widget), "LEFT STICK  WALK      RIGHT STICK  LOOK AROUND");
	FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(5.0, 5.0), EKeys::ThumbMouseButton));
	Game->Tick(2, 0.25f);
	EXPECT_EQ(HintOf(Widget), "W A S D  WALK      MOUSE  LOOK AROUND");
}

// Each room level of the museum finds its own row of the hall table by the trace under the player.
TEST_F(TourWidgetTest, EveryRoomLevelFindsItsOwnHall)
{
	const char* const Titles[] = {"The Grand Atrium", "The Lantern Rotunda", "Hall of Deep Time", "The Mineral Vault", "The Orrery Room",
		"The Tapestry Gallery", "Harbour and Sail", "The Map Archive", "The Foundry Hall", "The Terminal Concourse"};
	for (int32 Row = 0; Row < 10; ++Row)
	{
		SCOPED_TRACE(Utf8(FString(RoomMaps[Row])));
		ASSERT_TRUE(Game->OpenMap(RoomMaps[Row]));
		AddFloor(0.0);
		StandAt(0.0);
		FString Title;
		EXPECT_EQ(QIRNTour::FindCurrentHall(World(), Title), Row);
		EXPECT_EQ(Utf8(Title), Titles[Row]);
	}
}
