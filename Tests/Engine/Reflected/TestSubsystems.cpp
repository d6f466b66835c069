/*
 * Logs when game instance subsystems are set up and torn down, so that tests can read their order,
 * and which were initialized at all, from EngineTestLog.
 */
#include "TestSubsystems.h"
#include "Engine/GameInstance.h"
#include "EngineTestLog.h"

void UTestFirstSubsystem::Initialize(FSubsystemCollectionBase& Collection) { EngineTestLog::Add(TEXT("Initialize:First")); }

void UTestFirstSubsystem::Deinitialize()
{
	// The game instance's world is still there when it shuts down.
	EngineTestLog::Add(GetWorld() ? TEXT("Deinitialize:First:InWorld") : TEXT("Deinitialize:First"));
}

void UTestSecondSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	// The earlier subsystem is already there.
	const bool bFirstThere = GetGameInstance() && GetGameInstance()->GetSubsystem<UTestFirstSubsystem>();
	// Nothing here asks the collection to initialize the first subsystem beforehand, so the line
	// reports the order that the collection itself chose. Without a game instance the plain line
	// is written.
	EngineTestLog::Add(bFirstThere ? TEXT("Initialize:Second:AfterFirst") : TEXT("Initialize:Second"));
}

void UTestSecondSubsystem::Deinitialize() { EngineTestLog::Add(TEXT("Deinitialize:Second")); }

void UTestDeclinedSubsystem::Initialize(FSubsystemCollectionBase& Collection) { EngineTestLog::Add(TEXT("Initialize:Declined")); }

void UTestAbstractSubsystem::Initialize(FSubsystemCollectionBase& Collection) { EngineTestLog::Add(TEXT("Initialize:Abstract")); }
