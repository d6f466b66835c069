#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectBase.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/ScriptDelegates.h"

struct FOutParmRec;

// The base of every reflected class.
class UObject : public UObjectBase
{
public:
	using Super = UObject;
	using ThisClass = UObject;
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }
	static void __DefaultConstructor(const FObjectInitializer& X);

	UObject();
	UObject(const FObjectInitializer& ObjectInitializer);
	UObject(UObject&&) = delete;
	UObject(const UObject&) = delete;
	~UObject() override;

	FString GetName() const;
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// The class name and the path name: "Class /Script/Package.Object".
	FString GetFullName() const;
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetTypedOuter(const UClass* Target) const;
	template<class T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	// Whether Outer is somewhere in this object's chain of outers.
	bool IsIn(const UObject* SomeOuter) const;

	// The world the object belongs to, through its outers; none for objects outside a world.
	virtual UWorld* GetWorld() const;

	bool IsA(const UClass* SomeBase) const;
	template<class T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	// Class default objects and archetypes are templates for other objects.
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
	UObject* GetArchetype() const;

	// Garbage objects are invalid at once and destroyed by the next garbage collection.
	void MarkAsGarbage();
	void ClearGarbage();
	// Whether this points at a live object of the object system.
	bool IsValidLowLevel() const;

	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	// After construction and the initialisation of script properties.
	virtual void PostInitProperties();

	// A reflected function of the object's class or its super classes, found by name without
	// regard to case.
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;

	// Calls a reflected function with its parameter record. Where the call runs is decided by
	// GetFunctionCallspace; remote calls go to CallRemoteFunction.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack);
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack);

	// Moves the object to a new name and/or outer; a null name makes a unique one.
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None);

	// Reports the object references a class keeps outside reflected properties. A class that
	// declares its own calls Super::AddReferencedObjects.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);
};

// Whether the object exists and is neither garbage nor unreachable.
bool IsValid(const UObject* Test);

#include "UObject/UObjectGlobals.h"
#include "UObject/Package.h"
