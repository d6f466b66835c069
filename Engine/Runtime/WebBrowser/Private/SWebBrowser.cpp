/*
 * Shows a browser window as a Slate widget: Paint draws the window's texture, and the input
 * handlers translate Slate events into calls on the window. Construct obtains that window once,
 * and the methods that need it check for it first, so a widget without one draws nothing and
 * leaves input unhandled. Paint also records the geometry and pixel size it was given; the size
 * sets the page's viewport, and the geometry is what FWebBrowserFocusInput hands back to the mouse
 * handlers while this widget has the focus.
 */
#include "SWebBrowser.h"

#include "Engine/Texture2D.h"
#include "InputCoreTypes.h"
#include "IWebBrowserSingleton.h"
#include "Styling/SlateBrush.h"
#include "WebBrowserFocusInput.h"
#include "WebBrowserModule.h"

void SWebBrowser::Construct(const FArguments& InArgs)
{
	bThumbNavigation = InArgs._SupportsThumbMouseButtonNavigation;
	IWebBrowserSingleton* Singleton = IWebBrowserModule::IsAvailable() ? IWebBrowserModule::Get().GetSingleton() : nullptr;
	// Without the module or its singleton the widget stays valid but has no window.
	if (!Singleton)
	{
		return;
	}
	FCreateBrowserWindowSettings Settings;
	Settings.InitialURL = InArgs._InitialURL;
	Settings.bUseTransparency = InArgs._SupportsTransparency;
	Settings.BackgroundColor = InArgs._BackgroundColor;
	Settings.BrowserFrameRate = InArgs._BrowserFrameRate;
	BrowserWindow = Singleton->CreateBrowserWindow(Settings);
	if (BrowserWindow.IsValid())
	{
		BrowserWindow->OnLoadError = InArgs._OnLoadError;
		BrowserWindow->OnConsoleMessage = InArgs._OnConsoleMessage;
		BrowserWindow->OnBeforeBrowse = InArgs._OnBeforeNavigation;
	}
}

// With no window the URL is dropped, not kept for later; scripts and bindings below are treated
// the same way.
void SWebBrowser::LoadURL(FString NewURL)
{
	if (BrowserWindow.IsValid())
	{
		BrowserWindow->LoadURL(NewURL);
	}
}

FString SWebBrowser::GetUrl() const
{
	return BrowserWindow.IsValid() ? BrowserWindow->GetUrl() : FString();
}

void SWebBrowser::ExecuteJavascript(const FString& ScriptText)
{
	if (BrowserWindow.IsValid())
	{
		BrowserWindow->ExecuteJavascript(ScriptText);
	}
}

void SWebBrowser::BindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	if (BrowserWindow.IsValid())
	{
		BrowserWindow->BindUObject(Name, Object, bIsPermanent);
	}
}

void SWebBrowser::UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	if (BrowserWindow.IsValid())
	{
		BrowserWindow->UnbindUObject(Name, Object, bIsPermanent);
	}
}

int32 SWebBrowser::Paint(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId) const
{
	if (!BrowserWindow.IsValid())
	{
		return LayerId;
	}
	// Kept for events that arrive through the input preprocessor, which carry no widget geometry.
	PaintedGeometry = AllottedGeometry;
	const FVector2D Size = AllottedGeometry.GetAbsoluteSize();
	// The page is laid out in real pixels, with at least one in each direction: 799.6 by 600.2
	// becomes 800 by 600, and a collapsed 0 by 0 becomes 1 by 1.
	const FIntPoint Pixels(FMath::Max(1, FMath::RoundToInt(Size.X)), FMath::Max(1, FMath::RoundToInt(Size.Y)));
	// The window is told only about changes, not on every paint. This comes before the texture
	// test so that the page gets its size even when there is no picture yet.
	if (Pixels != PaintedSize)
	{
		PaintedSize = Pixels;
		BrowserWindow->SetViewportSize(Pixels);
	}
	UTexture2D* Texture = BrowserWindow->GetTexture();
	if (!Texture || Texture->GetSizeX() <= 0 || Texture->GetSizeY() <= 0)
	{
		return LayerId;
	}
	FSlateBrush Brush;
	Brush.DrawAs = ESlateBrushDrawType::Image;
	Brush.SetResourceObject(Texture);
	// The brush has the texture's own size while the box covers the allotted geometry, so a
	// picture made for the previous size is stretched to fit until a new one arrives.
	Brush.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush);
	return LayerId;
}

// Converts a screen position to page pixels, the unit Paint uses for the viewport. With a local
// size of 400 by 300 and scale 2, local (100, 50) becomes (200, 100). The right and bottom edges
// are outside, so X = 400 is refused. On false OutPosition is left untouched; on true the window
// is known to exist, which is why callers use it without another check.
bool SWebBrowser::ToPage(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent, FVector2D& OutPosition) const
{
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const FVector2D& Size = MyGeometry.GetLocalSize();
	if (!BrowserWindow.IsValid() || Local.X < 0.0 || Local.Y < 0.0 || Local.X >= Size.X || Local.Y >= Size.Y)
	{
		return false;
	}
	OutPosition = Local * static_cast<double>(MyGeometry.Scale);
	return true;
}

// Press and release share this path, so both map a button in the same way. A button not named
// below counts as the left one.
FReply SWebBrowser::MouseButton(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent, bool bDown)
{
	FVector2D Position;
	if (!ToPage(MyGeometry, MouseEvent, Position))
	{
		return FReply::Unhandled();
	}
	const FKey& Button = MouseEvent.GetEffectingButton();
	EWebBrowserMouseButton PageButton = EWebBrowserMouseButton::Left;
	if (Button == EKeys::RightMouseButton)
	{
		PageButton = EWebBrowserMouseButton::Right;
	}
	else if (Button == EKeys::MiddleMouseButton)
	{
		PageButton = EWebBrowserMouseButton::Middle;
	}
	else if (Button == EKeys::ThumbMouseButton || Button == EKeys::ThumbMouseButton2)
	{
		const bool bBack = Button == EKeys::ThumbMouseButton;
		// Navigation happens on the press only, or one click would move two steps. Both halves are
		// reported as handled even with navigation off, and the page is not sent thumb buttons.
		if (bThumbNavigation && bDown)
		{
			bBack ? BrowserWindow->GoBack() : BrowserWindow->GoForward();
		}
		return FReply::Handled();
	}
	bDown ? BrowserWindow->OnMouseButtonDown(Position, PageButton) : BrowserWindow->OnMouseButtonUp(Position, PageButton);
	return FReply::Handled();
}

FReply SWebBrowser::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseButton(MyGeometry, MouseEvent, true);
}

FReply SWebBrowser::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseButton(MyGeometry, MouseEvent, false);
}

FReply SWebBrowser::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	FVector2D Position;
	if (!ToPage(MyGeometry, MouseEvent, Position))
	{
		// Unhandled lets the event go on to whatever lies outside the page.
		return FReply::Unhandled();
	}
	BrowserWindow->OnMouseMove(Position);
	return FReply::Handled();
}

FReply SWebBrowser::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	FVector2D Position;
	if (!ToPage(MyGeometry, MouseEvent, Position))
	{
		return FReply::Unhandled();
	}
	BrowserWindow->OnMouseWheel(Position, MouseEvent.GetWheelDelta());
	return FReply::Handled();
}

FReply SWebBrowser::OnKeyDown(const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	// Gamepad keys and mouse buttons are left to the rest of the application, even while the page
	// has the focus.
	if (!BrowserWindow.IsValid() || Key.IsGamepadKey() || Key.IsMouseButton())
	{
		return FReply::Unhandled();
	}
	if (Key == EKeys::LeftShift || Key == EKeys::RightShift)
	{
		// Remembered between events because it picks the case of typed letters: the A key types
		// "A" while this is set and "a" otherwise.
		bShiftDown = true;
	}
	// The key event goes out before its character, and a repeated key passes here again, so
	// holding a letter types it repeatedly.
	BrowserWindow->OnKeyDown(Key.GetFName(), InKeyEvent.IsRepeat());
	// Letters, digits and the space bar also type their character.
	const FString Name = Key.ToString();
	if (Name.Len() == 1 && FChar::IsAlnum(Name[0]))
	{
		BrowserWindow->OnKeyChar(bShiftDown ? FChar::ToUpper(Name[0]) : FChar::ToLower(Name[0]));
	}
	else if (Key == EKeys::SpaceBar)
	{
		BrowserWindow->OnKeyChar(TEXT(' '));
	}
	else
	{
		// Digit keys have names such as "Seven", which the one-character test above misses. The
		// table order gives the value: Seven is at index 7, and '0' + 7 is '7'.
		static const FKey Digits[] = {EKeys::Zero, EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six, EKeys::Seven, EKeys::Eight, EKeys::Nine};
		for (int32 Digit = 0; Digit < 10; ++Digit)
		{
			if (Key == Digits[Digit])
			{
				BrowserWindow->OnKeyChar(static_cast<TCHAR>('0' + Digit));
			}
		}
	}
	// Keys that type nothing are consumed as well, so they do not also act elsewhere while the
	// page has the focus.
	return FReply::Handled();
}

FReply SWebBrowser::OnKeyUp(const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	if (!BrowserWindow.IsValid() || Key.IsGamepadKey() || Key.IsMouseButton())
	{
		return FReply::Unhandled();
	}
	if (Key == EKeys::LeftShift || Key == EKeys::RightShift)
	{
		bShiftDown = false;
	}
	BrowserWindow->OnKeyUp(Key.GetFName());
	return FReply::Handled();
}

void SWebBrowser::SetKeyboardFocus(bool bFocused)
{
	if (bFocused)
	{
		FWebBrowserFocusInput::Focus(AsShared());
	}
	else if (HasKeyboardFocus())
	{
		FWebBrowserFocusInput::Focus(nullptr);
	}
}

bool SWebBrowser::HasKeyboardFocus() const
{
	// There is a single focus holder, so comparing addresses is enough; the result is false when
	// nothing is focused.
	return FWebBrowserFocusInput::GetFocused().Get() == this;
}
