/*
 * Keeps the match's roster, keyed by player id, and turns it into ally checks and a sorted
 * scoreboard. Player data in JSON is merged into the entry for its id, and the first data for
 * anyone but the local player also spawns a puppet to stand in for them. The ally, kill and
 * sorting rules follow the kind of the current mode, so the same roster gives different answers in
 * pve, team and ffa matches. The local player's id has to be known before players are merged,
 * because it decides who gets no puppet.
 */
#include "QIRNMatch.h"

#include "Engine/World.h"
#include "QIRNJson.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"

namespace
{
	// Bodies wait here, out of sight, until their first pose.
	const FVector PuppetParking(0.0, 0.0, -100000.0);

	void ReadIntField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key, int32& Out)
	{
		QIRNJson::ReadInt(QIRNJson::GetField(Object, Key), Out);
	}

	void ReadStringField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key, FString& Out)
	{
		QIRNJson::ReadString(QIRNJson::GetField(Object, Key), Out);
	}
}

// A team that is neither 0 nor 1, negative ones included, splits by id: team 2 with id 7 gives
// "rifle", with id 8 "guard".
FString UQIRNMatch::PuppetModel(int32 Team, int32 Id)
{
	// Team 0 guards, team 1 raiders, other teams by odd and even id; raiders carry the rifle body.
	const bool bRaider = Team == 1 || (Team != 0 && Id % 2 != 0);
	return bRaider ? TEXT("rifle") : TEXT("guard");
}

void UQIRNMatch::AddOrUpdatePlayer(const TSharedPtr<FJsonObject>& Player)
{
	const int32 Id = QIRNJson::GetInt(Player, TEXT("id"), 0);
	// Asked before FindOrAdd, which would make the answer always false.
	const bool bNew = !Players.Contains(Id);
	FQIRNRemotePlayer& Entry = Players.FindOrAdd(Id);
	Entry.Id = Id;
	FString Name;
	if (QIRNJson::ReadString(QIRNJson::GetField(Player, TEXT("name")), Name))
	{
		Entry.Name = ShownText(Name, MaxNameChars);
	}
	ReadStringField(Player, TEXT("platform"), Entry.Platform);
	ReadIntField(Player, TEXT("team"), Entry.Team);
	ReadIntField(Player, TEXT("rank"), Entry.Rank);
	ReadIntField(Player, TEXT("kills"), Entry.Kills);
	ReadIntField(Player, TEXT("deaths"), Entry.Deaths);
	ReadIntField(Player, TEXT("assists"), Entry.Assists);
	ReadIntField(Player, TEXT("score"), Entry.Score);
	QIRNJson::ReadFloat(QIRNJson::GetField(Player, TEXT("hp")), Entry.Hp);
	Entry.bAlive = QIRNJson::GetBool(Player, TEXT("alive"));
	Entry.bBot = QIRNJson::GetBool(Player, TEXT("bot"));
	Entry.bIsMe = Id == MyId;

	// A negative team is no assignment, so it does not overwrite the team that ally checks compare
	// against.
	if (Entry.bIsMe && Entry.Team >= 0)
	{
		MyTeam = Entry.Team;
	}
	// A body is made only on first sight, so a later change of team keeps the model chosen here.
	if (!bNew || Entry.bIsMe)
	{
		return;
	}
	if (AQIRNPuppet* Puppet = SpawnPuppet(PuppetModel(Entry.Team, Id)))
	{
		Puppet->RoomId = Id;
		Puppet->SetGun(TEXT("pistol"), FString());
		Puppet->SetHidden(bHidden);
		Entry.Puppet = Puppet;
	}
}

FQIRNRemotePlayer* UQIRNMatch::FindPlayer(int32 Id)
{
	return Players.Find(Id);
}

bool UQIRNMatch::IsTeamMode() const
{
	return QIRNRules::GetModeKind(Mode).Equals(TEXT("team"), ESearchCase::IgnoreCase);
}

bool UQIRNMatch::IsAlly(const FQIRNRemotePlayer& Player) const
{
	if (Player.Id == MyId)
	{
		return true;
	}
	const FString Kind = QIRNRules::GetModeKind(Mode);
	if (Kind.Equals(TEXT("pve"), ESearchCase::IgnoreCase))
	{
		return true;
	}
	// In any kind other than pve and team, such as ffa, only the local player passes as an ally.
	return Kind.Equals(TEXT("team"), ESearchCase::IgnoreCase) && Player.Team == MyTeam;
}

AQIRNPuppet* UQIRNMatch::SpawnPuppet(const FString& Model)
{
	UWorld* Bound = World.Get();
	if (!Bound)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	// Waiting bodies share one parking spot, so overlap with another must not block or shift a
	// spawn.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	Parameters.ObjectFlags |= RF_Transient;
	AQIRNPuppet* Puppet = Bound->SpawnActor<AQIRNPuppet>(PuppetParking, FRotator::ZeroRotator, Parameters);
	if (Puppet)
	{
		Puppet->SetModel(Model);
	}
	return Puppet;
}

// Refills the caller's array and returns that same array, so the reference lives only as long as
// the caller's object.
TArray<FQIRNScoreRow>& UQIRNMatch::BuildScoreRows(TArray<FQIRNScoreRow>& Rows) const
{
	Rows.Reset();
	const FString Kind = QIRNRules::GetModeKind(Mode);
	const bool bPve = Kind.Equals(TEXT("pve"), ESearchCase::IgnoreCase);
	for (const auto& Pair : Players)
	{
		const FQIRNRemotePlayer& Player = Pair.Value;
		FQIRNScoreRow& Row = Rows[Rows.AddDefaulted()];
		Row.Id = Player.Id;
		Row.Name = Player.Name;
		Row.bIsMe = Player.bIsMe;
		Row.bBot = Player.bBot;
		Row.bAlive = Player.bAlive;
		Row.Platform = Player.Platform;
		Row.Team = Player.Team;
		Row.Rank = FMath::Max(Player.Rank, 1);
		Row.Score = Player.Score;
		// In pve the kills column counts intruders, and the sort below then uses that number too.
		Row.Kills = bPve ? Player.IntruderKills : Player.Kills;
		Row.Deaths = Player.Deaths;
		Row.Assists = Player.Assists;
		Row.Captures = Player.Captures;
	}
	const bool bByKills = Kind.Equals(TEXT("ffa"), ESearchCase::IgnoreCase);
	// Highest first, by kills in ffa and by score elsewhere, with the other value breaking ties:
	// in ffa, 5 kills and 300 points rank above 5 kills and 200 points.
	Rows.Sort([bByKills](const FQIRNScoreRow& A, const FQIRNScoreRow& B)
		{
			const int32 FirstA = bByKills ? A.Kills : A.Score;
			const int32 FirstB = bByKills ? B.Kills : B.Score;
			if (FirstA != FirstB)
			{
				return FirstA > FirstB;
			}
			return bByKills ? A.Score > B.Score : A.Kills > B.Kills;
		});
	return Rows;
}
