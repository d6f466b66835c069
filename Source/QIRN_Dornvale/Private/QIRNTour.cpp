#include "QIRNTour.h"

namespace QIRNTour
{
	bool bActive = false;

	bool IsActive()
	{
		return bActive;
	}
}
