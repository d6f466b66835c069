#pragma once

#include "CoreMinimal.h"

enum ENetMode : int32
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX
};

enum ENetRole : int32
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX
};

// The groups a world ticks in, in this order.
enum ETickingGroup : int32
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX
};

enum ELevelTick : int32
{
	LEVELTICK_TimeOnly,
	LEVELTICK_ViewportsOnly,
	LEVELTICK_All,
	LEVELTICK_PauseTick
};

// The per-frame settings of an actor's or a component's tick.
struct FTickFunction
{
	virtual ~FTickFunction() = default;

	ETickingGroup TickGroup = TG_PrePhysics;
	uint8 bTickEvenWhenPaused : 1 = false;
	uint8 bCanEverTick : 1 = false;
	uint8 bStartWithTickEnabled : 1 = true;
	// Seconds between ticks; 0 ticks every frame.
	float TickInterval = 0.0f;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }

	// Set when the owner begins play from bCanEverTick and bStartWithTickEnabled.
	bool bEnabled = false;
	// Time gathered toward the next tick when TickInterval is set.
	float IntervalElapsed = 0.0f;
};

struct FActorTickFunction : public FTickFunction
{
};

struct FActorComponentTickFunction : public FTickFunction
{
};

// A travel address: a map name with "?Key=Value" options, as OpenLevel and the command line give it.
struct FURL
{
	FURL() = default;
	// "L_Map?Opt=1?Flag": the map before the first '?', the options after it. A server's address
	// ("127.0.0.1:7777", "[host]:port") in place of the map sets Host and Port instead.
	explicit FURL(const FString& InText);

	FString Map;
	FString Host;
	// 0 when the address names none.
	int32 Port = 0;
	TArray<FString> Op;

	bool HasOption(const TCHAR* Test) const;
	// The value of "Key=Value" (Match without '='), else Default.
	const TCHAR* GetOption(const TCHAR* Match, const TCHAR* Default) const;
	// Replaces the option of the same key in place, else appends it.
	void AddOption(const TCHAR* Option);
	// "?A=1?B" (empty without options).
	FString OptionsString() const;
	FString ToString() const;
};
