#pragma once

#include "Framework/Text/TextLayout.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

// A text in one font and colour, with an optional shadow (drawn under it at the shadow offset
// when the shadow colour is not transparent). With auto-wrap the text breaks at spaces into lines
// no wider than the width it was last painted at.
class STextBlock : public SWidget
{
public:
	struct FArguments
	{
		FArguments& Text(const FText& InText) { _Text = InText; return *this; }
		FArguments& Font(const FSlateFontInfo& InFont) { _Font = InFont; return *this; }
		FArguments& ColorAndOpacity(const FSlateColor& InColor) { _ColorAndOpacity = InColor; return *this; }
		FArguments& AutoWrapText(bool bInWrap) { _AutoWrapText = bInWrap; return *this; }
		FText _Text;
		FSlateFontInfo _Font;
		FSlateColor _ColorAndOpacity = FLinearColor::White;
		bool _AutoWrapText = false;
	};

	void Construct(const FArguments& InArgs);

	void SetText(const FText& InText) { Text = InText; }
	const FText& GetText() const { return Text; }
	void SetFont(const FSlateFontInfo& InFont) { Font = InFont; }
	const FSlateFontInfo& GetFont() const { return Font; }
	void SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; }
	const FSlateColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetShadowOffset(const FVector2D& InOffset) { ShadowOffset = InOffset; }
	const FVector2D& GetShadowOffset() const { return ShadowOffset; }
	void SetShadowColorAndOpacity(const FLinearColor& InColor) { ShadowColorAndOpacity = InColor; }
	const FLinearColor& GetShadowColorAndOpacity() const { return ShadowColorAndOpacity; }
	void SetAutoWrapText(bool bInWrap) { bAutoWrapText = bInWrap; }
	bool GetAutoWrapText() const { return bAutoWrapText; }
	void SetJustification(ETextJustify::Type InJustification) { Justification = InJustification; }

	// The lines the text is drawn in at a width (no limit at 0 or below).
	TArray<FString> GetLines(float WrapWidth) const;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	FVector2D Measure(const FString& Line) const;

	FText Text;
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
	bool bAutoWrapText = false;
	ETextJustify::Type Justification = ETextJustify::Left;
	mutable float LastPaintedWidth = 0.0f;
};
