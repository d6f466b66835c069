/*
 * Builds classes from JSON descriptions in the configured content folders. A description names an
 * existing super class, new properties and references for inherited members. These are resolved
 * and checked before the class is built, so a mistake in one of them leads to a null result for
 * that file, which RegisterFolder leaves out of its list. Class references are looked up among
 * classes that already exist, so the order in which files and folders are loaded matters.
 */
#include "Engine/ContentClassLoader.h"

#include "ContentFolder.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Templates/Casts.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

namespace
{
	// Adds one described property; false for an unknown type or a class that is not found.
	bool AddProperty(FScriptClassBuilder& Builder, const FJsonObject& Description)
	{
		FString Name;
		FString Type;
		if (!Description.TryGetStringField(TEXT("name"), Name) || Name.IsEmpty() || !Description.TryGetStringField(TEXT("type"), Type))
		{
			return false;
		}
		// Stays 0 if there is no numeric default, so the default is optional.
		double Number = 0.0;
		Description.TryGetNumberField(TEXT("default"), Number);
		if (Type == TEXT("real"))
		{
			Builder.AddProperty<double>(*Name, Number);
		}
		else if (Type == TEXT("int"))
		{
			// Read again as int32 instead of casting Number, because casting a double outside the
			// int32 range is undefined in C++.
			int32 Value = 0;
			Description.TryGetNumberField(TEXT("default"), Value);
			Builder.AddProperty<int32>(*Name, Value);
		}
		else if (Type == TEXT("byte"))
		{
			// Checked before the cast for the same reason: 256 is refused, while 200.7 passes and
			// is cut to 200.
			if (Number < 0.0 || Number > 255.0)
			{
				return false;
			}
			Builder.AddProperty<uint8>(*Name, static_cast<uint8>(Number));
		}
		else if (Type == TEXT("bool"))
		{
			bool bValue = false;
			Description.TryGetBoolField(TEXT("default"), bValue);
			Builder.AddProperty<bool>(*Name, bValue);
		}
		else if (Type == TEXT("object"))
		{
			FString ClassPath;
			// The property's class has to exist already. The property itself starts as null; a
			// default in the description is not read for this type.
			const UClass* PropertyClass = Description.TryGetStringField(TEXT("class"), ClassPath) ? FindObject<UClass>(nullptr, *ClassPath) : nullptr;
			if (!PropertyClass)
			{
				return false;
			}
			Builder.AddProperty<TObjectPtr<UObject>>(*Name, nullptr, {PropertyClass});
		}
		else
		{
			return false;
		}
		return true;
	}

	// A member of the super class and the object to store in it, resolved once and then applied to
	// each instance.
	struct FDefaultReference
	{
		const FObjectPropertyBase* Property;
		UObject* Value;
	};

	// The described references of inherited members, e.g. {"GameStateClass": "/Script/Module.GameState"};
	// false for a member that is not an object or class reference, or a path that is not found or
	// does not fit it.
	bool ResolveDefaults(const UClass* SuperClass, const FJsonObject& Defaults, TArray<FDefaultReference>& OutReferences)
	{
		for (const auto& Pair : Defaults.Values)
		{
			const FObjectPropertyBase* Property = CastField<FObjectPropertyBase>(SuperClass->FindPropertyByName(FName(*Pair.Key)));
			FString Path;
			UObject* Value = Property && Pair.Value.IsValid() && Pair.Value->TryGetString(Path) ? FindObject<UObject>(nullptr, *Path) : nullptr;
			const FClassProperty* ClassProperty = CastField<FClassProperty>(Property);
			const UClass* ValueClass = Cast<UClass>(Value);
			// A class reference is measured against the member's MetaClass, another object against
			// its PropertyClass. Value is null whenever Property is null, so Property is not
			// dereferenced for an unknown member.
			const bool bFits = ClassProperty ? ValueClass && ValueClass->IsChildOf(ClassProperty->MetaClass) : Value && Value->IsA(Property->PropertyClass);
			if (!bFits)
			{
				return false;
			}
			OutReferences.Add({Property, Value});
		}
		return true;
	}

	UClass* BuildClass(const FString& PackagePath, const FString& ClassName, const FString& Text)
	{
		TSharedPtr<FJsonObject> Description;
		FString SuperPath;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Description) || !Description.IsValid() ||
			!Description->TryGetStringField(TEXT("superClass"), SuperPath))
		{
			return nullptr;
		}
		// To derive from another described class, that class has to be built first, by an earlier
		// file or an earlier folder.
		UClass* SuperClass = FindObject<UClass>(nullptr, *SuperPath);
		if (!SuperClass)
		{
			return nullptr;
		}
		FScriptClassBuilder Builder(*PackagePath, *ClassName, SuperClass);
		const TArray<TSharedPtr<FJsonValue>>* Properties = nullptr;
		if (Description->TryGetArrayField(TEXT("properties"), Properties))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Properties)
			{
				const TSharedPtr<FJsonObject>* Property = nullptr;
				if (!Value.IsValid() || !Value->TryGetObject(Property) || !AddProperty(Builder, **Property))
				{
					return nullptr;
				}
			}
		}
		TArray<FDefaultReference> References;
		const TSharedPtr<FJsonObject>* Defaults = nullptr;
		if (Description->TryGetObjectField(TEXT("defaults"), Defaults) && !ResolveDefaults(SuperClass, **Defaults, References))
		{
			return nullptr;
		}
		// Captures the references by value because the builder's callback is used after this
		// function has returned.
		const auto SetReferences = [References](UObject* Object) {
			for (const FDefaultReference& Reference : References)
			{
				Reference.Property->SetObjectPropertyValue_InContainer(Object, Reference.Value);
			}
		};
		Builder.OnConstruct(SetReferences);
		UClass* Class = Builder.Build();
		if (Class && Class->GetDefaultObject())
		{
			// The default object gets the same references, so that reading the class defaults
			// agrees with what instances hold.
			SetReferences(Class->GetDefaultObject());
		}
		return Class;
	}
}

TArray<UClass*> FContentClassLoader::RegisterFolder(const FString& ContentFolder)
{
	TArray<UClass*> Classes;
	if (!IsContentFolder(ContentFolder))
	{
		return Classes;
	}
	const FString Folder = FPaths::ProjectContentDir() / ContentFolder;
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *Folder, TEXT(".json"));
	for (const FString& File : Files)
	{
		const FString Name = FPaths::GetBaseFilename(File);
		const FString PackagePath = TEXT("/Game/") + ContentFolder / Name;
		// Rifle.json in the folder Weapons gives the class /Game/Weapons/Rifle.Rifle_C.
		const FString ClassName = Name + TEXT("_C");
		UClass* Class = FindObject<UClass>(nullptr, *(PackagePath + TEXT(".") + ClassName));
		FString Text;
		// A class that is already there is reused without reading its file, so registering a
		// folder twice returns the same classes.
		if (!Class && FFileHelper::LoadFileToString(Text, *(Folder / File)))
		{
			Class = BuildClass(PackagePath, ClassName, Text);
		}
		if (Class)
		{
			Classes.Add(Class);
		}
	}
	return Classes;
}

TArray<UClass*> FContentClassLoader::RegisterConfiguredFolders()
{
	TArray<FString> Folders;
	if (GConfig)
	{
		GConfig->GetArray(TEXT("ContentClasses"), TEXT("ClassFolders"), Folders, GEngineIni);
	}
	TArray<UClass*> Classes;
	// Folders are handled in the configured order, so one that holds super classes belongs before
	// those that derive from them.
	for (const FString& Folder : Folders)
	{
		Classes.Append(RegisterFolder(Folder));
	}
	return Classes;
}
