#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A TCP listener on 127.0.0.1 that never answers: connections complete in the kernel's backlog
// and wait there. It serves as a server that never answers an upgrade, as a proxy that must see
// nothing, and as a proxy that shows what it was asked.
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
		if (Reading >= 0)
		{
			close(Reading);
		}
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

	// Without waiting: takes the first connection from the backlog and reads what it has sent so
	// far; true once a whole request head (up to "\r\n\r\n") has arrived, then in Head. The
	// connection stays open and unanswered.
	bool TryReadRequestHead(std::string& Head)
	{
		if (Reading < 0)
		{
			Reading = accept(Fd, nullptr, nullptr);
		}
		char Buffer[1024];
		for (ssize_t Got = Reading >= 0 ? recv(Reading, Buffer, sizeof(Buffer), MSG_DONTWAIT) : -1; Got > 0;
			Got = recv(Reading, Buffer, sizeof(Buffer), MSG_DONTWAIT))
		{
			Received.append(Buffer, static_cast<size_t>(Got));
		}
		const size_t End = Received.find("\r\n\r\n");
		if (End == std::string::npos)
		{
			return false;
		}
		Head = Received.substr(0, End + 4);
		return true;
	}

private:
	int Reading = -1;
	std::string Received;
	int Fd = -1;
	uint16_t Port = 0;
};
