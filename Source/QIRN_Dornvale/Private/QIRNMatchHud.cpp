/*
 * Holds what the match HUD shows and lets it age. Other code pushes in kills, hits, banners and
 * XP, while NativeTick runs the timers down, drops old entries and eases the health bars towards
 * the health of the match set by BindMatch. OverData switches to the end screen: while it is set,
 * keys and clicks can restart or leave the match. ShowMatchOver sets it, and ResetForRestart or a
 * new BindMatch clears it.
 */
#include "QIRNMatchHud.h"
#include "Dom/JsonObject.h"
#include "Engine/Texture2D.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "QIRNGun.h"
#include "QIRNMatch.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "Styling/CoreStyle.h"

#include <cmath>

namespace
{
	// List limits and lifetimes, seconds.
	constexpr int32 FeedLimit = 6;
	constexpr int32 XpPopupLimit = 5;
	constexpr int32 MedalPopupLimit = 2;
	constexpr double FeedLife = 6.8;
	constexpr double XpPopupLife = 1.9;
	constexpr double MedalPopupLife = 2.5;
	constexpr float DamageIndicatorLife = 1.2f;
	constexpr float StrongHitMarker = 0.45f;
	constexpr float HitMarker = 0.22f;
	constexpr float ObjectiveBannerTime = 4.0f;

	// Damage flash and health bars.
	constexpr float FlashPerDamage = 0.025f;
	// Loss per second: a full flash is gone after two thirds of a second.
	constexpr float FlashFall = 1.5f;
	// Share of the remaining gap closed per second. At 60 frames a second the bar covers a third
	// of the gap each frame, and the trail below a twelfth.
	constexpr float HealthEase = 20.0f;
	constexpr float TrailEase = 5.0f;
	constexpr float DropThreshold = 0.5f;
	constexpr float TrailHold = 0.2f;
	constexpr float NoMatchHealth = 100.0f;

	// The UI scale: widget height over 1080 design units, times 1.15, held to 0.65..1.35.
	constexpr float DesignHeight = 1080.0f;
	constexpr float ScaleFactor = 1.15f;
	constexpr float MinScale = 0.65f;
	constexpr float MaxScale = 1.35f;

	// Font size in points of a design size: design pixels at 96 DPI.
	constexpr float PointsPerDesignUnit = 0.75f;


	template <typename T>
	void TrimFront(TArray<T>& List, int32 Limit)
	{
		// New entries are added at the end, so the front holds the oldest.
		while (List.Num() > Limit)
		{
			List.RemoveAt(0);
		}
	}

	// The entries' Time must be in seconds of the same clock as Now. Running backwards keeps the
	// remaining indexes valid after a removal.
	template <typename T>
	void RemoveOlderThan(TArray<T>& List, double Now, double Life)
	{
		for (int32 Index = List.Num() - 1; Index >= 0; --Index)
		{
			if (Now - List[Index].Time > Life)
			{
				List.RemoveAt(Index);
			}
		}
	}

	float FloorAtZero(float Value) { return FMath::Max(Value, 0.0f); }

	// Inclusive of the edges; an area without width or height (the cleared -1 one) holds nothing.
	bool IsInside(const FSlateRect& Area, const FVector2D& Point)
	{
		return Area.Right > Area.Left && Area.Bottom > Area.Top && Point.X >= Area.Left && Point.X <= Area.Right && Point.Y >= Area.Top &&
			   Point.Y <= Area.Bottom;
	}
}

UQIRNMatchHud::UQIRNMatchHud(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNMatchHud::NativeConstruct()
{
	Super::NativeConstruct();
	// The widget itself lets the mouse through during play; ShowMatchOver changes this so that
	// clicks arrive.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	LoadData();
}

void UQIRNMatchHud::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// A NaN delta would spread into HudTime and stay there, so it counts as no time at all, as
	// does a negative one.
	const float Dt = std::isfinite(InDeltaTime) ? FMath::Max(InDeltaTime, 0.0f) : 0.0f;
	HudTime += Dt;
	// A height of 1080 gives 1.15 and 720 gives about 0.77; from about 1268 upwards the scale
	// stays at 1.35.
	UiScale = FMath::Clamp(static_cast<float>(MyGeometry.GetLocalSize().Y) / DesignHeight * ScaleFactor, MinScale, MaxScale);

	HitMarkerTime = FloorAtZero(HitMarkerTime - Dt);
	DamageFlash = FloorAtZero(DamageFlash - FlashFall * Dt);
	BannerTime = FloorAtZero(BannerTime - Dt);
	ObjectiveTime = FloorAtZero(ObjectiveTime - Dt);
	StunTime = FloorAtZero(StunTime - Dt);
	// A negative value means that no respawn is running and must not be lifted to zero.
	if (RespawnSeconds > 0.0f)
	{
		RespawnSeconds = FloorAtZero(RespawnSeconds - Dt);
	}

	for (int32 Index = DamageIndicators.Num() - 1; Index >= 0; --Index)
	{
		DamageIndicators[Index].Life -= Dt;
		if (!(DamageIndicators[Index].Life > 0.0f))
		{
			DamageIndicators.RemoveAt(Index);
		}
	}

	// Feed lines and popups carry the clock time of their arrival and age by it, while the timers
	// above run on frame time.
	const double Now = FPlatformTime::Seconds();
	RemoveOlderThan(Feed, Now, FeedLife);
	RemoveOlderThan(XpPopups, Now, XpPopupLife);
	RemoveOlderThan(MedalPopups, Now, MedalPopupLife);

	const UQIRNMatch* Bound = Match.Get();
	TickHealth(Dt, Bound ? FloorAtZero(Bound->Hp) : NoMatchHealth);
	HandleEndScreenKeys();
}

void UQIRNMatchHud::HandleEndScreenKeys()
{
	UQIRNMatch* Bound = Match.Get();
	const AQIRNSoldier* Soldier = Bound ? Bound->GetLocalSoldier() : nullptr;
	// The keys come from the soldier's pressed actions, so without a soldier only the mouse
	// buttons work here.
	if (!OverData || !Bound || !Soldier)
	{
		return;
	}
	const TSet<FName>& Pressed = Soldier->PressedActions;
	if ((Pressed.Contains(TEXT("restart")) || Pressed.Contains(TEXT("uiAccept"))) && IsRestartAllowed())
	{
		Bound->SendRestart();
	}
	else if (Pressed.Contains(TEXT("uiBack")) || Pressed.Contains(TEXT("pause")))
	{
		// The player chose to leave, so no notice is passed on.
		Bound->LeaveMatch(FString());
	}
}

FReply UQIRNMatchHud::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	UQIRNMatch* Bound = Match.Get();
	if (!OverData || !Bound)
	{
		return FReply::Unhandled();
	}
	// The button areas are kept in the widget's local space, so the screen position is converted
	// first.
	const FVector2D Point = InGeometry.AbsoluteToLocal(InMouseEvent.GetScreenSpacePosition());
	if (IsInside(PlayAgainRect, Point) && IsRestartAllowed())
	{
		Bound->SendRestart();
		return FReply::Handled();
	}
	if (IsInside(MenuRect, Point))
	{
		Bound->LeaveMatch(FString());
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply UQIRNMatchHud::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	const FVector2D Point = InGeometry.AbsoluteToLocal(InMouseEvent.GetScreenSpacePosition());
	// 0 is the play again button, 1 the menu button and -1 neither.
	HoveredButton = IsInside(PlayAgainRect, Point) ? 0 : (IsInside(MenuRect, Point) ? 1 : -1);
	return FReply::Unhandled();
}

// A private room allows a restart at any time for whoever is in it; elsewhere only the host may,
// and only after the match is over.
bool UQIRNMatchHud::IsRestartAllowed() const
{
	const UQIRNMatch* Bound = Match.Get();
	return Bound && (Bound->bPrivate || (Bound->bIsHost && Bound->bOver));
}

void UQIRNMatchHud::BindMatch(UQIRNMatch* InMatch)
{
	Match = InMatch;
	Feed.Empty();
	XpPopups.Empty();
	MedalPopups.Empty();
	OverData.Reset();
}

// HealthShown follows the target quickly and HealthTrail lags behind to show the loss. For a drop
// from 100 to 60 at 0.05 s a tick, the bar reaches 60 at once and the trail is held at 100. After
// the hold the trail closes a quarter of the gap each tick, first to 90.
void UQIRNMatchHud::TickHealth(float DeltaSeconds, float Target)
{
	const float Shown = HealthShown;
	const float K = FMath::Min(HealthEase * DeltaSeconds, 1.0f);
	HealthShown = Shown + (Target - Shown) * K;
	// Compared with the value from before this tick's easing. While that is more than 0.5 above
	// the target, the hold is renewed, so the trail waits until the bar has nearly arrived.
	if (Target >= Shown - DropThreshold)
	{
		if (HealthTrailHold > 0.0f)
		{
			HealthTrailHold -= DeltaSeconds;
		}
		else
		{
			HealthTrail += (HealthShown - HealthTrail) * FMath::Min(TrailEase * DeltaSeconds, 1.0f);
		}
	}
	else
	{
		HealthTrailHold = TrailHold - DeltaSeconds;
	}
	// The trail may not lie below the bar, so healing pulls it up at once.
	if (HealthShown > HealthTrail)
	{
		HealthTrail = HealthShown;
	}
}

void UQIRNMatchHud::AddKill(const FString& KillerName, bool bKillerAlly, const FString& VictimName, bool bVictimAlly, const FString& WeaponId,
	bool bHeadshot, bool bInvolvesMe, bool bNoKiller)
{
	FQIRNFeedEntry Entry;
	Entry.Killer = KillerName;
	Entry.Victim = VictimName;
	Entry.Weapon = QIRNRules::GetWeaponDisplayName(WeaponId);
	Entry.bKillerAlly = bKillerAlly;
	Entry.bVictimAlly = bVictimAlly;
	Entry.bHeadshot = bHeadshot;
	Entry.bInvolvesMe = bInvolvesMe;
	Entry.bNoKiller = bNoKiller;
	Entry.Time = FPlatformTime::Seconds();
	Feed.Add(Entry);
	// A seventh entry pushes out the oldest, even if its time is not up.
	TrimFront(Feed, FeedLimit);
}

void UQIRNMatchHud::AddFeedLine(const FString& Text, const FString& Tag)
{
	FQIRNFeedEntry Entry;
	Entry.Text = Text;
	Entry.Tag = Tag;
	Entry.bTextLine = true;
	Entry.Time = FPlatformTime::Seconds();
	Feed.Add(Entry);
	TrimFront(Feed, FeedLimit);
}

void UQIRNMatchHud::ShowHitMarker(const FString& Kind)
{
	const bool bStrong = Kind.Equals(TEXT("kill"), ESearchCase::IgnoreCase) || Kind.Equals(TEXT("headshot"), ESearchCase::IgnoreCase);
	// A new hit replaces the running marker, so an ordinary hit right after a kill shortens it to
	// 0.22 s.
	HitMarkerTime = bStrong ? StrongHitMarker : HitMarker;
	HitMarkerKind = Kind;
}

void UQIRNMatchHud::AddDamageIndicator(float Amount, const FVector& Direction)
{
	if (std::isfinite(Amount))
	{
		// A hit of 25 adds 0.625, and a second one right after it reaches the limit of 1. An
		// amount that is not finite adds no flash, but its direction is still handled.
		DamageFlash = FMath::Clamp(DamageFlash + Amount * FlashPerDamage, 0.0f, 1.0f);
	}
	constexpr double Tiny = 0.0001;
	// A zero direction gives the flash alone, without an indicator.
	if (!(FMath::Abs(Direction.X) > Tiny || FMath::Abs(Direction.Y) > Tiny || FMath::Abs(Direction.Z) > Tiny))
	{
		return;
	}
	// Only the direction along the ground counts: (3, 4, 5) becomes (0.6, 0.8, 0). A hit from
	// straight above leaves Flat at zero and still adds an indicator.
	const double Square = Direction.X * Direction.X + Direction.Y * Direction.Y;
	FVector Flat(0.0, 0.0, 0.0);
	if (Square == 1.0)
	{
		Flat = FVector(Direction.X, Direction.Y, 0.0);
	}
	else if (Square >= 1e-8 && std::isfinite(Square))
	{
		const double Length = std::sqrt(Square);
		Flat = FVector(Direction.X / Length, Direction.Y / Length, 0.0);
	}
	DamageIndicators.Add(FQIRNDamageIndicator{Flat, DamageIndicatorLife});
}

void UQIRNMatchHud::ShowDeathCard(bool bShow, const FString& KillerName, bool bKillerAlly, bool bKillerBot, const FString& WeaponId, float KillerHp,
	const FString& Cause)
{
	bDeathCard = bShow;
	DeathKiller = KillerName;
	bDeathKillerAlly = bKillerAlly;
	bDeathKillerBot = bKillerBot;
	DeathWeapon = QIRNRules::GetWeaponDisplayName(WeaponId);
	DeathKillerHp = KillerHp;
	DeathCause = Cause;
}

void UQIRNMatchHud::SetRespawn(float Seconds, bool bLoadouts)
{
	// NaN is stored as -1, which the countdown in NativeTick leaves alone.
	RespawnSeconds = std::isnan(Seconds) ? -1.0f : Seconds;
	bRespawnLoadouts = bLoadouts;
	// The negated test catches NaN as well as negative times; both mean no respawn is pending, so
	// the death card closes.
	if (!(Seconds >= 0.0f))
	{
		bDeathCard = false;
	}
}

void UQIRNMatchHud::SetOutOfBounds(int32 Seconds)
{
	OutOfBoundsSeconds = Seconds;
	OutOfBoundsSince = FPlatformTime::Seconds();
}

void UQIRNMatchHud::SetObjective(const FString& Title, const FString& Text)
{
	ObjectiveTitle = Title;
	ObjectiveText = Text;
	ObjectiveTime = ObjectiveBannerTime;
}

// There is no queue: a new banner replaces the current one, even if that has time left.
void UQIRNMatchHud::ShowBanner(const FString& Text, float Seconds, const FString& Tag)
{
	BannerText = Text;
	BannerTag = Tag;
	BannerTime = Seconds;
}

void UQIRNMatchHud::AddXp(int32 Amount, const FString& Reason, const FString& MedalId)
{
	XpPopups.Add(FQIRNXpPopup{Amount, Reason, FPlatformTime::Seconds()});
	TrimFront(XpPopups, XpPopupLimit);
	const FString Name = MedalId.IsEmpty() ? FString() : QIRNRules::GetMedalName(MedalId);
	// A medal without a name in the rules shows its XP popup but no medal. The medal popup carries
	// the medal's own XP, not Amount.
	if (!MedalId.IsEmpty() && !Name.IsEmpty())
	{
		MedalPopups.Add(FQIRNMedalPopup{Name, QIRNRules::GetMedalXp(MedalId), FPlatformTime::Seconds()});
		TrimFront(MedalPopups, MedalPopupLimit);
	}
}

void UQIRNMatchHud::ShowMatchOver(const TSharedPtr<FJsonObject>& Over)
{
	if (!Over)
	{
		return;
	}
	OverData = Over;
	OverSince = FPlatformTime::Seconds();
	// From now on the widget itself can be clicked. The input mode below frees the cursor for the
	// buttons and still lets keys reach the game.
	SetVisibility(ESlateVisibility::Visible);
	if (APlayerController* Player = GetOwningPlayer())
	{
		Player->SetInputMode(FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false));
		Player->SetShowMouseCursor(true);
	}
}

void UQIRNMatchHud::ResetForRestart()
{
	// Without this data the end screen's keys and clicks are ignored again.
	OverData.Reset();
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

FSlateFontInfo UQIRNMatchHud::BoldFont(float N, int32 L) const
{
	// A design size of 20 at scale 1 gives 15 points, and the result does not go below 1. Without
	// a loaded face the engine's default bold font is used.
	const float Size = FMath::Max(N * UiScale * PointsPerDesignUnit, 1.0f);
	FSlateFontInfo Font = BoldFontFace ? FSlateFontInfo(BoldFontFace, Size) : FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), Size);
	Font.LetterSpacing = L;
	return Font;
}

FSlateFontInfo UQIRNMatchHud::RegularFont(float N, int32 L) const
{
	// Sized exactly as in BoldFont, so equal design sizes match in both weights.
	const float Size = FMath::Max(N * UiScale * PointsPerDesignUnit, 1.0f);
	FSlateFontInfo Font = RegularFontFace ? FSlateFontInfo(RegularFontFace, Size) : FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Size);
	Font.LetterSpacing = L;
	return Font;
}
