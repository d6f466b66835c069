// The game module's reflected surface as the engine, content, replication and the web page find it
// by name: classes, properties, functions, remote calls, structures, the enumeration, and the
// defaults the generated constructors give.

#include "Components/CanvasPanelSlot.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"
#include "QIRNGadget.h"
#include "QIRNGameState.h"
#include "QIRNGraphics.h"
#include "QIRNHudLibrary.h"
#include "QIRNHudWidget.h"
#include "QIRNLoadingCover.h"
#include "QIRNLobby.h"
#include "QIRNMatch.h"
#include "QIRNMatchController.h"
#include "QIRNMatchHud.h"
#include "QIRNMatchMode.h"
#include "QIRNMenuWidget.h"
#include "QIRNNetLibrary.h"
#include "QIRNNetRelay.h"
#include "QIRNOnline.h"
#include "QIRNOverlayWidget.h"
#include "QIRNPauseWidget.h"
#include "QIRNPlayerState.h"
#include "QIRNPuppet.h"
#include "QIRNPuppetAnim.h"
#include "QIRNSoldier.h"
#include "QIRNTourWidget.h"
#include "QIRNUiAction.h"
#include "QIRNUiBase.h"
#include "QIRNViewmodel.h"
#include "QIRNWebBridge.h"
#include "QIRNWebUi.h"
#include "ScriptMembers.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Net/UnrealNetwork.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The script package that holds the module's reflected types. Paths are built as this name, a dot
// and the type name, for example /Script/QIRN_Dornvale.QIRNLobby.
const TCHAR* const Package = TEXT("/Script/QIRN_Dornvale");

// These short names let the rows of the property table read like the specifiers in a declaration.
// An access name is part of every row, since the table is compared with the exact flags and each
// property has one access level.
constexpr EPropertyFlags Private = CPF_NativeAccessSpecifierPrivate;
constexpr EPropertyFlags Protected = CPF_NativeAccessSpecifierProtected;
constexpr EPropertyFlags Public = CPF_NativeAccessSpecifierPublic;
constexpr EPropertyFlags Transient = CPF_Transient;
// A single reference to an instanced object carries both bits. They come from the referenced class
// as well as from the declaration, so widgets and scene components have them, while textures,
// materials and most actors in the table do not.
constexpr EPropertyFlags Component = CPF_InstancedReference | CPF_ExportObject;
// An array of such references carries this bit itself, and its element property carries the two
// bits of Component. The property test checks the two levels separately.
constexpr EPropertyFlags Components = CPF_ContainsInstancedReference;
constexpr EPropertyFlags VisibleAnywhere = CPF_Edit | CPF_EditConst;
// Editable, but not on placed instances. In the table it is combined with BlueprintReadOnly for
// the two PvP limits and stands with Protected alone for SpawnProtectionSeconds.
constexpr EPropertyFlags EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance;
constexpr EPropertyFlags BlueprintReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// Marks the property as replicated. It does not by itself put the property in the list an actor
// gives to replication; the last test of the file checks that list.
constexpr EPropertyFlags Replicated = CPF_Net;

// The property flags a declaration decides; the rest are the engine's bookkeeping.
constexpr EPropertyFlags DeclaredPropertyFlags = CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance | CPF_DisableEditOnTemplate | CPF_BlueprintVisible |
												 CPF_BlueprintReadOnly | CPF_BlueprintAssignable | CPF_BlueprintCallable | CPF_Net | CPF_Transient | CPF_Config |
												 CPF_InstancedReference | CPF_ExportObject | CPF_PersistentInstance | CPF_ContainsInstancedReference |
												 CPF_AdvancedDisplay | CPF_NativeAccessSpecifierPublic | CPF_NativeAccessSpecifierProtected |
												 CPF_NativeAccessSpecifierPrivate;

// The function flags that the table decides. Bits outside this mask, such as FUNC_Native and
// FUNC_HasDefaults, are dropped before the comparison and tested on their own. Bits inside it must
// match exactly, so a function that gains FUNC_Const, for example, fails until its row says so.
constexpr EFunctionFlags DeclaredFunctionFlags = FUNC_Public | FUNC_Protected | FUNC_Private | FUNC_Static | FUNC_Const | FUNC_BlueprintCallable |
												 FUNC_BlueprintPure | FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast |
												 FUNC_Event;
// A pure function is callable too, so its row carries both bits. Writing FUNC_BlueprintPure alone
// would not match.
constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
constexpr EFunctionFlags StaticPublic = FUNC_Static | FUNC_Public;
constexpr EFunctionFlags PublicConst = FUNC_Public | FUNC_Const;
// Remote calls also count as events. Access is left out of these three names on purpose of the
// rows, which add Public or Protected: the relay's calls are protected, those of the game state
// and player state public.
constexpr EFunctionFlags ClientReliable = FUNC_Net | FUNC_NetClient | FUNC_NetReliable | FUNC_Event;
constexpr EFunctionFlags ServerReliable = FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_Event;
constexpr EFunctionFlags MulticastReliable = FUNC_Net | FUNC_NetMulticast | FUNC_NetReliable | FUNC_Event;

// A module class found by name, as content and travel options find it.
UClass* ModuleClass(const TCHAR* Name)
{
	// Classes register themselves in two steps, and the second may still be pending when a test is
	// the first to ask. Finishing it here makes the lookup independent of test order. An unknown
	// name gives null, so callers with a new name should assert on the result first.
	ProcessNewlyLoadedUObjects();
	return FindObject<UClass>(nullptr, *(FString(Package) + TEXT(".") + Name));
}

// The converted text lives in a temporary that ends with the expression, so it is copied into a
// std::string at once. The result can be streamed into a failure message or compared with the
// narrow strings of the tables.
std::string Utf8Of(const FString& Text) { return std::string(TCHAR_TO_UTF8(*Text)); }

// A parameter list as "Name: Type, ... -> Result", with "const T&" for constant references,
// "T&" for out references and "(advanced)" after advanced parameters.
std::string Signature(const UFunction* Function)
{
	std::string Params;
	std::string Result;
	// Parameters are properties of the function, visited in declaration order, and the return
	// value is one of them. ExcludeSuper keeps out the parameters of a function that this one
	// overrides.
	for (TFieldIterator<FProperty> It(Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		const std::string Type = Utf8Of(It->GetCPPType());
		// Tested before the reference forms, since a return value may carry the out flag as well.
		// The result is kept aside and appended last, so its place among the properties does not
		// matter.
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Result = " -> " + Type;
			continue;
		}
		std::string Written = Type;
		// Has to come before the out test. A constant reference can carry the out flag too and
		// would then be written as a plain T&, which would make "V: const FVector&" read "V:
		// FVector&".
		if (It->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm))
		{
			Written = "const " + Type + "&";
		}
		else if (It->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm))
		{
			Written = Type + "&";
		}
		else if (It->HasAnyPropertyFlags(CPF_ConstParm))
		{
			// Constness is not in the type text but in a flag. A pointer to a constant object
			// gives UObject* as its type, and this turns it into the "const UObject*" seen in the
			// WorldContextObject rows.
			Written = "const " + Type;
		}
		// The separator is written before every parameter but the first, so "Address: FString,
		// PlayerName: FString" has no comma at either end. The advanced mark follows the type,
		// after any reference sign.
		Params += (Params.empty() ? "" : ", ") + Utf8Of(It->GetName()) + ": " + Written + (It->HasAnyPropertyFlags(CPF_AdvancedDisplay) ? " (advanced)" : "");
	}
	// A function with a result and no parameters gives " -> FString" with its leading space, and
	// one with neither gives an empty string. The rows of the function table are spelled to match.
	return Params + Result;
}

// One expected class. The rows also steer the later tests: the properties and functions found on
// each class listed here are compared with the other two tables, so a class added to this one
// needs its property and function rows as well.
struct FClassRow
{
	const TCHAR* Name;
	const TCHAR* Super;
	// The two flags are not checked alike. Abstract must agree in both directions, while a row
	// without NotPlaceable makes no claim, because a class can take that flag over from its engine
	// base.
	EClassFlags Declared; // CLASS_Abstract and CLASS_NotPlaceable as the class declares them
	// The number of functions registered with a native thunk. It has to equal the number of rows
	// the class has in the function table: 4 callable and 3 remote ones give the relay's 7. Adding
	// a reflected function changes both places.
	int32 NativeFunctions;
};

// The module's classes but the listen-server HUD and the first-person ones.
const FClassRow Classes[] = {
	{TEXT("QIRNAudio"), TEXT("GameInstanceSubsystem"), CLASS_None, 1},
	{TEXT("QIRNGraphics"), TEXT("GameInstanceSubsystem"), CLASS_None, 0},
	{TEXT("QIRNOnline"), TEXT("GameInstanceSubsystem"), CLASS_None, 0},
	{TEXT("QIRNNetLibrary"), TEXT("BlueprintFunctionLibrary"), CLASS_None, 17},
	{TEXT("QIRNNetRelay"), TEXT("ActorComponent"), CLASS_None, 7},
	{TEXT("QIRNMatch"), TEXT("GameInstanceSubsystem"), CLASS_None, 0},
	{TEXT("QIRNMatchHud"), TEXT("UserWidget"), CLASS_None, 0},
	{TEXT("QIRNFxActor"), TEXT("Actor"), CLASS_NotPlaceable, 0},
	{TEXT("QIRNGadget"), TEXT("Actor"), CLASS_NotPlaceable, 0},
	{TEXT("QIRNMatchMode"), TEXT("GameModeBase"), CLASS_None, 0},
	{TEXT("QIRNMatchController"), TEXT("PlayerController"), CLASS_None, 0},
	{TEXT("QIRNSoldier"), TEXT("Character"), CLASS_None, 0},
	{TEXT("QIRNViewmodel"), TEXT("SceneComponent"), CLASS_None, 0},
	{TEXT("QIRNPuppet"), TEXT("Actor"), CLASS_NotPlaceable, 0},
	{TEXT("QIRNPuppetAnim"), TEXT("AnimInstance"), CLASS_None, 0},
	{TEXT("QIRNUiBase"), TEXT("UserWidget"), CLASS_Abstract, 0},
	{TEXT("QIRNUiAction"), TEXT("Object"), CLASS_None, 1},
	{TEXT("QIRNHudLibrary"), TEXT("BlueprintFunctionLibrary"), CLASS_None, 2},
	{TEXT("QIRNLoadingCover"), TEXT("QIRNUiBase"), CLASS_None, 0},
	{TEXT("QIRNLobby"), TEXT("Actor"), CLASS_NotPlaceable, 1},
	{TEXT("QIRNMenuWidget"), TEXT("QIRNUiBase"), CLASS_None, 3},
	{TEXT("QIRNOverlayWidget"), TEXT("QIRNUiBase"), CLASS_None, 0},
	{TEXT("QIRNPauseWidget"), TEXT("QIRNUiBase"), CLASS_None, 2},
	{TEXT("QIRNTourWidget"), TEXT("QIRNUiBase"), CLASS_None, 0},
	{TEXT("QIRNWebBridge"), TEXT("Object"), CLASS_None, 2},
	{TEXT("QIRNWebUi"), TEXT("GameInstanceSubsystem"), CLASS_None, 0},
	{TEXT("QIRNGameState"), TEXT("GameStateBase"), CLASS_None, 6},
	{TEXT("QIRNPlayerState"), TEXT("PlayerState"), CLASS_None, 5},
	{TEXT("QIRNHudWidget"), TEXT("QIRNUiBase"), CLASS_None, 0},
};

// One expected property. Rows of the same class must stand in declaration order, because they are
// compared as a sequence; the order of the classes among themselves is free.
struct FPropertyRow
{
	const TCHAR* Class;
	const TCHAR* Name;
	// Compared letter by letter with the type text that reflection gives, so wrappers and element
	// types count: "TObjectPtr<UImage>" does not match "UImage*".
	const char* Type;
	// The whole set of declared flags, not a minimum. A specifier too many fails just like one
	// that is missing.
	EPropertyFlags Flags;
};

// Every reflected property of those classes, in declaration order.
const FPropertyRow Properties[] = {
	{TEXT("QIRNAudio"), TEXT("Cache"), "TMap<FName, TObjectPtr<USoundBase>>", Private},
	{TEXT("QIRNAudio"), TEXT("Near"), "TObjectPtr<USoundAttenuation>", Private},
	{TEXT("QIRNAudio"), TEXT("Far"), "TObjectPtr<USoundAttenuation>", Private},
	{TEXT("QIRNAudio"), TEXT("Music"), "TObjectPtr<UAudioComponent>", Component | Private},
	{TEXT("QIRNAudio"), TEXT("Ambience"), "TObjectPtr<UAudioComponent>", Component | Private},
	{TEXT("QIRNMatchHud"), TEXT("Icons"), "TObjectPtr<UTexture2D>", Transient | Private},
	{TEXT("QIRNMatchHud"), TEXT("MapLayers"), "TArray<TObjectPtr<UTexture2D>>", Transient | Private},
	{TEXT("QIRNMatchHud"), TEXT("VignetteTex"), "TObjectPtr<UTexture2D>", Transient | Private},
	{TEXT("QIRNFxActor"), TEXT("Mesh"), "TObjectPtr<UStaticMeshComponent>", Transient | Component | Public},
	{TEXT("QIRNFxActor"), TEXT("Light"), "TObjectPtr<UPointLightComponent>", Transient | Component | Public},
	{TEXT("QIRNFxActor"), TEXT("Mid"), "TObjectPtr<UMaterialInstanceDynamic>", Transient | Public},
	{TEXT("QIRNGadget"), TEXT("Head"), "TObjectPtr<USceneComponent>", Transient | Component | Public},
	{TEXT("QIRNGadget"), TEXT("Rotors"), "TArray<TObjectPtr<UStaticMeshComponent>>", Transient | Components | Public},
	{TEXT("QIRNGadget"), TEXT("Ring"), "TObjectPtr<UDecalComponent>", Transient | Component | Public},
	{TEXT("QIRNGadget"), TEXT("RingMid"), "TObjectPtr<UMaterialInstanceDynamic>", Transient | Public},
	{TEXT("QIRNGadget"), TEXT("LampMid"), "TObjectPtr<UMaterialInstanceDynamic>", Transient | Public},
	{TEXT("QIRNSoldier"), TEXT("Camera"), "TObjectPtr<UCameraComponent>", VisibleAnywhere | Component | Public},
	{TEXT("QIRNSoldier"), TEXT("Viewmodel"), "TObjectPtr<UQIRNViewmodel>", VisibleAnywhere | Component | Public},
	{TEXT("QIRNViewmodel"), TEXT("Holder"), "TObjectPtr<USceneComponent>", Transient | Component | Private},
	{TEXT("QIRNViewmodel"), TEXT("MeshComps"), "TArray<TObjectPtr<UStaticMeshComponent>>", Transient | Components | Private},
	{TEXT("QIRNPuppet"), TEXT("Body"), "TObjectPtr<USkeletalMeshComponent>", VisibleAnywhere | Component | Public},
	{TEXT("QIRNPuppet"), TEXT("Gun"), "TObjectPtr<UStaticMeshComponent>", VisibleAnywhere | Component | Public},
	{TEXT("QIRNUiBase"), TEXT("Actions"), "TArray<TObjectPtr<UQIRNUiAction>>", Transient | Private},
	{TEXT("QIRNUiBase"), TEXT("RowActions"), "TArray<TObjectPtr<UQIRNUiAction>>", Transient | Private},
	{TEXT("QIRNLoadingCover"), TEXT("Status"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNLoadingCover"), TEXT("Bar"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNOverlayWidget"), TEXT("ToastBox"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNOverlayWidget"), TEXT("NoticeText"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNOverlayWidget"), TEXT("Pause"), "TObjectPtr<UQIRNPauseWidget>", Transient | Component | Private},
	{TEXT("QIRNTourWidget"), TEXT("HallName"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNTourWidget"), TEXT("HallWing"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNTourWidget"), TEXT("FactText"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNTourWidget"), TEXT("Hint"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("Vignette"), "TObjectPtr<UImage>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("CrossRoot"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("CrossBars"), "TArray<TObjectPtr<UCanvasPanelSlot>>", Transient | Components | Private},
	{TEXT("QIRNHudWidget"), TEXT("HitMarker"), "TObjectPtr<UImage>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ObjKicker"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ObjMain"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ObjSub"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ObjBar"), "TObjectPtr<USizeBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("NetChip"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("NetChipBox"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ScoreBox"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("ScorePanel"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HpValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HpName"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HpTrail"), "TObjectPtr<USizeBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HpBar"), "TObjectPtr<USizeBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HpFill"), "TObjectPtr<UBorder>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("WeaponPanel"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("WeaponName"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("AmmoValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("AmmoMax"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("AmmoWarn"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("Pips"), "TObjectPtr<UHorizontalBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("PromptBox"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("DownPanel"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndPanel"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndKicker"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndTitle"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndSub"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndStats"), "TObjectPtr<UHorizontalBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("EndPrompt"), "TObjectPtr<UHorizontalBox>", Transient | Component | Private},
	{TEXT("QIRNHudWidget"), TEXT("HudRoot"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("Switcher"), "TObjectPtr<UWidgetSwitcher>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("Backdrop"), "TObjectPtr<UImage>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("NameBox"), "TObjectPtr<UEditableTextBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("PassBox"), "TObjectPtr<UEditableTextBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("ConfirmBox"), "TObjectPtr<UEditableTextBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("ConfirmRow"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("LoginTitle"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("LoginError"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("LoginButtonLabel"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("ToggleLabel"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("LoginButton"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("WelcomeName"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FirstPlayButton"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("CodeBox"), "TObjectPtr<UEditableTextBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("MainMsg"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FriendsPanel"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FriendsCount"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FriendBox"), "TObjectPtr<UEditableTextBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FriendMsg"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("FriendsList"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("ToastBox"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("EosText"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("NoticeText"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QuickHideModal"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhKey"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhStatus"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhMainKey"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhSuggest"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhOther"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNMenuWidget"), TEXT("QhDone"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("Pages"), "TObjectPtr<UWidgetSwitcher>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("QuickHideKey"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("QuickHideMsg"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("PageTitle"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ModeLine"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ObjectiveTitle"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ObjectiveValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ObjectiveSub"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("Progress"), "TObjectPtr<USizeBox>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ScoreRows"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("CodeTitle"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("CodeText"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("CodeHint"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("FriendRows"), "TObjectPtr<UVerticalBox>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("FriendMsg"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("VolumeSlider"), "TObjectPtr<USlider>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("VolumeValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("MusicSlider"), "TObjectPtr<USlider>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("MusicValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("GraphicsValue"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("HintBar"), "TObjectPtr<UHorizontalBox>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("ResumeButton"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("LeaveConfirmButton"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("RestartConfirmButton"), "TObjectPtr<UButton>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("LeaveNote"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("RestartNav"), "TObjectPtr<UWidget>", Transient | Component | Private},
	{TEXT("QIRNPauseWidget"), TEXT("FriendsNavLabel"), "TObjectPtr<UTextBlock>", Transient | Component | Private},
	{TEXT("QIRNWebUi"), TEXT("Bridge"), "TObjectPtr<UQIRNWebBridge>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Room"), "TObjectPtr<ULevelStreamingDynamic>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Camera"), "TObjectPtr<ACameraActor>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Grade"), "TObjectPtr<APostProcessVolume>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Fog"), "TObjectPtr<AExponentialHeightFog>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Guards"), "TArray<TObjectPtr<ASkeletalMeshActor>>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Patrol"), "TObjectPtr<ASkeletalMeshActor>", Transient | Private},
	{TEXT("QIRNLobby"), TEXT("Torch"), "TObjectPtr<USpotLightComponent>", Transient | Component | Private},
	{TEXT("QIRNLobby"), TEXT("Moon"), "TObjectPtr<USpotLightComponent>", Transient | Component | Private},
	{TEXT("QIRNGameState"), TEXT("Mode"), "FString", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("TotalIntruders"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("IntrudersKilled"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("TeamDeaths"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("bMatchOver"), "bool", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("WinnerName"), "FString", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("MatchStartTime"), "float", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("MatchEndTime"), "float", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("TakenPickups"), "TArray<TObjectPtr<AActor>>", Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("PvPKillLimit"), "int32", EditDefaultsOnly | BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("PvPTimeLimit"), "float", EditDefaultsOnly | BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNGameState"), TEXT("SpawnProtectionSeconds"), "float", EditDefaultsOnly | Protected},
	{TEXT("QIRNPlayerState"), TEXT("IntruderKills"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNPlayerState"), TEXT("PlayerKills"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNPlayerState"), TEXT("Deaths"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNPlayerState"), TEXT("ShotsFired"), "int32", BlueprintReadOnly | Replicated | Public},
	{TEXT("QIRNPlayerState"), TEXT("ShotsHit"), "int32", BlueprintReadOnly | Replicated | Public},
};

// One expected function. Unlike properties, functions are sorted by name before the lists are
// compared, so the order of these rows carries no meaning.
struct FFunctionRow
{
	const TCHAR* Class;
	const TCHAR* Name;
	EFunctionFlags Flags;
	// Written in the form that Signature produces, including spaces and the advanced marks.
	const char* Signature;
};

// Adjacent string literals join at compile time, so a row can put its own parameters before this
// text and a result such as " -> bool" after it. The advanced mark belongs to each of the four
// payload parameters.
#define PAYLOAD "F: float (advanced), V: const FVector& (advanced), O: UObject* (advanced), B: bool (advanced)"
// The remote calls take the same payload, but without advanced marks and with the vector by value,
// so they need their own text. Target and function name are included because the three remote
// calls begin alike.
#define REMOTE_PAYLOAD "Target: UObject*, Function: FName, F: float, V: FVector, O: UObject*, B: bool"

// Every reflected function of those classes.
const FFunctionRow Functions[] = {
	{TEXT("QIRNAudio"), TEXT("OnBulletDestroyed"), FUNC_Private, "Bullet: AActor*"},
	{TEXT("QIRNNetLibrary"), TEXT("FindRelay"), StaticPublic | Pure, "Actor: AActor* -> UQIRNNetRelay*"},
	{TEXT("QIRNNetLibrary"), TEXT("GetJoinInfo"), StaticPublic | Pure, "WorldContextObject: const UObject* -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("GetLevelOption"), StaticPublic | Pure, "WorldContextObject: const UObject*, Key: FString, Default: FString -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("GetLocalIPs"), StaticPublic | Pure, " -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("GetNetModeName"), StaticPublic | Pure, "WorldContextObject: const UObject* -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("GetSavedJoinAddress"), StaticPublic | Pure, " -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("GetSavedPlayerName"), StaticPublic | Pure, " -> FString"},
	{TEXT("QIRNNetLibrary"), TEXT("HostGame"), StaticPublic | Callable, "WorldContextObject: const UObject*, Mode: FString, PlayerName: FString"},
	{TEXT("QIRNNetLibrary"), TEXT("IsHost"), StaticPublic | Pure, "WorldContextObject: const UObject* -> bool"},
	{TEXT("QIRNNetLibrary"), TEXT("JoinGame"), StaticPublic | Callable, "WorldContextObject: const UObject*, Address: FString, PlayerName: FString"},
	{TEXT("QIRNNetLibrary"), TEXT("LeaveToMenu"), StaticPublic | Callable, "WorldContextObject: const UObject*"},
	{TEXT("QIRNNetLibrary"), TEXT("MirrorToServer"), StaticPublic | Callable, "Caller: UObject*, Function: FName, " PAYLOAD " -> bool"},
	{TEXT("QIRNNetLibrary"), TEXT("PlaySolo"), StaticPublic | Callable, "WorldContextObject: const UObject*, PlayerName: FString"},
	{TEXT("QIRNNetLibrary"), TEXT("RestartMatch"), StaticPublic | Callable, "WorldContextObject: const UObject*"},
	{TEXT("QIRNNetLibrary"), TEXT("SendToServer"), StaticPublic | Callable, "Caller: UObject*, Function: FName, " PAYLOAD " -> bool"},
	{TEXT("QIRNNetLibrary"), TEXT("SetSavedJoinAddress"), StaticPublic | Callable, "Address: FString"},
	{TEXT("QIRNNetLibrary"), TEXT("SetSavedPlayerName"), StaticPublic | Callable, "Name: FString"},
	{TEXT("QIRNNetRelay"), TEXT("CallOnAll"), FUNC_Public | Callable, "Target: UObject*, Function: FName, " PAYLOAD},
	{TEXT("QIRNNetRelay"), TEXT("CallOnOwner"), FUNC_Public | Callable, "Target: UObject*, Function: FName, " PAYLOAD},
	{TEXT("QIRNNetRelay"), TEXT("CallOnServer"), FUNC_Public | Callable, "Target: UObject*, Function: FName, " PAYLOAD},
	{TEXT("QIRNNetRelay"), TEXT("InvokeByName"), StaticPublic | Callable, "Target: UObject*, Function: FName, " PAYLOAD " -> bool"},
	{TEXT("QIRNNetRelay"), TEXT("ClientCall"), FUNC_Protected | ClientReliable, REMOTE_PAYLOAD},
	{TEXT("QIRNNetRelay"), TEXT("MulticastCall"), FUNC_Protected | MulticastReliable, REMOTE_PAYLOAD},
	{TEXT("QIRNNetRelay"), TEXT("ServerCall"), FUNC_Protected | ServerReliable, REMOTE_PAYLOAD},
	{TEXT("QIRNUiAction"), TEXT("Fire"), FUNC_Public, ""},
	// The commit kind arrives as a byte (the engine layer's ETextCommit is not a reflected enumeration).
	{TEXT("QIRNMenuWidget"), TEXT("OnCodeCommitted"), FUNC_Private, "InText: const FText&, How: uint8"},
	{TEXT("QIRNMenuWidget"), TEXT("OnFriendCommitted"), FUNC_Private, "InText: const FText&, How: uint8"},
	{TEXT("QIRNMenuWidget"), TEXT("OnLoginCommitted"), FUNC_Private, "InText: const FText&, How: uint8"},
	{TEXT("QIRNPauseWidget"), TEXT("OnMusicChanged"), FUNC_Private, "Value: float"},
	{TEXT("QIRNPauseWidget"), TEXT("OnVolumeChanged"), FUNC_Private, "Value: float"},
	{TEXT("QIRNLobby"), TEXT("OnRoomLoaded"), FUNC_Private, ""},
	{TEXT("QIRNWebBridge"), TEXT("Call"), FUNC_Public, "Json: FString"},
	{TEXT("QIRNWebBridge"), TEXT("Hello"), FUNC_Public, " -> FString"},
	{TEXT("QIRNHudLibrary"), TEXT("GetButtonPrompts"), StaticPublic | Callable,
	 "WorldContextObject: const UObject*, Pawn: APawn*, Labels: TArray<FString>&, Icons: TArray<UTexture2D*>&"},
	{TEXT("QIRNHudLibrary"), TEXT("IsUsingGamepad"), StaticPublic | Pure, " -> bool"},
	{TEXT("QIRNGameState"), TEXT("GetMatchSeconds"), PublicConst | Pure, " -> float"},
	{TEXT("QIRNGameState"), TEXT("GetRankedPlayers"), PublicConst | Pure, " -> TArray<AQIRNPlayerState*>"},
	{TEXT("QIRNGameState"), TEXT("GetScoreboardText"), PublicConst | Pure, " -> FString"},
	{TEXT("QIRNGameState"), TEXT("IsPvP"), PublicConst | Pure, " -> bool"},
	{TEXT("QIRNGameState"), TEXT("MulticastDeath"), FUNC_Public | MulticastReliable, "Victim: ACharacter*"},
	{TEXT("QIRNGameState"), TEXT("OnAnyDamage"), FUNC_Protected,
	 "DamagedActor: AActor*, Damage: float, DamageType: const UDamageType*, InstigatedBy: AController*, DamageCauser: AActor*"},
	{TEXT("QIRNPlayerState"), TEXT("ClientHitMarker"), FUNC_Public | ClientReliable, "bKill: bool"},
	{TEXT("QIRNPlayerState"), TEXT("GetAccuracy"), PublicConst | Pure, " -> float"},
	{TEXT("QIRNPlayerState"), TEXT("GetHitMarkerAge"), PublicConst | Pure, " -> float"},
	{TEXT("QIRNPlayerState"), TEXT("ServerSetDisplayName"), FUNC_Public | ServerReliable, "Wanted: FString"},
	{TEXT("QIRNPlayerState"), TEXT("WasLastHitAKill"), PublicConst | Pure, " -> bool"},
};

#undef PAYLOAD
#undef REMOTE_PAYLOAD

}

TEST(ModuleReflection, ClassesNamesBasesAndSpecifiers)
{
	// A missing class ends the test at once, since the checks after it would use a null pointer.
	// The other checks go on, so one run reports every class that differs; the streamed name tells
	// which row it was.
	for (const FClassRow& Row : Classes)
	{
		UClass* Class = ModuleClass(Row.Name);
		ASSERT_NE(Class, nullptr) << Utf8Of(Row.Name);
		EXPECT_EQ(Class->GetName(), Row.Name);
		EXPECT_EQ(Class->GetPathName(), FString(Package) + TEXT(".") + Row.Name);
		ASSERT_NE(Class->GetSuperClass(), nullptr) << Utf8Of(Row.Name);
		EXPECT_EQ(Class->GetSuperClass()->GetName(), Row.Super) << Utf8Of(Row.Name);
		EXPECT_TRUE(Class->IsNative()) << Utf8Of(Row.Name);
		// Compared in both directions: a class that becomes abstract without its row saying so
		// fails too. QIRNUiBase is the one abstract row, and the classes derived from it must not
		// take the flag over.
		EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Abstract), (Row.Declared & CLASS_Abstract) != 0) << Utf8Of(Row.Name);
		// Tested in one direction. For a row without the flag nothing can be said here, because
		// the engine base may have it; the loop below compares three such classes with their
		// bases.
		if (Row.Declared & CLASS_NotPlaceable)
		{
			EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_NotPlaceable)) << Utf8Of(Row.Name);
		}
		EXPECT_EQ(Class->NativeFunctionLookupTable.Num(), Row.NativeFunctions) << Utf8Of(Row.Name) << ": native functions registered";
	}
	// Settings derived classes take over from their engine bases, declared by no module class.
	for (const TCHAR* Name : {TEXT("QIRNGameState"), TEXT("QIRNPlayerState"), TEXT("QIRNMatchController")})
	{
		// Asks for equality with the base, not for a fixed value, so the test does not depend on
		// which of these engine classes are placeable.
		EXPECT_EQ(ModuleClass(Name)->HasAnyClassFlags(CLASS_NotPlaceable), ModuleClass(Name)->GetSuperClass()->HasAnyClassFlags(CLASS_NotPlaceable))
			<< Utf8Of(Name);
	}
	EXPECT_FALSE(ModuleClass(TEXT("QIRNLoadingCover"))->HasAnyClassFlags(CLASS_NotPlaceable | CLASS_Abstract));

	// The travel option game=/Script/QIRN_Dornvale.QIRNMatchMode resolves to the match mode.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/QIRN_Dornvale.QIRNMatchMode")), AQIRNMatchMode::StaticClass());
	// The same class found by its short name inside the package, as opposed to a full path without
	// an outer. Both ways must end at the one class object that StaticClass returns.
	EXPECT_EQ(FindObject<UClass>(FindPackage(nullptr, Package), TEXT("QIRNMatchMode")), AQIRNMatchMode::StaticClass());
	EXPECT_EQ(NewObject<UQIRNUiBase>(), nullptr) << "the widget base is abstract";
}

TEST(ModuleReflection, PropertiesInDeclarationOrderWithTypesAndSpecifiers)
{
	// Filled while the rows are checked and read by the second loop, which therefore has to run
	// after the first. The first loop proves that each row exists on its class, the second that no
	// class has a property without a row.
	std::map<FString, std::vector<FString>> Declared;
	for (const FPropertyRow& Row : Properties)
	{
		Declared[Row.Class].push_back(Row.Name);
		UClass* Class = ModuleClass(Row.Class);
		ASSERT_NE(Class, nullptr) << Utf8Of(Row.Class);
		FProperty* Property = Class->FindPropertyByName(Row.Name);
		ASSERT_NE(Property, nullptr) << Utf8Of(Row.Class) << "." << Utf8Of(Row.Name);
		// The lookup by name also finds properties of base classes. Comparing the owner shows that
		// this class declares the property itself and has not merely inherited one of the same
		// name.
		EXPECT_EQ(Property->GetOwnerClass(), Class) << Utf8Of(Row.Name);
		EXPECT_EQ(Utf8Of(Property->GetCPPType()), Row.Type) << Utf8Of(Row.Class) << "." << Utf8Of(Row.Name);
		// Flags outside the mask are removed from the actual value first, so that bits the engine
		// sets for itself cannot disturb the comparison.
		EXPECT_EQ(Property->GetPropertyFlags() & DeclaredPropertyFlags, Row.Flags) << Utf8Of(Row.Class) << "." << Utf8Of(Row.Name);
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			// The array's own flag must agree with its elements. Rotors is an array of components,
			// so its element property needs both Component bits; MapLayers is an array of
			// textures, so it must not have them. HasAllPropertyFlags makes one bit alone count as
			// no.
			EXPECT_EQ(Array->Inner->HasAllPropertyFlags(Component), (Row.Flags & Components) != 0) << Utf8Of(Row.Name) << ": each element a component";
		}
	}
	for (const FClassRow& Row : Classes)
	{
		std::vector<FString> Own;
		for (TFieldIterator<FProperty> It(ModuleClass(Row.Name), EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Own.push_back(It->GetName());
		}
		// A class without property rows gets an empty list from the map here, so QIRNGraphics, for
		// example, passes only if it reflects no property of its own. Both sides are sequences,
		// which makes a changed order fail as well.
		EXPECT_EQ(Own, Declared[Row.Name]) << Utf8Of(Row.Name) << ": its reflected properties, in declaration order";
	}
}

TEST(ModuleReflection, FunctionsParametersResultsAndNetworkFlags)
{
	std::map<FString, std::vector<FString>> Declared;
	for (const FFunctionRow& Row : Functions)
	{
		Declared[Row.Class].push_back(Row.Name);
		UClass* Class = ModuleClass(Row.Class);
		ASSERT_NE(Class, nullptr) << Utf8Of(Row.Class);
		// Looks at this class alone. An override that lost its declaration would otherwise be
		// found on the base and seem to be present.
		UFunction* Function = Class->FindFunctionByName(Row.Name, EIncludeSuperFlag::ExcludeSuper);
		ASSERT_NE(Function, nullptr) << Utf8Of(Row.Class) << "::" << Utf8Of(Row.Name);
		EXPECT_EQ(Function->GetName(), Row.Name);
		EXPECT_EQ(Function->FunctionFlags & DeclaredFunctionFlags, Row.Flags) << Utf8Of(Row.Class) << "::" << Utf8Of(Row.Name);
		// FUNC_Native lies outside the compared mask, so it has its own check. Together with the
		// thunk pointer it shows that the function can be called by name into C++.
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_Native)) << Utf8Of(Row.Name);
		EXPECT_NE(Function->Func, nullptr) << Utf8Of(Row.Name) << ": its thunk is registered";
		EXPECT_EQ(Signature(Function), Row.Signature) << Utf8Of(Row.Class) << "::" << Utf8Of(Row.Name);
		// No remote call has a validation function.
		EXPECT_EQ(Class->FindFunctionByName(FName(FString(Row.Name) + TEXT("_Validate"))), nullptr);
	}
	for (const FClassRow& Row : Classes)
	{
		std::vector<FString> Own;
		for (TFieldIterator<UFunction> It(ModuleClass(Row.Name), EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Own.push_back(It->GetName());
		}
		// A copy, so that sorting leaves the collected rows as they are. Both lists are sorted
		// because the iterator's order over functions is not part of what is being tested; a
		// function missing on either side, or present twice, still shows as a difference.
		std::vector<FString> Expected = Declared[Row.Name];
		std::sort(Own.begin(), Own.end());
		std::sort(Expected.begin(), Expected.end());
		EXPECT_EQ(Own, Expected) << Utf8Of(Row.Name) << ": its reflected functions";
	}
}

TEST(ModuleReflection, RelayPayloadHasDefaultsForEveryCall)
{
	// The four public relay functions, the three remote ones and the two library functions that
	// share the payload of F, V, O and B. A new function with that payload has to be added here by
	// hand.
	const std::pair<UClass*, const TCHAR*> Calls[] = {
		{UQIRNNetRelay::StaticClass(), TEXT("CallOnAll")},		   {UQIRNNetRelay::StaticClass(), TEXT("CallOnOwner")},
		{UQIRNNetRelay::StaticClass(), TEXT("CallOnServer")},	   {UQIRNNetRelay::StaticClass(), TEXT("InvokeByName")},
		{UQIRNNetRelay::StaticClass(), TEXT("ClientCall")},		   {UQIRNNetRelay::StaticClass(), TEXT("MulticastCall")},
		{UQIRNNetRelay::StaticClass(), TEXT("ServerCall")},		   {UQIRNNetLibrary::StaticClass(), TEXT("MirrorToServer")},
		{UQIRNNetLibrary::StaticClass(), TEXT("SendToServer")},
	};
	for (const auto& [Class, Name] : Calls)
	{
		UFunction* Function = Class->FindFunctionByName(Name);
		ASSERT_NE(Function, nullptr) << Utf8Of(Name);
		// Says that the function has defaults at all. The loop below then asks for each payload
		// parameter, so a default given to just some of them is noticed.
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_HasDefaults)) << Utf8Of(Name);
		for (const TCHAR* Param : {TEXT("F"), TEXT("V"), TEXT("O"), TEXT("B")})
		{
			// The default is kept as text under a key made from the parameter's name, such as
			// CPP_Default_F. The check is that some text is there; its value is not compared.
			EXPECT_FALSE(Function->GetMetaData(*(FString(TEXT("CPP_Default_")) + Param)).IsEmpty()) << Utf8Of(Name) << " " << Utf8Of(Param);
		}
	}
}

TEST(ModuleReflection, StructuresAreRecordsCopiedWhole)
{
	// The row holds the structure itself, not its name, so no lookup can fail before the field is
	// reached. The type is compared as text, as in the property table.
	struct FFieldRow
	{
		UScriptStruct* Struct;
		const TCHAR* Name;
		const char* Type;
	};
	const FFieldRow Fields[] = {
		{FQIRNFriend::StaticStruct(), TEXT("Name"), "FString"},	 {FQIRNFriend::StaticStruct(), TEXT("Status"), "FString"},
		{FQIRNFriend::StaticStruct(), TEXT("Mode"), "FString"},	 {FQIRNFriend::StaticStruct(), TEXT("bOnline"), "bool"},
		{FQIRNFriend::StaticStruct(), TEXT("bHosting"), "bool"}, {FQIRNInvite::StaticStruct(), TEXT("Id"), "int32"},
		{FQIRNInvite::StaticStruct(), TEXT("From"), "FString"},	 {FQIRNInvite::StaticStruct(), TEXT("Mode"), "FString"},
	};
	std::map<FString, std::vector<FString>> Declared;
	for (const FFieldRow& Row : Fields)
	{
		Declared[Row.Struct->GetName()].push_back(Row.Name);
		FProperty* Property = Row.Struct->FindPropertyByName(Row.Name);
		ASSERT_NE(Property, nullptr) << Utf8Of(Row.Name);
		EXPECT_EQ(Utf8Of(Property->GetCPPType()), Row.Type) << Utf8Of(Row.Name);
		// The exact set of declared flags: readable from Blueprint, public, and nothing more. A
		// field marked editable or transient would fail.
		EXPECT_EQ(Property->GetPropertyFlags() & DeclaredPropertyFlags, BlueprintReadOnly | Public) << Utf8Of(Row.Name);
	}
	for (UScriptStruct* Struct : {FQIRNFriend::StaticStruct(), FQIRNInvite::StaticStruct()})
	{
		EXPECT_EQ(Struct->GetPathName(), FString(Package) + TEXT(".") + Struct->GetName());
		std::vector<FString> Own;
		// Without ExcludeSuper this would also visit the fields of a base structure, so the
		// comparison shows as well that the two records inherit no reflected fields. The order
		// must be that of the rows.
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Own.push_back(It->GetName());
		}
		EXPECT_EQ(Own, Declared[Struct->GetName()]) << Utf8Of(Struct->GetName());
	}
	EXPECT_EQ(FQIRNFriend::StaticStruct()->GetName(), TEXT("QIRNFriend"));
	EXPECT_EQ(FQIRNInvite::StaticStruct()->GetName(), TEXT("QIRNInvite"));
	EXPECT_EQ(FQIRNInvite::StaticStruct()->FindPropertyByName(TEXT("ReceivedAt")), nullptr) << "the arrival time is not reflected";

	// A new record is all empty; a copy made through reflection keeps the unreflected arrival time.
	FQIRNInvite Fresh;
	// The numbers are set to other values first, so that the zeros below can come only from
	// InitializeStruct. The strings are left empty, because the call constructs the record anew
	// over the old one without destroying it.
	Fresh.Id = 5;
	Fresh.ReceivedAt = 3.0;
	FQIRNInvite::StaticStruct()->InitializeStruct(&Fresh);
	EXPECT_EQ(Fresh.Id, 0);
	EXPECT_EQ(Fresh.ReceivedAt, 0.0);
	EXPECT_TRUE(Fresh.From.IsEmpty());
	FQIRNInvite Source;
	Source.Id = 41;
	Source.From = TEXT("Wren");
	Source.Mode = TEXT("pvp");
	Source.ReceivedAt = 812.25;
	FQIRNInvite Copy;
	// The copy goes through the structure's own C++ assignment. Copying property by property would
	// lose ReceivedAt, which has no property, and leave it at 0. The value 812.25 has an exact
	// binary form, so it can be compared for equality.
	FQIRNInvite::StaticStruct()->CopyScriptStruct(&Copy, &Source);
	EXPECT_EQ(Copy.Id, 41);
	EXPECT_EQ(Copy.From, TEXT("Wren"));
	EXPECT_EQ(Copy.Mode, TEXT("pvp"));
	EXPECT_EQ(Copy.ReceivedAt, 812.25);
	FQIRNFriend Friend;
	EXPECT_FALSE(Friend.bOnline || Friend.bHosting);
	EXPECT_TRUE(Friend.Name.IsEmpty() && Friend.Status.IsEmpty() && Friend.Mode.IsEmpty());
}

TEST(ModuleReflection, MoveEnumerationHasQualifiedNames)
{
	UEnum* Enum = StaticEnum<EQIRNMove>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetName(), TEXT("EQIRNMove"));
	EXPECT_EQ(Enum->GetPathName(), TEXT("/Script/QIRN_Dornvale.EQIRNMove"));
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	// One byte matters to whoever stores or sends the value as a byte; a wider underlying type
	// would change the layout.
	EXPECT_EQ(sizeof(EQIRNMove), 1u);
	// The numbers are part of the test. Inserting a move in the middle would shift the later ones
	// and fail here, even with all names still present.
	const std::pair<int64, const TCHAR*> Values[] = {{0, TEXT("Normal")}, {1, TEXT("Slide")}, {2, TEXT("Roll")}, {3, TEXT("Dive")}};
	for (const auto& [Value, Name] : Values)
	{
		// Names carry the enumeration's prefix in both directions, so value 2 gives
		// EQIRNMove::Roll and that full name gives 2 back. The display text is the short name
		// without the prefix.
		EXPECT_EQ(Enum->GetNameByValue(Value).ToString(), FString(TEXT("EQIRNMove::")) + Name);
		EXPECT_EQ(Enum->GetValueByName(FName(FString(TEXT("EQIRNMove::")) + Name)), Value);
		EXPECT_EQ(Enum->GetDisplayNameTextByValue(Value).ToString(), Name);
	}
	EXPECT_EQ(UEnum::GetValueAsString(EQIRNMove::Slide), TEXT("EQIRNMove::Slide"));
	// One past Dive. The enumeration has no entry at this value, not even a hidden last one.
	EXPECT_FALSE(Enum->IsValidEnumValue(4));
}

TEST(ModuleReflection, GeneratedConstructorsSetTheDefaults)
{
	// Read from the class default object, which the constructor has filled and no game code has
	// touched. New instances start from the same values, so a change to an initial value in a
	// constructor shows up in this test.
	const UQIRNMenuWidget* Menu = GetDefault<UQIRNMenuWidget>();
	EXPECT_EQ(Menu->LastPage, -1);
	EXPECT_EQ(Menu->CoverOpacity, 1.0f);
	EXPECT_TRUE(Menu->bFadeIn) << "code-built widgets fade in";
	EXPECT_EQ(Menu->Age, 0.0f);
	EXPECT_FALSE(Menu->bBindToRows);
	EXPECT_TRUE(Menu->HoverScaled.IsEmpty() && Menu->FocusMarkers.IsEmpty());
	EXPECT_FALSE(Menu->LastHovered.IsValid());

	EXPECT_EQ(GetDefault<UQIRNTourWidget>()->ShownHall, -2);

	const UQIRNHudWidget* Hud = GetDefault<UQIRNHudWidget>();
	EXPECT_EQ(Hud->TrailFrac, 1.0f) << "the trailing health bar shows the whole bar";
	EXPECT_EQ(Hud->LastHp, -1.0f) << "no health seen yet";
	EXPECT_EQ(Hud->PipCount, -1) << "no ammunition pips drawn yet";
	EXPECT_EQ(Hud->RefreshTimer, 0.0f);
	EXPECT_FALSE(Hud->bEndShown) << "the end panel is not shown";
	// Goes over the reflected references instead of naming them, so widgets added later are
	// covered without a change here. Arrays are a different kind of property and are not visited,
	// which is why CrossBars has its own check after the loop.
	for (TFieldIterator<FObjectProperty> It(UQIRNHudWidget::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		EXPECT_EQ(It->GetObjectPropertyValue_InContainer(Hud), nullptr) << TCHAR_TO_UTF8(*It->GetName()) << ": every widget reference null";
	}
	// Reached by name through reflection, since the member is private.
	EXPECT_TRUE(MemberRef<TArray<TObjectPtr<UCanvasPanelSlot>>>(Hud, TEXT("CrossBars")).IsEmpty());

	const UQIRNLoadingCover* Cover = GetDefault<UQIRNLoadingCover>();
	EXPECT_EQ(Cover->Elapsed, 0.0f);
	EXPECT_EQ(Cover->FadeTime, -1.0f);
	EXPECT_FALSE(Cover->bInputBlocked);

	const UQIRNOnline* Online = GetDefault<UQIRNOnline>();
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::Initial);
	EXPECT_TRUE(Online->bKeepToken);
	EXPECT_EQ(Online->EosState, EQIRNEosState::None);

	const UQIRNWebUi* WebUi = GetDefault<UQIRNWebUi>();
	EXPECT_EQ(WebUi->View, TEXT("menu"));
	EXPECT_FALSE(WebUi->bVisible || WebUi->bPageReady || WebUi->bUnavailable);
	EXPECT_EQ(WebUi->CreatedAt, 0.0);
	EXPECT_EQ(WebUi->MatchStateTimer, 0.0);
	EXPECT_EQ(WebUi->PadRepeatTimer, 0.0f);
	EXPECT_TRUE(WebUi->HeldPadButton.IsEmpty() && WebUi->InviteSignature.IsEmpty());
	EXPECT_FALSE(WebUi->Browser.IsValid() || WebUi->PadInput.IsValid() || WebUi->AttachedWorld.IsValid());

	const UQIRNPuppetAnim* Anim = GetDefault<UQIRNPuppetAnim>();
	EXPECT_EQ(Anim->Speed, 0.0f);
	EXPECT_FALSE(Anim->bCrouched || Anim->bInAir || Anim->bRifleStance || Anim->bDead);
	// The one state flag of this group that starts out set; the four before it start cleared.
	EXPECT_TRUE(Anim->bAiming);
	EXPECT_EQ(Anim->AimPitch, 0.0f);
	EXPECT_EQ(Anim->FireTime, 0.0f);
	// Both layers start at full weight, so a pose is not blended in from nothing on the first
	// update.
	EXPECT_EQ(Anim->BaseLayer.Alpha, 1.0f);
	EXPECT_EQ(Anim->UpperLayer.Alpha, 1.0f);
	EXPECT_EQ(Anim->BaseBlendDuration, 0.2f);
	EXPECT_EQ(Anim->UpperBlendDuration, 0.2f);
	EXPECT_EQ(Anim->BasePlayRate, 1.0f);
	EXPECT_EQ(Anim->DeathTime, 0.0f);

	// A button clicked before a callable is bound does nothing.
	UQIRNUiAction* Action = NewObject<UQIRNUiAction>();
	EXPECT_FALSE(static_cast<bool>(Action->Callback));
	// Goes through the reflected function, the way a click reaches it. Null is allowed for the
	// parameters because Fire has none and returns nothing. The call must neither crash nor leave
	// a callback behind.
	Action->ProcessEvent(Action->FindFunction(TEXT("Fire")), nullptr);
	EXPECT_FALSE(static_cast<bool>(Action->Callback));
}

TEST(ModuleReflection, CallsWithoutSeparateFunctionsThroughTheirThunks)
{
	// Actors need a world to be spawned in, so a small one is built for this test. The harness is
	// a local declared before the actors, and they are used only while it exists.
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	UWorld* World = Harness.World();
	ASSERT_NE(World, nullptr);

	AQIRNPlayerState* Player = World->SpawnActor<AQIRNPlayerState>(AQIRNPlayerState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Player, nullptr);
	// Holding the addresses of the members lets one loop check that all five start at zero before
	// any of them is written.
	for (int32* Counter : {&Player->IntruderKills, &Player->PlayerKills, &Player->Deaths, &Player->ShotsFired, &Player->ShotsHit})
	{
		EXPECT_EQ(*Counter, 0);
	}
	// Builds a parameter block from the function's reflected signature, runs the function with it
	// and reads the result from the block under the name ReturnValue. This goes through the thunk,
	// not a direct C++ call, so the registration is tested along with the result. The name must
	// exist on the object, as the function is not checked for null here.
	const auto CallFloat = [](UObject* Object, const TCHAR* Name) {
		FReflectedParms Parms(Object->FindFunction(Name));
		Object->ProcessEvent(Parms.Function(), Parms.Raw());
		return Parms.Get<float>(TEXT("ReturnValue"));
	};
	// The same steps for a bool. The type asked of Get has to fit the return property, hence two
	// helpers.
	const auto CallBool = [](UObject* Object, const TCHAR* Name) {
		FReflectedParms Parms(Object->FindFunction(Name));
		Object->ProcessEvent(Parms.Function(), Parms.Raw());
		return Parms.Get<bool>(TEXT("ReturnValue"));
	};
	// With no shots fired the function must return zero and not divide by zero.
	EXPECT_EQ(CallFloat(Player, TEXT("GetAccuracy")), 0.0f) << "never fired";
	Player->ShotsFired = 3;
	Player->ShotsHit = 1;
	// The order of the operations shows in the last digit. 1 * 100 / 3 rounds to 33.333332 in
	// single precision, whereas 1 / 3 first and then * 100 gives 33.333336. A rewrite that looks
	// equal would therefore fail, both here and for 2 of 3 below.
	EXPECT_EQ(CallFloat(Player, TEXT("GetAccuracy")), 33.333332f) << "hits times 100, then divided by shots, in single precision";
	Player->ShotsHit = 2;
	EXPECT_EQ(CallFloat(Player, TEXT("GetAccuracy")), 66.666664f);
	EXPECT_FALSE(CallBool(Player, TEXT("WasLastHitAKill")));
	const float Age = CallFloat(Player, TEXT("GetHitMarkerAge"));
	EXPECT_GE(Age, 1000.0f) << "the last hit lies 1000 s before the start of world time";
	// The age is 1000 s plus the world time at the call. World time is read again here, so the
	// bound allows one more second instead of asking for an exact value.
	EXPECT_LT(Age, 1000.0f + static_cast<float>(World->GetTimeSeconds()) + 1.0f);

	AQIRNGameState* State = World->SpawnActor<AQIRNGameState>(AQIRNGameState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(State, nullptr);
	// The comparison ignores case but trims nothing: "PvP" counts, "pvp " with a trailing space
	// does not. An empty mode is not PvP, so a state whose mode was never set takes the other
	// branch.
	const std::pair<const TCHAR*, bool> Modes[] = {{TEXT("pvp"), true}, {TEXT("PvP"), true}, {TEXT("PVP"), true}, {TEXT(""), false}, {TEXT("pve"), false}, {TEXT("pvp "), false}};
	for (const auto& [Mode, bPvP] : Modes)
	{
		State->Mode = Mode;
		EXPECT_EQ(CallBool(State, TEXT("IsPvP")), bPvP) << Utf8Of(Mode);
	}
}

TEST(ModuleReflection, OnlyLiveSubsystemsTick)
{
	// The three classes inherit from FTickableGameObject beside their subsystem base, so the
	// pointers are converted to that type. The names are carried along for the messages, since the
	// interface gives none here.
	const std::pair<const char*, const FTickableGameObject*> Defaults[] = {
		{"QIRNAudio", GetDefault<UQIRNAudio>()}, {"QIRNMatch", GetDefault<UQIRNMatch>()}, {"QIRNWebUi", GetDefault<UQIRNWebUi>()}};
	for (const auto& [Name, Default] : Defaults)
	{
		// A class default object is built like any other instance, so it could end up being ticked
		// along with the live ones. Both answers have to refuse: the tick type and the question
		// whether it can tick now.
		EXPECT_FALSE(Default->IsTickable()) << Name << ": the class default object never ticks";
		EXPECT_EQ(Default->GetTickableTickType(), ETickableTickType::Never) << Name;
	}

	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_NE(Harness.World(), nullptr);
	// These subsystems belong to the game instance, so the live ones exist only once the harness
	// has built a world with one. A subsystem that was not created comes back as null and stays
	// null when converted, so the assertion in the loop still catches it.
	UGameInstance* GameInstance = Harness.World()->GetGameInstance();
	ASSERT_NE(GameInstance, nullptr);
	const std::pair<const char*, const FTickableGameObject*> Live[] = {{"QIRNAudio", GameInstance->GetSubsystem<UQIRNAudio>()},
																	   {"QIRNMatch", GameInstance->GetSubsystem<UQIRNMatch>()},
																	   {"QIRNWebUi", GameInstance->GetSubsystem<UQIRNWebUi>()}};
	for (const auto& [Name, Subsystem] : Live)
	{
		ASSERT_NE(Subsystem, nullptr) << Name;
		EXPECT_TRUE(Subsystem->IsTickable()) << Name;
	}
}

TEST(ModuleReflection, ReplicatedPropertiesAreListedForTheirWholeLife)
{
	// The names that each class itself replicates, the same as its rows with Replicated in the
	// property table. SpawnProtectionSeconds is missing here because it has no such flag. Sets are
	// used, so the order of registration does not matter.
	const std::pair<const AActor*, std::set<std::string>> Cases[] = {
		{GetDefault<AQIRNGameState>(),
		 {"Mode", "TotalIntruders", "IntrudersKilled", "TeamDeaths", "bMatchOver", "WinnerName", "MatchStartTime", "MatchEndTime", "TakenPickups",
		  "PvPKillLimit", "PvPTimeLimit"}},
		{GetDefault<AQIRNPlayerState>(), {"IntruderKills", "PlayerKills", "Deaths", "ShotsFired", "ShotsHit"}},
	};
	for (const auto& [Default, Expected] : Cases)
	{
		TArray<FLifetimeProperty> Lifetime;
		// The flag on a property and this list are two separate things, and replication needs
		// both. The function fills the list for the whole actor, base classes included.
		Default->GetLifetimeReplicatedProps(Lifetime);
		std::set<std::string> Own;
		for (const FLifetimeProperty& Entry : Lifetime)
		{
			ASSERT_NE(Entry.Property, nullptr);
			// Drops what the engine bases add, so the expected sets name the module's own
			// properties and do not depend on the engine's.
			if (Entry.Property->GetOwnerClass() == Default->GetClass())
			{
				// Catches the opposite slip to a missing entry: a property that is listed but was
				// not declared as replicated.
				EXPECT_TRUE(Entry.Property->HasAnyPropertyFlags(CPF_Net)) << Utf8Of(Entry.Property->GetName());
				Own.insert(Utf8Of(Entry.Property->GetName()));
			}
		}
		EXPECT_EQ(Own, Expected) << Utf8Of(Default->GetClass()->GetName());
	}
}
