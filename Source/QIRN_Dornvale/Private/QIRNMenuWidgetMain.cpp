// The main page (play, host, join by code, stats online, sign out, quit), the friends panel and the invite cards.
#include "QIRNMenuWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/EditableTextBox.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/ScrollBox.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "HAL/PlatformProcess.h"
#include "QIRNAudio.h"
#include "QIRNMenuWidgetRules.h"
#include "QIRNOnline.h"

namespace
{
const FMargin RowPadding(14.0f, 10.0f, 14.0f, 10.0f);
// The highlighted look is shared by incoming requests and by friends who are hosting; other rows
// use PlainFill without an outline.
const FLinearColor RequestFill(0.1f, 0.075f, 0.02f, 0.9f);
const FLinearColor RequestOutline(0.9131f, 0.521f, 0.0953f, 0.6f);
const FLinearColor PlainFill(1.0f, 1.0f, 1.0f, 0.035f);
const FLinearColor NoOutline(0.0f, 0.0f, 0.0f, 0.0f);

const FName NAME_UiToast(TEXT("UI_Toast"));
}

UVerticalBox* UQIRNMenuWidget::BuildMainPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	// Wraps an action on the service as a click handler. The service is looked up at the click,
	// not now, so a click does nothing once the menu or the service is gone.
	auto WithOnline = [Weak](TFunction<void(UQIRNOnline&)> Action) {
		// Weak and Action are captured by value, since the handler lives on after this method has
		// returned.
		return [Weak, Action]() {
			UQIRNOnline* Services = Weak.IsValid() ? Weak->Online.Get() : nullptr;
			if (Services)
			{
				Action(*Services);
			}
		};
	};
	AddToBox(Page, MakeText(TEXT("ON SHIFT"), 12, QIRNUiColors::Muted, true, 200, false), 2.0f, false);
	WelcomeName = MakeText(FString(), 34, QIRNUiColors::Accent, true, 40, false);
	AddToBox(Page, WelcomeName, 22.0f, false);
	// Kept in a member because Refresh gives it the focus when the main page opens. Solo play
	// starts through HostCloudMatch, while the two buttons below call HostGame.
	FirstPlayButton = MakeBigButton(TEXT("PLAY SOLO"), TEXT("Clear the museum of 39 intruders on your own"),
		WithOnline([](UQIRNOnline& Services) { Services.HostCloudMatch(TEXT("coop"), FString(), true); }), 26, false);
	AddToBox(Page, FirstPlayButton, 2.0f, false);
	AddToBox(Page,
		MakeBigButton(TEXT("HOST CO-OP"), TEXT("You and your friends against the intruders"),
			WithOnline([](UQIRNOnline& Services) { Services.HostGame(TEXT("coop")); }), 26, false),
		2.0f, false);
	AddToBox(Page,
		MakeBigButton(TEXT("HOST DEATHMATCH"), TEXT("Everyone for themselves - first to 15 kills"),
			WithOnline([](UQIRNOnline& Services) { Services.HostGame(TEXT("pvp")); }), 26, false),
		26.0f, false);
	AddToBox(Page, MakeText(TEXT("JOIN WITH A CODE"), 12, QIRNUiColors::Muted, true, 160, false), 6.0f, false);
	CodeBox = MakeTextBox(TEXT("ABC123"), false, 0);
	// Enter in the box and the JOIN button both end in SubmitCode.
	CodeBox->OnTextCommitted.AddDynamic(this, &UQIRNMenuWidget::OnCodeCommitted);
	AddToBox(Page, MakeRow(CodeBox, MakeButton(TEXT("JOIN"), EQIRNButtonStyle::Normal, [this]() { SubmitCode(); }), nullptr), 6.0f, false);
	AddToBox(Page,
		MakeText(TEXT("Friends can invite you straight in - no code needed. Works with friends in the browser too."), 13, QIRNUiColors::Muted, false, 0, true),
		8.0f, false);
	MainMsg = MakeText(FString(), 15, QIRNUiColors::Accent, true, 0, true);
	AddToBox(Page, MainMsg, 14.0f, false);
	AddToBox(Page, BuildQuickHideRow(), 18.0f, false);

	UHorizontalBox* Bottom = WidgetTree->ConstructWidget<UHorizontalBox>();
	Bottom->AddChildToHorizontalBox(MakeButton(TEXT("MY STATS ONLINE"), EQIRNButtonStyle::Link, WithOnline([](UQIRNOnline& Services) {
		FPlatformProcess::LaunchURL(*(Services.SiteUrl + TEXT("/dashboard")), nullptr, nullptr);
	})))->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	UHorizontalBoxSlot* SignOutSlot =
		Bottom->AddChildToHorizontalBox(MakeButton(TEXT("SIGN OUT"), EQIRNButtonStyle::Link, WithOnline([](UQIRNOnline& Services) { Services.SignOut(); })));
	SignOutSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	SignOutSlot->SetPadding(FMargin(18.0f, 0.0f, 0.0f, 0.0f));
	// The filling spacer takes the spare width and pushes QUIT to the right end of the row.
	Bottom->AddChildToHorizontalBox(WidgetTree->ConstructWidget<USpacer>())->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	Bottom->AddChildToHorizontalBox(MakeButton(TEXT("QUIT"), EQIRNButtonStyle::Small, [this]() { Quit(); }))->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	AddToBox(Page, Bottom, 0.0f, false);
	return Page;
}

// Passes the code on as typed and reports progress in MainMsg; without the service it does
// nothing.
void UQIRNMenuWidget::SubmitCode()
{
	UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	// Set before the call, so that an answer given at once replaces this text and not the other
	// way round.
	ShowMessage(MainMsg, TEXT("Looking up that code..."), true);
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	Services->JoinWithCode(CodeBox->GetText().ToString(), FQIRNResultCallback::CreateLambda([Weak](bool bOk, const FString& Message) {
		if (UQIRNMenuWidget* Menu = Weak.Get())
		{
			// On success the service's own message is replaced by a fixed text; on failure it is
			// shown as it came, in the error colour and with the sound.
			Menu->ShowMessage(Menu->MainMsg, bOk ? FString(TEXT("Connecting...")) : Message, bOk);
		}
	}));
}

// Makes the fixed parts of the panel. Only FriendsList is emptied and refilled later, by
// RebuildFriends, so a half-typed name in FriendBox and the text in FriendMsg outlast a rebuild.
UWidget* UQIRNMenuWidget::BuildFriendsPanel()
{
	UBorder* Panel = MakePanel(FLinearColor(0.004f, 0.005f, 0.008f, 0.84f), FMargin(28.0f, 26.0f, 28.0f, 26.0f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.08f));
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	Panel->SetContent(Column);
	FriendsCount = MakeText(FString(), 14, QIRNUiColors::Good, true, 60, false);
	AddToBox(Column, MakeRow(MakeText(TEXT("FRIENDS"), 30, QIRNUiColors::Text, true, 60, false), FriendsCount, nullptr), 14.0f, false);
	FriendBox = MakeTextBox(TEXT("Add a friend by username"), false, 0);
	FriendBox->OnTextCommitted.AddDynamic(this, &UQIRNMenuWidget::OnFriendCommitted);
	AddToBox(Column, MakeRow(FriendBox, MakeButton(TEXT("ADD"), EQIRNButtonStyle::Normal, [this]() { AddFriend(); }), nullptr), 6.0f, false);
	FriendMsg = MakeText(FString(), 14, QIRNUiColors::Good, true, 0, true);
	AddToBox(Column, FriendMsg, 12.0f, false);
	UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>();
	FriendsList = WidgetTree->ConstructWidget<UVerticalBox>();
	Scroll->AddChild(FriendsList);
	// The list alone scrolls; the heading, the input row and the message stay in view above it.
	AddToBox(Column, Scroll, 0.0f, true);
	return Panel;
}

void UQIRNMenuWidget::AddFriend()
{
	UQIRNOnline* Services = Online.Get();
	// Trimmed first, so a box holding only spaces counts as empty and sends no request.
	const FString Name = FriendBox->GetText().ToString().TrimStartAndEnd();
	if (!Services || Name.IsEmpty())
	{
		return;
	}
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	Services->FriendAction(TEXT("request"), Name, FQIRNResultCallback::CreateLambda([Weak](bool bOk, const FString& Message) {
		if (UQIRNMenuWidget* Menu = Weak.Get())
		{
			Menu->ShowMessage(Menu->FriendMsg, Message, bOk);
			if (bOk)
			{
				// Cleared only on success, so that a mistyped name can be corrected after a
				// failure.
				Menu->FriendBox->SetText(FText::GetEmpty());
			}
		}
	}));
}

// Refills the list in the order incoming requests, friends, sent requests, but only when the key
// made from these three lists has changed.
void UQIRNMenuWidget::RebuildFriends()
{
	UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	const FString Key = QIRNMenuWidgetRules::FriendsKey(Services->IncomingRequests, Services->OutgoingRequests, Services->Friends);
	// The child count matters on the first call: an empty list must still be filled, if only with
	// the hint, even when the key equals the initial signature.
	if (Key == FriendsSignature && FriendsList->GetChildrenCount() > 0)
	{
		return;
	}
	FriendsSignature = Key;
	FriendsList->ClearChildren();
	// The old buttons are gone, so their actions go too. This must happen before the new rows are
	// made below.
	ClearRowActions();
	// Stays set while the rows are built and is reset on the last line, so no early return may be
	// added in between.
	bBindToRows = true;

	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	// A row button's action on the named player, its answer shown in FriendMsg.
	auto FriendOp = [Weak](const TCHAR* Op, const FString& Name) {
		// Op is kept as a bare pointer until the click, so callers must pass string literals, as
		// those below do. Name is copied.
		return [Weak, Op, Name]() {
			UQIRNOnline* Services = Weak.IsValid() ? Weak->Online.Get() : nullptr;
			if (!Services)
			{
				return;
			}
			Services->FriendAction(Op, Name, FQIRNResultCallback::CreateLambda([Weak](bool bOk, const FString& Message) {
				if (UQIRNMenuWidget* Menu = Weak.Get())
				{
					Menu->ShowMessage(Menu->FriendMsg, Message, bOk);
				}
			}));
		};
	};
	// This helper and AddRow may capture this because they run only during this call. The button
	// actions outlive it and hold the menu weakly instead.
	auto NameColumn = [this](const FString& Name, const FString& Line, const FLinearColor& LineColor) {
		UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>();
		AddToBox(Lines, MakeText(Name, 18, QIRNUiColors::Text, true, 20, false), 0.0f, false);
		AddToBox(Lines, MakeText(Line, 13, LineColor, false, 0, false), 0.0f, false);
		return Lines;
	};
	auto AddRow = [this](UWidget* Row, const FLinearColor& Fill, const FLinearColor& Outline, float Gap) {
		UBorder* Panel = MakePanel(Fill, RowPadding, 4.0f, Outline);
		Panel->SetContent(Row);
		AddToBox(FriendsList, Panel, Gap, false);
	};

	// A heading appears only when its section has entries; the sent requests further down work the
	// same way.
	if (Services->IncomingRequests.Num() > 0)
	{
		AddToBox(FriendsList, MakeText(TEXT("FRIEND REQUESTS"), 12, QIRNUiColors::Accent, true, 160, false), 8.0f, false);
		for (const FString& Name : Services->IncomingRequests)
		{
			AddRow(MakeRow(NameColumn(Name, TEXT("wants to be friends"), QIRNUiColors::Muted),
					   MakeButton(TEXT("ACCEPT"), EQIRNButtonStyle::Primary, FriendOp(TEXT("accept"), Name)),
					   MakeButton(TEXT("X"), EQIRNButtonStyle::Small, FriendOp(TEXT("decline"), Name))),
				RequestFill, RequestOutline, 8.0f);
		}
		AddToBox(FriendsList, WidgetTree->ConstructWidget<USpacer>(), 10.0f, false);
	}
	// Looks at friends alone, so the hint can also stand below open requests.
	if (Services->Friends.Num() == 0)
	{
		AddToBox(FriendsList,
			MakeText(TEXT("No friends yet. Add someone by their username. Once they accept, you'll see when they're online, and you can invite each other straight into games."),
				14, QIRNUiColors::Muted, false, 0, true),
			8.0f, false);
	}
	for (const FQIRNFriend& Friend : Services->Friends)
	{
		// Hosting comes before online: a friend who is both gets the accent colour, and one who is
		// neither the muted one.
		const FLinearColor StatusColor = Friend.bHosting ? QIRNUiColors::Accent : Friend.bOnline ? QIRNUiColors::Good : QIRNUiColors::Muted;
		// Stays null for a friend who is not hosting, and MakeRow then leaves the button out.
		UButton* Join = nullptr;
		if (Friend.bHosting)
		{
			// Copied for the click handler, since Friend refers into the service's list, which may
			// have changed by the time of the click.
			const FString Name = Friend.Name;
			Join = MakeButton(TEXT("JOIN"), EQIRNButtonStyle::Primary, [Weak, Name]() {
				UQIRNOnline* Services = Weak.IsValid() ? Weak->Online.Get() : nullptr;
				if (!Services)
				{
					return;
				}
				Services->JoinFriend(Name, FQIRNResultCallback::CreateLambda([Weak](bool bOk, const FString& Message) {
					UQIRNMenuWidget* Menu = Weak.Get();
					// Only a failure is reported here; a join that works leaves FriendMsg
					// untouched.
					if (Menu && !bOk)
					{
						Menu->ShowMessage(Menu->FriendMsg, Message, false);
					}
				}));
			});
		}
		UHorizontalBox* Row = MakeRow(NameColumn(Friend.Name, Friend.Status, StatusColor), Join, nullptr);
		UHorizontalBox* WithDot = WidgetTree->ConstructWidget<UHorizontalBox>();
		UHorizontalBoxSlot* DotSlot = WithDot->AddChildToHorizontalBox(MakeText(TEXT("\u25cf"), 14, StatusColor, true, 0, false));
		DotSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
		DotSlot->SetVerticalAlignment(VAlign_Center);
		DotSlot->SetPadding(FMargin(0.0f, 0.0f, 12.0f, 0.0f));
		// The dot keeps its own width and the row fills the rest, which puts the JOIN buttons at
		// the right edge.
		UHorizontalBoxSlot* RowSlot = WithDot->AddChildToHorizontalBox(Row);
		RowSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		RowSlot->SetVerticalAlignment(VAlign_Center);
		AddRow(WithDot, Friend.bHosting ? RequestFill : PlainFill, Friend.bHosting ? RequestOutline : NoOutline, 6.0f);
	}
	if (Services->OutgoingRequests.Num() > 0)
	{
		AddToBox(FriendsList, WidgetTree->ConstructWidget<USpacer>(), 8.0f, false);
		AddToBox(FriendsList, MakeText(TEXT("SENT"), 12, QIRNUiColors::Muted, true, 160, false), 6.0f, false);
		for (const FString& Name : Services->OutgoingRequests)
		{
			AddRow(MakeRow(NameColumn(Name, TEXT("waiting for them to accept"), QIRNUiColors::Muted),
					   MakeButton(TEXT("CANCEL"), EQIRNButtonStyle::Small, FriendOp(TEXT("cancel"), Name)), nullptr),
				PlainFill, NoOutline, 6.0f);
		}
	}
	bBindToRows = false;
}

// Makes one card per open invite. All cards are replaced together whenever the key of the invite
// list changes.
void UQIRNMenuWidget::RebuildInviteToasts()
{
	UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	const FString Key = QIRNMenuWidgetRules::InviteKey(Services->Invites);
	// Refresh comes here on each change of any kind; returning now keeps the existing cards and
	// their buttons, and avoids a repeated sound.
	if (Key == InviteSignature)
	{
		return;
	}
	// Compares with the old signature, so it must run before that is overwritten below. A list
	// that changed only because an invite went away stays silent.
	if (QIRNMenuWidgetRules::HasNewInvite(InviteSignature, Services->Invites))
	{
		UQIRNAudio::PlayUiSound(this, NAME_UiToast, 1.0f);
	}
	InviteSignature = Key;
	ToastBox->ClearChildren();
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	for (const FQIRNInvite& Invite : Services->Invites)
	{
		// The id is copied for the handlers because Invite is a reference into the service's list.
		const int32 Id = Invite.Id;
		// Respond(true) does not answer the invite; it returns the handler that will do so on the
		// click. Both buttons use it with their own bAccept.
		auto Respond = [Weak, Id](bool bAccept) {
			return [Weak, Id, bAccept]() {
				// The card is not removed here. It goes when the service reports a changed list
				// and Refresh calls this method again.
				if (UQIRNOnline* Services = Weak.IsValid() ? Weak->Online.Get() : nullptr)
				{
					Services->RespondToInvite(Id, bAccept);
				}
			};
		};
		UBorder* Card = MakePanel(FLinearColor(0.02f, 0.02f, 0.03f, 0.96f), FMargin(22.0f, 16.0f, 22.0f, 16.0f), 6.0f, QIRNUiColors::Accent);
		UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>();
		Card->SetContent(Lines);
		AddToBox(Lines, MakeText(TEXT("GAME INVITE"), 12, QIRNUiColors::Accent, true, 200, false), 2.0f, false);
		AddToBox(Lines, MakeText(QIRNMenuWidgetRules::InviteLine(Invite), 20, QIRNUiColors::Text, true, 0, false), 10.0f, false);
		UHorizontalBox* Buttons = WidgetTree->ConstructWidget<UHorizontalBox>();
		Buttons->AddChildToHorizontalBox(MakeButton(TEXT("JOIN  (F1)"), EQIRNButtonStyle::Primary, Respond(true)))->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
		UHorizontalBoxSlot* Decline = Buttons->AddChildToHorizontalBox(MakeButton(TEXT("DECLINE  (F2)"), EQIRNButtonStyle::Normal, Respond(false)));
		Decline->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
		Decline->SetPadding(FMargin(10.0f, 0.0f, 0.0f, 0.0f));
		AddToBox(Lines, Buttons, 0.0f, false);
		AddToBox(ToastBox, Card, 10.0f, false);
	}
}
