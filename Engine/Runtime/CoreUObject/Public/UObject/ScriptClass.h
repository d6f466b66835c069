#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/PropertyFactory.h"

#include <initializer_list>

// Builds a script class at run time, as content classes are: a name such as "BP_ShooterNPC_C"
// in a content package, a super class (native or script), properties of the engine's property
// types whose names may hold spaces, their default values, and functions whose bodies are C++
// callables taking the object and the parameter record. Instances hold the script properties
// after the super class's part; script functions are called through ProcessEvent like native
// ones, with the parameter record laid out as a C++ structure of the parameters would be.
class FScriptClassBuilder
{
public:
	typedef TFunction<FProperty*(FFieldVariant Owner)> FPropertyMaker;

	// PackagePath "/Game/.../BP_ShooterNPC", ClassName "BP_ShooterNPC_C": the class is found as
	// "/Game/.../BP_ShooterNPC.BP_ShooterNPC_C".
	FScriptClassBuilder(const TCHAR* InPackagePath, const TCHAR* InClassName, UClass* InSuperClass);

	// A function under construction: parameters in order, then an optional return value.
	class FFunctionBuilder
	{
	public:
		template<typename T>
		FFunctionBuilder& AddParam(const TCHAR* ParamName, EPropertyFlags ParamFlags = CPF_None, std::initializer_list<const UClass*> Classes = {})
		{
			Params.Add(Maker<T>(ParamName, ParamFlags | CPF_Parm, Classes));
			return *this;
		}
		template<typename T>
		FFunctionBuilder& SetReturn(std::initializer_list<const UClass*> Classes = {})
		{
			Return = Maker<T>(TEXT("ReturnValue"), CPF_Parm | CPF_OutParm | CPF_ReturnParm, Classes);
			return *this;
		}

	private:
		friend class FScriptClassBuilder;

		FString Name;
		EFunctionFlags Flags = FUNC_None;
		TFunction<void(UObject*, void*)> Body;
		TArray<FPropertyMaker> Params;
		FPropertyMaker Return;
	};

	// A property with a default value; Classes are the classes of its object, class or weak
	// references, in the order the type names them.
	template<typename T>
	FScriptClassBuilder& AddProperty(const TCHAR* PropertyName, const T& DefaultValue = T(), std::initializer_list<const UClass*> Classes = {},
									 EPropertyFlags PropertyFlags = CPF_Edit | CPF_BlueprintVisible)
	{
		Properties.Add({Maker<T>(PropertyName, PropertyFlags, Classes), [DefaultValue](void* Value) { *static_cast<T*>(Value) = DefaultValue; }});
		return *this;
	}
	// A byte property whose values are those of an enumeration.
	FScriptClassBuilder& AddEnumByteProperty(const TCHAR* PropertyName, UEnum* Enum, uint8 DefaultValue = 0,
											 EPropertyFlags PropertyFlags = CPF_Edit | CPF_BlueprintVisible);

	// A function; its body gets the object and the parameter record.
	FFunctionBuilder& AddFunction(const TCHAR* FunctionName, TFunction<void(UObject*, void*)> Body,
								  EFunctionFlags FunctionFlags = FUNC_Public | FUNC_BlueprintCallable);

	// Runs on every new instance (not the default object) after its properties have their values.
	FScriptClassBuilder& OnConstruct(TFunction<void(UObject*)> Hook);

	// Makes the class, its functions and its default object; null when the super class is
	// missing, the path is not a content path, the name is taken in the package, or a property or
	// function name is used twice.
	UClass* Build();

	// The class is no longer found by its path and is destroyed with its default object by the
	// garbage collection once no instance refers to it.
	static void Unregister(UClass* Class);

private:
	template<typename T>
	static FPropertyMaker Maker(const TCHAR* PropertyName, EPropertyFlags PropertyFlags, std::initializer_list<const UClass*> Classes)
	{
		const FName Name(PropertyName);
		TArray<const UClass*> ClassList(Classes.begin(), static_cast<int32>(Classes.size()));
		return [Name, PropertyFlags, ClassList](FFieldVariant Owner) {
			return UE::CoreUObject::Private::MakeProperty<T>(Owner, Name, 0, PropertyFlags, ClassList.GetData(), ClassList.Num());
		};
	}

	struct FPendingProperty
	{
		FPropertyMaker Make;
		TFunction<void(void*)> SetDefault;
	};

	FString PackagePath;
	FString ClassName;
	UClass* SuperClass;
	TArray<FPendingProperty> Properties;
	TArray<FFunctionBuilder> Functions;
	TFunction<void(UObject*)> ConstructHook;
};
