#include "QIRNOnline.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNJson.h"
#include "QIRNLoadout.h"
#include "QIRNMatch.h"

namespace
{
	const TCHAR* const MenuLevel = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Menu");
	constexpr float StartingNoticeSeconds = 10.0f;
	constexpr float FailureNoticeSeconds = 6.0f;
}

void UQIRNOnline::HostCloudMatch(const FString& Mode, const FString& Map, bool bPrivate)
{
	if (AccountState != EQIRNAccountState::SignedIn)
	{
		return;
	}
	SetNotice(TEXT("Starting an offline match..."), StartingNoticeSeconds);
	const FString ModeSent = Mode.IsEmpty() ? FString(TEXT("tdm")) : Mode;
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("mode"), ModeSent);
	if (!Map.IsEmpty())
	{
		Body->SetStringField(TEXT("map"), Map);
	}
	Body->SetBoolField(TEXT("cloud"), true);
	Body->SetBoolField(TEXT("private"), bPrivate);
	Body->SetBoolField(TEXT("fresh"), true);
	Request(TEXT("POST"), TEXT("/api/host"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, ModeSent, bPrivate](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			if (HttpCode != 200)
			{
				SetNotice(ErrorText(HttpCode, Json), FailureNoticeSeconds);
				return;
			}
			StartCloudMatch(QIRNJson::GetString(Json, TEXT("code"), FString()), ModeSent, QIRNJson::GetString(Json, TEXT("map"), FString()),
				AccountName, true, bPrivate);
		}),
		true);
}

void UQIRNOnline::StartCloudMatch(const FString& Code, const FString& Mode, const FString& Map, const FString& HostName, bool bHost, bool bPrivate)
{
	UGameInstance* GameInstance = GetGameInstance();
	UQIRNMatch* Match = GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;
	if (!Match)
	{
		return;
	}
	FQIRNMatchSetup Setup;
	Setup.Code = Code;
	Setup.Mode = Mode;
	Setup.Map = Map;
	Setup.PlayerName = HostName;
	Setup.bPrivate = bPrivate;
	Setup.bHost = bHost;
	Setup.Loadouts = QIRNRules::GetDefaultClasses();
	if (Setup.Loadouts.Num() > 0)
	{
		Setup.Class = Setup.Loadouts[0];
	}
	Setup.Streaks = QIRNRules::GetDefaultStreaks();
	Setup.ClassIndex = 0;
	HostJoinCode = bHost && !bPrivate && UQIRNMatch::IsValidRoomCode(Code) ? Code : FString();
	Match->StartMatch(Setup);
}

void UQIRNOnline::StopHosting()
{
	HostJoinCode.Empty();
	Request(TEXT("POST"), TEXT("/api/host/stop"), nullptr, FQIRNRequestHandler(), true);
	OnChanged.Broadcast();
}

void UQIRNOnline::LeaveToMenu()
{
	UGameInstance* GameInstance = GetGameInstance();
	if (UWorld* Current = GameInstance ? GameInstance->GetWorld() : nullptr)
	{
		UGameplayStatics::OpenLevel(Current, FName(MenuLevel), true);
	}
}
