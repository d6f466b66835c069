/*
 * Builds the pause menu's friends page and keeps its join card, friend rows and message line up to
 * date. BuildFriendsPage has to run first, since it creates the widgets that the other methods
 * write to. UpdateFriendsPage then copies the state of the online service into them, and rebuilds
 * the rows when a text key of their content differs from the stored one. A click on a row's button
 * goes through InviteFriend to the service, and the answer comes back in OnInviteResult. A
 * successful answer extends InvitedNames, which is part of that key, so the row is redrawn.
 */
#include "QIRNPauseWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/ScrollBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/World.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"

namespace
{
	// What the join code card shows for one net mode.
	struct FCodeCard
	{
		const TCHAR* Title;
		// Font size of the code line; the title and hint keep the sizes they were built with.
		int32 Size;
		// Letter spacing handed to MakeFont together with the size.
		int32 Spacing;
		const TCHAR* Hint;
	};
	const FCodeCard HostCard{TEXT("JOIN CODE"), 50, 260,
		TEXT("Anyone can join with this code: Main menu > Join with a code. Friends don't need it - invite them below.")};
	const FCodeCard NetworkCard{TEXT("LOCAL NETWORK ONLY"), 36, 60,
		TEXT("Online play isn't connected right now, so only people on your network can join: they type this address into Join with a code.")};
	const FCodeCard ClientCard{TEXT("IN A FRIEND'S GAME"), 36, 120, TEXT("Only the host can invite people into this match.")};
	const FCodeCard SoloCard{TEXT("PLAYING SOLO"), 36, 120,
		TEXT("To play with friends, leave to the main menu and choose Host Co-op or Host Deathmatch - then invite them from here.")};

	// The first address of the machine's list: its text up to the first space.
	FString FirstAddress()
	{
		// Split fails when the text holds no space, so a single address comes back whole and an
		// empty list gives an empty string.
		const FString Addresses = UQIRNNetLibrary::GetLocalIPs();
		FString First;
		return Addresses.Split(TEXT(" "), &First, nullptr) ? First : Addresses;
	}
}

// Creates the fixed frame of the page. The code, hint and message start empty, and the rows stay
// empty until UpdateFriendsPage runs.
UVerticalBox* UQIRNPauseWidget::BuildFriendsPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	UBorder* Card = MakePanel(FLinearColor(0.10f, 0.075f, 0.02f, 0.55f), FMargin(24.0f, 18.0f, 24.0f, 20.0f), 6.0f, QIRNUiColors::Accent.CopyWithNewOpacity(0.7f));
	UVerticalBox* CardBox = WidgetTree->ConstructWidget<UVerticalBox>();
	Card->SetContent(CardBox);
	CodeTitle = MakeText(TEXT("JOIN CODE"), 12, QIRNUiColors::Accent, true, 200, false);
	AddToBox(CardBox, CodeTitle, 2.0f, false);
	CodeText = MakeText(FString(), 50, QIRNUiColors::Accent, true, 260, false);
	AddToBox(CardBox, CodeText, 4.0f, false);
	CodeHint = MakeText(FString(), 14, QIRNUiColors::Muted, false, 0, true);
	AddToBox(CardBox, CodeHint, 0.0f, false);
	AddToBox(Page, Card, 22.0f, false);

	AddToBox(Page, MakeText(TEXT("FRIENDS ONLINE"), 12, QIRNUiColors::Muted, true, 200, false), 10.0f, false);
	UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>();
	FriendRows = WidgetTree->ConstructWidget<UVerticalBox>();
	Scroll->AddChild(FriendRows);
	AddToBox(Page, Scroll, 8.0f, true);
	FriendMsg = MakeText(FString(), 15, QIRNUiColors::Good, true, 0, true);
	AddToBox(Page, FriendMsg, 0.0f, false);
	return Page;
}

void UQIRNPauseWidget::UpdateFriendsPage()
{
	const UQIRNOnline* Services = Online.Get();
	// FriendRows is created after the three card texts, so once it is set they can be used below
	// without checks of their own.
	if (!Services || !FriendRows)
	{
		return;
	}
	const UWorld* World = GetWorld();
	const int32 NetMode = World ? UQIRNNetLibrary::GetEffectiveNetMode(World) : 0;
	// Mode 2 without a join code can't invite: it gets the network card with the machine's first
	// address. Mode 3 gets the client card, and other modes, including 0 for a missing world, the
	// solo card.
	const bool bCanInvite = NetMode == 2 && !Services->HostJoinCode.IsEmpty();
	const FCodeCard& Card = NetMode == 2 ? (bCanInvite ? HostCard : NetworkCard) : (NetMode == 3 ? ClientCard : SoloCard);
	const FString Code = NetMode == 2 ? (bCanInvite ? Services->HostJoinCode : FirstAddress()) : FString(NetMode == 3 ? TEXT("ONLINE") : TEXT("SOLO"));
	CodeTitle->SetText(FText::FromString(Card.Title));
	CodeText->SetText(FText::FromString(Code));
	CodeText->SetFont(MakeFont(Card.Size, true, Card.Spacing));
	CodeHint->SetText(FText::FromString(Card.Hint));

	// The card above is refreshed before this check, so a new code shows even if no friend
	// changed. The first letter is in the key because the invite buttons depend on bCanInvite. For
	// example, an invited friend Rook who is online, not hosting and has the status "In menu"
	// gives "hRook101In menu;" while inviting is possible.
	FString Key = bCanInvite ? TEXT("h") : TEXT("c");
	for (const FQIRNFriend& Friend : Services->Friends)
	{
		Key += FString::Printf(TEXT("%s%d%d%d%s;"), *Friend.Name, Friend.bOnline ? 1 : 0, Friend.bHosting ? 1 : 0, InvitedNames.Contains(Friend.Name) ? 1 : 0, *Friend.Status);
	}
	if (Key.Equals(FriendsKey, ESearchCase::IgnoreCase))
	{
		return;
	}
	FriendsKey = Key;
	FriendRows->ClearChildren();
	ClearRowActions();
	// Stays set while the rows are built and is lowered at the end of the method. An early return
	// added in between would leave it set for buttons made later.
	bBindToRows = true;

	bool bAnyRow = false;
	for (const FQIRNFriend& Friend : Services->Friends)
	{
		if (!Friend.bOnline)
		{
			continue;
		}
		bAnyRow = true;
		const FLinearColor& StateColor = Friend.bHosting ? QIRNUiColors::Accent : QIRNUiColors::Good;
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
		UHorizontalBoxSlot* DotSlot = Row->AddChildToHorizontalBox(MakeText(TEXT("\u25CF"), 14, StateColor, true, 0, false));
		DotSlot->SetVerticalAlignment(VAlign_Center);
		DotSlot->SetPadding(FMargin(0.0f, 0.0f, 14.0f, 0.0f));
		UVerticalBox* Names = WidgetTree->ConstructWidget<UVerticalBox>();
		AddToBox(Names, MakeText(Friend.Name, 19, QIRNUiColors::Text, true, 20, false), 0.0f, false);
		AddToBox(Names, MakeText(Friend.Status, 13, StateColor, false, 0, false), 0.0f, false);
		UHorizontalBoxSlot* NamesSlot = Row->AddChildToHorizontalBox(Names);
		NamesSlot->SetVerticalAlignment(VAlign_Center);
		NamesSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		if (bCanInvite)
		{
			const bool bInvited = InvitedNames.Contains(Friend.Name);
			const FString Name = Friend.Name;
			// The action owns a copy of the name and holds the widget weakly, so it relies neither
			// on the friend array nor on the widget still being there. An invited friend's button
			// changes text and style but keeps its action.
			UButton* Invite = MakeButton(bInvited ? TEXT("INVITED") : TEXT("INVITE"), bInvited ? EQIRNButtonStyle::Normal : EQIRNButtonStyle::Primary,
				[Self = TWeakObjectPtr<UQIRNPauseWidget>(this), Name]() {
					if (UQIRNPauseWidget* Widget = Self.Get())
					{
						Widget->InviteFriend(Name);
					}
				});
			Row->AddChildToHorizontalBox(Invite)->SetVerticalAlignment(VAlign_Center);
		}
		UBorder* Panel = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.04f), FMargin(18.0f, 12.0f, 18.0f, 12.0f), 5.0f, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		Panel->SetContent(Row);
		AddToBox(FriendRows, Panel, 6.0f, false);
	}
	if (!bAnyRow)
	{
		// Tells an empty list from one where nobody is online: with three offline friends the note
		// reads "None of your 3 friends are online right now."
		const FString Note = Services->Friends.Num() == 0
			? FString(TEXT("No friends yet. Add people by username from the main menu or your dashboard on the website - once they accept, they show up here when they're online."))
			: FString::Printf(TEXT("None of your %d friends are online right now."), Services->Friends.Num());
		AddToBox(FriendRows, MakeText(Note, 15, QIRNUiColors::Muted, false, 0, true), 6.0f, false);
	}
	bBindToRows = false;
}

void UQIRNPauseWidget::InviteFriend(const FString& Name)
{
	UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	// The weak lambda is tied to this widget, so an answer that arrives after the widget is gone
	// is dropped instead of reaching a dead object.
	Services->SendInvite(Name, FQIRNResultCallback::CreateWeakLambda(this, [this, Name](bool bOk, const FString& Message) { OnInviteResult(Name, bOk, Message); }));
}

void UQIRNPauseWidget::OnInviteResult(const FString& Name, bool bOk, const FString& Message)
{
	FriendMsg->SetText(FText::FromString(Message));
	FriendMsg->SetColorAndOpacity(FSlateColor(bOk ? QIRNUiColors::Good : QIRNUiColors::Bad));
	if (bOk)
	{
		// The name has to be added before the update: its flag in the key turns from 0 to 1, and
		// without that change the row would keep its INVITE button.
		InvitedNames.Add(Name);
		UpdateFriendsPage();
	}
}
