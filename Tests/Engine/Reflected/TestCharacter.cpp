/*
 * Logs possession, the start of play and ticks after the base class has handled them. Play and
 * tick lines use the fixed name Pawn, so tests need not know the object's name.
 */
#include "TestCharacter.h"
#include "EngineTestLog.h"
#include "GameFramework/Controller.h"

ATestCharacter::ATestCharacter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void ATestCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	EngineTestLog::Add(TEXT("Tick:Pawn"));
	if (bWalkForward)
	{
		// The direction is the world's +X, whichever way the character faces. Movement input is
		// used up each frame, so it is added again every tick.
		AddMovementInput(FVector::ForwardVector, 1.0f);
	}
}

void ATestCharacter::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	EngineTestLog::Add(TEXT("PossessedBy:") + NewController->GetName());
}

void ATestCharacter::BeginPlay()
{
	Super::BeginPlay();
	EngineTestLog::Add(TEXT("BeginPlay:Pawn"));
}
