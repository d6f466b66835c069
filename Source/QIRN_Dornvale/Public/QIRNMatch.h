#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "QIRNAimTarget.h"
#include "QIRNLoadout.h"
#include "QIRNMatchRecords.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Tickable.h"
#include "QIRNMatch.generated.h"

class AQIRNPuppet;
class AQIRNSoldier;
class UQIRNAudio;
class IWebSocket;
class UQIRNMatchHud;
class UWorld;

// What starts a crossplay match.
struct FQIRNMatchSetup
{
	// Room code: part of the travel options and of the room's address.
	FString Code;
	FString Mode = TEXT("tdm");
	// "terminal" (any case) selects the Terminal level, anything else the main level.
	FString Map;
	// The room host's name: the own account name when hosting, the host's when joining.
	FString PlayerName;
	bool bPrivate = false;
	bool bHost = false;
	FQIRNLoadout Class;
	// Used only when it holds exactly three ids.
	TArray<FString> Streaks;
	TArray<FQIRNLoadout> Loadouts;
	int32 ClassIndex = 0;
};

// The client of the room server: owns a crossplay match from its set-up until the player leaves.
// It travels to the match level, binds itself to the world the match mode reports ready, opens
// the room's websocket, queues what the room sends and handles it in its tick, watches the
// connection and leaves with a reason for the player when something goes wrong.
UCLASS()
class UQIRNMatch : public UGameInstanceSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	// The match of the object's game instance; null when there is none.
	static UQIRNMatch* Get(const UObject* WorldContextObject);
	// Get, but only while the match is bound to the object's own world.
	static UQIRNMatch* GetActive(const UObject* WorldContextObject);
	// Room codes are 1 to 64 letters, digits, "_" or "-", so that a code never changes the travel
	// options or the room's address.
	static bool IsValidRoomCode(const FString& Code);
	// The level of a map id.
	static FString GetLevelPath(const FString& MapId);
	// The room's address for the site URL and room code; empty when the code is not one.
	static FString RoomAddress(const FString& SiteUrl, const FString& Code);
	// Whether the account token may go with an upgrade to Address: wss, or ws to this machine.
	static bool MayCarryToken(const FString& Address);

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override;
	virtual bool IsTickableWhenPaused() const override { return true; }
	virtual ETickableTickType GetTickableTickType() const override;
	virtual TStatId GetStatId() const override { return TStatId(); }

	// Keeps the set-up and travels to its level with the match mode and the room code.
	void StartMatch(const FQIRNMatchSetup& Setup);
	// Binds the match to its world, resets the match state and connects; nothing without a
	// pending set-up.
	void OnWorldReady(UWorld* InWorld);
	void RemoveTemplateActors();
	void Connect();
	// Closes the socket from this side with 1000 "left".
	void Disconnect();
	// Leaves the match for the menu; a non-empty message shows on the notice line.
	void LeaveMatch(const FString& Message);
	// The room server's clock in milliseconds, as estimated here.
	double ServerNowMs() const;
	// The soldier of the bound world's first player controller, or null.
	AQIRNSoldier* GetLocalSoldier() const;

	// One message of the room; types are compared without regard to letter case.
	void HandleMessage(const TSharedPtr<FJsonObject>& Message);
	// This player's or another player's spawn: a class change in place with "keep", else a
	// teleport with full health.
	void HandleSpawn(const TSharedPtr<FJsonObject>& Message);
	// The room starts the match again.
	void HandleRestart(const TSharedPtr<FJsonObject>& Message);

	// Takes in one snapshot: the clock, the newest frames and the killcam's history.
	void IngestSnapshot(const TSharedPtr<FJsonObject>& Message);
	// The rows of one kind at server time TimeMs, between the two frames that bracket it.
	static void SamplePlayers(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapPlayer>& Out);
	static void SampleEnemies(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapEnemy>& Out);
	static void SampleEntities(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapEntity>& Out);

	// Sends one message to the room; false (nothing sent) while the socket is not open.
	bool SendJson(const TSharedRef<FJsonObject>& Message);
	// This player's state, every 0.05 s of frame time once the room gave an id.
	void SendState(float DeltaSeconds);
	void SendFire(const FString& GunId, const FVector& Origin, const FVector& Direction, bool bQuiet);
	void SendHit(const FQIRNAimTarget& Target, float Damage, bool bHeadshot, const FString& Weapon, const FVector& Point, bool bSplash,
		const FString& Extra);
	void SendSelfSplash(float Damage, const FString& Kind);
	void SendCook();
	void SendNade(const FVector& Origin, const FVector& Velocity, const FString& Kind, float CookSeconds, int32 Pid);
	void SendBoom(const FVector& Position, const FString& Kind, int32 Pid);
	void SendStun(const TArray<int32>& Ids, int32 Pid);
	void SendClass(const FQIRNLoadout& InClass, int32 Index);
	// Calls in a ready killstreak at the point aimed at; false when nothing went out.
	bool UseStreak(const FString& Id);
	void SendRestart();
	// Binds the local soldier's weapon-set hooks to the senders, holding the match weakly.
	void BindSoldierHooks();
	// What the weapon set may hit: live bots, live enemy players, hostile drones and sentries.
	TArray<FQIRNAimTarget> GetAimTargets() const;

	void HandleDamage(const TSharedPtr<FJsonObject>& Message);
	void HandleKill(const TSharedPtr<FJsonObject>& Message);
	// This player died; Killer is the killer's entry, or null.
	void HandleOwnDeath(const TSharedPtr<FJsonObject>& Message, const FQIRNRemotePlayer* Killer);
	// Only the first "over" until a restart counts.
	void HandleOver(const TSharedPtr<FJsonObject>& Message);
	void HandleStreakReady(const TSharedPtr<FJsonObject>& Message);
	// The players and bots the minimap may show, and whether the lights are out or a sweep runs.
	void GetMinimapMarkers(TArray<FQIRNMinimapMarker>& OutAllies, TArray<FQIRNMinimapMarker>& OutEnemies, bool& bOutLightsOut,
		bool& bOutSweep) const;
	// The killcam's camera at the killer's eyes and this player's own body, from KillcamFrame.
	void UpdateKillcamView();
	// Ends a scheduled or running killcam.
	void SkipKillcam();

	// The remote world from the snapshots shown 110 ms in the past: players' puppets, intruder
	// bots, drones and sentries; and the weapon pickups of classic modes.
	void UpdatePuppets(float DeltaSeconds);
	void UpdateEnemies(float DeltaSeconds);
	void UpdateEntities(float DeltaSeconds);
	void UpdatePickups(float DeltaSeconds);
	// A relayed shot of a bot player, an intruder or a drone from its muzzle: at this player, at
	// the target's puppet, or straight ahead; a miss scatters around its aim point.
	void ShowRemoteShot(const FVector& From, const FQIRNRemotePlayer* Target, bool bAtMe, bool bHit, const FString& Weapon);
	// The minimap's ping of a player's audible shot.
	void MarkRecentlyFired(int32 Id, bool bSuppressed);
	// The walkthrough's state on every puppet, drone, sentry and flag marker.
	void SetHidden(bool bInHidden);

	// Reads one player object of the room into its entry of Players; a new entry of another
	// player gets a puppet.
	void AddOrUpdatePlayer(const TSharedPtr<FJsonObject>& Player);
	FQIRNRemotePlayer* FindPlayer(int32 Id);
	// This player, every player of a co-op mode, and team mates in a team mode.
	bool IsAlly(const FQIRNRemotePlayer& Player) const;
	bool IsTeamMode() const;
	// A puppet of Model out of sight, or null without a world.
	AQIRNPuppet* SpawnPuppet(const FString& Model);
	// The scoreboard: every player, by kills in free-for-all modes, else by score.
	TArray<FQIRNScoreRow>& BuildScoreRows(TArray<FQIRNScoreRow>& Rows) const;

	FString Mode = TEXT("tdm");
	FString Map;
	FString RoomCode;
	FString PlayerName;
	bool bPrivate = false;
	bool bIsHost = false;
	bool bConnected = false;
	int32 MyId = -1;
	int32 MyTeam = -1;
	FString State = TEXT("live");
	// Platform seconds when the current phase ends.
	double StateEndsAt = 0.0;
	int32 TeamScores[2] = {0, 0};
	float TimeLeft = 0.0f;
	int32 IntrudersLeft = 0;
	int32 IntrudersTotal = 0;
	bool bOver = false;
	bool bWon = false;
	float Hp = 100.0f;
	bool bAlive = false;
	// Server milliseconds when this player last took damage.
	double LastDamageMs = 0.0;
	float RespawnTimer = 0.0f;
	float StunTimer = 0.0f;
	float MatchClock = 0.0f;
	FQIRNLoadout Class;
	TArray<FQIRNLoadout> Loadouts;
	int32 ClassIndex = 0;
	TArray<FString> Streaks;
	TArray<FString> ReadyStreaks;
	int32 ReadyCount = 0;
	double SweepUntilMs = 0.0;
	double LightsOutUntilMs = 0.0;
	TSharedPtr<FJsonObject> Mission;
	TArray<FQIRNFlagPoint> Flags;
	TMap<int32, FQIRNRemotePlayer> Players;
	TMap<int32, FQIRNRemoteEnemy> Enemies;
	TMap<int32, FQIRNRemoteEntity> Entities;
	int32 MyKills = 0;
	int32 MyDeaths = 0;
	int32 MyEnemyKills = 0;
	FQIRNMatchSetup PendingSetup;
	bool bPending = false;
	TWeakObjectPtr<UWorld> World;
	TWeakObjectPtr<UQIRNMatchHud> Hud;
	TSharedPtr<IWebSocket> Socket;
	// Received texts not yet handled.
	TArray<FString> Inbox;
	// A reason to leave; the next tick leaves the match with it.
	FString PendingError;
	// Server milliseconds minus platform milliseconds.
	double ClockOffset = 0.0;
	bool bClockSynced = false;
	// The newest snapshots, oldest first.
	TArray<FQIRNSnapFrame> Snapshots;
	// Players' rows of the last seconds, for the killcam.
	TArray<FQIRNSnapFrame> KillcamHistory;
	double StateTimer = 0.0;
	double PingTimer = 0.0;
	// Server milliseconds of the last audible shot of each player and of each intruder bot.
	TMap<int32, double> LastShotMs;
	TMap<int32, double> LastEnemyShotMs;
	bool bHidden = false;
	double WorldReadyTime = 0.0;
	// Platform seconds when a message was last handled, or the socket opened.
	double LastRecvTime = 0.0;
	// This side is closing the socket: its callbacks are ignored until the next world ready.
	bool bClosing = false;
	bool bKillcamPending = false;
	bool bKillcamPlaying = false;
	double KillcamStartAt = 0.0;
	double KillcamFromMs = 0.0;
	double KillcamToMs = 0.0;
	double KillcamPlayStart = 0.0;
	int32 KillcamKillerId = -1;
	FString KillcamWeapon;
	// Players' states at the replayed moment.
	TMap<int32, FQIRNSnapPlayer> KillcamFrame;
	// This player's own body in the killcam.
	TWeakObjectPtr<AQIRNPuppet> KillcamBody;
	TArray<FQIRNPickup> Pickups;
	bool bPickupsPlaced = false;
	TArray<FQIRNStrikeMarker> StrikeMarkers;

private:
	void OnSocketConnected();
	void OnSocketError(const FString& Error);
	void OnSocketClosed(int32 StatusCode, const FString& Reason, bool bWasClean);
	void OnSocketMessage(const FString& Text);
	// The connection watch, in three parts of the frame: the received texts and a pending error
	// (false when the frame is to end there), the ping, and the silence and no-welcome rules.
	bool TakeMessages();
	void SendPing(float DeltaSeconds);
	void WatchSilence();
	// The frame's soldier part: its state from the match, killstreak and killcam keys, the rescue
	// from a fall out of the level.
	void DriveSoldier(AQIRNSoldier& Soldier);
	// With -QIRNWatchBots: the view follows the nearest living other player.
	void WatchBots(AQIRNSoldier& Soldier);
	void UpdateFlagMarkers();
	void PlayKillcam();
	void UpdateStrikeMarkers(float DeltaSeconds);

	// Room text as shown: at most MaxChars characters, control characters turned into spaces.
	static FString ShownText(const FString& Text, int32 MaxChars);
	static constexpr int32 MaxNameChars = 24;
	static constexpr int32 MaxNoticeChars = 160;

	void HandleWelcome(const TSharedPtr<FJsonObject>& Message);
	// Travels to the welcome's level when it is not the bound world's; true when it did.
	bool TravelForWelcome();
	void HandleState(const TSharedPtr<FJsonObject>& Message);
	void HandleJoin(const TSharedPtr<FJsonObject>& Message);
	void HandleLeave(const TSharedPtr<FJsonObject>& Message);
	void HandleHost(const TSharedPtr<FJsonObject>& Message);
	void HandleXp(const TSharedPtr<FJsonObject>& Message);
	void HandleObjective(const TSharedPtr<FJsonObject>& Message);
	void HandleCheckpoint(const TSharedPtr<FJsonObject>& Message);
	void HandleStunned(const TSharedPtr<FJsonObject>& Message);
	void HandleOutOfBounds(const TSharedPtr<FJsonObject>& Message);
	void HandleScore(const TSharedPtr<FJsonObject>& Message);
	void HandleSnap(const TSharedPtr<FJsonObject>& Message);
	void HandleSay(const TSharedPtr<FJsonObject>& Message);
	void HandleRespawn(const TSharedPtr<FJsonObject>& Message);
	void HandleError(const TSharedPtr<FJsonObject>& Message);
	// Killstreak events and entities going down.
	void HandleEntityDown(const TSharedPtr<FJsonObject>& Message);
	void HandleStreakUsed(const TSharedPtr<FJsonObject>& Message);
	void HandleSweep(const TSharedPtr<FJsonObject>& Message);
	void HandleLights(const TSharedPtr<FJsonObject>& Message);
	void HandleStrike(const TSharedPtr<FJsonObject>& Message);
	void HandleFlag(const TSharedPtr<FJsonObject>& Message);
	// Relayed shots: another player's, an intruder's, a bot player's and a drone's.
	void HandleFire(const TSharedPtr<FJsonObject>& Message);
	void HandleEnemyFire(const TSharedPtr<FJsonObject>& Message);
	void HandleBotFire(const TSharedPtr<FJsonObject>& Message);
	void HandleDroneFire(const TSharedPtr<FJsonObject>& Message);
	// Other players' grenades and launcher projectiles, and explosions.
	void HandleNade(const TSharedPtr<FJsonObject>& Message);
	void HandleBoom(const TSharedPtr<FJsonObject>& Message);
	// The body of a player of Team with Id.
	static FString PuppetModel(int32 Team, int32 Id);
	// Destroys the flags' markers and empties the list.
	void ClearFlags();
	UQIRNAudio* GetAudio() const;
};
