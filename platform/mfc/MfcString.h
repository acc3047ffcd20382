// CString: the narrow MFC string of the subset. The text is always
// NUL-terminated and never NULL.
#pragma once

#include <windows.h>
#include <stdarg.h>

// The object owns its buffer alone: copies duplicate the text, moves hand the buffer over. Members
// that take text from a pointer use its length up to the zero byte unless a length is given.
class CString
{
public:
    CString();
    CString(const CString& s);
    CString(CString&& s) noexcept;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    // Not explicit, so a single char converts to a one-character string. A repeat count of 0 or
    // less gives an empty string.
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& s);
    CString& operator=(CString&& s) noexcept;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // The pointer belongs to the string and holds only until the string is changed or destroyed.
    operator const char*() const { return m_psz; }
    const char* GetString() const { return m_psz; }

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty();

    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    // Returns a value, not a reference; writing a character goes through SetAt, which ignores an
    // index outside the text.
    char operator[](int nIndex) const { return GetAt(nIndex); }

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const;
    int CollateNoCase(const char* psz) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    // Start with iStart at 0 and call until it becomes -1.
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Results count from the start of the text, not from nStart; -1 means not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Both Replace forms and Remove return how many places changed, while Insert and Delete return
    // the resulting length.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);

    // printf formatting. Pass a CString argument as (const char*) or GetString(): the
    // object itself cannot travel through "..." portably.
    void Format(const char* pszFormat, ...);
    // Uses up args; a caller that needs the list again must pass a copy. A null format or a
    // formatting error leaves the string empty.
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormat(const char* pszFormat, ...);
    void Append(const char* psz, int nLength);

    // Raw access: the buffer holds at least nMinBufLength characters plus the
    // terminator; ReleaseBuffer(-1) takes the length from the terminator.
    char* GetBuffer(int nMinBufLength = 0);
    // Sets the length at once, so ReleaseBuffer is needed only if the final text is shorter.
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    void Assign(const char* pch, int nLength);
    // May move the buffer, which invalidates pointers into the old one.
    void Reserve(int nCapacity);

    char* m_psz;
    // Characters in use, without the terminator.
    int m_nLength;
    // Characters the heap buffer can hold, without the terminator; 0 means m_psz is the shared
    // empty text and must not be freed.
    int m_nCapacity;
};

// The comparisons all go through Compare, so they are case-sensitive and accept a null pointer as
// an empty text.
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator>(const CString& a, const char* b);
bool operator<=(const CString& a, const char* b);
bool operator>=(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const char* a, const CString& b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const char* a, const CString& b);
