/*
 * Supplies the default font, regular or bold, in the asked size.
 */
#include "Styling/CoreStyle.h"

namespace
{
	TSharedPtr<const FCompositeFont> MakeDefaultFont(const TCHAR* File)
	{
		TSharedPtr<FStandaloneCompositeFont> Font = MakeShared<FStandaloneCompositeFont>();
		Font->DefaultTypeface.AppendFont(NAME_None, FString(TEXT("/usr/share/fonts/truetype/dejavu/")) + File, EFontHinting::Default,
			EFontLoadingPolicy::LazyLoad);
		return Font;
	}
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName TypefaceName, const float Size)
{
	// Each font is built on the first call and then shared by later ones.
	static const TSharedPtr<const FCompositeFont> Regular = MakeDefaultFont(TEXT("DejaVuSans.ttf"));
	static const TSharedPtr<const FCompositeFont> Bold = MakeDefaultFont(TEXT("DejaVuSans-Bold.ttf"));
	// Names other than Bold get the regular file, yet the asked name is passed on.
	const bool bBold = TypefaceName == FName(TEXT("Bold"));
	return FSlateFontInfo(bBold ? Bold : Regular, Size, TypefaceName);
}
