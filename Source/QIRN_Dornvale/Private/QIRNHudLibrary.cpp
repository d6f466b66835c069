#include "QIRNHudLibrary.h"

#include "Framework/Application/SlateApplication.h"
#include "QIRNInputWatcher.h"

namespace
{
	// The one watcher of the process, made on first use.
	TSharedPtr<FQIRNInputWatcher> GInputWatcher;
}

bool UQIRNHudLibrary::IsUsingGamepad()
{
	if (FSlateApplication::IsInitialized())
	{
		if (!GInputWatcher.IsValid())
		{
			GInputWatcher = MakeShared<FQIRNInputWatcher>();
		}
		// A restarted application has forgotten its pre-processors: the watcher joins the new one.
		FSlateApplication& App = FSlateApplication::Get();
		if (App.FindInputPreProcessor(GInputWatcher) == INDEX_NONE)
		{
			App.RegisterInputPreProcessor(GInputWatcher);
		}
	}
	return GInputWatcher.IsValid() && GInputWatcher->bUsingGamepad;
}
