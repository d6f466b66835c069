// The game module's start-up: what its static initialisation leaves behind for the engine.

#include "QIRN_Dornvale.h"
#include "TestPrinting.h"

#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "UObject/CodeGenHelpers.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
// The module's registration records, each named by its first type, in the required order.
const TCHAR* const RecordOrder[] = {
	TEXT("QIRNAudio"),		 TEXT("QIRNFxActor"),	  TEXT("QIRNGadget"),		TEXT("QIRNGameState"),	 TEXT("QIRNGraphics"),
	TEXT("QIRNHudLibrary"),	 TEXT("QIRNHudWidget"),	  TEXT("QIRNLoadingCover"), TEXT("QIRNLobby"),		 TEXT("QIRNMatchHud"),
	TEXT("QIRNMatchMode"),	 TEXT("QIRNMatch"),		  TEXT("QIRNMenuWidget"),	TEXT("QIRNNetLibrary"),	 TEXT("QIRNNetRelay"),
	TEXT("QIRNOnline"),		 TEXT("QIRNOverlayWidget"), TEXT("QIRNPauseWidget"),	TEXT("QIRNPlayerState"), TEXT("QIRNPuppetAnim"),
	TEXT("QIRNSoldier"),	 TEXT("QIRNTourWidget"),  TEXT("QIRNUiAction"),		TEXT("QIRNViewmodel"),	 TEXT("QIRNWebBridge")};

// Every reflected type of the module, record by record, each record's types in declaration order.
const TCHAR* const ModuleTypes[] = {
	TEXT("QIRNAudio"),		   TEXT("QIRNFxActor"),	  TEXT("QIRNGadget"),	   TEXT("QIRNGameState"),	 TEXT("QIRNGraphics"),
	TEXT("QIRNHudLibrary"),	   TEXT("QIRNHudWidget"),	  TEXT("QIRNLoadingCover"), TEXT("QIRNLobby"),		 TEXT("QIRNMatchHud"),
	TEXT("QIRNMatchMode"),	   TEXT("QIRNMatchController"), TEXT("QIRNMatch"),	   TEXT("QIRNMenuWidget"),	 TEXT("QIRNNetLibrary"),
	TEXT("QIRNNetRelay"),	   TEXT("QIRNOnline"),		  TEXT("QIRNFriend"),	   TEXT("QIRNInvite"),		 TEXT("QIRNOverlayWidget"),
	TEXT("QIRNPauseWidget"),   TEXT("QIRNPlayerState"),	  TEXT("QIRNPuppetAnim"),   TEXT("QIRNPuppet"),		 TEXT("QIRNSoldier"),
	TEXT("EQIRNMove"),		   TEXT("QIRNTourWidget"),	  TEXT("QIRNUiAction"),	   TEXT("QIRNUiBase"),		 TEXT("QIRNViewmodel"),
	TEXT("QIRNWebBridge"),	   TEXT("QIRNWebUi")};

int32 OrderIndex(const FString& Name)
{
	for (int32 Index = 0; Index < static_cast<int32>(std::size(RecordOrder)); ++Index)
	{
		if (Name == RecordOrder[Index])
		{
			return Index;
		}
	}
	return INDEX_NONE;
}
}

TEST(ModuleStartup, ProjectNameAndGameModule)
{
	EXPECT_STREQ(TCHAR_TO_UTF8(FApp::GetProjectName()), "QIRN_Dornvale");
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("QIRN_Dornvale")));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("QIRN_Dornvale"));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_EQ(NAME_QIRNPuppet, FName(TEXT("QIRNPuppet")));
	EXPECT_EQ(NAME_QIRNPuppet.ToString(), TEXT("QIRNPuppet"));
}

TEST(ModuleStartup, ScriptPackageAndRecordOrder)
{
	ProcessNewlyLoadedUObjects();
	UPackage* Package = FindPackage(nullptr, TEXT("/Script/QIRN_Dornvale"));
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));

	int32 Previous = INDEX_NONE;
	for (const FString& Record : UECodeGen_Private::GetBuiltRecords(TEXT("/Script/QIRN_Dornvale")))
	{
		const int32 Index = OrderIndex(Record);
		EXPECT_NE(Index, INDEX_NONE) << "the package holds only the module's listed types";
		EXPECT_GT(Index, Previous) << "records are built in the module's order";
		Previous = Index;
	}
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Package, Objects, false);
	for (UObject* Object : Objects)
	{
		if (Object->IsA(UField::StaticClass()))
		{
			EXPECT_NE(std::find(std::begin(ModuleTypes), std::end(ModuleTypes), Object->GetName()), std::end(ModuleTypes))
				<< TCHAR_TO_UTF8(*Object->GetName()) << " is not a reflected type of the module";
		}
		if (UClass* Class = Cast<UClass>(Object))
		{
			EXPECT_TRUE(Class->IsNative());
			EXPECT_EQ(FindObject<UClass>(nullptr, *(FString(TEXT("/Script/QIRN_Dornvale.")) + Class->GetName())), Class);
		}
	}
}
