#pragma once

#include "CoreTypes.h"

// Writes Size bytes to Filename through a temporary file in the same folder, flushed to the disk
// and renamed over the target, so the file is either the old one or the new one in whole. The
// target's folder is made when missing; an existing file keeps its permissions.
bool WriteFileAtomically(const TCHAR* Filename, const void* Data, int64 Size);
