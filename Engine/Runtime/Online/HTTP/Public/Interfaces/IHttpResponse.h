#pragma once

#include "Interfaces/IHttpBase.h"

// The reply to a request that reached the server.
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	// The content decoded as UTF-8.
	virtual FString GetContentAsString() const = 0;
};
