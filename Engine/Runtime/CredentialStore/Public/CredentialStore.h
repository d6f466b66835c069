#pragma once

#include "CoreTypes.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

// The platform's protected per-user store of secrets, such as a sign-in token. Secrets go to
// the desktop's secret service when one answers on the session bus, else to files only their
// user can read: one file per key, mode 0600, in a 0700 folder "<project name>/Credentials/"
// under $XDG_CONFIG_HOME (or ~/.config), the name being FApp::GetProjectName(). A file that others
// can read or that another user owns is refused; the folder is refused when another user owns it,
// and set to 0700 when it is the user's with another mode. A secret left in a file by a run without the secret service is
// moved to the service when a later run reads it. Keys are 1 to 64 letters, digits, '.', '-' or
// '_', not starting with '.'.
class FCredentialStore
{
public:
	// Stores Secret under Key, replacing what was there.
	static bool Write(const FString& Key, const FString& Secret);
	// False when nothing is stored under Key or the store refuses it.
	static bool Read(const FString& Key, FString& OutSecret);
	// True when nothing is stored under Key any more, in the service or the files.
	static bool Delete(const FString& Key);

	// Test hook: while a folder is set, secrets are files in it and the secret service is not
	// used; a ServiceFolder then stands in for the service, so moving secrets between the two can
	// be seen. An empty folder restores the default.
	static void SetTestFolder(const FString& Folder, const FString& ServiceFolder = FString());
};
