// The scoreboard page: the objective card for co-op and deathmatch and the ranked table, rebuilt
// only when what it shows changes.
#include "PauseFixture.h"

#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"

namespace
{
	// The cell texts of each table row, header first.
	std::vector<std::vector<std::string>> Table(UVerticalBox* Rows)
	{
		// The table is read from the widget tree itself, so a change in how a row is nested
		// (border, then horizontal box, then cells) has to be followed here.
		std::vector<std::vector<std::string>> Cells;
		for (UWidget* Row : Rows->GetAllChildren())
		{
			std::vector<std::string> Line;
			for (UWidget* Cell : Cast<UHorizontalBox>(Cast<UBorder>(Row)->GetContent())->GetAllChildren())
			{
				// Some cells are a text wrapped in a size box, others a bare text. The cast gives
				// null for a bare one, and the cell itself is then taken as the text.
				USizeBox* Box = Cast<USizeBox>(Cell);
				Line.push_back(PauseTest::Text(Cast<UTextBlock>(Box ? Box->GetContent() : Cell)));
			}
			Cells.push_back(Line);
		}
		return Cells;
	}
}

TEST_F(PauseTest, CoopCardShowsIntrudersTimeAndTeamDeaths)
{
	Play(TEXT("coop"), false);
	AQIRNGameState* State = World()->GetGameState<AQIRNGameState>();
	ASSERT_NE(State, nullptr);
	State->TotalIntruders = 12;
	State->IntrudersKilled = 5;
	State->TeamDeaths = 2;
	// 83.7 s must show as 01:23, so the part second is dropped, not rounded to 01:24. It also
	// leaves 0.3 s for the menu to open before the text would change.
	State->MatchStartTime = static_cast<float>(State->GetServerWorldTimeSeconds() - 83.7);
	AQIRNPlayerState* Me = AQIRNPlayerState::FromController(Player());
	Me->IntruderKills = 5;
	Me->ShotsFired = 8;
	Me->ShotsHit = 5;
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveTitle"))), "SECURE THE MUSEUM");
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveValue"))), "7 INTRUDERS LEFT");
	// \xC2\xB7 is the middle dot as UTF-8 bytes. The space after it matters: a hex digit there
	// would be read as part of the escape.
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveSub"))), "5 of 12 neutralised  \xC2\xB7  time 01:23  \xC2\xB7  team deaths 2");
	// The full bar is 640 wide: 640 x 5 / 12 = 266.6667.
	EXPECT_NEAR(Part<USizeBox>(Menu, TEXT("Progress"))->WidthOverride, 266.6667f, 1e-3f);
	// Alone there is no ping column; 5 of 8 hits is 62.5 %, rounded half up.
	EXPECT_EQ(Table(Part<UVerticalBox>(Menu, TEXT("ScoreRows"))),
		(std::vector<std::vector<std::string>>{{"#", "GUARD", "INTRUDERS", "DEATHS", "ACCURACY"}, {"1", "Solo   (YOU)", "5", "0", "63%"}}));
}

TEST_F(PauseTest, DeathmatchTableRanksPlayersShowsPingsAndRebuildsOnlyOnChange)
{
	Play(TEXT("pvp"), true);
	AQIRNGameState* State = World()->GetGameState<AQIRNGameState>();
	ASSERT_NE(State, nullptr);
	State->PvPKillLimit = 20;
	State->PvPTimeLimit = 300.0f;
	// 0.4 s remain of the 300 s limit, which must show as 00:00 and not be rounded up to 00:01.
	State->MatchStartTime = static_cast<float>(State->GetServerWorldTimeSeconds() - 299.6);
	// A player controller spawned on the server gets its player state while it is spawned, so a
	// second player exists here without a client having to join.
	APlayerController* Bot = World()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	Bot->PlayerState->SetPlayerName(TEXT("Wren"));
	AQIRNPlayerState* Rival = AQIRNPlayerState::FromController(Bot);
	Rival->PlayerKills = 7;
	Rival->SetExactPing(41.0f);
	AQIRNPlayerState::FromController(Player())->PlayerKills = 3;

	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveTitle"))), "DEATHMATCH  \xC2\xB7  FIRST TO 20");
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveValue"))), "00:00 LEFT");
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ObjectiveSub"))), "Leader has 7 of 20 kills");
	// The bar follows the leader's kills against the limit, not the own ones: 640 x 7 / 20 = 224,
	// where the own 3 kills would give 96.
	EXPECT_NEAR(Part<USizeBox>(Menu, TEXT("Progress"))->WidthOverride, 224.0f, 1e-3f);
	UVerticalBox* Rows = Part<UVerticalBox>(Menu, TEXT("ScoreRows"));
	EXPECT_EQ(Table(Rows), (std::vector<std::vector<std::string>>{{"#", "GUARD", "KILLS", "DEATHS", "ACCURACY", "PING"},
							   {"1", "Wren", "7", "0", "0%", "41"}, {"2", "Host   (YOU)", "3", "0", "0%", "HOST"}}));
	// Only the first rank is in the accent colour; the own row is highlighted where it ranks.
	UBorder* Second = Cast<UBorder>(Rows->GetChildAt(2));
	EXPECT_EQ(Second->GetBrush().OutlineSettings.Color.GetSpecifiedColor(), QIRNUiColors::Accent.CopyWithNewOpacity(0.5f));
	UTextBlock* SecondRank = Cast<UTextBlock>(Cast<USizeBox>(Cast<UHorizontalBox>(Second->GetContent())->GetChildAt(0))->GetContent());
	EXPECT_EQ(SecondRank->GetColorAndOpacity().GetSpecifiedColor(), QIRNUiColors::Muted);

	// 41 and 44 ms are both 4 tens: the rows stay; 46 ms is 5 tens: they are rebuilt.
	State->MatchStartTime = static_cast<float>(State->GetServerWorldTimeSeconds() - 10.0);
	// The address of the first player row serves as the sign of a rebuild: kept rows are the same
	// widget, rebuilt rows are new ones. Index 0 is the header.
	UWidget* First = Rows->GetChildAt(1);
	Rival->SetExactPing(44.0f);
	Harness.Tick(40);
	EXPECT_EQ(Rows->GetChildAt(1), First);
	Rival->SetExactPing(46.0f);
	Harness.Tick(40);
	EXPECT_NE(Rows->GetChildAt(1), First);
	// The tens only decide whether to rebuild; the cell shows the ping itself, 46 and not 50.
	EXPECT_EQ(Table(Rows)[1].back(), "46");
}
