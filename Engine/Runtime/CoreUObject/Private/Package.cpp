/*
 * Finds packages by name through the object hash and creates one only when none exists, so
 * repeated requests for a name share one object.
 */
#include "UObject/Package.h"

#include "UObject/Class.h"
#include "UObjectHash.h"

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (!PackageName || !*PackageName)
	{
		return nullptr;
	}
	return static_cast<UPackage*>(UE::CoreUObject::Private::FindObjectInOuter(FName(PackageName), InOuter, UPackage::StaticClass(), false));
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	// FindPackage also returns null for an empty name, so that case is sorted out before anything
	// is created.
	if (!PackageName || !*PackageName)
	{
		return nullptr;
	}
	return NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(PackageName), RF_Public);
}
