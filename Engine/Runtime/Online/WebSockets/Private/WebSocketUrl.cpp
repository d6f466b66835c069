/*
 * Splits a websocket address from left to right: scheme, authority, then path, with the authority
 * cut again into host and port. Characters are checked before anything is cut, and each step
 * relies on the bounds found by the one before. The parts gather in a local result, so a failed
 * parse leaves the caller's Out as it was.
 */
#include "WebSocketUrl.h"

#include <cctype>

namespace
{
	// Prefix must be lower case, because only Text is folded.
	bool StartsWithIgnoreCase(const std::string& Text, const char* Prefix)
	{
		size_t Index = 0;
		for (; Prefix[Index]; ++Index)
		{
			if (Index >= Text.size() || std::tolower(static_cast<unsigned char>(Text[Index])) != Prefix[Index])
			{
				return false;
			}
		}
		return true;
	}

	bool IsHostChar(char C)
	{
		return std::isalnum(static_cast<unsigned char>(C)) || C == '-' || C == '.' || C == '_';
	}
}

bool FWebSocketUrl::Parse(const std::string& Url, FWebSocketUrl& Out)
{
	for (const char C : Url)
	{
		const unsigned char Byte = static_cast<unsigned char>(C);
		if (Byte <= 0x20 || Byte == 0x7f || C == '#' || C == '\\')
		{
			return false;
		}
	}
	FWebSocketUrl Result;
	size_t Cursor = 0;
	if (StartsWithIgnoreCase(Url, "wss://"))
	{
		Result.bSecure = true;
		Cursor = 6;
	}
	else if (StartsWithIgnoreCase(Url, "ws://"))
	{
		Cursor = 5;
	}
	else
	{
		return false;
	}

	size_t AuthorityEnd = Url.find_first_of("/?", Cursor);
	if (AuthorityEnd == std::string::npos)
	{
		AuthorityEnd = Url.size();
	}
	const std::string Authority = Url.substr(Cursor, AuthorityEnd - Cursor);
	if (Authority.find('@') != std::string::npos)
	{
		return false;
	}

	std::string PortText;
	if (!Authority.empty() && Authority[0] == '[')
	{
		const size_t Close = Authority.find(']');
		if (Close == std::string::npos || Close == 1)
		{
			return false;
		}
		Result.Host = Authority.substr(1, Close - 1);
		for (const char C : Result.Host)
		{
			if (!std::isxdigit(static_cast<unsigned char>(C)) && C != ':' && C != '.')
			{
				return false;
			}
		}
		if (Close + 1 < Authority.size())
		{
			if (Authority[Close + 1] != ':')
			{
				return false;
			}
			PortText = Authority.substr(Close + 2);
			if (PortText.empty())
			{
				return false;
			}
		}
	}
	else
	{
		const size_t Colon = Authority.find(':');
		// Without a colon, substr takes the whole authority. A second colon lands in PortText and
		// fails the digit check.
		Result.Host = Authority.substr(0, Colon);
		if (Colon != std::string::npos)
		{
			PortText = Authority.substr(Colon + 1);
			if (PortText.empty())
			{
				return false;
			}
		}
		for (const char C : Result.Host)
		{
			if (!IsHostChar(C))
			{
				return false;
			}
		}
	}
	// Five digits at most keep Port at 99999 or below, so the sum cannot overflow before the range
	// check.
	if (Result.Host.empty() || PortText.size() > 5)
	{
		return false;
	}

	const int DefaultPort = Result.bSecure ? 443 : 80;
	Result.Port = DefaultPort;
	if (!PortText.empty())
	{
		int Port = 0;
		for (const char C : PortText)
		{
			if (!std::isdigit(static_cast<unsigned char>(C)))
			{
				return false;
			}
			Port = Port * 10 + (C - '0');
		}
		if (Port < 1 || Port > 65535)
		{
			return false;
		}
		Result.Port = Port;
	}

	Result.Path = Url.substr(AuthorityEnd);
	if (Result.Path.empty() || Result.Path[0] != '/')
	{
		Result.Path.insert(0, "/");
	}
	// Authority[0] exists here, since an empty host has already been refused.
	const std::string BracketedHost = Authority[0] == '[' ? "[" + Result.Host + "]" : Result.Host;
	Result.HostHeader = Result.Port == DefaultPort ? BracketedHost : BracketedHost + ":" + std::to_string(Result.Port);
	Out = Result;
	return true;
}
