#pragma once

#include "CoreMinimal.h"
#include "IPAddress.h"

// A non-blocking UDP socket.
class FSocket
{
public:
	FSocket(int InDescriptor) : Descriptor(InDescriptor) {}
	~FSocket();
	FSocket(const FSocket&) = delete;
	FSocket& operator=(const FSocket&) = delete;

	// Binds to the address (0.0.0.0 for every adapter; port 0 for any free one).
	bool Bind(const FInternetAddr& Addr);
	// The port the socket is bound to, 0 when unbound.
	int32 GetPortNo() const;
	bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination);
	// One waiting datagram, at most BufferSize bytes (the rest of a longer one is lost); false when
	// none waits.
	bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source);

private:
	int Descriptor = -1;
};
