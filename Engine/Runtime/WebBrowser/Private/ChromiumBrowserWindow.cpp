/*
 * Drives one Chromium page over its DevTools session and shows it in a texture. Open creates and
 * attaches the page target; Attached then sets the session up and releases the commands that
 * Command queued until then. Input, scripts and navigation go out as commands, while HandleEvent
 * takes in what the page reports: navigations to approve, calls to bound objects, console output
 * and screencast frames. Frames are only stored on arrival, and Tick decodes the latest at a
 * limited rate. Answers can outlive the window, so their callbacks test a weak pointer before
 * using it.
 */
#include "ChromiumBrowserWindow.h"

#include "ChromiumBrowserSingleton.h"
#include "Dom/JsonValue.h"
#include "Engine/Texture2D.h"
#include "HAL/PlatformTime.h"
#include "ImageUtils.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	// The one binding of each session; the page's proxies send every call through it.
	const TCHAR* const BindingName = TEXT("__ueWebBindingCall");

	// Defines window.ue.<name> for each name of the JSON array %s: a proxy whose functions send
	// {id, object, method, args} through the binding and answer a promise that the game settles
	// through window.ue.__settle. Argument values travel as texts.
	const TCHAR* const BindingScriptFormat = TEXT(
		"(function(names){"
		"var send=window.%s;if(typeof send!=='function')return;"
		"var ue=window.ue||(window.ue={});"
		"if(!ue.__settle){var pending={},next=1;"
		"Object.defineProperty(ue,'__settle',{value:function(a){var p=pending[a.id];if(!p)return;delete pending[a.id];if(a.ok)p[0](a.value);else p[1](new Error('call refused'));}});"
		"Object.defineProperty(ue,'__call',{value:function(object,method,args){return new Promise(function(resolve,reject){var id=next++;pending[id]=[resolve,reject];"
		"send(JSON.stringify({id:id,object:object,method:method,args:Array.prototype.map.call(args,function(v){return typeof v==='string'?v:JSON.stringify(v);})}));});}});}"
		"names.forEach(function(name){ue[name]=new Proxy({},{get:function(t,m){if(typeof m!=='string'||m==='then')return undefined;"
		"return function(){return ue.__call(name,m,arguments);};}});});"
		"})(%s)");

	// Condensed JSON, which is also a valid JavaScript expression: quotes and backslashes come out
	// escaped, so the text can be placed straight into a script.
	FString ToJsonText(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	FString ToJsonText(const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		FString Text;
		FJsonSerializer::Serialize(Array, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	// Collects six bits per character and emits a byte whenever eight are there. For "TWFu" the
	// values are 19, 22, 5 and 46; after two of them Bits is 1238 and Count 12, so the first byte
	// is 1238 >> 4 = 77, and the next two are 97 and 110. Padding ends the loop, and any other
	// character outside the alphabet, white space included, fails the decode. Empty input returns
	// false too. After a failure Out may hold the bytes decoded so far.
	bool DecodeBase64(const FString& Text, TArray<uint8>& Out)
	{
		Out.Reset();
		uint32 Bits = 0;
		int32 Count = 0;
		for (const TCHAR Char : Text)
		{
			int32 Value = -1;
			if (Char >= 'A' && Char <= 'Z') Value = Char - 'A';
			else if (Char >= 'a' && Char <= 'z') Value = Char - 'a' + 26;
			else if (Char >= '0' && Char <= '9') Value = Char - '0' + 52;
			else if (Char == '+') Value = 62;
			else if (Char == '/') Value = 63;
			else if (Char == '=') break;
			else return false;
			// Old bits fall off the top of the 32, which does no harm: at most six are still
			// unused when the next six come in.
			Bits = (Bits << 6) | static_cast<uint32>(Value);
			Count += 6;
			if (Count >= 8)
			{
				Count -= 8;
				Out.Add(static_cast<uint8>((Bits >> Count) & 0xFF));
			}
		}
		return Out.Num() > 0;
	}

	// A keyboard key for the page: DOM key value, DOM code and Windows key code.
	struct FPageKey
	{
		const TCHAR* EngineName;
		const TCHAR* Key;
		const TCHAR* Code;
		int32 KeyCode;
	};

	// Searched by engine name, before the rules for letters and digits. Both shift keys share a
	// key value and key code 16, so only the DOM code tells them apart.
	const FPageKey PageKeys[] = {
		{TEXT("Enter"), TEXT("Enter"), TEXT("Enter"), 13},
		{TEXT("Escape"), TEXT("Escape"), TEXT("Escape"), 27},
		{TEXT("Tab"), TEXT("Tab"), TEXT("Tab"), 9},
		{TEXT("BackSpace"), TEXT("Backspace"), TEXT("Backspace"), 8},
		{TEXT("Delete"), TEXT("Delete"), TEXT("Delete"), 46},
		{TEXT("SpaceBar"), TEXT(" "), TEXT("Space"), 32},
		{TEXT("Left"), TEXT("ArrowLeft"), TEXT("ArrowLeft"), 37},
		{TEXT("Up"), TEXT("ArrowUp"), TEXT("ArrowUp"), 38},
		{TEXT("Right"), TEXT("ArrowRight"), TEXT("ArrowRight"), 39},
		{TEXT("Down"), TEXT("ArrowDown"), TEXT("ArrowDown"), 40},
		{TEXT("Home"), TEXT("Home"), TEXT("Home"), 36},
		{TEXT("End"), TEXT("End"), TEXT("End"), 35},
		{TEXT("LeftShift"), TEXT("Shift"), TEXT("ShiftLeft"), 16},
		{TEXT("RightShift"), TEXT("Shift"), TEXT("ShiftRight"), 16},
		{TEXT("LeftControl"), TEXT("Control"), TEXT("ControlLeft"), 17},
		{TEXT("LeftAlt"), TEXT("Alt"), TEXT("AltLeft"), 18},
	};

	// The index is the digit, so the order matters.
	const TCHAR* const DigitNames[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};

	// Fills the key's fields; false for a key the page has no name for.
	bool DescribeKey(FName Key, FJsonObject& Out)
	{
		const FString Name = Key.ToString();
		for (const FPageKey& Each : PageKeys)
		{
			if (Name == Each.EngineName)
			{
				Out.SetStringField(TEXT("key"), Each.Key);
				Out.SetStringField(TEXT("code"), Each.Code);
				Out.SetNumberField(TEXT("windowsVirtualKeyCode"), Each.KeyCode);
				return true;
			}
		}
		// Letters need no table: "A" gives key "a", code "KeyA" and key code 65. The key value is
		// lower case even with shift held; the typed character itself goes through OnKeyChar.
		if (Name.Len() == 1 && FChar::IsAlpha(Name[0]))
		{
			const TCHAR Upper = FChar::ToUpper(Name[0]);
			Out.SetStringField(TEXT("key"), FString::Chr(FChar::ToLower(Upper)));
			Out.SetStringField(TEXT("code"), FString(TEXT("Key")) + FString::Chr(Upper));
			Out.SetNumberField(TEXT("windowsVirtualKeyCode"), Upper);
			return true;
		}
		for (int32 Digit = 0; Digit < 10; ++Digit)
		{
			if (Name == DigitNames[Digit])
			{
				Out.SetStringField(TEXT("key"), FString::FromInt(Digit));
				Out.SetStringField(TEXT("code"), FString::Printf(TEXT("Digit%d"), Digit));
				// "Seven" gives key "7", code "Digit7" and key code 48 + 7 = 55.
				Out.SetNumberField(TEXT("windowsVirtualKeyCode"), '0' + Digit);
				return true;
			}
		}
		return false;
	}

	const TCHAR* ButtonName(EWebBrowserMouseButton Button)
	{
		switch (Button)
		{
		case EWebBrowserMouseButton::Middle:
			return TEXT("middle");
		case EWebBrowserMouseButton::Right:
			return TEXT("right");
		case EWebBrowserMouseButton::Back:
			return TEXT("back");
		case EWebBrowserMouseButton::Forward:
			return TEXT("forward");
		case EWebBrowserMouseButton::Left:
			// Left shares the final return, which also covers a value outside the enum.
			break;
		}
		return TEXT("left");
	}
}

FChromiumBrowserWindow::FChromiumBrowserWindow(FChromiumBrowserSingleton& InOwner, const FCreateBrowserWindowSettings& InSettings)
	: Owner(InOwner), Settings(InSettings)
{
	Texture = NewObject<UTexture2D>(GetTransientPackage(), UTexture2D::StaticClass(), NAME_None, RF_Transient);
	// Rooted because this class is not a UObject whose references the garbage collector follows;
	// the destructor takes it off the root set again.
	Texture->AddToRoot();
}

FChromiumBrowserWindow::~FChromiumBrowserWindow()
{
	if (!TargetId.IsEmpty())
	{
		// Sent on the browser's own session, as the target was created there. TargetId is known
		// only once Target.createTarget has answered.
		TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
		Params->SetStringField(TEXT("targetId"), TargetId);
		Owner.Send(FString(), TEXT("Target.closeTarget"), Params);
	}
	if (Texture)
	{
		Texture->RemoveFromRoot();
	}
}

// Needs a shared pointer to this window already, and is meant to run once. Each step waits for the
// previous answer, because attaching needs the target id and everything later needs the session
// id.
void FChromiumBrowserWindow::Open()
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	// Starts blank so that the binding and the navigation check can be in place before a real
	// address loads.
	Params->SetStringField(TEXT("url"), TEXT("about:blank"));
	TWeakPtr<FChromiumBrowserWindow> Weak = AsShared();
	Owner.Send(FString(), TEXT("Target.createTarget"), Params, [this, Weak](const TSharedPtr<FJsonObject>& Result, const FString& Error)
	{
		// The answer may come after the window is gone, so the weak pointer is tested before any
		// member is touched.
		if (!Weak.IsValid())
		{
			return;
		}
		if (!Result.IsValid())
		{
			OnLoadError.ExecuteIfBound();
			return;
		}
		TargetId = Result->GetStringField(TEXT("targetId"));
		TSharedPtr<FJsonObject> Attach = MakeShared<FJsonObject>();
		Attach->SetStringField(TEXT("targetId"), TargetId);
		// Flat mode puts the session id on each message of the one connection, which is what the
		// singleton routes events by.
		Attach->SetBoolField(TEXT("flatten"), true);
		Owner.Send(FString(), TEXT("Target.attachToTarget"), Attach, [this, Weak](const TSharedPtr<FJsonObject>& Attached, const FString& AttachError)
		{
			if (!Weak.IsValid())
			{
				return;
			}
			if (!Attached.IsValid())
			{
				OnLoadError.ExecuteIfBound();
				return;
			}
			// The lambda's parameter has the same name as the method and hides it, hence the
			// explicit this.
			this->Attached(Attached->GetStringField(TEXT("sessionId")));
		});
	});
	// The first address once the page is set up, after any bindings made until then.
	Navigate(Settings.InitialURL);
}

// Sets the session up in a fixed order: events, binding, navigation check, background, size,
// screencast, and last the queued commands, which rely on what comes before them.
void FChromiumBrowserWindow::Attached(const FString& InSessionId)
{
	// Set first: from here on Command sends instead of queueing, as SetViewportSize below needs,
	// and the singleton can match events to this window.
	SessionId = InSessionId;
	auto Send = [this](const TCHAR* Method, TSharedPtr<FJsonObject> Params)
	{
		Owner.Send(SessionId, Method, Params);
	};
	// Page and Runtime events are reported only once their domains are enabled; HandleEvent
	// depends on both.
	Send(TEXT("Page.enable"), nullptr);
	Send(TEXT("Runtime.enable"), nullptr);
	TSharedPtr<FJsonObject> Binding = MakeShared<FJsonObject>();
	Binding->SetStringField(TEXT("name"), BindingName);
	// Has to precede the queued binding scripts, which return at once when the binding function is
	// not there.
	Send(TEXT("Runtime.addBinding"), Binding);
	// Every navigation of the main frame passes the navigation check first.
	TSharedPtr<FJsonObject> Pattern = MakeShared<FJsonObject>();
	Pattern->SetStringField(TEXT("urlPattern"), TEXT("*"));
	Pattern->SetStringField(TEXT("resourceType"), TEXT("Document"));
	Pattern->SetStringField(TEXT("requestStage"), TEXT("Request"));
	TSharedPtr<FJsonObject> Fetch = MakeShared<FJsonObject>();
	Fetch->SetArrayField(TEXT("patterns"), {MakeShared<FJsonValueObject>(Pattern)});
	// Enabled before the queue runs, so that the first queued navigation is already paused and
	// checked.
	Send(TEXT("Fetch.enable"), Fetch);
	if (Settings.bUseTransparency)
	{
		TSharedPtr<FJsonObject> Color = MakeShared<FJsonObject>();
		Color->SetNumberField(TEXT("r"), Settings.BackgroundColor.R);
		Color->SetNumberField(TEXT("g"), Settings.BackgroundColor.G);
		Color->SetNumberField(TEXT("b"), Settings.BackgroundColor.B);
		// The protocol takes colour channels from 0 to 255 but alpha from 0 to 1, so an alpha of
		// 128 becomes about 0.5.
		Color->SetNumberField(TEXT("a"), Settings.BackgroundColor.A / 255.0);
		TSharedPtr<FJsonObject> Background = MakeShared<FJsonObject>();
		Background->SetObjectField(TEXT("color"), Color);
		Send(TEXT("Emulation.setDefaultBackgroundColorOverride"), Background);
	}
	SetViewportSize(Settings.ViewportSize);
	TSharedPtr<FJsonObject> Screencast = MakeShared<FJsonObject>();
	// PNG, because Tick hands the decoded bytes to a PNG importer.
	Screencast->SetStringField(TEXT("format"), TEXT("png"));
	Send(TEXT("Page.startScreencast"), Screencast);

	// Runs the commands in the order they were made, from a list of its own, so that Waiting is
	// empty and free to change meanwhile.
	TArray<TFunction<void()>> Queued = MoveTemp(Waiting);
	for (TFunction<void()>& Each : Queued)
	{
		Each();
	}
}

// Sends on the page's session, or holds the command until Attached has one. The queue shares the
// Params object rather than copying it, so a caller must not change it after the call.
void FChromiumBrowserWindow::Command(const FString& Method, const TSharedPtr<FJsonObject>& Params, TFunction<void(const TSharedPtr<FJsonObject>&, const FString&)> Answer)
{
	if (SessionId.IsEmpty())
	{
		// Capturing this without a weak pointer works here because the queue is a member and goes
		// away with the window.
		Waiting.Add([this, Method, Params, Answer]() { Command(Method, Params, Answer); });
		return;
	}
	Owner.Send(SessionId, Method, Params, MoveTemp(Answer));
}

void FChromiumBrowserWindow::Navigate(const FString& NewURL)
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	Params->SetStringField(TEXT("url"), NewURL);
	TWeakPtr<FChromiumBrowserWindow> Weak = AsShared();
	Command(TEXT("Page.navigate"), Params, [this, Weak](const TSharedPtr<FJsonObject>& Result, const FString& Error)
	{
		if (!Weak.IsValid())
		{
			return;
		}
		// There are two ways to fail: the command itself is refused, giving Error and no result,
		// or it succeeds and its result carries an errorText because the load failed. Either one
		// raises OnLoadError.
		FString ErrorText = Error;
		if (Result.IsValid())
		{
			Result->TryGetStringField(TEXT("errorText"), ErrorText);
		}
		if (!ErrorText.IsEmpty())
		{
			OnLoadError.ExecuteIfBound();
		}
	});
}

void FChromiumBrowserWindow::LoadURL(const FString& NewURL)
{
	Navigate(NewURL);
}

// Goes through the page's own history, where a step past either end does nothing. Like any script
// it is queued until the session exists.
void FChromiumBrowserWindow::HistoryStep(int32 Step)
{
	const FString Script = FString::Printf(TEXT("history.go(%d)"), Step);
	ExecuteJavascript(Script);
}

void FChromiumBrowserWindow::GoBack()
{
	HistoryStep(-1);
}

void FChromiumBrowserWindow::GoForward()
{
	HistoryStep(1);
}

// Fire and forget: no answer is asked for, so the script's value and any exception it throws are
// dropped.
void FChromiumBrowserWindow::ExecuteJavascript(const FString& Script)
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	Params->SetStringField(TEXT("expression"), Script);
	Command(TEXT("Runtime.evaluate"), Params);
}

FString FChromiumBrowserWindow::BindingScript() const
{
	TArray<TSharedPtr<FJsonValue>> Names;
	for (const FString& Name : Scripting.GetBoundNames())
	{
		Names.Add(MakeShared<FJsonValueString>(Name));
	}
	// With objects "game" and "shop" bound, the script ends in (["game","shop"]). The format goes
	// through Printf, so a literal percent sign added to it would have to be doubled.
	return FString::Printf(BindingScriptFormat, BindingName, *ToJsonText(Names));
}

// Run after each change of the bound names. Running the script again in the same document keeps
// the existing __settle and its pending promises, and only makes the proxies anew.
void FChromiumBrowserWindow::DefineBindings()
{
	const FString Script = BindingScript();
	// Replaces the script for new documents, and defines the proxies in the current one.
	for (const FString& Identifier : NewDocumentScripts)
	{
		TSharedPtr<FJsonObject> Remove = MakeShared<FJsonObject>();
		Remove->SetStringField(TEXT("identifier"), Identifier);
		Command(TEXT("Page.removeScriptToEvaluateOnNewDocument"), Remove);
	}
	NewDocumentScripts.Reset();
	TSharedPtr<FJsonObject> Add = MakeShared<FJsonObject>();
	Add->SetStringField(TEXT("source"), Script);
	TWeakPtr<FChromiumBrowserWindow> Weak = AsShared();
	Command(TEXT("Page.addScriptToEvaluateOnNewDocument"), Add, [this, Weak](const TSharedPtr<FJsonObject>& Result, const FString& Error)
	{
		if (Weak.IsValid() && Result.IsValid())
		{
			// The browser picks the identifier, and the next DefineBindings needs it to remove
			// this script.
			NewDocumentScripts.Add(Result->GetStringField(TEXT("identifier")));
		}
	});
	ExecuteJavascript(Script);
}

void FChromiumBrowserWindow::BindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	// Scripting changes first, because the script is built from the names it then holds.
	Scripting.BindUObject(Name, Object, bIsPermanent);
	DefineBindings();
}

void FChromiumBrowserWindow::UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	Scripting.UnbindUObject(Name, Object, bIsPermanent);
	DefineBindings();
}

void FChromiumBrowserWindow::SetViewportSize(FIntPoint Size)
{
	// At least one pixel each way, so (0, -5) becomes (1, 1); a zero would tell the browser to
	// drop the override. The size is stored even before the session exists, and Attached sends the
	// stored one.
	Settings.ViewportSize = FIntPoint(FMath::Max(1, Size.X), FMath::Max(1, Size.Y));
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	Params->SetNumberField(TEXT("width"), Settings.ViewportSize.X);
	Params->SetNumberField(TEXT("height"), Settings.ViewportSize.Y);
	// One page pixel per texture pixel, so that mouse positions need no scaling.
	Params->SetNumberField(TEXT("deviceScaleFactor"), 1);
	Params->SetBoolField(TEXT("mobile"), false);
	Command(TEXT("Emulation.setDeviceMetricsOverride"), Params);
}

void FChromiumBrowserWindow::OnKeyDown(FName Key, bool bIsRepeat)
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	if (!DescribeKey(Key, *Params))
	{
		return;
	}
	// A raw key down carries no text. The character follows separately from OnKeyChar; sending
	// text here as well would type it twice.
	Params->SetStringField(TEXT("type"), TEXT("rawKeyDown"));
	Params->SetBoolField(TEXT("autoRepeat"), bIsRepeat);
	Command(TEXT("Input.dispatchKeyEvent"), Params);
}

void FChromiumBrowserWindow::OnKeyUp(FName Key)
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	if (!DescribeKey(Key, *Params))
	{
		return;
	}
	Params->SetStringField(TEXT("type"), TEXT("keyUp"));
	Command(TEXT("Input.dispatchKeyEvent"), Params);
}

void FChromiumBrowserWindow::OnKeyChar(TCHAR Character)
{
	// Drops control characters such as backspace (8) and tab (9), which act through their key
	// events. Carriage return (13) passes, since Enter needs it as text to break a line or submit
	// a form.
	if (Character < 32 && Character != '\r')
	{
		return;
	}
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	Params->SetStringField(TEXT("type"), TEXT("char"));
	Params->SetStringField(TEXT("text"), FString::Chr(Character));
	Command(TEXT("Input.dispatchKeyEvent"), Params);
}

// Shared by all four mouse handlers. Position is in viewport pixels, and the wheel fields are
// added only for a wheel movement.
void FChromiumBrowserWindow::DispatchMouse(const TCHAR* Type, const FVector2D& Position, const TCHAR* Button, int32 ClickCount, float WheelDelta)
{
	TSharedPtr<FJsonObject> Params = MakeShared<FJsonObject>();
	Params->SetStringField(TEXT("type"), Type);
	Params->SetNumberField(TEXT("x"), Position.X);
	Params->SetNumberField(TEXT("y"), Position.Y);
	Params->SetStringField(TEXT("button"), Button);
	Params->SetNumberField(TEXT("clickCount"), ClickCount);
	if (WheelDelta != 0.0f)
	{
		// A wheel notch up scrolls the page up by about three lines.
		Params->SetNumberField(TEXT("deltaX"), 0);
		// The page's deltaY grows downwards, hence the sign: a WheelDelta of 1 gives -120, and
		// -0.5 gives 60.
		Params->SetNumberField(TEXT("deltaY"), -120.0 * WheelDelta);
	}
	Command(TEXT("Input.dispatchMouseEvent"), Params);
}

void FChromiumBrowserWindow::OnMouseMove(const FVector2D& Position)
{
	DispatchMouse(TEXT("mouseMoved"), Position, TEXT("none"), 0);
}

void FChromiumBrowserWindow::OnMouseButtonDown(const FVector2D& Position, EWebBrowserMouseButton Button)
{
	// Press and release both carry a click count of 1, so that the page sees the pair as a click.
	DispatchMouse(TEXT("mousePressed"), Position, ButtonName(Button), 1);
}

void FChromiumBrowserWindow::OnMouseButtonUp(const FVector2D& Position, EWebBrowserMouseButton Button)
{
	DispatchMouse(TEXT("mouseReleased"), Position, ButtonName(Button), 1);
}

void FChromiumBrowserWindow::OnMouseWheel(const FVector2D& Position, float WheelDelta)
{
	DispatchMouse(TEXT("mouseWheel"), Position, TEXT("none"), 0, WheelDelta);
}

// Called by the singleton for events of this window's session, while it holds a shared pointer to
// the window. Methods not named here are ignored.
void FChromiumBrowserWindow::HandleEvent(const FString& Method, const TSharedPtr<FJsonObject>& Params)
{
	if (!Params.IsValid())
	{
		return;
	}
	if (Method == TEXT("Runtime.bindingCalled"))
	{
		HandleBindingCall(Params);
	}
	else if (Method == TEXT("Fetch.requestPaused"))
	{
		HandleRequestPaused(Params);
	}
	else if (Method == TEXT("Page.screencastFrame"))
	{
		// Overwrites a frame that is not decoded yet, so only the newest is kept for Tick.
		Params->TryGetStringField(TEXT("data"), PendingFrame);
		TSharedPtr<FJsonObject> Ack = MakeShared<FJsonObject>();
		// This sessionId is the screencast's own integer, not the DevTools session in SessionId.
		// Each frame is acknowledged on arrival, even if it is never decoded, because the browser
		// holds back further frames until then.
		Ack->SetNumberField(TEXT("sessionId"), Params->GetIntegerField(TEXT("sessionId")));
		Command(TEXT("Page.screencastFrameAck"), Ack);
	}
	else if (Method == TEXT("Page.frameNavigated"))
	{
		const TSharedPtr<FJsonObject>* Frame = nullptr;
		// A frame with a parentId is embedded in the page; its navigation changes neither the
		// address nor the scripting state.
		if (Params->TryGetObjectField(TEXT("frame"), Frame) && Frame->IsValid() && !(*Frame)->HasField(TEXT("parentId")))
		{
			FString Unreachable;
			Url = (*Frame)->GetStringField(TEXT("url"));
			Scripting.PageChanged();
			// Set when the browser shows its error page in place of an address it could not load.
			if ((*Frame)->TryGetStringField(TEXT("unreachableUrl"), Unreachable) && !Unreachable.IsEmpty())
			{
				OnLoadError.ExecuteIfBound();
			}
		}
	}
	else if (Method == TEXT("Page.navigatedWithinDocument"))
	{
		// A page target's id is also the id of its main frame, which is why TargetId can be
		// compared with frame ids. The document stays the same here, so Scripting is not told of a
		// page change.
		if (Params->GetStringField(TEXT("frameId")) == TargetId)
		{
			Url = Params->GetStringField(TEXT("url"));
		}
	}
	else if (Method == TEXT("Runtime.executionContextCreated"))
	{
		const TSharedPtr<FJsonObject>* Context = nullptr;
		const TSharedPtr<FJsonObject>* Aux = nullptr;
		// Keeps only the main frame's default context, leaving out embedded frames and isolated
		// worlds. HandleBindingCall accepts calls from these contexts alone.
		if (Params->TryGetObjectField(TEXT("context"), Context) && Context->IsValid() && (*Context)->TryGetObjectField(TEXT("auxData"), Aux) &&
			Aux->IsValid() && (*Aux)->GetBoolField(TEXT("isDefault")) && (*Aux)->GetStringField(TEXT("frameId")) == TargetId)
		{
			PageContexts.Add((*Context)->GetIntegerField(TEXT("id")));
		}
	}
	else if (Method == TEXT("Runtime.executionContextDestroyed"))
	{
		PageContexts.Remove(Params->GetIntegerField(TEXT("executionContextId")));
	}
	else if (Method == TEXT("Runtime.executionContextsCleared"))
	{
		// The old document's contexts are gone; those of the next one are added as they are
		// reported.
		PageContexts.Reset();
	}
	else if (Method == TEXT("Runtime.consoleAPICalled"))
	{
		if (OnConsoleMessage.IsBound())
		{
			FString Text;
			const TArray<TSharedPtr<FJsonValue>>* Args = nullptr;
			if (Params->TryGetArrayField(TEXT("args"), Args))
			{
				for (const TSharedPtr<FJsonValue>& Arg : *Args)
				{
					const TSharedPtr<FJsonObject>* Remote = nullptr;
					FString Part;
					// Joins the arguments with spaces, so console.log("a", "b") gives "a b". An
					// argument without a readable value, such as an object passed by reference, is
					// left out.
					if (Arg.IsValid() && Arg->TryGetObject(Remote) && Remote->IsValid() && (*Remote)->TryGetStringField(TEXT("value"), Part))
					{
						Text += Text.IsEmpty() ? Part : TEXT(" ") + Part;
					}
				}
			}
			const FString Type = Params->GetStringField(TEXT("type"));
			const EWebBrowserConsoleLogSeverity Severity = Type == TEXT("error") ? EWebBrowserConsoleLogSeverity::Error
				: Type == TEXT("warning") ? EWebBrowserConsoleLogSeverity::Warning
				: Type == TEXT("debug") ? EWebBrowserConsoleLogSeverity::Debug
				: EWebBrowserConsoleLogSeverity::Info;
			// Url is the page's current address, not that of the script that logged.
			OnConsoleMessage.Execute(Text, Url, 0, Severity);
		}
	}
}

// The browser holds the request until it is answered, so both branches must reply with its id;
// otherwise the load would hang.
void FChromiumBrowserWindow::HandleRequestPaused(const TSharedPtr<FJsonObject>& Params)
{
	const FString RequestId = Params->GetStringField(TEXT("requestId"));
	FString NewUrl;
	const TSharedPtr<FJsonObject>* Request = nullptr;
	if (Params->TryGetObjectField(TEXT("request"), Request) && Request->IsValid())
	{
		NewUrl = (*Request)->GetStringField(TEXT("url"));
	}
	const bool bMainFrame = Params->GetStringField(TEXT("frameId")) == TargetId;
	// A handler that returns true refuses the navigation. Embedded frames are let through without
	// asking, and so is everything while no handler is bound.
	const bool bRefused = bMainFrame && OnBeforeBrowse.IsBound() && OnBeforeBrowse.Execute(NewUrl);
	TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
	Answer->SetStringField(TEXT("requestId"), RequestId);
	if (bRefused)
	{
		Answer->SetStringField(TEXT("errorReason"), TEXT("BlockedByClient"));
		Command(TEXT("Fetch.failRequest"), Answer);
	}
	else
	{
		Command(TEXT("Fetch.continueRequest"), Answer);
	}
}

// Runs one call from a page proxy and settles its promise. For ue.shop.buy("sword", 2) the payload
// names object "shop" and method "buy", with args ["sword","2"], since the proxy turns values that
// are not strings into JSON text.
void FChromiumBrowserWindow::HandleBindingCall(const TSharedPtr<FJsonObject>& Params)
{
	const int32 Context = Params->GetIntegerField(TEXT("executionContextId"));
	// The binding function exists in embedded frames and isolated worlds too; calls from there are
	// ignored and get no reply.
	if (Params->GetStringField(TEXT("name")) != BindingName || !PageContexts.Contains(Context))
	{
		return;
	}
	TSharedPtr<FJsonObject> Call;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Params->GetStringField(TEXT("payload"))), Call) || !Call.IsValid())
	{
		return;
	}
	double Id = 0.0;
	// Without an id there is no promise to settle, so the method is not run either.
	if (!Call->TryGetNumberField(TEXT("id"), Id))
	{
		return;
	}
	TArray<FString> Arguments;
	Call->TryGetStringArrayField(TEXT("args"), Arguments);
	FString Result;
	// Runs at once on this thread. False makes the page's promise fail with "call refused";
	// otherwise it resolves to Result, as text.
	const bool bRan = Scripting.Invoke(Call->GetStringField(TEXT("object")), Call->GetStringField(TEXT("method")), Arguments, Result);

	TSharedRef<FJsonObject> Settle = MakeShared<FJsonObject>();
	Settle->SetNumberField(TEXT("id"), Id);
	Settle->SetBoolField(TEXT("ok"), bRan);
	Settle->SetStringField(TEXT("value"), Result);
	TSharedPtr<FJsonObject> Evaluate = MakeShared<FJsonObject>();
	// The guards make this a no-op in a document that has no proxies. The settle object goes in as
	// JSON, so quotes in Result cannot break the expression.
	Evaluate->SetStringField(TEXT("expression"), FString::Printf(TEXT("window.ue&&window.ue.__settle&&window.ue.__settle(%s)"), *ToJsonText(Settle)));
	// Pending promises belong to one context, so the reply must go to the one that called.
	Evaluate->SetNumberField(TEXT("contextId"), Context);
	Command(TEXT("Runtime.evaluate"), Evaluate);
}

void FChromiumBrowserWindow::Tick()
{
	if (PendingFrame.IsEmpty())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// A rate of 24 leaves about 0.042 s between decodes, and 0 or less counts as 1 per second. The
	// second test stops a clock that jumps backwards from blocking frames. A frame held back stays
	// pending, or is replaced by a newer one.
	if (Now - LastDecode < 1.0 / FMath::Max(1, Settings.BrowserFrameRate) && Now >= LastDecode)
	{
		return;
	}
	LastDecode = Now;
	TArray<uint8> Png;
	const bool bDecoded = DecodeBase64(PendingFrame, Png);
	// Cleared even if decoding failed, so a bad frame is not tried again and the last good picture
	// stays.
	PendingFrame.Empty();
	UTexture2D* Frame = bDecoded ? FImageUtils::ImportBufferAsTexture2D(Png) : nullptr;
	if (Frame)
	{
		// The pixels go into the window's own texture, so whoever shows that texture keeps the
		// same object from frame to frame.
		Texture->SetSourcePixels(Frame->GetSizeX(), Frame->GetSizeY(), Frame->GetSourcePixels());
	}
}
