/*
 * Takes calls from the page's script and passes them to the UQIRNWebUi that owns the bridge. Both
 * entry points first ask TrustedHost, which compares the browser's current address with the menu's
 * origin, so a page from elsewhere gets "{}" or has no effect.
 */
#include "QIRNWebBridge.h"

#include "QIRNWebUi.h"
#include "Templates/Casts.h"
#include "SWebBrowser.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// The host, when the page now shown may talk to it.
	UQIRNWebUi* TrustedHost(const UQIRNWebBridge* Bridge)
	{
		UQIRNWebUi* Host = Cast<UQIRNWebUi>(Bridge->GetOuter());
		if (!Host || !Host->Browser.IsValid() || !Host->IsTrustedPage(Host->Browser->GetUrl()))
		{
			return nullptr;
		}
		return Host;
	}
}

void UQIRNWebBridge::Call(FString Json)
{
	UQIRNWebUi* Host = TrustedHost(this);
	TSharedPtr<FJsonObject> Message;
	if (Host && FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Json), Message) && Message.IsValid())
	{
		Host->HandleMessage(Message);
	}
}

FString UQIRNWebBridge::Hello()
{
	UQIRNWebUi* Host = TrustedHost(this);
	return Host ? Host->BuildHello() : FString(TEXT("{}"));
}
