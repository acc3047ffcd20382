/*
 * Implements a growable byte string that owns a heap buffer, or points at one shared empty text
 * while it holds nothing. A capacity of 0 marks the shared text and is what each free is tested
 * against. Assign and Append copy text in; both get room from Reserve and take a copy first when
 * the source lies inside the string itself. Insert, the text form of Replace and FormatV build
 * their result in a temporary and move it in at the end, so the old text stays readable until
 * then.
 */
#include "MfcString.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Shared by the strings that have no buffer of their own. It must keep its zero byte and must not
// reach free().
char g_emptyText[1] = { 0 };
}

CString::CString() : m_psz(g_emptyText), m_nLength(0), m_nCapacity(0)
{
}

CString::CString(const CString& s) : CString()
{
    Assign(s.m_psz, s.m_nLength);
}

CString::CString(CString&& s) noexcept : m_psz(s.m_psz), m_nLength(s.m_nLength), m_nCapacity(s.m_nCapacity)
{
    // The source goes back to the shared text, so its destructor frees nothing and it can be used
    // again as an empty string.
    s.m_psz = g_emptyText;
    s.m_nLength = 0;
    s.m_nCapacity = 0;
}

CString::CString(const char* psz) : CString()
{
    if (psz)
        Assign(psz, (int)strlen(psz));
}

CString::CString(const char* pch, int nLength) : CString()
{
    if (pch && nLength > 0)
        Assign(pch, nLength);
}

CString::CString(char ch, int nRepeat) : CString()
{
    if (nRepeat > 0)
    {
        Reserve(nRepeat);
        memset(m_psz, ch, nRepeat);
        m_psz[nRepeat] = 0;
        m_nLength = nRepeat;
    }
}

CString::~CString()
{
    if (m_nCapacity)
        free(m_psz);
}

// Makes room for nCapacity characters plus the terminator and keeps the text; it never shrinks.
// Growth is at least by half, so repeated appends do not reallocate each time: from capacity 100,
// a request for 101 gives 150, while a request for 400 gives 400. Running out of memory ends the
// process, so callers have no failure to check.
void CString::Reserve(int nCapacity)
{
    if (nCapacity <= m_nCapacity)
        return;
    int grow = m_nCapacity + m_nCapacity / 2;
    if (grow > nCapacity)
        nCapacity = grow;
    char* p = (char*)malloc((size_t)nCapacity + 1);
    if (!p)
        abort();
    // The extra byte carries the terminator along. This also works from the shared text, where
    // m_nLength is 0 and one byte is copied.
    memcpy(p, m_psz, (size_t)m_nLength + 1);
    if (m_nCapacity)
        free(m_psz);
    m_psz = p;
    m_nCapacity = nCapacity;
}

// Replaces the text with nLength bytes from pch, which need not be terminated. A length of 0 or
// less gives up the buffer through Empty.
void CString::Assign(const char* pch, int nLength)
{
    if (nLength <= 0)
    {
        Empty();
        return;
    }
    // The copy is made while the old buffer still exists; Reserve could otherwise free the very
    // bytes pch points at.
    if (pch >= m_psz && pch <= m_psz + m_nLength)
    {
        // Assigning a part of ourselves.
        CString copy(pch, nLength);
        *this = static_cast<CString&&>(copy);
        return;
    }
    if (nLength > m_nCapacity)
    {
        // The old text is about to be replaced, so it is cut to nothing first and Reserve copies
        // just the terminator.
        m_nLength = 0;
        m_psz[0] = 0;
        Reserve(nLength);
    }
    memcpy(m_psz, pch, nLength);
    m_psz[nLength] = 0;
    m_nLength = nLength;
}

CString& CString::operator=(const CString& s)
{
    if (this != &s)
        Assign(s.m_psz, s.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& s) noexcept
{
    // Without this test, moving a string onto itself would free its buffer and lose the text.
    if (this != &s)
    {
        if (m_nCapacity)
            free(m_psz);
        m_psz = s.m_psz;
        m_nLength = s.m_nLength;
        m_nCapacity = s.m_nCapacity;
        s.m_psz = g_emptyText;
        s.m_nLength = 0;
        s.m_nCapacity = 0;
    }
    return *this;
}

CString& CString::operator=(const char* psz)
{
    if (!psz)
        Empty();
    else
        Assign(psz, (int)strlen(psz));
    return *this;
}

CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}

void CString::Append(const char* psz, int nLength)
{
    if (!psz || nLength <= 0)
        return;
    // A source inside this string, as in s += s, would dangle once Reserve moves the buffer. The
    // copy has its own buffer, so the nested call takes the plain path below.
    if (psz >= m_psz && psz <= m_psz + m_nLength)
    {
        CString copy(psz, nLength);
        Append(copy.m_psz, copy.m_nLength);
        return;
    }
    Reserve(m_nLength + nLength);
    memcpy(m_psz + m_nLength, psz, nLength);
    m_nLength += nLength;
    m_psz[m_nLength] = 0;
}

CString& CString::operator+=(const CString& s)
{
    Append(s.m_psz, s.m_nLength);
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    if (psz)
        Append(psz, (int)strlen(psz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// Gives the buffer back as well as the text, so pointers taken earlier from GetString or GetBuffer
// are no longer valid.
void CString::Empty()
{
    if (m_nCapacity)
        free(m_psz);
    m_psz = g_emptyText;
    m_nLength = 0;
    m_nCapacity = 0;
}

char CString::GetAt(int nIndex) const
{
    // The terminator's position counts as out of range too; the result is 0 either way.
    if (nIndex < 0 || nIndex >= m_nLength)
        return 0;
    return m_psz[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < m_nLength)
        m_psz[nIndex] = ch;
}

// A null psz compares as an empty text, here and in the three variants below. The comparison ends
// at the first zero byte, even if m_nLength counts further.
int CString::Compare(const char* psz) const
{
    return strcmp(m_psz, psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    return _stricmp(m_psz, psz ? psz : "");
}

int CString::Collate(const char* psz) const
{
    return strcoll(m_psz, psz ? psz : "");
}

int CString::CollateNoCase(const char* psz) const
{
    return _stricoll(m_psz, psz ? psz : "");
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    return CString(m_psz, nCount);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, m_nLength);
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > m_nLength)
        nFirst = m_nLength;
    if (nCount < 0)
        nCount = 0;
    // Compared by subtraction because nFirst + nCount could overflow for a huge nCount. With
    // "abcdef", Mid(4, 10) has 2 characters left and returns "ef".
    if (nCount > m_nLength - nFirst)
        nCount = m_nLength - nFirst;
    return CString(m_psz + nFirst, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    return CString(m_psz + m_nLength - nCount, nCount);
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    return Left((int)strspn(m_psz, pszCharSet ? pszCharSet : ""));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    // A null set excludes nothing and returns the whole text, whereas SpanIncluding returns an
    // empty string for it.
    return Left((int)strcspn(m_psz, pszCharSet ? pszCharSet : ""));
}

// Returns the next token from iStart on and moves iStart past it and one delimiter. Runs of
// delimiters yield no empty tokens. For "a,,b" split at ",", the calls return "a" (iStart 2), "b"
// (iStart 4), then an empty string with iStart -1. The last token leaves iStart at the length, so
// only -1 signals the end.
CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= m_nLength || !pszTokens)
    {
        iStart = -1;
        return CString();
    }
    const char* p = m_psz + iStart;
    p += strspn(p, pszTokens);
    if (!*p)
    {
        iStart = -1;
        return CString();
    }
    int n = (int)strcspn(p, pszTokens);
    CString token(p, n);
    iStart = (int)(p - m_psz) + n + (p[n] ? 1 : 0);
    return token;
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= m_nLength)
        return -1;
    const char* p = strchr(m_psz + nStart, ch);
    // strchr also finds the terminator, so a search for the zero character is turned into "not
    // found" here.
    return (p && ch) ? (int)(p - m_psz) : -1;
}

int CString::Find(const char* pszSub, int nStart) const
{
    // A start equal to the length is allowed, unlike in the character form; an empty pszSub is
    // then found at that position.
    if (!pszSub || nStart < 0 || nStart > m_nLength)
        return -1;
    const char* p = strstr(m_psz + nStart, pszSub);
    return p ? (int)(p - m_psz) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* p = strrchr(m_psz, ch);
    return (p && ch) ? (int)(p - m_psz) : -1;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet)
        return -1;
    const char* p = strpbrk(m_psz, pszCharSet);
    return p ? (int)(p - m_psz) : -1;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (int i = 0; i < m_nLength; i++)
    {
        if (m_psz[i] == chOld)
        {
            m_psz[i] = chNew;
            n++;
        }
    }
    return n;
}

// Replaces matches from left to right and returns their number. Inserted text is not searched
// again, so replacing "a" with "aa" ends. For "aXbXc" with "X" to "--", the loop collects
// "a--b--", the tail adds "c" and the result is 2.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    if (!pszNew)
        pszNew = "";
    int oldLen = (int)strlen(pszOld);
    CString result;
    int n = 0;
    const char* p = m_psz;
    for (;;)
    {
        const char* hit = strstr(p, pszOld);
        if (!hit)
            break;
        result.Append(p, (int)(hit - p));
        result += pszNew;
        p = hit + oldLen;
        n++;
    }
    // Without a match the string keeps its buffer untouched.
    if (n)
    {
        result += p;
        *this = static_cast<CString&&>(result);
    }
    return n;
}

// Compacts in place: j is the next position to write and never passes i. Removing '-' from "a-b-"
// ends with j at 2 and returns 2.
int CString::Remove(char ch)
{
    int j = 0;
    for (int i = 0; i < m_nLength; i++)
        if (m_psz[i] != ch)
            m_psz[j++] = m_psz[i];
    int n = m_nLength - j;
    if (m_nLength)
    {
        m_psz[j] = 0;
        m_nLength = j;
    }
    return n;
}

int CString::Insert(int nIndex, char ch)
{
    char text[2] = { ch, 0 };
    return Insert(nIndex, text);
}

// Returns the new length. An index out of range is moved to the nearer end, and a null psz adds
// nothing. psz may point into this string, as the old text is replaced last.
int CString::Insert(int nIndex, const char* psz)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > m_nLength)
        nIndex = m_nLength;
    CString r(m_psz, nIndex);
    r += psz;
    r += m_psz + nIndex;
    *this = static_cast<CString&&>(r);
    return m_nLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < m_nLength)
    {
        if (nCount > m_nLength - nIndex)
            nCount = m_nLength - nIndex;
        // The ranges may overlap, hence memmove; the extra byte is the terminator. Delete(1, 2) on
        // "abcdef" moves the 4 bytes of "def" and its zero, leaving "adef".
        memmove(m_psz + nIndex, m_psz + nIndex + nCount, (size_t)(m_nLength - nIndex - nCount) + 1);
        m_nLength -= nCount;
    }
    return m_nLength;
}

CString& CString::MakeUpper()
{
    // toupper needs a value in the unsigned char range; a plain char above 127 could arrive
    // negative.
    for (int i = 0; i < m_nLength; i++)
        m_psz[i] = (char)toupper((unsigned char)m_psz[i]);
    return *this;
}

CString& CString::MakeLower()
{
    for (int i = 0; i < m_nLength; i++)
        m_psz[i] = (char)tolower((unsigned char)m_psz[i]);
    return *this;
}

CString& CString::MakeReverse()
{
    for (int i = 0, j = m_nLength - 1; i < j; i++, j--)
    {
        char c = m_psz[i];
        m_psz[i] = m_psz[j];
        m_psz[j] = c;
    }
    return *this;
}

CString& CString::Trim()
{
    // Cutting the right end first leaves TrimLeft fewer bytes to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(const char* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    return TrimLeft(" \t\r\n\v\f");
}

CString& CString::TrimLeft(char chTarget)
{
    char text[2] = { chTarget, 0 };
    return TrimLeft(text);
}

CString& CString::TrimLeft(const char* pszTargets)
{
    if (!pszTargets || !m_nLength)
        return *this;
    int n = (int)strspn(m_psz, pszTargets);
    if (n)
        Delete(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(" \t\r\n\v\f");
}

CString& CString::TrimRight(char chTarget)
{
    char text[2] = { chTarget, 0 };
    return TrimRight(text);
}

CString& CString::TrimRight(const char* pszTargets)
{
    if (!pszTargets || !m_nLength)
        return *this;
    int n = m_nLength;
    // strchr would match a zero character against the terminator of pszTargets, so such a
    // character is tested first and stops the trimming.
    while (n > 0 && m_psz[n - 1] && strchr(pszTargets, m_psz[n - 1]))
        n--;
    if (n != m_nLength)
    {
        m_psz[n] = 0;
        m_nLength = n;
    }
    return *this;
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    if (!pszFormat)
    {
        Empty();
        return;
    }
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(NULL, 0, pszFormat, copy);
    va_end(copy);
    if (n <= 0)
    {
        Empty();
        return;
    }
    // Formatting into a separate string lets an argument point at this string's own text.
    CString r;
    r.Reserve(n);
    vsnprintf(r.m_psz, (size_t)n + 1, pszFormat, args);
    r.m_nLength = n;
    *this = static_cast<CString&&>(r);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...)
{
    CString s;
    va_list args;
    va_start(args, pszFormat);
    s.FormatV(pszFormat, args);
    va_end(args);
    *this += s;
}

char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < m_nLength)
        nMinBufLength = m_nLength;
    // At least 1, so that Reserve allocates and the caller never receives the shared empty text to
    // write into.
    if (nMinBufLength < 1)
        nMinBufLength = 1;
    Reserve(nMinBufLength);
    return m_psz;
}

char* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    // Characters beyond the old length are not initialised; the caller has to fill them.
    GetBuffer(nNewLength);
    m_psz[nNewLength] = 0;
    m_nLength = nNewLength;
    return m_psz;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (!m_nCapacity)
        return;
    // The scan is limited to the capacity, so a buffer filled without a terminator gets the full
    // capacity as its length, and the zero goes into the spare last byte.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_psz, (size_t)m_nCapacity);
    if (nNewLength > m_nCapacity)
        nNewLength = m_nCapacity;
    m_psz[nNewLength] = 0;
    m_nLength = nNewLength;
}

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
// With the text on the left the operands are swapped, so the test is mirrored: "a" < b holds when
// b compares greater than "a".
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }
