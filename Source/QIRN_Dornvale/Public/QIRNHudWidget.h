#pragma once

#include "CoreMinimal.h"
#include "QIRNFirstPersonUpkeep.h"
#include "QIRNHudLibrary.h"
#include "QIRNUiBase.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "QIRNHudWidget.generated.h"

class AActor;
class APawn;
class FProperty;
class UBorder;
class UCanvasPanelSlot;
class UHorizontalBox;
class UImage;
class UTextBlock;
class UTexture2D;
class UUserWidget;
class UVerticalBox;
class USizeBox;

// The heads-up display of the listen-server modes played with the shooter template's pawn: the
// objective, network chip and scoreboard, health with its trailing bar and damage vignette, the
// down notice, weapon and ammunition, crosshair and hit marker, button prompts and the end of the
// match. Built once in code; the match panels refresh every 0.2 s, the readouts every frame. The
// pawn and its weapon are read by member name at each use. It hides the template's own HUD and
// fades out while the template's menu is open; it never takes input.
UCLASS()
class UQIRNHudWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNHudWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The object's reflected property whose name equals Name once both lose their spaces,
	// ignoring case: own class first, then each base class; null when there is none.
	static FProperty* FindMemberLoose(const UObject* Object, const FString& Name);
	// The numeric member found loosely, as a double; Default when there is none.
	static double GetNumberLoose(const UObject* Object, const FString& Name, double Default);
	// The HUD texture "/Game/QIRN/FPS/UI/<Name>"; null when it is missing.
	static UTexture2D* LoadUiTexture(const FString& Name);

private:
	UPROPERTY(Transient)
	TObjectPtr<UImage> Vignette;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> CrossRoot;

	// The crosshair's top, bottom, left and right bars and its dot.
	UPROPERTY(Transient)
	TArray<TObjectPtr<UCanvasPanelSlot>> CrossBars;
	UPROPERTY(Transient)
	TObjectPtr<UImage> HitMarker;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjKicker;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjMain;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjSub;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> ObjBar;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> NetChip;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> NetChipBox;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> ScoreBox;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> ScorePanel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> HpValue;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> HpName;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> HpTrail;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> HpBar;
	UPROPERTY(Transient)
	TObjectPtr<UBorder> HpFill;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> WeaponPanel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> WeaponName;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> AmmoValue;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> AmmoMax;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> AmmoWarn;
	// One pip per round of the magazine, at most 30.
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> Pips;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> PromptBox;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> DownPanel;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> EndPanel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> EndKicker;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> EndTitle;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> EndSub;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> EndStats;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> EndPrompt;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> HudRoot;

public:
	// Length of the trailing (recent damage) health bar, as a fraction of the track.
	float TrailFrac = 1.0f;
	// Health seen on the previous frame; negative before the first.
	float LastHp = -1.0f;
	// Strength of the damage vignette, 0 to 1.
	float DamageFlash = 0.0f;
	// Smoothed crosshair spread in pixels.
	float Spread = 0.0f;
	// Seconds to the next refresh of the match panels.
	float RefreshTimer = 0.0f;
	// Frame time summed since construction; drives the pulses.
	float Clock = 0.0f;
	// Pips built; -1 before the first weapon.
	int32 PipCount = -1;
	FString PromptSignature;
	// The prompt list of the last refresh, with the label, icon and pressed amount of each row.
	TArray<FQIRNButtonPrompt> Prompts;
	TArray<TWeakObjectPtr<UTextBlock>> PromptLabels;
	TArray<TWeakObjectPtr<UImage>> PromptIcons;
	TArray<float> PromptPress;
	FString ScoreSignature;
	bool bEndShown = false;
	// The template's HUD widget, whose "MenuOpen" fades this one out.
	TWeakObjectPtr<UUserWidget> TemplateHud;
	// The pawn and weapon the first-person upkeep last saw, and its refresh passes.
	FQIRNFirstPersonUpkeep FirstPersonUpkeep;

protected:
	void NativeOnInitialized() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	// Value moved towards Target at Rate per second; within 0.0001 it snaps to Target.
	static float Approach(float Value, float Target, float Rate, float DeltaSeconds);

	void BuildTree();
	void HideTemplateHud();
	void UpdateMenuFade(float DeltaSeconds);

	void UpdateStatus();
	void UpdateScoreboard();
	void UpdatePrompts();
	void UpdatePromptHighlight(float DeltaSeconds);
	void UpdateEndPanel();
	void AddEndStat(const FString& Label, const FString& Value);

	void UpdateVitals(float DeltaSeconds);
	void UpdateCrosshair(float DeltaSeconds);

	// The template pawn's first-person set-up for the owning player, every frame.
	void MaintainPawnSetup();
	void MaintainFirstPersonView();
};
