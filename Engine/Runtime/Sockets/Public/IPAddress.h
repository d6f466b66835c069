#pragma once

#include "CoreMinimal.h"

enum class ESocketProtocolFamily : uint8
{
	None,
	IPv4,
	IPv6
};

// An IPv4 address with a port, as the socket subsystem hands them out.
class FInternetAddr
{
public:
	FInternetAddr() = default;
	FInternetAddr(uint32 InHostOrderIp, int32 InPort) : Ip(InHostOrderIp), Port(InPort), bValid(true) {}

	// "a.b.c.d"; false (and the address left invalid) for anything else.
	bool SetIp(const TCHAR* InAddr);
	void SetIp(uint32 InHostOrderIp)
	{
		Ip = InHostOrderIp;
		bValid = true;
	}
	uint32 GetIp() const { return Ip; }
	void SetPort(int32 InPort) { Port = InPort; }
	int32 GetPort() const { return Port; }
	// The address's bytes, most significant first.
	TArray<uint8> GetRawIp() const;
	ESocketProtocolFamily GetProtocolType() const { return ESocketProtocolFamily::IPv4; }
	bool IsValid() const { return bValid; }
	// "a.b.c.d", with ":port" when bAppendPort.
	FString ToString(bool bAppendPort) const;
	bool operator==(const FInternetAddr& Other) const { return Ip == Other.Ip && Port == Other.Port && bValid == Other.bValid; }

private:
	uint32 Ip = 0;
	int32 Port = 0;
	bool bValid = false;
};
