#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/SharedPointer.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

#include <new>
#include <string_view>

// Makes the values of one parsed text. Numbers, booleans and nulls are many and small, so they
// are placed side by side in shared blocks instead of one allocation each; every value's pointer
// shares the count of its block, which goes when the last of its values is released.
class FJsonTreeBuilder
{
public:
	// TextLength sizes the first block, for about one value in every four bytes of text.
	explicit FJsonTreeBuilder(int32 TextLength);

	TSharedPtr<FJsonValue> MakeNumber(double Number) { return Place<FJsonValueNumber>(Number); }
	TSharedPtr<FJsonValue> MakeBoolean(bool bValue) { return Place<FJsonValueBoolean>(bValue); }
	TSharedPtr<FJsonValue> MakeNull() { return Place<FJsonValueNull>(); }

	// Utf8 is well formed.
	static TSharedPtr<FJsonValue> MakeString(std::string_view Utf8);
	static TSharedPtr<FJsonValue> MakeArray(TArray<TSharedPtr<FJsonValue>>&& Items);
	static TSharedPtr<FJsonValue> MakeObject(TSharedPtr<FJsonObject>&& Object);

private:
	// Room for values whose destructors do nothing, so the block frees them without running any.
	union FSlot
	{
		FSlot() {}
		~FSlot() {}

		FJsonValueNumber Number;
		FJsonValueBoolean Boolean;
		FJsonValueNull Null;
	};

	struct FBlock
	{
		explicit FBlock(int32 InCapacity) : Slots(new FSlot[InCapacity]), Capacity(InCapacity) {}
		~FBlock() { delete[] Slots; }
		FBlock(const FBlock&) = delete;
		FBlock& operator=(const FBlock&) = delete;

		FSlot* const Slots;
		const int32 Capacity;
		int32 Num = 0;
	};

	template<typename ValueType, typename... ArgTypes>
	TSharedPtr<FJsonValue> Place(ArgTypes... Args)
	{
		if (Block->Num == Block->Capacity)
		{
			NextBlock();
		}
		FJsonValue* const Value = new (&Block->Slots[Block->Num++]) ValueType(Args...);
		return TSharedPtr<FJsonValue>(Block, Value);
	}

	void NextBlock();

	TSharedPtr<FBlock> Block;
};
