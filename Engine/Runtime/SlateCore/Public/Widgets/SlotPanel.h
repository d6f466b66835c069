#pragma once

#include "Widgets/SWidget.h"

// A panel whose children each sit in a slot of SlotType, in slot order; the panel kind lays
// them out and paints them.
template <typename SlotType>
class TSlotPanel : public SWidget
{
public:
	struct FArguments
	{
		FArguments& operator+(const SlotType& InSlot)
		{
			Slots.Add(InSlot);
			return *this;
		}

		TArray<SlotType> Slots;
	};

	static SlotType Slot() { return SlotType(); }

	void Construct(const FArguments& InArgs)
	{
		for (const SlotType& Each : InArgs.Slots)
		{
			AddSlot() = Each;
		}
		AdoptSlots();
	}

	// The new last slot, which the caller fills.
	SlotType& AddSlot() { return *Slots.Add_GetRef(MakeShared<SlotType>()); }

	void RemoveSlot(const TSharedRef<SWidget>& Widget)
	{
		Slots.RemoveAll([&Widget](const TSharedRef<SlotType>& Each) { return Each->Widget == Widget; });
	}

	void ClearChildren() { Slots.Empty(); }
	int32 NumSlots() const { return Slots.Num(); }
	SlotType& GetSlot(int32 Index) { return *Slots[Index]; }

	// Makes the panel the parent of the slots' widgets (after a slot's content was set).
	void AdoptSlots()
	{
		for (const TSharedRef<SlotType>& Each : Slots)
		{
			AdoptChild(Each->Widget);
		}
	}

	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override
	{
		for (const TSharedRef<SlotType>& Each : Slots)
		{
			OutChildren.Add(Each->Widget);
		}
	}

protected:
	TArray<TSharedRef<SlotType>> Slots;
};
