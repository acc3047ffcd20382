/*
 * Reads, writes and deletes values under one registry key, given as a root handle and a subkey
 * path. The key is opened for each operation with just the access it needs and closed again before
 * the result is examined, so no handle outlives a call. QueryValueEx does the raw reading and
 * guarantees terminated text; GetValue builds on it, asking for the size first and then reading,
 * and turns text and integers into a string.
 */
#include "RegValue.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Values larger than this are not read as text.
const DWORD kMaxTextValueSize = 16 * 1024 * 1024;

bool IsTextType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

// How many terminating NULs the type needs: one for a string, two for a string list.
DWORD TerminatorCount(DWORD dwType)
{
    return dwType == REG_MULTI_SZ ? 2 : 1;
}
}

CRegValue::CRegValue() : m_hRootKey(NULL)
{
}

CRegValue::~CRegValue()
{
}

// Only remembers the key; a missing one shows up when a later call opens it. The root handle is
// never closed here.
void CRegValue::SetRegistryKey(HKEY hRootKey, const char* lpSubKey)
{
    m_hRootKey = hRootKey;
    m_strSubKey = lpSubKey;
}

// With NULL lpData this is a size query. A buffer that is too small returns FALSE but still stores
// the needed size in lpcbData.
BOOL CRegValue::QueryValueEx(const char* lpValueName, void* lpData, DWORD* lpcbData, DWORD* lpType)
{
    if (!m_hRootKey || (lpData && !lpcbData))
        return FALSE;

    HKEY hKey = NULL;
    if (RegOpenKeyExA(m_hRootKey, m_strSubKey.GetText(), 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return FALSE;

    DWORD dwType = REG_NONE;
    DWORD cbBuffer = (lpData && lpcbData) ? *lpcbData : 0;
    DWORD cb = cbBuffer;
    LONG lResult = RegQueryValueExA(hKey, lpValueName, NULL, &dwType, lpData ? static_cast<LPBYTE>(lpData) : NULL, &cb);
    RegCloseKey(hKey);

    if (lpType)
        *lpType = dwType;
    if (lResult != ERROR_SUCCESS && lResult != ERROR_MORE_DATA)
        return FALSE;

    DWORD nTerm = TerminatorCount(dwType);
    if (lResult == ERROR_MORE_DATA || !lpData)
    {
        // Size only: report room for the terminators a text value may lack.
        if (lpcbData)
            *lpcbData = IsTextType(dwType) && cb <= 0xFFFFFFFF - nTerm ? cb + nTerm : cb;
        return lResult == ERROR_SUCCESS;
    }

    if (IsTextType(dwType))
    {
        // The stored text need not end in NULs; add what is missing when there is room.
        char* p = static_cast<char*>(lpData);
        // Counts the NULs at the end, up to the number needed. A REG_SZ of three bytes "abc" has
        // none, so one is missing: a 4-byte buffer succeeds with size 4, a 3-byte one fails and
        // reports 4.
        DWORD nHave = 0;
        while (nHave < nTerm && nHave < cb && p[cb - 1 - nHave] == 0)
            nHave++;
        DWORD nMissing = nTerm - nHave;
        if (nMissing)
        {
            // The first test keeps the unsigned subtraction from wrapping.
            if (cb > cbBuffer || cbBuffer - cb < nMissing)
            {
                *lpcbData = cb + nMissing;
                return FALSE;
            }
            memset(p + cb, 0, nMissing);
            cb += nMissing;
        }
    }
    *lpcbData = cb;
    return TRUE;
}

CStringLite CRegValue::GetValue(const char* lpValueName, const char* lpDefault)
{
    DWORD dwType = REG_NONE;
    DWORD cb = 0;
    // The value may grow between the size query and the read: try a few times.
    for (int nTry = 0; nTry < 4; nTry++)
    {
        if (!QueryValueEx(lpValueName, NULL, &cb, &dwType))
            break;
        if (dwType == REG_DWORD || dwType == REG_QWORD)
        {
            unsigned long long v = 0;
            DWORD cbValue = sizeof(v);
            // A failed read may mean the value changed since the size query, so the next round
            // starts over with a new size.
            if (!QueryValueEx(lpValueName, &v, &cbValue, &dwType))
                continue;
            char text[32];
            // The type and size come from the second read, not the size query. A DWORD fills the
            // low four bytes of the zeroed v, so the cast recovers it.
            if (dwType == REG_DWORD && cbValue == sizeof(DWORD))
                snprintf(text, sizeof(text), "%lu", (unsigned long)(DWORD)v);
            else if (dwType == REG_QWORD && cbValue == sizeof(v))
                snprintf(text, sizeof(text), "%llu", v);
            else
                break;
            return CStringLite(text);
        }
        if (!IsTextType(dwType) || cb > kMaxTextValueSize)
            break;
        char* buffer = static_cast<char*>(malloc(cb ? cb : 1));
        if (!buffer)
            break;
        DWORD cbRead = cb;
        // The type is checked again because the value may have been replaced by a non-text one in
        // between.
        if (QueryValueEx(lpValueName, buffer, &cbRead, &dwType) && IsTextType(dwType))
        {
            CStringLite result(buffer);
            free(buffer);
            return result;
        }
        free(buffer);
    }
    return CStringLite(lpDefault);
}

BOOL CRegValue::SetValueEx(const char* lpValueName, const void* lpData, DWORD cbData, DWORD dwType)
{
    if (!m_hRootKey || (!lpData && cbData))
        return FALSE;
    HKEY hKey = NULL;
    // Creates the subkey if it is missing, whereas DeleteValue only opens it and fails when it
    // does not exist.
    if (RegCreateKeyExA(m_hRootKey, m_strSubKey.GetText(), 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return FALSE;
    LONG lResult = RegSetValueExA(hKey, lpValueName, 0, dwType, static_cast<const BYTE*>(lpData), cbData);
    RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

BOOL CRegValue::DeleteValue(const char* lpValueName)
{
    if (!m_hRootKey)
        return FALSE;
    HKEY hKey = NULL;
    if (RegOpenKeyExA(m_hRootKey, m_strSubKey.GetText(), 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
        return FALSE;
    LONG lResult = RegDeleteValueA(hKey, lpValueName);
    RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}
