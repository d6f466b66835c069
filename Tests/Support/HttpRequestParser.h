#pragma once

#include "SiteExchange.h"

#include <cstddef>
#include <string_view>

// Reads one HTTP/1.1 request from the front of a receive buffer, within size limits.
// Bodies come with Content-Length only; a chunked body is refused (501).
class HttpRequestParser
{
public:
	struct FLimits
	{
		size_t MaxHeaderBytes = 16 * 1024;   // request line and headers, with the blank line
		size_t MaxHeaders = 100;
		size_t MaxBodyBytes = 1024 * 1024;
	};

	enum class EState : uint8_t
	{
		NeedMore,  // the buffer holds no whole request yet
		Complete,  // Request is filled; Consumed bytes belong to it
		Invalid,   // ErrorStatus says why (400, 413, 431, 501); the connection must close
	};

	struct FResult
	{
		EState State = EState::NeedMore;
		SiteRequest Request;
		size_t Consumed = 0;
		int ErrorStatus = 0;
		// NeedMore with the headers read: the client waits for "100 Continue" before its body.
		bool bExpectsContinue = false;
	};

	explicit HttpRequestParser(FLimits InLimits) : Limits(InLimits) {}

	FResult Parse(std::string_view Buffer) const;

private:
	FLimits Limits;
};
