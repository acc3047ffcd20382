/*
 * Splits a private heap copy of the text by writing NULs over delimiters, and hands out pointers
 * into that copy. m_nPos is an offset, not a pointer, so it remains valid when assignment
 * duplicates the buffer. A first call with text must precede calls with NULL, which otherwise
 * return NULL.
 */
#include "TokenString.h"

#include <stdlib.h>
#include <string.h>

CTokenString::CTokenString() : m_lpBuffer(NULL), m_nPos(0), m_nLength(0)
{
}

CTokenString::CTokenString(const CTokenString& src) : m_lpBuffer(NULL), m_nPos(0), m_nLength(0)
{
    *this = src;
}

CTokenString& CTokenString::operator=(const CTokenString& src)
{
    if (this == &src)
        return *this;
    char* copy = NULL;
    if (src.m_lpBuffer)
    {
        copy = static_cast<char*>(malloc((size_t)src.m_nLength + 1));
        // Copies by stored length because earlier tokens have left NULs inside the buffer, where a
        // string copy would stop.
        if (copy)
            memcpy(copy, src.m_lpBuffer, (size_t)src.m_nLength + 1);
    }
    free(m_lpBuffer);
    m_lpBuffer = copy;
    m_nLength = copy ? src.m_nLength : 0;
    m_nPos = copy ? src.m_nPos : 0;
    return *this;
}

CTokenString::~CTokenString()
{
    free(m_lpBuffer);
}

char* CTokenString::strtok(const char* lpText, const char* lpDelimiters)
{
    if (lpText)
    {
        size_t n = strlen(lpText);
        char* copy = static_cast<char*>(malloc(n + 1));
        free(m_lpBuffer);
        m_lpBuffer = copy;
        m_nPos = 0;
        m_nLength = 0;
        if (!copy)
            return NULL;
        memcpy(copy, lpText, n + 1);
        m_nLength = (unsigned int)n;
    }
    if (!m_lpBuffer || m_nPos >= m_nLength)
        return NULL;
    if (!lpDelimiters)
        lpDelimiters = "";

    char* p = m_lpBuffer + m_nPos;
    p += strspn(p, lpDelimiters);
    if (!*p)
    {
        m_nPos = m_nLength;
        return NULL;
    }
    size_t n = strcspn(p, lpDelimiters);
    char* token = p;
    if (p[n])
    {
        // The search resumes just past the overwritten delimiter: for "a,b" the first token is "a"
        // and m_nPos becomes 2.
        p[n] = 0;
        m_nPos = (unsigned int)(p + n + 1 - m_lpBuffer);
    }
    else
        m_nPos = m_nLength;
    return token;
}
