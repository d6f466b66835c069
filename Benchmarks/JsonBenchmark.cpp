// Parsing a room snapshot ("snap": the server's world 20 times a second) into an FJsonObject and
// reading every value of it, as the match does. data/snap.json holds 16 player rows of 11 values
// (id, aux, x, vertical, z, yaw, pitch, state bits, weapon, health, team), 24 intruder-bot rows of
// 8 (id, kind, x, vertical, z, yaw, state, aux), 8 drone and sentry rows of 9 (id, kind, team,
// owner, x, vertical, z, yaw, aux) and 3 flag rows of 3 (owner, capturer, progress).
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
	std::string LoadSnapshot()
	{
		std::ifstream File(QIRN_SNAPSHOT_FILE, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	const std::string& SnapshotBytes()
	{
		static const std::string Bytes = LoadSnapshot();
		return Bytes;
	}

	// Every value of every row, summed so that none of the reads can be left out; -1 when the
	// message is not a snapshot.
	double ReadSnapshot(const TSharedPtr<FJsonObject>& Message)
	{
		if (!Message.IsValid() || Message->GetStringField(TEXT("t")) != TEXT("snap"))
		{
			return -1.0;
		}
		double Sum = Message->GetNumberField(TEXT("tm"));
		static const FString RowKeys[] = {TEXT("p"), TEXT("e"), TEXT("x"), TEXT("f")};
		for (const FString& Key : RowKeys)
		{
			const TArray<TSharedPtr<FJsonValue>>* Rows = nullptr;
			if (!Message->TryGetArrayField(Key, Rows))
			{
				return -1.0;
			}
			for (const TSharedPtr<FJsonValue>& Row : *Rows)
			{
				const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
				if (!Row->TryGetArray(Values))
				{
					return -1.0;
				}
				for (const TSharedPtr<FJsonValue>& Value : *Values)
				{
					double Number = 0.0;
					Value->TryGetNumber(Number);
					Sum += Number;
				}
			}
		}
		return Sum;
	}

	// The message as UTF-8 bytes, as it comes off the socket.
	void SnapshotFromUtf8(benchmark::State& State)
	{
		const std::string& Bytes = SnapshotBytes();
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Message;
			FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Bytes), Message);
			benchmark::DoNotOptimize(ReadSnapshot(Message));
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes.size()));
		State.counters["checksum"] = ReadSnapshot([&Bytes] {
			TSharedPtr<FJsonObject> Message;
			FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Bytes), Message);
			return Message;
		}());
	}

	// The message as the FString a websocket text event hands over.
	void SnapshotFromFString(benchmark::State& State)
	{
		const std::string& Bytes = SnapshotBytes();
		const FUTF8ToTCHAR Converted(Bytes.data(), static_cast<int32>(Bytes.size()));
		const FString Text(Converted.Length(), Converted.Get());
		for (auto _ : State)
		{
			TSharedPtr<FJsonObject> Message;
			FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Message);
			benchmark::DoNotOptimize(ReadSnapshot(Message));
		}
		State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes.size()));
	}
}

BENCHMARK(SnapshotFromUtf8);
BENCHMARK(SnapshotFromFString);

int main(int argc, char** argv)
{
	if (SnapshotBytes().empty())
	{
		std::fprintf(stderr, "cannot read %s\n", QIRN_SNAPSHOT_FILE);
		return 1;
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
