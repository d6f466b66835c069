#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One header line as received or to be sent: name and value, in their order.
using SiteHeader = std::pair<std::string, std::string>;

// A request the stand-in site received, as it arrived.
struct SiteRequest
{
	std::string Method;               // "GET", "POST", ...
	std::string Target;               // path with query, e.g. "/api/room/ABC123/ws?platform=app&v=3"
	std::string Version;              // "HTTP/1.1"
	std::vector<SiteHeader> Headers;  // in the order received, names as sent
	std::string Body;                 // raw body bytes
	uint64_t Connection = 0;          // id of the connection it came on (1, 2, ...)

	// Target without its query.
	std::string Path() const;
	// Target's query without "?", empty when there is none.
	std::string Query() const;
	// Value of the first header of that name (ignoring case); nullopt when absent.
	std::optional<std::string> Header(std::string_view Name) const;
	// Every header name of the request, in order (for order checks).
	std::vector<std::string> HeaderNames() const;
};

// A reply the stand-in site sends (or how it fails to).
struct SiteReply
{
	enum class EAction : uint8_t
	{
		Answer,   // status line, headers, body
		Drop,     // close the connection without a byte
		Garbage,  // write Body as raw bytes, then close
	};

	EAction Action = EAction::Answer;
	int Status = 200;
	std::string Body;
	// Sent after the standard ones; "Content-Type" here replaces the default application/json.
	std::vector<SiteHeader> Headers;
	// Wait this long before answering (or dropping).
	std::chrono::milliseconds Delay{0};

	static SiteReply Json(int Status, std::string Body);
	static SiteReply Dropped();
	static SiteReply GarbageBytes(std::string Bytes);
	// The default for unscripted endpoints: 404 {"error":"not found"}.
	static SiteReply NotFound();

	// Returns a copy that waits Delay before acting.
	SiteReply After(std::chrono::milliseconds Wait) const;
	// Returns a copy with one more header.
	SiteReply WithHeader(std::string Name, std::string Value) const;
};

// Reason phrase of an HTTP status code ("OK", "Not Found", ...; "Status" when unknown).
std::string_view HttpReasonPhrase(int Status);
// ASCII case-insensitive equality.
bool EqualsIgnoreCase(std::string_view A, std::string_view B);
