/*
 * Shows a loading screen with a random tip while a map loads. Install binds OnPreLoadMap to the
 * engine's map delegate. Before each load that handler builds a new Slate widget and hands it to
 * the movie player, which shows it and takes it down when loading completes. The background
 * texture and the brushes live in statics, because they have to outlast the call that made the
 * widget.
 */
#include "QIRNLoadingScreen.h"

#include "Brushes/SlateColorBrush.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "MoviePlayer.h"
#include "QIRNUiBase.h"
#include "Styling/CoreStyle.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Images/SThrobber.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <cstdlib>

namespace QIRNLoadingScreen
{
	const TCHAR* const LoadingTips[NumLoadingTips] = {
		TEXT("Pull down against the recoil - most of it stays on your aim if you let it."),
		TEXT("Aim down sights (right mouse / LT) for tighter shots. Each gun aims at its own speed."),
		TEXT("Sprint, then crouch to slide into cover. Double-tap sprint for a few seconds of tactical sprint."),
		TEXT("Roll (Alt / D-pad left) to get out of the line of fire - dive (X / D-pad down) to clear a doorway fast."),
		TEXT("Hold Q (RB) to cook a frag - let go to throw. E (LB) throws a stun grenade."),
		TEXT("Knife (V / R3) lunges at anyone close in front of you. One hit."),
		TEXT("Kills in a row earn killstreaks: press 4, 5 or 6 (D-pad right) when one is ready."),
		TEXT("Unsuppressed shots put you on the enemy minimap for a moment."),
		TEXT("Every kill with a gun levels it up - gun levels unlock its attachments."),
		TEXT("Make your own classes in WEAPONS on the main menu - they follow you between the app and the browser."),
		TEXT("Domination: hold A, B and C. Every flag you hold scores."),
		TEXT("Friends can invite you straight into their game: F1 or D-pad up to join."),
		TEXT("Not friends yet? The 6-letter join code is in the host's pause menu."),
		TEXT("Hold Tab (View) for the scoreboard. Esc (Start) pauses and lets you change class."),
		TEXT("Browser players are in the same matches - same guns, same rules."),
	};
}

namespace
{
	const TCHAR* const BackgroundPath = TEXT("/Game/QIRN/FPS/UI/T_QIRN_MenuBG.T_QIRN_MenuBG");

	// Doubles as the installed flag: valid only while the handler is bound.
	FDelegateHandle GPreLoadMapBinding;
	TWeakObjectPtr<UTexture2D> GBackground;

	// The background texture, loaded once and kept from garbage collection; again only once gone.
	UTexture2D* Background()
	{
		if (!GBackground.IsValid())
		{
			UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, BackgroundPath);
			if (Texture)
			{
				Texture->AddToRoot();
			}
			// A failed load leaves this null, so the next call tries again.
			GBackground = Texture;
		}
		return GBackground.Get();
	}

	FSlateFontInfo Font(const TCHAR* Typeface, float Size)
	{
		return FCoreStyle::GetDefaultFontStyle(FName(Typeface), Size);
	}
}

int32 QIRNLoadingScreen::TipIndexFor(int32 RandomValue)
{
	// The mask keeps the low 15 bits, so negative input is fine too. 16384 gives 7.5 and so tip 7;
	// 32767 lands at about 15, one past the end, and the clamp brings it back to the last tip. The
	// 15 is the number of tips written out, so it has to change together with the list or the
	// choice becomes uneven.
	const int32 Index = static_cast<int32>(static_cast<float>(RandomValue & 32767) * (15.0f / 32767.0f));
	return FMath::Clamp(Index, 0, NumLoadingTips - 1);
}

const TCHAR* QIRNLoadingScreen::ChooseTip()
{
	return LoadingTips[TipIndexFor(std::rand())];
}

void QIRNLoadingScreen::Install()
{
	// A second call must not bind again, or each map load would build the screen twice and only
	// the last handle could be removed.
	if (!GPreLoadMapBinding.IsValid())
	{
		GPreLoadMapBinding = FCoreUObjectDelegates::PreLoadMap.AddStatic(&QIRNLoadingScreen::OnPreLoadMap);
	}
}

void QIRNLoadingScreen::Uninstall()
{
	if (GPreLoadMapBinding.IsValid())
	{
		FCoreUObjectDelegates::PreLoadMap.Remove(GPreLoadMapBinding);
	}
	// Clearing the handle lets a later Install bind again.
	GPreLoadMapBinding.Reset();
}

void QIRNLoadingScreen::OnPreLoadMap(const FString&)
{
	// Widgets cannot be made without Slate, as in a dedicated server or a commandlet.
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	FLoadingScreenAttributes Attributes;
	Attributes.WidgetLoadingScreen = MakeWidget();
	// Keeps a very quick load from flashing the screen: it stays for at least 0.8 s, then closes
	// by itself once loading is done.
	Attributes.MinimumLoadingScreenDisplayTime = 0.8f;
	Attributes.bAutoCompleteWhenLoadingCompletes = true;
	GetMoviePlayer()->SetupLoadingScreen(Attributes);
}

TSharedRef<SWidget> QIRNLoadingScreen::MakeWidget()
{
	static const FSlateColorBrush DarkFill(FLinearColor(0.006f, 0.007f, 0.011f, 1.0f));
	static const FSlateColorBrush Dimming(FLinearColor(0.0f, 0.0f, 0.0f, 0.55f));
	// SImage keeps only a pointer to its brush, so these are static; a local brush would dangle as
	// soon as the function returns.
	static FSlateBrush BackgroundBrush;
	UTexture2D* Texture = Background();
	// Without its texture the picture layer stays empty.
	BackgroundBrush.DrawAs = Texture ? ESlateBrushDrawType::Image : ESlateBrushDrawType::NoDrawType;
	BackgroundBrush.ImageSize = FVector2D(1920.0, 1080.0);
	// Set on every call, since the texture may have been loaded again after the brush was last
	// filled.
	BackgroundBrush.SetResourceObject(Texture);

	const FString Tip = ChooseTip();
	// Overlay slots stack in order, the text on top. Margins, colours and font sizes repeat those
	// of UQIRNLoadingCover, which follows this screen; a change to one alone makes the picture
	// jump between them.
	return SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SImage).Image(&DarkFill)]
		+ SOverlay::Slot()[SNew(SImage).Image(&BackgroundBrush).ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 0.35f))]
		+ SOverlay::Slot()[SNew(SImage).Image(&Dimming)]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Bottom).Padding(FMargin(90.0f, 0.0f, 90.0f, 80.0f))
			[SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 0.0f, 0.0f, 4.0f))
					[SNew(STextBlock).Text(FText::FromString(TEXT("GRENDALE  \u00B7  ORVANNE"))).Font(Font(TEXT("Bold"), 13.0f)).ColorAndOpacity(QIRNUiColors::Accent)]
				+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 0.0f, 0.0f, 22.0f))
					[SNew(STextBlock).Text(FText::FromString(TEXT("VANTOREL"))).Font(Font(TEXT("Bold"), 60.0f)).ColorAndOpacity(QIRNUiColors::Text)]
				+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 0.0f, 0.0f, 10.0f))
					[SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.0f, 0.0f, 14.0f, 0.0f))
							[SNew(SThrobber).NumPieces(3).Animate(SThrobber::Horizontal)]
						+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
							[SNew(STextBlock).Text(FText::FromString(TEXT("LOADING THE MUSEUM"))).Font(Font(TEXT("Bold"), 15.0f)).ColorAndOpacity(QIRNUiColors::Accent)]]
				+ SVerticalBox::Slot().AutoHeight()
					[SNew(SBox).WidthOverride(640.0f)
						[SNew(STextBlock).Text(FText::FromString(Tip)).Font(Font(TEXT("Regular"), 17.0f)).ColorAndOpacity(QIRNUiColors::Muted).AutoWrapText(true)]]];
}
