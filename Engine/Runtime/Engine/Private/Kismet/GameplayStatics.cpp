/*
 * Answers gameplay queries and requests for callers that hold some world context object. WorldOf
 * turns that object into a world through GEngine, and without an engine or a world the functions
 * that use it do nothing or return null, false, zero or empty. The player lookups build on each
 * other: a character is a cast of the pawn, and the pawn comes from the controller at an index.
 * The option readers share one parser that eats a "?Key=Value" string from the front, working on
 * their own copy of it.
 */
#include "Kismet/GameplayStatics.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/DamageEvents.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/DamageType.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CString.h"

namespace
{
// ReturnNull makes a context without a world an ordinary null result, so callers test the pointer.
UWorld* WorldOf(const UObject* WorldContextObject) { return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr; }
}

UGameplayStatics::UGameplayStatics(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

// PlayerIndex counts only usable controllers, so 0 is the first one not being destroyed. A
// negative index or one past the last gives null.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	int32 Index = 0;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* Controller = It->Get();
		if (!Controller || Controller->IsPendingKillPending())
		{
			// Skipped entries do not advance Index, so the numbering has no gaps while a
			// controller is going away.
			continue;
		}
		if (Index == PlayerIndex)
		{
			return Controller;
		}
		++Index;
	}
	return nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	return Controller ? Controller->GetPawn() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	// The cast gives null both for a missing pawn and for a pawn that is not a character.
	return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameState() : nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	// Emptied before the checks, so an early return never leaves the caller with the results of an
	// earlier search.
	OutActors.Reset();
	const UWorld* World = WorldOf(WorldContextObject);
	// A null class finds nothing; it does not mean every actor.
	if (!World || !ActorClass.Get())
	{
		return;
	}
	for (AActor* Actor : TActorRange<AActor>(World, ActorClass))
	{
		OutActors.Add(Actor);
	}
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World || Tag.IsNone())
	{
		return;
	}
	for (AActor* Actor : TActorRange<AActor>(World))
	{
		if (Actor->ActorHasTag(Tag))
		{
			OutActors.Add(Actor);
		}
	}
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass.Get())
	{
		return nullptr;
	}
	TActorIterator<AActor> It(World, ActorClass);
	// The iterator is false when nothing matched, so it must be tested before it is dereferenced.
	return It ? *It : nullptr;
}

// Builds a travel URL from the level name and options, then hands it to the engine for the
// context's world. Without a world context the call does nothing.
void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	UWorld* World = WorldOf(WorldContextObject);
	FWorldContext* Context = GEngine && World ? GEngine->GetWorldContextFromWorld(World) : nullptr;
	if (!Context)
	{
		return;
	}
	FString Command = LevelName.ToString();
	if (!Options.IsEmpty())
	{
		Command += TEXT("?");
		// Options may come with or without the leading "?", so "listen" and "?listen" both give
		// "L_Map?listen".
		Command += Options.StartsWith(TEXT("?")) ? Options.Mid(1) : Options;
	}
	if (!bAbsolute)
	{
		// A relative travel keeps the current options it does not replace.
		FURL Merged(Command);
		for (const FString& Option : Context->LastURL.Op)
		{
			// Key starts as the whole option because a flag such as "listen" has no "=" and Split
			// then leaves Key as it was.
			FString Key = Option;
			Option.Split(TEXT("="), &Key, nullptr);
			// New options win over old ones: with "Team=1" and "Name=Bob" in LastURL, travelling
			// to "L_Map?Team=2" keeps Team=2 and adds only Name=Bob.
			if (!Merged.HasOption(*Key))
			{
				Merged.Op.Add(Option);
			}
		}
		Command = Merged.ToString();
	}
	GEngine->SetClientTravel(World, *Command);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetMapName() : FString();
}

// Cuts the first option off the front of Options and returns it without its "?". From
// "?Name=Bob?Team=1" the result is "Name=Bob" and Options becomes "?Team=1"; the next call empties
// Options, and the one after returns false, which ends the callers' loops. Text without a leading
// "?" is refused and left untouched.
bool UGameplayStatics::GrabOption(FString& Options, FString& ResultString)
{
	if (!Options.StartsWith(TEXT("?")))
	{
		return false;
	}
	ResultString = Options.Mid(1);
	const int32 ResultEnd = ResultString.Find(TEXT("?"), ESearchCase::CaseSensitive);
	if (ResultEnd != INDEX_NONE)
	{
		ResultString = ResultString.Left(ResultEnd);
	}
	Options = Options.Mid(1);
	const int32 Next = Options.Find(TEXT("?"), ESearchCase::CaseSensitive);
	// The "?" of the next option is kept, since the next call demands it at the front.
	Options = Next != INDEX_NONE ? Options.Mid(Next) : FString();
	return true;
}

void UGameplayStatics::GetKeyValue(const FString& Pair, FString& Key, FString& Value)
{
	// Splits at the first "=", so a value may itself contain one: "a=b=c" gives "a" and "b=c". A
	// pair without "=" is all key with an empty value.
	const int32 Equals = Pair.Find(TEXT("="), ESearchCase::CaseSensitive);
	if (Equals != INDEX_NONE)
	{
		Key = Pair.Left(Equals);
		Value = Pair.Mid(Equals + 1);
	}
	else
	{
		Key = Pair;
		Value = FString();
	}
}

// Options is taken by value because GrabOption consumes it; the caller's string stays whole.
bool UGameplayStatics::HasOption(FString Options, const FString& InKey)
{
	FString Pair;
	while (GrabOption(Options, Pair))
	{
		FString Key;
		FString Value;
		GetKeyValue(Pair, Key, Value);
		if (Key == InKey)
		{
			return true;
		}
	}
	return false;
}

// The first match wins, so "?a=1?a=2" gives "1" for "a". Empty text means either a missing key or
// a key without a value; HasOption tells the two apart.
FString UGameplayStatics::ParseOption(FString Options, const FString& Key)
{
	FString Pair;
	while (GrabOption(Options, Pair))
	{
		FString PairKey;
		FString Value;
		GetKeyValue(Pair, PairKey, Value);
		if (PairKey == Key)
		{
			return Value;
		}
	}
	return FString();
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
	const FString Value = ParseOption(Options, Key);
	// A key that is present but empty also takes the default, while text that is not a number goes
	// through Atoi and yields 0.
	return Value.IsEmpty() ? DefaultValue : FCString::Atoi(*Value);
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	const UGameInstance* GameInstance = GetGameInstance(WorldContextObject);
	// Pausing goes through the first local player's controller, so a game without a local player
	// returns false.
	APlayerController* Controller = GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
	return Controller ? Controller->SetPause(bPaused) : false;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.0f;
}

double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.0;
}

double UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetUnpausedTimeSeconds() : 0.0;
}

// Returns whatever the actor's TakeDamage reports, which need not equal BaseDamage. Zero damage
// never reaches the actor, but a negative amount does.
float UGameplayStatics::ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
	TSubclassOf<UDamageType> DamageTypeClass)
{
	if (!DamagedActor || BaseDamage == 0.0f)
	{
		return 0.0f;
	}
	// A null damage type falls back to the base UDamageType, so the event always carries a class.
	const FDamageEvent DamageEvent(DamageTypeClass.Get() ? DamageTypeClass : TSubclassOf<UDamageType>(UDamageType::StaticClass()));
	return DamagedActor->TakeDamage(BaseDamage, DamageEvent, EventInstigator, DamageCauser);
}

// Projects by hand from the player's view point: the position is moved into view space, where X is
// forward, Y right and Z up, then divided by depth. ScreenPosition is written only when the result
// is true, and true does not mean on screen, as points beside the view are not clipped.
bool UGameplayStatics::ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
	bool bPlayerViewportRelative)
{
	if (!Player)
	{
		return false;
	}
	FVector ViewLocation;
	FRotator ViewRotation;
	Player->GetPlayerViewPoint(ViewLocation, ViewRotation);
	const float FOV = Player->PlayerCameraManager ? Player->PlayerCameraManager->GetFOVAngle() : 90.0f;
	// Stands in as the size when there is no game viewport to ask.
	FVector2D Size(1920.0, 1080.0);
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->GetViewportSize(Size);
	}
	const FTransform View(ViewRotation, ViewLocation);
	const FVector Local = View.InverseTransformPositionNoScale(WorldPosition);
	// Points behind the camera or almost level with it are refused, as dividing by their depth
	// would mirror the point or blow up.
	if (Local.X <= UE_KINDA_SMALL_NUMBER)
	{
		return false;
	}
	// Distance in pixels at which the view spans the full width. The clamp keeps the half angle
	// between 0.5 and 89.5 degrees, where the tangent is neither zero nor unbounded. A 1920 wide
	// view at 90 degrees gives 960 / tan(45) = 960.
	const double Focal = (Size.X * 0.5) / FMath::Tan(FMath::DegreesToRadians(FMath::Clamp(static_cast<double>(FOV), 1.0, 179.0) * 0.5));
	// Screen Y grows downward, hence the minus. With 1920x1080 and a focal length of 960, a local
	// point (100, 50, 25) lands at (1440, 300).
	ScreenPosition = FVector2D(Size.X * 0.5 + Local.Y * Focal / Local.X, Size.Y * 0.5 - Local.Z * Focal / Local.X);
	return true;
}
