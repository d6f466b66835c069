#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "InputCoreTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Tickable.h"
#include "QIRNWebUi.generated.h"

class FQIRNWebUiPadInput;
class SWebBrowser;
class UQIRNWebBridge;
class UQIRNWebUiOverlay;
class UWorld;

// The site's menu page in the embedded browser, over the game viewport at z-order 80: the main
// menu on the menu map (view "menu") and the in-match menu of a crossplay match (view "pause").
// One browser per game instance, made on first use; its page talks to the game through the
// bridge bound as "qirn". Only a page of the menu's own origin is answered and navigated to.
UCLASS()
class UQIRNWebUi : public UGameInstanceSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	// The page host of the object's game instance; null when there is none.
	static UQIRNWebUi* Get(const UObject* WorldContextObject);

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
	// Reports the overlay to the garbage collection: it is not a reflected member.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	virtual void Tick(float DeltaTime) override;
	virtual ETickableTickType GetTickableTickType() const override;
	virtual bool IsTickable() const override;
	virtual bool IsTickableWhenPaused() const override { return true; }
	virtual TStatId GetStatId() const override { return TStatId(); }

	// Shows the page as the main menu; false (nothing changed) when the page cannot be used, the
	// command line asks for the menu built in code, or no browser could be made.
	bool ShowMenu();
	// Shows the page as the in-match menu; nothing only when no browser can be made.
	void ShowPause();
	// Hides the page and takes the keyboard from it.
	void Hide();
	// Opens a page of the in-match menu ("class", ...).
	void SendPausePage(const FString& Page);

	// One message of the page (the bridge's Call).
	void HandleMessage(const TSharedPtr<FJsonObject>& Message);
	// The hello answer, as JSON text; marks the page ready.
	FString BuildHello();
	// Sends the event to the page: Fields (or an empty object) with "e" added last, only while
	// the page is ready.
	void Send(const FString& Event, const TSharedPtr<FJsonObject>& Fields = nullptr);
	void SendMatchState();
	// A pad button or direction going down (bPressed) or up.
	void SendPad(const FString& Name, bool bPressed);
	// The end of a quick-hide key capture the page started: "qh" with the outcome and the saved
	// key's label.
	void OnQuickHideCaptured(bool bOk, const FString& Message);
	// One player setting from the page; nothing without a value or for an unknown key.
	void ApplySetting(const FString& Key, const TSharedPtr<FJsonValue>& Value);
	// The page name of a gamepad key; empty for keys without one.
	static FString GetPadButtonName(const FKey& Key);

	// Whether the page at Url may talk to the game and be navigated to: the menu address's own
	// origin (scheme, host and port).
	bool IsTrustedPage(const FString& Url) const;
	// The menu page's address: QIRNMenuUrl= whole, else the site URL followed by /play/app.html.
	FString GetMenuUrl() const;

	TSharedPtr<SWebBrowser> Browser;
	TObjectPtr<UQIRNWebUiOverlay> Overlay;
	TWeakObjectPtr<UWorld> AttachedWorld;
	FString View = TEXT("menu");
	bool bVisible = false;
	bool bPageReady = false;
	bool bUnavailable = false;
	double CreatedAt = 0.0;
	double MatchStateTimer = 0.0;
	FString HeldPadButton;
	float PadRepeatTimer = 0.0f;
	FString InviteSignature;
	TSharedPtr<FQIRNWebUiPadInput> PadInput;

private:
	UPROPERTY(Transient)
	TObjectPtr<UQIRNWebBridge> Bridge;

	void CreateBrowser();
	void AttachToWorld();
	// Overlay visible and hit-testable, or collapsed.
	void SetOverlayShown(bool bShown);
	UWorld* GetCurrentWorld() const;
	// Sends the invite list when it changed since it was last sent.
	void SendInvitesIfChanged();
	void CloseInMatchMenu();
	// "play": a match set-up from the page's fields.
	void StartMatchFromPage(const TSharedPtr<FJsonObject>& Message);
	void SendClassFromPage(const TSharedPtr<FJsonObject>& Message);
	// "open": the address in the system's browser when it is a safe one.
	void OpenFromPage(const FString& Url);
};
