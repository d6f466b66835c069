/*
 * Writes an actor's play, ticks, damage and destruction to the shared EngineTestLog, where tests
 * read back their order. The Handle methods have signatures fit for binding to delegates, and
 * nothing here binds them. Lines carry the actor's name, so several actors can be told apart.
 */
#include "TestActor.h"
#include "Components/BoxComponent.h"
#include "EngineTestLog.h"
#include "GameFramework/DamageType.h"

ATestActor::ATestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Without this the engine would not call Tick, and TickCount would stay 0.
	PrimaryActorTick.bCanEverTick = true;
	Box = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Box")));
	Box->SetBoxExtent(FVector(50.0));
	Box->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
	RootComponent = Box;
}

void ATestActor::HandleDestroyed(AActor* DestroyedActor) { EngineTestLog::Add(TEXT("Destroyed:") + DestroyedActor->GetName()); }

void ATestActor::HandleLevelLoaded() { EngineTestLog::Add(TEXT("LevelLoaded:") + GetName()); }

void ATestActor::HandleDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser)
{
	// A missing damage type or causer is written as None, but DamagedActor must not be null. The
	// instigator is not logged. %g drops trailing zeros, so 10.0 reads as 10.
	EngineTestLog::Add(FString::Printf(TEXT("Damage:%s:%g:%s:%s"), *DamagedActor->GetName(), Damage, DamageType ? *DamageType->GetClass()->GetName() : TEXT("None"),
		DamageCauser ? *DamageCauser->GetName() : TEXT("None")));
}

void ATestActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	++TickCount;
	EngineTestLog::Add(TEXT("Tick:") + GetName());
}

void ATestActor::BeginPlay()
{
	Super::BeginPlay();
	EngineTestLog::Add(TEXT("BeginPlay:") + GetName());
}

void ATestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Logged before the base call, unlike BeginPlay; the reason is written as its enum number.
	EngineTestLog::Add(FString::Printf(TEXT("EndPlay:%s:%d"), *GetName(), static_cast<int32>(EndPlayReason)));
	Super::EndPlay(EndPlayReason);
}
