/*
 * Owns one heap copy of a NUL-terminated text, with a NULL pointer standing for the empty string.
 * Text coming in ends up in the two-argument Set, which replaces the buffer; a failed allocation
 * leaves the string empty and reports nothing.
 */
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

CStringLite::CStringLite(const char* pch, int nLength) : m_psz(NULL)
{
    if (pch && nLength > 0)
        Set(pch, strnlen(pch, (size_t)nLength));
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

int CStringLite::GetLength() const
{
    return m_psz ? (int)strlen(m_psz) : 0;
}

void CStringLite::Set(const char* psz)
{
    Set(psz, psz ? strlen(psz) : 0);
}

void CStringLite::Set(const char* pch, size_t nLength)
{
    char* copy = NULL;
    if (pch && nLength)
    {
        copy = (char*)malloc(nLength + 1);
        if (copy)
        {
            memcpy(copy, pch, nLength);
            copy[nLength] = 0;
        }
    }
    // Freed only after the copy is made, so the source may lie inside this object's own buffer.
    free(m_psz);
    m_psz = copy;
}
