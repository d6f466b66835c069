#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

// A port on 127.0.0.1 that nothing listens on: bound once to learn a free port, then released.
inline uint16_t UnusedLoopbackPort()
{
	const int Fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	const bool bBound = Fd >= 0 && bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0
		&& getsockname(Fd, reinterpret_cast<sockaddr*>(&Address), &Length) == 0;
	if (Fd >= 0)
	{
		close(Fd);
	}
	return bBound ? ntohs(Address.sin_port) : 0;
}
