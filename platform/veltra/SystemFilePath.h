// GetSystemFilePath: the full path of a file in the Windows system folder.
#pragma once

#include "StringLite.h"
#include "VeltraApi.h"

// The system folder (GetSystemDirectoryA, or the folder the test mode redirects it to)
// followed by a backslash and pszFileName. A NULL name counts as "". Empty when the
// system folder cannot be found.
VELTRA_API CStringLite GetSystemFilePath(const char* pszFileName);
