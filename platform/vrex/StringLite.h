// CStringLite: the framework library's small string object.
#pragma once

#include <stddef.h>

#include "VrexApi.h"

class VREX_API CStringLite
{
public:
    CStringLite();
    CStringLite(const char* psz);
    // The first nLength characters of pch (stopping early at a NUL).
    CStringLite(const char* pch, int nLength);
    CStringLite(const CStringLite& s);
    CStringLite& operator=(const CStringLite& s);
    CStringLite& operator=(const char* psz);
    virtual ~CStringLite();

    int IsEmpty() const { return !m_psz || !m_psz[0]; }
    int GetLength() const;
    const char* GetText() const { return m_psz ? m_psz : ""; }
    operator const char*() const { return GetText(); }

private:
    void Set(const char* psz);
    void Set(const char* pch, size_t nLength);
    char* m_psz;
};
