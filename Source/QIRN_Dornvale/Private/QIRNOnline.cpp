/*
 * Starts and shuts down the online service that belongs to a game instance. Initialize settles the
 * site address, then adds the ticker and input hooks, and signs in last because that already sends
 * requests to the site. Deinitialize undoes this, stopping a hosted game first. Notices set here
 * reach listeners through OnChanged.
 */
#include "QIRNOnline.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "QIRNInviteKeys.h"
#include "QIRNTour.h"

UQIRNOnline* UQIRNOnline::Get(const UObject* WorldContextObject)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
}

void UQIRNOnline::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);

	FString Site;
	if (GConfig)
	{
		GConfig->GetString(TEXT("QIRN"), TEXT("SiteURL"), Site, GGameIni);
	}
	FString SiteOption;
	if (FParse::Value(FCommandLine::Get(), TEXT("QIRNSite="), SiteOption))
	{
		// The command line wins over the ini value, so a single run can use another site.
		Site = SiteOption;
	}
	// Request paths begin with a slash, so one at the end would be doubled.
	if (Site.EndsWith(TEXT("/")))
	{
		Site.LeftChopInline(1);
	}
	SiteUrl = Site;

	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UQIRNOnline::Tick));

	if (FSlateApplication::IsInitialized())
	{
		InviteKeys = MakeShared<FQIRNInviteKeys>(this);
		FSlateApplication::Get().RegisterInputPreProcessor(InviteKeys);
	}
	QIRNTour::RegisterInput();

	SignInAtStart();
}

void UQIRNOnline::Deinitialize()
{
	if (!HostJoinCode.IsEmpty())
	{
		StopHosting();
	}
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	if (InviteKeys.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(InviteKeys);
	}
	QIRNTour::UnregisterInput();
	InviteKeys.Reset();
	FTSTicker::RemoveTicker(RetryHandle);
	RetryHandle.Reset();
	UnbindEos();
	Super::Deinitialize();
}

void UQIRNOnline::SetNotice(const FString& Text, float Seconds)
{
	Notice = Text;
	// Uses the platform clock, which keeps running while the game is paused.
	NoticeExpiry = FPlatformTime::Seconds() + Seconds;
	OnChanged.Broadcast();
}

FString UQIRNOnline::GetNotice() const
{
	return Notice;
}
