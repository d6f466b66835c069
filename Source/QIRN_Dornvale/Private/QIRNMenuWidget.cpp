/*
 * Builds the menu in code and keeps it in step with the online service. The widget tree is made
 * once on initialization, after which Refresh is bound to the service's OnChanged; each Refresh
 * picks the page from the account state and brings the texts, friends list and invite cards up to
 * date. Sign-in runs from the text boxes through SubmitLogin's check to the service, and its
 * success shows up as a new account state, not in the callback. The tick moves the backdrop and
 * fades it out once the lobby scene is ready.
 */
#include "QIRNMenuWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/EditableTextBox.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Image.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/WidgetSwitcher.h"
#include "Engine/Texture2D.h"
#include "Kismet/KismetSystemLibrary.h"
#include "QIRNAudio.h"
#include "QIRNLobby.h"
#include "QIRNMenuWidgetRules.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"

namespace
{
const TCHAR* BackgroundPath = TEXT("/Game/QIRN/FPS/UI/T_QIRN_MenuBG.T_QIRN_MenuBG");
const FLinearColor MissingBackground(0.02f, 0.02f, 0.03f, 1.0f);
// At this rate a fully opaque cover is gone after 1 / 0.625 = 1.6 seconds.
const float CoverFadePerSecond = 0.625f;
const float ErrorVolume = 0.8f;

const FName NAME_UiError(TEXT("UI_Error"));

// Places Child over the canvas between the anchors, with the offsets and alignment given.
UCanvasPanelSlot* Place(UCanvasPanel* Canvas, UWidget* Child, const FAnchors& Anchors, const FMargin& Offsets, const FVector2D& Alignment)
{
	UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Child);
	Slot->SetAnchors(Anchors);
	Slot->SetOffsets(Offsets);
	Slot->SetAlignment(Alignment);
	return Slot;
}
}

UQIRNMenuWidget::UQIRNMenuWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNMenuWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Refresh uses most of these widgets without a null check, so they must exist before the
	// service can call it.
	BuildUi();
	Online = UQIRNOnline::Get(this);
	if (UQIRNOnline* Services = Online.Get())
	{
		// The handle is kept so that NativeDestruct can remove exactly this binding.
		ChangeHandle = Services->OnChanged.AddUObject(this, &UQIRNMenuWidget::Refresh);
		Services->RefreshFriends();
	}
}

void UQIRNMenuWidget::NativeConstruct()
{
	Super::NativeConstruct();
	// -1 is no page index, so the Refresh below takes the page as new and runs its entry steps,
	// such as setting the focus.
	LastPage = -1;
	Refresh();
}

void UQIRNMenuWidget::NativeDestruct()
{
	// The capture is not held by this widget, so one still under way has to be ended here.
	QIRNTour::CancelKeyCapture();
	if (UQIRNOnline* Services = Online.Get())
	{
		Services->OnChanged.Remove(ChangeHandle);
	}
	Super::NativeDestruct();
}

void UQIRNMenuWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	BackdropTime += InDeltaTime;
	if (QhKey && QuickHideModal->IsVisible())
	{
		QhPulseTime += InDeltaTime;
		// While a key is awaited the opacity swings between 0.55 and 1, one pulse in about 1.2
		// seconds (pi / 2.6); otherwise the key is fully opaque.
		QhKey->SetRenderOpacity(QIRNTour::IsCapturing() ? FMath::Abs(FMath::Cos(QhPulseTime * 2.6f)) * 0.45f + 0.55f : 1.0f);
	}
	if (!Backdrop)
	{
		return;
	}
	// The scale stays between 1.01 and 1.07. The sines run at different rates, so zoom and drift
	// do not move in step.
	const float Scale = 1.04f + 0.03f * FMath::Sin(BackdropTime * 0.09f);
	Backdrop->SetRenderScale(FVector2D(Scale, Scale));
	Backdrop->SetRenderTranslation(FVector2D(18.0f * FMath::Sin(BackdropTime * 0.07f), 8.0f * FMath::Sin(BackdropTime * 0.05f)));
	// Until the scene is ready the picture keeps its opacity and hides what is behind it.
	if (AQIRNLobby::IsSceneReady(this))
	{
		CoverOpacity = FMath::Max(0.0f, CoverOpacity - InDeltaTime * CoverFadePerSecond);
		Backdrop->SetRenderOpacity(CoverOpacity);
		if (CoverOpacity <= 0.0f)
		{
			// At zero opacity it would still take part in layout, so it is collapsed as well.
			Backdrop->SetVisibility(ESlateVisibility::Collapsed);
		}
	}
}

// Shared by the name, password and confirmation boxes. Losing the focus commits a text box too, so
// without the Enter test a click elsewhere would submit the form.
void UQIRNMenuWidget::OnLoginCommitted(const FText& InText, ETextCommit::Type How)
{
	if (How == ETextCommit::OnEnter)
	{
		SubmitLogin();
	}
}

void UQIRNMenuWidget::OnCodeCommitted(const FText& InText, ETextCommit::Type How)
{
	if (How == ETextCommit::OnEnter)
	{
		SubmitCode();
	}
}

void UQIRNMenuWidget::OnFriendCommitted(const FText& InText, ETextCommit::Type How)
{
	if (How == ETextCommit::OnEnter)
	{
		AddFriend();
	}
}

// First is required and takes the spare width. Second and Third may be null and are then skipped;
// otherwise they keep their own width, each with a gap of 10 to its left.
UHorizontalBox* UQIRNMenuWidget::MakeRow(UWidget* First, UWidget* Second, UWidget* Third)
{
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
	UHorizontalBoxSlot* FirstSlot = Row->AddChildToHorizontalBox(First);
	FirstSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	FirstSlot->SetVerticalAlignment(VAlign_Center);
	for (UWidget* Next : {Second, Third})
	{
		if (Next)
		{
			UHorizontalBoxSlot* NextSlot = Row->AddChildToHorizontalBox(Next);
			NextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
			NextSlot->SetPadding(FMargin(10.0f, 0.0f, 0.0f, 0.0f));
			NextSlot->SetVerticalAlignment(VAlign_Center);
		}
	}
	return Row;
}

// A null Target is ignored. Only a failure with text plays the error sound, so clearing a message
// stays silent.
void UQIRNMenuWidget::ShowMessage(UTextBlock* Target, const FString& Text, bool bOk)
{
	if (!Target)
	{
		return;
	}
	Target->SetText(FText::FromString(Text));
	Target->SetColorAndOpacity(bOk ? QIRNUiColors::Good : QIRNUiColors::Bad);
	if (!bOk && !Text.IsEmpty())
	{
		UQIRNAudio::PlayUiSound(this, NAME_UiError, ErrorVolume);
	}
}

void UQIRNMenuWidget::BuildUi()
{
	// Later children of the canvas are drawn over earlier ones, so the order runs from the
	// backdrop to the quick-hide page, which has to cover everything else.
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;
	const FAnchors Whole(0.0f, 0.0f, 1.0f, 1.0f);

	Backdrop = WidgetTree->ConstructWidget<UImage>();
	// LoadObject gives null when the texture is not there; a flat dark colour then covers the
	// scene instead.
	if (UTexture2D* Background = LoadObject<UTexture2D>(nullptr, BackgroundPath))
	{
		Backdrop->SetBrushFromTexture(Background, false);
	}
	else
	{
		Backdrop->SetColorAndOpacity(MissingBackground);
	}
	Place(Root, Backdrop, Whole, FMargin(0.0f), FVector2D::ZeroVector)->SetAutoSize(false);

	UBorder* Veil = WidgetTree->ConstructWidget<UBorder>();
	Veil->SetBrushColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.3f));
	Place(Root, Veil, Whole, FMargin(0.0f), FVector2D::ZeroVector);

	UBorder* Column = WidgetTree->ConstructWidget<UBorder>();
	Column->SetBrushColor(FLinearColor(0.004f, 0.005f, 0.008f, 0.82f));
	Column->SetPadding(FMargin(80.0f, 60.0f, 70.0f, 40.0f));
	// Both horizontal anchors are 0, so 660 is a width; vertically the column stretches over the
	// full height.
	Place(Root, Column, FAnchors(0.0f, 0.0f, 0.0f, 1.0f), FMargin(0.0f, 0.0f, 660.0f, 0.0f), FVector2D::ZeroVector);
	UVerticalBox* Left = WidgetTree->ConstructWidget<UVerticalBox>();
	Column->SetContent(Left);
	AddToBox(Left, MakeText(TEXT("GRENDALE  \u00b7  ORVANNE"), 13, QIRNUiColors::Accent, true, 300, false), 4.0f, false);
	AddToBox(Left, MakeText(TEXT("VANTOREL"), 60, QIRNUiColors::Text, true, 10, false), 34.0f, false);
	Switcher = WidgetTree->ConstructWidget<UWidgetSwitcher>();
	UVerticalBox* Waiting = WidgetTree->ConstructWidget<UVerticalBox>();
	AddToBox(Waiting, MakeText(TEXT("SIGNING IN..."), 26, QIRNUiColors::Accent, true, 150, false), 0.0f, false);
	// Refresh uses the page number as the child index, so the order waiting, sign-in, main must
	// match the values PageFor returns.
	Switcher->AddChild(Waiting);
	Switcher->AddChild(BuildLoginPage());
	Switcher->AddChild(BuildMainPage());
	AddToBox(Left, Switcher, 10.0f, false);
	AddToBox(Left, WidgetTree->ConstructWidget<USpacer>(), 0.0f, true);
	NoticeText = MakeText(FString(), 15, QIRNUiColors::Accent, true, 0, true);
	AddToBox(Left, NoticeText, 8.0f, false);
	EosText = MakeText(FString(), 12, QIRNUiColors::Muted, false, 60, false);
	AddToBox(Left, EosText, 0.0f, false);

	FriendsPanel = BuildFriendsPanel();
	// Anchored and aligned to the right edge: the panel is 500 wide and ends 56 before that edge,
	// with 60 left free above and below.
	Place(Root, FriendsPanel, FAnchors(1.0f, 0.0f, 1.0f, 1.0f), FMargin(-56.0f, 60.0f, 500.0f, 60.0f), FVector2D(1.0f, 0.0f));

	ToastBox = WidgetTree->ConstructWidget<UVerticalBox>();
	// With auto size the zero width and height in the offsets do not count, and the box grows with
	// its cards.
	Place(Root, ToastBox, FAnchors(0.5f, 0.0f, 0.5f, 0.0f), FMargin(50.0f, 26.0f, 0.0f, 0.0f), FVector2D(0.5f, 0.0f))->SetAutoSize(true);

	QuickHideModal = BuildQuickHidePage();
	QuickHideModal->SetVisibility(ESlateVisibility::Collapsed);
	Place(Root, QuickHideModal, Whole, FMargin(0.0f), FVector2D::ZeroVector);
}

// One page serves both signing in and creating an account; SetCreateMode switches between the two
// by changing labels and showing or hiding ConfirmRow.
UVerticalBox* UQIRNMenuWidget::BuildLoginPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	LoginTitle = MakeText(TEXT("SIGN IN"), 30, QIRNUiColors::Text, true, 60, false);
	AddToBox(Page, LoginTitle, 6.0f, false);
	AddToBox(Page,
		MakeText(TEXT("Use your Vantorel account - the same one as the website. You need to be signed in to play."), 15, QIRNUiColors::Muted, false, 0, true),
		22.0f, false);
	AddToBox(Page, MakeText(TEXT("USERNAME"), 12, QIRNUiColors::Muted, true, 160, false), 6.0f, false);
	NameBox = MakeTextBox(TEXT("Username"), false, 0);
	NameBox->OnTextCommitted.AddDynamic(this, &UQIRNMenuWidget::OnLoginCommitted);
	AddToBox(Page, NameBox, 14.0f, false);
	AddToBox(Page, MakeText(TEXT("PASSWORD"), 12, QIRNUiColors::Muted, true, 160, false), 6.0f, false);
	PassBox = MakeTextBox(TEXT("Password"), true, 0);
	PassBox->OnTextCommitted.AddDynamic(this, &UQIRNMenuWidget::OnLoginCommitted);
	AddToBox(Page, PassBox, 14.0f, false);

	// Label, box and hint share one container so that a single visibility call hides them
	// together.
	ConfirmRow = WidgetTree->ConstructWidget<UVerticalBox>();
	AddToBox(ConfirmRow, MakeText(TEXT("CONFIRM PASSWORD"), 12, QIRNUiColors::Muted, true, 160, false), 6.0f, false);
	ConfirmBox = MakeTextBox(TEXT("Type it again"), true, 0);
	ConfirmBox->OnTextCommitted.AddDynamic(this, &UQIRNMenuWidget::OnLoginCommitted);
	AddToBox(ConfirmRow, ConfirmBox, 6.0f, false);
	AddToBox(ConfirmRow,
		MakeText(TEXT("3-16 letters, numbers or _ for your username (it can't be changed). 8+ characters for the password. No email needed - so remember it."),
			13, QIRNUiColors::Muted, false, 0, true),
		12.0f, false);
	AddToBox(Page, ConfirmRow, 0.0f, false);

	LoginError = MakeText(FString(), 15, QIRNUiColors::Bad, true, 0, true);
	AddToBox(Page, LoginError, 10.0f, false);
	UTextBlock* ButtonLabel = nullptr;
	// MakeButton hands back the label through its last argument; it is kept because SetCreateMode
	// changes the text.
	LoginButton = MakeButton(TEXT("SIGN IN"), EQIRNButtonStyle::Primary, [this]() { SubmitLogin(); }, &ButtonLabel);
	LoginButtonLabel = ButtonLabel;
	AddToBox(Page, LoginButton, 12.0f, false);
	UTextBlock* Toggle = nullptr;
	AddToBox(Page, MakeButton(TEXT("NEW HERE?  CREATE AN ACCOUNT"), EQIRNButtonStyle::Link, [this]() { SetCreateMode(!bCreateMode); }, &Toggle), 26.0f,
		false);
	ToggleLabel = Toggle;
	AddToBox(Page, MakeRow(WidgetTree->ConstructWidget<USpacer>(), MakeButton(TEXT("QUIT"), EQIRNButtonStyle::Small, [this]() { Quit(); }), nullptr), 0.0f,
		false);
	// Has to come last, since it touches the title, both labels, ConfirmRow and LoginError without
	// checking them.
	SetCreateMode(false);
	return Page;
}

void UQIRNMenuWidget::SetCreateMode(bool bCreate)
{
	bCreateMode = bCreate;
	const FText Title = FText::FromString(bCreate ? TEXT("CREATE ACCOUNT") : TEXT("SIGN IN"));
	LoginTitle->SetText(Title);
	LoginButtonLabel->SetText(Title);
	ToggleLabel->SetText(FText::FromString(bCreate ? TEXT("HAVE AN ACCOUNT?  SIGN IN") : TEXT("NEW HERE?  CREATE AN ACCOUNT")));
	// SelfHitTestInvisible lets the box inside take clicks while the container itself does not.
	ConfirmRow->SetVisibility(bCreate ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	// An error from one mode would make no sense in the other; the typed texts are left alone.
	LoginError->SetText(FText::GetEmpty());
}

void UQIRNMenuWidget::SubmitLogin()
{
	UQIRNOnline* Services = Online.Get();
	// Enter in a text box gets here even while the button is disabled, so a second request is
	// stopped here too.
	if (!Services || Services->AccountState == EQIRNAccountState::SigningIn)
	{
		return;
	}
	// Filled by the check, and the form of the name that is sent; the password is sent as typed.
	FString Name;
	const FString Problem =
		QIRNMenuWidgetRules::CheckSignIn(NameBox->GetText().ToString(), PassBox->GetText().ToString(), ConfirmBox->GetText().ToString(), bCreateMode, Name);
	if (!Problem.IsEmpty())
	{
		ShowMessage(LoginError, Problem, false);
		return;
	}
	LoginError->SetText(FText::GetEmpty());
	// The answer may arrive after the menu is gone, so the callback holds it weakly.
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	Services->SignIn(Name, PassBox->GetText().ToString(), bCreateMode, FQIRNResultCallback::CreateLambda([Weak](bool bOk, const FString& Message) {
		UQIRNMenuWidget* Menu = Weak.Get();
		// Nothing to do on success: Refresh changes the page when the account state does.
		if (!Menu || bOk)
		{
			return;
		}
		Menu->ShowMessage(Menu->LoginError, Message, false);
		Menu->PassBox->SetKeyboardFocus();
	}));
}

// Runs on each change the service reports, so whatever should happen once per page is guarded by
// LastPage.
void UQIRNMenuWidget::Refresh()
{
	UQIRNOnline* Services = Online.Get();
	if (!Services || !Switcher)
	{
		return;
	}
	const int32 Page = QIRNMenuWidgetRules::PageFor(Services->AccountState);
	Switcher->SetActiveWidgetIndex(Page);
	FriendsPanel->SetVisibility(Page == QIRNMenuWidgetRules::MainPage ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	// Without this test every change would pull the focus out of the box the player is typing in.
	if (Page != LastPage)
	{
		LastPage = Page;
		if (Page == QIRNMenuWidgetRules::SignInPage)
		{
			NameBox->SetKeyboardFocus();
		}
		else if (Page == QIRNMenuWidgetRules::MainPage)
		{
			// The passwords are wiped from the boxes once the player is signed in.
			PassBox->SetText(FText::GetEmpty());
			ConfirmBox->SetText(FText::GetEmpty());
			LoginError->SetText(FText::GetEmpty());
			FirstPlayButton->SetKeyboardFocus();
		}
	}
	LoginButton->SetIsEnabled(Services->AccountState != EQIRNAccountState::SigningIn);
	UpdateQuickHideKeyLabels();
	// Only a player without a quick-hide key is asked, and not while bQuickHideShown is set,
	// because Refresh comes by here often.
	if (Page == QIRNMenuWidgetRules::MainPage && !QIRNTour::HasQuickHideKey() && !bQuickHideShown)
	{
		OpenQuickHidePage();
	}
	WelcomeName->SetText(FText::FromString(Services->AccountName.ToUpper()));
	EosText->SetText(FText::FromString(Page == QIRNMenuWidgetRules::MainPage ? Services->GetStatusLine().ToUpper() : FString()));
	EosText->SetColorAndOpacity(Services->EosState == EQIRNEosState::Ready ? QIRNUiColors::Good : QIRNUiColors::Muted);
	NoticeText->SetText(FText::FromString(Services->GetNotice()));
	const int32 OnlineFriends = Services->CountOnlineFriends();
	FriendsCount->SetText(FText::FromString(OnlineFriends < 1 ? FString() : FString::Printf(TEXT("%d ONLINE"), OnlineFriends)));
	// Both rebuilds compare a key of the data first and return early when nothing changed.
	RebuildFriends();
	RebuildInviteToasts();
}

void UQIRNMenuWidget::Quit() { UKismetSystemLibrary::QuitGame(this, GetOwningPlayer(), EQuitPreference::Quit, false); }
