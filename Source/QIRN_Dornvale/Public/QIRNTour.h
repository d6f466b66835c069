#pragma once

#include "CoreMinimal.h"

// The quick-hide walkthrough's state: free functions over module state.
namespace QIRNTour
{
	// Turns the walkthrough on or off; called by the walkthrough itself.
	void SetActive(bool bNewActive);

	// True while the quick-hide walkthrough is on.
	bool IsActive();
}
