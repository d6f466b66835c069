/*
 * Carries the JSON traffic between the page and the game. The page asks for BuildHello's start
 * data, which also marks it ready, and from then on Send passes events to its receiver as script.
 * In the other direction HandleMessage picks a branch by the "a" field, and an action it does not
 * know has no effect. ApplySetting stores what the page changes and BuildHello reports those
 * values under the same key names, so the two have to be changed together.
 */
#include "QIRNWebUi.h"

#include "Dom/JsonValue.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/NetworkUrl.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "QIRNAudio.h"
#include "QIRNGraphics.h"
#include "QIRNJson.h"
#include "QIRNLoadout.h"
#include "QIRNMatch.h"
#include "QIRNMatchController.h"
#include "QIRNOnline.h"
#include "QIRNPauseWidget.h"
#include "QIRNPlayerSettings.h"
#include "QIRNTour.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "SWebBrowser.h"

#include <limits>

namespace
{
	const TCHAR* const Version = TEXT("1.5.2");
	// The page may not have set up its receiver yet; the && then makes this do nothing instead of
	// raising a script error.
	const TCHAR* const ReceiverFormat = TEXT("window.qirnApp && window.qirnApp.receive(%s)");
	const TCHAR* const SettingsSection = TEXT("QIRN");
	// Longer addresses are not opened.
	constexpr int32 MaxOpenUrlLength = 2048;

	// JSON text can also be read as a script expression, which is why Send can put it straight in
	// as the receiver's argument.
	FString ToJsonText(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	// The label of the saved quick-hide key; empty when none is saved.
	FString SavedQuickHideKeyLabel()
	{
		return QIRNTour::HasQuickHideKey() ? QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()) : FString();
	}

	// Level 0 and any level outside 1 to 3 read as "low".
	FString QualityName(int32 Level)
	{
		switch (Level)
		{
		case 1:
			return TEXT("medium");
		case 2:
			return TEXT("high");
		case 3:
			return TEXT("ultra");
		default:
			return TEXT("low");
		}
	}

	// The string entries of the array field, others skipped.
	TArray<FString> ReadStrings(const TSharedPtr<FJsonObject>& Message, const TCHAR* Key)
	{
		TArray<FString> Out;
		if (const TArray<TSharedPtr<FJsonValue>>* Array = QIRNJson::GetArray(Message, Key))
		{
			for (const TSharedPtr<FJsonValue>& Each : *Array)
			{
				FString Text;
				if (QIRNJson::ReadString(Each, Text))
				{
					Out.Add(Text);
				}
			}
		}
		return Out;
	}

	// A number field truncated towards zero; Default when missing.
	int32 ReadTruncated(const TSharedPtr<FJsonObject>& Message, const TCHAR* Key, int32 Default)
	{
		const double Number = QIRNJson::GetNumber(Message, Key, Default);
		// Clamped before the cast, because converting a double beyond the int32 range is
		// undefined: 1e12 gives 2147483647, and -1.9 gives -1.
		return static_cast<int32>(FMath::Clamp(Number, static_cast<double>(std::numeric_limits<int32>::min()), static_cast<double>(std::numeric_limits<int32>::max())));
	}

	void WriteFloatSetting(const TCHAR* Key, float Value)
	{
		if (GConfig)
		{
			GConfig->SetString(SettingsSection, Key, *FString::SanitizeFloat(Value), GGameUserSettingsIni);
			// Written to disk at once instead of waiting for a later config save. BuildHello reads
			// the volume from the same section and file.
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}
}

// An event sent without a browser or before the page is ready is dropped, not queued, so state the
// page needs at its start belongs in BuildHello. The passed object is changed: the event name is
// added under "e", and a field of that name would be overwritten.
void UQIRNWebUi::Send(const FString& Event, const TSharedPtr<FJsonObject>& Fields)
{
	if (!Browser.IsValid() || !bPageReady)
	{
		return;
	}
	TSharedRef<FJsonObject> Object = Fields.IsValid() ? Fields.ToSharedRef() : MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("e"), Event);
	Browser->ExecuteJavascript(FString::Printf(ReceiverFormat, *ToJsonText(Object)));
}

FString UQIRNWebUi::BuildHello()
{
	// A page that asks for the hello has its script running, so this opens Send and ends the
	// timeout check in Tick.
	bPageReady = true;
	UGameInstance* GameInstance = GetGameInstance();
	const UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
	const bool bSignedIn = Online && Online->AccountState == EQIRNAccountState::SignedIn;

	// Stays at full volume when the config has no entry.
	float MasterVolume = 1.0f;
	if (GConfig)
	{
		GConfig->GetFloat(SettingsSection, TEXT("MasterVolume"), MasterVolume, GGameUserSettingsIni);
	}
	TSharedRef<FJsonObject> Settings = MakeShared<FJsonObject>();
	Settings->SetNumberField(TEXT("vol"), MasterVolume);
	Settings->SetNumberField(TEXT("music"), UQIRNAudio::GetMusicVolume());
	Settings->SetNumberField(TEXT("sens"), GQIRNSensitivity);
	Settings->SetBoolField(TEXT("invert"), GQIRNInvertY);
	Settings->SetNumberField(TEXT("fov"), GQIRNFieldOfView);
	Settings->SetBoolField(TEXT("killcam"), GQIRNKillcam);
	Settings->SetStringField(TEXT("quality"), QualityName(UQIRNGraphics::GetLevel()));
	Settings->SetBoolField(TEXT("canUltra"), UQIRNGraphics::CanUseRayTracing());
	Settings->SetStringField(TEXT("qhKey"), SavedQuickHideKeyLabel());

	TSharedRef<FJsonObject> Hello = MakeShared<FJsonObject>();
	// The token is filled in only in the signed-in state and is empty otherwise, while the name is
	// passed on in every state.
	Hello->SetStringField(TEXT("token"), bSignedIn ? Online->Token : FString());
	Hello->SetStringField(TEXT("name"), Online ? Online->AccountName : FString());
	Hello->SetStringField(TEXT("view"), View);
	Hello->SetStringField(TEXT("version"), Version);
	Hello->SetStringField(TEXT("notice"), Online ? Online->GetNotice() : FString());
	Hello->SetObjectField(TEXT("settings"), Settings);
	return ToJsonText(Hello);
}

// Sends a full snapshot each time, not the differences. Without an active match nothing is sent,
// so the page keeps what it last received.
void UQIRNWebUi::SendMatchState()
{
	const UQIRNMatch* Match = UQIRNMatch::GetActive(GetCurrentWorld());
	if (!Match)
	{
		return;
	}
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField(TEXT("mode"), Match->Mode);
	Fields->SetStringField(TEXT("map"), Match->Map);
	Fields->SetStringField(TEXT("code"), Match->RoomCode);
	Fields->SetBoolField(TEXT("online"), !Match->bPrivate);
	// A private match can be restarted at any time, an online one only by its host and only once
	// it is over. For an online host in mid-match this is false || (true && false), so false.
	Fields->SetBoolField(TEXT("canRestart"), Match->bPrivate || (Match->bIsHost && Match->bOver));
	Fields->SetBoolField(TEXT("alive"), Match->bAlive);
	Fields->SetBoolField(TEXT("over"), Match->bOver);
	Fields->SetNumberField(TEXT("selected"), Match->ClassIndex);
	TArray<FQIRNScoreRow> Rows;
	TArray<TSharedPtr<FJsonValue>> RowValues;
	for (const FQIRNScoreRow& Row : Match->BuildScoreRows(Rows))
	{
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetNumberField(TEXT("id"), Row.Id);
		Entry->SetStringField(TEXT("name"), Row.Name);
		Entry->SetBoolField(TEXT("me"), Row.bIsMe);
		Entry->SetBoolField(TEXT("bot"), Row.bBot);
		Entry->SetStringField(TEXT("platform"), Row.Platform);
		Entry->SetNumberField(TEXT("team"), Row.Team);
		Entry->SetNumberField(TEXT("rank"), Row.Rank);
		Entry->SetNumberField(TEXT("score"), Row.Score);
		Entry->SetNumberField(TEXT("kills"), Row.Kills);
		Entry->SetNumberField(TEXT("deaths"), Row.Deaths);
		Entry->SetNumberField(TEXT("assists"), Row.Assists);
		Entry->SetNumberField(TEXT("caps"), Row.Captures);
		Entry->SetBoolField(TEXT("alive"), Row.bAlive);
		RowValues.Add(MakeShared<FJsonValueObject>(Entry));
	}
	Fields->SetArrayField(TEXT("rows"), RowValues);
	Send(TEXT("match"), Fields);
}

// Runs for messages the bridge has parsed and let through. Online and Match can be null, so the
// branches that use them test first. StartMatchFromPage and SendClassFromPage depend on that test,
// as they fetch the match again and use it unchecked.
void UQIRNWebUi::HandleMessage(const TSharedPtr<FJsonObject>& Message)
{
	const FString Action = QIRNJson::GetString(Message, TEXT("a"), FString());
	UWorld* World = GetCurrentWorld();
	UGameInstance* GameInstance = GetGameInstance();
	UQIRNOnline* Online = GameInstance ? GameInstance->GetSubsystem<UQIRNOnline>() : nullptr;
	UQIRNMatch* Match = GameInstance ? GameInstance->GetSubsystem<UQIRNMatch>() : nullptr;

	if (Action == TEXT("ready"))
	{
		bPageReady = true;
	}
	else if (Action == TEXT("sound"))
	{
		// The game instance serves as the context when there is no world.
		if (UQIRNAudio* Audio = UQIRNAudio::Get(World ? static_cast<UObject*>(World) : GameInstance))
		{
			Audio->PlaySound2D(QIRNJson::GetString(Message, TEXT("n"), FString()), static_cast<float>(QIRNJson::GetNumber(Message, TEXT("v"), 1.0)), 1.0f);
		}
	}
	else if (Action == TEXT("setting"))
	{
		if (TSharedPtr<FJsonValue> Value = QIRNJson::GetField(Message, TEXT("v")))
		{
			ApplySetting(QIRNJson::GetString(Message, TEXT("k"), FString()), Value);
		}
	}
	else if (Action == TEXT("signedin"))
	{
		// Remembered for the next start: only the menu's own page reaches this.
		const FString Token = QIRNJson::GetString(Message, TEXT("token"), FString());
		// A message without a token is ignored, so it cannot replace the present sign-in with an
		// empty one.
		if (Online && !Token.IsEmpty())
		{
			Online->SetSignedIn(QIRNJson::GetString(Message, TEXT("name"), FString()), Token, true);
		}
	}
	else if (Action == TEXT("signedout"))
	{
		if (Online)
		{
			Online->SignOutLocal();
		}
	}
	else if (Action == TEXT("play"))
	{
		if (Match)
		{
			StartMatchFromPage(Message);
		}
	}
	else if (Action == TEXT("resume") || Action == TEXT("pause"))
	{
		// "resume" closes the menu whatever else the message holds; "pause" closes it only when
		// "open" is not true, and otherwise does nothing here.
		if (Action == TEXT("resume") || !QIRNJson::GetBool(Message, TEXT("open")))
		{
			CloseInMatchMenu();
		}
	}
	else if (Action == TEXT("restart"))
	{
		if (Match)
		{
			Match->SendRestart();
		}
		// The menu closes only where a match controller runs the world; elsewhere the page stays
		// up.
		if (World && Cast<AQIRNMatchController>(World->GetFirstPlayerController()))
		{
			CloseInMatchMenu();
		}
	}
	else if (Action == TEXT("leave"))
	{
		// On the menu the page stays: nothing would replace it.
		if (View != TEXT("menu"))
		{
			Hide();
			if (UQIRNMatch* Active = UQIRNMatch::GetActive(World))
			{
				Active->LeaveMatch(FString());
			}
		}
	}
	else if (Action == TEXT("class"))
	{
		if (Match)
		{
			SendClassFromPage(Message);
		}
	}
	else if (Action == TEXT("qhcapture"))
	{
		// The capture may finish after this subsystem is gone, so the callback must not hold a
		// plain pointer.
		const TWeakObjectPtr<UQIRNWebUi> Weak(this);
		QIRNTour::BeginKeyCapture([Weak](bool bOk, const FString& Reason)
		{
			if (UQIRNWebUi* Host = Weak.Get())
			{
				Host->OnQuickHideCaptured(bOk, Reason);
			}
		});
	}
	else if (Action == TEXT("tour"))
	{
		QIRNTour::Toggle();
	}
	else if (Action == TEXT("open"))
	{
		OpenFromPage(QIRNJson::GetString(Message, TEXT("url"), FString()));
	}
	else if (Action == TEXT("quit"))
	{
		if (APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr)
		{
			UKismetSystemLibrary::QuitGame(World, Player, EQuitPreference::Quit, false);
		}
	}
}

// The label comes from the saved key and not from the capture's result, so the page can show what
// is stored even when bOk is false.
void UQIRNWebUi::OnQuickHideCaptured(bool bOk, const FString& Message)
{
	TSharedPtr<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetBoolField(TEXT("ok"), bOk);
	Fields->SetStringField(TEXT("reason"), Message);
	Fields->SetStringField(TEXT("label"), SavedQuickHideKeyLabel());
	Send(TEXT("qh"), Fields);
}

// Hide leaves input mode and cursor alone, so a match controller is told to close its menu as
// well. With any other controller, or no world, only the page is hidden.
void UQIRNWebUi::CloseInMatchMenu()
{
	UWorld* World = GetCurrentWorld();
	if (AQIRNMatchController* Controller = World ? Cast<AQIRNMatchController>(World->GetFirstPlayerController()) : nullptr)
	{
		Controller->SetMenuOpen(false);
		Hide();
		return;
	}
	Hide();
}

// Fills a complete setup from the message before anything starts; when code or mode fails the
// check, the menu stays up and nothing has changed. The caller must have made sure that the match
// subsystem exists.
void UQIRNWebUi::StartMatchFromPage(const TSharedPtr<FJsonObject>& Message)
{
	FQIRNMatchSetup Setup;
	Setup.Code = QIRNJson::GetString(Message, TEXT("code"), FString());
	Setup.Mode = QIRNJson::GetString(Message, TEXT("mode"), TEXT("tdm"));
	// Both become part of the travel options and the room's address: plain names only.
	if (!UQIRNMatch::IsValidRoomCode(Setup.Code) || !UQIRNMatch::IsValidRoomCode(Setup.Mode))
	{
		return;
	}
	Setup.Map = QIRNJson::GetString(Message, TEXT("map"), FString());
	Setup.PlayerName = QIRNJson::GetString(Message, TEXT("host"), FString());
	Setup.bPrivate = QIRNJson::GetBool(Message, TEXT("offline"));
	Setup.bHost = QIRNJson::GetBool(Message, TEXT("isHost"));
	if (TSharedPtr<FJsonObject> Class = QIRNJson::GetObject(Message, TEXT("cls")))
	{
		Setup.Class = QIRNRules::ParseLoadout(Class);
	}
	Setup.Streaks = ReadStrings(Message, TEXT("streaks"));
	if (const TArray<TSharedPtr<FJsonValue>>* Classes = QIRNJson::GetArray(Message, TEXT("classes")))
	{
		for (const TSharedPtr<FJsonValue>& Each : *Classes)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			// An entry that is not an object still adds a loadout, parsed from null, so the later
			// ones keep their index. If entry 1 of three is unreadable, a "selected" of 2 still
			// means the third.
			Setup.Loadouts.Add(QIRNRules::ParseLoadout(Each.IsValid() && Each->TryGetObject(Object) ? *Object : nullptr));
		}
	}
	Setup.ClassIndex = ReadTruncated(Message, TEXT("selected"), 0);
	Hide();
	GetGameInstance()->GetSubsystem<UQIRNMatch>()->StartMatch(Setup);
}

void UQIRNWebUi::SendClassFromPage(const TSharedPtr<FJsonObject>& Message)
{
	UQIRNMatch* Match = GetGameInstance()->GetSubsystem<UQIRNMatch>();
	TSharedPtr<FJsonObject> Class = QIRNJson::GetObject(Message, TEXT("cls"));
	// Without a class the message has no effect at all, and its streaks are not taken either.
	if (!Class)
	{
		return;
	}
	const TArray<FString> Streaks = ReadStrings(Message, TEXT("streaks"));
	// Streaks are replaced only as a full set of three. Two strings and a number leave two after
	// ReadStrings, so the earlier set is kept.
	if (Streaks.Num() == 3)
	{
		Match->Streaks = Streaks;
	}
	// The room's answering "spawn" applies the class.
	Match->SendClass(QIRNRules::ParseLoadout(Class), ReadTruncated(Message, TEXT("selected"), -1));
}

void UQIRNWebUi::OpenFromPage(const FString& Url)
{
	// A well-formed https address, or http to the site itself; handed on as one argument.
	FNetworkUrl Address;
	// The limit is inclusive: 2048 characters pass and 2049 do not.
	if (Url.Len() > MaxOpenUrlLength || !FNetworkUrl::Parse(Url, Address))
	{
		return;
	}
	// An https address may lead to any host, while http needs the menu's own origin. Other
	// schemes, such as file, are dropped.
	if (Address.Scheme == TEXT("https") || (Address.Scheme == TEXT("http") && IsTrustedPage(Url)))
	{
		FPlatformProcess::LaunchURL(*Url, nullptr, nullptr);
	}
}

// Takes one changed value at a time. "canUltra" and "qhKey" are only reported by BuildHello; sent
// here they are ignored, like any unknown key.
void UQIRNWebUi::ApplySetting(const FString& Key, const TSharedPtr<FJsonValue>& Value)
{
	if (!Value.IsValid())
	{
		return;
	}
	double Number = 0.0;
	bool bFlag = false;
	FString Text;
	if (Key == TEXT("sens"))
	{
		QIRNJson::ReadNumber(Value, Number);
		QIRNPlayerSettings::SetSensitivity(static_cast<float>(Number));
	}
	else if (Key == TEXT("invert"))
	{
		QIRNJson::ReadBool(Value, bFlag);
		QIRNPlayerSettings::SetInvertY(bFlag);
	}
	else if (Key == TEXT("fov"))
	{
		QIRNJson::ReadNumber(Value, Number);
		QIRNPlayerSettings::SetFieldOfView(static_cast<float>(Number));
	}
	else if (Key == TEXT("killcam"))
	{
		QIRNJson::ReadBool(Value, bFlag);
		QIRNPlayerSettings::SetKillcam(bFlag);
	}
	else if (Key == TEXT("vol"))
	{
		QIRNJson::ReadNumber(Value, Number);
		// Saved first, because ApplyMasterVolume is handed only the world and not the volume. A
		// value of 1.7 is stored as 1.0 and -0.2 as 0.0.
		WriteFloatSetting(TEXT("MasterVolume"), FMath::Clamp(static_cast<float>(Number), 0.0f, 1.0f));
		UQIRNPauseWidget::ApplyMasterVolume(GetCurrentWorld());
	}
	else if (Key == TEXT("music"))
	{
		QIRNJson::ReadNumber(Value, Number);
		UQIRNAudio::SetMusicVolume(GetCurrentWorld(), static_cast<float>(Number));
	}
	else if (Key == TEXT("quality"))
	{
		QIRNJson::ReadString(Value, Text);
		// Whatever is not "low", "medium" or "ultra" becomes 2, so "high" and a misspelt name give
		// the same level.
		const int32 Level = Text == TEXT("low") ? 0 : Text == TEXT("medium") ? 1 : Text == TEXT("ultra") ? 3 : 2;
		UQIRNGraphics::SetLevel(Level);
	}
}
