#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Dom/JsonObject.h"
#include "HttpFwd.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "QIRNOnline.generated.h"

class FQIRNInviteKeys;
class FUniqueNetId;
class UQIRNHudWidget;
class UQIRNMenuWidget;
class UQIRNOverlayWidget;
class UWorld;

// Where the player stands with the account service.
enum class EQIRNAccountState : uint8
{
	Initial,    // before start-up has decided
	SignedOut,  // no valid sign-in
	SigningIn,  // a sign-in, account creation or sign-in check is in flight
	SignedIn,   // Token and AccountName are valid
};

// Where the local user stands with EOS.
enum class EQIRNEosState : uint8
{
	None,        // no login tried since the last sign-in
	NotSetUp,    // no EOS product configured, or the engine has no "EOS" online subsystem
	Connecting,  // a ticket request or login is in flight
	Ready,       // logged in to EOS
	Failed,      // the last ticket request or login failed
};

// Reply of an account-service request: the HTTP status (0 when the request was never sent or
// failed without a response) and the reply's JSON object (null unless the body is one).
DECLARE_DELEGATE_TwoParams(FQIRNRequestHandler, int32, TSharedPtr<FJsonObject>);
// Outcome of an operation the menus start: success, or the text to show.
DECLARE_DELEGATE_TwoParams(FQIRNResultCallback, bool, const FString&);
DECLARE_MULTICAST_DELEGATE(FQIRNOnlineChanged);

// One row of the friends list.
USTRUCT()
struct FQIRNFriend
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FString Name;
	UPROPERTY(BlueprintReadOnly)
	FString Status;
	UPROPERTY(BlueprintReadOnly)
	FString Mode;
	UPROPERTY(BlueprintReadOnly)
	bool bOnline = false;
	// The friend hosts a game that can be joined.
	UPROPERTY(BlueprintReadOnly)
	bool bHosting = false;
};

// One received game invite.
USTRUCT()
struct FQIRNInvite
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	int32 Id = 0;
	UPROPERTY(BlueprintReadOnly)
	FString From;
	UPROPERTY(BlueprintReadOnly)
	FString Mode;
	// Engine-clock seconds: the local time of receipt minus the invite's age at the service.
	double ReceivedAt = 0.0;
};

// The client of the account service: every request to it, the sign-in and its token, and the
// one-line notice of the online services.
UCLASS()
class UQIRNOnline : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	// The subsystem of the object's game instance; null when there is none.
	static UQIRNOnline* Get(const UObject* WorldContextObject);
	// True when secrets sent to Url stay private: https, or plain http to this machine.
	static bool KeepsSecretsPrivate(const FString& Url);

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	// Per-frame work from the core ticker; always keeps ticking.
	bool Tick(float DeltaTime);

	// Sends Verb ("GET" or "POST") to SiteUrl + Path ("/api/..."), with Body as JSON when given and
	// the bearer token when bAuth. Handler runs exactly once unless the subsystem goes first; at
	// once, with (0, null), when there is no site or the token or a password would leave the
	// machine unencrypted.
	void Request(const FString& Verb, const FString& Path, const TSharedPtr<FJsonObject>& Body,
		FQIRNRequestHandler Handler, bool bAuth);
	// The player-facing text of a failed request.
	static FString ErrorText(int32 HttpCode, const TSharedPtr<FJsonObject>& Json);

	// Signs in (bCreate false) or creates the account and signs in.
	void SignIn(const FString& Name, const FString& Password, bool bCreate, FQIRNResultCallback Callback);
	// Enters the signed-in state; with bPersist the token becomes the remembered sign-in, unless
	// this run signed in from the command line.
	void SetSignedIn(const FString& Name, const FString& InToken, bool bPersist);
	// Asks the account service whether Token is still valid.
	void CheckSession();
	// Forgets the sign-in and what belongs to it.
	void ClearSession();
	// Forgets the sign-in without telling the account service (it was ended elsewhere).
	void SignOutLocal();
	// Ends the sign-in at the account service and forgets it.
	void SignOut();

	// Logs the local user in to EOS with a ticket of the account service.
	void LoginEos();
	// The EOS product user id of local user 0 (32 characters), or empty.
	FString GetEosProductUserId() const;

	// The world's map is the menu map.
	static bool IsMenuWorld(const UWorld* World);
	// Sets up the screen of the current world once it has a local player: on the menu map the
	// content's own menus go, the lobby backdrop comes and the web menu page shows (else the menu
	// built in code); on any other map the listen-server HUD (without a crossplay match), the
	// overlay and the loading cover come up. The same world is set up again once its menu or
	// overlay has gone.
	void UpdateWorldUi();
	// On the menu map, unless a menu built in code is alive: puts one up for the first player
	// controller, with the mouse cursor and interface-only input.
	void ShowNativeMenu();
	// The menus' line on online play.
	FString GetStatusLine() const;

	// Shows Text on the notice line for Seconds (a new notice replaces the old one).
	void SetNotice(const FString& Text, float Seconds);
	// The notice line; empty when none is shown.
	FString GetNotice() const;

	// Hosts from the menus: a crossplay room of the room mode for Mode ("pvp": "dm", else "coop"),
	// or with the app-only switch the match level as a listen server.
	void HostGame(const FString& Mode);
	// Joins by a join code: the letters and digits of Code, six of them.
	void JoinWithCode(const FString& Code, FQIRNResultCallback Callback);
	// Joins the game the friend of that name hosts.
	void JoinFriend(const FString& Name, FQIRNResultCallback Callback);
	// Goes to the game a join-info reply names.
	void HandleJoinInfo(const TSharedPtr<FJsonObject>& Info);
	// Starts a crossplay room of that mode ("tdm" when empty) and map (the room's choice when
	// empty), private or public.
	void HostCloudMatch(const FString& Mode, const FString& Map, bool bPrivate);
	// Builds the match set-up with the rules' default classes and streaks and starts the match.
	void StartCloudMatch(const FString& Code, const FString& Mode, const FString& Map, const FString& HostName, bool bHost, bool bPrivate);
	// Registers a hosted listen server with the account service, once per world; ends hosting
	// when the player is neither in a crossplay match nor on a hosted listen server.
	void RegisterListenServer(UWorld* World);
	// Ends hosting at the account service.
	void StopHosting();
	// Returns the current world to the menu map.
	void LeaveToMenu();

	// Polls the friends list now (signed in only).
	void RefreshFriends();
	// The number of Friends online.
	int32 CountOnlineFriends() const;
	// Sends a friend request or answers one: Op is "request", "accept", "decline" or "cancel".
	void FriendAction(const FString& Op, const FString& Name, FQIRNResultCallback Callback);
	// Invites a friend to the game this player is in.
	void SendInvite(const FString& Name, FQIRNResultCallback Callback);
	// Accepts or declines an invite.
	void RespondToInvite(int32 InviteId, bool bAccept);
	// Reports presence now.
	void SendPresence();
	// The activity text of the player in that world.
	FString GetActivity(const UWorld* World) const;
	// Drops invites older than 170 seconds.
	void PruneInvites();

	// Broadcast after every change of the account state or the notice line.
	FQIRNOnlineChanged OnChanged;
	// Base address of the account service without a trailing "/"; empty: every request fails.
	FString SiteUrl;
	FString Token;
	FString AccountName;
	EQIRNAccountState AccountState = EQIRNAccountState::Initial;
	// A sign-in is remembered across runs; false after the command-line sign-in.
	bool bKeepToken = true;
	FString Notice;
	// Engine-clock seconds when the notice line clears.
	double NoticeExpiry = 0.0;
	FTSTicker::FDelegateHandle TickerHandle;
	// The join code others join with while this player hosts; empty otherwise.
	FString HostJoinCode;
	// The EOS product user id the listen server was registered under.
	FString HostPuid;
	// The listen-server world registration was tried for (once per world).
	TWeakObjectPtr<UWorld> RegisteredWorld;
	// A listen-server registration is in flight.
	bool bRegistering = false;
	EQIRNEosState EosState = EQIRNEosState::None;
	// The text of the last EOS failure.
	FString EosError;
	// Engine-clock seconds of the last EOS login start or result.
	double LastEosAttempt = 0.0;
	// The one binding of the EOS identity's login-complete event.
	FDelegateHandle EosLoginHandle;
	TArray<FQIRNFriend> Friends;
	TArray<FString> IncomingRequests;
	TArray<FString> OutgoingRequests;
	// Received game invites, newest first.
	TArray<FQIRNInvite> Invites;
	// Every invite id received in this run.
	TSet<int32> SeenInviteIds;
	// Engine-clock seconds of the next presence report and friends poll.
	double NextPresence = 0.0;
	double NextFriendsPoll = 0.0;
	// A presence report is in flight.
	bool bPresencePending = false;
	// The input pre-processor that answers the newest invite.
	TSharedPtr<FQIRNInviteKeys> InviteKeys;

private:
	// The one command-line action of the run, once signed in on the menu map.
	void RunCommandLineAction(UWorld* World);
	void OnEosLoginComplete(int32 LocalUserNum, bool bWasSuccessful, const FUniqueNetId& UserId, const FString& Error);
	// Logs in again an hour after a success, a minute after a failure.
	void RenewEosLogin();
	// Logs local user 0 out of EOS.
	void LogoutEos();
	// Drops the binding of the login-complete event.
	void UnbindEos();

	// The reply of a join request: the callback hears the result, and a game found under the
	// current sign-in is joined.
	FQIRNRequestHandler MakeJoinReplyHandler(FQIRNResultCallback Callback);

	void ApplyFriends(const TSharedPtr<FJsonObject>& Reply);
	void ApplyPresence(const TSharedPtr<FJsonObject>& Reply);

	void OnRequestComplete(FHttpResponsePtr Response, bool bConnectedSuccessfully, bool bAuthPath,
		uint32 RequestSession, const FQIRNRequestHandler& Handler);

	// Start-up: the command-line sign-in, else the remembered one, else signed out.
	void SignInAtStart();
	// The remembered token; a legacy one from the settings file moves into the credential store.
	FString ReadRememberedToken();
	void ForgetRememberedToken();
	void ScheduleSessionRetry();

	// The world whose screen was last set up, and the world that got its loading cover.
	TWeakObjectPtr<UWorld> UiWorld;
	TWeakObjectPtr<UWorld> CoverWorld;
	// Widgets made for the current world.
	TWeakObjectPtr<UQIRNMenuWidget> MenuWidget;
	TWeakObjectPtr<UQIRNOverlayWidget> OverlayWidget;
	TWeakObjectPtr<UQIRNHudWidget> HudWidget;
	// The web menu page is showing in UiWorld.
	bool bWebMenuShown = false;

	// Counts sign-ins and sign-outs; a reply to a request made under an earlier count is not
	// applied to the current sign-in.
	uint32 SessionSerial = 0;
	// The one-shot retry of a failed sign-in check.
	FTSTicker::FDelegateHandle RetryHandle;
};
