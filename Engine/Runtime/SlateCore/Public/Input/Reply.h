#pragma once

#include "CoreMinimal.h"

// An input handler's answer: handled (the event stops here) or not.
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

private:
	explicit FReply(bool bInHandled) : bIsHandled(bInHandled) {}
	bool bIsHandled = false;
};
