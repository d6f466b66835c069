/*
 * Reads the command-line switch for the native menu, and finds a shown menu by walking all live
 * menu widgets, filtered by world because the iterator crosses worlds.
 */
#include "QIRNNativeMenu.h"

#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNMenuWidget.h"
#include "UObject/UObjectIterator.h"

bool QIRNNativeMenu::IsRequested()
{
	return FParse::Param(FCommandLine::Get(), TEXT("QIRNNativeMenu"));
}

bool QIRNNativeMenu::IsShown(const UWorld* World)
{
	if (!World)
	{
		return false;
	}
	for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
	{
		if (It->GetWorld() == World && It->IsInViewport())
		{
			return true;
		}
	}
	return false;
}
