/*
 * Converts IPv4 addresses between dotted text and one host-order 32-bit number whose top byte is
 * the first octet.
 */
#include "IPAddress.h"

bool FInternetAddr::SetIp(const TCHAR* InAddr)
{
	bValid = false;
	const FString Text(InAddr);
	TArray<FString> Parts;
	if (Text.ParseIntoArray(Parts, TEXT("."), false) != 4)
	{
		return false;
	}
	uint32 Value = 0;
	for (const FString& Part : Parts)
	{
		if (Part.IsEmpty() || Part.Len() > 3)
		{
			return false;
		}
		int32 Octet = 0;
		for (TCHAR Char : Part)
		{
			if (Char < TEXT('0') || Char > TEXT('9'))
			{
				return false;
			}
			Octet = Octet * 10 + (Char - TEXT('0'));
		}
		if (Octet > 255)
		{
			return false;
		}
		Value = (Value << 8) | static_cast<uint32>(Octet);
	}
	Ip = Value;
	bValid = true;
	return true;
}

TArray<uint8> FInternetAddr::GetRawIp() const
{
	return {static_cast<uint8>(Ip >> 24), static_cast<uint8>(Ip >> 16), static_cast<uint8>(Ip >> 8), static_cast<uint8>(Ip)};
}

FString FInternetAddr::ToString(bool bAppendPort) const
{
	FString Text = FString::Printf(TEXT("%u.%u.%u.%u"), (Ip >> 24) & 0xFF, (Ip >> 16) & 0xFF, (Ip >> 8) & 0xFF, Ip & 0xFF);
	if (bAppendPort)
	{
		Text += FString::Printf(TEXT(":%d"), Port);
	}
	return Text;
}
