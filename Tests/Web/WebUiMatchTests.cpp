// The page as the in-match menu of a match against the stand-in room: the match controller shows
// and hides it, and the page's restart, class and match state go through the match.

#include "../Match/MatchFixture.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "JsonTestHelpers.h"
#include "QIRNMatchController.h"
#include "QIRNSoldier.h"
#include "QIRNWebUi.h"
#include "QIRNWebUiOverlay.h"
#include "ScriptedWebPage.h"

namespace
{
	class WebUiMatchTest : public MatchTest
	{
	protected:
		TFunction<void()> BeforeInit() override
		{
			return [this]() { Pages = FScriptedWebPages::Install(); };
		}

		void SetUp() override
		{
			MatchTest::SetUp();
			// Without snapshots nothing of the room changes the match between the test's frames.
			StandInRoom::FOptions Options;
			Options.bSnapshots = false;
			UseRoom(Options);
		}

		// Enters the room, waits for the own spawn and makes the menu's page ready.
		bool EnterWithReadyPage()
		{
			if (!EnterAndWelcome() || !RunUntil([this] { return Match->bAlive; }))
			{
				return false;
			}
			WebUi = UQIRNWebUi::Get(Game->World());
			Controller = Cast<AQIRNMatchController>(Game->World()->GetFirstPlayerController());
			Soldier = Controller ? Cast<AQIRNSoldier>(Controller->GetPawn()) : nullptr;
			Page = Pages->Pages.Num() == 1 ? Pages->Pages[0] : nullptr;
			if (!WebUi || !Controller || !Soldier || !Page || !Page->Call(TEXT(R"({"a":"ready"})")))
			{
				return false;
			}
			Page->Scripts.Reset();
			return true;
		}

		// A key pressed and released with a frame after each.
		void Tap(const FKey& Key)
		{
			FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, 0, false));
			Game->Tick(1, 0.0f);
			FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key));
			Game->Tick(1, 0.0f);
		}

		// The names of the events the page got since its scripts were last cleared.
		std::string EventNames() const
		{
			std::string Names;
			for (const TSharedPtr<FJsonObject>& Event : Page->Events())
			{
				Names += (Names.empty() ? "" : " ") + (Event.IsValid() ? Utf8(Event->GetStringField(TEXT("e"))) : std::string("?"));
			}
			return Names;
		}

		TSharedPtr<FScriptedWebPages> Pages;
		TSharedPtr<FScriptedWebPage> Page;
		UQIRNWebUi* WebUi = nullptr;
		AQIRNMatchController* Controller = nullptr;
		AQIRNSoldier* Soldier = nullptr;
	};

	FQIRNRemotePlayer Player(int32 Id, const TCHAR* Name, int32 Team, int32 Score, int32 Kills)
	{
		FQIRNRemotePlayer Entry;
		Entry.Id = Id;
		Entry.Name = Name;
		Entry.Team = Team;
		Entry.Score = Score;
		Entry.Kills = Kills;
		return Entry;
	}
}

// Escape opens the menu and with it the pause page (match state first, then the view, then the
// first tick's match state) with the cursor for game and page input; while the page is up Escape
// is the page's, and its "resume" closes the menu, hides the page and gives the game its input
// back.
TEST_F(WebUiMatchTest, TheMenuShowsThePausePageAndThePageClosesIt)
{
	ASSERT_TRUE(EnterWithReadyPage());
	ASSERT_FALSE(WebUi->bVisible) << "entering the match hid the menu page";

	Tap(EKeys::Escape);
	ASSERT_TRUE(Controller->bMenuOpen);
	EXPECT_TRUE(WebUi->bVisible);
	EXPECT_EQ(Utf8(WebUi->View), "pause");
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(EventNames(), "match view match");
	EXPECT_EQ(Utf8(Page->EventTexts()[1]), R"({"view":"pause","e":"view"})");
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameAndUI"));
	EXPECT_TRUE(Controller->ShouldShowMouseCursor());
	EXPECT_FALSE(Soldier->bInputEnabled);

	Page->Scripts.Reset();
	Tap(EKeys::Escape);
	EXPECT_TRUE(Controller->bMenuOpen) << "the page takes Escape while it is shown";
	EXPECT_EQ(EventNames(), "esc");

	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"resume"})")));
	EXPECT_FALSE(Controller->bMenuOpen);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameOnly"));
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());
	Game->Tick(1, 0.0f);
	EXPECT_TRUE(Soldier->bInputEnabled);
}

// Dead in a mode with classes, B opens the menu on the page's class page; the match ending
// closes menu and page.
TEST_F(WebUiMatchTest, ChangeClassOpensTheClassPageAndTheEndClosesIt)
{
	ASSERT_TRUE(EnterWithReadyPage());
	Match->bAlive = false;
	Tap(EKeys::B);
	ASSERT_TRUE(Controller->bMenuOpen);
	EXPECT_TRUE(WebUi->bVisible);
	EXPECT_EQ(EventNames(), "match view pausepage match");
	EXPECT_EQ(Utf8(Page->EventTexts()[2]), R"({"page":"class","e":"pausepage"})");

	Match->bOver = true;
	Game->Tick(1, 0.0f);
	EXPECT_FALSE(Controller->bMenuOpen);
	EXPECT_FALSE(WebUi->bVisible);
}

// The page's "restart" asks the room and closes the menu; the room restarts only a match that is
// over and hosted here.
TEST_F(WebUiMatchTest, RestartGoesToTheRoomAndClosesTheMenu)
{
	ASSERT_TRUE(EnterWithReadyPage());
	Controller->SetMenuOpen(true);
	ASSERT_TRUE(WebUi->bVisible);
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"Restart"})")));
	EXPECT_FALSE(Controller->bMenuOpen);
	EXPECT_FALSE(WebUi->bVisible);
	ASSERT_TRUE(RunUntil([this] { return CountOf("restart") == 1; }));
	EXPECT_EQ(Room->ClientTexts("restart")[0], R"({"t":"restart"})");
	const std::vector<std::string> Record = Room->Record();
	EXPECT_EQ(std::count(Record.begin(), Record.end(), "restart"), 0) << "a live match is not restarted";
}

// The page's class goes to the room with the match's streaks (replaced only by three); the
// index changes only when the page gives one, and the class itself waits for the room's spawn.
TEST_F(WebUiMatchTest, ClassGoesToTheRoomWithTheStreaks)
{
	ASSERT_TRUE(EnterWithReadyPage());
	ASSERT_TRUE(RunUntil([this] { return CountOf("class") == 1; }));
	Match->Streaks = {TEXT("sweep"), TEXT("drone"), TEXT("nightstrike")};
	Match->ClassIndex = 4;
	const FString ClassBefore = Match->Class.Name;

	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":{"name":"Scout","primary":"viper"},"streaks":["a","b"]})")));
	EXPECT_EQ(Match->ClassIndex, 4);
	EXPECT_EQ(Match->Class.Name, ClassBefore) << "the room's spawn applies the class";
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":{"name":"Heavy","perks":["tough"]},"streaks":["a","b","c"],"selected":1.9})")));
	EXPECT_EQ(Match->ClassIndex, 1);
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":"Heavy","selected":3})")));
	EXPECT_EQ(Match->ClassIndex, 1) << "a class that is no object sends nothing";

	ASSERT_TRUE(RunUntil([this] { return CountOf("class") == 3; }));
	const std::vector<std::string> Sent = Room->ClientTexts("class");
	EXPECT_EQ(Sent[1], R"({"t":"class","c":{"name":"Scout","primary":"viper","att":[],"secondary":"sidearm","perks":[]},"s":["sweep","drone","nightstrike"]})");
	EXPECT_EQ(Sent[2], R"({"t":"class","c":{"name":"Heavy","primary":null,"att":[],"secondary":"sidearm","perks":["tough"]},"s":["a","b","c"]})");
	EXPECT_TRUE(RunUntil([this] { return Match->Class.Name == TEXT("Heavy"); })) << "the room's spawn brings the class";
}

// The match state's rows are the match's scoreboard: its order, its fields, rank at least 1.
TEST_F(WebUiMatchTest, TheMatchStateCarriesTheScoreboardRows)
{
	ASSERT_TRUE(EnterWithReadyPage());
	Match->Players.Empty();
	Match->Players.Add(1, Player(1, TEXT("ann"), 0, 300, 3));
	Match->Players.Add(2, Player(2, TEXT("Botty"), 1, 450, 5));
	Match->Players[1].bIsMe = true;
	Match->Players[1].bAlive = true;
	Match->Players[1].Platform = TEXT("app");
	Match->Players[1].Deaths = 2;
	Match->Players[1].Assists = 1;
	Match->Players[1].Captures = 2;
	Match->Players[1].Rank = 7;
	Match->Players[2].bBot = true;
	Match->Players[2].Rank = 0;
	Match->Players[2].Deaths = 4;
	WebUi->SendMatchState();
	ASSERT_EQ(Page->Events().Num(), 1);
	const TSharedPtr<FJsonObject> State = Page->Events()[0];
	ASSERT_TRUE(State.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& Rows = State->GetArrayField(TEXT("rows"));
	ASSERT_EQ(Rows.Num(), 2);
	EXPECT_EQ(Utf8(WriteCondensed(Rows[0]->AsObject())),
		R"({"id":2,"name":"Botty","me":false,"bot":true,"platform":"","team":1,"rank":1,"score":450,"kills":5,"deaths":4,"assists":0,"caps":0,"alive":false})");
	EXPECT_EQ(Utf8(WriteCondensed(Rows[1]->AsObject())),
		R"({"id":1,"name":"ann","me":true,"bot":false,"platform":"app","team":0,"rank":7,"score":300,"kills":3,"deaths":2,"assists":1,"caps":2,"alive":true})");
}

// Starting another match hides the page at once, before the travel.
TEST_F(WebUiMatchTest, StartingAMatchHidesThePage)
{
	ASSERT_TRUE(EnterWithReadyPage());
	Tap(EKeys::Escape);
	ASSERT_TRUE(WebUi->bVisible);
	FQIRNMatchSetup Setup;
	Setup.Code = TEXT("NEXT42");
	Setup.Mode = TEXT("tdm");
	Match->StartMatch(Setup);
	EXPECT_TRUE(Match->bPending);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Collapsed);
}
