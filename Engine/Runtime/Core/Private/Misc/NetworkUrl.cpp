/*
 * Splits an http, https, ws or wss URL into scheme, host, port and path with query, and rebuilds
 * pieces of it for requests. Parse works from left to right on a local result and moves it to Out
 * only once every part has passed, so a refused URL leaves Out unchanged. The accessors rely on
 * what Parse sets up: a lowercase scheme, a host without brackets, a filled-in port and a path
 * that starts with a slash.
 */
#include "Misc/NetworkUrl.h"

namespace
{
	bool IsAsciiDigit(TCHAR C)
	{
		return C >= u'0' && C <= u'9';
	}

	bool IsAsciiLetter(TCHAR C)
	{
		return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
	}

	bool IsHexDigit(TCHAR C)
	{
		return IsAsciiDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
	}

	bool IsNameChar(TCHAR C)
	{
		return IsAsciiLetter(C) || IsAsciiDigit(C) || C == u'-' || C == u'.' || C == u'_';
	}

	int32 DefaultPort(const FString& Scheme)
	{
		return Scheme == TEXT("https") || Scheme == TEXT("wss") ? 443 : 80;
	}
}

bool FNetworkUrl::Parse(const FString& Url, FNetworkUrl& Out)
{
	for (int32 Index = 0; Index < Url.Len(); ++Index)
	{
		const TCHAR C = Url[Index];
		// Only printable ASCII passes, without spaces, fragments or backslashes, so other
		// characters have to arrive already encoded.
		if (C <= 0x20 || C >= 0x7f || C == u'#' || C == u'\\')
		{
			return false;
		}
	}
	const int32 SchemeEnd = Url.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd == INDEX_NONE)
	{
		return false;
	}
	FNetworkUrl Result;
	Result.Scheme = Url.Left(SchemeEnd).ToLower();
	if (Result.Scheme != TEXT("http") && Result.Scheme != TEXT("https") && Result.Scheme != TEXT("ws") && Result.Scheme != TEXT("wss"))
	{
		return false;
	}

	const int32 AuthorityStart = SchemeEnd + 3;
	int32 AuthorityEnd = AuthorityStart;
	while (AuthorityEnd < Url.Len() && Url[AuthorityEnd] != u'/' && Url[AuthorityEnd] != u'?')
	{
		++AuthorityEnd;
	}
	const FString Authority = Url.Mid(AuthorityStart, AuthorityEnd - AuthorityStart);
	if (Authority.IsEmpty() || Authority.Contains(TEXT("@"), ESearchCase::CaseSensitive))
	{
		return false;
	}

	FString PortText;
	bool bHasPort = false;
	// Brackets mark an IPv6 address, whose own colons would otherwise be taken for the one before
	// the port.
	if (Authority[0] == u'[')
	{
		const int32 Close = Authority.Find(TEXT("]"), ESearchCase::CaseSensitive);
		// Close is 1 for [], an empty address.
		if (Close == INDEX_NONE || Close == 1)
		{
			return false;
		}
		Result.Host = Authority.Mid(1, Close - 1);
		Result.bIPv6Host = true;
		bool bColon = false;
		for (int32 Index = 0; Index < Result.Host.Len(); ++Index)
		{
			const TCHAR C = Result.Host[Index];
			bColon |= C == u':';
			if (!IsHexDigit(C) && C != u':' && C != u'.')
			{
				return false;
			}
		}
		// At least one colon is required, so [1234] is refused.
		if (!bColon)
		{
			return false;
		}
		if (Close + 1 < Authority.Len())
		{
			if (Authority[Close + 1] != u':')
			{
				return false;
			}
			PortText = Authority.Mid(Close + 2);
			bHasPort = true;
		}
	}
	else
	{
		int32 Colon = INDEX_NONE;
		Result.Host = Authority;
		if (Authority.FindChar(u':', Colon))
		{
			Result.Host = Authority.Left(Colon);
			PortText = Authority.Mid(Colon + 1);
			bHasPort = true;
		}
		for (int32 Index = 0; Index < Result.Host.Len(); ++Index)
		{
			if (!IsNameChar(Result.Host[Index]))
			{
				return false;
			}
		}
	}
	if (Result.Host.IsEmpty())
	{
		return false;
	}

	Result.Port = DefaultPort(Result.Scheme);
	if (bHasPort)
	{
		// Five digits are enough for 65535, and the limit keeps the sum below from overflowing, as
		// it can reach 99999 at most.
		if (PortText.IsEmpty() || PortText.Len() > 5)
		{
			return false;
		}
		int32 Port = 0;
		for (int32 Index = 0; Index < PortText.Len(); ++Index)
		{
			if (!IsAsciiDigit(PortText[Index]))
			{
				return false;
			}
			Port = Port * 10 + (PortText[Index] - u'0');
		}
		if (Port < 1 || Port > 65535)
		{
			return false;
		}
		Result.Port = Port;
	}

	Result.PathAndQuery = Url.Mid(AuthorityEnd);
	if (Result.PathAndQuery.IsEmpty() || Result.PathAndQuery[0] != u'/')
	{
		Result.PathAndQuery = TEXT("/") + Result.PathAndQuery;
	}
	Out = MoveTemp(Result);
	return true;
}

bool FNetworkUrl::IsSecure() const
{
	return Scheme == TEXT("https") || Scheme == TEXT("wss");
}

bool FNetworkUrl::IsLoopback() const
{
	return Host == TEXT("127.0.0.1") || Host == TEXT("localhost") || (bIPv6Host && Host == TEXT("::1"));
}

FString FNetworkUrl::HostInUrl() const
{
	return bIPv6Host ? TEXT("[") + Host + TEXT("]") : Host;
}

FString FNetworkUrl::HostHeader() const
{
	// The port is left out when the scheme implies it: https on 443 gives the host alone, on 8443
	// it gives host:8443.
	return Port == DefaultPort(Scheme) ? HostInUrl() : FString::Printf(TEXT("%s:%d"), *HostInUrl(), Port);
}

FString FNetworkUrl::Path() const
{
	int32 Question = INDEX_NONE;
	return PathAndQuery.FindChar(u'?', Question) ? PathAndQuery.Left(Question) : PathAndQuery;
}

FString FNetworkUrl::Query() const
{
	int32 Question = INDEX_NONE;
	// The first question mark splits the two parts: /a?b?c has the path /a and the query b?c.
	return PathAndQuery.FindChar(u'?', Question) ? PathAndQuery.Mid(Question + 1) : FString();
}
