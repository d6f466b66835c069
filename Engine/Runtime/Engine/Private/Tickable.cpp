/*
 * Keeps a list of live tickable objects, which join on construction and leave on destruction, and
 * ticks the eligible ones.
 */
#include "Tickable.h"

namespace
{
TArray<FTickableGameObject*>& TickableObjects()
{
	// A function-local static exists by the first call, so objects constructed during static
	// initialization can register too.
	static TArray<FTickableGameObject*> Objects;
	return Objects;
}
}

FTickableGameObject::FTickableGameObject() { TickableObjects().Add(this); }

FTickableGameObject::~FTickableGameObject() { TickableObjects().Remove(this); }

void FTickableGameObject::TickObjects(UWorld* World, float DeltaSeconds, bool bIsPaused)
{
	// A copy, so objects may come and go while others tick; a removed one is skipped.
	const TArray<FTickableGameObject*> Snapshot = TickableObjects();
	for (FTickableGameObject* Object : Snapshot)
	{
		if (!TickableObjects().Contains(Object))
		{
			continue;
		}
		const ETickableTickType Type = Object->GetTickableTickType();
		// Only the Conditional type is asked IsTickable.
		if (Type == ETickableTickType::Never || (Type == ETickableTickType::Conditional && !Object->IsTickable()))
		{
			continue;
		}
		if (bIsPaused && !Object->IsTickableWhenPaused())
		{
			continue;
		}
		UWorld* ObjectWorld = Object->GetTickableGameObjectWorld();
		// Objects are skipped only when both worlds are known and differ; one without a world
		// ticks in each call, whichever world is passed.
		if (ObjectWorld && World && ObjectWorld != World)
		{
			continue;
		}
		Object->Tick(DeltaSeconds);
	}
}
