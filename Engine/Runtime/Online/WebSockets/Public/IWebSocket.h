#pragma once

#include "CoreMinimal.h"

// A websocket client connection. Its events arrive on the game thread from the engine loop,
// never inside a call made on the socket.
class IWebSocket
{
public:
	virtual ~IWebSocket() = default;

	// Opens the connection without waiting: a host name is looked up on a worker thread. Ends in
	// OnConnected or, when it never opens (refused, dropped, not upgraded, or not open 15 s after
	// Connect on the engine clock), in OnConnectionError alone. Other hosts go through the proxy
	// that http_proxy names; this machine is always reached directly.
	virtual void Connect() = 0;
	// Sends a close frame with Code and Reason; OnClosed follows, clean when the peer answers with
	// its close frame, unclean when it does not within 5 s on the engine clock. A socket still
	// connecting is aborted instead and reports nothing more. A closing socket finishes its close
	// even when its owner lets go of it at once.
	virtual void Close(int32 Code = 1000, const FString& Reason = FString()) = 0;
	virtual bool IsConnected() = 0;
	// Sends Data as one UTF-8 text message; dropped when the socket is not connected.
	virtual void Send(const FString& Data) = 0;

	DECLARE_MULTICAST_DELEGATE(FWebSocketConnectedEvent);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWebSocketConnectionErrorEvent, const FString& /*Error*/);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWebSocketClosedEvent, int32 /*StatusCode*/, const FString& /*Reason*/, bool /*bWasClean*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWebSocketMessageEvent, const FString& /*MessageString*/);

	virtual FWebSocketConnectedEvent& OnConnected() = 0;
	virtual FWebSocketConnectionErrorEvent& OnConnectionError() = 0;
	// A connection that drops without a close frame reports 1006 and bWasClean false.
	virtual FWebSocketClosedEvent& OnClosed() = 0;
	// A whole text message, reassembled from its fragments.
	virtual FWebSocketMessageEvent& OnMessage() = 0;
};
