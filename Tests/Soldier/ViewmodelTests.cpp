// The first-person gun models: reading the models file, choosing the model shown, the holder's
// pose and the muzzle point.

#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "QIRNViewmodel.h"
#include "SoldierTestSupport.h"
#include "ScriptMembers.h"

namespace
{
class SoldierViewmodel : public FSoldierTest
{
protected:
	void SetUp() override
	{
		FSoldierTest::SetUp();
		Viewmodel = Soldier->Viewmodel;
		ASSERT_NE(Viewmodel, nullptr);
		ASSERT_NE(ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder")), nullptr);
	}

	// The ids whose mesh is shown.
	TArray<FString> Shown() const
	{
		TArray<FString> Ids;
		for (const auto& Pair : Viewmodel->Models)
		{
			if (Pair.Value.Mesh->IsVisible())
			{
				Ids.Add(Pair.Key);
			}
		}
		return Ids;
	}

	UQIRNViewmodel* Viewmodel = nullptr;
};

TEST_F(SoldierViewmodel, ModelsComeFromTheFileWithTheirPoints)
{
	// The three holding kinds and each further id of the file whose mesh loads; "Pistol" is the
	// built-in pistol's entry, "ghost" has no mesh.
	TArray<FString> Ids;
	Viewmodel->Models.GenerateKeyArray(Ids);
	EXPECT_EQ(Ids, (TArray<FString>{TEXT("pistol"), TEXT("rifle"), TEXT("launcher"), TEXT("warden")}));
	EXPECT_EQ(MemberRef<TArray<TObjectPtr<UStaticMeshComponent>>>(Viewmodel, TEXT("MeshComps")).Num(), 4);
	const struct
	{
		const TCHAR* Id;
		FVector Muzzle;
		bool bHasSight;
		FVector Sight;
		FVector AdsOffset;
	} Cases[] = {
		// Two numbers give the zero muzzle; pistol: reach 7, drop 3.2.
		{TEXT("pistol"), FVector(0, 0, 0), false, FVector(30, 12, -8), FVector(7, 0, -3.2)},
		// The sight [0.1, -0.2, 0.05] m is (20, -10, 5) cm; with a sight there is no drop.
		{TEXT("rifle"), FVector(60, 8, -8), true, FVector(20, -10, 5), FVector(5, 10, -5)},
		{TEXT("launcher"), FVector(60, 8, -8), false, FVector(30, 12, -8), FVector(6, -8, 2.8)},
		// A short sight is ignored; class "ar": reach 5, drop 4.
		{TEXT("warden"), FVector(60, 10, -7), false, FVector(30, 12, -8), FVector(5, -10, 3)},
	};
	for (const auto& Case : Cases)
	{
		const FQIRNViewmodelModel* Model = Viewmodel->Models.Find(Case.Id);
		ASSERT_NE(Model, nullptr) << Utf8(Case.Id);
		EXPECT_TRUE(Model->Muzzle.Equals(Case.Muzzle, 1e-4)) << Utf8(Case.Id) << " " << Utf8(Model->Muzzle.ToString());
		EXPECT_EQ(Model->bHasSight, Case.bHasSight) << Utf8(Case.Id);
		EXPECT_TRUE(Model->Sight.Equals(Case.Sight, 1e-4)) << Utf8(Case.Id);
		EXPECT_TRUE(Model->AdsOffset.Equals(Case.AdsOffset, 1e-4)) << Utf8(Case.Id) << " " << Utf8(Model->AdsOffset.ToString());
		EXPECT_EQ(Model->Mesh->GetFirstPersonPrimitiveType(), EFirstPersonPrimitiveType::FirstPerson);
		EXPECT_EQ(Model->Mesh->GetAttachParent(), ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder")));
	}
}

TEST_F(SoldierViewmodel, TheGunShowsItsOwnModelItsModelNameOrItsHoldingKind)
{
	const struct
	{
		const TCHAR* Gun;
		const TCHAR* Model;
	} Cases[] = {
		{TEXT("warden"), TEXT("warden")},
		{TEXT("sidearm"), TEXT("pistol")},
		{TEXT("ghostgun"), TEXT("rifle")},
		{TEXT("boomer"), TEXT("launcher")},
		{TEXT("unknown"), TEXT("rifle")},
	};
	for (const auto& Case : Cases)
	{
		Viewmodel->SetWeapon(Case.Gun);
		EXPECT_EQ(Viewmodel->CurrentModel, Case.Model) << Utf8(Case.Gun);
		EXPECT_EQ(Shown(), (TArray<FString>{Case.Model})) << Utf8(Case.Gun);
		EXPECT_FLOAT_EQ(Viewmodel->RaiseTime, 0.35f);
	}
	Viewmodel->SetWeaponVisible(false);
	Viewmodel->SetWeapon(TEXT("warden"));
	EXPECT_TRUE(Shown().IsEmpty()) << "hidden stays hidden";
	Viewmodel->SetWeaponVisible(true);
	EXPECT_EQ(Shown(), (TArray<FString>{TEXT("warden")}));
}

TEST_F(SoldierViewmodel, TheSoldierHidesTheGunWhenDeadOrScopedOrWatchingElsewhere)
{
	Place(0, 0);
	Viewmodel->SetWeapon(TEXT("warden"));
	Run();
	EXPECT_EQ(Shown(), (TArray<FString>{TEXT("warden")}));
	Soldier->bExternalView = true;
	Run();
	EXPECT_TRUE(Shown().IsEmpty());
	Soldier->bExternalView = false;
	Soldier->bAlive = false;
	Run();
	EXPECT_TRUE(Shown().IsEmpty());
}

TEST_F(SoldierViewmodel, ThePoseFollowsTheAimAndTheReload)
{
	Viewmodel->SetWeapon(TEXT("boomer"));
	Viewmodel->RaiseTime = 0.0f;
	Viewmodel->TickViewmodel(SoldierFrame, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
	EXPECT_FLOAT_EQ(Viewmodel->ViewmodelFov, 46.0f);
	// Fully aimed the holder moves by the launcher's offset (6, -8, 2.8) cm.
	EXPECT_TRUE(ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder"))->GetRelativeLocation().Equals(FVector(6, -8, 2.8), 1e-4)) << Utf8(ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder"))->GetRelativeLocation().ToString());

	// A 2 s reload: held down by 6 cm from 0.4 s to 1.6 s, half way at 0.2 s.
	const struct
	{
		float Left;
		double Down;
	} Cases[] = {{1.4f, 6.0}, {1.8f, 3.0}, {0.2f, 3.0}, {1.0f, 6.0 - 1.5 * 0.8660254}};
	for (const auto& Case : Cases)
	{
		Viewmodel->Poses.ReloadTime = Case.Left;
		Viewmodel->Poses.ReloadDuration = 2.0f;
		Viewmodel->TickViewmodel(SoldierFrame, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
		EXPECT_NEAR(ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder"))->GetRelativeLocation().Z, -Case.Down, 1e-3) << Case.Left;
		EXPECT_FLOAT_EQ(Viewmodel->Poses.ReloadTime, Case.Left - SoldierFrame);
		EXPECT_FLOAT_EQ(Viewmodel->ViewmodelFov, 70.0f);
	}
}

TEST_F(SoldierViewmodel, TheMuzzleIsWhereItIsDrawnForTheCamerasFieldOfView)
{
	Place(0, 0);
	Viewmodel->SetWeapon(TEXT("boomer"));
	ObjectMember<USceneComponent>(Viewmodel, TEXT("Holder"))->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
	const FVector Eye = Soldier->Camera->GetComponentLocation();
	ASSERT_TRUE(Soldier->Camera->GetComponentRotation().Equals(FRotator::ZeroRotator, 1e-6));
	// The muzzle (60, 8, -8): seen at the gun's own 70 degrees, 80 cm along its own direction;
	// seen at 90 degrees, spread out by tan 45 / tan 35.
	EXPECT_TRUE(Viewmodel->GetMuzzleLocation(Soldier->Camera, 70.0f).Equals(Eye + FVector(78.6144, 10.4819, -10.4819), 1e-3));
	EXPECT_TRUE(Viewmodel->GetMuzzleLocation(Soldier->Camera, 90.0f).Equals(Eye + FVector(77.2481, 14.7098, -14.7098), 1e-3))
		<< Utf8((Viewmodel->GetMuzzleLocation(Soldier->Camera, 90.0f) - Eye).ToString());
	EXPECT_EQ(Viewmodel->GetMuzzleLocation(nullptr, 90.0f), FVector::ZeroVector);
}
}
