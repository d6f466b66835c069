#include "Framework/Application/SlateApplication.h"

FSlateApplication& FSlateApplication::Get()
{
	static FSlateApplication Application;
	return Application;
}
