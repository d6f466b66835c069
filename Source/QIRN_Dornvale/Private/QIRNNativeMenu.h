#pragma once

#include "CoreMinimal.h"

class UObject;
class UWorld;

// The menu built in code, which stands in for the web menu page.
namespace QIRNNativeMenu
{
	// The command line asks for it in place of the web page (switch QIRNNativeMenu).
	bool IsRequested();
	// A menu built in code is in the viewport of World.
	bool IsShown(const UWorld* World);
	// On the menu map, unless a menu built in code is already on screen there: puts one up for the
	// first player controller, which goes to interface-only input with the mouse cursor shown;
	// elsewhere nothing.
	void Show(const UObject* WorldContextObject);
}
