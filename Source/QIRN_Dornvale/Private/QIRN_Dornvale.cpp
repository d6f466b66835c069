#include "QIRN_Dornvale.h"

#include "Modules/ModuleManager.h"
#include "UObject/CodeGenHelpers.h"

// The script package of the module's reflected types, and the order in which the headers'
// registration records are built, each named by the first type it declares.
static UECodeGen_Private::FRegisterCompiledInPackage Z_CompiledInDeferPackage_UPackage__Script_QIRN_Dornvale(
	TEXT("/Script/QIRN_Dornvale"),
	{TEXT("QIRNAudio"),		  TEXT("QIRNFxActor"),	   TEXT("QIRNGadget"),		  TEXT("QIRNGameState"),	TEXT("QIRNGraphics"),
	 TEXT("QIRNHudLibrary"),  TEXT("QIRNHudWidget"),	   TEXT("QIRNLoadingCover"),  TEXT("QIRNLobby"),		TEXT("QIRNMatchHud"),
	 TEXT("QIRNMatchMode"),	  TEXT("QIRNMatchController"), TEXT("QIRNMatch"),		  TEXT("QIRNMenuWidget"),	TEXT("QIRNNetLibrary"),
	 TEXT("QIRNNetRelay"),	  TEXT("QIRNOnline"),		   TEXT("QIRNOverlayWidget"), TEXT("QIRNPauseWidget"),	TEXT("QIRNPlayerState"),
	 TEXT("QIRNPuppetAnim"),  TEXT("QIRNPuppet"),		   TEXT("QIRNSoldier"),		  TEXT("QIRNTourWidget"),	TEXT("QIRNUiAction"),
	 TEXT("QIRNUiBase"),	  TEXT("QIRNViewmodel"),	   TEXT("QIRNWebBridge"),	  TEXT("QIRNWebUi")});

const FName NAME_QIRNPuppet(TEXT("QIRNPuppet"));

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, QIRN_Dornvale, "QIRN_Dornvale");
