/*
 * Builds and reads websocket frames in memory, with no socket or state of its own. Outgoing data
 * goes through Encode, which EncodeClose also uses after packing code and reason into a payload.
 * Incoming bytes go to ParseClientFrame, which looks at the front of the buffer and reports a
 * whole frame, a need for more bytes, or a close code for a bad frame. It neither joins fragments
 * nor checks text, so IsValidUtf8 is a separate call.
 */
#include "WebSocketFrames.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace WebSocketFrames
{
	std::string AcceptKey(std::string_view ClientKey)
	{
		std::string Text(ClientKey);
		Text += "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
		unsigned char Digest[SHA_DIGEST_LENGTH];
		SHA1(reinterpret_cast<const unsigned char*>(Text.data()), Text.size(), Digest);
		// Base64 turns the 20 digest bytes into 4 * 7 = 28 characters; the extra byte holds the
		// terminator EVP_EncodeBlock writes but leaves out of its returned length.
		unsigned char Encoded[4 * ((SHA_DIGEST_LENGTH + 2) / 3) + 1];
		const int Length = EVP_EncodeBlock(Encoded, Digest, SHA_DIGEST_LENGTH);
		return std::string(reinterpret_cast<const char*>(Encoded), static_cast<size_t>(Length));
	}

	std::string Encode(uint8_t Opcode, std::string_view Payload, bool bFinal)
	{
		std::string Frame;
		// The longest header is 10 bytes: two fixed ones and an eight-byte length.
		Frame.reserve(Payload.size() + 10);
		Frame.push_back(static_cast<char>((bFinal ? 0x80 : 0x00) | (Opcode & 0x0f)));
		const uint64_t Size = Payload.size();
		if (Size < 126)
		{
			Frame.push_back(static_cast<char>(Size));
		}
		else if (Size <= 0xffff)
		{
			// 126 announces a two-byte length, high byte first: 300 is sent as 126, 1, 44.
			Frame.push_back(static_cast<char>(126));
			Frame.push_back(static_cast<char>(Size >> 8));
			Frame.push_back(static_cast<char>(Size & 0xff));
		}
		else
		{
			Frame.push_back(static_cast<char>(127));
			for (int Shift = 56; Shift >= 0; Shift -= 8)
			{
				Frame.push_back(static_cast<char>((Size >> Shift) & 0xff));
			}
		}
		Frame.append(Payload);
		return Frame;
	}

	std::string EncodeClose(uint16_t Code, std::string_view Reason)
	{
		// A control payload holds 125 bytes and the code takes two, leaving 123. The loop steps
		// back while the first dropped byte is a continuation byte: a three-byte character at 122
		// to 124 moves Keep from 123 to 122, dropping it whole.
		size_t Keep = Reason.size() < 123 ? Reason.size() : 123;
		while (Keep > 0 && Keep < Reason.size() && (static_cast<unsigned char>(Reason[Keep]) & 0xc0) == 0x80)
		{
			--Keep;
		}
		std::string Payload;
		Payload.push_back(static_cast<char>(Code >> 8));
		Payload.push_back(static_cast<char>(Code & 0xff));
		Payload.append(Reason.substr(0, Keep));
		return Encode(Close, Payload);
	}

	bool IsSendableCloseCode(uint16_t Code)
	{
		return (Code >= 1000 && Code <= 1003) || (Code >= 1007 && Code <= 1014) || (Code >= 3000 && Code <= 4999);
	}

	bool IsValidUtf8(std::string_view Text)
	{
		size_t i = 0;
		while (i < Text.size())
		{
			const unsigned char Lead = static_cast<unsigned char>(Text[i]);
			size_t Extra = 0;
			uint32_t Point = 0;
			// The smallest code point that needs this many bytes. It catches overlong forms: C0 80
			// decodes to 0, below 0x80.
			uint32_t Min = 0;
			if (Lead < 0x80)
			{
				++i;
				continue;
			}
			else if ((Lead & 0xe0) == 0xc0) { Extra = 1; Point = Lead & 0x1f; Min = 0x80; }
			else if ((Lead & 0xf0) == 0xe0) { Extra = 2; Point = Lead & 0x0f; Min = 0x800; }
			else if ((Lead & 0xf8) == 0xf0) { Extra = 3; Point = Lead & 0x07; Min = 0x10000; }
			else
			{
				return false;
			}
			// i + Extra is the index of the sequence's last byte, so a text cut off inside a
			// character is rejected before the loop reads past its end.
			if (i + Extra >= Text.size())
			{
				return false;
			}
			for (size_t k = 1; k <= Extra; ++k)
			{
				const unsigned char Next = static_cast<unsigned char>(Text[i + k]);
				if ((Next & 0xc0) != 0x80)
				{
					return false;
				}
				Point = (Point << 6) | (Next & 0x3f);
			}
			if (Point < Min || Point > 0x10ffff || (Point >= 0xd800 && Point <= 0xdfff))
			{
				return false;
			}
			i += Extra + 1;
		}
		return true;
	}

	FParseResult ParseClientFrame(std::string_view Buffer, size_t MaxPayload)
	{
		FParseResult Result;
		if (Buffer.size() < 2)
		{
			return Result;
		}
		const unsigned char B0 = static_cast<unsigned char>(Buffer[0]);
		const unsigned char B1 = static_cast<unsigned char>(Buffer[1]);
		const uint8_t Opcode = B0 & 0x0f;
		const bool bFinal = (B0 & 0x80) != 0;
		const bool bControl = (Opcode & 0x08) != 0;
		const bool bKnown = Opcode == Continuation || Opcode == Text || Opcode == Binary
			|| Opcode == Close || Opcode == Ping || Opcode == Pong;
		uint64_t Size = B1 & 0x7f;
		// Checked on the first two bytes alone, so a bad frame fails without waiting for the rest.
		// Size is still the raw seven-bit field here, so a control frame announcing an extended
		// length (126 or 127) fails too.
		if ((B0 & 0x70) != 0 || !bKnown || (B1 & 0x80) == 0 || (bControl && (!bFinal || Size > 125)))
		{
			Result.State = EParse::Invalid;
			Result.CloseCode = CloseProtocolError;
			return Result;
		}
		size_t Offset = 2;
		if (Size == 126 || Size == 127)
		{
			const size_t Bytes = Size == 126 ? 2 : 8;
			if (Buffer.size() < Offset + Bytes)
			{
				return Result;
			}
			Size = 0;
			for (size_t k = 0; k < Bytes; ++k)
			{
				Size = (Size << 8) | static_cast<unsigned char>(Buffer[Offset + k]);
			}
			Offset += Bytes;
		}
		// Compared before waiting for the payload, so an oversized frame is refused from its
		// header instead of being buffered first.
		if (Size > MaxPayload)
		{
			Result.State = EParse::Invalid;
			Result.CloseCode = CloseTooBig;
			return Result;
		}
		if (Buffer.size() < Offset + 4 + Size)
		{
			return Result;
		}
		const std::string_view Mask = Buffer.substr(Offset, 4);
		Offset += 4;
		Result.Frame.Payload.resize(Size);
		for (size_t k = 0; k < Size; ++k)
		{
			Result.Frame.Payload[k] = static_cast<char>(Buffer[Offset + k] ^ Mask[k % 4]);
		}
		Result.State = EParse::Frame;
		Result.Frame.bFinal = bFinal;
		Result.Frame.Opcode = Opcode;
		// Header, mask and payload together: a five-byte text frame consumes 2 + 4 + 5 = 11 bytes,
		// and the next frame starts right after them.
		Result.Consumed = Offset + Size;
		return Result;
	}
}
