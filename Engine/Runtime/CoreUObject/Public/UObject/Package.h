#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_CompiledIn = 0x00000010,
	PKG_ContainsScript = 0x00000020,
};
ENUM_CLASS_FLAGS(EPackageFlags)

// The outermost object of a path: "/Script/<Module>" for compiled-in types, "/Game/..." for
// content, "/Engine/Transient" for objects created without an outer.
class UPackage : public UObject
{
	DECLARE_INTRINSIC_CLASS(UPackage, UObject)
public:
	UPackage() = default;

	void SetPackageFlags(EPackageFlags NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(EPackageFlags FlagsToClear) { PackageFlags &= ~FlagsToClear; }
	bool HasAnyPackageFlags(EPackageFlags FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }
	EPackageFlags GetPackageFlags() const { return PackageFlags; }

private:
	EPackageFlags PackageFlags = PKG_None;
};

// The package of that name, made when there is none.
UPackage* CreatePackage(const TCHAR* PackageName);
UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
