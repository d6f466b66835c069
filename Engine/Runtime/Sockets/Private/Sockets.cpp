/*
 * Wraps one POSIX UDP descriptor, which the socket owns and closes when destroyed. FInternetAddr
 * holds host order, so addresses and ports are swapped to and from network order around each
 * system call.
 */
#include "Sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
sockaddr_in ToSockAddr(const FInternetAddr& Addr)
{
	sockaddr_in Out{};
	Out.sin_family = AF_INET;
	Out.sin_addr.s_addr = htonl(Addr.GetIp());
	Out.sin_port = htons(static_cast<uint16>(Addr.GetPort()));
	return Out;
}
}

FSocket::~FSocket()
{
	if (Descriptor >= 0)
	{
		close(Descriptor);
	}
}

bool FSocket::Bind(const FInternetAddr& Addr)
{
	const sockaddr_in SockAddr = ToSockAddr(Addr);
	return bind(Descriptor, reinterpret_cast<const sockaddr*>(&SockAddr), sizeof(SockAddr)) == 0;
}

int32 FSocket::GetPortNo() const
{
	sockaddr_in SockAddr{};
	socklen_t Length = sizeof(SockAddr);
	if (getsockname(Descriptor, reinterpret_cast<sockaddr*>(&SockAddr), &Length) != 0)
	{
		return 0;
	}
	return ntohs(SockAddr.sin_port);
}

bool FSocket::SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination)
{
	const sockaddr_in SockAddr = ToSockAddr(Destination);
	const ssize_t Sent = sendto(Descriptor, Data, static_cast<size_t>(Count), 0, reinterpret_cast<const sockaddr*>(&SockAddr), sizeof(SockAddr));
	BytesSent = Sent > 0 ? static_cast<int32>(Sent) : 0;
	// A datagram is sent whole or not at all, so success means the full count; a failed send
	// reports 0 bytes.
	return Sent == Count;
}

bool FSocket::RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source)
{
	sockaddr_in SockAddr{};
	socklen_t Length = sizeof(SockAddr);
	const ssize_t Read = recvfrom(Descriptor, Data, static_cast<size_t>(BufferSize), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&SockAddr), &Length);
	// A negative result covers both an empty queue and a real error. Zero is a success, since an
	// empty datagram still has a source.
	if (Read < 0)
	{
		BytesRead = 0;
		return false;
	}
	BytesRead = static_cast<int32>(Read);
	Source = FInternetAddr(ntohl(SockAddr.sin_addr.s_addr), ntohs(SockAddr.sin_port));
	return true;
}
