#include "QIRNTour.h"

namespace
{
	bool bTourActive = false;
}

namespace QIRNTour
{
	void SetActive(bool bNewActive)
	{
		bTourActive = bNewActive;
	}

	bool IsActive()
	{
		return bTourActive;
	}
}
