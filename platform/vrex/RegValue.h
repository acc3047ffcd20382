// CRegValue: reads and writes the values of one registry key. The key is opened for each
// operation and closed again, so the object holds no handle.
#pragma once

#include <windows.h>

#include "StringLite.h"
#include "VrexApi.h"

class VREX_API CRegValue
{
public:
    CRegValue();
    virtual ~CRegValue();

    // Names the key: a root (HKEY_LOCAL_MACHINE, ...) and a subkey path under it.
    void SetRegistryKey(HKEY hRootKey, const char* lpSubKey);

    // The value as text: REG_SZ / REG_EXPAND_SZ / REG_MULTI_SZ (first string) as stored,
    // REG_DWORD and REG_QWORD in decimal; lpDefault when the value is absent or of another type.
    CStringLite GetValue(const char* lpValueName, const char* lpDefault);

    // RegQueryValueEx with its in/out size: *lpcbData holds the buffer size on entry and the
    // data size on return. Text values always come back NUL-terminated; when the buffer has
    // no room for the data and its terminator the call fails and *lpcbData holds the size
    // needed. lpData NULL asks for the size only. Nonzero = success.
    BOOL QueryValueEx(const char* lpValueName, void* lpData, DWORD* lpcbData, DWORD* lpType);

    // Stores a value (creating the key when missing). Nonzero = success.
    BOOL SetValueEx(const char* lpValueName, const void* lpData, DWORD cbData, DWORD dwType);

    // Deletes a value. Nonzero = success.
    BOOL DeleteValue(const char* lpValueName);

private:
    HKEY m_hRootKey;
    CStringLite m_strSubKey;
};
