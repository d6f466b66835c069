// What the soldier's actions do to its weapon set, and the frame time cap.

#include "QIRNViewmodel.h"
#include "SoldierTestSupport.h"

namespace
{
// Drives the soldier with key presses over whole frames and checks what its Arsenal, its Viewmodel
// poses and its movement make of them. SetUp replaces the base fixture's default loadout with two
// guns and a lethal, then settles the soldier on the floor, so each test starts from a standstill
// with slots 0 and 1 filled.
class SoldierActions : public FSoldierTest
{
protected:
	void SetUp() override
	{
		// Has to run first: it finds Soldier and points its Arsenal at the test rules before the
		// loadout is applied.
		FSoldierTest::SetUp();
		FQIRNLoadout Loadout;
		Loadout.Primary = TEXT("warden");
		Loadout.Secondary = TEXT("sidearm");
		Loadout.Lethal = TEXT("frag");
		Soldier->Arsenal.ApplyLoadout(Loadout, false);
		ASSERT_EQ(Soldier->Arsenal.Slots.Num(), 2);
		Place(0, 0);
	}
};

TEST_F(SoldierActions, ASlotKeyBeatsTheWheelInTheSameFrame)
{
	Tap(EKeys::Two);
	Run(10);
	ASSERT_EQ(Soldier->Arsenal.CurrentSlot, 1);
	Input->PressKey(EKeys::One);
	// Starting on slot 1 of two, selecting 0 and then also cycling would end on 1 again, so ending
	// on 0 shows that just one of them acted.
	Input->PressKey(EKeys::MouseScrollUp);
	Input->ReleaseKey(EKeys::MouseScrollUp);
	Run();
	EXPECT_EQ(Soldier->Arsenal.CurrentSlot, 0) << "selected, not cycled on";
	Input->ReleaseKey(EKeys::One);
	Run(10);
	Tap(EKeys::MouseScrollDown);
	EXPECT_EQ(Soldier->Arsenal.CurrentSlot, 1) << "the wheel alone cycles";
}

TEST_F(SoldierActions, InspectWaitsForTheReloadToEnd)
{
	Soldier->Viewmodel->Poses.ReloadTime = 1.0f;
	Tap(EKeys::I);
	EXPECT_EQ(Soldier->Viewmodel->Poses.InspectTime, 0.0f);
	Soldier->Viewmodel->Poses.ReloadTime = 0.0f;
	Tap(EKeys::I);
	// 2.4 s, less the frame the gun model has shown since.
	EXPECT_FLOAT_EQ(Soldier->Viewmodel->Poses.InspectTime, 2.4f - SoldierFrame);
}

TEST_F(SoldierActions, ACookedGrenadeGoesWhenTheKeyIsLetGoOrTheSoldierDies)
{
	const struct
	{
		const char* Name;
		bool bDies;
	} Cases[] = {{"key let go", false}, {"death", true}};
	for (const auto& Case : Cases)
	{
		// Undo the previous case's throw, so the single projectile counted below comes from this
		// one.
		Soldier->Arsenal.LethalCount = 1;
		Soldier->Arsenal.ThrowTimer = 0.0f;
		Soldier->Arsenal.ClearProjectiles();
		Input->PressKey(EKeys::Q);
		Run(2);
		ASSERT_TRUE(Soldier->Arsenal.bCooking) << Case.Name;
		if (Case.bDies)
		{
			// The key stays down through this frame, so death alone has to end the cooking.
			Soldier->bAlive = false;
			Run();
			Input->ReleaseKey(EKeys::Q);
		}
		else
		{
			Input->ReleaseKey(EKeys::Q);
			Run();
		}
		EXPECT_FALSE(Soldier->Arsenal.bCooking) << Case.Name;
		EXPECT_EQ(Soldier->Arsenal.Projectiles.Num(), 1) << Case.Name;
		Place(0, 0);
		Run(30);
	}
}

TEST_F(SoldierActions, LongFramesCountAsFiftyMilliseconds)
{
	Input->PressKey(EKeys::W);
	// Uncapped, 32 * 0.2 = 6.4 would be past the 4 m/s walk speed, well clear of the 1.6 expected.
	Harness.Tick(1, 0.2f);
	// 32 m/s per second for 0.05 s.
	EXPECT_NEAR(Soldier->MoveVelocity.X, 1.6, 1e-4);
	Input->ReleaseKey(EKeys::W);
}
}
