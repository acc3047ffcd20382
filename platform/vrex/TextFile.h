// CTextFile: field and range-list parsing of short description texts.
#pragma once

#include <windows.h>

#include "StringLite.h"
#include "VrexApi.h"

class VREX_API CTextFile
{
public:
    // Reads field nIndex (0-based) of lpText, fields being divided by any one of the
    // characters of lpSeparators. With bTrim nonzero, spaces and tabs around the field are
    // removed. An absent field (index past the last field, NULL text) leaves strOut empty;
    // the result is nonzero when the field exists.
    static int GetParam(int nIndex, const char* lpText, CStringLite& strOut, const char* lpSeparators, int bTrim);

    // Nonzero when dwValue lies in the range list lpList: values and ranges "a-b" divided by
    // commas, each number decimal or 0x hex, blanks allowed around them ("0x20-0x27,0x4A",
    // "1,3"). A malformed or empty list matches nothing.
    static int IsInRange(DWORD dwValue, const char* lpList);
};
