// Line traces and sweeps against level geometry and actors' shapes.

#include "TestActor.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

namespace
{
class Traces : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = Harness.World();
		ASSERT_NE(World, nullptr);
		// The player's pawn stands at the origin, where the traces start: it goes first.
		if (APawn* Pawn = World->GetFirstPlayerController()->GetPawn())
		{
			Pawn->Destroy();
		}
		// A destroyed actor stays in its level until the frame ends, so one frame has to pass
		// before the traces.
		Harness.Tick();
	}

	// An actor at Location whose root is a primitive of type T set up by Setup.
	template<class T>
	ATestActor* SpawnShape(const FVector& Location, TFunction<void(T*)> Setup)
	{
		ATestActor* Actor = World->SpawnActor<ATestActor>(Location, FRotator::ZeroRotator);
		// The actor's own box would also be in the way of the rays; switched off, only the added
		// shape can be hit.
		Actor->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		T* Shape = NewObject<T>(Actor, T::StaticClass());
		Actor->AddInstanceComponent(Shape);
		// Snapped to the root without an offset, so the shape is centred on Location.
		Shape->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale);
		Shape->RegisterComponent();
		// The profile comes before Setup because a profile sets the responses to all channels:
		// applied afterwards, it would undo a response that Setup had changed, as the crate below
		// does for the camera.
		Shape->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
		Setup(Shape);
		return Actor;
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
};
}

TEST_F(Traces, TheNearestBlockingHitAmongGeometryAndShapes)
{
	// The ray runs along X at z 100. The sphere's near side is at 400 - 50 = 350 and the capsule's
	// at 700 - 30 = 670, so the sphere has to win.
	ATestActor* Sphere = SpawnShape<USphereComponent>(FVector(400, 0, 100), [](USphereComponent* S) { S->SetSphereRadius(50.0f); });
	ATestActor* Capsule = SpawnShape<UCapsuleComponent>(FVector(700, 0, 100), [](UCapsuleComponent* C) { C->InitCapsuleSize(30.0f, 90.0f); });
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(2000, 0, 100), ECC_Visibility, FCollisionQueryParams(FName(TEXT("QIRNShot")))));
	EXPECT_EQ(Hit.GetActor(), Sphere);
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_NEAR(Hit.Location.X, 350.0, 1e-6);
	EXPECT_NEAR(Hit.Distance, 350.0, 1e-4);
	// Time is the fraction of the whole ray, here 350 / 2000 = 0.175, and not seconds.
	EXPECT_NEAR(Hit.Time, 350.0 / 2000.0, 1e-6);
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1, 0, 0), 1e-6));
	EXPECT_TRUE(Hit.GetComponent() != nullptr && Hit.GetComponent()->IsA<USphereComponent>());

	FCollisionQueryParams IgnoreSphere(FName(TEXT("QIRNShot")), false, Sphere);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(2000, 0, 100), ECC_Visibility, IgnoreSphere));
	EXPECT_EQ(Hit.GetActor(), Capsule);
	EXPECT_NEAR(Hit.Location.X, 670.0, 1e-6);

	// Ignored actors add up: with sphere and capsule both left out, the ray reaches the level's
	// geometry, which has no actor to report.
	IgnoreSphere.AddIgnoredActor(Capsule);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(2000, 0, 100), ECC_Visibility, IgnoreSphere));
	EXPECT_EQ(Hit.GetActor(), nullptr) << "the level's east wall";
	EXPECT_NEAR(Hit.ImpactPoint.X, 980.0, 1e-6);

	const TArray<FTraceRecord>& Records = World->GetRecordedTraces();
	// The world keeps a record of each trace, at least the three made here. The last is the one
	// that hit the wall.
	ASSERT_GE(Records.Num(), 3);
	EXPECT_EQ(Records.Last().TraceTag, FName(TEXT("QIRNShot")));
	EXPECT_TRUE(Records.Last().bBlockingHit);
	EXPECT_EQ(Records.Last().Channel, ECC_Visibility);
}

TEST_F(Traces, ChannelResponsesDecideWhatBlocks)
{
	struct FCase
	{
		const char* What;
		ECollisionChannel Channel;
		double ExpectedX; // where the hit lands going west from x = 0; 0 for no hit
	};
	// West: the "Glass" wall ignores Visibility and overlaps Camera; the floor is below the ray.
	const FCase Cases[] = {
		{"glass ignores visibility", ECC_Visibility, 0.0},
		{"glass only overlaps the camera", ECC_Camera, 0.0},
		{"glass blocks pawns", ECC_Pawn, -980.0},
		{"glass blocks world static", ECC_WorldStatic, -980.0},
	};
	for (const FCase& Case : Cases)
	{
		FHitResult Hit;
		const bool bHit = World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(-2000, 0, 100), Case.Channel);
		// 0 can stand for no hit because the wall's expected hit is at -980, well away from the
		// start.
		EXPECT_EQ(bHit, Case.ExpectedX != 0.0) << Case.What;
		if (bHit)
		{
			EXPECT_NEAR(Hit.Location.X, Case.ExpectedX, 1e-6) << Case.What;
		}
	}

	TArray<FHitResult> Hits;
	// The return value tells only whether something blocked. It is false here although Hits is
	// filled, so a caller interested in overlaps has to look at the array.
	EXPECT_FALSE(World->LineTraceMultiByChannel(Hits, FVector(0, 0, 100), FVector(-2000, 0, 100), ECC_Camera));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_FALSE(Hits[0].bBlockingHit) << "an overlap is reported without blocking";

	FCollisionResponseParams IgnoreStatic;
	// The same pawn trace hit the glass at -980 above. Ignoring objects of type WorldStatic
	// removes that hit, so the responses of both sides count, the query's and the object's.
	IgnoreStatic.CollisionResponse.SetResponse(ECC_WorldStatic, ECR_Ignore);
	FHitResult Hit;
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(-2000, 0, 100), ECC_Pawn, FCollisionQueryParams(), IgnoreStatic))
		<< "the query's own responses to object types";
}

TEST_F(Traces, ShapeComponentsRespondPerChannelAndMayBeSwitchedOff)
{
	ATestActor* Crate = SpawnShape<UBoxComponent>(FVector(300, 0, 100), [](UBoxComponent* B) {
		B->SetBoxExtent(FVector(20, 40, 60));
		B->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	});
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Crate);
	// The extent is half the size: 300 - 20 = 280.
	EXPECT_NEAR(Hit.Location.X, 280.0, 1e-6);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Camera));

	// A quarter turn brings the box's Y half extent of 40 onto the X axis, so the near side moves
	// from 280 to 260.
	Crate->SetActorRotation(FRotator(0, 90, 0));
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 260.0, 1e-6) << "the rotated box is 40 deep along X";

	// SpawnShape adds its shape as an instance component, so the first entry is the box made above
	// and not the actor's own.
	UBoxComponent* Shape = Cast<UBoxComponent>(Crate->GetInstanceComponents()[0].Get());
	Shape->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility)) << "a shape's default profile";
	TArray<FHitResult> Hits;
	World->LineTraceMultiByChannel(Hits, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility);
	ASSERT_GE(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].GetActor(), Crate);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	// Blocking is restored first, so the miss that follows can only come from the actor's own
	// collision switch. After that the actor is switched on again and the shape alone is turned
	// off.
	Shape->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));

	Crate->SetActorEnableCollision(false);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility));
	Crate->SetActorEnableCollision(true);
	Shape->SetCollisionProfileName(FName(TEXT("NoCollision")));
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(600, 0, 100), ECC_Visibility));
}

TEST_F(Traces, StartingInsideAndSweeping)
{
	FHitResult Hit;
	// The ray starts at x 1000, behind the east wall's face at 980 and so inside the wall. It is
	// reported as a hit at the very start, with time 0 and the penetrating flag.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(1000, 0, 100), FVector(0, 0, 100), ECC_Visibility));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_FLOAT_EQ(Hit.Time, 0.0f);

	// A sweep tells two points apart: Location is where the sphere's centre stops, 980 - 30 = 950,
	// and ImpactPoint is where its surface touches the wall, at 980.
	ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(0, 0, 100), FVector(2000, 0, 100), FQuat::Identity, ECC_Visibility,
		FCollisionShape::MakeSphere(30.0f)));
	EXPECT_NEAR(Hit.Location.X, 950.0, 1e-6) << "the sphere's centre stops its radius short of the wall";
	EXPECT_NEAR(Hit.ImpactPoint.X, 980.0, 1e-6);

	// Straight down from z 100 to -100, crossing the floor's top at 0, where the normal points up.
	// The next ray ends at 50 and must find nothing.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(0, 0, -100), ECC_Visibility));
	EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-6);
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-6));
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(0, 0, 50), ECC_Visibility)) << "short of the floor";
}
