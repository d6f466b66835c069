/*
 * Turns the front of a receive buffer into one request, a wait or an error status, keeping nothing
 * between calls. Parse finds the blank line, checks the request line and then the header fields
 * with the character helpers, and takes the body by its Content-Length. Each call starts again
 * from the first byte, so the caller keeps the bytes of an incomplete request and passes a longer
 * buffer next time.
 */
#include "HttpRequestParser.h"

#include <charconv>

namespace
{
	bool IsTokenChar(char C)
	{
		if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))
		{
			return true;
		}
		return std::string_view("!#$%&'*+-.^_`|~").find(C) != std::string_view::npos;
	}

	bool IsToken(std::string_view Text)
	{
		if (Text.empty())
		{
			return false;
		}
		for (char C : Text)
		{
			if (!IsTokenChar(C))
			{
				return false;
			}
		}
		return true;
	}

	std::string_view TrimSpaces(std::string_view Text)
	{
		while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
		{
			Text.remove_prefix(1);
		}
		while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
		{
			Text.remove_suffix(1);
		}
		return Text;
	}

	bool HasControlChars(std::string_view Text)
	{
		for (char C : Text)
		{
			const unsigned char U = static_cast<unsigned char>(C);
			// Bytes from 0x80 up pass, so UTF-8 text is accepted; a tab is allowed, but a lone CR
			// or LF is not.
			if ((U < 0x20 && C != '\t') || U == 0x7f)
			{
				return true;
			}
		}
		return false;
	}

	HttpRequestParser::FResult Fail(int Status)
	{
		HttpRequestParser::FResult Result;
		Result.State = HttpRequestParser::EState::Invalid;
		Result.ErrorStatus = Status;
		return Result;
	}
}

HttpRequestParser::FResult HttpRequestParser::Parse(std::string_view Buffer) const
{
	const size_t HeadEnd = Buffer.find("\r\n\r\n");
	if (HeadEnd == std::string_view::npos)
	{
		// No blank line yet: wait, unless the head has already outgrown the limit and could no
		// longer be accepted.
		return Buffer.size() > Limits.MaxHeaderBytes ? Fail(431) : FResult();
	}
	const size_t HeadBytes = HeadEnd + 4;
	if (HeadBytes > Limits.MaxHeaderBytes)
	{
		return Fail(431);
	}

	FResult Result;
	SiteRequest& Request = Result.Request;
	// Keeps the CRLF of the last line, so the searches for a line end below succeed, and a request
	// without headers leaves Head empty after its request line.
	std::string_view Head = Buffer.substr(0, HeadEnd + 2);

	// Request line: method SP target SP version.
	const size_t LineEnd = Head.find("\r\n");
	const std::string_view Line = Head.substr(0, LineEnd);
	Head.remove_prefix(LineEnd + 2);
	const size_t Space1 = Line.find(' ');
	const size_t Space2 = Space1 == std::string_view::npos ? Space1 : Line.find(' ', Space1 + 1);
	if (Space2 == std::string_view::npos || Line.find(' ', Space2 + 1) != std::string_view::npos)
	{
		return Fail(400);
	}
	const std::string_view Method = Line.substr(0, Space1);
	const std::string_view Target = Line.substr(Space1 + 1, Space2 - Space1 - 1);
	const std::string_view Version = Line.substr(Space2 + 1);
	if (!IsToken(Method) || Target.empty() || Target.front() != '/' || HasControlChars(Target)
		|| (Version != "HTTP/1.1" && Version != "HTTP/1.0"))
	{
		return Fail(400);
	}
	Request.Method = Method;
	Request.Target = Target;
	Request.Version = Version;

	// Header fields, in order.
	std::optional<size_t> ContentLength;
	while (!Head.empty())
	{
		const size_t End = Head.find("\r\n");
		const std::string_view Field = Head.substr(0, End);
		Head.remove_prefix(End + 2);
		const size_t Colon = Field.find(':');
		// The name must be a bare token, which also refuses folded lines and a space before the
		// colon.
		if (Colon == std::string_view::npos || !IsToken(Field.substr(0, Colon)))
		{
			return Fail(400);
		}
		const std::string_view Name = Field.substr(0, Colon);
		const std::string_view Value = TrimSpaces(Field.substr(Colon + 1));
		if (HasControlChars(Value))
		{
			return Fail(400);
		}
		if (Request.Headers.size() >= Limits.MaxHeaders)
		{
			return Fail(431);
		}
		if (EqualsIgnoreCase(Name, "Transfer-Encoding"))
		{
			return Fail(501);
		}
		if (EqualsIgnoreCase(Name, "Content-Length"))
		{
			size_t Length = 0;
			const auto [Ptr, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Length);
			// The digits must fill the whole value, so "12x" and "-1" give 400. A repeated length
			// passes only when it is equal, and a number too big for size_t gives 413.
			if (Error != std::errc() || Ptr != Value.data() + Value.size() || Value.empty()
				|| (ContentLength && *ContentLength != Length))
			{
				return Fail(Error == std::errc::result_out_of_range ? 413 : 400);
			}
			ContentLength = Length;
		}
		Request.Headers.emplace_back(std::string(Name), std::string(Value));
	}

	const size_t BodyBytes = ContentLength.value_or(0);
	if (BodyBytes > Limits.MaxBodyBytes)
	{
		return Fail(413);
	}
	// HeadBytes can't exceed the buffer size here, so the subtraction doesn't wrap. The half-read
	// request is dropped and a fresh NeedMore goes back.
	if (Buffer.size() - HeadBytes < BodyBytes)
	{
		FResult Waiting;
		const std::optional<std::string> Expect = Request.Header("Expect");
		Waiting.bExpectsContinue = Expect && EqualsIgnoreCase(*Expect, "100-continue");
		return Waiting;
	}
	Request.Body = Buffer.substr(HeadBytes, BodyBytes);
	Result.State = EState::Complete;
	Result.Consumed = HeadBytes + BodyBytes;
	return Result;
}
