// The match panels of a standalone game: the objective in co-op and deathmatch, the scoreboard
// and when it is rebuilt, the button prompts with their key-press highlight, and the end of the
// match.
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Framework/Application/SlateApplication.h"
#include "ListenHudFixture.h"
#include "ScriptMembers.h"
#include "QIRNHudLibrary.h"

namespace
{
	// The texts of a row of boxes, size boxes and borders, in order, joined with "|".
	FString RowText(const UWidget* Widget)
	{
		// A text ends the recursion; a panel joins what its children return, and any other widget,
		// such as an image, gives an empty string.
		if (const UTextBlock* Text = Cast<UTextBlock>(Widget))
		{
			return TextOf(Text);
		}
		FString Joined;
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				const FString Part = RowText(Panel->GetChildAt(Index));
				// The separator is added only when there is text on both sides of it, so a child
				// without text leaves no trace: "A", "" and "B" join to "A|B", not "A||B".
				Joined += (Joined.IsEmpty() || Part.IsEmpty() ? TEXT("") : TEXT("|")) + Part;
			}
		}
		return Joined;
	}

	// Gives one string for each direct child, so a comparison also checks the number of rows and
	// their order.
	TArray<FString> Rows(const UPanelWidget* Panel)
	{
		TArray<FString> Texts;
		for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
		{
			Texts.Add(RowText(Panel->GetChildAt(Index)));
		}
		return Texts;
	}

	// The first text of a widget's tree.
	const UTextBlock* FirstText(const UWidget* Widget)
	{
		// Searches depth first in child order. The tests use it to reach the label inside a
		// scoreboard cell and check its colour. It returns null for a null widget or a tree
		// without text.
		if (const UTextBlock* Text = Cast<UTextBlock>(Widget))
		{
			return Text;
		}
		const UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
		for (int32 Index = 0; Panel && Index < Panel->GetChildrenCount(); ++Index)
		{
			if (const UTextBlock* Text = FirstText(Panel->GetChildAt(Index)))
			{
				return Text;
			}
		}
		return nullptr;
	}
}

TEST_F(ListenHudTest, ObjectiveFollowsTheModeAndTheMatch)
{
	// The bar is 380 wide when full. In co-op it shows the share killed: 4 of 10 gives 152, 12 of
	// 10 stops at 380, and a total of 0 gives 0. In deathmatch it follows the player's own kills,
	// not the leader's: 3 of 12 gives 95 although the leader has 9. A kill limit of 0 gives an
	// empty bar. The deaths shown are the team's 2 in co-op and the player's own 1 in deathmatch.
	const struct
	{
		const char* Name;
		const TCHAR* Mode;
		int32 Total;
		int32 Killed;
		int32 KillLimit;
		float TimeLimit;
		bool bSecondPlayer;
		const TCHAR* Kicker;
		const TCHAR* Main;
		const TCHAR* Sub;
		float Bar;
	} Cases[] = {
		{"co-op alone", TEXT("coop"), 10, 4, 15, 600.0f, false, TEXT("SECURE THE MUSEUM"), TEXT("6  INTRUDERS LEFT"),
			TEXT("TIME 01:05   \u00B7   DEATHS 2"), 152.0f},
		{"co-op more killed than counted", TEXT("coop"), 10, 12, 15, 600.0f, false, TEXT("SECURE THE MUSEUM"), TEXT("0  INTRUDERS LEFT"),
			TEXT("TIME 01:05   \u00B7   DEATHS 2"), 380.0f},
		{"co-op without intruders", TEXT("COOP"), 0, 0, 15, 600.0f, false, TEXT("SECURE THE MUSEUM"), TEXT("0  INTRUDERS LEFT"),
			TEXT("TIME 01:05   \u00B7   DEATHS 2"), 0.0f},
		{"deathmatch", TEXT("pvp"), 10, 4, 15, 600.0f, false, TEXT("DEATHMATCH  \u00B7  FIRST TO 15"), TEXT("3  KILLS"),
			TEXT("LEADER 3   \u00B7   08:54 LEFT   \u00B7   DEATHS 1"), 76.0f},
		{"deathmatch with a leader", TEXT("PvP"), 10, 4, 12, 600.0f, true, TEXT("DEATHMATCH  \u00B7  FIRST TO 12"), TEXT("3  KILLS"),
			TEXT("LEADER 9   \u00B7   08:54 LEFT   \u00B7   DEATHS 1"), 95.0f},
		{"deathmatch past its time", TEXT("pvp"), 10, 4, 15, 30.0f, false, TEXT("DEATHMATCH  \u00B7  FIRST TO 15"), TEXT("3  KILLS"),
			TEXT("LEADER 3   \u00B7   00:00 LEFT   \u00B7   DEATHS 1"), 76.0f},
		{"deathmatch without a kill limit", TEXT("pvp"), 10, 4, 0, 600.0f, false, TEXT("DEATHMATCH  \u00B7  FIRST TO 0"), TEXT("3  KILLS"),
			TEXT("LEADER 3   \u00B7   08:54 LEFT   \u00B7   DEATHS 1"), 0.0f},
	};
	// These two hold for all the cases; only the match state and the second player change in the
	// loop.
	Me()->PlayerKills = 3;
	Me()->Deaths = 1;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		APlayerController* Other = Case.bSecondPlayer ? AddPlayer(TEXT("Rook")) : nullptr;
		if (Other)
		{
			// Nine kills put the second player ahead of the local player's 3, so the LEADER figure
			// has to come from someone else.
			Cast<AQIRNPlayerState>(Other->PlayerState)->PlayerKills = 9;
		}
		State()->Mode = Case.Mode;
		State()->TotalIntruders = Case.Total;
		State()->IntrudersKilled = Case.Killed;
		State()->TeamDeaths = 2;
		State()->PvPKillLimit = Case.KillLimit;
		State()->PvPTimeLimit = Case.TimeLimit;
		State()->bMatchOver = false;
		// Puts the start 65.5 s back, measured anew for each case. That reads as 01:05 played and,
		// with a limit of 600 s, 534.5 s or 08:54 left. The half second keeps both whole seconds
		// the same even if the clock moves on by the frame's 0.2 s. With a limit of 30 s the time
		// left would be negative and must show as 00:00.
		State()->MatchStartTime = static_cast<float>(State()->GetServerWorldTimeSeconds()) - 65.5f;
		Frame(0.2f);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("ObjKicker"))), Case.Kicker);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("ObjMain"))), Case.Main);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("ObjSub"))), Case.Sub);
		EXPECT_NEAR(ObjectMember<USizeBox>(Hud(), TEXT("ObjBar"))->WidthOverride, Case.Bar, 1e-3f);
		if (Other)
		{
			// The second player goes, pawn and controller, before the next case, or the "alone"
			// cases after it would still count two players and a leader with 9 kills.
			Other->GetPawn()->Destroy();
			Other->Destroy();
		}
	}

	// Co-op with more than one player counts the team's deaths.
	AddPlayer(TEXT("Rook"));
	// The last case left the mode at deathmatch, so co-op has to be set again. TeamDeaths is still
	// 2 from the loop.
	State()->Mode = TEXT("coop");
	State()->bMatchOver = false;
	Frame(0.2f);
	EXPECT_TRUE(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("ObjSub"))).EndsWith(TEXT("   \u00B7   TEAM DEATHS 2"))) << TCHAR_TO_UTF8(*TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("ObjSub"))));

	// A standalone game shows no network chip.
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("NetChip"))), TEXT(""));
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("NetChipBox"))->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(ListenHudTest, ScoreboardShowsWithASecondPlayerAndIsRebuiltOnlyOnChange)
{
	Player()->PlayerState->SetPlayerName(TEXT("Ada"));
	Me()->IntruderKills = 4;
	Me()->Deaths = 1;
	Frame(0.2f);
	// A single player has nobody to be ranked against, so the panel stays collapsed.
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("ScorePanel"))->GetVisibility(), ESlateVisibility::Collapsed);

	APlayerController* Other = AddPlayer(TEXT("Bartholomew_Quarter1"));
	AQIRNPlayerState* Bart = Cast<AQIRNPlayerState>(Other->PlayerState);
	Bart->IntruderKills = 6;
	Bart->PlayerKills = 1;
	Frame(0.2f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("ScorePanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// Co-op ranks by intruder kills, so 6 comes before 4, and Bart's one player kill appears
	// nowhere. Names are cut to 16 characters for display.
	EXPECT_EQ(Rows(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))), (TArray<FString>{TEXT("GUARD|INTR.|DEATHS"), TEXT("1   Bartholomew_Quar|6|0"), TEXT("2   Ada|4|1")}));
	// Child 0 is the header and Ada is second, so the local player's row is child 2. Cells 0 and 2
	// of a row are the name and the deaths.
	const UHorizontalBox* MyRow = Cast<UHorizontalBox>(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))->GetChildAt(2));
	ASSERT_NE(MyRow, nullptr);
	EXPECT_EQ(ColorOf(FirstText(MyRow->GetChildAt(0))), HudColors::Accent);
	EXPECT_EQ(ColorOf(FirstText(MyRow->GetChildAt(2))), HudColors::Accent);
	const UHorizontalBox* OtherRow = Cast<UHorizontalBox>(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))->GetChildAt(1));
	EXPECT_EQ(ColorOf(FirstText(OtherRow->GetChildAt(0))), HudColors::Text);
	EXPECT_EQ(ColorOf(FirstText(OtherRow->GetChildAt(2))), HudColors::Muted);
	EXPECT_EQ(Cast<USizeBox>(OtherRow->GetChildAt(0))->WidthOverride, 190.0f);
	EXPECT_EQ(Cast<USizeBox>(OtherRow->GetChildAt(1))->WidthOverride, 64.0f);

	// The same standings keep the rows; a change past the 16th letter of a name rebuilds them.
	const UWidget* Header = ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))->GetChildAt(0);
	Frame(0.2f);
	EXPECT_EQ(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))->GetChildAt(0), Header);
	Bart->SetPlayerName(TEXT("Bartholomew_Quarter2"));
	Frame(0.2f);
	EXPECT_NE(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))->GetChildAt(0), Header);
	// The row reads the same as before because both names are cut to the same 16 characters. The
	// rebuild therefore has to depend on the full name, not on the shown text.
	EXPECT_EQ(Rows(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox")))[1], TEXT("1   Bartholomew_Quar|6|0"));

	// Deathmatch ranks and scores by player kills.
	State()->Mode = TEXT("pvp");
	// Two player kills put Ada above Bart's one, although he still leads in intruder kills, so the
	// order itself must change with the mode.
	Me()->PlayerKills = 2;
	Frame(0.2f);
	EXPECT_EQ(Rows(ObjectMember<UVerticalBox>(Hud(), TEXT("ScoreBox"))), (TArray<FString>{TEXT("GUARD|KILLS|DEATHS"), TEXT("1   Ada|2|1"), TEXT("2   Bartholomew_Quar|1|0")}));

	Other->GetPawn()->Destroy();
	Other->Destroy();
	Frame(0.2f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("ScorePanel"))->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(ListenHudTest, PromptsFollowThePawnAndLightWhileTheirKeyIsHeld)
{
	Frame(0.2f);
	EXPECT_EQ(Rows(ObjectMember<UVerticalBox>(Hud(), TEXT("PromptBox"))), (TArray<FString>{TEXT("AIM"), TEXT("CROUCH"), TEXT("SPRINT"), TEXT("ROLL"), TEXT("DIVE"), TEXT("PAUSE")}));
	// The icons and labels are kept in arrays in the order of the rows, so index 0 is AIM and
	// index 1 is CROUCH in the checks below.
	ASSERT_EQ(Hud()->PromptIcons.Num(), 6);
	UImage* AimIcon = Hud()->PromptIcons[0].Get();
	UTextBlock* AimLabel = Hud()->PromptLabels[0].Get();
	ASSERT_NE(AimIcon, nullptr);
	ASSERT_NE(AimLabel, nullptr);
	EXPECT_EQ(AimIcon->GetCachedWidget()->GetDesiredSize(), FVector2D(34.0, 34.0));
	const FLinearColor Unlit = HudColors::Text.CopyWithNewOpacity(0.92f);
	EXPECT_EQ(ColorOf(AimLabel), Unlit);

	// Held: the icon sinks, shrinks and darkens at rate 40, the label lights.
	FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(40.0, 40.0), EKeys::RightMouseButton));
	Frame(0.01f);
	// Rate 40 over 0.01 s covers 0.4 of the way to the pressed look. The scale goes from 1 to
	// 0.944, which is 0.4 of a drop of 0.14; the offset reaches 1.2 of 3; and the colour falls to
	// 0.86, which is 0.4 of a drop of 0.35.
	EXPECT_NEAR(AimIcon->GetRenderTransform().Scale.X, 0.944, 1e-4);
	EXPECT_NEAR(AimIcon->GetRenderTransform().Translation.Y, 1.2, 1e-4);
	EXPECT_NEAR(AimIcon->GetColorAndOpacity().R, 0.86f, 1e-4f);
	EXPECT_EQ(AimIcon->GetColorAndOpacity().A, 1.0f);
	EXPECT_EQ(ColorOf(AimLabel), HudColors::Accent);
	// The prompt next to it has to stay at rest, so the highlight belongs to one key and not to
	// the whole list.
	EXPECT_EQ(ColorOf(Hud()->PromptLabels[1].Get()), Unlit);
	EXPECT_EQ(Hud()->PromptIcons[1]->GetRenderTransform().Scale.X, 1.0);

	// Released: it comes back at rate 18.
	FSlateApplication::Get().ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(40.0, 40.0), EKeys::RightMouseButton));
	Frame(0.01f);
	// Rate 18 over 0.01 s takes back 0.18 of what is left: 1.2 times 0.82 is 0.984. The label,
	// unlike the icon, changes back at once.
	EXPECT_NEAR(AimIcon->GetRenderTransform().Translation.Y, 0.984, 1e-4);
	EXPECT_EQ(ColorOf(AimLabel), Unlit);

	// Aiming without the key keeps the label lit from the next refresh on; the rows stay.
	SetMember<bool>(Pawn(), TEXT("bAiming"), true);
	Frame(0.2f);
	// The same icon pointer as at the start shows that the label was recoloured in place, without
	// building the rows again.
	EXPECT_EQ(Hud()->PromptIcons[0].Get(), AimIcon);
	EXPECT_EQ(ColorOf(AimLabel), HudColors::Accent);

	// A pawn that is down lists nothing.
	SetHealth(0.0);
	Frame(0.2f);
	EXPECT_EQ(ObjectMember<UVerticalBox>(Hud(), TEXT("PromptBox"))->GetChildrenCount(), 0);
	// The array has to be emptied along with the box, or it would go on listing icons whose rows
	// are gone.
	EXPECT_EQ(Hud()->PromptIcons.Num(), 0);
}

TEST_F(ListenHudTest, EndPanelShowsTheResultOncePerMatch)
{
	Player()->PlayerState->SetPlayerName(TEXT("Ada"));
	Me()->IntruderKills = 7;
	Me()->PlayerKills = 5;
	Me()->Deaths = 2;
	Me()->ShotsFired = 3;
	Me()->ShotsHit = 2;
	// The match runs from 10 to 135.9, so 125.9 s are shown as 02:05, with the fraction dropped.
	// Two hits from 3 shots round to 67%. The winner "ADA" counts as the player named "Ada", so
	// the comparison ignores case. PLACE appears only in the cases with a second player.
	const struct
	{
		const char* Name;
		const TCHAR* Mode;
		const TCHAR* Winner;
		bool bSecondPlayer;
		const TCHAR* Kicker;
		const TCHAR* Title;
		FLinearColor TitleColor;
		const TCHAR* Sub;
		TArray<FString> Stats;
	} Cases[] = {
		{"co-op", TEXT("coop"), TEXT(""), false, TEXT("CO-OP  \u00B7  ALL CLEAR"), TEXT("MUSEUM SECURED"), HudColors::Accent,
			TEXT("All 10 intruders neutralised in 02:05"), {TEXT("INTRUDERS|7"), TEXT("DEATHS|2"), TEXT("ACCURACY|67%")}},
		{"draw", TEXT("pvp"), TEXT("Draw"), false, TEXT("DEATHMATCH  \u00B7  MATCH OVER"), TEXT("DRAW"), HudColors::Text, TEXT("Match over after 02:05"),
			{TEXT("KILLS|5"), TEXT("DEATHS|2"), TEXT("ACCURACY|67%")}},
		{"victory", TEXT("pvp"), TEXT("ADA"), true, TEXT("DEATHMATCH  \u00B7  MATCH OVER"), TEXT("VICTORY"), HudColors::Accent, TEXT("Match over after 02:05"),
			{TEXT("KILLS|5"), TEXT("DEATHS|2"), TEXT("ACCURACY|67%"), TEXT("PLACE|1 / 2")}},
		{"another's win", TEXT("pvp"), TEXT("Rook"), true, TEXT("DEATHMATCH  \u00B7  MATCH OVER"), TEXT("ROOK WINS"), HudColors::Text,
			TEXT("Match over after 02:05"), {TEXT("KILLS|5"), TEXT("DEATHS|2"), TEXT("ACCURACY|67%"), TEXT("PLACE|2 / 2")}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		APlayerController* Other = Case.bSecondPlayer ? AddPlayer(TEXT("Rook")) : nullptr;
		if (Other)
		{
			// The expected title colour decides who is ahead: 9 kills beat the local player's 5
			// and give place 2, while 1 kill leaves place 1. The draw has the same colour but no
			// second player, so it doesn't get here.
			Cast<AQIRNPlayerState>(Other->PlayerState)->PlayerKills = Case.TitleColor == HudColors::Text ? 9 : 1;
		}
		State()->Mode = Case.Mode;
		State()->TotalIntruders = 10;
		State()->WinnerName = Case.Winner;
		State()->MatchStartTime = 10.0f;
		State()->MatchEndTime = 135.9f;
		State()->bMatchOver = true;
		Frame(0.2f);
		EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("EndKicker"))), Case.Kicker);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("EndTitle"))), Case.Title);
		EXPECT_EQ(ColorOf(ObjectMember<UTextBlock>(Hud(), TEXT("EndTitle"))), Case.TitleColor);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("EndSub"))), Case.Sub);
		EXPECT_EQ(Rows(ObjectMember<UHorizontalBox>(Hud(), TEXT("EndStats"))), Case.Stats);
		EXPECT_EQ(RowText(ObjectMember<UHorizontalBox>(Hud(), TEXT("EndPrompt"))), TEXT("ENTER|PLAY AGAIN|ESC|PAUSE MENU"));
		EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot"))->GetRenderOpacity(), 0.0f, 0.05f);

		// Filled once: later changes wait for the next match; a restart collapses the panel.
		State()->WinnerName = TEXT("Someone");
		Frame(0.2f);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("EndTitle"))), Case.Title);
		// Besides collapsing the panel, this lets it be filled again, which the next case needs to
		// show its own result.
		State()->bMatchOver = false;
		Frame(0.2f);
		EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
		if (Other)
		{
			Other->GetPawn()->Destroy();
			Other->Destroy();
		}
	}

	// No shots give 0 %; a gamepad player sees its buttons.
	Me()->ShotsFired = 0;
	UQIRNHudLibrary::IsUsingGamepad();
	// One gamepad key is enough to change the prompts from ENTER and ESC to START and VIEW, even
	// though the button pressed is neither of those.
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Bottom));
	State()->Mode = TEXT("coop");
	State()->bMatchOver = true;
	Frame(0.2f);
	EXPECT_EQ(Rows(ObjectMember<UHorizontalBox>(Hud(), TEXT("EndStats"))), (TArray<FString>{TEXT("INTRUDERS|7"), TEXT("DEATHS|2"), TEXT("ACCURACY|0%")}));
	EXPECT_EQ(RowText(ObjectMember<UHorizontalBox>(Hud(), TEXT("EndPrompt"))), TEXT("START|PLAY AGAIN|VIEW|PAUSE MENU"));
}
