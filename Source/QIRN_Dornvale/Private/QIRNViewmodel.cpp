/*
 * Builds the first-person gun meshes and poses them in front of the view. Setup has to run first:
 * it creates Holder and a hidden mesh for each gun id whose asset loads, and works out the offset
 * that brings the model to the line of view when aiming. SetWeapon picks the model and starts the
 * raise; TickViewmodel then sums sway, bob, kick and the timed animations into one transform on
 * Holder. GetMuzzleLocation reads that transform and ViewmodelFov, so its result is as recent as
 * the last TickViewmodel.
 */
#include "QIRNViewmodel.h"

#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Engine/StaticMesh.h"
#include "Math/Matrix.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNGun.h"
#include "QIRNJson.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	const FVector DefaultMuzzle(60, 8, -8);
	constexpr float RaiseSeconds = 0.35f;
	constexpr float MuzzleDistance = 80.0f;

	// Drop below the line of view (cm) and reach forward (cm) at full aim, by gun class.
	struct FClassAim
	{
		const TCHAR* Class;
		float Drop;
		float Reach;
	};
	const FClassAim ClassAims[] = {{TEXT("pistol"), 3.2f, 7.0f}, {TEXT("launcher"), 5.2f, 6.0f}, {TEXT("rifle"), 7.0f, 5.0f}, {TEXT("sniper"), 4.0f, 2.0f}};
	constexpr float OtherDrop = 4.0f;
	constexpr float OtherReach = 5.0f;

	// [a, b, c] in metres to holder space; false with fewer than three elements.
	bool ReadPoint(const TArray<TSharedPtr<FJsonValue>>& Array, FVector& OutPoint)
	{
		if (Array.Num() < 3)
		{
			return false;
		}
		// A null element counts as 0. Axes are swapped and scaled to centimetres: [0.1, -0.5,
		// 0.05] becomes (50, -10, 5).
		const auto Number = [&Array](int32 Index) { return Array[Index].IsValid() ? Array[Index]->AsNumber() : 0.0; };
		OutPoint = FVector(-100.0 * Number(1), -100.0 * Number(0), 100.0 * Number(2));
		return true;
	}

	// The rules of the soldier carrying the viewmodel, else the process's.
	const FQIRNRulesData& RulesOf(const USceneComponent* Component)
	{
		const AQIRNSoldier* Soldier = Cast<AQIRNSoldier>(Component->GetOwner());
		return Soldier ? Soldier->Arsenal.GetRules() : FQIRNRulesData::Get();
	}

	FString Capitalised(const FString& Id) { return Id.Left(1).ToUpper() + Id.Mid(1); }

	// Smoothstep, with zero slope at both ends: 0.25 gives 0.15625 and 0.5 stays 0.5. T must
	// already lie between 0 and 1.
	float Smooth(float T) { return T * T * (3.0f - 2.0f * T); }

	// A column-vector rotation of the pose frame (x right, y up, z towards the viewer) carried to the
	// engine's axes (X = -z, Y = x, Z = y).
	FQuat PoseRotation(double A, double B, double C)
	{
		// The angles are radians about pose x, y and z. The product is Rx * Ry * Rz, so the z turn
		// acts first on a column vector; another order would change the combined poses.
		const double Ca = FMath::Cos(A), Sa = FMath::Sin(A), Cb = FMath::Cos(B), Sb = FMath::Sin(B), Cc = FMath::Cos(C), Sc = FMath::Sin(C);
		const double Rx[3][3] = {{1, 0, 0}, {0, Ca, -Sa}, {0, Sa, Ca}};
		const double Ry[3][3] = {{Cb, 0, Sb}, {0, 1, 0}, {-Sb, 0, Cb}};
		const double Rz[3][3] = {{Cc, -Sc, 0}, {Sc, Cc, 0}, {0, 0, 1}};
		const auto Multiply = [](const double L[3][3], const double R[3][3], double Out[3][3])
		{
			for (int32 Row = 0; Row < 3; ++Row)
			{
				for (int32 Column = 0; Column < 3; ++Column)
				{
					Out[Row][Column] = L[Row][0] * R[0][Column] + L[Row][1] * R[1][Column] + L[Row][2] * R[2][Column];
				}
			}
		};
		double Rxy[3][3];
		double Pose[3][3];
		Multiply(Rx, Ry, Rxy);
		Multiply(Rxy, Rz, Pose);
		// Engine axis i is pose axis Map[i] times Sign[i].
		const int32 Map[3] = {2, 0, 1};
		// This change of axes flips handedness, but it is applied on both sides of the matrix, so
		// the result is still a proper rotation that a quaternion can hold.
		const double Sign[3] = {-1, 1, 1};
		double Engine[3][3];
		for (int32 Row = 0; Row < 3; ++Row)
		{
			for (int32 Column = 0; Column < 3; ++Column)
			{
				Engine[Row][Column] = Sign[Row] * Sign[Column] * Pose[Map[Row]][Map[Column]];
			}
		}
		// Rows of the layer's matrix are the images of the axes: the columns above.
		FMatrix Matrix;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (int32 Component = 0; Component < 3; ++Component)
			{
				Matrix.M[Axis][Component] = Engine[Component][Axis];
			}
		}
		return FQuat(Matrix);
	}
}

UQIRNViewmodel::UQIRNViewmodel(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
	// TickViewmodel divides by ReloadDuration and CycleDuration with no lower limit, so both must
	// stay above zero.
	Poses.ReloadDuration = 1.0f;
	Poses.MeleeDuration = 0.55f;
	Poses.CycleDuration = 1.0f;
}

void UQIRNViewmodel::Setup()
{
	// Holder doubles as the "already set up" flag, which makes a second call do nothing.
	if (Holder)
	{
		return;
	}
	AActor* Soldier = GetOwner();
	Holder = NewObject<USceneComponent>(Soldier ? static_cast<UObject*>(Soldier) : static_cast<UObject*>(this), USceneComponent::StaticClass(), FName(TEXT("VMHolder")));
	Holder->SetupAttachment(this);
	Holder->RegisterComponent();

	FString Text;
	TSharedPtr<FJsonObject> Root;
	if (FFileHelper::LoadFileToString(Text, *(FPaths::ProjectContentDir() + TEXT("QIRN/Data/viewmodels.json"))))
	{
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root);
	}
	// These ids are tried even when the JSON file is missing or can't be parsed; its other keys
	// are added after them.
	TArray<FString> Ids = {TEXT("pistol"), TEXT("rifle"), TEXT("launcher")};
	if (Root.IsValid())
	{
		for (const auto& Member : Root->Values)
		{
			if (!Ids.Contains(Member.Key))
			{
				Ids.Add(Member.Key);
			}
		}
	}
	for (const FString& Id : Ids)
	{
		const FString Name = Capitalised(Id);
		UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Game/QIRN/V150/FP/SM_FP_%s.SM_FP_%s"), *Name, *Name));
		if (!Mesh)
		{
			continue;
		}
		UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Soldier ? static_cast<UObject*>(Soldier) : static_cast<UObject*>(this),
			UStaticMeshComponent::StaticClass(), FName(*(TEXT("VM_") + Name)));
		Component->SetupAttachment(Holder);
		Component->SetStaticMesh(Mesh);
		Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Component->SetCastShadow(false);
		Component->bReceivesDecals = false;
		Component->SetFirstPersonPrimitiveType(EFirstPersonPrimitiveType::FirstPerson);
		// Turns the mesh so that its +Y axis points along the holder's forward X.
		Component->SetRelativeRotation(FRotator(0.0, -90.0, 0.0));
		Component->SetVisibility(false, true);
		Component->RegisterComponent();
		MeshComps.Add(Component);

		FQIRNViewmodelModel Model;
		Model.Mesh = Component;
		const TSharedPtr<FJsonObject>* Entry = nullptr;
		if (Root.IsValid() && Root->TryGetObjectField(Id, Entry) && Entry && Entry->IsValid())
		{
			const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
			// An array that is too short sets the muzzle to zero, while a missing one leaves the
			// model's initial value.
			if ((*Entry)->TryGetArrayField(TEXT("muzzle"), Array) && !ReadPoint(*Array, Model.Muzzle))
			{
				Model.Muzzle = FVector::ZeroVector;
			}
			if ((*Entry)->TryGetArrayField(TEXT("sight"), Array))
			{
				Model.bHasSight = ReadPoint(*Array, Model.Sight);
			}
		}
		// The id stands in for a missing class, so a gun whose id is itself a class name still
		// finds its row in ClassAims.
		const FString Class = QIRNJson::GetString(QIRNRules::GetEntry(TEXT("guns"), Id, RulesOf(this)), TEXT("class"), Id);
		float Drop = OtherDrop;
		float Reach = OtherReach;
		for (const FClassAim& Aim : ClassAims)
		{
			if (Class.Equals(Aim.Class, ESearchCase::IgnoreCase))
			{
				Drop = Aim.Drop;
				Reach = Aim.Reach;
			}
		}
		// A sight is brought exactly onto the line of view; only the muzzle, used when there is no
		// sight, is held below it.
		if (Model.bHasSight)
		{
			Drop = 0.0f;
		}
		const FVector Reference = Model.bHasSight ? Model.Sight : Model.Muzzle;
		// Cancels the reference point's sideways and vertical offset. A pistol with no sight and
		// its muzzle at (60, 8, -8) gets (7, -8, 8 - 3.2 = 4.8).
		Model.AdsOffset = FVector(Reach, -Reference.Y, -Reference.Z - Drop);
		Models.Add(Id, Model);
	}
}

void UQIRNViewmodel::SetWeapon(const FString& InGunId)
{
	const FQIRNRulesData& Rules = RulesOf(this);
	GunId = InGunId;
	const FString Resolved = QIRNRules::ResolveGunId(InGunId, Rules);
	const FString ModelName = QIRNJson::GetString(QIRNRules::GetEntry(TEXT("guns"), Resolved, Rules), TEXT("model"), FString());
	// The gun's own model comes first, then the one its "model" field names, then its kind. The
	// last isn't checked against Models; with no match no mesh is shown and the aiming offset is
	// zero.
	if (Models.Contains(Resolved))
	{
		CurrentModel = Resolved;
	}
	else if (!ModelName.IsEmpty() && Models.Contains(ModelName))
	{
		CurrentModel = ModelName;
	}
	else
	{
		CurrentModel = QIRNRules::GetGunKind(InGunId, Rules);
	}
	ShowCurrentModel();
	RaiseTime = RaiseSeconds;
	Poses.InspectTime = 0.0f;
}

void UQIRNViewmodel::SetWeaponVisible(bool bVisible)
{
	if (bVisible == bWeaponVisible)
	{
		return;
	}
	bWeaponVisible = bVisible;
	ShowCurrentModel();
}

void UQIRNViewmodel::ShowCurrentModel()
{
	for (const auto& Pair : Models)
	{
		if (Pair.Value.Mesh)
		{
			Pair.Value.Mesh->SetVisibility(bWeaponVisible && Pair.Key.Equals(CurrentModel, ESearchCase::IgnoreCase), true);
		}
	}
}

void UQIRNViewmodel::TickViewmodel(float DeltaSeconds, float Ads, float Speed, float BobPhase, float LookYaw, float LookPitch, bool bSprinting)
{
	if (!Holder)
	{
		return;
	}
	const float D = DeltaSeconds;
	// Share of the gap closed in this frame, about 0.17 at 60 frames per second. The limit of 1
	// stops a long frame from overshooting the target.
	const double K = FMath::Min(10.0f * D, 1.0f);
	SwayX += (-0.9 * LookYaw - SwayX) * K;
	SwayY += (0.9 * LookPitch - SwayY) * K;

	// Without the floor, a frame longer than 1/14 s would reverse the kick.
	Poses.Kick *= FMath::Max(1.0f - 14.0f * D, 0.0f);
	// ReloadTime isn't in this list because its own block lowers it after reading it.
	for (float* Timer : {&RaiseTime, &Poses.InspectTime, &Poses.MeleeTime, &Poses.ThrowTime, &Poses.CycleTime})
	{
		*Timer = FMath::Max(*Timer - D, 0.0f);
	}
	SprintBlend += ((bSprinting ? 1.0f : 0.0f) - SprintBlend) * FMath::Min(9.0f * D, 1.0f);

	const FQIRNViewmodelModel* Model = Models.Find(CurrentModel);
	const FVector Off = Model ? Model->AdsOffset : FVector::ZeroVector;
	const float SpeedShare = FMath::Min(Speed / 6.0f, 1.0f);
	const float Sprint = Smooth(FMath::Clamp(SprintBlend, 0.0f, 1.0f)) * (1.0f - Ads);
	// Full aim leaves 15% of the bob, and a full sprint raises it to 1.8 times.
	const float Bob = (1.0f + 0.8f * SprintBlend) * (1.0f - 0.85f * Ads) * SpeedShare;
	const double SwayK = (1.0f - 0.7f * Ads) * 0.02f;

	// X, Y and Z are metres in the pose frame, hence the 0.01 on the offset's centimetres.
	double X = 0.03 * Sprint + 0.008 * FMath::Cos(BobPhase) * Bob + SwayX * SwayK + 0.01 * Off.Y * Ads;
	// Just after SetWeapon, a RaiseTime of 0.35 puts the gun 17.5 cm low, and the A term below
	// tips its front up by 0.42 rad; both run out with the timer.
	double Y = 0.01 * FMath::Abs(FMath::Sin(BobPhase)) * Bob + SwayY * SwayK - 0.5 * RaiseTime + 0.01 * Off.Z * Ads - 0.035 * Sprint;
	double Z = 0.05 * Poses.Kick - 0.01 * Off.X * Ads;
	double A = 1.2 * RaiseTime + 0.1 * Poses.Kick - 0.35 * Sprint;
	double B = 0.05 * SwayX + 0.55 * Sprint;
	double C = 0.2 * Sprint;

	if (Poses.ReloadTime > 0.0f)
	{
		// R falls from 1 to 0. E eases in over the first fifth of the reload, holds at 1, and
		// eases out over the last: R = 0.9 gives 0.5.
		const float R = Poses.ReloadTime / Poses.ReloadDuration;
		float E = 1.0f;
		if (R > 0.8f)
		{
			E = Smooth(FMath::Clamp((1.0f - R) * 5.0f, 0.0f, 1.0f));
		}
		else if (R < 0.2f)
		{
			E = Smooth(FMath::Clamp(R * 5.0f, 0.0f, 1.0f));
		}
		Y -= 0.06 * E;
		C += 0.45 * E;
		A -= 0.25 * E;
		if (R > 0.4f && R < 0.55f)
		{
			// Half a sine wave over the 0.15 of R, since 0.15 * 20.94395 is pi. The bump therefore
			// starts and ends at zero, with a 1.5 cm peak at R = 0.475.
			Y += 0.015 * FMath::Sin((0.55f - R) * 20.94395f);
		}
		Poses.ReloadTime = FMath::Max(Poses.ReloadTime - D, 0.0f);
	}
	if (Poses.CycleTime > 0.0f)
	{
		// Rises from 0 to 1 at half time and returns to 0, so the pose joins the rest without a
		// jump.
		const double W = FMath::Sin(PI * FMath::Clamp(1.0f - Poses.CycleTime / Poses.CycleDuration, 0.0f, 1.0f));
		C -= 0.25 * W;
		Y -= 0.02 * W;
		Z += 0.02 * W;
	}
	if (Poses.InspectTime > 0.0f)
	{
		float E = 1.0f;
		if (Poses.InspectTime > 1.8f)
		{
			// Eases in while the timer falls from 2.4 to 1.8: at 2.1 the argument is 4 - 3.5 =
			// 0.5. Above 2.4 the clamp keeps the pose out.
			E = Smooth(FMath::Clamp(4.0f - Poses.InspectTime / 0.6f, 0.0f, 1.0f));
		}
		else if (Poses.InspectTime < 0.6f)
		{
			E = Smooth(FMath::Clamp(Poses.InspectTime / 0.6f, 0.0f, 1.0f));
		}
		B -= 0.9 * E;
		X += 0.02 * E;
		C += 0.35 * E;
		Y += 0.015 * E;
	}
	if (Poses.MeleeTime > 0.0f)
	{
		const double W = FMath::Sin(PI * FMath::Clamp(1.0f - Poses.MeleeTime / FMath::Max(Poses.MeleeDuration, 0.05f), 0.0f, 1.0f));
		C -= 0.6 * W;
		Y -= 0.12 * W;
		X += 0.06 * W;
	}
	if (Poses.ThrowTime > 0.0f)
	{
		const double W = FMath::Sin(PI * FMath::Clamp(1.0f - Poses.ThrowTime / 0.6f, 0.0f, 1.0f));
		A -= 0.3 * W;
		Y -= 0.1 * W;
	}

	// Pose metres become engine centimetres with the same axis change as in PoseRotation: X = -z,
	// Y = x, Z = y.
	Holder->SetRelativeLocationAndRotation(FVector(-100.0 * Z, 100.0 * X, 100.0 * Y), PoseRotation(A, B, C).Rotator());
	ViewmodelFov = 70.0f - 24.0f * Ads;
}

FVector UQIRNViewmodel::GetMuzzleLocation(const UCameraComponent* ViewCamera, float Fov) const
{
	if (!ViewCamera)
	{
		return FVector::ZeroVector;
	}
	const FQIRNViewmodelModel* Model = Models.Find(CurrentModel);
	FVector Muzzle = Model ? Model->Muzzle : DefaultMuzzle;
	if (Holder)
	{
		// This gives a point in this component's space, which is then used as camera space, so the
		// two must coincide for the result to match the drawn gun.
		Muzzle = Holder->GetRelativeTransform().TransformPosition(Muzzle);
	}
	// Keeps the divisions below defined when a pose brings the muzzle level with the eye or behind
	// it.
	const double Forward = FMath::Max(Muzzle.X, 1.0);
	const double Camera = FMath::Tan(FMath::DegreesToRadians(Fov) / 2.0);
	const double Drawn = FMath::Tan(FMath::DegreesToRadians(ViewmodelFov) / 2.0);
	// The gun is drawn with ViewmodelFov and the world with Fov, so the slopes are rescaled to
	// meet at the same screen position. With 90 and 70 degrees the ratio is 1 / 0.700, and a slope
	// of 8 / 60 = 0.133 becomes 0.190.
	const FVector Direction = FVector(1.0, Muzzle.Y / Forward / Drawn * Camera, Muzzle.Z / Forward / Drawn * Camera).GetSafeNormal();
	return ViewCamera->GetComponentLocation() + ViewCamera->GetComponentQuat().RotateVector(Direction) * MuzzleDistance;
}
