#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// A TCP listener on 127.0.0.1 that never accepts and never answers: connections complete in the
// kernel's backlog and wait there. It serves as a server that never answers an upgrade, and as
// a proxy that must see nothing.
class FSilentLoopbackListener
{
public:
	FSilentLoopbackListener()
	{
		Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		const bool bListening = Fd >= 0 && bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0
			&& listen(Fd, 16) == 0 && getsockname(Fd, reinterpret_cast<sockaddr*>(&Address), &Length) == 0
			&& fcntl(Fd, F_SETFL, O_NONBLOCK) == 0;
		Port = bListening ? ntohs(Address.sin_port) : 0;
	}
	~FSilentLoopbackListener()
	{
		if (Fd >= 0)
		{
			close(Fd);
		}
	}
	FSilentLoopbackListener(const FSilentLoopbackListener&) = delete;
	FSilentLoopbackListener& operator=(const FSilentLoopbackListener&) = delete;

	// The port; 0 when the listener could not be set up.
	uint16_t GetPort() const { return Port; }

	// Takes the connections waiting so far out of the backlog, closes them and counts them.
	size_t TakeConnections()
	{
		size_t Count = 0;
		for (int Connection = accept(Fd, nullptr, nullptr); Connection >= 0; Connection = accept(Fd, nullptr, nullptr))
		{
			close(Connection);
			++Count;
		}
		return Count;
	}

private:
	int Fd = -1;
	uint16_t Port = 0;
};
