/*
 * Runs a walkthrough mode that clears a level of fighters, weapons, effects and interface so the
 * player can look around. SetActive closes open menus and makes the first HidePass; OnTick repeats
 * the pass while the mode is on, which catches whatever appears later. Each change is recorded in
 * the file-level lists, and Restore undoes exactly those and empties them. A change of world has
 * to go through Restore before the next pass, since the records belong to one world. RegisterInput
 * and UnregisterInput tie the mode to the UI application and the core ticker.
 */
#include "QIRNTour.h"

#include "Animation/SkeletalMeshActor.h"
#include "Blueprint/UserWidget.h"
#include "Components/DecalComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Particles/ParticleSystemComponent.h"
#include "QIRNLoadingCover.h"
#include "QIRNNetLibrary.h"
#include "QIRNNetRelay.h"
#include "QIRNOnline.h"
#include "QIRNOverlayWidget.h"
#include "QIRNTourInput.h"
#include "QIRNTourWidget.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

namespace
{
	// Class-name words of the actors that belong to a fight, searched in this order.
	const TCHAR* const HiddenClassWords[] = {TEXT("Weapon"), TEXT("Pickup"), TEXT("Projectile"), TEXT("Grenade"), TEXT("Explosion"), TEXT("Bullet"),
		TEXT("Impact"), TEXT("Tracer"), TEXT("Muzzle")};
	// The first-person arms of the content's pawns, and the engine's name of a character's body.
	const TCHAR* const FirstPersonMeshName = TEXT("FirstPersonMesh");
	const TCHAR* const BodyMeshName = TEXT("CharacterMesh0");
	constexpr int32 TourWidgetZOrder = 60;

	// One state for the whole process, not one for each world.
	bool bActive = false;
	// What the walkthrough changed, to be undone by Restore: only what it changed itself.
	TArray<TWeakObjectPtr<AActor>> HiddenActors;
	// Weak pointers, because the game may destroy a recorded object while the mode is on; Restore
	// skips those.
	TArray<TWeakObjectPtr<USceneComponent>> HiddenComponents;
	// Frozen actors with the time dilation they had.
	TMap<TWeakObjectPtr<AActor>, float> FrozenActors;
	TArray<TWeakObjectPtr<UPrimitiveComponent>> ShadowOffMeshes;
	TMap<TWeakObjectPtr<UUserWidget>, ESlateVisibility> WidgetVisibility;
	TWeakObjectPtr<UQIRNTourWidget> TourWidget;
	// Every player pawn whose damage the walkthrough switched off (the player may change pawns).
	TArray<TWeakObjectPtr<APawn>> DamageOffPawns;
	// The world of the latest pass. OnTick compares it with the current one to notice a level
	// change.
	TWeakObjectPtr<UWorld> HiddenWorld;
	TSharedPtr<FQIRNTourInput> InputProcessor;
	FTSTicker::FDelegateHandle TickerHandle;

	// Hides the component and each of its descendants that is not hidden yet, one by one, so that
	// restoring never shows one the game had hidden.
	void HideComponentTree(USceneComponent* Component)
	{
		TArray<USceneComponent*> Tree;
		Component->GetChildrenComponents(true, Tree);
		// GetChildrenComponents leaves out the component itself. Each one is set on its own
		// because SetHiddenInGame does not reach the children by default.
		Tree.Insert(Component, 0);
		for (USceneComponent* Each : Tree)
		{
			if (Each && !Each->bHiddenInGame)
			{
				Each->SetHiddenInGame(true);
				HiddenComponents.Add(Each);
			}
		}
	}

	// Without an owner the answer is bAllowNoOwner; with one, only the settings actor passes, so
	// effects carried by other actors are left to those actors.
	bool IsOwnedByNoneOrSettings(const UActorComponent* Component, const AWorldSettings* Settings, bool bAllowNoOwner)
	{
		const AActor* Owner = Component->GetOwner();
		return Owner ? Owner == Settings : bAllowNoOwner;
	}
}

namespace QIRNTour
{
	bool IsActive()
	{
		return bActive;
	}

	void Toggle()
	{
		SetActive(!bActive);
	}

	// Gives the first game or play-in-editor world whose first player controller is local. World
	// and controller come as a pair: both are set or both are null.
	UWorld* FindLocalGameWorld(APlayerController*& OutController)
	{
		OutController = nullptr;
		if (!GEngine)
		{
			return nullptr;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			UWorld* World = Context.World();
			if (!World || (Context.WorldType != EWorldType::Game && Context.WorldType != EWorldType::PIE))
			{
				continue;
			}
			APlayerController* Controller = World->GetFirstPlayerController();
			if (Controller && Controller->IsLocalController())
			{
				OutController = Controller;
				return World;
			}
		}
		return nullptr;
	}

	void HideActor(AActor* Actor)
	{
		// The check leaves alone what the game hid itself, and also keeps a repeated pass from
		// recording an actor it has already hidden.
		if (Actor && !Actor->IsHidden())
		{
			Actor->SetActorHiddenInGame(true);
			HiddenActors.Add(Actor);
		}
	}

	void FreezeActor(AActor* Actor)
	{
		// Without the test for zero a second pass would overwrite the stored dilation with 0 and
		// the actor would never thaw. A dilation of 1 is stored once; the next pass sees 0 and
		// does nothing. Null is accepted, as a pawn may have no controller.
		if (Actor && Actor->CustomTimeDilation != 0.0f)
		{
			FrozenActors.Add(Actor, Actor->CustomTimeDilation);
			Actor->CustomTimeDilation = 0.0f;
		}
	}

	// Made to be run again and again: each step skips what is already hidden, frozen or recorded.
	// It adds to the records of earlier passes, so those must be from the same world.
	void HidePass(UWorld* World, APlayerController* Controller)
	{
		HiddenWorld = World;
		if (!World)
		{
			return;
		}
		const bool bMenuMap = UQIRNOnline::IsMenuWorld(World);
		// Freezing and switching off damage are kept to a game played alone, since in a network
		// game the others play on; there the pass changes only what is seen. A menu map never
		// counts as solo.
		const bool bSolo = !bMenuMap && UQIRNNetLibrary::GetEffectiveNetMode(World) == NM_Standalone;
		APawn* PlayerPawn = Controller ? Controller->GetPawn() : nullptr;

		for (TActorIterator<AActor> It(World); It; ++It)
		{
			AActor* Actor = *It;
			if (Actor == PlayerPawn || Actor == Controller)
			{
				continue;
			}
			if (APawn* Pawn = Cast<APawn>(Actor))
			{
				HideActor(Pawn);
				if (bSolo)
				{
					FreezeActor(Pawn);
					// The controller has a dilation of its own, so stopping the pawn alone would
					// leave its controller ticking at full speed.
					FreezeActor(Pawn->GetController());
				}
				continue;
			}
			if (bMenuMap && Actor->IsA<ASkeletalMeshActor>())
			{
				HideActor(Actor);
				continue;
			}
			const FString ClassName = Actor->GetClass()->GetName();
			for (const TCHAR* Word : HiddenClassWords)
			{
				// Matches a word anywhere in the class name, so a class named WeaponPickup is
				// caught by Weapon and the search stops there.
				if (ClassName.Contains(Word, ESearchCase::IgnoreCase))
				{
					HideActor(Actor);
					// What the player's pawn owns is hidden but keeps its time, as that pawn is
					// not frozen either.
					if (bSolo && Actor->GetOwner() != PlayerPawn)
					{
						FreezeActor(Actor);
					}
					break;
				}
			}
		}

		if (PlayerPawn)
		{
			TArray<UPrimitiveComponent*> Primitives;
			PlayerPawn->GetComponents(Primitives);
			for (UPrimitiveComponent* Primitive : Primitives)
			{
				const FString Name = Primitive->GetName();
				if (Name.Equals(FirstPersonMeshName, ESearchCase::IgnoreCase))
				{
					HideComponentTree(Primitive);
				}
				else if (Name.Equals(BodyMeshName, ESearchCase::IgnoreCase) && Primitive->CastShadow)
				{
					Primitive->SetCastShadow(false);
					ShadowOffMeshes.Add(Primitive);
				}
			}
			// A pawn that was already immune is not recorded and so stays immune after Restore.
			if (bSolo && PlayerPawn->CanBeDamaged())
			{
				PlayerPawn->SetCanBeDamaged(false);
				DamageOffPawns.Add(PlayerPawn);
			}
		}

		// Free-standing effects belong to nobody or to the world's settings actor; decals only to
		// the latter.
		const AWorldSettings* Settings = World->GetWorldSettings();
		// The object iterator walks the objects of all worlds, hence the world test here and in
		// the loops below.
		for (TObjectIterator<UFXSystemComponent> It; It; ++It)
		{
			if (It->GetWorld() == World && IsOwnedByNoneOrSettings(*It, Settings, true) && !It->bHiddenInGame)
			{
				HideComponentTree(*It);
			}
		}
		for (TObjectIterator<UDecalComponent> It; It; ++It)
		{
			if (It->GetWorld() == World && Settings && IsOwnedByNoneOrSettings(*It, Settings, false) && !It->bHiddenInGame)
			{
				HideComponentTree(*It);
			}
		}

		for (TObjectIterator<UUserWidget> It; It; ++It)
		{
			UUserWidget* Widget = *It;
			// The walkthrough's own widget and the loading cover stay visible. A widget already
			// recorded is not touched again, which keeps its first visibility as the one to
			// restore.
			if (Widget->GetWorld() != World || !Widget->IsInViewport() || Widget->IsA<UQIRNTourWidget>() || Widget->IsA<UQIRNLoadingCover>()
				|| WidgetVisibility.Contains(Widget))
			{
				continue;
			}
			const ESlateVisibility Visibility = Widget->GetVisibility();
			// Widgets that were not showing are passed over, or Restore would have to tell them
			// apart.
			if (Visibility != ESlateVisibility::Collapsed && Visibility != ESlateVisibility::Hidden)
			{
				WidgetVisibility.Add(Widget, Visibility);
				Widget->SetVisibility(ESlateVisibility::Collapsed);
			}
		}

		// Makes the widget once for each world. If creation fails, TourWidget stays unset and the
		// next pass tries again.
		if (Controller && !(TourWidget.IsValid() && TourWidget->GetWorld() == World))
		{
			if (UQIRNTourWidget* Widget = CreateWidget<UQIRNTourWidget>(Controller))
			{
				Widget->AddToViewport(TourWidgetZOrder);
				TourWidget = Widget;
			}
		}
	}

	// Does not touch bActive, so OnTick can use it while the mode stays on. With empty records it
	// does nothing, which makes repeated calls harmless.
	void Restore()
	{
		for (const TWeakObjectPtr<AActor>& Actor : HiddenActors)
		{
			if (Actor.IsValid())
			{
				Actor->SetActorHiddenInGame(false);
			}
		}
		for (const TWeakObjectPtr<USceneComponent>& Component : HiddenComponents)
		{
			if (Component.IsValid())
			{
				Component->SetHiddenInGame(false);
			}
		}
		for (const TPair<TWeakObjectPtr<AActor>, float>& Frozen : FrozenActors)
		{
			if (Frozen.Key.IsValid())
			{
				// Dilation and widget visibility go back to stored values. The other records need
				// none, because only objects in the opposite state were taken in.
				Frozen.Key->CustomTimeDilation = Frozen.Value;
			}
		}
		for (const TWeakObjectPtr<UPrimitiveComponent>& Mesh : ShadowOffMeshes)
		{
			if (Mesh.IsValid())
			{
				Mesh->SetCastShadow(true);
			}
		}
		for (const TPair<TWeakObjectPtr<UUserWidget>, ESlateVisibility>& Entry : WidgetVisibility)
		{
			if (Entry.Key.IsValid())
			{
				Entry.Key->SetVisibility(Entry.Value);
			}
		}
		for (const TWeakObjectPtr<APawn>& Pawn : DamageOffPawns)
		{
			if (Pawn.IsValid())
			{
				Pawn->SetCanBeDamaged(true);
			}
		}
		if (TourWidget.IsValid())
		{
			TourWidget->RemoveFromParent();
		}
		// Emptied so that a later pass starts afresh and a second Restore cannot override what the
		// game has changed since.
		HiddenActors.Reset();
		HiddenComponents.Reset();
		FrozenActors.Reset();
		ShadowOffMeshes.Reset();
		WidgetVisibility.Reset();
		DamageOffPawns.Reset();
		TourWidget.Reset();
		HiddenWorld.Reset();
	}

	void ClearMenuOpenFlags(UWorld* World)
	{
		for (TObjectIterator<UUserWidget> It; It; ++It)
		{
			if (It->GetWorld() != World)
			{
				continue;
			}
			// Looks the flag up by name through reflection, so it reaches widgets of unrelated
			// classes; those without a boolean MenuOpen are skipped.
			if (const FBoolProperty* MenuOpen = CastField<FBoolProperty>(It->GetClass()->FindPropertyByName(TEXT("MenuOpen"))))
			{
				MenuOpen->SetPropertyValue_InContainer(*It, false);
			}
		}
	}

	void SetActive(bool bOn)
	{
		if (bOn == bActive)
		{
			return;
		}
		// Set even when no world is found; OnTick then makes the first pass once there is one.
		bActive = bOn;
		APlayerController* Controller = nullptr;
		UWorld* World = FindLocalGameWorld(Controller);
		if (!bOn)
		{
			Restore();
			return;
		}
		if (APawn* Pawn = Controller ? Controller->GetPawn() : nullptr)
		{
			const FBoolProperty* Aiming = CastField<FBoolProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("bAiming")));
			// An aim under way is released through the pawn's own handler, and only if its bAiming
			// is true. A pawn without such a property is left alone.
			if (Aiming && Aiming->GetPropertyValue_InContainer(Pawn))
			{
				UQIRNNetRelay::InvokeByName(Pawn, TEXT("OnAimReleased"));
			}
		}
		if (World)
		{
			// The flags are cleared before the overlays sync, so that the sync finds them already
			// false.
			ClearMenuOpenFlags(World);
			// The hiding pass collapses the overlays, and collapsed widgets do not tick: each closes
			// its pause menu now, unpausing a game played alone, so the player can walk.
			for (TObjectIterator<UQIRNOverlayWidget> It; It; ++It)
			{
				if (It->GetWorld() == World)
				{
					It->SyncMenuFlag();
				}
			}
			HidePass(World, Controller);
		}
	}

	bool OnTick(float DeltaTime)
	{
		if (!bActive)
		{
			return true;
		}
		APlayerController* Controller = nullptr;
		UWorld* World = FindLocalGameWorld(Controller);
		// HiddenWorld is weak and reads as null once its world is gone. Restoring first closes the
		// old records; the pass below then opens new ones for the current world.
		if (!World || World != HiddenWorld.Get())
		{
			Restore();
		}
		if (World)
		{
			HidePass(World, Controller);
		}
		// Returning true keeps the ticker registered, also while the mode is off.
		return true;
	}

	// May be called more than once. The two halves are checked apart, so if the UI application is
	// not up yet the ticker still starts and a later call adds the input processor.
	void RegisterInput()
	{
		if (!InputProcessor.IsValid() && FSlateApplication::IsInitialized())
		{
			InputProcessor = MakeShared<FQIRNTourInput>();
			FSlateApplication::Get().RegisterInputPreProcessor(InputProcessor, 0);
		}
		if (!TickerHandle.IsValid())
		{
			TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("QIRNTour"), 0.0f, &OnTick);
		}
	}

	void UnregisterInput()
	{
		// At shutdown the UI application may already be gone; then only the reference is dropped.
		if (InputProcessor.IsValid() && FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
		}
		InputProcessor.Reset();
		if (TickerHandle.IsValid())
		{
			FTSTicker::RemoveTicker(TickerHandle);
			TickerHandle.Reset();
		}
		// A capture left running would take a key pressed under the next game instance.
		CancelKeyCapture();
		// Set directly, because SetActive would return early when the mode is off, while Restore
		// is wanted here either way.
		bActive = false;
		Restore();
	}
}
