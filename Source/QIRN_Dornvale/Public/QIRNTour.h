#pragma once

#include "CoreMinimal.h"

// The quick-hide walkthrough's state: free functions over module globals.
namespace QIRNTour
{
	// The walkthrough is on; set and cleared by the walkthrough itself.
	extern bool bActive;

	// True while the quick-hide walkthrough is on.
	bool IsActive();
}
