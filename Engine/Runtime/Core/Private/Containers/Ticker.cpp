/*
 * Runs callbacks once their delay has passed on a clock that Tick advances by DeltaTime. New
 * elements wait in Added until the next Tick moves them into Elements, and removal just sets a
 * flag that Tick acts on later. Mutex guards one ticker's lists and clock, while RegistryMutex
 * guards the list of tickers. Where both are needed, RegistryMutex is taken first.
 */
#include "Containers/Ticker.h"

#include <algorithm>

// Shared ownership lets an element outlive its list entry while Tick still holds it in Due.
struct FTSTicker::FElement
{
	FDelegateHandle Handle;
	TFunction<bool(float)> Function;
	float Delay = 0.0f;
	// Measured on CurrentTime, not on a wall clock.
	double FireTime = 0.0;
	bool bRemoved = false;
};

namespace
{
	// Every live ticker, so RemoveTicker can find a handle's owner.
	std::mutex RegistryMutex;
	std::vector<FTSTicker*>& Registry()
	{
		static std::vector<FTSTicker*>* Tickers = new std::vector<FTSTicker*>();
		return *Tickers;
	}
}

FTSTicker::FTSTicker()
{
	std::lock_guard<std::mutex> Lock(RegistryMutex);
	Registry().push_back(this);
}

FTSTicker::~FTSTicker()
{
	std::lock_guard<std::mutex> Lock(RegistryMutex);
	std::vector<FTSTicker*>& Tickers = Registry();
	Tickers.erase(std::remove(Tickers.begin(), Tickers.end(), this), Tickers.end());
}

FTSTicker& FTSTicker::GetCoreTicker()
{
	// Never destroyed: statics may remove their tickers while the process exits.
	static FTSTicker* CoreTicker = new FTSTicker();
	return *CoreTicker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	// The binding is tested when the ticker fires, so one whose object has gone is removed then.
	return AddTicker(TEXT("FTickerDelegate"), InDelay, [InDelegate](float DeltaTime) { return InDelegate.IsBound() && InDelegate.Execute(DeltaTime); });
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	std::shared_ptr<FElement> Element = std::make_shared<FElement>();
	Element->Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
	Element->Function = MoveTemp(Function);
	// A negative or NaN delay becomes 0, which makes the element due at the next Tick.
	Element->Delay = InDelay > 0.0f ? InDelay : 0.0f;
	std::lock_guard<std::mutex> Lock(Mutex);
	Element->FireTime = CurrentTime + Element->Delay;
	Added.push_back(Element);
	return Element->Handle;
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (!Handle.IsValid())
	{
		return;
	}
	std::lock_guard<std::mutex> Lock(RegistryMutex);
	for (FTSTicker* Ticker : Registry())
	{
		if (Ticker->Remove(Handle))
		{
			return;
		}
	}
}

bool FTSTicker::Remove(FDelegateHandle Handle)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	// An element added since the last Tick is still in Added, so both lists are searched.
	for (std::vector<std::shared_ptr<FElement>>* List : {&Elements, &Added})
	{
		for (const std::shared_ptr<FElement>& Element : *List)
		{
			if (Element->Handle == Handle && !Element->bRemoved)
			{
				Element->bRemoved = true;
				return true;
			}
		}
	}
	return false;
}

void FTSTicker::Tick(float DeltaTime)
{
	auto IsRemoved = [](const std::shared_ptr<FElement>& Element) { return Element->bRemoved; };
	std::vector<std::shared_ptr<FElement>> Due;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// A Tick made from inside a callback, or from another thread meanwhile, returns without
		// advancing the clock.
		if (bInTick)
		{
			return;
		}
		bInTick = true;
		CurrentTime += DeltaTime;
		Elements.insert(Elements.end(), Added.begin(), Added.end());
		Added.clear();
		Elements.erase(std::remove_if(Elements.begin(), Elements.end(), IsRemoved), Elements.end());
		for (const std::shared_ptr<FElement>& Element : Elements)
		{
			if (Element->FireTime <= CurrentTime)
			{
				Due.push_back(Element);
			}
		}
	}
	for (const std::shared_ptr<FElement>& Element : Due)
	{
		{
			// An earlier callback in this pass may have removed this element.
			std::lock_guard<std::mutex> Lock(Mutex);
			if (Element->bRemoved)
			{
				continue;
			}
		}
		// Called without the lock, so the callback may add, remove or reset tickers. An empty
		// function counts as false and is removed.
		const bool bKeep = Element->Function && Element->Function(DeltaTime);
		std::lock_guard<std::mutex> Lock(Mutex);
		if (!bKeep)
		{
			Element->bRemoved = true;
		}
		// Counted from this tick, not from the missed time: with delay 1.0 and steps of 0.75 it
		// fires at 1.5, then is due at 2.5 and fires at 3.0.
		Element->FireTime = CurrentTime + Element->Delay;
	}
	std::lock_guard<std::mutex> Lock(Mutex);
	Elements.erase(std::remove_if(Elements.begin(), Elements.end(), IsRemoved), Elements.end());
	bInTick = false;
}

void FTSTicker::Reset()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	// Elements is flagged but not cleared, because a running Tick checks the flags through Due and
	// erases the entries itself.
	for (const std::shared_ptr<FElement>& Element : Elements)
	{
		Element->bRemoved = true;
	}
	for (const std::shared_ptr<FElement>& Element : Added)
	{
		Element->bRemoved = true;
	}
	Added.clear();
}
