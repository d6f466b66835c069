/*
 * Opens a loopback connection, with TLS if asked, and speaks HTTP/1.1 and websocket frames over it
 * by hand. Received bytes collect in In through ReadMore; ReadResponse and ReadFrame each take one
 * whole message from its front and leave the rest, so a frame that arrives together with an
 * upgrade response isn't lost. Connect comes first, and whether it set Tls decides which way Send
 * and ReadMore go.
 */
#include "RawSiteClient.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// Both OpenSSL calls accept null, so this works after a Connect that stopped halfway. SSL_set_fd
// doesn't hand over the socket, so it is closed here.
RawSiteClient::~RawSiteClient()
{
	SSL_free(Tls);
	SSL_CTX_free(Context);
	if (Fd >= 0)
	{
		close(Fd);
	}
}

// Returns the first match; repeated headers are all in Headers, in the order received.
std::optional<std::string> RawSiteClient::FResponse::Header(std::string_view Name) const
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

bool RawSiteClient::Connect(uint16_t Port, const std::string& TrustedPem)
{
	Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	// Holds for each blocking socket call, not for a whole exchange.
	const timeval Limit{5, 0};
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_port = htons(Port);
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (Fd < 0 || setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &Limit, sizeof(Limit)) != 0
		|| setsockopt(Fd, SOL_SOCKET, SO_SNDTIMEO, &Limit, sizeof(Limit)) != 0
		|| connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
	{
		return false;
	}
	if (TrustedPem.empty())
	{
		return true;
	}
	Context = SSL_CTX_new(TLS_client_method());
	BIO* Bio = BIO_new_mem_buf(TrustedPem.data(), static_cast<int>(TrustedPem.size()));
	X509* Cert = Bio ? PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr) : nullptr;
	BIO_free(Bio);
	const bool bTrusted = Context && Cert && X509_STORE_add_cert(SSL_CTX_get_cert_store(Context), Cert) == 1;
	// The store keeps its own reference to the certificate, so this one is released whether or not
	// adding it worked.
	X509_free(Cert);
	if (!bTrusted)
	{
		return false;
	}
	SSL_CTX_set_verify(Context, SSL_VERIFY_PEER, nullptr);
	Tls = SSL_new(Context);
	// The address has to be set before the handshake, which then fails for a certificate not
	// issued for it.
	if (!Tls || X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(Tls), "127.0.0.1") != 1 || SSL_set_fd(Tls, Fd) != 1)
	{
		return false;
	}
	const bool bDone = SSL_connect(Tls) == 1 && SSL_get_verify_result(Tls) == X509_V_OK;
	ERR_clear_error();
	return bDone;
}

bool RawSiteClient::Send(std::string_view Bytes)
{
	while (!Bytes.empty())
	{
		// MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
		// SIGPIPE that would end the test program.
		const long Wrote = Tls ? SSL_write(Tls, Bytes.data(), static_cast<int>(Bytes.size()))
			: send(Fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
		if (Wrote <= 0)
		{
			ERR_clear_error();
			return false;
		}
		Bytes.remove_prefix(static_cast<size_t>(Wrote));
	}
	return true;
}

bool RawSiteClient::ReadMore()
{
	if (bClosed || Fd < 0)
	{
		return false;
	}
	char Chunk[16 * 1024];
	const long Got = Tls ? SSL_read(Tls, Chunk, sizeof(Chunk)) : recv(Fd, Chunk, sizeof(Chunk), 0);
	if (Got > 0)
	{
		In.append(Chunk, static_cast<size_t>(Got));
		return true;
	}
	// On plain TCP a time-out leaves bClosed unset, so WaitForClose can tell a silent server from
	// a closed one and a later read may try again.
	const bool bTimedOut = !Tls && Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
	ERR_clear_error();
	bClosed = !bTimedOut;
	return false;
}

RawSiteClient::FResponse RawSiteClient::Request(const std::string& Method, const std::string& Target,
	const std::vector<SiteHeader>& Headers, const std::string& Body)
{
	std::string Out = Method + " " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
	for (const SiteHeader& Each : Headers)
	{
		Out += Each.first + ": " + Each.second + "\r\n";
	}
	if (!Body.empty())
	{
		Out += "Content-Length: " + std::to_string(Body.size()) + "\r\n";
	}
	Out += "\r\n" + Body;
	return Send(Out) ? ReadResponse() : FResponse();
}

RawSiteClient::FResponse RawSiteClient::ReadResponse()
{
	FResponse Response;
	size_t HeadEnd = In.find("\r\n\r\n");
	while (HeadEnd == std::string::npos)
	{
		if (!ReadMore())
		{
			return Response;
		}
		HeadEnd = In.find("\r\n\r\n");
	}
	// Keeps the CRLF of the last header line, so every line in Head ends in one and each search
	// below finds it. Head points into In and must not be used after the next ReadMore.
	std::string_view Head(In.data(), HeadEnd + 2);
	const size_t LineEnd = Head.find("\r\n");
	const std::string_view StatusLine = Head.substr(0, LineEnd);
	Head.remove_prefix(LineEnd + 2);
	int Status = 0;
	// Twelve characters are the nine of the version and its space, plus three status digits.
	if (StatusLine.size() < 12 || StatusLine.substr(0, 9) != "HTTP/1.1 "
		|| std::from_chars(StatusLine.data() + 9, StatusLine.data() + 12, Status).ec != std::errc())
	{
		return Response;
	}
	// Stays 0 without a Content-Length: the body is then empty and any further bytes remain in In.
	size_t Length = 0;
	while (!Head.empty())
	{
		const size_t End = Head.find("\r\n");
		const std::string_view Line = Head.substr(0, End);
		Head.remove_prefix(End + 2);
		const size_t Colon = Line.find(':');
		std::string_view Value = Line.substr(Colon + 1);
		while (!Value.empty() && Value.front() == ' ')
		{
			Value.remove_prefix(1);
		}
		Response.Headers.emplace_back(std::string(Line.substr(0, Colon)), std::string(Value));
		if (EqualsIgnoreCase(Line.substr(0, Colon), "Content-Length"))
		{
			std::from_chars(Value.data(), Value.data() + Value.size(), Length);
		}
	}
	const size_t BodyStart = HeadEnd + 4;
	while (In.size() < BodyStart + Length)
	{
		if (!ReadMore())
		{
			// A body cut short gives status 0, not a partial response.
			return FResponse();
		}
	}
	Response.Status = Status;
	Response.Body = In.substr(BodyStart, Length);
	In.erase(0, BodyStart + Length);
	return Response;
}

std::string RawSiteClient::ReadUntilClosed()
{
	while (ReadMore())
	{
	}
	std::string All;
	// Leaves In empty, so these bytes aren't read twice.
	All.swap(In);
	return All;
}

bool RawSiteClient::WaitForClose()
{
	while (ReadMore())
	{
	}
	return bClosed && In.empty();
}

std::string RawSiteClient::EncodeFrame(uint8_t Opcode, std::string_view Payload, bool bFinal, bool bMasked)
{
	std::string Frame;
	Frame.push_back(static_cast<char>((bFinal ? 0x80 : 0) | Opcode));
	const char MaskBit = bMasked ? static_cast<char>(0x80) : 0;
	// Up to 125 the size fits in the second byte. A payload of 300 is sent as 126, then 0x01 0x2c,
	// high byte first.
	if (Payload.size() < 126)
	{
		Frame.push_back(static_cast<char>(MaskBit | static_cast<char>(Payload.size())));
	}
	else
	{
		Frame.push_back(static_cast<char>(MaskBit | 126));
		Frame.push_back(static_cast<char>(Payload.size() >> 8));
		Frame.push_back(static_cast<char>(Payload.size() & 0xff));
	}
	// The key is fixed, so equal arguments give equal bytes.
	const char Mask[4] = {0x37, static_cast<char>(0xfa), 0x21, 0x3d};
	if (bMasked)
	{
		Frame.append(Mask, 4);
	}
	for (size_t i = 0; i < Payload.size(); ++i)
	{
		Frame.push_back(bMasked ? static_cast<char>(Payload[i] ^ Mask[i % 4]) : Payload[i]);
	}
	return Frame;
}

bool RawSiteClient::SendFrame(uint8_t Opcode, std::string_view Payload, bool bFinal, bool bMasked)
{
	return Send(EncodeFrame(Opcode, Payload, bFinal, bMasked));
}

// Removes nothing from In until the frame is whole, so a failed read leaves the bytes already
// received in place.
std::optional<RawSiteClient::FFrame> RawSiteClient::ReadFrame()
{
	while (In.size() < 2)
	{
		if (!ReadMore())
		{
			return std::nullopt;
		}
	}
	const unsigned char B1 = static_cast<unsigned char>(In[1]);
	if ((B1 & 0x80) != 0)
	{
		return std::nullopt;  // a server never masks
	}
	size_t Offset = 2;
	uint64_t Size = B1 & 0x7f;
	const size_t Extra = Size == 126 ? 2 : Size == 127 ? 8 : 0;
	while (In.size() < Offset + Extra)
	{
		if (!ReadMore())
		{
			return std::nullopt;
		}
	}
	if (Extra > 0)
	{
		Size = 0;
		for (size_t i = 0; i < Extra; ++i)
		{
			// High byte first: 0x01 0x2c gives 1 * 256 + 44 = 300.
			Size = (Size << 8) | static_cast<unsigned char>(In[Offset + i]);
		}
		Offset += Extra;
	}
	while (In.size() < Offset + Size)
	{
		if (!ReadMore())
		{
			return std::nullopt;
		}
	}
	FFrame Frame;
	Frame.bFinal = (static_cast<unsigned char>(In[0]) & 0x80) != 0;
	Frame.Opcode = static_cast<uint8_t>(In[0] & 0x0f);
	Frame.Payload = In.substr(Offset, Size);
	In.erase(0, Offset + Size);
	return Frame;
}
