#pragma once

#include "SiteExchange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

// A bare client for the stand-in site's own tests: one TCP connection to 127.0.0.1, plain or
// TLS (verifying the server against one trusted PEM and the address 127.0.0.1), raw HTTP
// and websocket frames written by hand. Every read gives up after five seconds.
class RawSiteClient
{
public:
	struct FResponse
	{
		int Status = 0;  // 0: no (whole) response
		std::vector<SiteHeader> Headers;
		std::string Body;

		std::optional<std::string> Header(std::string_view Name) const;
	};

	struct FFrame
	{
		bool bFinal = true;
		uint8_t Opcode = 0;
		std::string Payload;
	};

	RawSiteClient() = default;
	~RawSiteClient();
	RawSiteClient(const RawSiteClient&) = delete;
	RawSiteClient& operator=(const RawSiteClient&) = delete;

	// TrustedPem empty: plain TCP. Otherwise TLS that trusts only that certificate.
	bool Connect(uint16_t Port, const std::string& TrustedPem = std::string());
	bool Send(std::string_view Bytes);

	// Writes a request with the headers in the given order (Host first, and Content-Length
	// when there is a body) and reads the response.
	FResponse Request(const std::string& Method, const std::string& Target,
		const std::vector<SiteHeader>& Headers = {}, const std::string& Body = std::string());
	FResponse ReadResponse();
	// Everything the server sends until it closes the connection (or the time-out).
	std::string ReadUntilClosed();
	// True when the server closed (or reset) the connection with nothing more to read.
	bool WaitForClose();

	// A client frame, masked unless told otherwise.
	static std::string EncodeFrame(uint8_t Opcode, std::string_view Payload, bool bFinal = true, bool bMasked = true);
	bool SendFrame(uint8_t Opcode, std::string_view Payload, bool bFinal = true, bool bMasked = true);
	std::optional<FFrame> ReadFrame();

private:
	// Reads more bytes into In; false on end of stream, error or time-out.
	bool ReadMore();

	int Fd = -1;
	SSL_CTX* Context = nullptr;
	SSL* Tls = nullptr;
	std::string In;
	bool bClosed = false;
};
