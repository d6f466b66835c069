/*
 * Moves bytes between a socket and its owner, in plain text or through TLS. OpenSSL never touches
 * the socket: received bytes go into one memory BIO, and what it wants to send is collected from
 * another into RawOut, which Flush() writes out. The read and write loops end on EAGAIN, so the
 * descriptor must be non-blocking. A false result from Service() or Flush() means the connection
 * is unusable.
 */
#include "SiteStream.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SiteStream::SiteStream(int InFd, SSL_CTX* TlsContext) : Fd(InFd)
{
	if (!TlsContext)
	{
		bEstablished = true;
		return;
	}
	Tls = SSL_new(TlsContext);
	BIO* In = BIO_new(BIO_s_mem());
	BIO* Out = BIO_new(BIO_s_mem());
	if (!Tls || !In || !Out)
	{
		// Until SSL_set_bio hands them over, the BIOs belong to this code; Tls itself is freed by
		// the destructor.
		BIO_free(In);
		BIO_free(Out);
		bBroken = true;
		return;
	}
	// Makes an empty input BIO mean "try again later"; otherwise OpenSSL would take it for the end
	// of the connection.
	BIO_set_mem_eof_return(In, -1);
	SSL_set_bio(Tls, In, Out);
	SSL_set_accept_state(Tls);
}

SiteStream::~SiteStream()
{
	SSL_free(Tls);
	if (Fd >= 0)
	{
		close(Fd);
	}
}

short SiteStream::PollEvents() const
{
	short Events = bPeerClosed ? 0 : POLLIN;
	if (HasPendingOutput())
	{
		// Asked for only with output pending, as a writable socket would otherwise wake the poll
		// constantly.
		Events |= POLLOUT;
	}
	return Events;
}

bool SiteStream::PullCipherText()
{
	if (!Tls)
	{
		return true;
	}
	char Chunk[16 * 1024];
	BIO* Out = SSL_get_wbio(Tls);
	for (;;)
	{
		const int Got = BIO_read(Out, Chunk, sizeof(Chunk));
		if (Got <= 0)
		{
			return true;
		}
		RawOut.append(Chunk, static_cast<size_t>(Got));
	}
}

bool SiteStream::Flush()
{
	if (Fd < 0 || bBroken)
	{
		return false;
	}
	PullCipherText();
	while (Sent < RawOut.size())
	{
		// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
		// could end the process.
		const ssize_t Wrote = send(Fd, RawOut.data() + Sent, RawOut.size() - Sent, MSG_NOSIGNAL);
		if (Wrote > 0)
		{
			Sent += static_cast<size_t>(Wrote);
			continue;
		}
		if (Wrote < 0 && errno == EINTR)
		{
			continue;
		}
		if (Wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
		{
			break;
		}
		return false;
	}
	if (Sent == RawOut.size())
	{
		RawOut.clear();
		Sent = 0;
		// The half-close waits until RawOut is empty, because nothing can be sent after it.
		if (bFinishing && !bHalfClosed)
		{
			shutdown(Fd, SHUT_WR);
			bHalfClosed = true;
		}
	}
	return true;
}

bool SiteStream::Decrypt(std::string& Into)
{
	if (!bEstablished)
	{
		// SSL_get_error also looks at the thread's error queue, so a stale entry would be mistaken
		// for a failure of this call.
		ERR_clear_error();
		const int Done = SSL_do_handshake(Tls);
		if (Done != 1)
		{
			const int Error = SSL_get_error(Tls, Done);
			ERR_clear_error();
			return Error == SSL_ERROR_WANT_READ || Error == SSL_ERROR_WANT_WRITE;
		}
		bEstablished = true;
	}
	char Chunk[16 * 1024];
	for (;;)
	{
		ERR_clear_error();
		const int Got = SSL_read(Tls, Chunk, sizeof(Chunk));
		if (Got > 0)
		{
			Into.append(Chunk, static_cast<size_t>(Got));
			continue;
		}
		const int Error = SSL_get_error(Tls, Got);
		ERR_clear_error();
		if (Error == SSL_ERROR_ZERO_RETURN)
		{
			bPeerClosed = true;
			return true;
		}
		return Error == SSL_ERROR_WANT_READ || Error == SSL_ERROR_WANT_WRITE;
	}
}

bool SiteStream::Service(std::string& Into, size_t MaxBytes)
{
	if (Fd < 0 || bBroken)
	{
		return false;
	}
	char Chunk[16 * 1024];
	size_t Taken = 0;
	// The limit is checked before each read, so a call can exceed it by up to one chunk; with TLS
	// it counts encrypted bytes.
	while (!bPeerClosed && Taken < MaxBytes)
	{
		const ssize_t Got = recv(Fd, Chunk, sizeof(Chunk), 0);
		if (Got > 0)
		{
			Taken += static_cast<size_t>(Got);
			if (Tls)
			{
				BIO_write(SSL_get_rbio(Tls), Chunk, static_cast<int>(Got));
			}
			else
			{
				Into.append(Chunk, static_cast<size_t>(Got));
			}
			continue;
		}
		if (Got == 0)
		{
			bPeerClosed = true;
			break;
		}
		if (errno == EINTR)
		{
			continue;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK)
		{
			break;
		}
		if (errno == ECONNRESET)
		{
			// Treated as a close, not a failure, so bytes received before the reset are still
			// handed over.
			bPeerClosed = true;
			break;
		}
		return false;
	}
	if (Tls && !Decrypt(Into))
	{
		// Lets a TLS alert explaining the failure reach the peer.
		Flush();
		return false;
	}
	return Flush();
}

void SiteStream::Send(std::string_view Data)
{
	if (Data.empty() || bFinishing)
	{
		return;
	}
	if (!Tls)
	{
		RawOut.append(Data);
		return;
	}
	ERR_clear_error();
	// With TLS, sending before the handshake is complete marks the stream broken.
	if (!bEstablished || SSL_write(Tls, Data.data(), static_cast<int>(Data.size())) != static_cast<int>(Data.size()))
	{
		bBroken = true;
	}
	ERR_clear_error();
	PullCipherText();
}

void SiteStream::FinishSending()
{
	if (bFinishing)
	{
		return;
	}
	if (Tls && bEstablished)
	{
		ERR_clear_error();
		SSL_shutdown(Tls);
		ERR_clear_error();
		PullCipherText();
	}
	// Set after the TLS closing alert is collected and before Flush(), which half-closes only when
	// it sees this flag.
	bFinishing = true;
	Flush();
}

void SiteStream::Abort()
{
	if (Fd < 0)
	{
		return;
	}
	// Lingering for zero seconds makes close() discard unsent data and send a reset. Fd then
	// becomes -1, so the destructor won't close it again.
	const linger Reset{1, 0};
	setsockopt(Fd, SOL_SOCKET, SO_LINGER, &Reset, sizeof(Reset));
	close(Fd);
	Fd = -1;
	RawOut.clear();
	Sent = 0;
}
