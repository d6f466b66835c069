/*
 * Runs the stored callback, or does nothing when none is set.
 */
#include "QIRNUiAction.h"

void UQIRNUiAction::Fire()
{
	if (Callback)
	{
		Callback();
	}
}
