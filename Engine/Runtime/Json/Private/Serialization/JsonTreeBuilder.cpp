/*
 * Creates the parser's value objects: strings, arrays and objects get an allocation each, while
 * the blocks sized here hold the small values.
 */
#include "JsonTreeBuilder.h"

#include "JsonUtf.h"

namespace
{
	constexpr int32 FirstBlockMin = 16;
	constexpr int32 FirstBlockMax = 2048;
	constexpr int32 BlockMax = 8192;
}

FJsonTreeBuilder::FJsonTreeBuilder(int32 TextLength)
{
	// Clamped to 16 to 2048 slots: 40 bytes give 11, raised to 16; 4000 bytes give 1001.
	const int32 Estimate = TextLength / 4 + 1;
	Block = MakeShared<FBlock>(Estimate < FirstBlockMin ? FirstBlockMin : (Estimate > FirstBlockMax ? FirstBlockMax : Estimate));
}

void FJsonTreeBuilder::NextBlock()
{
	const int32 Capacity = Block->Capacity * 2;
	// Drops only the builder's reference; values already placed keep the full block alive.
	Block = MakeShared<FBlock>(Capacity > BlockMax ? BlockMax : Capacity);
}

TSharedPtr<FJsonValue> FJsonTreeBuilder::MakeString(std::string_view Utf8)
{
	return MakeShared<FJsonValueString>(FJsonUtf::Utf8ToString(Utf8.data(), static_cast<int32>(Utf8.size())));
}

TSharedPtr<FJsonValue> FJsonTreeBuilder::MakeArray(TArray<TSharedPtr<FJsonValue>>&& Items)
{
	return MakeShared<FJsonValueArray>(MoveTemp(Items));
}

TSharedPtr<FJsonValue> FJsonTreeBuilder::MakeObject(TSharedPtr<FJsonObject>&& Object)
{
	return MakeShared<FJsonValueObject>(MoveTemp(Object));
}
