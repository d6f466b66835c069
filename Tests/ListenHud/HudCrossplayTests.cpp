// A crossplay match brings its own HUD: the world it is bound to gets no listen-server HUD.
#include "MatchFixture.h"
#include "QIRNHudWidget.h"
#include "UObject/UObjectIterator.h"

TEST_F(MatchTest, CrossplayMatchWorldGetsNoListenServerHud)
{
	ASSERT_TRUE(EnterAndWelcome());
	Game->Tick(10, 0.05f);
	ASSERT_NE(Hud(), nullptr);
	EXPECT_TRUE(Hud()->IsInViewport());
	for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
	{
		EXPECT_FALSE(It->IsInViewport() && It->GetWorld() == Game->World());
	}
}
