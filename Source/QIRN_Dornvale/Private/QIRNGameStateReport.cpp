/*
 * Sends the local player's result of a finished match to the game's web service as one JSON POST.
 * It reads the shared match fields and the player's own counters, and needs a signed-in account
 * whose site address passes the check for sending the token. The spawning code's Tick calls it
 * once per match; nothing waits for the answer.
 */
#include "QIRNGameState.h"

#include "Dom/JsonObject.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "QIRNPlayerState.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

void AQIRNGameState::SendMatchReport()
{
	const UQIRNOnline* Online = UQIRNOnline::Get(this);
	const UWorld* World = GetWorld();
	const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	// On a server with its own player as on a client, the first controller is the local one, so
	// each machine reports its own player.
	const AQIRNPlayerState* Player = AQIRNPlayerState::FromController(Controller);
	// The account's token goes only where it stays private.
	if (!Online || Online->AccountState != EQIRNAccountState::SignedIn || Online->SiteUrl.IsEmpty() || !UQIRNOnline::KeepsSecretsPrivate(Online->SiteUrl) || !Player)
	{
		return;
	}

	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("mode"), Mode);
	// A cooperative match ends only when the intruders are beaten, so a finished one counts as
	// won. Otherwise the names are compared, and a draw, stored as DRAW, matches no ordinary name.
	Body->SetBoolField(TEXT("won"), !IsPvP() || WinnerName.Equals(Player->GetPlayerName(), ESearchCase::IgnoreCase));
	Body->SetNumberField(TEXT("intruderKills"), Player->IntruderKills);
	Body->SetNumberField(TEXT("playerKills"), Player->PlayerKills);
	Body->SetNumberField(TEXT("deaths"), Player->Deaths);
	Body->SetNumberField(TEXT("shotsFired"), Player->ShotsFired);
	Body->SetNumberField(TEXT("shotsHit"), Player->ShotsHit);
	// The match is over by now, so this is its final length and not a running time.
	Body->SetNumberField(TEXT("seconds"), GetMatchSeconds());
	Body->SetNumberField(TEXT("players"), PlayerArray.Num());
	Body->SetNumberField(TEXT("totalIntruders"), TotalIntruders);
	Body->SetStringField(TEXT("netMode"), UQIRNNetLibrary::GetNetModeName(this));
	FString Text;
	// Text is complete only after Serialize has closed the writer, so it must not be read earlier.
	FJsonSerializer::Serialize(Body, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));

	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Online->SiteUrl + TEXT("/api/match"));
	Request->SetVerb(TEXT("POST"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer ") + Online->Token);
	Request->SetHeader(TEXT("User-Agent"), TEXT("QIRN-Vantorel-Game/1.1"));
	Request->SetContentAsString(Text);
	// The reply, an error reply and a failure are all left alone: the report is sent once.
	Request->OnProcessRequestComplete().BindLambda([](FHttpRequestPtr, FHttpResponsePtr, bool) {});
	// Returns at once; the request runs in the background and does not hold up the frame.
	Request->ProcessRequest();
}
