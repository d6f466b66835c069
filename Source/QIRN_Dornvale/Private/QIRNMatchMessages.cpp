/*
 * Routes each room message by its "t" field to a handler, which updates the match state and then
 * the HUD, audio and actors. A welcome comes first in effect: it sets the local id that join, host
 * and spawn compare against, and it may leave for another level before anything else is applied.
 * Flags keep the order of the welcome list, because snapshots address them by index. Many missing
 * fields keep the current value, others take a default given at the read. A restart clears round
 * state but keeps the local identity and the player table.
 */
#include "QIRNMatch.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"
#include "QIRNGadget.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "QIRNWebUi.h"

namespace
{
	// The single %s takes the room code in TravelForWelcome, so the format needs exactly one
	// string argument.
	const TCHAR* const MatchOptions = TEXT("game=/Script/QIRN_Dornvale.QIRNMatchMode?qirnmatch=%s");
	const TCHAR* const TurnedAway = TEXT("The match server turned us away.");
	constexpr double RadiansToDegrees = 57.29577951308232;

	bool IsPregame(const FString& State)
	{
		return State.Equals(TEXT("pregame"), ESearchCase::IgnoreCase);
	}

	// The first two values of a team-score array, when it has them.
	void ReadTeamScores(const TSharedPtr<FJsonObject>& Message, const TCHAR* Key, int32 (&Scores)[2])
	{
		const TArray<TSharedPtr<FJsonValue>>* Values = QIRNJson::GetArray(Message, Key);
		// Too few values leave both scores untouched. With two or more, an unreadable one counts
		// as 0: [null, 7] gives 0 and 7.
		if (!Values || Values->Num() < 2)
		{
			return;
		}
		for (int32 Team = 0; Team < 2; ++Team)
		{
			int32 Score = 0;
			QIRNJson::ReadInt((*Values)[Team], Score);
			Scores[Team] = Score;
		}
	}

	// The numbers of a row from the room; an element that is no number reads as 0.
	int32 RowInt(const TArray<TSharedPtr<FJsonValue>>& Row, int32 Index)
	{
		// There is no bounds check here; callers confirm the row length first.
		int32 Value = 0;
		QIRNJson::ReadInt(Row[Index], Value);
		return Value;
	}

	// The returned pointer refers to the array inside the JSON value, so it must not outlive the
	// message.
	const TArray<TSharedPtr<FJsonValue>>* AsArray(const TSharedPtr<FJsonValue>& Value)
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		return Value.IsValid() && Value->TryGetArray(Array) ? Array : nullptr;
	}
}

// Prepares room text for display. Control characters turn into spaces rather than vanish, so words
// split by a line break stay apart, and the result stops at MaxChars. A limit of 0 gives an empty
// string.
FString UQIRNMatch::ShownText(const FString& Text, int32 MaxChars)
{
	FString Shown;
	for (const TCHAR Char : Text)
	{
		if (Shown.Len() >= MaxChars)
		{
			break;
		}
		Shown.AppendChar(Char < 0x20 || Char == 0x7f ? TCHAR(' ') : Char);
	}
	return Shown;
}

// Returns null without a game instance, so callers test the result before each use.
UQIRNAudio* UQIRNMatch::GetAudio() const
{
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetSubsystem<UQIRNAudio>() : nullptr;
}

// Types are compared without regard to case and the first match ends the search. A missing or
// unlisted type matches no route and is dropped silently.
void UQIRNMatch::HandleMessage(const TSharedPtr<FJsonObject>& Message)
{
	using FHandler = void (UQIRNMatch::*)(const TSharedPtr<FJsonObject>&);
	struct FRoute
	{
		const TCHAR* Type;
		// Null for messages this client takes in without acting on them.
		FHandler Handler;
	};
	// Built once, on the first call. A new message type needs both a handler and a row here.
	static const FRoute Routes[] = {
		{TEXT("pong"), nullptr},
		{TEXT("err"), &UQIRNMatch::HandleError},
		{TEXT("welcome"), &UQIRNMatch::HandleWelcome},
		{TEXT("state"), &UQIRNMatch::HandleState},
		{TEXT("join"), &UQIRNMatch::HandleJoin},
		{TEXT("leave"), &UQIRNMatch::HandleLeave},
		{TEXT("host"), &UQIRNMatch::HandleHost},
		{TEXT("spawn"), &UQIRNMatch::HandleSpawn},
		{TEXT("dmg"), &UQIRNMatch::HandleDamage},
		{TEXT("kill"), &UQIRNMatch::HandleKill},
		{TEXT("xp"), &UQIRNMatch::HandleXp},
		{TEXT("streak"), &UQIRNMatch::HandleStreakReady},
		{TEXT("streakused"), &UQIRNMatch::HandleStreakUsed},
		{TEXT("sweep"), &UQIRNMatch::HandleSweep},
		{TEXT("lights"), &UQIRNMatch::HandleLights},
		{TEXT("strike"), &UQIRNMatch::HandleStrike},
		{TEXT("xdead"), &UQIRNMatch::HandleEntityDown},
		{TEXT("xfire"), &UQIRNMatch::HandleDroneFire},
		{TEXT("bfire"), &UQIRNMatch::HandleBotFire},
		{TEXT("flag"), &UQIRNMatch::HandleFlag},
		{TEXT("obj"), &UQIRNMatch::HandleObjective},
		{TEXT("checkpoint"), &UQIRNMatch::HandleCheckpoint},
		{TEXT("stunned"), &UQIRNMatch::HandleStunned},
		{TEXT("oob"), &UQIRNMatch::HandleOutOfBounds},
		{TEXT("fire"), &UQIRNMatch::HandleFire},
		{TEXT("nade"), &UQIRNMatch::HandleNade},
		{TEXT("boom"), &UQIRNMatch::HandleBoom},
		{TEXT("efire"), &UQIRNMatch::HandleEnemyFire},
		{TEXT("score"), &UQIRNMatch::HandleScore},
		{TEXT("snap"), &UQIRNMatch::HandleSnap},
		{TEXT("say"), &UQIRNMatch::HandleSay},
		{TEXT("over"), &UQIRNMatch::HandleOver},
		{TEXT("respawn"), &UQIRNMatch::HandleRespawn},
		{TEXT("restart"), &UQIRNMatch::HandleRestart},
	};
	const FString Type = QIRNJson::GetString(Message, TEXT("t"), FString());
	for (const FRoute& Route : Routes)
	{
		if (Type.Equals(Route.Type, ESearchCase::IgnoreCase))
		{
			if (Route.Handler)
			{
				(this->*Route.Handler)(Message);
			}
			return;
		}
	}
}

// Only stores the text, shortened for display; closing the connection or showing the error is not
// done here.
void UQIRNMatch::HandleError(const TSharedPtr<FJsonObject>& Message)
{
	PendingError = ShownText(QIRNJson::GetString(Message, TEXT("msg"), TurnedAway), MaxNoticeChars);
}

// Returns true when the match has let go of its connection to move to another level, in which case
// HandleWelcome must stop at once. False means the bound world already is the map the room plays.
bool UQIRNMatch::TravelForWelcome()
{
	const UWorld* Bound = World.Get();
	// GetMapName gives a bare level name, so the path is cut down to its last part before
	// comparing.
	const FString Level = FPaths::GetBaseFilename(GetLevelPath(Map));
	if (Bound && Bound->GetMapName().Equals(Level, ESearchCase::IgnoreCase))
	{
		return false;
	}
	// Copied before Disconnect and put back afterwards, so the pending setup survives whatever
	// that call resets. The map comes from the welcome and replaces the one first asked for.
	FQIRNMatchSetup Setup = PendingSetup;
	Setup.Map = Map;
	Disconnect();
	UGameInstance* GameInstance = GetGameInstance();
	if (UQIRNWebUi* WebUi = GameInstance ? GameInstance->GetSubsystem<UQIRNWebUi>() : nullptr)
	{
		WebUi->Hide();
	}
	PendingSetup = Setup;
	// Set after Disconnect for the same reason; together with the setup it carries the join over
	// to the next level.
	bPending = true;
	PendingError.Empty();
	if (UWorld* Current = GameInstance ? GameInstance->GetWorld() : nullptr)
	{
		UGameplayStatics::OpenLevel(Current, FName(*GetLevelPath(Setup.Map)), true, FString::Printf(MatchOptions, *Setup.Code));
	}
	// Still true when no world was available to open the level, because the connection is gone
	// either way.
	return true;
}

// Destroys the markers before emptying the array. Resetting alone would leave the actors standing
// in the world with nothing here pointing to them.
void UQIRNMatch::ClearFlags()
{
	for (FQIRNFlagPoint& Flag : Flags)
	{
		if (AQIRNGadget* Marker = Flag.Marker.Get())
		{
			Marker->Destroy();
		}
	}
	Flags.Reset();
}

void UQIRNMatch::HandleWelcome(const TSharedPtr<FJsonObject>& Message)
{
	MyId = QIRNJson::GetInt(Message, TEXT("id"), -1);
	Mode = QIRNJson::GetString(Message, TEXT("mode"), Mode);
	Map = QIRNJson::GetString(Message, TEXT("map"), Map);
	// Must come before the remaining fields are applied, since the rest of this welcome is meant
	// for the world that is being left.
	if (TravelForWelcome())
	{
		return;
	}

	const double Now = FPlatformTime::Seconds();
	// The fallbacks differ, -1 for the own id and -2 for the host, so a message lacking both does
	// not make this client the host.
	bIsHost = QIRNJson::GetInt(Message, TEXT("host"), -2) == MyId;
	RoomCode = QIRNJson::GetString(Message, TEXT("code"), RoomCode);
	MyTeam = QIRNJson::GetInt(Message, TEXT("team"), -1);
	State = QIRNJson::GetString(Message, TEXT("state"), TEXT("live"));
	// The room sends seconds remaining, which are turned into a moment on the local clock: 30
	// seconds received at 1000 ends at 1030.
	StateEndsAt = Now + QIRNJson::GetNumber(Message, TEXT("secs"), 0.0);
	ReadTeamScores(Message, TEXT("teams"), TeamScores);
	TimeLeft = static_cast<float>(QIRNJson::GetNumber(Message, TEXT("timeLeft"), TimeLeft));
	IntrudersLeft = QIRNJson::GetInt(Message, TEXT("intrudersLeft"), 0);
	IntrudersTotal = QIRNJson::GetInt(Message, TEXT("total"), 0);
	Mission = QIRNJson::GetObject(Message, TEXT("mission"));
	// Only the first welcome to get this far sets the offset between server and local
	// milliseconds. A "tm" of 500000 at local second 120 gives 500000 - 120000 = 380000; without
	// "tm" the offset is 0.
	if (!bClockSynced)
	{
		ClockOffset = QIRNJson::GetNumber(Message, TEXT("tm"), Now * 1000.0) - Now * 1000.0;
		bClockSynced = true;
	}

	ClearFlags();
	if (const TArray<TSharedPtr<FJsonValue>>* FlagList = QIRNJson::GetArray(Message, TEXT("flags")))
	{
		for (const TSharedPtr<FJsonValue>& Element : *FlagList)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			// An element that is not an object still adds a point, so later indexes stay in step
			// with the rows HandleSnap receives.
			const TSharedPtr<FJsonObject> Flag = Element.IsValid() && Element->TryGetObject(Object) && Object ? *Object : nullptr;
			FQIRNFlagPoint Point;
			Point.Key = QIRNJson::GetString(Flag, TEXT("key"), FString());
			Point.Name = QIRNJson::GetString(Flag, TEXT("name"), FString());
			Point.Position = QIRNJson::GetVector(Flag, TEXT("pos"));
			Point.Owner = QIRNJson::GetInt(Flag, TEXT("owner"), -1);
			Flags.Add(Point);
		}
	}
	for (FQIRNFlagPoint& Flag : Flags)
	{
		Flag.Marker = AQIRNGadget::SpawnFlagMarker(World.Get(), Flag.Position);
	}

	// The own entry is marked anew and never keeps a body, also one made before this id was known.
	for (auto& Pair : Players)
	{
		Pair.Value.bIsMe = Pair.Key == MyId;
		if (Pair.Value.bIsMe)
		{
			if (AQIRNPuppet* Puppet = Pair.Value.Puppet.Get())
			{
				Puppet->Destroy();
			}
			Pair.Value.Puppet.Reset();
		}
	}
	if (const TArray<TSharedPtr<FJsonValue>>* List = QIRNJson::GetArray(Message, TEXT("players")))
	{
		for (const TSharedPtr<FJsonValue>& Element : *List)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (Element.IsValid() && Element->TryGetObject(Object) && Object)
			{
				AddOrUpdatePlayer(*Object);
			}
		}
	}
	// The soldier may not exist yet, so its arsenal learns the id only if it does.
	if (AQIRNSoldier* Soldier = GetLocalSoldier())
	{
		Soldier->Arsenal.OwnerId = MyId;
	}
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->BindMatch(this);
	}
	// Sent only once the welcome applies to the current level; a welcome that causes travel never
	// reaches this line.
	SendClass(Class, -1);
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlayMusic(TEXT("MX_Match"), 0.35f, 4.0f);
		// Joining during pregame skips the start sound, which HandleState plays when the match
		// turns live.
		if (!IsPregame(State))
		{
			Audio->PlaySound2D(TEXT("ST_MatchStart"), 0.55f, 1.0f);
		}
	}
}

void UQIRNMatch::HandleState(const TSharedPtr<FJsonObject>& Message)
{
	State = QIRNJson::GetString(Message, TEXT("state"), State);
	// Without "secs" the state counts as ending now.
	StateEndsAt = FPlatformTime::Seconds() + QIRNJson::GetNumber(Message, TEXT("secs"), 0.0);
	UQIRNAudio* Audio = GetAudio();
	if (Audio && State.Equals(TEXT("live"), ESearchCase::IgnoreCase))
	{
		Audio->PlaySound2D(TEXT("ST_MatchStart"), 0.6f, 1.0f);
		Audio->PlayVoiceLine(TEXT("go"), 0.9f);
	}
}

void UQIRNMatch::HandleJoin(const TSharedPtr<FJsonObject>& Message)
{
	const TSharedPtr<FJsonObject> Player = QIRNJson::GetObject(Message, TEXT("p"));
	if (!Player)
	{
		return;
	}
	// The entry is added before the checks below, so the local player and bots are in the table
	// even though their arrival is not announced.
	AddOrUpdatePlayer(Player);
	UQIRNMatchHud* MatchHud = Hud.Get();
	if (QIRNJson::GetInt(Player, TEXT("id"), 0) == MyId || QIRNJson::GetBool(Player, TEXT("bot")) || !MatchHud)
	{
		return;
	}
	const FString Platform = QIRNJson::GetString(Player, TEXT("platform"), FString());
	// Platforms other than web and app add nothing to the name.
	const TCHAR* Suffix = Platform.Equals(TEXT("web"), ESearchCase::IgnoreCase) ? TEXT(" (browser)")
		: Platform.Equals(TEXT("app"), ESearchCase::IgnoreCase)                  ? TEXT(" (app)")
																				 : TEXT("");
	const FString Name = ShownText(QIRNJson::GetString(Player, TEXT("name"), FString()), MaxNameChars);
	MatchHud->AddFeedLine(FString::Printf(TEXT("%s joined%s"), *Name, Suffix), FString());
}

void UQIRNMatch::HandleLeave(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Id = QIRNJson::GetInt(Message, TEXT("id"), 0);
	FQIRNRemotePlayer* Entry = FindPlayer(Id);
	if (!Entry)
	{
		return;
	}
	if (AQIRNPuppet* Puppet = Entry->Puppet.Get())
	{
		Puppet->Destroy();
	}
	// The name is read from Entry, so the feed line has to come before the removal that
	// invalidates the pointer. Bots leave without a line.
	if (UQIRNMatchHud* MatchHud = Hud.Get(); MatchHud && !Entry->bBot)
	{
		MatchHud->AddFeedLine(Entry->Name + TEXT(" left"), FString());
	}
	Players.Remove(Id);
}

void UQIRNMatch::HandleHost(const TSharedPtr<FJsonObject>& Message)
{
	bIsHost = QIRNJson::GetInt(Message, TEXT("id"), 0) == MyId;
}

void UQIRNMatch::HandleXp(const TSharedPtr<FJsonObject>& Message)
{
	const FString Medal = QIRNJson::GetString(Message, TEXT("m"), FString());
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->AddXp(QIRNJson::GetInt(Message, TEXT("a"), 0), ShownText(QIRNJson::GetString(Message, TEXT("w"), FString()), MaxNoticeChars),
			ShownText(Medal, MaxNameChars));
	}
	UQIRNAudio* Audio = GetAudio();
	// The medal sound depends on the unshortened medal text alone and plays even when there is no
	// HUD.
	if (!Medal.IsEmpty() && Audio)
	{
		Audio->PlaySound2D(TEXT("UI_Medal"), 0.5f, 1.0f);
	}
}

void UQIRNMatch::HandleObjective(const TSharedPtr<FJsonObject>& Message)
{
	// The whole message is kept as the mission on every update; the flags below only decide
	// whether the player is told about it.
	Mission = Message;
	UQIRNMatchHud* MatchHud = Hud.Get();
	if (QIRNJson::GetBool(Message, TEXT("fresh")))
	{
		if (MatchHud)
		{
			MatchHud->SetObjective(ShownText(QIRNJson::GetString(Message, TEXT("title"), FString()), MaxNoticeChars),
				ShownText(QIRNJson::GetString(Message, TEXT("text"), FString()), MaxNoticeChars));
		}
		if (UQIRNAudio* Audio = GetAudio())
		{
			Audio->PlaySound2D(TEXT("UI_Objective"), 0.6f, 1.0f);
		}
	}
	// Checked after "fresh", so the checkpoint text wins when a message sets both.
	if (QIRNJson::GetBool(Message, TEXT("retry")) && MatchHud)
	{
		MatchHud->SetObjective(TEXT("CHECKPOINT"), TEXT("Back to the last checkpoint."));
	}
}

void UQIRNMatch::HandleCheckpoint(const TSharedPtr<FJsonObject>& Message)
{
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->ShowBanner(TEXT("CHECKPOINT REACHED"), 2.5f, TEXT("ally"));
	}
}

void UQIRNMatch::HandleStunned(const TSharedPtr<FJsonObject>& Message)
{
	// Stays at 3 seconds when the time is missing or unreadable.
	float Seconds = 3.0f;
	QIRNJson::ReadFloat(QIRNJson::GetField(Message, TEXT("time")), Seconds);
	StunTimer = Seconds;
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->StunTime = Seconds;
		// The duration never drops below 0.1, so a time of 0 gives StunTime 0 but StunDuration
		// 0.1.
		MatchHud->StunDuration = FMath::Max(Seconds, 0.1f);
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlaySound2D(TEXT("SFX_Stun"), 0.8f, 1.0f);
	}
}

void UQIRNMatch::HandleOutOfBounds(const TSharedPtr<FJsonObject>& Message)
{
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		// A missing "s" is passed on as -1.
		MatchHud->SetOutOfBounds(QIRNJson::GetInt(Message, TEXT("s"), -1));
	}
}

void UQIRNMatch::HandleScore(const TSharedPtr<FJsonObject>& Message)
{
	if (const TArray<TSharedPtr<FJsonValue>>* Rows = QIRNJson::GetArray(Message, TEXT("s")))
	{
		for (const TSharedPtr<FJsonValue>& Element : *Rows)
		{
			const TArray<TSharedPtr<FJsonValue>>* Row = AsArray(Element);
			int32 Id = 0;
			// A row is id, kills, deaths, assists, score, intruder kills and captures. [4, 7, 2,
			// 1, 900, 0, 3] gives player 4 seven kills and three captures. Shorter rows and rows
			// without a readable id are skipped whole, leaving the old numbers.
			if (!Row || Row->Num() < 7 || !QIRNJson::ReadInt((*Row)[0], Id))
			{
				continue;
			}
			if (FQIRNRemotePlayer* Entry = FindPlayer(Id))
			{
				Entry->Kills = RowInt(*Row, 1);
				Entry->Deaths = RowInt(*Row, 2);
				Entry->Assists = RowInt(*Row, 3);
				Entry->Score = RowInt(*Row, 4);
				Entry->IntruderKills = RowInt(*Row, 5);
				Entry->Captures = RowInt(*Row, 6);
			}
		}
	}
	ReadTeamScores(Message, TEXT("ts"), TeamScores);
	// Presence is tested first, because the fallback of 0 would otherwise wipe the count whenever
	// a score message leaves it out. The time below follows the same rule.
	if (QIRNJson::GetField(Message, TEXT("left")).IsValid())
	{
		IntrudersLeft = QIRNJson::GetInt(Message, TEXT("left"), 0);
	}
	if (QIRNJson::GetField(Message, TEXT("time")).IsValid())
	{
		TimeLeft = static_cast<float>(QIRNJson::GetNumber(Message, TEXT("time"), 0.0));
	}
}

void UQIRNMatch::HandleSnap(const TSharedPtr<FJsonObject>& Message)
{
	// Runs for every snapshot, before the flag rows are looked at, so players still update when
	// "f" is absent.
	IngestSnapshot(Message);
	const TArray<TSharedPtr<FJsonValue>>* Rows = QIRNJson::GetArray(Message, TEXT("f"));
	if (!Rows)
	{
		return;
	}
	// Rows match flags by position, and the shorter of the two lists ends the loop.
	for (int32 Index = 0; Index < Flags.Num() && Index < Rows->Num(); ++Index)
	{
		const TArray<TSharedPtr<FJsonValue>>* Row = AsArray((*Rows)[Index]);
		// A bad row leaves its flag as it was, and the following rows still reach their own flags.
		if (!Row || Row->Num() < 3)
		{
			continue;
		}
		FQIRNFlagPoint& Flag = Flags[Index];
		Flag.Owner = RowInt(*Row, 0);
		Flag.Capturer = RowInt(*Row, 1);
		float Progress = 0.0f;
		QIRNJson::ReadFloat((*Row)[2], Progress);
		Flag.Progress = Progress;
	}
}

void UQIRNMatch::HandleSay(const TSharedPtr<FJsonObject>& Message)
{
	const FQIRNRemotePlayer* Entry = FindPlayer(QIRNJson::GetInt(Message, TEXT("id"), 0));
	UQIRNMatchHud* MatchHud = Hud.Get();
	// Text from an id that is not in the table is dropped, as there is no name to put before it.
	if (Entry && MatchHud)
	{
		MatchHud->AddFeedLine(Entry->Name + TEXT(": ") + ShownText(QIRNJson::GetString(Message, TEXT("m"), FString()), MaxNoticeChars), FString());
	}
}

void UQIRNMatch::HandleRespawn(const TSharedPtr<FJsonObject>& Message)
{
	// A late countdown that arrives after the spawn must not bring the respawn display back.
	if (bAlive)
	{
		return;
	}
	// Without a readable "s" the timer keeps its value, and the HUD is set to that again.
	QIRNJson::ReadFloat(QIRNJson::GetField(Message, TEXT("s")), RespawnTimer);
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->SetRespawn(RespawnTimer, QIRNRules::GetModeBool(Mode, TEXT("loadouts"), true));
	}
}

// Has three outcomes: another player is revived in the table, the local player only changes class
// when "keep" is set, or the local player starts a new life with full health at the given place.
void UQIRNMatch::HandleSpawn(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Id = QIRNJson::GetInt(Message, TEXT("id"), 0);
	const bool bHasTeam = QIRNJson::GetField(Message, TEXT("team")).IsValid();
	FQIRNRemotePlayer* Entry = FindPlayer(Id);
	if (Id != MyId)
	{
		if (Entry)
		{
			Entry->bAlive = true;
			Entry->Hp = 100.0f;
			Entry->Team = QIRNJson::GetInt(Message, TEXT("team"), Entry->Team);
			if (AQIRNPuppet* Puppet = Entry->Puppet.Get())
			{
				Puppet->Revive();
			}
		}
		return;
	}

	if (bHasTeam)
	{
		MyTeam = QIRNJson::GetInt(Message, TEXT("team"), MyTeam);
	}
	// Read ahead of the keep branch because both paths hand Class to the arsenal. Without "c" the
	// current class is applied again.
	if (const TSharedPtr<FJsonObject> ClassObject = QIRNJson::GetObject(Message, TEXT("c")))
	{
		Class = QIRNRules::ParseLoadout(ClassObject);
	}
	AQIRNSoldier* Soldier = GetLocalSoldier();
	UQIRNMatchHud* MatchHud = Hud.Get();
	// Only a JSON true or a number other than 0 keeps the soldier where it is.
	const TSharedPtr<FJsonValue> Keep = QIRNJson::GetField(Message, TEXT("keep"));
	double KeepNumber = 0.0;
	const bool bKeep = Keep.IsValid() && ((Keep->Type == EJson::Boolean && Keep->AsBool()) || (QIRNJson::ReadNumber(Keep, KeepNumber) && KeepNumber != 0.0));
	// Position, health and the alive state stay untouched on this path.
	if (bKeep)
	{
		if (Soldier)
		{
			Soldier->Arsenal.ApplyLoadout(Class, true);
		}
		// The banner is for a change made in the middle of a life; in pregame or while dead the
		// class changes without notice.
		if (MatchHud && !IsPregame(State) && bAlive)
		{
			MatchHud->ShowBanner(TEXT("CLASS CHANGED"), 1.5f, FString());
		}
		return;
	}

	if (Soldier)
	{
		const double Yaw = QIRNJson::GetNumber(Message, TEXT("yaw"), 0.0);
		// The room sends yaw in radians, so about 1.5708 becomes 90 degrees.
		Soldier->TeleportTo(QIRNJson::GetVector(Message, TEXT("p")), static_cast<float>(Yaw * RadiansToDegrees));
		Soldier->Arsenal.ApplyLoadout(Class, false);
		Soldier->bPregame = false;
		Soldier->bExternalView = false;
	}
	Hp = 100.0f;
	bAlive = true;
	// Cleared directly instead of through SkipKillcam, which does nothing when no killcam is
	// pending. This way the body, HUD and flags are reset on every spawn.
	bKillcamPending = bKillcamPlaying = false;
	if (AQIRNPuppet* Body = KillcamBody.Get())
	{
		Body->SetActorHiddenInGame(true);
	}
	if (MatchHud)
	{
		MatchHud->SetKillcam(false);
		// The negative time and the card call with false put away what HandleOwnDeath and
		// HandleRespawn put on the HUD.
		MatchHud->SetRespawn(-1.0f, false);
		MatchHud->ShowDeathCard(false, FString(), false, false, FString(), 0.0f, FString());
	}
	if (Entry)
	{
		Entry->bAlive = true;
	}
}

// Starts a new round on the same connection and level, so the clock offset, team, class and flag
// positions are kept.
void UQIRNMatch::HandleRestart(const TSharedPtr<FJsonObject>& Message)
{
	bOver = bWon = false;
	SkipKillcam();
	State = QIRNJson::GetString(Message, TEXT("state"), TEXT("live"));
	const double Now = FPlatformTime::Seconds();
	StateEndsAt = Now + QIRNJson::GetNumber(Message, TEXT("secs"), 0.0);
	MyKills = MyDeaths = MyEnemyKills = 0;
	TeamScores[0] = TeamScores[1] = 0;
	ReadyStreaks.Empty();
	ReadyCount = 0;
	// Both are end times, so 0 lies in the past and switches the effects off.
	LightsOutUntilMs = SweepUntilMs = 0.0;
	for (FQIRNFlagPoint& Flag : Flags)
	{
		// -1 is also the owner a welcome assumes when it names none.
		Flag.Owner = Flag.Capturer = -1;
		Flag.Progress = 0.0f;
	}
	// Puppets are destroyed before the table is emptied, since its entries are what leads to them
	// here. The entities below follow the same order.
	for (auto& Pair : Enemies)
	{
		if (AQIRNPuppet* Puppet = Pair.Value.Puppet.Get())
		{
			Puppet->Destroy();
		}
	}
	Enemies.Empty();
	for (auto& Pair : Entities)
	{
		if (AQIRNGadget* Body = Pair.Value.Body.Get())
		{
			Body->Destroy();
		}
	}
	Entities.Empty();
	// Restamped with the local time of the restart, the same reading used for StateEndsAt.
	WorldReadyTime = Now;
	AQIRNFxActor::ClearBulletHoles();
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->ResetForRestart();
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlayMusic(TEXT("MX_Match"), 0.35f, 3.0f);
	}
	UWorld* Bound = World.Get();
	// Hands input back to the game and hides the cursor, so play can go on without a click on the
	// screen.
	if (APlayerController* Controller = Bound ? Bound->GetFirstPlayerController() : nullptr)
	{
		Controller->SetInputMode(FInputModeGameOnly());
		Controller->SetShowMouseCursor(false);
	}
}
