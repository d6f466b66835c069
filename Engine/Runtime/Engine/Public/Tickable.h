#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

class UWorld;

enum class ETickableTickType : uint8
{
	// Asks IsTickable every frame.
	Conditional,
	Always,
	// Never ticks: class default objects and archetypes answer this.
	Never
};

// An object outside the actor system that ticks once a frame, after the world's timers. Joins the
// global list in its constructor and leaves it in its destructor.
class FTickableGameObject
{
public:
	FTickableGameObject();
	virtual ~FTickableGameObject();

	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual void Tick(float DeltaTime) = 0;
	virtual bool IsTickable() const { return true; }
	virtual bool IsTickableWhenPaused() const { return false; }
	virtual bool IsTickableInEditor() const { return false; }
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }
	virtual TStatId GetStatId() const = 0;

	// Ticks every registered object that wants it. While bIsPaused only those tickable when paused
	// tick. Objects added during the pass first tick on the next one; removed ones not at all.
	static void TickObjects(UWorld* World, float DeltaSeconds, bool bIsPaused);
};
