// Attachment, sockets and transforms of scene components.

#include "TestActor.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/SkeletalMesh.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a new world with one actor at (100, 0, 300) turned to yaw 90, so its local +X is
// world +Y and its local +Y is world -X. The expected positions below follow from that turn.
class SceneComponents : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = Harness.World();
		Actor = World->SpawnActor<ATestActor>(FVector(100, 0, 300), FRotator(0, 90, 0));
		ASSERT_NE(Actor, nullptr);
	}

	// Creates a component owned by Actor and registers it, but does not attach it. Until a test
	// attaches it, its relative transform is also its world transform.
	template<class T>
	T* AddComponent(const TCHAR* Name)
	{
		T* Component = NewObject<T>(Actor, T::StaticClass(), FName(Name));
		Actor->AddInstanceComponent(Component);
		Component->RegisterComponent();
		return Component;
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
	ATestActor* Actor = nullptr;
};
}

TEST_F(SceneComponents, ChildrenFollowTheirParentAndItsSocket)
{
	USkeletalMeshComponent* Mesh = AddComponent<USkeletalMeshComponent>(TEXT("Body"));
	Mesh->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale);
	// A mesh whose one bone, hand_r, is its socket.
	USkeletalMesh* Skeleton = NewObject<USkeletalMesh>(GetTransientPackage());
	// INDEX_NONE as the parent makes this the root bone, which gets index 0. It sits 10 along the
	// mesh's X and adds a yaw of 90 of its own.
	FReferenceSkeletonModifier(Skeleton->GetRefSkeleton()).Add(FMeshBoneInfo(FName(TEXT("hand_r")), INDEX_NONE), FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)));
	Mesh->SetSkeletalMesh(Skeleton);
	UBoxComponent* Weapon = AddComponent<UBoxComponent>(TEXT("Weapon"));
	ASSERT_TRUE(Weapon->AttachToComponent(Mesh, FAttachmentTransformRules::SnapToTargetNotIncludingScale, FName(TEXT("hand_r"))));

	// Actor yaw 90: the socket's +10 X points along world +Y.
	EXPECT_TRUE(Mesh->DoesSocketExist(FName(TEXT("hand_r"))));
	EXPECT_FALSE(Mesh->DoesSocketExist(FName(TEXT("head"))));
	EXPECT_TRUE(Mesh->GetSocketLocation(FName(TEXT("hand_r"))).Equals(FVector(100, 10, 300), 1e-6));
	EXPECT_TRUE(Weapon->GetComponentLocation().Equals(FVector(100, 10, 300), 1e-6));
	// The actor's yaw of 90 plus the bone's 90 gives 180, so the weapon faces world -X.
	EXPECT_NEAR(Weapon->GetComponentRotation().Yaw, 180.0, 1e-6);
	EXPECT_TRUE(Weapon->GetForwardVector().Equals(FVector(-1, 0, 0), 1e-6));
	EXPECT_EQ(Mesh->GetBoneIndex(FName(TEXT("hand_r"))), 0);
	EXPECT_EQ(Mesh->GetBoneIndex(FName(TEXT("head"))), INDEX_NONE);
	EXPECT_TRUE(Mesh->GetBoneLocation(FName(TEXT("hand_r"))).Equals(FVector(100, 10, 300), 1e-6));
	EXPECT_TRUE(Mesh->GetSocketLocation(FName(TEXT("head"))).Equals(Mesh->GetComponentLocation(), 1e-6)) << "no socket: the component";

	// Only the actor moves, so the weapon must follow through root, mesh and bone. The rotation is
	// unchanged and the bone still adds (0, 10, 0), which gives (0, 10, 500).
	Actor->SetActorLocation(FVector(0, 0, 500));
	EXPECT_TRUE(Weapon->GetComponentLocation().Equals(FVector(0, 10, 500), 1e-6));

	TArray<USceneComponent*> Children;
	// The true asks for all descendants: Mesh is a direct child of the root, Weapon a grandchild
	// that would otherwise be left out.
	Actor->GetRootComponent()->GetChildrenComponents(true, Children);
	EXPECT_EQ(Children, (TArray<USceneComponent*>{Mesh, Weapon}));
	EXPECT_EQ(Weapon->GetAttachParent(), Mesh);
	EXPECT_EQ(Weapon->GetAttachSocketName(), FName(TEXT("hand_r")));
}

TEST_F(SceneComponents, AttachmentRulesKeepWorldOrRelativeAndDetachingKeepsTheWorldPlace)
{
	USphereComponent* Sphere = AddComponent<USphereComponent>(TEXT("Orb"));
	Sphere->SetWorldLocation(FVector(100, 50, 300));
	// The world offset from the root is (0, 50, 0). Turned back by the root's yaw of 90 it becomes
	// (50, 0, 0), the relative location checked below.
	Sphere->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
	EXPECT_TRUE(Sphere->GetComponentLocation().Equals(FVector(100, 50, 300), 1e-6));
	EXPECT_TRUE(Sphere->GetRelativeLocation().Equals(FVector(50, 0, 0), 1e-6)) << "relative to the yawed root";

	UCameraComponent* Camera = AddComponent<UCameraComponent>(TEXT("Camera"));
	// Set before attaching, so this is the value the rule has to keep. It then counts from the
	// root: (100, 0, 300) plus (0, 0, 60) is (100, 0, 360), and yaw does not affect Z.
	Camera->SetRelativeLocation(FVector(0, 0, 60));
	Camera->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	EXPECT_TRUE(Camera->GetComponentLocation().Equals(FVector(100, 0, 360), 1e-6));
	EXPECT_TRUE(Camera->IsActive()) << "cameras activate when registered";

	// Detached before the actor moves, so the sphere has to stay where it was instead of
	// following.
	Sphere->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Actor->SetActorLocation(FVector(0, 0, 0));
	EXPECT_TRUE(Sphere->GetComponentLocation().Equals(FVector(100, 50, 300), 1e-6));
	EXPECT_EQ(Sphere->GetAttachParent(), nullptr);

	// Camera is already a child of the root, so attaching the root to it would close a loop. The
	// call must refuse and return false.
	EXPECT_FALSE(Actor->GetRootComponent()->AttachToComponent(Camera, FAttachmentTransformRules::KeepWorldTransform)) << "no cycles";
}

TEST_F(SceneComponents, WorldTransformsSetThroughTheParent)
{
	UBoxComponent* Box = AddComponent<UBoxComponent>(TEXT("Crate"));
	Box->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale);
	// World values are converted into the parent's space. The offset (0, 100, 0) turned back by 90
	// is (100, 0, 0), and a world yaw of 0 under a parent at 90 needs a relative yaw of -90.
	Box->SetWorldLocationAndRotation(FVector(100, 100, 300), FRotator(0, 0, 0));
	EXPECT_TRUE(Box->GetRelativeLocation().Equals(FVector(100, 0, 0), 1e-6));
	EXPECT_NEAR(Box->GetRelativeRotation().Yaw, -90.0, 1e-6);
	EXPECT_NEAR(Box->GetComponentRotation().Yaw, 0.0, 1e-6);
	Box->SetWorldTransform(FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(2, 2, 2)));
	EXPECT_TRUE(Box->GetComponentTransform().Equals(FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(2, 2, 2)), 1e-6));
	// A box component's default half extent is 32 on each axis; the world scale of 2 makes it 64.
	EXPECT_TRUE(Box->GetScaledBoxExtent().Equals(FVector(64, 64, 64), 1e-6));
}

TEST_F(SceneComponents, VisibilityAndHiddenInGamePropagateWhenAsked)
{
	USceneComponent* Root = Actor->GetRootComponent();
	UBoxComponent* Child = AddComponent<UBoxComponent>(TEXT("Lamp"));
	Child->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
	// Without the second argument only the root's own flag changes, so the child stays visible
	// under an invisible parent.
	Root->SetVisibility(false);
	EXPECT_FALSE(Root->IsVisible());
	EXPECT_TRUE(Child->IsVisible());
	Root->SetVisibility(false, true);
	EXPECT_FALSE(Child->IsVisible());
	// Visibility is restored on both first, so only the hidden-in-game flag can make the child
	// invisible. GetVisibleFlag staying true shows that the two flags are kept apart.
	Root->SetVisibility(true, true);
	Root->SetHiddenInGame(true, true);
	EXPECT_TRUE(Child->bHiddenInGame);
	EXPECT_FALSE(Child->IsVisible());
	EXPECT_TRUE(Child->GetVisibleFlag());
	// Destroying a component must also detach it, or the root would keep a dead child in its list.
	Child->DestroyComponent();
	EXPECT_EQ(Root->GetAttachChildren().Num(), 0);
	EXPECT_EQ(Actor->FindComponentByClass<UBoxComponent>(), Actor->Box.Get());
}
