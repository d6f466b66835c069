// Datagrams a peer should never send: dropped and counted, and neither side stops working.

#include "NetSession.h"
#include "NetTestActor.h"
#include "NetTestPawn.h"
#include "TestPrinting.h"

#include "GameFramework/PlayerController.h"

#include <string>

namespace
{
// The sender address on the hand-written datagrams: it gets no connection in the first test, logs
// in as Mallory in the second, and is not Ann's server in the third.
const TCHAR* Stranger = TEXT("stranger:5");

// The wire form a peer writes: little-endian numbers, texts with their length.
class FRawBunch
{
public:
	explicit FRawBunch(uint8 Type) { Bytes.Add(Type); }
	FRawBunch& U8(uint8 Value)
	{
		Bytes.Add(Value);
		return *this;
	}
	FRawBunch& U16(uint16 Value) { return U8(Value & 0xFF).U8(Value >> 8); }
	FRawBunch& U32(uint32 Value) { return U16(Value & 0xFFFF).U16(Value >> 16); }
	// The length counts bytes in 32 bits and no terminator follows, so an empty text is four zero
	// bytes.
	FRawBunch& Text(const std::string& Value)
	{
		U32(static_cast<uint32>(Value.size()));
		for (char Char : Value)
		{
			U8(static_cast<uint8>(Char));
		}
		return *this;
	}
	TArray<uint8> Bytes;
};

// The header takes 12 bytes: magic, sequence and a zero, 32 bits each. A 16-bit length precedes
// each bunch, so the first bunch's length sits at bytes 12 and 13.
TArray<uint8> Packet(uint32 Sequence, const TArray<FRawBunch>& Bunches, uint32 Magic = 0x514E4554u)
{
	// FRawBunch serves here as a plain byte writer; what it takes as its type is the lowest byte
	// of the magic.
	FRawBunch Header(static_cast<uint8>(Magic & 0xFF));
	Header.U8((Magic >> 8) & 0xFF).U16(Magic >> 16).U32(Sequence).U32(0);
	for (const FRawBunch& Bunch : Bunches)
	{
		Header.U16(static_cast<uint16>(Bunch.Bytes.Num()));
		Header.Bytes.Append(Bunch.Bytes);
	}
	return Header.Bytes;
}

FRawBunch Hello(uint16 Version = 1) { return MoveTemp(FRawBunch(1).U16(Version).Text("?Name=Mallory")); }

class BadPackets : public NetSession
{
protected:
	// Leaves the server with one client connection, Ann's, which is the number the tests count
	// from.
	void SetUp() override
	{
		Host();
		Ann = Join(TEXT("Ann"));
		Driver = Server()->GetNetDriver();
	}

	void SendToServer(const TArray<uint8>& Data) { UInProcessNetDriver::SendDatagram(Stranger, TEXT("127.0.0.1:7777"), Data); }

	// Ann's machine still follows the server.
	void ExpectAnnStillFollows(int32 Value)
	{
		// Each world has its own actor named Placed, so a change to the server's reaches Ann's
		// only over the network.
		ANetTestActor* Placed = Cast<ANetTestActor>(StaticFindObjectFast(nullptr, Server()->PersistentLevel, FName(TEXT("Placed"))));
		Placed->Count = Value;
		Harness.Tick(2);
		ANetTestActor* AnnPlaced = Cast<ANetTestActor>(StaticFindObjectFast(nullptr, Ann->GetWorld()->PersistentLevel, FName(TEXT("Placed"))));
		EXPECT_EQ(AnnPlaced->Count, Value);
		EXPECT_EQ(Ann->GetWorld()->GetNetMode(), NM_Client);
	}

	UGameInstance* Ann = nullptr;
	UNetDriver* Driver = nullptr;
};
}

TEST_F(BadPackets, DatagramsThatOpenNoLoginAreDropped)
{
	TArray<uint8> Oversized = Packet(1, {Hello()});
	// The hello stays intact at the front; the zeros bring the datagram to one byte over the
	// limit.
	Oversized.SetNumZeroed(UNetDriver::MaxPacketSize + 1);
	TArray<uint8> Overrun = Packet(1, {Hello()});
	// Rewrites the first bunch's length, low byte first, to 0x01FF = 511, while the hello has only
	// 20 bytes: 1 type, 2 version, 4 text length and 13 text.
	Overrun[12] = 0xFF;
	Overrun[13] = 0x01;
	// The hello cut short announces 400 bytes of text and carries none.
	const struct
	{
		const char* What;
		TArray<uint8> Data;
	} Cases[] = {
		{"empty", {}},
		{"shorter than a header", {1, 2, 3, 4, 5}},
		{"oversized", Oversized},
		{"wrong magic", Packet(1, {Hello()}, 0x12345678u)},
		{"not the first packet", Packet(2, {Hello()})},
		{"not a hello", Packet(1, {FRawBunch(3)})},
		{"message longer than the packet", Overrun},
		{"other protocol version", Packet(1, {Hello(9)})},
		{"hello cut short", Packet(1, {FRawBunch(1).U16(1).U32(400)})},
		{"only a goodbye", Packet(0, {FRawBunch(9)})},
	};
	for (const auto& Case : Cases)
	{
		const int32 Before = Driver->GetDroppedCount();
		SendToServer(Case.Data);
		Harness.Tick(1);
		EXPECT_EQ(Driver->GetDroppedCount(), Before + 1) << Case.What;
		// A refused datagram must not leave a connection behind; the one counted is Ann's.
		EXPECT_EQ(Driver->GetClientConnections().Num(), 1) << Case.What;
	}
	ExpectAnnStillFollows(11);
}

TEST_F(BadPackets, ALoggedInPeerCannotReachWhatIsNotItsOwn)
{
	// Logging in takes two packets, numbered 1 and 2. The packets below go on from there with 3
	// and 4.
	SendToServer(Packet(1, {Hello()}));
	SendToServer(Packet(2, {FRawBunch(3)}));
	Harness.Tick(1);
	ASSERT_EQ(Driver->GetClientConnections().Num(), 2);
	APlayerState* Mallory = PlayerNamed(Server(), TEXT("Mallory"));
	ASSERT_NE(Mallory, nullptr);
	ANetTestPawn* MalloryPawn = Cast<ANetTestPawn>(Mallory->GetPawn());
	ASSERT_NE(MalloryPawn, nullptr);
	// Bunches name objects by these ids, so they are taken from the server's own driver.
	const uint32 MalloryGuid = Driver->GetNetGUID(MalloryPawn);
	ANetTestActor* Placed = Cast<ANetTestActor>(StaticFindObjectFast(nullptr, Server()->PersistentLevel, FName(TEXT("Placed"))));
	const uint32 PlacedGuid = Driver->GetNetGUID(Placed);
	ASSERT_NE(MalloryGuid, 0u);
	ASSERT_NE(PlacedGuid, 0u);

	// A bunch of type 7 carries an object id, a component name (empty for the actor itself), a
	// function name and the parameters. Mallory's own pawn is used too, with a missing component
	// and with parameters that end after one byte.
	const TArray<FRawBunch> Bad = {
		FRawBunch(7).U32(999999).Text("").Text("ServerSetLabel").Text("x"),
		FRawBunch(7).U32(PlacedGuid).Text("").Text("ServerSetLabel").Text("not yours"),
		FRawBunch(7).U32(PlacedGuid).Text("").Text("ClientMark").U32(1),
		FRawBunch(7).U32(MalloryGuid).Text("").Text("NativePoke").U32(0),
		FRawBunch(7).U32(MalloryGuid).Text("NoSuchComponent").Text("ServerCall"),
		FRawBunch(7).U32(MalloryGuid).Text("Relay").Text("ServerCall").U8(1),
		FRawBunch(5).U32(MalloryGuid).U8(1),
		FRawBunch(4).U32(77).U8(0).Text("/Script/Engine.GameModeBase"),
		FRawBunch(8).Text("L_Menu"),
		FRawBunch(2).Text("L_Net"),
		FRawBunch(1).U16(1).Text("?Name=Again"),
		FRawBunch(200),
	};
	const int32 Before = Driver->GetDroppedCount();
	SendToServer(Packet(3, Bad));
	// The same packet again is already had: nothing runs twice.
	SendToServer(Packet(3, Bad));
	Harness.Tick(1);
	// Drops are counted per bunch: the 12 bunches share a packet, and one being refused does not
	// keep the next from being judged. The repeated packet adds nothing to the count.
	EXPECT_EQ(Driver->GetDroppedCount(), Before + Bad.Num());
	EXPECT_TRUE(Placed->ServerLabels.IsEmpty());
	EXPECT_TRUE(MalloryPawn->Pokes.IsEmpty());
	EXPECT_EQ(PlayerNamed(Server(), TEXT("Again")), nullptr);
	EXPECT_EQ(Server()->GetMapName(), TEXT("L_Net"));

	// Her own relay takes her call, for her own pawn only; the relay drops it for another's.
	ANetTestPawn* AnnPawn = Cast<ANetTestPawn>(PlayerNamed(Server(), TEXT("Ann"))->GetPawn());
	// Writes a whole ServerCall for the Relay component of Pawn, asking it to call Function on
	// Target. The fields not under test are sent as zeros, since a call that ends early would be
	// dropped before the relay sees it.
	const auto RelayCall = [](uint32 Pawn, uint32 Target, const char* Function, float Amount)
	{
		FRawBunch Call(7);
		Call.U32(Pawn).Text("Relay").Text("ServerCall").U8(1).U32(Target).Text(Function);
		uint32 Bits = 0;
		// Copies the float's bit pattern, so 1.0f goes out as 0x3F800000; a cast would send the
		// integer 1.
		std::memcpy(&Bits, &Amount, sizeof(Bits));
		Call.U32(Bits);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			Call.U32(0).U32(0);
		}
		return MoveTemp(Call.U8(0).U8(0));
	};
	// The call goes through Mallory's pawn, which she may use, but its target is Ann's pawn.
	SendToServer(Packet(4, {RelayCall(MalloryGuid, Driver->GetNetGUID(AnnPawn), "NativePoke", 1.0f)}));
	Harness.Tick(1);
	EXPECT_TRUE(AnnPawn->Pokes.IsEmpty());
	// The driver accepted this bunch, so its count stays put even though the call had no effect.
	EXPECT_EQ(Driver->GetDroppedCount(), Before + Bad.Num()) << "well formed, refused by the relay";
	ExpectAnnStillFollows(12);

	// A peer that goes quiet is logged out at the time limit; Ann, who is there, is not.
	Harness.Tick(25 * 10, 0.1f);
	EXPECT_EQ(PlayerNamed(Server(), TEXT("Mallory")), nullptr);
	EXPECT_NE(PlayerNamed(Server(), TEXT("Ann")), nullptr);
	EXPECT_EQ(Driver->GetClientConnections().Num(), 1);
}

TEST_F(BadPackets, AClientDropsDatagramsFromAnyoneButItsServer)
{
	// Here the client's driver is the receiver, so the drops are read from Ann's count and not
	// from the server's.
	UNetDriver* AnnDriver = Ann->GetWorld()->GetNetDriver();
	const FString AnnAddress = Cast<UInProcessNetDriver>(AnnDriver)->GetAddress();
	const int32 Before = AnnDriver->GetDroppedCount();
	UInProcessNetDriver::SendDatagram(Stranger, AnnAddress, Packet(1, {FRawBunch(8).Text("L_Menu")}));
	UInProcessNetDriver::SendDatagram(Stranger, AnnAddress, Packet(0, {FRawBunch(9)}));
	Harness.Tick(1);
	EXPECT_EQ(AnnDriver->GetDroppedCount(), Before + 2);
	// Had Ann obeyed either datagram, she would no longer be following the server's level.
	ExpectAnnStillFollows(13);
}
