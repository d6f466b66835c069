/*
 * Chooses and times the clips a puppet plays, as two cross-fading layers, one for the whole body
 * and one for the upper body. NativeUpdateAnimation picks a clip name for each layer from the
 * state AQIRNPuppet wrote, SwitchLayer starts a fade if the clip changed, and AdvanceLayer then
 * moves the times and the alpha. FQIRNPuppetAnimProxy copies the layers and builds the pose. Death
 * bypasses both layers.
 */
#include "QIRNPuppetAnim.h"

#include "Animation/AnimSequence.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
	const TCHAR* const ClipPath = TEXT("/Game/QIRN/V150/Chars/Anims/A_%s.A_%s");

	// Base-layer speeds (strictly above) and play rates.
	constexpr float SprintSpeed = 7.0f;
	constexpr float JogSpeed = 3.8f;
	constexpr float WalkSpeed = 0.4f;
	constexpr float CrouchWalkSpeed = 0.5f;
	constexpr float WalkRatePerSpeed = 0.625f;
	constexpr float WalkMinRate = 0.6f;
	constexpr float JogRatePerSpeed = 0.2222222f;
	constexpr float JogMinRate = 0.7f;
	constexpr float BaseBlendTime = 0.2f;
	constexpr float UpperBlendTime = 0.12f;

	// The order decides: being in the air beats crouching, and crouching beats the speed bands.
	const TCHAR* BaseClipName(const UQIRNPuppetAnim& Anim)
	{
		if (Anim.bInAir)
		{
			return TEXT("JumpLoop");
		}
		if (Anim.bCrouched)
		{
			return Anim.Speed > CrouchWalkSpeed ? TEXT("CrouchWalk") : TEXT("CrouchIdle");
		}
		if (Anim.Speed > SprintSpeed)
		{
			return TEXT("Sprint");
		}
		if (Anim.Speed > JogSpeed)
		{
			return TEXT("Jog");
		}
		return Anim.Speed > WalkSpeed ? TEXT("Walk") : TEXT("Idle");
	}

	// Matches the steps to the ground speed: walk plays at normal rate at speed 1.6 (1.6 * 0.625 =
	// 1), jog at about 4.5. Below speed 0.96 the walk rate rests on its floor of 0.6.
	float BaseRate(const FString& Name, float Speed)
	{
		if (Name == TEXT("Walk"))
		{
			return FMath::Max(Speed * WalkRatePerSpeed, WalkMinRate);
		}
		if (Name == TEXT("Jog"))
		{
			return FMath::Max(Speed * JogRatePerSpeed, JogMinRate);
		}
		return 1.0f;
	}

	// Switches the layer to Clip when it is found and new; the first clip shows at once.
	void SwitchLayer(FQIRNPuppetAnimLayer& Layer, UAnimSequence* Clip, float& BlendElapsed, float& BlendDuration, float NewDuration)
	{
		if (!Clip || Clip == Layer.Current)
		{
			return;
		}
		// The time must be saved before it is reset, so that the outgoing clip plays on from where
		// it was. Only two clips are held, so a switch during a fade drops the older one.
		Layer.PreviousTime = Layer.CurrentTime;
		Layer.CurrentTime = 0.0f;
		Layer.Previous = Layer.Current;
		Layer.Alpha = Layer.Current ? 0.0f : 1.0f;
		Layer.Current = Clip;
		BlendElapsed = 0.0f;
		BlendDuration = NewDuration;
	}

	float Loop(float Time, const UAnimSequence* Clip)
	{
		const float Length = Clip->GetPlayLength();
		return Length > 0.0f ? FMath::Fmod(Time, Length) : 0.0f;
	}
}

UQIRNPuppetAnim::UQIRNPuppetAnim(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// The cache holds weak pointers, so AddToRoot is what keeps a loaded clip from garbage collection.
// A name that failed to load is stored as null and tried again on the next call. Call it on the
// game thread, since it may load an asset.
UAnimSequence* UQIRNPuppetAnim::FindAnimation(const FString& Name)
{
	static TMap<FString, TWeakObjectPtr<UAnimSequence>> Cache;
	if (const TWeakObjectPtr<UAnimSequence>* Cached = Cache.Find(Name))
	{
		if (UAnimSequence* Clip = Cached->Get())
		{
			return Clip;
		}
	}
	UAnimSequence* Clip = LoadObject<UAnimSequence>(nullptr, *FString::Printf(ClipPath, *Name, *Name));
	if (Clip)
	{
		Clip->AddToRoot();
	}
	Cache.Add(Name, Clip);
	return Clip;
}

void UQIRNPuppetAnim::AdvanceLayer(FQIRNPuppetAnimLayer& Layer, float DeltaSeconds, float PlayRate, float& BlendElapsed, float BlendDuration)
{
	if (Layer.Current)
	{
		Layer.CurrentTime = Loop(Layer.CurrentTime + DeltaSeconds * PlayRate, Layer.Current);
	}
	if (Layer.Previous)
	{
		Layer.PreviousTime = Loop(Layer.PreviousTime + DeltaSeconds, Layer.Previous);
	}
	BlendElapsed += DeltaSeconds;
	if (!Layer.Previous)
	{
		Layer.Alpha = 1.0f;
		return;
	}
	// With a 0.2 second fade, 0.05 seconds in gives an alpha of 0.25: one quarter current clip,
	// three quarters previous.
	Layer.Alpha = BlendDuration > 0.0f ? FMath::Clamp(BlendElapsed / BlendDuration, 0.0f, 1.0f) : 1.0f;
	if (Layer.Alpha >= 1.0f)
	{
		Layer.Previous = nullptr;
	}
}

void UQIRNPuppetAnim::NativeUpdateAnimation(float DeltaSeconds)
{
	if (bDead)
	{
		const UAnimSequence* Death = FindAnimation(TEXT("Death"));
		// Stops at the clip's length, so the body holds its last frame instead of looping.
		DeathTime = FMath::Min(DeathTime + DeltaSeconds, Death ? Death->GetPlayLength() : 0.0f);
		return;
	}
	DeathTime = 0.0f;

	const FString BaseName = BaseClipName(*this);
	SwitchLayer(BaseLayer, FindAnimation(BaseName), BaseBlendElapsed, BaseBlendDuration, BaseBlendTime);
	BasePlayRate = BaseRate(BaseName, Speed);

	const TCHAR* PistolName = bAiming ? TEXT("PistolAim") : TEXT("PistolIdle");
	FString UpperName = PistolName;
	// Later choices override earlier ones: stance, then fast running without aiming, then pistol
	// fire. A rifle clip that does not load leaves the pistol clip chosen.
	if (bRifleStance && FindAnimation(bAiming ? TEXT("RifleAim") : TEXT("RifleIdle")))
	{
		UpperName = bAiming ? TEXT("RifleAim") : TEXT("RifleIdle");
	}
	if (Speed > SprintSpeed && !bAiming)
	{
		UpperName = BaseName;
	}
	if (FireTime > 0.0f && !bRifleStance)
	{
		UpperName = TEXT("PistolShoot");
	}
	UAnimSequence* Upper = FindAnimation(UpperName);
	SwitchLayer(UpperLayer, Upper, UpperBlendElapsed, UpperBlendDuration, UpperBlendTime);

	AdvanceLayer(BaseLayer, DeltaSeconds, BasePlayRate, BaseBlendElapsed, BaseBlendDuration);
	AdvanceLayer(UpperLayer, DeltaSeconds, 1.0f, UpperBlendElapsed, UpperBlendDuration);
	// Counted down after the clip is chosen, so even a frame longer than the timer starts the shot
	// clip.
	FireTime = FMath::Max(FireTime - DeltaSeconds, 0.0f);
}

FAnimInstanceProxy* UQIRNPuppetAnim::CreateAnimInstanceProxy() { return new FQIRNPuppetAnimProxy(this); }

void UQIRNPuppetAnim::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) { delete InProxy; }
