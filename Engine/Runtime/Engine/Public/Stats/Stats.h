#pragma once

#include "CoreMinimal.h"

// A statistics identifier. The layer gathers no statistics: every id is empty.
struct TStatId
{
	bool IsValidStat() const { return false; }
};

#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId()
#define GET_STATID(Stat) TStatId()
