#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/SlateRect.h"
#include "Styling/SlateBrush.h"
#include "QIRNMatchHud.generated.h"

class AQIRNSoldier;
class FJsonObject;
class UQIRNMatch;
class UTexture2D;
struct FQIRNHudPainter;
struct FQIRNScoreRow;
struct FQIRNWeaponSlot;

// One line of the kill feed: a kill (the first three strings and five flags) or a plain line
// (Text and Tag).
struct FQIRNFeedEntry
{
	FString Killer;
	FString Victim;
	FString Weapon;
	FString Text;
	FString Tag;
	bool bKillerAlly = false;
	bool bVictimAlly = false;
	bool bHeadshot = false;
	bool bInvolvesMe = false;
	bool bNoKiller = false;
	bool bTextLine = false;
	// Platform seconds when added.
	double Time = 0.0;
};

struct FQIRNXpPopup
{
	int32 Amount = 0;
	FString Reason;
	double Time = 0.0;
};

struct FQIRNMedalPopup
{
	FString Name;
	int32 Xp = 0;
	double Time = 0.0;
};

struct FQIRNDamageIndicator
{
	// A horizontal unit vector, or zero.
	FVector Direction;
	float Life = 0.0f;
};

// One minimap layer: its height band (metres, Y0 <= h < Y1) and ground rectangle (engine X and Y
// in metres).
struct FQIRNMapLayer
{
	float Y0 = 0.0f;
	float Y1 = 0.0f;
	double MinX = 0.0;
	double MinY = 0.0;
	double MaxX = 0.0;
	double MaxY = 0.0;
};

// The crossplay match's HUD: a widget without children that paints itself from its own state
// and the match's. Its fonts, icon atlas and minimap come from the data folder once per process.
UCLASS()
class UQIRNMatchHud : public UUserWidget
{
	GENERATED_BODY()

public:
	UQIRNMatchHud(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// What the match calls.
	// Binds the HUD to the match; empties the feed and popups and closes the end screen.
	void BindMatch(UQIRNMatch* InMatch);
	void AddKill(const FString& KillerName, bool bKillerAlly, const FString& VictimName, bool bVictimAlly, const FString& WeaponId, bool bHeadshot,
		bool bInvolvesMe, bool bNoKiller);
	void AddFeedLine(const FString& Text, const FString& Tag);
	void ShowHitMarker(const FString& Kind);
	void AddDamageIndicator(float Amount, const FVector& Direction);
	void ShowDeathCard(bool bShow, const FString& KillerName, bool bKillerAlly, bool bKillerBot, const FString& WeaponId, float KillerHp,
		const FString& Cause);
	void SetRespawn(float Seconds, bool bLoadouts);
	void SetKillcam(bool bOn) { bKillcam = bOn; }
	void SetOutOfBounds(int32 Seconds);
	void SetObjective(const FString& Title, const FString& Text);
	void ShowBanner(const FString& Text, float Seconds, const FString& Tag);
	void AddXp(int32 Amount, const FString& Reason, const FString& MedalId);
	// Opens the end screen on the room's "over" message (nothing for a null one): the widget
	// takes the mouse, the player gets game-and-UI input and the cursor.
	void ShowMatchOver(const TSharedPtr<FJsonObject>& Over);
	// Closes the end screen.
	void ResetForRestart();

	// Fonts at design size N and letter spacing L: the HUD's faces, else the default font.
	FSlateFontInfo BoldFont(float N, int32 L) const;
	FSlateFontInfo RegularFont(float N, int32 L) const;

	// The HUD's state; the match writes StunTime and StunDuration itself.
	TWeakObjectPtr<UQIRNMatch> Match;
	TArray<FQIRNFeedEntry> Feed;
	TArray<FQIRNXpPopup> XpPopups;
	TArray<FQIRNMedalPopup> MedalPopups;
	TArray<FQIRNDamageIndicator> DamageIndicators;
	float HitMarkerTime = 0.0f;
	FString HitMarkerKind;
	float DamageFlash = 0.0f;
	float HealthTrail = 100.0f;
	float HealthTrailHold = 0.0f;
	float HealthShown = 100.0f;
	FString BannerText;
	FString BannerTag;
	float BannerTime = 0.0f;
	FString ObjectiveTitle;
	FString ObjectiveText;
	float ObjectiveTime = 0.0f;
	int32 OutOfBoundsSeconds = -1;
	double OutOfBoundsSince = 0.0;
	bool bDeathCard = false;
	FString DeathKiller;
	FString DeathWeapon;
	FString DeathCause;
	bool bDeathKillerAlly = false;
	bool bDeathKillerBot = false;
	float DeathKillerHp = 0.0f;
	float RespawnSeconds = -1.0f;
	bool bRespawnLoadouts = false;
	bool bKillcam = false;
	float StunTime = 0.0f;
	float StunDuration = 1.0f;
	// The "over" message while the end screen is open, and when it opened (platform seconds).
	TSharedPtr<FJsonObject> OverData;
	double OverSince = 0.0;
	float UiScale = 1.0f;
	float HudTime = 0.0f;
	// The end-screen buttons in local units; every drawn frame clears them and the end screen
	// writes the ones it draws. An area without width or height is no button.
	mutable FSlateRect PlayAgainRect;
	mutable FSlateRect MenuRect;
	// -1 none, 0 PLAY AGAIN, 1 MENU.
	int8 HoveredButton = -1;

	// The loaded data.
	TSharedPtr<const FCompositeFont> BoldFontFace;
	TSharedPtr<const FCompositeFont> RegularFontFace;
	TArray<FQIRNMapLayer> MapLayerInfo;
	TMap<FString, int32> IconIndex;
	int32 IconColumns = 10;
	FSlateBrush IconBrush;
	FSlateBrush BoxBrush;
	FSlateBrush VignetteBrush;

protected:
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

private:
	// What every section of one paint reads.
	struct FPaintFrame
	{
		const UQIRNMatch& Match;
		const AQIRNSoldier& Soldier;
		float Width = 0.0f;
		float Height = 0.0f;
		// Platform seconds.
		double Now = 0.0;
		bool bGamepad = false;
		bool bKillcamPlaying = false;
		FString ModeKind;
		// Null without a valid current slot.
		const FQIRNWeaponSlot* Slot = nullptr;
		FRotator ViewRotation;
		FVector ViewDirection;
	};

	// Restart is the room's choice: allowed in a private room, or for the host once it is over.
	bool IsRestartAllowed() const;
	// The end-screen keys of this frame: restart (when allowed) or leave.
	void HandleEndScreenKeys();

	// Names over the other players, and the markers over the flags and the mission target; a
	// world point in widget units through the owning player's view (false when it cannot be).
	void PaintNameplates(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintWorldMarkers(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	bool ToWidget(const FVector& Point, const FQIRNHudPainter& Painter, FVector2D& OutPoint) const;

	// The minimap (heading up, 70 m across) and the compass strip. A world point in centimetres
	// on the minimap of the player at Foot facing Yaw (radians), and a minimap point held inside
	// the square's edge.
	void PaintMinimap(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintCompass(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	static FVector2D ProjectToMinimap(const FVector& Point, const FVector& Foot, float Yaw, float Scale);
	static FVector2D ClampToMinimap(const FVector2D& Point, float Scale);

	// The top bar by mode kind, and the mission step at the left.
	void PaintTopBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintTeamBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintFlagChips(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintDuelBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintObjectivePanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	// True when it drew the panel.
	bool PaintMissionPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;

	// The kill feed under the minimap (lower when the mission panel is there), the health bar
	// with the player's rank and name and the killstreak slots above them, and the grenades,
	// ammunition and weapon at the bottom right.
	void PaintKillFeed(const FQIRNHudPainter& Painter, const FPaintFrame& Frame, bool bUnderMission) const;
	void PaintHealthPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintStreakSlots(const FQIRNHudPainter& Painter, const FPaintFrame& Frame, float IdentityTop) const;
	void PaintWeaponPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;

	// Combat feedback and centre messages: the damage vignette, the stun flash, the scope mask,
	// the crosshair, the hit marker, damage arcs, popups, the action prompt, and the centre,
	// objective and out-of-bounds banners.
	void PaintDamageVignette(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintStunFlash(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintScopeMask(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintCrosshair(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintHitMarker(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintDamageArcs(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintPopups(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintActionPrompt(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintBanners(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;

	// The killcam frame, the death card, the countdown before the match and the scoreboard.
	void PaintKillcamFrame(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintDeathCard(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintPregame(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	void PaintScoreboard(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	// One scoreboard row at Top; values end at ColumnRight of their column.
	void PaintScoreRow(const FQIRNHudPainter& Painter, const FQIRNScoreRow& Entry, float Left, float InnerWidth, float Top, float RowHeight, bool bCaptures,
		const TFunctionRef<float(int32)>& ColumnRight) const;

	// The end screen over everything; it writes the areas of the buttons it draws.
	void PaintEndScreen(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const;
	// A muted label at Left and its value ending at Right.
	void PaintStatLine(const FQIRNHudPainter& Painter, const FString& Label, const FString& Value, float Left, float Right, float Top,
		const FSlateFontInfo& Font) const;
	// One end-screen button with its key chip; answers its area.
	FSlateRect PaintEndButton(const FQIRNHudPainter& Painter, const FString& Label, const FString& Key, bool bPrimary, bool bHovered, float Left,
		float Top) const;

	// Loads the fonts, icon atlas, minimap layers and vignette once: a missing or broken file
	// leaves only its part empty.
	void LoadData();
	void LoadIcons(const FString& DataDir);
	void LoadMinimap(const FString& DataDir);
	void TickHealth(float DeltaSeconds, float Target);

	UPROPERTY(Transient)
	TObjectPtr<UTexture2D> Icons;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UTexture2D>> MapLayers;
	UPROPERTY(Transient)
	TObjectPtr<UTexture2D> VignetteTex;

	bool bDataLoaded = false;
};
