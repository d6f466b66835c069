#pragma once

#include "CoreMinimal.h"

// What requests and responses have in common: the address, the headers and the content.
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	virtual FString GetURL() const = 0;
	// Value of the header of that name (ignoring case); empty when absent.
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	// Every header as "Name: Value", in order.
	virtual TArray<FString> GetAllHeaders() const = 0;
	virtual FString GetContentType() const = 0;
	virtual const TArray<uint8>& GetContent() const = 0;
};
