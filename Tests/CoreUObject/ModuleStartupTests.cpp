// The game module's start-up: what its static initialisation leaves behind for the engine.

#include "QIRN_Dornvale.h"
#include "TestPrinting.h"

#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "UObject/CodeGenHelpers.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ModuleStartup, ProjectNameAndGameModule)
{
	EXPECT_STREQ(TCHAR_TO_UTF8(FApp::GetProjectName()), "QIRN_Dornvale");
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("QIRN_Dornvale")));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("QIRN_Dornvale"));
	// ASSERT ends the test here, because the next line reads through Module; the EXPECT checks
	// above let the test run on.
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_EQ(NAME_QIRNPuppet, FName(TEXT("QIRNPuppet")));
	EXPECT_EQ(NAME_QIRNPuppet.ToString(), TEXT("QIRNPuppet"));
}

TEST(ModuleStartup, ScriptPackageAndRecordOrder)
{
	// Registration runs here so that the lookups below do not depend on another test having run it
	// first.
	ProcessNewlyLoadedUObjects();
	UPackage* Package = FindPackage(nullptr, TEXT("/Script/QIRN_Dornvale"));
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));

	// The module's headers with reflected types today, each record named by its first type, in the
	// module's registration order.
	const TArray<FString> Built = UECodeGen_Private::GetBuiltRecords(TEXT("/Script/QIRN_Dornvale"));
	// The arrays are compared in order, and the order is not alphabetical throughout (QIRNMatchHud
	// and QIRNMatchMode come before QIRNMatch), so the list must not be sorted. A header whose
	// types join the module needs its entry at the matching place.
	EXPECT_EQ(Built, (TArray<FString>{TEXT("QIRNAudio"), TEXT("QIRNFxActor"), TEXT("QIRNGadget"), TEXT("QIRNGameState"), TEXT("QIRNGraphics"), TEXT("QIRNHudLibrary"), TEXT("QIRNHudWidget"), TEXT("QIRNLoadingCover"), TEXT("QIRNLobby"),
								  TEXT("QIRNMatchHud"), TEXT("QIRNMatchMode"), TEXT("QIRNMatchController"), TEXT("QIRNMatch"), TEXT("QIRNMenuWidget"), TEXT("QIRNNetLibrary"), TEXT("QIRNNetRelay"), TEXT("QIRNOnline"),
								  TEXT("QIRNOverlayWidget"), TEXT("QIRNPauseWidget"), TEXT("QIRNPlayerState"), TEXT("QIRNPuppetAnim"), TEXT("QIRNPuppet"), TEXT("QIRNSoldier"), TEXT("QIRNTourWidget"), TEXT("QIRNUiAction"),
								  TEXT("QIRNUiBase"), TEXT("QIRNViewmodel"), TEXT("QIRNWebBridge"), TEXT("QIRNWebUi"), TEXT("QIRNWebUiOverlay")}))
		<< "built: " << TCHAR_TO_UTF8(*FString::Join(Built, TEXT(", ")));
	TArray<UObject*> Objects;
	// False leaves nested objects out: the list holds the package's direct children, not the
	// functions inside its classes.
	GetObjectsWithOuter(Package, Objects, false);
	std::set<std::string> Types;
	for (UObject* Object : Objects)
	{
		// The package also holds the classes' default objects, which are not fields and must not
		// count as types.
		if (Object->IsA(UField::StaticClass()))
		{
			Types.insert(TCHAR_TO_UTF8(*Object->GetName()));
		}
		if (UClass* Class = Cast<UClass>(Object))
		{
			EXPECT_TRUE(Class->IsNative());
			EXPECT_EQ(FindObject<UClass>(nullptr, *(FString(TEXT("/Script/QIRN_Dornvale.")) + Class->GetName())), Class);
		}
	}
	// There are 33 names here against 30 records above: EQIRNMove, QIRNFriend and QIRNInvite are
	// extra, since a record bears just its first type's name. The set sorts the names, so their
	// order in the package does not matter here.
	EXPECT_EQ(Types, (std::set<std::string>{"EQIRNMove", "QIRNAudio", "QIRNFxActor", "QIRNGadget", "QIRNGameState", "QIRNGraphics", "QIRNHudLibrary", "QIRNHudWidget", "QIRNLoadingCover",
								 "QIRNLobby", "QIRNMatch", "QIRNMatchController", "QIRNMatchHud", "QIRNMatchMode", "QIRNMenuWidget", "QIRNNetLibrary", "QIRNNetRelay", "QIRNOnline", "QIRNOverlayWidget",
								 "QIRNPauseWidget", "QIRNPlayerState", "QIRNPuppet", "QIRNPuppetAnim", "QIRNSoldier", "QIRNTourWidget", "QIRNUiAction", "QIRNUiBase", "QIRNViewmodel",
								 "QIRNWebBridge", "QIRNWebUi", "QIRNWebUiOverlay", "QIRNFriend", "QIRNInvite"})) << "the package holds exactly the module's reflected types";
}
