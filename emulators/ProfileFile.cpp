// CProfileFile: parsing an INI file once and answering profile-string lookups from memory.
#include "emulators/ProfileFile.h"

#include <cstring>

namespace
{
// Largest file read. A description file is a few kilobytes (a complete register dump
// about 1 KB); a file above this is taken for damage and read as empty, since held in
// memory as sections and keys it would take many times its size - too much for a 32-bit
// process when it is, say, millions of "[]" lines.
const DWORD kMaxFileSize = 4 * 1024 * 1024;

// The characters the profile functions trim around lines, names and values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

void Trim(const char*& pBegin, const char*& pEnd)
{
    while (pBegin < pEnd && IsBlank(*pBegin))
        pBegin++;
    while (pEnd > pBegin && IsBlank(pEnd[-1]))
        pEnd--;
}

// A name or value as the functions see it: it ends at a NUL byte.
std::string Text(const char* pBegin, const char* pEnd)
{
    const void* pNul = memchr(pBegin, '\0', pEnd - pBegin);
    return std::string(pBegin, pNul ? (const char*)pNul : pEnd);
}

// A name folded for comparison: ASCII letters in lower case.
std::string Folded(std::string strName)
{
    for (char& c : strName)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return strName;
}

// A name a caller asks for, folded; trimmed first for the key lookups, which trim it
// (the section listing does not).
std::string RequestedName(const char* pszName, bool bTrim = true)
{
    if (!pszName)
        return std::string();
    const char* pBegin = pszName;
    const char* pEnd = pszName + strlen(pszName);
    if (bTrim)
        Trim(pBegin, pEnd);
    return Folded(std::string(pBegin, pEnd));
}

// Text in a byte order mark's encoding, converted to the ANSI code page; false when the
// text has no mark.
bool ConvertMarkedText(const std::vector<char>& bytes, std::vector<char>& text)
{
    std::wstring wide;
    size_t nSize = bytes.size();
    const unsigned char* p = (const unsigned char*)bytes.data();
    if (nSize >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    {
        int nWide = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, (int)(nSize - 3), nullptr, 0);
        wide.resize(nWide > 0 ? nWide : 0);
        if (nWide > 0)
            MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, (int)(nSize - 3), &wide[0], nWide);
    }
    else if (nSize >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
    {
        bool bBigEndian = p[0] == 0xFE;
        for (size_t i = 2; i + 1 < nSize; i += 2)
            wide.push_back(bBigEndian ? (wchar_t)((p[i] << 8) | p[i + 1]) : (wchar_t)(p[i] | (p[i + 1] << 8)));
    }
    else
        return false;

    text.clear();
    if (wide.empty())
        return true;
    int nText = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    if (nText > 0)
    {
        text.resize(nText);
        WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), text.data(), nText, nullptr, nullptr);
    }
    return true;
}

// One digit of a number in the given base; -1 when the character is none.
int Digit(char c, UINT nBase)
{
    int nDigit = -1;
    if (c >= '0' && c <= '9')
        nDigit = c - '0';
    else if (c >= 'A' && c <= 'Z')
        nDigit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z')
        nDigit = c - 'a' + 10;
    return nDigit >= 0 && (UINT)nDigit < nBase ? nDigit : -1;
}
}  // namespace

CProfileFile::CProfileFile()
{
    Clear();
}

void CProfileFile::Clear()
{
    m_sections.clear();
    m_firstSection.clear();
    // Keys above the first section header belong to a section without a name.
    m_sections.push_back(SECTION());
    m_firstSection[std::string()] = 0;
}

std::string CProfileFile::ProfilePath(const char* pszPath)
{
    if (!pszPath)
        return std::string();
    bool bHasFolder = strchr(pszPath, '\\') || strchr(pszPath, '/') ||
                      (((pszPath[0] | 0x20) >= 'a' && (pszPath[0] | 0x20) <= 'z') && pszPath[1] == ':');
    if (bHasFolder)
        return pszPath;
    char szWindows[MAX_PATH] = {0};
    UINT nLength = GetWindowsDirectoryA(szWindows, MAX_PATH);
    if (!nLength || nLength >= MAX_PATH)
        return pszPath;
    return std::string(szWindows) + "\\" + pszPath;
}

int CProfileFile::Load(const char* pszPath)
{
    Clear();
    if (!pszPath)
        return 0;
    std::string strPath = ProfilePath(pszPath);
    HANDLE hFile = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size;
    std::vector<char> bytes;
    bool bRead = GetFileSizeEx(hFile, &size) && size.QuadPart <= kMaxFileSize;
    if (bRead)
    {
        bytes.resize((size_t)size.QuadPart);
        DWORD dwRead = 0;
        bRead = bytes.empty() || (ReadFile(hFile, bytes.data(), (DWORD)bytes.size(), &dwRead, nullptr) &&
                                  dwRead == bytes.size());
    }
    CloseHandle(hFile);
    if (!bRead)
        return 0;

    std::vector<char> converted;
    if (ConvertMarkedText(bytes, converted))
        bytes.swap(converted);
    Parse(bytes.data(), bytes.size());
    return 1;
}

void CProfileFile::Parse(const char* pText, size_t nLength)
{
    Clear();
    const char* p = pText;
    const char* pTextEnd = pText + nLength;
    while (p < pTextEnd)
    {
        const char* pLine = p;
        while (p < pTextEnd && *p != '\n' && *p != '\r')
            p++;
        AddLine(pLine, p);
        while (p < pTextEnd && (*p == '\n' || *p == '\r'))
            p++;
    }
}

void CProfileFile::AddLine(const char* pBegin, const char* pEnd)
{
    Trim(pBegin, pEnd);
    if (pBegin == pEnd)
        return;  // blank lines are no entries

    if (*pBegin == '[')
    {
        const char* pClose = pEnd - 1;
        while (pClose > pBegin && *pClose != ']')
            pClose--;
        if (pClose > pBegin)
        {
            const char* pName = pBegin + 1;
            Trim(pName, pClose);
            SECTION section;
            section.strName = Text(pName, pClose);
            m_firstSection.emplace(Folded(section.strName), m_sections.size());  // keeps the first
            m_sections.push_back(std::move(section));
            return;
        }
        // Without "]" the line is an ordinary key.
    }

    KEY key;
    const char* pEqual = (const char*)memchr(pBegin, '=', pEnd - pBegin);
    key.bHasValue = pEqual != nullptr;
    const char* pNameEnd = pEqual ? pEqual : pEnd;
    const char* pName = pBegin;
    Trim(pName, pNameEnd);
    key.strName = Text(pName, pNameEnd);
    if (pEqual)
    {
        const char* pValue = pEqual + 1;
        Trim(pValue, pEnd);
        key.strValue = Text(pValue, pEnd);
    }
    SECTION& section = m_sections.back();
    section.firstKey.emplace(Folded(key.strName), section.keys.size());  // keeps the first
    section.keys.push_back(std::move(key));
}

const CProfileFile::SECTION* CProfileFile::FindSection(const std::string& strFolded) const
{
    auto it = m_firstSection.find(strFolded);
    return it == m_firstSection.end() ? nullptr : &m_sections[it->second];
}

const CProfileFile::KEY* CProfileFile::FindKey(const char* pszSection, const char* pszKey) const
{
    const SECTION* pSection = FindSection(RequestedName(pszSection));
    if (!pSection)
        return nullptr;
    auto it = pSection->firstKey.find(RequestedName(pszKey));
    return it == pSection->firstKey.end() ? nullptr : &pSection->keys[it->second];
}

std::string CProfileFile::GetString(const char* pszSection, const char* pszKey, size_t nBufferSize) const
{
    const KEY* pKey = FindKey(pszSection, pszKey);
    if (!pKey || !pKey->bHasValue || !nBufferSize)
        return std::string();
    std::string strValue = pKey->strValue;
    size_t nLength = strValue.size();
    if (nLength >= 2 && (strValue[0] == '"' || strValue[0] == '\'') && strValue[nLength - 1] == strValue[0])
        strValue = strValue.substr(1, nLength - 2);
    // The quotes go first, then the value is cut to the buffer. (Wine cuts one character
    // too many from a quoted value whose closing quote is the one character that does
    // not fit; the documented behaviour is kept here.)
    if (strValue.size() > nBufferSize - 1)
        strValue.resize(nBufferSize - 1);
    return strValue;
}

UINT CProfileFile::GetInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    // The functions read the number from a 30-character buffer.
    std::string strValue = GetString(pszSection, pszKey, 30);
    if (strValue.empty())
        return (UINT)nDefault;

    const char* p = strValue.c_str();
    while (*p && (unsigned char)*p <= ' ')
        p++;
    bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    UINT nBase = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'o' || p[1] == 'b'))
    {
        nBase = p[1] == 'x' ? 16 : p[1] == 'o' ? 8 : 2;
        p += 2;
    }
    UINT nValue = 0;
    for (int nDigit; (nDigit = Digit(*p, nBase)) >= 0; p++)
        nValue = nValue * nBase + (UINT)nDigit;
    return bNegative ? 0u - nValue : nValue;
}

bool CProfileFile::HasEntries(const char* pszSection) const
{
    const SECTION* pSection = FindSection(RequestedName(pszSection, false));
    if (!pSection)
        return false;
    for (const KEY& key : pSection->keys)
    {
        bool bEmpty = key.strName.empty() && !key.bHasValue;
        if (!bEmpty && key.strName[0] != ';')
            return true;
    }
    return false;
}
