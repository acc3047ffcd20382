// CStringLite: the framework library's small string object.
#pragma once

#include "VrexApi.h"

class VREX_API CStringLite
{
public:
    CStringLite();
    CStringLite(const char* psz);
    CStringLite(const CStringLite& s);
    CStringLite& operator=(const CStringLite& s);
    CStringLite& operator=(const char* psz);
    virtual ~CStringLite();

    int IsEmpty() const { return !m_psz || !m_psz[0]; }
    const char* GetText() const { return m_psz ? m_psz : ""; }
    operator const char*() const { return GetText(); }

private:
    void Set(const char* psz);
    char* m_psz;
};
