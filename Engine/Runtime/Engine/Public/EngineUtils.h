/*
 * Walks a world's actors filtered by class. Construction copies weak pointers from the levels into
 * one array and moves to the first match; each increment tests liveness and class only as it
 * reaches an entry. TActorRange wraps the same iterator for range-for loops.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

// The world's actors of class T (or the given subclass), level by level in spawn order; actors
// being destroyed are skipped. Actors spawned while iterating are not visited.
template<class T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass()) : Class(InClass)
	{
		// A null world leaves the array empty, so the iterator tests false at once.
		if (InWorld)
		{
			for (ULevel* Level : InWorld->GetLevels())
			{
				if (Level)
				{
					for (AActor* Actor : Level->Actors)
					{
						Actors.Add(Actor);
					}
				}
			}
		}
		// Advance increments before testing, so -1 makes element 0 the first candidate; if that is
		// stale and element 1 matches, Index stops at 1.
		Index = -1;
		Advance();
	}

	explicit operator bool() const { return Index < Actors.Num(); }
	bool operator!() const { return !static_cast<bool>(*this); }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}
	// Call only while the iterator tests true; the result is null if the current actor became
	// garbage after Advance stopped on it.
	T* operator*() const { return static_cast<T*>(Actors[Index].Get()); }
	T* operator->() const { return **this; }

private:
	void Advance()
	{
		while (++Index < Actors.Num())
		{
			AActor* Actor = Actors[Index].Get();
			if (Actor && !Actor->IsPendingKillPending() && (!Class || Actor->IsA(Class)))
			{
				return;
			}
		}
	}

	UClass* Class;
	TArray<TWeakObjectPtr<AActor>> Actors;
	int32 Index = -1;
};

// A range-for form of TActorIterator.
template<class T>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass()) : World(InWorld), Class(InClass) {}

	struct FEnd
	{
	};
	class FIterator
	{
	public:
		explicit FIterator(TActorIterator<T>&& InIt) : It(MoveTemp(InIt)) {}
		T* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		// The end marker carries no state; the loop ends when Index runs past the array.
		bool operator!=(const FEnd&) const { return static_cast<bool>(It); }

	private:
		TActorIterator<T> It;
	};

	// Each call takes a new snapshot.
	FIterator begin() const { return FIterator(TActorIterator<T>(World, Class)); }
	FEnd end() const { return FEnd(); }

private:
	const UWorld* World;
	TSubclassOf<T> Class;
};
