#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UObject;

// The objects bound into a page's script and the calls the page makes on them. A call names the
// bound object and a function; its arguments are texts, one for each text parameter of the
// reflected function, in order. Every browser window answers its page's calls through this.
class FWebJSScripting
{
public:
	void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent);
	void UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent);
	// The page went to a new document: bindings that are not permanent go.
	void PageChanged();
	// The names bound now, in binding order.
	TArray<FString> GetBoundNames() const;

	// Calls the function (its name without regard to case) of the object bound under Name with
	// the arguments. True when it ran, with the text result (empty for a function without one);
	// false when there is no such live object or function, the function takes other than text
	// parameters, or the arguments do not match them.
	bool Invoke(const FString& Name, const FString& Function, const TArray<FString>& Arguments, FString& OutResult) const;

private:
	struct FBinding
	{
		FString Name;
		TWeakObjectPtr<UObject> Object;
		bool bPermanent = false;
	};
	TArray<FBinding> Bindings;
};
