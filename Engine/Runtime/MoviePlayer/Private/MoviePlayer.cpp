/*
 * Shows one loading-screen widget at a time over the game viewport and takes it down again.
 * Setting up a screen adds the widget and a record of it; a core ticker then counts how long it
 * has been up, and a post-load-map delegate sets the flag that lets the ticker end it. A valid
 * widget in the held attributes means a screen is showing, and its record is then the last in the
 * list.
 */
#include "MoviePlayer.h"
#include "Blueprint/GameViewportWidgets.h"
#include "Containers/Ticker.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// Above every widget of the game.
	constexpr int32 LoadingScreenZOrder = 100000;

	class FDefaultGameMoviePlayer : public IGameMoviePlayer
	{
	public:
		FDefaultGameMoviePlayer()
		{
			PostLoad = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([this](UWorld*) { bLoadingFinished = true; });
			Ticker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([this](float DeltaTime)
			{
				Tick(DeltaTime);
				return true;
			}));
		}

		void SetupLoadingScreen(const FLoadingScreenAttributes& InLoadingScreenAttributes) override
		{
			if (!InLoadingScreenAttributes.WidgetLoadingScreen.IsValid())
			{
				return;
			}
			// Must run before Attributes is replaced, since it finds the old widget there and
			// marks the last record as no longer showing.
			StopMovie();
			Attributes = InLoadingScreenAttributes;
			// Cleared so that an earlier map's load cannot complete this screen.
			bLoadingFinished = false;
			Shown.Add(FShownLoadingScreen{Attributes.WidgetLoadingScreen, 0.0f, true});
			FGameViewportWidgets::Get().AddSlateWidget(Attributes.WidgetLoadingScreen.ToSharedRef(), LoadingScreenZOrder);
		}

		bool IsMovieCurrentlyPlaying() const override { return Attributes.WidgetLoadingScreen.IsValid(); }

		void StopMovie() override
		{
			if (Attributes.WidgetLoadingScreen.IsValid())
			{
				FGameViewportWidgets::Get().RemoveSlateWidget(Attributes.WidgetLoadingScreen.ToSharedRef());
				Shown.Last().bShowing = false;
			}
			Attributes = FLoadingScreenAttributes();
		}

		const TArray<FShownLoadingScreen>& GetShownLoadingScreens() const override { return Shown; }

	private:
		void Tick(float DeltaTime)
		{
			if (!IsMovieCurrentlyPlaying())
			{
				return;
			}
			FShownLoadingScreen& Current = Shown.Last();
			// The frame that loaded the map showed it first; time counts from the next one.
			Current.ShownSeconds += DeltaTime;
			// With a minimum of 2 seconds, a load done after 0.5 still keeps the screen until 2;
			// the default of -1 adds no wait.
			if (Attributes.bAutoCompleteWhenLoadingCompletes && !Attributes.bWaitForManualStop && bLoadingFinished
				&& Current.ShownSeconds >= Attributes.MinimumLoadingScreenDisplayTime)
			{
				StopMovie();
			}
		}

		FLoadingScreenAttributes Attributes;
		bool bLoadingFinished = false;
		TArray<FShownLoadingScreen> Shown;
		FDelegateHandle PostLoad;
		FTSTicker::FDelegateHandle Ticker;
	};
}

IGameMoviePlayer* GetMoviePlayer()
{
	static FDefaultGameMoviePlayer MoviePlayer;
	return &MoviePlayer;
}
