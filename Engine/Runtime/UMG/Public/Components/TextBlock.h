/*
 * Declares the text widget, whose look is set and read back property by property on the STextBlock
 * that the base class holds as MyWidget.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Widgets/Text/STextBlock.h"
#include "TextBlock.generated.h"

// A text in a font and colour, with a shadow and optional wrapping.
UCLASS()
class UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UTextBlock(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetText(const FText& InText);
	FText GetText() const;
	void SetFont(const FSlateFontInfo& InFontInfo);
	const FSlateFontInfo& GetFont() const;
	void SetColorAndOpacity(const FSlateColor& InColorAndOpacity);
	const FSlateColor& GetColorAndOpacity() const;
	void SetShadowOffset(const FVector2D& InShadowOffset);
	const FVector2D& GetShadowOffset() const;
	void SetShadowColorAndOpacity(const FLinearColor& InShadowColorAndOpacity);
	const FLinearColor& GetShadowColorAndOpacity() const;
	void SetAutoWrapText(bool bInAutoTextWrap);
	bool GetAutoWrapText() const;
	void SetJustification(ETextJustify::Type InJustification);

private:
	// Unchecked cast and dereference: the constructor has to put an STextBlock in MyWidget before
	// any accessor can use this.
	STextBlock& Slate() const { return static_cast<STextBlock&>(*MyWidget); }
};
