/*
 * Shows a browser page as the main and pause menu, and falls back to the native main menu when the
 * page cannot be had. ShowMenu and ShowPause create the browser and its overlay on first use,
 * attach them to the current world's viewport and tell the page its view. Tick then reattaches
 * after a world change, watches the load timeout and sends match state, invites and pad repeats.
 * bPageReady gates what is sent to the page, bUnavailable stops a new browser from being made, and
 * View and bVisible hold what is on screen.
 */
#include "QIRNWebUi.h"

#include "Blueprint/GameViewportWidgets.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "IWebBrowserSingleton.h"
#include "Misc/CommandLine.h"
#include "Misc/NetworkUrl.h"
#include "Misc/Parse.h"
#include "QIRNMatch.h"
#include "QIRNNativeMenu.h"
#include "QIRNOnline.h"
#include "QIRNPlayerSettings.h"
#include "QIRNWebBridge.h"
#include "QIRNWebUiOverlay.h"
#include "QIRNWebUiPadInput.h"
#include "SWebBrowser.h"
#include "WebBrowserModule.h"

namespace
{
	constexpr int32 OverlayZOrder = 80;
	// Counted from CreatedAt: a page that has not reported in by then counts as unavailable.
	constexpr double PageTimeoutSeconds = 20.0;
	constexpr double MatchStateSeconds = 1.0;
	constexpr float PadRepeatSeconds = 0.12f;
	// A held direction is sent at once, again after 0.38 s and then every 0.12 s, so at about 0,
	// 0.38, 0.50 and 0.62 s.
	constexpr float PadFirstRepeatSeconds = 0.38f;
	constexpr int32 BrowserFrameRate = 60;
	const TCHAR* const MenuPagePath = TEXT("/play/app.html");
	// The site used when there are no online services.
	const TCHAR* const DefaultSiteUrl = TEXT("https://play.vantorel.net");

	bool IsDirection(const FString& Name)
	{
		return Name == TEXT("up") || Name == TEXT("down") || Name == TEXT("left") || Name == TEXT("right");
	}

	// The origin of an address (a fragment does not change it); false when it is not one.
	bool ParseOrigin(const FString& Url, FNetworkUrl& Out)
	{
		FString Address = Url;
		int32 Hash = INDEX_NONE;
		if (Address.FindChar(TEXT('#'), Hash))
		{
			Address.LeftInline(Hash);
		}
		return FNetworkUrl::Parse(Address, Out) && (Out.Scheme == TEXT("http") || Out.Scheme == TEXT("https"));
	}
}

UQIRNWebUi* UQIRNWebUi::Get(const UObject* WorldContextObject)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UQIRNWebUi>() : nullptr;
}

void UQIRNWebUi::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	QIRNPlayerSettings::Load();
	if (FSlateApplication::IsInitialized())
	{
		PadInput = MakeShared<FQIRNWebUiPadInput>(this);
		// Index 0 puts the processor ahead of the others. It stays registered while the menu is
		// hidden and then lets events through.
		FSlateApplication::Get().RegisterInputPreProcessor(PadInput, 0);
	}
}

void UQIRNWebUi::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	// Reported to the garbage collector so that the overlay stays alive even while it is in no
	// viewport.
	Collector.AddReferencedObject(static_cast<UQIRNWebUi*>(InThis)->Overlay, InThis);
}

void UQIRNWebUi::Deinitialize()
{
	if (PadInput.IsValid() && FSlateApplication::IsInitialized())
	{
		// Slate holds its own shared reference, so resetting PadInput alone would leave the
		// processor receiving input.
		FSlateApplication::Get().UnregisterInputPreProcessor(PadInput);
	}
	PadInput.Reset();
	if (Browser.IsValid())
	{
		Browser->SetKeyboardFocus(false);
	}
	if (Overlay)
	{
		Overlay->RemoveFromParent();
		// The overlay object can live on until garbage collection, so it has to give up its share
		// of the browser here.
		Overlay->Browser.Reset();
	}
	AttachedWorld.Reset();
	Browser.Reset();
	Overlay = nullptr;
	Super::Deinitialize();
}

bool UQIRNWebUi::IsTickable() const
{
	// The class default object is a template and must not tick.
	return !IsTemplate();
}

ETickableTickType UQIRNWebUi::GetTickableTickType() const
{
	return IsTemplate() ? ETickableTickType::Never : ETickableTickType::Always;
}

UWorld* UQIRNWebUi::GetCurrentWorld() const
{
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

FString UQIRNWebUi::GetMenuUrl() const
{
	FString Url;
	// An address on the command line replaces the whole menu address, and IsTrustedPage then takes
	// its origin from it too.
	if (FParse::Value(FCommandLine::Get(), TEXT("QIRNMenuUrl="), Url))
	{
		return Url;
	}
	UGameInstance* GameInstance = GetGameInstance();
	const UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
	FString Site = Online ? Online->SiteUrl : FString(DefaultSiteUrl);
	if (Site.EndsWith(TEXT("/")))
	{
		// Without this the joined address would contain "//play/app.html". One trailing slash is
		// removed.
		Site.LeftChopInline(1);
	}
	return Site + MenuPagePath;
}

bool UQIRNWebUi::IsTrustedPage(const FString& Url) const
{
	FNetworkUrl Menu;
	FNetworkUrl Page;
	// Path and query are not compared, so other pages of the menu's site pass, while a different
	// scheme, host or port fails. An address that does not parse fails as well.
	return ParseOrigin(GetMenuUrl(), Menu) && ParseOrigin(Url, Page) && Menu.Scheme == Page.Scheme && Menu.Host == Page.Host && Menu.Port == Page.Port;
}

// Does nothing once a browser exists or after a failure, so ShowMenu and ShowPause can call it
// each time. Browser is set only near the end, which is why they test it afterwards to learn
// whether there is one.
void UQIRNWebUi::CreateBrowser()
{
	if (Browser.IsValid() || bUnavailable)
	{
		return;
	}
	if (!Bridge)
	{
		// The bridge finds its host through its outer, so the outer has to be this object.
		Bridge = NewObject<UQIRNWebBridge>(this);
	}
	if (!IWebBrowserModule::IsAvailable() || !IWebBrowserModule::Get().IsWebModuleAvailable() || !IWebBrowserModule::Get().GetSingleton())
	{
		bUnavailable = true;
		return;
	}
	CreatedAt = FPlatformTime::Seconds();

	// The callbacks may run after this subsystem is gone, hence the weak pointer.
	const TWeakObjectPtr<UQIRNWebUi> Weak(this);
	TSharedPtr<SWebBrowser> NewBrowser = MakeShared<SWebBrowser>();
	NewBrowser->Construct(SWebBrowser::FArguments()
		.InitialURL(GetMenuUrl())
		.ShowControls(false)
		.ShowAddressBar(false)
		.ShowErrorMessage(false)
		.ShowInitialThrobber(false)
		.SupportsTransparency(true)
		.BackgroundColor(FColor(0, 0, 0, 0))
		.BrowserFrameRate(BrowserFrameRate)
		.SupportsThumbMouseButtonNavigation(true)
		.OnLoadError(FOnWebBrowserLoadError::CreateLambda([Weak]()
		{
			// An error gives up on the page only before it has reported in; a later one leaves the
			// running page alone.
			if (UQIRNWebUi* Host = Weak.Get(); Host && !Host->bPageReady)
			{
				Host->bUnavailable = true;
			}
		}))
		.OnConsoleMessage(FOnWebBrowserConsoleMessage::CreateLambda([](const FString&, const FString&, int32, EWebBrowserConsoleLogSeverity) {}))
		// Pages of other origins are never loaded: they would get the bridge.
		.OnBeforeNavigation(FOnBeforeWebBrowse::CreateLambda([Weak](const FString& Url)
		{
			const UQIRNWebUi* Host = Weak.Get();
			// True cancels the navigation, which is also the answer when the host is gone.
			return !Host || !Host->IsTrustedPage(Url);
		})));
	if (!NewBrowser->HasWindow())
	{
		bUnavailable = true;
		return;
	}
	// Bound permanently, so the object is still there after the browser loads another page.
	NewBrowser->BindUObject(TEXT("qirn"), Bridge, true);
	Browser = NewBrowser;
	Overlay = NewObject<UQIRNWebUiOverlay>(this);
	Overlay->Browser = Browser;
	SetOverlayShown(false);
}

void UQIRNWebUi::SetOverlayShown(bool bShown)
{
	if (Overlay)
	{
		Overlay->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

// Puts the overlay into the current world's viewport, once per world. AttachedWorld is set only
// when that is done, so while the player controller does not exist yet, Tick tries again each
// frame.
void UQIRNWebUi::AttachToWorld()
{
	UWorld* World = GetCurrentWorld();
	UGameInstance* GameInstance = GetGameInstance();
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!World || !GameInstance || !GameInstance->GetGameViewportClient() || !Overlay || World == AttachedWorld.Get() || !Player)
	{
		return;
	}
	Overlay->RemoveFromParent();
	Overlay->SetOwningPlayer(Player);
	Overlay->AddToViewport(OverlayZOrder);
	AttachedWorld = World;
}

bool UQIRNWebUi::ShowMenu()
{
	if (bUnavailable || QIRNNativeMenu::IsRequested())
	{
		return false;
	}
	CreateBrowser();
	if (!Browser.IsValid())
	{
		return false;
	}
	// Set before sending because BuildHello reads it: if the page is not ready, Send drops the
	// event below and the page learns its view from the hello.
	View = TEXT("menu");
	AttachToWorld();
	bVisible = true;
	SetOverlayShown(true);
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField(TEXT("view"), View);
	Send(TEXT("view"), Fields);
	UWorld* World = GetCurrentWorld();
	if (APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr)
	{
		Player->SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
		Player->SetShowMouseCursor(true);
	}
	Browser->SetKeyboardFocus(true);
	return true;
}

void UQIRNWebUi::ShowPause()
{
	CreateBrowser();
	if (!Browser.IsValid())
	{
		return;
	}
	View = TEXT("pause");
	AttachToWorld();
	bVisible = true;
	SetOverlayShown(true);
	// The match state goes out before the view change, so the page has current rows when it
	// switches to the pause view.
	SendMatchState();
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField(TEXT("view"), View);
	Send(TEXT("view"), Fields);
	UWorld* World = GetCurrentWorld();
	if (APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr)
	{
		// Unlike the main menu's UI-only mode, this one still lets the game receive input that the
		// UI does not take.
		Player->SetInputMode(FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false));
		Player->SetShowMouseCursor(true);
	}
	Browser->SetKeyboardFocus(true);
}

// Input mode and cursor stay as they are; inside a match CloseInMatchMenu also has the controller
// close its side.
void UQIRNWebUi::Hide()
{
	bVisible = false;
	SetOverlayShown(false);
	if (Browser.IsValid())
	{
		Browser->SetKeyboardFocus(false);
	}
}

void UQIRNWebUi::SendPausePage(const FString& Page)
{
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField(TEXT("page"), Page);
	Send(TEXT("pausepage"), Fields);
}

void UQIRNWebUi::Tick(float DeltaTime)
{
	UWorld* World = GetCurrentWorld();
	if (!World || !Overlay)
	{
		return;
	}
	UGameInstance* GameInstance = GetGameInstance();
	if (World != AttachedWorld.Get() && GameInstance && GameInstance->GetGameViewportClient())
	{
		AttachedWorld.Reset();
		AttachToWorld();
		SetOverlayShown(bVisible);
	}
	if (!bPageReady && !bUnavailable && FPlatformTime::Seconds() - CreatedAt > PageTimeoutSeconds)
	{
		bUnavailable = true;
	}
	if (bUnavailable)
	{
		if (!bVisible)
		{
			return;
		}
		if (View == TEXT("menu"))
		{
			// Hide clears bVisible, so the native menu is asked for once and not every frame.
			Hide();
			if (UQIRNOnline* Online = UQIRNOnline::Get(World))
			{
				Online->ShowNativeMenu();
			}
		}
	}
	if (!bVisible)
	{
		return;
	}
	if (View == TEXT("menu") && UQIRNMatch::GetActive(World))
	{
		Hide();
		return;
	}
	if (View == TEXT("pause"))
	{
		MatchStateTimer -= DeltaTime;
		if (MatchStateTimer <= 0.0)
		{
			MatchStateTimer = MatchStateSeconds;
			SendMatchState();
		}
	}
	SendInvitesIfChanged();
	if (!HeldPadButton.IsEmpty() && bPageReady)
	{
		PadRepeatTimer -= DeltaTime;
		if (PadRepeatTimer <= 0.0f)
		{
			PadRepeatTimer = PadRepeatSeconds;
			TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
			Fields->SetStringField(TEXT("b"), HeldPadButton);
			Send(TEXT("pad"), Fields);
		}
	}
}

// Compares ids only: invites 4 and 9 give "4,9,", and the list is sent when that text differs from
// the last one sent. When the last invite goes, the text becomes empty and an empty list is sent.
// The signature is stored only once the page is ready, so invites that came earlier still go out.
void UQIRNWebUi::SendInvitesIfChanged()
{
	UGameInstance* GameInstance = GetGameInstance();
	const UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
	if (!Online)
	{
		return;
	}
	FString Signature;
	TArray<TSharedPtr<FJsonValue>> List;
	for (const FQIRNInvite& Invite : Online->Invites)
	{
		Signature += FString::FromInt(Invite.Id) + TEXT(",");
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetNumberField(TEXT("id"), Invite.Id);
		Entry->SetStringField(TEXT("from"), Invite.From);
		Entry->SetStringField(TEXT("mode"), Invite.Mode);
		List.Add(MakeShared<FJsonValueObject>(Entry));
	}
	if (Signature != InviteSignature && bPageReady)
	{
		InviteSignature = Signature;
		TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
		Fields->SetArrayField(TEXT("list"), List);
		Send(TEXT("invites"), Fields);
	}
}

// Directions repeat while held, so their press and release are tracked in HeldPadButton; other
// buttons are sent once, on the press. Only the newest direction counts as held: with "up" down,
// pressing "right" replaces it, and releasing "up" afterwards changes nothing.
void UQIRNWebUi::SendPad(const FString& Name, bool bPressed)
{
	if (!IsDirection(Name))
	{
		if (bPressed)
		{
			TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
			Fields->SetStringField(TEXT("b"), Name);
			Send(TEXT("pad"), Fields);
		}
		return;
	}
	if (!bPressed)
	{
		if (Name == HeldPadButton)
		{
			HeldPadButton.Empty();
		}
		return;
	}
	// The D-pad and the stick can name the same direction; the second press neither sends again
	// nor restarts the repeat delay.
	if (Name == HeldPadButton)
	{
		return;
	}
	HeldPadButton = Name;
	PadRepeatTimer = PadFirstRepeatSeconds;
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField(TEXT("b"), Name);
	Send(TEXT("pad"), Fields);
}

FString UQIRNWebUi::GetPadButtonName(const FKey& Key)
{
	static const TPair<FKey, const TCHAR*> Names[] = {
		{EKeys::Gamepad_DPad_Up, TEXT("up")},
		{EKeys::Gamepad_DPad_Down, TEXT("down")},
		{EKeys::Gamepad_DPad_Left, TEXT("left")},
		{EKeys::Gamepad_DPad_Right, TEXT("right")},
		{EKeys::Gamepad_FaceButton_Bottom, TEXT("a")},
		{EKeys::Gamepad_FaceButton_Right, TEXT("b")},
		{EKeys::Gamepad_FaceButton_Left, TEXT("x")},
		{EKeys::Gamepad_FaceButton_Top, TEXT("y")},
		{EKeys::Gamepad_LeftShoulder, TEXT("lb")},
		{EKeys::Gamepad_RightShoulder, TEXT("rb")},
		{EKeys::Gamepad_Special_Right, TEXT("start")},
	};
	for (const TPair<FKey, const TCHAR*>& Each : Names)
	{
		if (Each.Key == Key)
		{
			return Each.Value;
		}
	}
	// Keys outside the table have no name, and callers test for the empty string.
	return FString();
}
