/*
 * Implements the request and reply values exchanged between the site's connections and whatever
 * decides the answers. Requests are read through accessors that work on the stored target and
 * headers without changing them. Replies start from a factory such as Json() or Dropped() and are
 * refined by After() and WithHeader(), which return copies, so calls can be chained and one reply
 * reused as a base.
 */
#include "SiteExchange.h"

#include <cctype>

bool EqualsIgnoreCase(std::string_view A, std::string_view B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t i = 0; i < A.size(); ++i)
	{
		// The casts matter: std::tolower is undefined for negative values, which a plain char can
		// hold for bytes above 127.
		if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
		{
			return false;
		}
	}
	return true;
}

std::string SiteRequest::Path() const
{
	// Without a "?", find gives npos and substr returns the whole target.
	return Target.substr(0, Target.find('?'));
}

std::string SiteRequest::Query() const
{
	const size_t Mark = Target.find('?');
	// The first "?" splits the target, so "/a?x=1?2" has the query "x=1?2". A trailing "?" gives
	// an empty query, just like none.
	return Mark == std::string::npos ? std::string() : Target.substr(Mark + 1);
}

std::optional<std::string> SiteRequest::Header(std::string_view Name) const
{
	for (const SiteHeader& Each : Headers)
	{
		if (EqualsIgnoreCase(Each.first, Name))
		{
			return Each.second;
		}
	}
	return std::nullopt;
}

std::vector<std::string> SiteRequest::HeaderNames() const
{
	std::vector<std::string> Names;
	Names.reserve(Headers.size());
	for (const SiteHeader& Each : Headers)
	{
		Names.push_back(Each.first);
	}
	return Names;
}

SiteReply SiteReply::Json(int Status, std::string Body)
{
	SiteReply Reply;
	Reply.Status = Status;
	Reply.Body = std::move(Body);
	return Reply;
}

SiteReply SiteReply::Dropped()
{
	SiteReply Reply;
	Reply.Action = EAction::Drop;
	return Reply;
}

SiteReply SiteReply::GarbageBytes(std::string Bytes)
{
	SiteReply Reply;
	Reply.Action = EAction::Garbage;
	Reply.Body = std::move(Bytes);
	return Reply;
}

SiteReply SiteReply::NotFound()
{
	return Json(404, R"({"error":"not found"})");
}

SiteReply SiteReply::After(std::chrono::milliseconds Wait) const
{
	SiteReply Copy = *this;
	Copy.Delay = Wait;
	return Copy;
}

SiteReply SiteReply::WithHeader(std::string Name, std::string Value) const
{
	// Adds without replacing, so a name used twice is sent twice.
	SiteReply Copy = *this;
	Copy.Headers.emplace_back(std::move(Name), std::move(Value));
	return Copy;
}

std::string_view HttpReasonPhrase(int Status)
{
	switch (Status)
	{
	case 101: return "Switching Protocols";
	case 200: return "OK";
	case 201: return "Created";
	case 204: return "No Content";
	case 400: return "Bad Request";
	case 401: return "Unauthorized";
	case 403: return "Forbidden";
	case 404: return "Not Found";
	case 405: return "Method Not Allowed";
	case 408: return "Request Timeout";
	case 409: return "Conflict";
	case 413: return "Content Too Large";
	case 426: return "Upgrade Required";
	case 429: return "Too Many Requests";
	case 431: return "Request Header Fields Too Large";
	case 500: return "Internal Server Error";
	case 501: return "Not Implemented";
	case 502: return "Bad Gateway";
	case 503: return "Service Unavailable";
	default: return "Status";
	}
}
