/*
 * Turns what the local player does into JSON messages and sends them over the web socket.
 * BindSoldierHooks connects the soldier's arsenal to the match, so a shot, hit or throw arrives at
 * the matching sender, which builds an object with its type under "t" and passes it to SendJson.
 * Position, view and state bits go out separately on a timer. GetAimTargets works the other way,
 * giving the arsenal the remote bodies it may hit, and the kind numbers set there are the ones
 * SendHit translates into letters.
 */
#include "QIRNMatch.h"

#include "Dom/JsonValue.h"
#include "Engine/HitResult.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "IWebSocket.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "QIRNAudio.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	constexpr float StatePeriod = 0.05f;
	constexpr float StreakTraceLength = 800.0f;
	constexpr float StreakOpenDistance = 400.0f;

	// Thousandths, halves upward, in single precision.
	double R3(double Value)
	{
		// For example 1.2346 becomes 1.235 and -1.2346 becomes -1.235.
		return FMath::FloorToFloat(static_cast<float>(Value) * 1000.0f + 0.5f) * 0.001f;
	}

	int32 HalfUp(float Value)
	{
		// Halves go up even below zero: 12.5 gives 13 and -12.5 gives -12.
		const double Rounded = FMath::FloorToDouble(static_cast<double>(Value) + 0.5);
		// The range is tested before the cast, which would be undefined for a value that does not
		// fit. NaN fails both comparisons and so also gives 0.
		return Rounded >= -2147483648.0 && Rounded <= 2147483647.0 ? static_cast<int32>(Rounded) : 0;
	}

	TSharedRef<FJsonObject> Message(const TCHAR* Type)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("t"), Type);
		return Object;
	}

	void SetVector(const TSharedRef<FJsonObject>& Object, const TCHAR* Key, const FVector& Vector)
	{
		Object->SetArrayField(Key, QIRNRules::VectorToJson(Vector));
	}

	void SetFlag(const TSharedRef<FJsonObject>& Object, const TCHAR* Key, bool bValue)
	{
		Object->SetNumberField(Key, bValue ? 1.0 : 0.0);
	}

	void SetPid(const TSharedRef<FJsonObject>& Object, int32 Pid)
	{
		// A negative id means there is none, and the field is then left out of the message.
		if (Pid >= 0)
		{
			Object->SetNumberField(TEXT("pid"), Pid);
		}
	}

	int32 StateBits(const AQIRNSoldier& Soldier, bool bAlive, bool bHidden)
	{
		// Each state that holds adds the mask the rules give for its name. Hidden and dead come
		// from the match, the rest from the soldier and its arsenal.
		const auto Bit = [](const TCHAR* Name, bool bHolds) { return bHolds ? QIRNRules::GetFlag(Name) : 0; };
		return Bit(TEXT("crouch"), Soldier.bCrouched) | Bit(TEXT("sprint"), Soldier.bSprinting) | Bit(TEXT("aim"), Soldier.bAiming)
			| Bit(TEXT("slide"), Soldier.MoveState == EQIRNMove::Slide) | Bit(TEXT("roll"), Soldier.MoveState == EQIRNMove::Roll)
			| Bit(TEXT("dive"), Soldier.MoveState == EQIRNMove::Dive) | Bit(TEXT("air"), !Soldier.IsOnGround()) | Bit(TEXT("hidden"), bHidden)
			| Bit(TEXT("dead"), !bAlive) | Bit(TEXT("reload"), Soldier.Arsenal.ReloadTimer > 0.0f) | Bit(TEXT("melee"), Soldier.Arsenal.MeleeTimer > 0.0f);
	}
}

bool UQIRNMatch::SendJson(const TSharedRef<FJsonObject>& Object)
{
	// Without an open connection the message is dropped, not queued, and the caller learns of it
	// only through the result.
	if (!Socket.IsValid() || !bConnected || !Socket->IsConnected())
	{
		return false;
	}
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	Socket->Send(Text);
	return true;
}

void UQIRNMatch::SendState(float DeltaSeconds)
{
	// A negative id means the player has no place in the match yet, so there is no state to
	// report.
	if (MyId < 0)
	{
		return;
	}
	// The period of 0.05 s caps this at about 20 states a second; a slower frame rate sends fewer.
	StateTimer -= DeltaSeconds;
	if (StateTimer > 0.0)
	{
		return;
	}
	// Set, not added: a late frame sends one state, not a burst.
	StateTimer = StatePeriod;
	const AQIRNSoldier* Soldier = GetLocalSoldier();
	if (!Soldier)
	{
		return;
	}
	const FQIRNArsenal& Arsenal = Soldier->Arsenal;
	// An invalid slot or one without a gun is reported as "sidearm", so the weapon field is never
	// empty.
	const FString Weapon = Arsenal.Slots.IsValidIndex(Arsenal.CurrentSlot) && !Arsenal.Slots[Arsenal.CurrentSlot].Id.IsEmpty()
		? Arsenal.Slots[Arsenal.CurrentSlot].Id
		: FString(TEXT("sidearm"));
	const UCharacterMovementComponent* Movement = Soldier->GetCharacterMovement();
	const TSharedRef<FJsonObject> State = Message(TEXT("st"));
	// The feet are sent rather than the actor's centre, so the height does not depend on the
	// capsule's size.
	SetVector(State, TEXT("p"), Soldier->GetFootLocation());
	SetVector(State, TEXT("v"), Movement ? Movement->Velocity : FVector::ZeroVector);
	State->SetNumberField(TEXT("y"), R3(Soldier->Yaw));
	State->SetNumberField(TEXT("pi"), R3(Soldier->Pitch));
	State->SetStringField(TEXT("w"), Weapon);
	State->SetNumberField(TEXT("f"), StateBits(*Soldier, bAlive, bHidden));
	SendJson(State);
}

void UQIRNMatch::SendFire(const FString& GunId, const FVector& Origin, const FVector& Direction, bool bQuiet)
{
	const TSharedRef<FJsonObject> Fire = Message(TEXT("fire"));
	Fire->SetStringField(TEXT("w"), GunId);
	SetVector(Fire, TEXT("o"), Origin);
	// The second and third components trade places, as the receiver's up axis is the second:
	// straight up leaves as [0, 1, 0]. It is written out here, apart from SetVector, to round each
	// component to thousandths.
	Fire->SetArrayField(TEXT("d"), {MakeShared<FJsonValueNumber>(R3(Direction.X)), MakeShared<FJsonValueNumber>(R3(Direction.Z)),
									   MakeShared<FJsonValueNumber>(R3(Direction.Y))});
	SetFlag(Fire, TEXT("q"), bQuiet);
	SendJson(Fire);
}

void UQIRNMatch::SendHit(const FQIRNAimTarget& Target, float Damage, bool bHeadshot, const FString& Weapon, const FVector& Point, bool bSplash,
	const FString& Extra)
{
	// Hitting oneself gives no marker or tick, though the message below is still sent.
	if (Target.Kind != 0 || Target.Id != MyId)
	{
		if (UQIRNMatchHud* MatchHud = Hud.Get())
		{
			MatchHud->ShowHitMarker(bHeadshot ? TEXT("headshot") : TEXT("hit"));
		}
		if (UQIRNAudio* Audio = GetAudio())
		{
			Audio->PlaySound2D(TEXT("SFX_HitTick"), 0.7f, 1.0f);
		}
	}
	// Ids are separate for each kind, so the enemy map is searched only for kind 1; the same
	// number could also belong to a player.
	if (const FQIRNRemoteEnemy* Enemy = Target.Kind == 1 ? Enemies.Find(Target.Id) : nullptr)
	{
		if (AQIRNPuppet* Puppet = Enemy->Puppet.Get())
		{
			Puppet->HitFlash = AQIRNPuppet::HitFlashSeconds;
		}
	}
	static const TCHAR* const Kinds[] = {TEXT("p"), TEXT("e"), TEXT("x")};
	const TSharedRef<FJsonObject> Hit = Message(TEXT("hit"));
	// Kind 0 becomes "p", 1 becomes "e", and the limit of 2 makes everything above that "x"
	// instead of reading past the array.
	Hit->SetStringField(TEXT("k"), Kinds[FMath::Min<int32>(Target.Kind, 2)]);
	Hit->SetNumberField(TEXT("id"), Target.Id);
	Hit->SetNumberField(TEXT("dmg"), HalfUp(Damage));
	SetFlag(Hit, TEXT("hs"), bHeadshot);
	Hit->SetStringField(TEXT("w"), Weapon);
	SetFlag(Hit, TEXT("splash"), bSplash);
	if (!Extra.IsEmpty())
	{
		Hit->SetStringField(TEXT("n"), Extra);
	}
	SendJson(Hit);
}

void UQIRNMatch::SendSelfSplash(float Damage, const FString& Kind)
{
	if (MyId < 0)
	{
		return;
	}
	const TSharedRef<FJsonObject> Hit = Message(TEXT("hit"));
	Hit->SetStringField(TEXT("k"), TEXT("p"));
	Hit->SetNumberField(TEXT("id"), MyId);
	Hit->SetNumberField(TEXT("dmg"), HalfUp(Damage));
	Hit->SetNumberField(TEXT("hs"), 0);
	// The weapon field knows two sources here, so anything but a frag counts as the launcher,
	// while "n" carries the exact kind.
	Hit->SetStringField(TEXT("w"), Kind.Equals(TEXT("frag"), ESearchCase::IgnoreCase) ? TEXT("frag") : TEXT("launcher"));
	Hit->SetNumberField(TEXT("splash"), 1);
	Hit->SetStringField(TEXT("n"), Kind);
	SendJson(Hit);
}

void UQIRNMatch::SendCook()
{
	SendJson(Message(TEXT("cook")));
}

void UQIRNMatch::SendNade(const FVector& Origin, const FVector& Velocity, const FString& Kind, float CookSeconds, int32 Pid)
{
	const TSharedRef<FJsonObject> Nade = Message(TEXT("nade"));
	SetVector(Nade, TEXT("o"), Origin);
	SetVector(Nade, TEXT("v"), Velocity);
	Nade->SetStringField(TEXT("n"), Kind);
	// Cooking time is sent only if there was some, rounded to hundredths: 1.237 s goes out as
	// 1.24.
	if (CookSeconds > 0.0f)
	{
		Nade->SetNumberField(TEXT("ft"), FMath::FloorToDouble(static_cast<double>(CookSeconds) * 100.0 + 0.5) * 0.01);
	}
	SetPid(Nade, Pid);
	SendJson(Nade);
}

void UQIRNMatch::SendBoom(const FVector& Position, const FString& Kind, int32 Pid)
{
	const TSharedRef<FJsonObject> Boom = Message(TEXT("boom"));
	SetVector(Boom, TEXT("p"), Position);
	Boom->SetStringField(TEXT("n"), Kind);
	SetPid(Boom, Pid);
	SendJson(Boom);
}

void UQIRNMatch::SendStun(const TArray<int32>& Ids, int32 Pid)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	for (const int32 Id : Ids)
	{
		Values.Add(MakeShared<FJsonValueNumber>(Id));
	}
	const TSharedRef<FJsonObject> Stun = Message(TEXT("stun"));
	Stun->SetArrayField(TEXT("ids"), Values);
	SetPid(Stun, Pid);
	SendJson(Stun);
}

void UQIRNMatch::SendClass(const FQIRNLoadout& InClass, int32 Index)
{
	// A negative index sends the loadout but keeps the class index chosen before.
	if (Index >= 0)
	{
		ClassIndex = Index;
	}
	const TSharedRef<FJsonObject> Choice = Message(TEXT("class"));
	Choice->SetObjectField(TEXT("c"), InClass.ToJson());
	// The chosen streaks travel with the class, so both are replaced by one message.
	Choice->SetArrayField(TEXT("s"), QIRNRules::MakeJsonStringArray(Streaks));
	SendJson(Choice);
}

bool UQIRNMatch::UseStreak(const FString& Id)
{
	// Matching ignores case, but the id is sent just as the caller wrote it.
	const bool bReady = ReadyStreaks.ContainsByPredicate([&Id](const FString& Ready) { return Ready.Equals(Id, ESearchCase::IgnoreCase); });
	const AQIRNSoldier* Soldier = GetLocalSoldier();
	if (!bReady || !bAlive || !Soldier)
	{
		return false;
	}
	const FVector Eye = Soldier->GetEyeLocation();
	const FVector Direction = Soldier->GetAimDirection();
	FHitResult Hit;
	// The streak is aimed at the surface in view, if the trace finds one within 800; otherwise at
	// a point 400 along the view.
	const FVector Aim = Soldier->Arsenal.TraceWorld(Eye, Direction, StreakTraceLength, Hit) ? FVector(Hit.ImpactPoint) : Eye + Direction * StreakOpenDistance;
	const TSharedRef<FJsonObject> Streak = Message(TEXT("streak"));
	Streak->SetStringField(TEXT("k"), Id);
	SetVector(Streak, TEXT("a"), Aim);
	// True means only that the message was handed to the socket. The streak stays in the ready
	// list here.
	return SendJson(Streak);
}

void UQIRNMatch::SendRestart()
{
	SendJson(Message(TEXT("restart")));
}

void UQIRNMatch::BindSoldierHooks()
{
	AQIRNSoldier* Soldier = GetLocalSoldier();
	if (!Soldier)
	{
		return;
	}
	// The callbacks are stored in the soldier's arsenal and may outlive the match, so they hold it
	// weakly and do nothing once it is gone. A strong capture would not be seen by the garbage
	// collector.
	const TWeakObjectPtr<UQIRNMatch> Weak(this);
	FQIRNArsenal& Arsenal = Soldier->Arsenal;
	Arsenal.Targets = [Weak]() { return Weak.IsValid() ? Weak->GetAimTargets() : TArray<FQIRNAimTarget>(); };
	Arsenal.Fire = [Weak](const FString& GunId, const FVector& Origin, const FVector& Direction, bool bQuiet)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendFire(GunId, Origin, Direction, bQuiet);
		}
	};
	Arsenal.Hit = [Weak](const FQIRNAimTarget& Target, float Damage, bool bHeadshot, const FString& Weapon, const FVector& Point, bool bSplash,
					  const FString& Extra)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendHit(Target, Damage, bHeadshot, Weapon, Point, bSplash, Extra);
		}
	};
	Arsenal.Nade = [Weak](const FVector& Origin, const FVector& Velocity, const FString& Kind, float CookSeconds, int32 Pid)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendNade(Origin, Velocity, Kind, CookSeconds, Pid);
		}
	};
	Arsenal.Boom = [Weak](const FVector& Position, const FString& Kind, int32 Pid)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendBoom(Position, Kind, Pid);
		}
	};
	Arsenal.Cook = [Weak]()
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendCook();
		}
	};
	Arsenal.Stun = [Weak](const TArray<int32>& Ids, int32 Pid)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendStun(Ids, Pid);
		}
	};
	Arsenal.SelfSplash = [Weak](float Damage, const FString& Kind)
	{
		if (UQIRNMatch* Match = Weak.Get())
		{
			Match->SendSelfSplash(Damage, Kind);
		}
	};
	// This is a copy of the id, so the binding has to be made once the id is known.
	Arsenal.OwnerId = MyId;
}

TArray<FQIRNAimTarget> UQIRNMatch::GetAimTargets() const
{
	TArray<FQIRNAimTarget> Targets;
	for (const auto& Pair : Enemies)
	{
		const AQIRNPuppet* Puppet = Pair.Value.Puppet.Get();
		// Dead enemies keep their bodies for a while, but can no longer be aimed at.
		if (Pair.Value.bDead || !Puppet)
		{
			continue;
		}
		FQIRNAimTarget Target;
		Target.Id = Pair.Value.Id;
		Target.Kind = 1;
		// The place shown on screen is used, not the newest snapshot, so the player hits what they
		// see.
		Target.Position = Puppet->GetActorLocation();
		Target.Radius = 32.0f;
		Target.Height = 180.0f;
		Target.bHasHead = true;
		Target.HeadLocation = Puppet->GetHeadLocation();
		Targets.Add(Target);
	}
	for (const auto& Pair : Players)
	{
		const FQIRNRemotePlayer& Player = Pair.Value;
		const AQIRNPuppet* Puppet = Player.Puppet.Get();
		// Leaving out allies here means that the arsenal gets no target for them at all, so no hit
		// on them is found through this list.
		if (Player.Id == MyId || !Player.bAlive || !Puppet || IsAlly(Player))
		{
			continue;
		}
		FQIRNAimTarget Target;
		Target.Id = Player.Id;
		Target.Kind = 0;
		Target.Position = Puppet->GetActorLocation();
		Target.Radius = 32.0f;
		// A crouched player is 50 cm shorter, so shots above them miss.
		Target.Height = Puppet->bCrouched ? 130.0f : 180.0f;
		Target.bHasHead = true;
		Target.HeadLocation = Puppet->GetHeadLocation();
		Targets.Add(Target);
	}
	for (const auto& Pair : Entities)
	{
		const FQIRNRemoteEntity& Entity = Pair.Value;
		if (Entity.bFriendly)
		{
			continue;
		}
		// Every kind but 0 (a sentry) is a drone.
		const bool bDrone = Entity.Kind != 0;
		FQIRNAimTarget Target;
		Target.Id = Entity.Id;
		Target.Kind = 2;
		// A drone's position is its middle, so it is lowered by half its height of 50: at a height
		// of 300 it spans 275 to 325. A sentry's position is already its base.
		Target.Position = Entity.Position - FVector(0.0, 0.0, bDrone ? 25.0 : 0.0);
		Target.Radius = bDrone ? 45.0f : 35.0f;
		Target.Height = bDrone ? 50.0f : 110.0f;
		Targets.Add(Target);
	}
	return Targets;
}
