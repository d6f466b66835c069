#pragma once

#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "PlayerController.generated.h"

class AHUD;
class UPlayerInput;
struct FKey;
class APlayerCameraManager;
class SWidget;
class ULocalPlayer;
class UNetConnection;
class UPlayer;

enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen
};

// What input goes to: the game, the interface or both. Controllers record the last mode set.
struct FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	virtual const TCHAR* GetDebugDisplayName() const = 0;
};

struct FInputModeGameOnly : public FInputModeDataBase
{
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown)
	{
		bConsumeCaptureMouseDown = InConsumeCaptureMouseDown;
		return *this;
	}
	const TCHAR* GetDebugDisplayName() const override { return TEXT("GameOnly"); }
	bool bConsumeCaptureMouseDown = true;
};

struct FInputModeUIOnly : public FInputModeDataBase
{
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	const TCHAR* GetDebugDisplayName() const override { return TEXT("UIOnly"); }
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
};

struct FInputModeGameAndUI : public FInputModeDataBase
{
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}
	const TCHAR* GetDebugDisplayName() const override { return TEXT("GameAndUI"); }
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
};

// The controller of a human player: its local player, view, HUD, cursor and input mode.
UCLASS()
class APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	uint8 bShowMouseCursor : 1;

	UPROPERTY()
	TObjectPtr<UPlayer> Player;

	UPROPERTY()
	TObjectPtr<AHUD> MyHUD;

	UPROPERTY()
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;

	// The key states; made with the controller.
	UPROPERTY()
	TObjectPtr<UPlayerInput> PlayerInput;

	// Input from the viewport into the key states; false without them. Repeats change nothing.
	virtual bool InputKey(const FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad);
	virtual bool InputAxis(const FKey Key, float Delta, bool bGamepad);

	bool IsInputKeyDown(const FKey& Key) const;
	// Pressed in this frame.
	bool WasInputKeyJustPressed(const FKey& Key) const;
	float GetInputAnalogKeyState(const FKey& Key) const;

	// The controller's tick after its input was processed.
	virtual void PlayerTick(float DeltaTime) {}
	void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

	// The connection this controller's player plays through: on the server the client's, on the
	// client the connection to the server; null for a player of this machine.
	UNetConnection* NetConnection = nullptr;
	UNetConnection* GetNetConnection() const override;

	virtual bool ShouldShowMouseCursor() const { return bShowMouseCursor; }
	void SetShowMouseCursor(bool bShow) { bShowMouseCursor = bShow; }

	virtual void SetInputMode(const FInputModeDataBase& InData);
	// "GameOnly", "UIOnly" or "GameAndUI" after SetInputMode; empty before.
	const FString& GetCurrentInputModeDebugString() const { return CurrentInputModeDebugString; }

	void SetPlayer(UPlayer* InPlayer);
	ULocalPlayer* GetLocalPlayer() const;
	AHUD* GetHUD() const { return MyHUD; }
	template<class T>
	T* GetHUD() const
	{
		return Cast<T>(MyHUD);
	}
	// Spawns the HUD of the class for this controller.
	void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);

	// The camera manager's view target; see APlayerCameraManager::SetViewTarget.
	virtual void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.0f, enum EViewTargetBlendFunction BlendFunc = VTBlend_Linear,
		float BlendExp = 0.0f, bool bLockOutgoing = false);
	AActor* GetViewTarget() const;

	// The camera manager's view when there is one, else the controller's.
	void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	// Sets the control rotation on the owning client (here when this controller is local).
	UFUNCTION(Client, Reliable)
	void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false);
	virtual void AddYawInput(float Val);
	virtual void AddPitchInput(float Val);
	virtual void AddRollInput(float Val);

	// Pauses or unpauses through the game mode; false when it refuses.
	virtual bool SetPause(bool bPause);
	bool IsPaused() const;

	bool IsLocalController() const override;

	void PostInitializeComponents() override;

protected:
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

	FString CurrentInputModeDebugString;
};
