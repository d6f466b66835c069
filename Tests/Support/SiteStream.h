#pragma once

#include <cstddef>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

// One accepted, non-blocking TCP connection, plain or TLS. TLS runs over memory buffers, so
// every socket read and write happens here (with MSG_NOSIGNAL) and a vanished peer never
// raises SIGPIPE. Owns the socket.
class SiteStream
{
public:
	// Tls null: plain TCP. Otherwise the TLS server handshake runs inside Service().
	SiteStream(int InFd, SSL_CTX* Tls);
	~SiteStream();
	SiteStream(const SiteStream&) = delete;
	SiteStream& operator=(const SiteStream&) = delete;

	// Reads what the socket has (about MaxBytes at most in one go; the plain text is appended to
	// Into), runs the TLS handshake, and writes what is queued. False on a socket or TLS failure.
	bool Service(std::string& Into, size_t MaxBytes);
	// Queues plain text to send; Service() and Flush() write it.
	void Send(std::string_view Data);
	// Writes queued bytes as far as the socket takes them. False on a socket failure.
	bool Flush();

	int GetFd() const { return Fd; }
	bool IsEstablished() const { return bEstablished; }
	bool PeerClosed() const { return bPeerClosed; }
	bool HasPendingOutput() const { return Sent < RawOut.size(); }
	// poll() events to wait for.
	short PollEvents() const;

	// Ends the sending side once queued bytes are out: TLS close_notify, then a TCP half-close.
	void FinishSending();
	// Resets the connection at once (no close_notify, TCP RST).
	void Abort();

private:
	bool PullCipherText();
	bool Decrypt(std::string& Into);

	int Fd = -1;
	SSL* Tls = nullptr;
	bool bEstablished = false;
	bool bBroken = false;
	bool bPeerClosed = false;
	bool bFinishing = false;
	bool bHalfClosed = false;
	std::string RawOut;
	size_t Sent = 0;
};
