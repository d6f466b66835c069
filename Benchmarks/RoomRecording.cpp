/*
 * Builds, in the constructor, one loop of room traffic that can be replayed end to end. Record
 * draws the actors from one number sequence, describes their walks, deaths and lives as functions
 * of time, and writes both the events and the snapshots from those functions, so that the two
 * agree. Texts are added group by group and sorted by time at the end. Those that carry server
 * time are kept in two pieces, and Stamped puts the time between them at replay.
 */
#include "RoomRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
	constexpr double SnapSeconds = 0.05;
	constexpr double ShotSeconds = 0.5;
	constexpr double DeadSeconds = 3.0;
	// The loop has to hold a whole number of these lives, and likewise of EntityLife and of three
	// flag turns, or ids and owners would jump where the loop starts again.
	constexpr double IntruderLife = 15.0;
	constexpr double IntruderKilledAt = 12.0;
	constexpr double EntityLife = 20.0;
	constexpr double FlagTurn = 20.0;
	// The welcome and this player's snapshot row spell out id 1 and team 0 as literals, so a
	// change here or to MyTeam has to be made there too.
	constexpr int MyId = 1;
	constexpr int MyTeam = 0;
	const char* const Guns[] = {"warden", "kodiak", "viper", "hornet", "breacher", "longshot", "curator", "bulwark", "sidearm", "magnum"};
	constexpr int GunCount = sizeof(Guns) / sizeof(Guns[0]);

	// A fixed sequence, the same on every machine.
	class FSequence
	{
	public:
		// A xorshift generator: from a state other than zero it never reaches zero, where it would
		// stick. Every draw moves the one shared state, so adding, dropping or reordering a draw
		// changes all that is drawn after it.
		uint32_t Next()
		{
			State ^= State << 13;
			State ^= State >> 17;
			State ^= State << 5;
			return State;
		}
		// From 0 up to 0.99999 in steps of 0.00001, so Between stays below its upper bound apart
		// from rounding.
		double Unit() { return static_cast<double>(Next() % 100000u) / 100000.0; }
		double Between(double Low, double High) { return Low + (High - Low) * Unit(); }
		// A count of zero or less gives 0 and leaves the sequence where it was.
		int Below(int Count) { return Count > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(Count)) : 0; }

	private:
		uint32_t State = 20261219u;
	};

	// A walk around a circle, in metres on the ground plane.
	struct FCircle
	{
		double X = 0.0;
		double Z = 0.0;
		double Radius = 0.0;
		double Speed = 0.0;
		double Phase = 0.0;

		// The centre lies within Reach on both axes, but the walk can go up to 10 m beyond it. A
		// still circle has radius 0 and takes one draw fewer; its position is fixed while its
		// angle, and so its yaw, keeps turning.
		static FCircle Random(FSequence& Sequence, double Reach, bool bStill = false)
		{
			FCircle Circle;
			Circle.X = Sequence.Between(-Reach, Reach);
			Circle.Z = Sequence.Between(-Reach, Reach);
			Circle.Radius = bStill ? 0.0 : Sequence.Between(3.0, 10.0);
			// Whole turns a loop, so that the minute joins up with itself.
			const double Turns = 1.0 + Sequence.Below(4);
			Circle.Speed = (Sequence.Below(2) ? 1.0 : -1.0) * Turns * 2.0 * M_PI / FRoomRecording::LoopSeconds;
			Circle.Phase = Sequence.Between(0.0, 2.0 * M_PI);
			return Circle;
		}
		double Angle(double T) const { return Phase + Speed * T; }
		double XAt(double T) const { return X + Radius * std::cos(Angle(T)); }
		double ZAt(double T) const { return Z + Radius * std::sin(Angle(T)); }
		// Facing along the walk.
		double YawAt(double T) const { return std::remainder(Angle(T) + (Speed >= 0.0 ? M_PI / 2.0 : -M_PI / 2.0), 2.0 * M_PI); }
	};

	std::string Number(double Value, int Digits = 2)
	{
		char Text[40];
		std::snprintf(Text, sizeof(Text), "%.*f", Digits, Value);
		return Text;
	}

	std::string Wire(double X, double Vertical, double Z) { return "[" + Number(X) + "," + Number(Vertical) + "," + Number(Z) + "]"; }

	struct FPlayer
	{
		int Id = 0;
		int Team = 0;
		bool bBot = false;
		int Gun = 0;
		FCircle Walk;
		double ShotPhase = 0.0;
		// Deaths in the loop; dead for DeadSeconds from each.
		std::vector<double> Deaths;

		bool IsDead(double T) const
		{
			for (const double Death : Deaths)
			{
				// Also the death of the loop before, carried over the seam.
				if ((T >= Death && T < Death + DeadSeconds) || T < Death + DeadSeconds - FRoomRecording::LoopSeconds)
				{
					return true;
				}
			}
			return false;
		}
	};

	struct FKill
	{
		double At = 0.0;
		int Killer = 0;
		int Victim = 0;
		bool bIntruder = false;
	};

	// Whole life cycles a loop: the slot's life at T and the time into it.
	struct FLives
	{
		double Life = 1.0;
		double Phase = 0.0;
		// The divisor in Id, so it must be at least 1: the loop may not be shorter than a life.
		int Names = 1;

		int Number(double T) const { return static_cast<int>(std::floor((T + Phase) / Life)); }
		double Into(double T) const { return std::fmod(T + Phase, Life); }
		// The life's id: the slot's ids repeat after a loop.
		int Id(int Base, double T) const { return Base + Number(T) % Names; }
	};
}

std::string FRoomRecording::FText::Stamped(double ServerMs) const
{
	// The time is written in whole milliseconds, without decimals. An unstamped text is complete
	// in Head.
	return bStamped ? Head + Number(ServerMs + OffsetMs, 0) + Tail : Head;
}

FRoomRecording::FRoomRecording(int InPlayers, int InIntruders, int InEntities) : Players(InPlayers), Intruders(InIntruders), Entities(InEntities)
{
	Record();
}

void FRoomRecording::Add(double At, std::string Text)
{
	FText Entry;
	Entry.AtSeconds = At;
	Entry.Head = std::move(Text);
	Loop.push_back(std::move(Entry));
}

void FRoomRecording::AddStamped(double At, std::string Head, double OffsetMs, std::string Tail)
{
	FText Entry;
	Entry.AtSeconds = At;
	Entry.Head = std::move(Head);
	Entry.bStamped = true;
	Entry.OffsetMs = OffsetMs;
	Entry.Tail = std::move(Tail);
	Loop.push_back(std::move(Entry));
}

void FRoomRecording::Record()
{
	FSequence Sequence;
	std::vector<FPlayer> Others(static_cast<size_t>(Players));
	for (int Index = 0; Index < Players; ++Index)
	{
		FPlayer& Player = Others[static_cast<size_t>(Index)];
		Player.Id = MyId + 1 + Index;
		// Teams alternate, starting with team 1, and bots are the odd indexes, so the bots share
		// this player's team and the others are its opponents.
		Player.Team = (Index + 1) % 2;
		Player.bBot = Index % 2 == 1;
		Player.Gun = Sequence.Below(GunCount);
		Player.Walk = FCircle::Random(Sequence, 35.0);
		Player.ShotPhase = Sequence.Between(0.0, ShotSeconds);
		// Spreads the first deaths over half a minute, and each player dies again 30 s later. With
		// 4 players the first deaths come at 7, 14.5, 22 and 29.5. With no players the loop body,
		// and so the division, is not reached.
		const double First = std::fmod(7.0 + Index * 30.0 / Players, 30.0);
		Player.Deaths = {First, First + 30.0};
	}
	// One pick among the other players and this one. A shooter that picks itself shoots at this
	// player instead; intruders, drones and sentries pass 0, which is no player's id. Teams play
	// no part in the pick.
	const auto TargetOf = [&](int Shooter)
	{
		const int Pick = Sequence.Below(Players + 1);
		const int Target = Pick == Players ? MyId : Others[static_cast<size_t>(Pick)].Id;
		return Target == Shooter ? MyId : Target;
	};
	const auto PositionOf = [&](int Id, double T, double& X, double& Z)
	{
		// This player is not in Others and so stays at the origin, which is also where its
		// snapshot row puts it.
		X = Z = 0.0;
		for (const FPlayer& Player : Others)
		{
			if (Player.Id == Id)
			{
				X = Player.Walk.XAt(T);
				Z = Player.Walk.ZAt(T);
			}
		}
	};

	// The welcome: this player and the others, three flags.
	const char* const FlagKeys[] = {"A", "B", "C"};
	const char* const FlagNames[] = {"Atrium", "Bridge", "Cellar"};
	const double FlagX[] = {-20.0, 0.0, 20.0};
	WelcomeText = R"({"t":"welcome","id":1,"mode":"dom","host":1,"team":0,"state":"live","secs":0,"teams":[0,0],"timeLeft":600,"flags":[)";
	for (int Flag = 0; Flag < 3; ++Flag)
	{
		WelcomeText += std::string(Flag ? "," : "") + R"({"key":")" + FlagKeys[Flag] + R"(","name":")" + FlagNames[Flag] + R"(","pos":)"
			+ Wire(FlagX[Flag], 0.0, 15.0) + R"(,"owner":-1})";
	}
	WelcomeText += R"(],"players":[{"id":1,"name":"ann","platform":"app","team":0,"alive":1})";
	// Everyone has to be listed here, since the benchmark waits until the match holds the recorded
	// players and this one before it starts the replay.
	for (const FPlayer& Player : Others)
	{
		WelcomeText += R"(,{"id":)" + std::to_string(Player.Id) + R"(,"name":")" + (Player.bBot ? "Bot " : "Player ") + std::to_string(Player.Id)
			+ R"(","platform":")" + (Player.bBot ? "web" : "app") + R"(","team":)" + std::to_string(Player.Team) + R"(,"alive":1)"
			+ (Player.bBot ? R"(,"bot":1})" : "}");
	}
	WelcomeText += "]}";

	// Kills of players, respawns, and the players' shots.
	std::vector<FKill> Kills;
	for (size_t Index = 0; Index < Others.size(); ++Index)
	{
		const FPlayer& Player = Others[Index];
		for (const double Death : Player.Deaths)
		{
			// The killer is the next player in the list, wrapping round at the end. As teams
			// alternate, that is an opponent whenever the number of players is even.
			const int Killer = Others.size() > 1 ? Others[(Index + 1) % Others.size()].Id : MyId;
			Kills.push_back({Death, Killer, Player.Id, false});
			// A respawn past the end wraps to the start of the loop: a death at 59.5 in a 60 s
			// loop gives 2.5. The position is taken at the wrapped time, matching the snapshot
			// there.
			const double Back = std::fmod(Death + DeadSeconds, LoopSeconds);
			Add(Back, R"({"t":"spawn","id":)" + std::to_string(Player.Id) + R"(,"team":)" + std::to_string(Player.Team) + R"(,"p":)"
				+ Wire(Player.Walk.XAt(Back), 0.0, Player.Walk.ZAt(Back)) + R"(,"yaw":0})");
		}
		for (double Shot = Player.ShotPhase; Shot < LoopSeconds; Shot += ShotSeconds)
		{
			if (Player.IsDead(Shot))
			{
				continue;
			}
			const int Target = TargetOf(Player.Id);
			const bool bHit = Sequence.Below(3) == 0;
			// A bot's shot names its target and whether it hit, while another player's shot gives
			// an origin and a direction to be worked out below.
			if (Player.bBot)
			{
				Add(Shot, R"({"t":"bfire","id":)" + std::to_string(Player.Id) + R"(,"tg":)" + std::to_string(Target) + R"(,"hit":)" + (bHit ? "1" : "0")
					+ R"(,"w":")" + Guns[Player.Gun] + R"("})");
				continue;
			}
			const double X = Player.Walk.XAt(Shot);
			const double Z = Player.Walk.ZAt(Shot);
			double ToX = 0.0;
			double ToZ = 0.0;
			PositionOf(Target, Shot, ToX, ToZ);
			// The lower bound avoids a division by zero when shooter and target stand on the same
			// spot; the direction is then all zeros.
			const double Length = std::max(std::hypot(ToX - X, ToZ - Z), 0.01);
			Add(Shot, R"({"t":"fire","id":)" + std::to_string(Player.Id) + R"(,"o":)" + Wire(X, 1.5, Z) + R"(,"d":[)" + Number((ToX - X) / Length, 3)
				+ ",0," + Number((ToZ - Z) / Length, 3) + R"(],"w":")" + Guns[Player.Gun] + R"(","q":0})");
		}
	}

	// Intruder bots: killed 12 s into each 15 s life, gone 3 s later, back under the next id.
	std::vector<FLives> IntruderLives(static_cast<size_t>(Intruders));
	std::vector<FCircle> IntruderWalks(static_cast<size_t>(Intruders));
	for (int Slot = 0; Slot < Intruders; ++Slot)
	{
		FLives& Lives = IntruderLives[static_cast<size_t>(Slot)];
		Lives.Life = IntruderLife;
		Lives.Phase = Slot * IntruderLife / Intruders;
		Lives.Names = static_cast<int>(LoopSeconds / IntruderLife);
		IntruderWalks[static_cast<size_t>(Slot)] = FCircle::Random(Sequence, 40.0);
		// Each slot owns ten ids, so Names may not exceed 10, and intruders stay below the 2000
		// where drones and sentries begin. The snapshots compute the same bases again and must be
		// kept in step.
		const int Base = 1000 + Slot * 10;
		// One life more than there are names, because the phase moves the first life's start
		// before the loop. With a phase of 7.5, life 0 starts at -7.5 and life 4 at 52.5; both use
		// the same id, and the range checks keep just the parts inside the loop.
		for (int Life = 0; Life <= Lives.Names; ++Life)
		{
			const double Start = Life * IntruderLife - Lives.Phase;
			const int Id = Base + Life % Lives.Names;
			for (double Shot = 0.3; Shot < IntruderKilledAt; Shot += 1.0)
			{
				if (Start + Shot >= 0.0 && Start + Shot < LoopSeconds)
				{
					Add(Start + Shot, R"({"t":"efire","id":)" + std::to_string(Id) + R"(,"target":)" + std::to_string(TargetOf(0)) + R"(,"hit":)"
						+ (Sequence.Below(3) == 0 ? "1" : "0") + "}");
				}
			}
			const double Killed = Start + IntruderKilledAt;
			if (Killed >= 0.0 && Killed < LoopSeconds)
			{
				Kills.push_back({Killed, Players > 0 ? Others[static_cast<size_t>(Sequence.Below(Players))].Id : MyId, Id, true});
			}
		}
	}

	// Drones and sentries: shooting once a second, down after 20 s, back under the next id.
	std::vector<FLives> EntityLives(static_cast<size_t>(Entities));
	std::vector<FCircle> EntityWalks(static_cast<size_t>(Entities));
	std::vector<int> EntityOwners(static_cast<size_t>(Entities));
	for (int Slot = 0; Slot < Entities; ++Slot)
	{
		FLives& Lives = EntityLives[static_cast<size_t>(Slot)];
		Lives.Life = EntityLife;
		Lives.Phase = Slot * EntityLife / Entities;
		Lives.Names = static_cast<int>(LoopSeconds / EntityLife);
		const bool bDrone = Slot % 2 == 1;
		// Odd slots are drones and move; even slots are sentries and stand still.
		EntityWalks[static_cast<size_t>(Slot)] = FCircle::Random(Sequence, 30.0, !bDrone);
		// Slot 0 belongs to this player, so there is an entity of its own whenever there are any.
		EntityOwners[static_cast<size_t>(Slot)] = Slot == 0 || Players == 0 ? MyId : Others[static_cast<size_t>(Sequence.Below(Players))].Id;
		const int Base = 2000 + Slot * 10;
		for (int Life = 0; Life <= Lives.Names; ++Life)
		{
			const double Start = Life * EntityLife - Lives.Phase;
			const int Id = Base + Life % Lives.Names;
			for (double Shot = 0.6; Shot < EntityLife; Shot += 1.0)
			{
				const double At = Start + Shot;
				if (At >= 0.0 && At < LoopSeconds)
				{
					const FCircle& Walk = EntityWalks[static_cast<size_t>(Slot)];
					Add(At, R"({"t":"xfire","o":)" + Wire(Walk.XAt(At), bDrone ? 3.0 : 1.0, Walk.ZAt(At)) + R"(,"tg":)" + std::to_string(TargetOf(0))
						+ R"(,"hit":)" + (Sequence.Below(3) == 0 ? "1" : "0") + "}");
				}
			}
			const double Down = Start + EntityLife;
			if (Down >= 0.0 && Down < LoopSeconds)
			{
				Add(Down, R"({"t":"xdead","id":)" + std::to_string(Id) + "}");
			}
		}
	}

	// The kills, and the scores once a second.
	std::sort(Kills.begin(), Kills.end(), [](const FKill& A, const FKill& B) { return A.At < B.At; });
	for (const FKill& Kill : Kills)
	{
		Add(Kill.At, R"({"t":"kill","killer":)" + std::to_string(Kill.Killer) + R"(,"victim":)" + std::to_string(Kill.Victim) + R"(,"w":"warden","hs":)"
			+ (Kill.Victim % 3 == 0 ? "1" : "0") + (Kill.bIntruder ? R"(,"ek":1})" : "}"));
	}
	// Each score is counted afresh from all kills before that second, so the totals start from
	// zero in every loop. A kill at exactly 7.0 first shows in the score of second 8.
	for (int Second = 0; Second < static_cast<int>(LoopSeconds); ++Second)
	{
		std::string Score = R"({"t":"score","s":[)";
		int TeamKills[2] = {0, 0};
		// The extra turn past the end of Others is this player's row.
		for (size_t Index = 0; Index <= Others.size(); ++Index)
		{
			const int Id = Index < Others.size() ? Others[Index].Id : MyId;
			int Frags = 0;
			int Deaths = 0;
			int Bots = 0;
			for (const FKill& Kill : Kills)
			{
				if (Kill.At < Second)
				{
					Frags += Kill.Killer == Id && !Kill.bIntruder;
					Bots += Kill.Killer == Id && Kill.bIntruder;
					Deaths += Kill.Victim == Id && !Kill.bIntruder;
				}
			}
			TeamKills[Index < Others.size() ? Others[Index].Team : MyTeam] += Frags;
			// Intruder kills add 50 points but no frag, and do not count for the team: two frags
			// and one intruder give 250 points and two team kills.
			Score += std::string(Index ? ",[" : "[") + std::to_string(Id) + "," + std::to_string(Frags) + "," + std::to_string(Deaths) + ",0,"
				+ std::to_string(Frags * 100 + Bots * 50) + "," + std::to_string(Bots) + ",0]";
		}
		Add(Second, Score + R"(],"ts":[)" + std::to_string(TeamKills[0]) + "," + std::to_string(TeamKills[1]) + "]}");
	}

	// Killstreaks: every other player calls in a strike or a sweep once a loop.
	for (size_t Index = 0; Index < Others.size(); Index += 2)
	{
		const FPlayer& Player = Others[Index];
		// Spreads the calls from 5 s to before 55 s, so that the explosion 1.5 s after a strike
		// still falls inside the loop.
		const double At = 5.0 + static_cast<double>(Index) * 50.0 / static_cast<double>(Others.size());
		const std::string Id = std::to_string(Player.Id);
		if (Index % 4 == 0)
		{
			const std::string Point = Wire(Player.Walk.XAt(At) + 5.0, 0.0, Player.Walk.ZAt(At));
			Add(At, R"({"t":"streakused","id":)" + Id + R"(,"k":"strike"})");
			// The 1500 ms announced here and the 1.5 s delay of the explosion below are the same
			// interval and have to change together.
			AddStamped(At, R"({"t":"strike","p":)" + Point + R"(,"at":)", 1500.0, "}");
			Add(At + 1.5, R"({"t":"boom","id":)" + Id + R"(,"n":"strike","p":)" + Point + "}");
		}
		else
		{
			Add(At, R"({"t":"streakused","id":)" + Id + R"(,"k":"sweep"})");
			AddStamped(At, R"({"t":"sweep","team":)" + std::to_string(Player.Team) + R"(,"owner":)" + Id + R"(,"until":)", 6000.0, "}");
		}
	}

	// Flags turning through neutral, ours and theirs.
	const auto FlagOwner = [](int Flag, double T) { return static_cast<int>(std::floor((T + Flag * 6.0) / FlagTurn)) % 3 - 1; };
	for (int Flag = 0; Flag < 3; ++Flag)
	{
		// The first change of each flag inside the loop: 0 s for flag 0, 14 s for flag 1 and 8 s
		// for flag 2.
		for (double Turn = std::fmod(FlagTurn - Flag * 6.0, FlagTurn); Turn < LoopSeconds; Turn += FlagTurn)
		{
			Add(Turn, R"({"t":"flag","i":)" + std::to_string(Flag) + R"(,"owner":)" + std::to_string(FlagOwner(Flag, Turn)) + "}");
		}
	}

	// The snapshots.
	for (int Frame = 0; Frame < static_cast<int>(LoopSeconds / SnapSeconds); ++Frame)
	{
		const double T = Frame * SnapSeconds;
		std::string Tail = R"(,"p":[[1,0,0,0.2,0,0,0,0,8,100,0])";
		for (const FPlayer& Player : Others)
		{
			const bool bDead = Player.IsDead(T);
			// Set in the first snapshot at or after a shot: with a phase of 0.12 the one at 0.15
			// has it and the one at 0.20 does not. Adding the loop's length keeps the argument of
			// fmod from going negative before the first shot.
			const bool bFiring = Player.bBot && std::fmod(T - Player.ShotPhase + LoopSeconds, ShotSeconds) < SnapSeconds;
			const int Stance = static_cast<int>(T / 4.0 + Player.Id) % 4;
			// A dead player's 8 replaces the stance and firing bits instead of joining them.
			const int Bits = bDead ? 8 : (Stance == 1 ? 4 : Stance == 2 ? 4096 : 0) | (bFiring ? 32 : 0);
			Tail += ",[" + std::to_string(Player.Id) + ",0," + Number(Player.Walk.XAt(T)) + ",0," + Number(Player.Walk.ZAt(T)) + ","
				+ Number(Player.Walk.YawAt(T), 3) + "," + Number(0.2 * std::sin(T + Player.Id), 3) + "," + std::to_string(Bits) + ","
				+ std::to_string(Player.Gun) + "," + (bDead ? "0" : std::to_string(60 + (Player.Id * 7 + Frame / 20) % 41)) + ","
				+ std::to_string(Player.Team) + "]";
		}
		Tail += R"(],"e":[)";
		for (int Slot = 0; Slot < Intruders; ++Slot)
		{
			const FLives& Lives = IntruderLives[static_cast<size_t>(Slot)];
			const FCircle& Walk = IntruderWalks[static_cast<size_t>(Slot)];
			const double Into = Lives.Into(T);
			// A new state every 2 s, from 0 to 5, then 6 from the kill until the slot's next life.
			const int State = Into >= IntruderKilledAt ? 6 : static_cast<int>(Into / 2.0) % 6;
			Tail += std::string(Slot ? ",[" : "[") + std::to_string(Lives.Id(1000 + Slot * 10, T)) + "," + std::to_string(Slot % 3) + ","
				+ Number(Walk.XAt(T)) + ",0," + Number(Walk.ZAt(T)) + "," + Number(Walk.YawAt(T), 3) + "," + std::to_string(State) + ",0]";
		}
		Tail += R"(],"x":[)";
		for (int Slot = 0; Slot < Entities; ++Slot)
		{
			const FLives& Lives = EntityLives[static_cast<size_t>(Slot)];
			const FCircle& Walk = EntityWalks[static_cast<size_t>(Slot)];
			const int Owner = EntityOwners[static_cast<size_t>(Slot)];
			// An owner that is not in Others is this player, whose team then stands.
			int Team = MyTeam;
			for (const FPlayer& Player : Others)
			{
				Team = Player.Id == Owner ? Player.Team : Team;
			}
			Tail += std::string(Slot ? ",[" : "[") + std::to_string(Lives.Id(2000 + Slot * 10, T)) + "," + std::to_string(Slot % 2) + ","
				+ std::to_string(Team) + "," + std::to_string(Owner) + "," + Number(Walk.XAt(T)) + "," + (Slot % 2 ? "3" : "1") + ","
				+ Number(Walk.ZAt(T)) + "," + Number(Walk.YawAt(T), 3) + ",0]";
		}
		Tail += R"(],"f":[)";
		for (int Flag = 0; Flag < 3; ++Flag)
		{
			const double Into = std::fmod(T + Flag * 6.0, FlagTurn) / FlagTurn;
			// The owner that FlagOwner gives for the following turn: -1 leads to 0, 0 to 1 and 1
			// back to -1.
			const int Next = (FlagOwner(Flag, T) + 2) % 3 - 1;
			// A capture shows in the last quarter of a turn, its progress rising from 0 towards 1.
			// Flag 0 at 18 s is 0.9 through its turn, which gives next owner 0 and progress 0.60.
			Tail += std::string(Flag ? ",[" : "[") + std::to_string(FlagOwner(Flag, T)) + "," + std::to_string(Into > 0.75 ? Next : -1) + ","
				+ Number(Into > 0.75 ? (Into - 0.75) * 4.0 : 0.0, 2) + "]";
		}
		AddStamped(T, R"({"t":"snap","tm":)", 0.0, Tail + "]}");
	}

	// A replay that stops at the first text not yet due needs ascending times. The sort has to be
	// stable so that texts of the same moment keep the order they were added in, such as a
	// streak's use before its strike.
	std::stable_sort(Loop.begin(), Loop.end(), [](const FText& A, const FText& B) { return A.AtSeconds < B.AtSeconds; });
}
