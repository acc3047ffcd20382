// The folder of the running example program, where its description files lie.
#pragma once

#include <windows.h>

#include <string.h>

#include "Mfc.h"

// The folder with a trailing backslash; "" when the path cannot be had.
inline CString ExampleProgramFolder()
{
    char szPath[MAX_PATH] = {0};
    DWORD dwLength = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return "";
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash)
        pSlash[1] = '\0';
    return szPath;
}
