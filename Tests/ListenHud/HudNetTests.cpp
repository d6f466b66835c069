// The HUD of a listen server and of a player that joined it: the network chip, the shared
// scoreboard and the end of the match, where only the host is offered to play again.
#include "Components/HorizontalBox.h"
#include "Components/VerticalBox.h"
#include "ListenFixture.h"
#include "ListenHudFixture.h"
#include "ScriptMembers.h"
#include "QIRNOnline.h"

namespace
{
	// Takes one text from each direct child: the child itself if it is a text, otherwise the first
	// child of the panel it is, which is how a key chip is read. It looks no deeper than that. A
	// null panel gives an empty string, so a missing widget shows up as a failed comparison
	// instead of a crash.
	FString RowTexts(const UPanelWidget* Panel)
	{
		FString Joined;
		for (int32 Index = 0; Panel && Index < Panel->GetChildrenCount(); ++Index)
		{
			const UWidget* Child = Panel->GetChildAt(Index);
			const UTextBlock* Text = Cast<UTextBlock>(Child);
			if (!Text)
			{
				if (const UPanelWidget* Chip = Cast<UPanelWidget>(Child); Chip && Chip->GetChildrenCount() > 0)
				{
					Text = Cast<UTextBlock>(Chip->GetChildAt(0));
				}
			}
			Joined += (Joined.IsEmpty() ? TEXT("") : TEXT("|")) + TextOf(Text);
		}
		return Joined;
	}
}

TEST_F(ListenTest, HostAndPlayerSeeTheirNetworkChipScoresAndEnd)
{
	Host(TEXT("coop"));
	Harness.Tick(4, 0.1f);
	UQIRNHudWidget* HostHud = HudOf(Server());
	ASSERT_NE(HostHud, nullptr);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(HostHud, TEXT("NetChip"))), TEXT("HOSTING ON YOUR NETWORK  \u00B7  ESC FOR DETAILS"));
	EXPECT_EQ(ObjectMember<UWidget>(HostHud, TEXT("NetChipBox"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(ObjectMember<UWidget>(HostHud, TEXT("ScorePanel"))->GetVisibility(), ESlateVisibility::Collapsed);

	UQIRNOnline* Online = UQIRNOnline::Get(Server());
	ASSERT_NE(Online, nullptr);
	// Setting the code directly stands for a host that has one; the chip must then offer the code
	// in place of the plain network text.
	Online->HostJoinCode = TEXT("K7QX2M");
	Harness.Tick(2, 0.1f);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(HostHud, TEXT("NetChip"))), TEXT("HOSTING  \u00B7  CODE K7QX2M  \u00B7  ESC TO INVITE"));
	// Cleared again so that the rest of the test runs without a code.
	Online->HostJoinCode.Empty();

	UGameInstance* Client = Join(TEXT("Bob"));
	ASSERT_NE(Client->GetWorld(), nullptr);
	Harness.Tick(4, 0.1f);
	UQIRNHudWidget* ClientHud = HudOf(Client->GetWorld());
	ASSERT_NE(ClientHud, nullptr);
	// Two worlds run side by side here, so this makes sure the client's HUD belongs to the
	// client's own controller.
	EXPECT_EQ(ClientHud->GetOwningPlayer(), Client->GetWorld()->GetFirstPlayerController());
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(ClientHud, TEXT("NetChip"))), TEXT("ONLINE"));
	for (UQIRNHudWidget* Hud : {HostHud, ClientHud})
	{
		EXPECT_EQ(ObjectMember<UWidget>(Hud, TEXT("ScorePanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
		// Three children are the header and one row for each of the two players.
		EXPECT_EQ(ObjectMember<UVerticalBox>(Hud, TEXT("ScoreBox"))->GetChildrenCount(), 3);
		EXPECT_TRUE(TextOf(ObjectMember<UTextBlock>(Hud, TEXT("ObjSub"))).EndsWith(TEXT("TEAM DEATHS 0"))) << TCHAR_TO_UTF8(*TextOf(ObjectMember<UTextBlock>(Hud, TEXT("ObjSub"))));
	}

	// The flag is set once, and the ticks that follow must bring it to both HUDs before their end
	// panels are compared.
	State()->bMatchOver = true;
	Harness.Tick(4, 0.1f);
	EXPECT_EQ(ObjectMember<UWidget>(HostHud, TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(ObjectMember<UWidget>(ClientHud, TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(RowTexts(ObjectMember<UHorizontalBox>(HostHud, TEXT("EndPrompt"))), TEXT("ENTER|PLAY AGAIN|ESC|PAUSE MENU"));
	EXPECT_EQ(RowTexts(ObjectMember<UHorizontalBox>(ClientHud, TEXT("EndPrompt"))), TEXT("WAITING FOR THE HOST TO START THE NEXT ROUND|ESC|PAUSE MENU"));
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(ClientHud, TEXT("EndTitle"))), TEXT("MUSEUM SECURED"));
}
