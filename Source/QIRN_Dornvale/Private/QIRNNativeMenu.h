#pragma once

#include "CoreMinimal.h"

class UWorld;

// The menu built in code, which stands in for the web menu page.
namespace QIRNNativeMenu
{
	// The command line asks for it in place of the web page (switch QIRNNativeMenu).
	bool IsRequested();
	// A menu built in code is in the viewport of World.
	bool IsShown(const UWorld* World);
}
