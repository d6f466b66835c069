#include "MatchFixture.h"

#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "JsonTestHelpers.h"
#include "QIRNPuppet.h"

namespace
{
	using MatchPlayersTest = MatchTest;

	USkeletalMesh* Body(const TCHAR* Name)
	{
		return LoadObject<USkeletalMesh>(nullptr, *FString::Printf(TEXT("/Game/QIRN/V150/Chars/SK_WEB_%s.SK_WEB_%s"), Name, Name));
	}

	FQIRNRemotePlayer Player(int32 Id, int32 Team, int32 Kills, int32 Score, int32 IntruderKills = 0)
	{
		FQIRNRemotePlayer Entry;
		Entry.Id = Id;
		Entry.Name = FString::Printf(TEXT("p%d"), Id);
		Entry.Team = Team;
		Entry.Kills = Kills;
		Entry.Score = Score;
		Entry.IntruderKills = IntruderKills;
		return Entry;
	}
}

// Player objects fill their entries, absent keys keep the entry's values (alive and bot fall to
// false), and every other player gets a body by team, or by odd and even id on other teams.
TEST_F(MatchPlayersTest, PlayerObjectsFillEntriesAndGiveOthersABody)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_EQ(Match->MyId, 1);

	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":7,"name":"Ola","platform":"web","team":5,"rank":3,"kills":2,"deaths":1,)"
											  TEXT(R"("assists":4,"score":250,"alive":true,"hp":80,"bot":1})"))));
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":7,"kills":3.5,"name":12})")));
	const FQIRNRemotePlayer* Ola = Match->FindPlayer(7);
	ASSERT_NE(Ola, nullptr);
	EXPECT_EQ(Ola->Name, TEXT("Ola"));
	EXPECT_EQ(Ola->Platform, TEXT("web"));
	EXPECT_EQ(Ola->Team, 5);
	EXPECT_EQ(Ola->Rank, 3);
	EXPECT_EQ(Ola->Kills, 4);
	EXPECT_EQ(Ola->Deaths, 1);
	EXPECT_EQ(Ola->Assists, 4);
	EXPECT_EQ(Ola->Score, 250);
	EXPECT_FLOAT_EQ(Ola->Hp, 80.0f);
	EXPECT_FALSE(Ola->bAlive);
	EXPECT_FALSE(Ola->bBot);
	EXPECT_FALSE(Ola->bIsMe);

	struct FCase
	{
		const TCHAR* Object;
		int32 Id;
		const TCHAR* Body;
	};
	const FCase Cases[] = {
		{TEXT(R"({"id":7})"), 7, TEXT("RaiderRifle")},
		{TEXT(R"({"id":8,"team":5})"), 8, TEXT("Guard")},
		{TEXT(R"({"id":20,"team":0})"), 20, TEXT("Guard")},
		{TEXT(R"({"id":21,"team":0})"), 21, TEXT("Guard")},
		{TEXT(R"({"id":22,"team":1})"), 22, TEXT("RaiderRifle")},
		{TEXT(R"({"id":2.5})"), 3, TEXT("RaiderRifle")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Object));
		Match->AddOrUpdatePlayer(ParseObject(Case.Object));
		const FQIRNRemotePlayer* Entry = Match->FindPlayer(Case.Id);
		ASSERT_NE(Entry, nullptr);
		AQIRNPuppet* Puppet = Entry->Puppet.Get();
		ASSERT_NE(Puppet, nullptr);
		EXPECT_EQ(Puppet->Body->GetSkeletalMeshAsset(), Body(Case.Body));
		EXPECT_EQ(Puppet->GunKind, TEXT("pistol"));
	}

	// An entry that already exists keeps its body.
	AQIRNPuppet* Kept = Match->FindPlayer(8)->Puppet.Get();
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":8,"team":1})")));
	EXPECT_EQ(Match->FindPlayer(8)->Puppet.Get(), Kept);
	EXPECT_EQ(Kept->Body->GetSkeletalMeshAsset(), Body(TEXT("Guard")));

	// This player's own entry: marked, sets the team, never a body.
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":1,"team":1,"alive":true})")));
	const FQIRNRemotePlayer* Me = Match->FindPlayer(1);
	ASSERT_NE(Me, nullptr);
	EXPECT_TRUE(Me->bIsMe);
	EXPECT_TRUE(Me->bAlive);
	EXPECT_EQ(Me->Puppet.Get(), nullptr);
	EXPECT_EQ(Match->MyTeam, 1);
	EXPECT_EQ(Match->FindPlayer(404), nullptr);
}

// Allies by mode kind: this player always, everyone in co-op, team mates in team modes, nobody
// else in free-for-all.
TEST_F(MatchPlayersTest, AlliesFollowTheModeKind)
{
	Match->MyId = 1;
	Match->MyTeam = 0;
	struct FCase
	{
		const TCHAR* Mode;
		int32 Id;
		int32 Team;
		bool bAlly;
	};
	const FCase Cases[] = {
		{TEXT("tdm"), 1, 1, true},
		{TEXT("tdm"), 2, 0, true},
		{TEXT("tdm"), 3, 1, false},
		{TEXT("dom"), 3, 1, false},
		{TEXT("dm"), 1, -1, true},
		{TEXT("dm"), 2, 0, false},
		{TEXT("coop"), 3, 1, true},
		// A mode the rules do not know counts as a team mode.
		{TEXT("nosuchmode"), 2, 0, true},
		{TEXT("nosuchmode"), 3, 1, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << TCHAR_TO_UTF8(Case.Mode) << " id " << Case.Id);
		Match->Mode = Case.Mode;
		EXPECT_EQ(Match->IsAlly(Player(Case.Id, Case.Team, 0, 0)), Case.bAlly);
	}
	Match->Mode = TEXT("tdm");
	EXPECT_TRUE(Match->IsTeamMode());
	Match->Mode = TEXT("dm");
	EXPECT_FALSE(Match->IsTeamMode());
}

// Free-for-all ranks by kills then score, other modes by score then kills; co-op shows intruder
// kills in the kills column; a rank below 1 shows as 1.
TEST_F(MatchPlayersTest, ScoreRowsFollowTheModeKind)
{
	Match->MyId = 2;
	Match->Players.Add(1, Player(1, 0, 5, 100, 9));
	Match->Players.Add(2, Player(2, 1, 6, 50, 1));
	Match->Players.Add(3, Player(3, 1, 1, 10, 4));
	Match->Players[2].bIsMe = true;
	Match->Players[2].Platform = TEXT("web");
	Match->Players[3].Rank = 0;
	Match->Players[3].bBot = true;
	Match->Players[3].Captures = 2;

	struct FCase
	{
		const TCHAR* Mode;
		int32 Order[3];
		int32 Kills[3];
	};
	const FCase Cases[] = {
		{TEXT("dm"), {2, 1, 3}, {6, 5, 1}},
		{TEXT("tdm"), {1, 2, 3}, {5, 6, 1}},
		{TEXT("coop"), {1, 2, 3}, {9, 1, 4}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Mode));
		Match->Mode = Case.Mode;
		TArray<FQIRNScoreRow> Rows;
		Rows.AddDefaulted(5);
		EXPECT_EQ(&Match->BuildScoreRows(Rows), &Rows);
		ASSERT_EQ(Rows.Num(), 3);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(Rows[Index].Id, Case.Order[Index]);
			EXPECT_EQ(Rows[Index].Kills, Case.Kills[Index]);
		}
	}
	TArray<FQIRNScoreRow> Rows;
	Match->Mode = TEXT("tdm");
	Match->BuildScoreRows(Rows);
	EXPECT_EQ(Rows[1].Name, TEXT("p2"));
	EXPECT_TRUE(Rows[1].bIsMe);
	EXPECT_EQ(Rows[1].Platform, TEXT("web"));
	EXPECT_EQ(Rows[1].Team, 1);
	EXPECT_EQ(Rows[1].Score, 50);
	EXPECT_EQ(Rows[2].Rank, 1);
	EXPECT_TRUE(Rows[2].bBot);
	EXPECT_EQ(Rows[2].Captures, 2);
	EXPECT_FALSE(Rows[0].bIsMe);
	EXPECT_EQ(Rows[0].Rank, 1);
}
