// CTokenString: a re-entrant strtok. The object keeps its own copy of the text and its
// own position, so the caller's text is never modified and several tokenisers can run
// side by side.
#pragma once

#include "VrexApi.h"

class VREX_API CTokenString
{
public:
    CTokenString();
    CTokenString(const CTokenString& src);
    CTokenString& operator=(const CTokenString& src);
    virtual ~CTokenString();

    // lpText starts a new text (NULL continues the current one); returns the next token,
    // delimited by any of the characters of lpDelimiters, or NULL at the end. The token
    // stays valid until the next strtok call on this object.
    char* strtok(const char* lpText, const char* lpDelimiters);

private:
    char* m_lpBuffer;
    unsigned int m_nPos;
    unsigned int m_nLength;
};
