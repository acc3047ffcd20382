/*
 * Cuts single fields and number ranges out of short texts by moving a pointer through the caller's
 * string, which is not modified. GetParam copies one field out. IsInRange alternates SkipBlanks
 * and ParseNumber; the latter advances the caller's pointer by reference, so each step starts
 * where the last one stopped.
 */
#include "TextFile.h"

#include <string.h>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        p++;
    return p;
}

// One number of a range list: decimal, or hex after "0x". Fails on no digits and on
// values beyond 32 bits.
bool ParseNumber(const char*& p, DWORD& dwValue)
{
    unsigned long long v = 0;
    int digits = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        for (;; p++, digits++)
        {
            int d;
            if (*p >= '0' && *p <= '9')
                d = *p - '0';
            else if (*p >= 'a' && *p <= 'f')
                d = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F')
                d = *p - 'A' + 10;
            else
                break;
            v = v * 16 + (unsigned)d;
            // Tested after each digit, so v is at most 0xFFFFFFFF before the next multiplication
            // and the 64-bit sum cannot wrap.
            if (v > 0xFFFFFFFFull)
                return false;
        }
    }
    else
    {
        for (; *p >= '0' && *p <= '9'; p++, digits++)
        {
            v = v * 10 + (unsigned)(*p - '0');
            if (v > 0xFFFFFFFFull)
                return false;
        }
    }
    // A bare "0x" fails here too, because the prefix is not counted as a digit.
    if (!digits)
        return false;
    dwValue = (DWORD)v;
    return true;
}
}

int CTextFile::GetParam(int nIndex, const char* lpText, CStringLite& strOut, const char* lpSeparators, int bTrim)
{
    strOut = "";
    if (!lpText || nIndex < 0)
        return 0;
    if (!lpSeparators)
        lpSeparators = "";

    const char* p = lpText;
    for (int i = 0; i < nIndex; i++)
    {
        p += strcspn(p, lpSeparators);
        if (!*p)
            return 0;  // fewer fields than asked for
        // Steps over exactly one separator, so neighbouring ones enclose an empty field that still
        // exists: "a,,b" split at "," gives "a", "" and "b" for indexes 0 to 2.
        p++;
    }
    const char* pEnd = p + strcspn(p, lpSeparators);
    if (bTrim)
    {
        while (p < pEnd && IsBlank(*p))
            p++;
        while (pEnd > p && IsBlank(pEnd[-1]))
            pEnd--;
    }
    strOut = CStringLite(p, (int)(pEnd - p));
    return 1;
}

int CTextFile::IsInRange(DWORD dwValue, const char* lpList)
{
    if (!lpList)
        return 0;
    // The whole list is checked before any item counts: a malformed list matches nothing.
    bool bMatch = false;
    bool bAny = false;
    const char* p = lpList;
    for (;;)
    {
        p = SkipBlanks(p);
        DWORD dwLow;
        if (!ParseNumber(p, dwLow))
            return 0;
        DWORD dwHigh = dwLow;
        p = SkipBlanks(p);
        if (*p == '-')
        {
            p = SkipBlanks(p + 1);
            if (!ParseNumber(p, dwHigh) || dwHigh < dwLow)
                return 0;
            p = SkipBlanks(p);
        }
        bAny = true;
        if (dwValue >= dwLow && dwValue <= dwHigh)
            bMatch = true;
        if (!*p)
            break;
        if (*p != ',')
            return 0;
        // After a comma another number must follow: "1,3," returns to ParseNumber, finds no digits
        // and matches nothing, even for 1.
        p++;
    }
    return bAny && bMatch;
}
