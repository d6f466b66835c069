#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateBrush.h"
#include "Widgets/Images/SImage.h"
#include "Image.generated.h"

class UTexture2D;

// A brush, tinted by the colour and opacity.
UCLASS()
class UImage : public UWidget
{
	GENERATED_BODY()

public:
	UImage(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetBrush(const FSlateBrush& InBrush);
	const FSlateBrush& GetBrush() const { return Brush; }
	// The texture as the brush's resource; with bMatchSize the brush takes its size. Null leaves
	// the brush without a resource.
	void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);
	void SetColorAndOpacity(const FLinearColor& InColorAndOpacity);
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	// The image's desired size, whatever its brush's size.
	void SetDesiredSizeOverride(FVector2D DesiredSize);

private:
	FSlateBrush Brush;
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
