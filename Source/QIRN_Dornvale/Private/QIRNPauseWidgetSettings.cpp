/*
 * Builds the pause menu's settings page and carries out the changes made on it. BuildSettingsPage
 * reads the current values to set up two volume sliders, the graphics buttons and the quick-hide
 * key row. The slider handlers and button actions then pass a change on and update the text beside
 * it. Master volume is written to the user settings file here and applied from there, while music,
 * graphics and the key go through UQIRNAudio, UQIRNGraphics and QIRNTour. Choosing a key takes two
 * steps: BeginQuickHideCapture starts the capture, and OnKeyCaptureResult shows how it ended.
 */
#include "QIRNPauseWidget.h"

#include "AudioDevice.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNAudio.h"
#include "QIRNGraphics.h"
#include "QIRNTour.h"

namespace
{
	// QIRNPlayerSettings keeps its values in the same section of the same file, so a new key must
	// not be called Sensitivity, InvertY, FieldOfView or Killcam.
	const TCHAR* const SettingsSection = TEXT("QIRN");
	const TCHAR* const MasterVolumeKey = TEXT("MasterVolume");
	constexpr float DefaultMasterVolume = 1.0f;
	// The highest graphics level; BuildSettingsPage leaves it out when ray tracing can't be used.
	constexpr int32 RayTracingLevel = 3;

	// The saved master volume as read: 1 when missing, the number its text starts with (0 for
	// text that is no number), 1 for a value that is not finite.
	float ReadMasterVolume()
	{
		FString Text;
		if (!GConfig || !GConfig->GetString(SettingsSection, MasterVolumeKey, Text, GGameUserSettingsIni))
		{
			return DefaultMasterVolume;
		}
		const float Volume = FCString::Atof(*Text);
		return FMath::IsFinite(Volume) ? Volume : DefaultMasterVolume;
	}

	// Rounds to a whole percent, so 0.35 reads 35% even when the float lies slightly below it.
	FString PercentText(float Value)
	{
		return FString::Printf(TEXT("%d%%"), FMath::RoundToInt(Value * 100.0f));
	}
}

// Takes the volume from the settings file, not from an argument, so a new value has to be stored
// before this call. A stored 1.7 is applied as 1. Without a world or an audio device nothing
// happens.
void UQIRNPauseWidget::ApplyMasterVolume(const UObject* WorldContextObject)
{
	const float Volume = ReadMasterVolume();
	const UWorld* World = WorldContextObject && GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	if (!World)
	{
		return;
	}
	FAudioDeviceHandle Device = World->GetAudioDevice();
	if (Device.IsValid())
	{
		Device->SetTransientPrimaryVolume(FMath::Clamp(Volume, 0.0f, 1.0f));
	}
}

// Lays out a slider with a percent label and returns the box that holds both. The two widgets are
// handed back through the reference arguments, so that the change handler can find the label
// later. Handler is looked up by name and must be a UFUNCTION of this class taking one float.
UWidget* UQIRNPauseWidget::MakeSliderRow(float Value, FName Handler, TObjectPtr<USlider>& OutSlider, TObjectPtr<UTextBlock>& OutLabel)
{
	USizeBox* Holder = WidgetTree->ConstructWidget<USizeBox>();
	Holder->SetMaxDesiredWidth(620.0f);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
	Holder->SetContent(Row);

	OutSlider = WidgetTree->ConstructWidget<USlider>();
	// Set before the handler is bound, so the starting value can't reach a handler that writes to
	// a label not made yet.
	OutSlider->SetValue(Value);
	// On the slider's default range of 0 to 1 this makes 20 steps from end to end.
	OutSlider->SetStepSize(0.05f);
	OutSlider->SetSliderBarColor(FLinearColor(1.0f, 1.0f, 1.0f, 0.25f));
	OutSlider->SetSliderHandleColor(QIRNUiColors::Accent);
	FScriptDelegate Delegate;
	Delegate.BindUFunction(this, Handler);
	OutSlider->OnValueChanged.AddUnique(Delegate);
	UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(OutSlider);
	SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	SliderSlot->SetVerticalAlignment(VAlign_Center);

	USizeBox* LabelBox = WidgetTree->ConstructWidget<USizeBox>();
	// A fixed width keeps the slider from changing length as the text goes from 5% to 100%.
	LabelBox->SetWidthOverride(90.0f);
	OutLabel = MakeText(PercentText(Value), 22, QIRNUiColors::Accent, true, 0, false);
	LabelBox->SetContent(OutLabel);
	UHorizontalBoxSlot* LabelSlot = Row->AddChildToHorizontalBox(LabelBox);
	LabelSlot->SetPadding(FMargin(24.0f, 0.0f, 0.0f, 0.0f));
	LabelSlot->SetVerticalAlignment(VAlign_Center);
	return Holder;
}

UVerticalBox* UQIRNPauseWidget::BuildSettingsPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	auto Heading = [this, Page](const TCHAR* Text) { AddToBox(Page, MakeText(Text, 12, QIRNUiColors::Muted, true, 200, false), 10.0f, false); };

	Heading(TEXT("MASTER VOLUME"));
	// The handler name is plain text, so renaming OnVolumeChanged or OnMusicChanged means changing
	// it here too; the compiler won't notice a mismatch.
	AddToBox(Page, MakeSliderRow(ReadMasterVolume(), FName(TEXT("OnVolumeChanged")), VolumeSlider, VolumeValue), 30.0f, false);
	Heading(TEXT("MUSIC"));
	AddToBox(Page, MakeSliderRow(UQIRNAudio::GetMusicVolume(), FName(TEXT("OnMusicChanged")), MusicSlider, MusicValue), 30.0f, false);

	Heading(TEXT("GRAPHICS"));
	UHorizontalBox* Levels = WidgetTree->ConstructWidget<UHorizontalBox>();
	// With ray tracing the loop makes four buttons, for levels 0 to 3; without it three, for
	// levels 0 to 2.
	const int32 TopLevel = UQIRNGraphics::CanUseRayTracing() ? RayTracingLevel : RayTracingLevel - 1;
	for (int32 Level = 0; Level <= TopLevel; ++Level)
	{
		// Level is captured by value, so a button keeps its own number after the loop has moved
		// on.
		UButton* Button = MakeButton(UQIRNGraphics::GetLevelName(Level), EQIRNButtonStyle::Normal, [this, Level]() { SelectGraphicsLevel(Level); });
		Levels->AddChildToHorizontalBox(Button)->SetPadding(FMargin(0.0f, 0.0f, 10.0f, 0.0f));
	}
	AddToBox(Page, Levels, 10.0f, false);
	GraphicsValue = MakeText(FString(), 16, QIRNUiColors::Accent, true, 0, true);
	// SetGraphicsValue writes to GraphicsValue, so the text block must already exist at this
	// point.
	SetGraphicsValue(UQIRNGraphics::GetLevel());
	AddToBox(Page, GraphicsValue, 26.0f, false);

	Heading(TEXT("QUICK-HIDE KEY"));
	UHorizontalBox* KeyRow = WidgetTree->ConstructWidget<UHorizontalBox>();
	UBorder* Chip = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.07f), FMargin(14.0f, 4.0f, 14.0f, 5.0f), 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.45f));
	QuickHideKey = MakeText(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()), 20, QIRNUiColors::Accent, true, 40, false);
	Chip->SetContent(QuickHideKey);
	KeyRow->AddChildToHorizontalBox(Chip)->SetVerticalAlignment(VAlign_Center);
	KeyRow->AddChildToHorizontalBox(MakeButton(TEXT("CHANGE"), EQIRNButtonStyle::Normal, [this]() { BeginQuickHideCapture(); }))
		->SetPadding(FMargin(14.0f, 0.0f, 0.0f, 0.0f));
	AddToBox(Page, KeyRow, 8.0f, false);
	QuickHideMsg = MakeText(TEXT("One press switches to a plain museum walkthrough (you can still walk around); press it again to come back."), 14,
		QIRNUiColors::Muted, false, 0, true);
	AddToBox(Page, QuickHideMsg, 26.0f, false);
	AddToBox(Page,
		MakeText(TEXT("Saved on this PC and applied straight away. Use the arrow keys or the D-pad to adjust it with a keyboard or controller."), 14,
			QIRNUiColors::Muted, false, 0, true),
		0.0f, false);
	return Page;
}

// Stores the value first because ApplyMasterVolume reads it back from the config; in the other
// order the previous volume would be applied. The flush puts each change on disk at once.
void UQIRNPauseWidget::OnVolumeChanged(float Value)
{
	if (GConfig)
	{
		GConfig->SetFloat(SettingsSection, MasterVolumeKey, Value, GGameUserSettingsIni);
		GConfig->Flush(false, GGameUserSettingsIni);
	}
	ApplyMasterVolume(GetWorld());
	VolumeValue->SetText(FText::FromString(PercentText(Value)));
}

// Writes nothing to the config itself: UQIRNAudio receives the value, and BuildSettingsPage asks
// it for the volume again.
void UQIRNPauseWidget::OnMusicChanged(float Value)
{
	UQIRNAudio::SetMusicVolume(this, Value);
	MusicValue->SetText(FText::FromString(PercentText(Value)));
}

// Changes the text alone and leaves the graphics untouched, which lets BuildSettingsPage use it to
// show the current level.
void UQIRNPauseWidget::SetGraphicsValue(int32 Level)
{
	GraphicsValue->SetText(FText::FromString(UQIRNGraphics::GetLevelName(Level) + TEXT("  -  ") + UQIRNGraphics::GetLevelDescription(Level)));
}

void UQIRNPauseWidget::SelectGraphicsLevel(int32 Level)
{
	UQIRNGraphics::SetLevel(Level);
	SetGraphicsValue(Level);
}

void UQIRNPauseWidget::BeginQuickHideCapture()
{
	QuickHideKey->SetText(FText::FromString(TEXT("PRESS A KEY...")));
	QuickHideMsg->SetText(FText::FromString(TEXT("Press the new key (Esc to keep the old one).")));
	QuickHideMsg->SetColorAndOpacity(FSlateColor(QIRNUiColors::Muted));
	TWeakObjectPtr<UQIRNPauseWidget> Self(this);
	// The answer comes through a callback, by which time the menu may be closed; the weak pointer
	// then turns it into a no-op.
	QIRNTour::BeginKeyCapture([Self](bool bOk, const FString& Message) {
		if (UQIRNPauseWidget* Widget = Self.Get())
		{
			Widget->OnKeyCaptureResult(bOk, Message);
		}
	});
}

// Handles three outcomes. Success shows the new key and "Saved."; a failure without a message
// brings back the label of the key in force and empties the line. A failure with a message counts
// as refused: the text appears in the Bad colour and the chip keeps its prompt.
void UQIRNPauseWidget::OnKeyCaptureResult(bool bOk, const FString& Message)
{
	const bool bRefused = !bOk && !Message.IsEmpty();
	if (!bRefused)
	{
		QuickHideKey->SetText(FText::FromString(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey())));
	}
	QuickHideMsg->SetText(FText::FromString(bOk ? TEXT("Saved.") : Message));
	QuickHideMsg->SetColorAndOpacity(FSlateColor(bRefused ? QIRNUiColors::Bad : QIRNUiColors::Good));
}
