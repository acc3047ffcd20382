// CProfileFile: an INI file read into memory once, answering lookups the way the
// Windows profile-string functions (GetPrivateProfileStringA, GetPrivateProfileIntA,
// GetPrivateProfileSectionA) answer them for the same file, without opening the file
// again for every key.
//
// The rules it keeps, line by line:
// - A line ends at "\n" or "\r" (LF, CRLF and CR files read alike; the last line needs
//   no line break). Blanks (space, tab, "\v", "\f" and Ctrl-Z) around a line are ignored.
// - "[name]" starts a section; its name runs to the line's last "]" and is trimmed of
//   blanks. A "[" line without "]" is an ordinary key line.
// - Any other line is a key: the name up to the first "=", the value after it, both
//   trimmed of blanks. A line without "=" is a key without a value, which reads as "".
//   Lines starting with ";" are comments only in that a section made of them lists no
//   entries; any other character ("#" included) starts an ordinary key.
// - Names compare without regard to the case of ASCII letters; other bytes compare as
//   they are, as under Wine (every name the library looks up is ASCII). Of duplicate
//   sections only the first counts, and within it the first of duplicate keys: keys of
//   a later section of the same name are never found. Keys above the first "[" line
//   belong to a section without a name, which a later "[]" does not replace.
// - A value enclosed in a pair of the same quote (' or ") is read without them.
// - A name or value ends at a NUL byte.
// - A file starting with a UTF-8 or UTF-16 byte order mark is converted to the ANSI
//   code page first, as the profile functions do; any other file is taken byte for byte.
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

class CProfileFile
{
public:
    CProfileFile();

    // Reads the file in place of what was held. A file that cannot be opened, one of
    // more than 4 MiB (no description file is near that) and a NULL path hold no
    // sections; answers whether the file was read. A bare file name
    // is looked for in the Windows folder, as the profile functions do (ProfilePath).
    int Load(const char* pszPath);
    // The same from text already in memory.
    void Parse(const char* pText, size_t nLength);
    void Clear();

    // The path the profile functions use for pszPath: a name without any folder part
    // stands for that file in the Windows folder; anything else is used as it is.
    static std::string ProfilePath(const char* pszPath);

    // What GetPrivateProfileStringA copies into a buffer of nBufferSize characters for
    // this key with the default "": the value (quotes removed) cut to nBufferSize - 1
    // characters; "" for a missing key, a key without "=" or nBufferSize 0.
    std::string GetString(const char* pszSection, const char* pszKey, size_t nBufferSize) const;
    // What GetPrivateProfileIntA answers: nDefault when the value is missing or empty,
    // else its number read as the profile functions read it (leading blanks, a sign, a
    // "0x", "0o" or "0b" prefix, digits up to the first other character, modulo 2^32),
    // from its first 29 characters.
    UINT GetInt(const char* pszSection, const char* pszKey, int nDefault) const;
    // Whether GetPrivateProfileSectionA lists anything for the section: it exists and
    // holds a line that is neither blank nor a ";" comment. Unlike the key lookups, this
    // one does not trim blanks from the name asked for.
    bool HasEntries(const char* pszSection) const;

    // The sections in file order, duplicates included (only the first of a name is
    // looked up); names as they are compared, trimmed and cut at a NUL.
    size_t GetSectionCount() const { return m_sections.size(); }
    const std::string& GetSectionName(size_t nSection) const { return m_sections[nSection].strName; }

private:
    struct KEY
    {
        std::string strName;
        std::string strValue;
        bool bHasValue;  // the line had "="
    };
    struct SECTION
    {
        std::string strName;
        std::vector<KEY> keys;
        std::unordered_map<std::string, size_t> firstKey;  // folded name -> first key
    };

    void AddLine(const char* pBegin, const char* pEnd);
    const KEY* FindKey(const char* pszSection, const char* pszKey) const;
    const SECTION* FindSection(const std::string& strFolded) const;

    std::vector<SECTION> m_sections;
    std::unordered_map<std::string, size_t> m_firstSection;  // folded name -> first section
};
