#pragma once

#include "CoreTypes.h"

// A module's entry points, called by FModuleManager when the module is loaded and unloaded.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	virtual void ShutdownModule() {}
	virtual bool IsGameModule() const { return false; }
};
