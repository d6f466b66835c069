/*
 * Builds classes at run time from a description. The add methods store closures that can make a
 * property or set a default, and Build runs them, computes the memory layout, adds the functions
 * and creates the default object. Until Build is called no class exists. Unregister releases such
 * a class and frees its name.
 */
#include "UObject/ScriptClass.h"

#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
// Rounds up to a multiple: 13 with alignment 8 gives 20 / 8 * 8 = 16. Alignment must be at least
// 1.
int32 AlignUp(int32 Value, int32 Alignment) { return (Value + Alignment - 1) / Alignment * Alignment; }
}

FScriptClassBuilder::FScriptClassBuilder(const TCHAR* InPackagePath, const TCHAR* InClassName, UClass* InSuperClass)
	: PackagePath(InPackagePath), ClassName(InClassName), SuperClass(InSuperClass)
{
}

FScriptClassBuilder& FScriptClassBuilder::AddEnumByteProperty(const TCHAR* PropertyName, UEnum* Enum, uint8 DefaultValue, EPropertyFlags PropertyFlags)
{
	const FName Name(PropertyName);
	// The offset 0 is temporary; Build sets the real one. The enum is captured as a plain pointer,
	// so it must still exist when Build runs.
	Properties.Add({[Name, Enum, PropertyFlags](FFieldVariant Owner) -> FProperty* { return new FByteProperty(Owner, Name, 0, PropertyFlags, Enum); },
					[DefaultValue](void* Value) { *static_cast<uint8*>(Value) = DefaultValue; }});
	return *this;
}

// The returned reference points into the Functions array and may become invalid with the next
// AddFunction call, so finish one function before adding another.
FScriptClassBuilder::FFunctionBuilder& FScriptClassBuilder::AddFunction(const TCHAR* FunctionName, TFunction<void(UObject*, void*)> Body,
																		EFunctionFlags FunctionFlags)
{
	FFunctionBuilder& Function = Functions[Functions.AddDefaulted()];
	Function.Name = FunctionName;
	// The body is run as a script body, so the function must not be flagged as native.
	Function.Flags = FunctionFlags & ~FUNC_Native;
	Function.Body = MoveTemp(Body);
	return Function;
}

FScriptClassBuilder& FScriptClassBuilder::OnConstruct(TFunction<void(UObject*)> Hook)
{
	ConstructHook = MoveTemp(Hook);
	return *this;
}

// Returns null when the description can't be used: no parent, a bad path, a name already taken, or
// duplicate members.
UClass* FScriptClassBuilder::Build()
{
	if (!SuperClass || ClassName.IsEmpty() || FAssetRegistry::NormalizeObjectPath(PackagePath + TEXT(".") + ClassName).IsEmpty())
	{
		return nullptr;
	}
	UPackage* Package = CreatePackage(*PackagePath);
	if (!Package || StaticFindObjectFast(nullptr, Package, FName(*ClassName)))
	{
		return nullptr;
	}

	UClass* Class = NewObject<UClass>(Package, UClass::StaticClass(), FName(*ClassName), RF_Public | RF_Transient);
	Class->SetSuperStruct(SuperClass);
	Class->ClassFlags = (SuperClass->ClassFlags & CLASS_Inherit) | CLASS_Constructed;
	Class->ClassConfigName = SuperClass->ClassConfigName;
	// The parent's constructor builds the inherited part of each instance.
	Class->ClassConstructor = SuperClass->ClassConstructor;
	Class->ClassAddReferencedObjects = SuperClass->ClassAddReferencedObjects;
	Class->ScriptConstructHook = ConstructHook;

	bool bValid = true;
	// New properties go behind the parent's data. With a parent of size 40 and alignment 8, a byte
	// lands at 40, an 8-byte value at 48, and the size becomes 56.
	int32 Offset = SuperClass->GetStructureSize();
	int32 Alignment = SuperClass->GetMinAlignment();
	TArray<FProperty*> Made;
	for (FPendingProperty& Pending : Properties)
	{
		FProperty* Property = Pending.Make(FFieldVariant(Class));
		// The lookup has to come before the property is added, or it would find itself. A clash is
		// only noted here, and the cleanup follows after the loops.
		bValid &= Class->FindPropertyByName(Property->GetFName()) == nullptr;
		Offset = AlignUp(Offset, Property->GetMinAlignment());
		Property->SetOffset_Internal(Offset);
		Offset += Property->GetSize();
		Alignment = Property->GetMinAlignment() > Alignment ? Property->GetMinAlignment() : Alignment;
		Class->AddCppProperty(Property);
		Made.Add(Property);
	}
	Class->SetMinAlignment(Alignment);
	Class->SetPropertiesSize(AlignUp(Offset, Alignment));

	for (FFunctionBuilder& Builder : Functions)
	{
		const FName Name(*Builder.Name);
		// Parents are left out of the search, so a function may override an inherited one of the
		// same name.
		bValid &= Class->FindFunctionByName(Name, EIncludeSuperFlag::ExcludeSuper) == nullptr;
		UFunction* Function = NewObject<UFunction>(Class, UFunction::StaticClass(), Name, RF_Public | RF_Transient);
		Function->FunctionFlags = Builder.Flags;
		Function->ScriptBody = Builder.Body;
		int32 ParmsOffset = 0;
		int32 ParmsAlignment = 1;
		TArray<FPropertyMaker> Makers = Builder.Params;
		// The return value is added last and so lies behind the parameters in the record.
		if (Builder.Return)
		{
			Makers.Add(Builder.Return);
		}
		for (FPropertyMaker& Make : Makers)
		{
			FProperty* Param = Make(FFieldVariant(Function));
			bValid &= Function->FindPropertyByName(Param->GetFName()) == nullptr;
			ParmsOffset = AlignUp(ParmsOffset, Param->GetMinAlignment());
			Param->SetOffset_Internal(ParmsOffset);
			ParmsOffset += Param->GetSize();
			ParmsAlignment = Param->GetMinAlignment() > ParmsAlignment ? Param->GetMinAlignment() : ParmsAlignment;
			// A return value may carry the out flag too, but it doesn't count as an out parameter.
			if (Param->HasAnyPropertyFlags(CPF_OutParm) && !Param->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Function->FunctionFlags |= FUNC_HasOutParms;
			}
			Function->AddCppProperty(Param);
		}
		Function->SetMinAlignment(ParmsAlignment);
		Function->SetPropertiesSize(ParmsOffset == 0 ? 0 : AlignUp(ParmsOffset, ParmsAlignment));
		Function->ParmsSize = static_cast<uint16>(Function->GetPropertiesSize());
		Class->AddChild(Function);
		Class->AddFunctionToFunctionMap(Function, Name);
	}

	if (!bValid)
	{
		// Moving the failed class away frees its name for another attempt. It was never rooted, so
		// the next collection can take it.
		Class->Rename(nullptr, GetTransientPackage());
		Class->MarkAsGarbage();
		return nullptr;
	}
	Class->AddToRoot();
	// The default object is made only now, because it needs the final size and all properties in
	// place.
	UObject* Default = Class->GetDefaultObject();
	for (int32 Index = 0; Index < Made.Num() && Default; ++Index)
	{
		// Each pending property made exactly one entry in Made, so the same index fits both
		// arrays.
		Properties[Index].SetDefault(Made[Index]->ContainerPtrToValuePtr<void>(Default));
	}
	return Class;
}

// Takes a built class out of use without destroying it. Living instances still keep it alive,
// since the collector marks the class of each object it visits.
void FScriptClassBuilder::Unregister(UClass* Class)
{
	if (!Class || Class->IsNative())
	{
		return;
	}
	Class->RemoveFromRoot();
	// Passing false avoids creating a default object just to move it.
	if (UObject* Default = Class->GetDefaultObject(false))
	{
		Default->Rename(nullptr, GetTransientPackage());
	}
	Class->Rename(nullptr, GetTransientPackage());
}
