#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Server side of websocket framing: the handshake key, frames to the client (unmasked) and
// frames from the client (which must be masked).
namespace WebSocketFrames
{
	enum EOpcode : uint8_t
	{
		Continuation = 0x0,
		Text = 0x1,
		Binary = 0x2,
		Close = 0x8,
		Ping = 0x9,
		Pong = 0xA,
	};

	// Close codes the site uses.
	inline constexpr uint16_t CloseNormal = 1000;
	inline constexpr uint16_t CloseProtocolError = 1002;
	inline constexpr uint16_t CloseUnsupportedData = 1003;
	inline constexpr uint16_t CloseNoStatus = 1005;
	inline constexpr uint16_t CloseInvalidText = 1007;
	inline constexpr uint16_t CloseTooBig = 1009;

	// Sec-WebSocket-Accept for a client's Sec-WebSocket-Key.
	std::string AcceptKey(std::string_view ClientKey);

	// One unmasked frame.
	std::string Encode(uint8_t Opcode, std::string_view Payload, bool bFinal = true);
	// A close frame with code and reason (the reason cut to fit 125 bytes, whole UTF-8 sequences).
	std::string EncodeClose(uint16_t Code, std::string_view Reason);

	// True for the codes a peer may put in a close frame (1000-1003, 1007-1014, 3000-4999).
	bool IsSendableCloseCode(uint16_t Code);

	// True when Text is well-formed UTF-8.
	bool IsValidUtf8(std::string_view Text);

	struct FFrame
	{
		bool bFinal = true;
		uint8_t Opcode = 0;
		std::string Payload;  // unmasked
	};

	enum class EParse : uint8_t
	{
		NeedMore,
		Frame,
		Invalid,  // CloseCode says why
	};

	struct FParseResult
	{
		EParse State = EParse::NeedMore;
		FFrame Frame;
		size_t Consumed = 0;
		uint16_t CloseCode = 0;
	};

	// Reads one client frame from the front of Buffer: masked, no reserved bits, known opcode,
	// control frames final and at most 125 bytes, payload at most MaxPayload.
	FParseResult ParseClientFrame(std::string_view Buffer, size_t MaxPayload);
}
