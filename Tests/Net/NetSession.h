#pragma once

// A listen server and its clients in one process: the server's world in the harness's first game
// instance, each client in a game instance of its own, joined by address through the in-process
// driver. Frames run on request; a datagram sent in one frame is read in the next receive.
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "Engine/GameInstance.h"
#include "Engine/InProcessNetDriver.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

class NetSession : public ::testing::Test
{
protected:
	// The in-process driver on the default port, unless a suite asks for another driver.
	explicit NetSession(const TCHAR* DriverClass = TEXT("/Script/Engine.InProcessNetDriver"), int32 InPort = UNetDriver::DefaultPort)
		: Port(InPort),
		  Harness({{TEXT("L_Net"), NetMap()}, {TEXT("L_Menu"), MenuMap()}}, TEXT("L_Menu"),
			  FString::Printf(TEXT("[/Script/Engine.Engine]\nNetDriverClassName=%s\n"), DriverClass))
	{
	}

	// A floor, two player starts and one placed replicated actor named "Placed".
	static FString NetMap()
	{
		return TEXT(R"({
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 90, 0]},
			                 {"location": [500, 0, 100], "rotation": [0, 0, 0]},
			                 {"location": [-500, 0, 100], "rotation": [0, 180, 0]}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]}],
			"actors": [{"class": "/Script/NetTests.NetTestActor", "name": "Placed", "location": [10, 20, 30], "rotation": [0, 45, 0]}]
		})");
	}
	static FString MenuMap() { return TEXT(R"({"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]}]})"); }

	// Opens the net map as a listen server whose host is named Host.
	void Host(const FString& ExtraOptions = FString())
	{
		ASSERT_TRUE(Harness.OpenMap(FString::Printf(TEXT("L_Net?listen?Port=%d?game=/Script/NetTests.NetTestGameMode?Name=Host"), Port) + ExtraOptions));
		ASSERT_EQ(Server()->GetNetMode(), NM_ListenServer);
	}

	// A new client that joins the server as Name; the frames of its login run (at most 100).
	UGameInstance* Join(const FString& Name)
	{
		UGameInstance* Client = Harness.AddGameInstance();
		EXPECT_TRUE(Harness.Browse(Client, FString::Printf(TEXT("127.0.0.1:%d?Name="), Port) + Name));
		Harness.Tick(4);
		for (int32 Frame = 0; Frame < 100 && !(Client->GetWorld() && PlayerNamed(Client->GetWorld(), Name) && PlayerNamed(Client->GetWorld(), Name)->GetPawn()); ++Frame)
		{
			Harness.Tick(1);
		}
		return Client;
	}

	UWorld* Server() const { return Harness.World(); }

	template<class T>
	static TArray<T*> ActorsOf(UWorld* World)
	{
		TArray<T*> Found;
		for (TActorIterator<T> It(World); It; ++It)
		{
			if (!It->IsPendingKillPending())
			{
				Found.Add(*It);
			}
		}
		return Found;
	}

	// The player state of the named player as the world knows it.
	static APlayerState* PlayerNamed(UWorld* World, const FString& Name)
	{
		for (APlayerState* PlayerState : ActorsOf<APlayerState>(World))
		{
			if (PlayerState->GetPlayerName() == Name)
			{
				return PlayerState;
			}
		}
		return nullptr;
	}

	// The same actor in another world: level actors by name, others by the driver's network id.
	template<class T>
	static T* CopyIn(UWorld* World, const AActor* ServerActor, UWorld* ServerWorld)
	{
		const uint32 NetGUID = ServerWorld->GetNetDriver()->GetNetGUID(ServerActor);
		return World && World->GetNetDriver() ? Cast<T>(World->GetNetDriver()->GetActorByNetGUID(NetGUID)) : nullptr;
	}

	int32 Port;
	FWorldHarness Harness;
};
