#include "StringLite.h"

#include <stdlib.h>
#include <string.h>

CStringLite::CStringLite() : m_psz(NULL)
{
}

CStringLite::CStringLite(const char* psz) : m_psz(NULL)
{
    Set(psz);
}

CStringLite::CStringLite(const CStringLite& s) : m_psz(NULL)
{
    Set(s.m_psz);
}

CStringLite& CStringLite::operator=(const CStringLite& s)
{
    if (this != &s)
        Set(s.m_psz);
    return *this;
}

CStringLite& CStringLite::operator=(const char* psz)
{
    Set(psz);
    return *this;
}

CStringLite::~CStringLite()
{
    free(m_psz);
}

void CStringLite::Set(const char* psz)
{
    char* copy = NULL;
    if (psz && *psz)
    {
        size_t n = strlen(psz);
        copy = (char*)malloc(n + 1);
        if (copy)
            memcpy(copy, psz, n + 1);
    }
    free(m_psz);
    m_psz = copy;
}
