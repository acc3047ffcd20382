// CEmulatorDescriptionFile: the shared reading and writing rules of the description files.
#include "emulators/EmulatorDescriptionFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// One pointer for the whole class: an observer set once hears the accesses of every object, and
// nullptr means there is none.
CEmulatorDescriptionFile::KEY_OBSERVER CEmulatorDescriptionFile::s_pfnKeyObserver = nullptr;

void CEmulatorDescriptionFile::SetKeyObserver(KEY_OBSERVER pfnObserver)
{
    s_pfnKeyObserver = pfnObserver;
}

// A NULL section or key is passed on as "", so an observer can use both as strings without testing
// them.
void CEmulatorDescriptionFile::Observe(const char* pszSection, const char* pszKey)
{
    if (s_pfnKeyObserver)
        s_pfnKeyObserver(pszSection ? pszSection : "", pszKey ? pszKey : "");
}

// Touches no file. Reading waits for the first call of Profile, so an object that is used just for
// writing never loads anything.
CEmulatorDescriptionFile::CEmulatorDescriptionFile(const char* pszPath)
    : m_strPath(pszPath ? pszPath : ""), m_bRead(false)
{
}

const CProfileFile& CEmulatorDescriptionFile::Profile() const
{
    if (!m_bRead)
    {
        // A file that cannot be opened, and no path at all, read as empty.
        if (m_strPath.IsEmpty())
            m_profile.Clear();
        else
            m_profile.Load(m_strPath);
        // Set whatever Load achieved, so a file that cannot be opened is not tried again at each
        // lookup. Until a write or Delete through this same object clears the flag, changes made
        // to the file elsewhere go unseen.
        m_bRead = true;
    }
    return m_profile;
}

CString CEmulatorDescriptionFile::ReadString(const char* pszSection, const char* pszKey) const
{
    Observe(pszSection, pszKey);
    return CString(Profile().GetString(pszSection, pszKey, VALUE_BUFFER_SIZE).c_str());
}

UINT CEmulatorDescriptionFile::ReadInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    Observe(pszSection, pszKey);
    return Profile().GetInt(pszSection, pszKey, nDefault);
}

// The number at the start of the text counts and the rest is ignored: "12 MHz" gives 12. A
// negative number is kept as its 32-bit pattern, so "-1" gives 0xFFFFFFFF. On 0, dwValue has not
// been touched.
int CEmulatorDescriptionFile::ReadDec(const char* pszSection, const char* pszKey, DWORD& dwValue) const
{
    CString strValue = ReadString(pszSection, pszKey);
    int nValue = 0;
    if (sscanf(strValue, "%d", &nValue) != 1)
        return 0;
    dwValue = (DWORD)nValue;
    return 1;
}

// "%x" takes the digits with or without a 0x prefix: "1F" and "0x1F" both give 31.
int CEmulatorDescriptionFile::ReadHex(const char* pszSection, const char* pszKey, DWORD& dwValue) const
{
    CString strValue = ReadString(pszSection, pszKey);
    unsigned int nValue = 0;
    if (sscanf(strValue, "%x", &nValue) != 1)
        return 0;
    dwValue = nValue;
    return 1;
}

// For "10, 20 ,x" this stores 10, steps over the comma, stores 20, skips the blank before the next
// comma and stops at x with a count of 2. Elements of pValues from the count onwards keep what
// they held.
DWORD CEmulatorDescriptionFile::ReadNumberList(const char* pszSection, const char* pszKey, DWORD* pValues,
                                               DWORD dwMaxCount) const
{
    CString strValue = ReadString(pszSection, pszKey);
    DWORD dwCount = 0;
    const char* p = strValue;
    while (*p && dwCount < dwMaxCount)
    {
        char* pEnd = nullptr;
        long nValue = strtol(p, &pEnd, 10);
        if (pEnd == p)
            break;  // not a number: the list ends here
        pValues[dwCount++] = (DWORD)nValue;
        p = pEnd;
        // strtol skips blanks in front of a number but not those behind it, so they are passed
        // here before looking for the comma.
        while (*p == ' ' || *p == '\t')
            p++;
        // Without a comma the list is over, even if another number follows: "1 2" yields just 1.
        if (*p != ',')
            break;
        p++;
    }
    return dwCount;
}

int CEmulatorDescriptionFile::SectionExists(const char* pszSection) const
{
    return Profile().HasEntries(pszSection) ? 1 : 0;
}

int CEmulatorDescriptionFile::WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const
{
    Observe(pszSection, pszKey);
    // Dropped before the write and regardless of its result, so even after a failed write the next
    // lookup shows what the file really holds.
    m_bRead = false;
    // The Windows function deletes the key when the value is NULL; passing "" instead keeps the
    // key with an empty value.
    return WritePrivateProfileStringA(pszSection, pszKey, pszValue ? pszValue : "", m_strPath) ? 1 : 0;
}

// pszFormat must consume exactly one unsigned int: "%02X" with 10 writes "0A". Text beyond 31
// characters is cut off.
int CEmulatorDescriptionFile::WriteNumber(const char* pszSection, const char* pszKey, const char* pszFormat,
                                          DWORD dwValue) const
{
    char szValue[32];
    snprintf(szValue, sizeof(szValue), pszFormat, (unsigned int)dwValue);
    return WriteString(pszSection, pszKey, szValue);
}

int CEmulatorDescriptionFile::WriteDec(const char* pszSection, const char* pszKey, DWORD dwValue) const
{
    // Written as a signed number: 0xFFFFFFFF becomes "-1", which ReadDec turns back into the same
    // DWORD.
    char szValue[32];
    snprintf(szValue, sizeof(szValue), "%d", (int)dwValue);
    return WriteString(pszSection, pszKey, szValue);
}

int CEmulatorDescriptionFile::Delete() const
{
    m_bRead = false;
    // The file the profile functions write: a bare file name is one in the Windows
    // folder, not in the current one.
    if (DeleteFileA(CProfileFile::ProfilePath(m_strPath).c_str()))
        return 1;
    DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
}

void CEmulatorDescriptionFile::ApplyDefault(DWORD& dwValue, DWORD dwDefault)
{
    // A 0 that stands in the file cannot be told from a missing key here, so it takes the default
    // as well.
    if (!dwValue)
        dwValue = dwDefault;
}

DWORD CEmulatorDescriptionFile::ReadRandomWalk(DWORD& dwValue, DWORD dwMin, DWORD dwMax, DWORD dwStep)
{
    // Kept before the step, so the caller gets the old value and the move shows at the next call.
    // With value 50, bounds 40 to 52 and step 5, the answer is 50 and the stored value becomes 52
    // (55 limited) or 45.
    DWORD dwResult = dwValue;
    if (dwMin && dwMax)
    {
        if (rand() & 1)
            dwValue += dwStep;
        else
            dwValue -= dwStep;  // unsigned: a step below 0 wraps and is then set to the maximum
        if (dwValue > dwMax)
            dwValue = dwMax;
        if (dwValue < dwMin)
            dwValue = dwMin;
    }
    return dwResult;
}

int CEmulatorDescriptionFile::ReadI2CDump(int nGpu, int nBus, DWORD dwAddress, BYTE* pRegisters) const
{
    CString strSection = Name("GPU%d_I2C%d_DEV%02X", nGpu, nBus, (unsigned)dwAddress);
    int nLines = 0;
    for (int nLine = 0; nLine < I2C_DUMP_LINES; nLine++)
    {
        CString strKey = Name("Offset%02X", nLine * I2C_DUMP_LINE_BYTES);
        CString strValue = ReadString(strSection, strKey);
        unsigned int b[I2C_DUMP_LINE_BYTES];
        int nRead = sscanf(strValue, "%02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x",
                           &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8], &b[9], &b[10], &b[11],
                           &b[12], &b[13], &b[14], &b[15]);
        // A missing key reads as "", for which sscanf answers EOF, so it ends the dump like a
        // short line does. As the line is parsed into b first, an incomplete one leaves its 16
        // registers in pRegisters unchanged.
        if (nRead != I2C_DUMP_LINE_BYTES)
            break;
        for (int i = 0; i < I2C_DUMP_LINE_BYTES; i++)
            pRegisters[nLine * I2C_DUMP_LINE_BYTES + i] = (BYTE)b[i];
        nLines++;
    }
    return nLines > 0 ? 1 : 0;
}

std::vector<CEmulatorDescriptionFile::I2C_DUMP> CEmulatorDescriptionFile::FindI2CDumps(int nGpu, DWORD dwBusCount,
                                                                                     DWORD dwAddressCount) const
{
    // The section names that exist, read back into numbers: a name counts only when it
    // is the one ReadI2CDump would look up, letter case aside.
    std::vector<I2C_DUMP> dumps;
    const CProfileFile& profile = Profile();
    for (size_t i = 0; i < profile.GetSectionCount(); i++)
    {
        std::string strName = profile.GetSectionName(i);
        // Both sscanf's literal text and the comparison below are case-sensitive, so the name is
        // first brought to the capitals that Name produces: "gpu0_i2c1_dev4a" becomes
        // "GPU0_I2C1_DEV4A".
        for (char& c : strName)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        unsigned int nSectionGpu = 0, nBus = 0, nAddress = 0;
        if (sscanf(strName.c_str(), "GPU%u_I2C%u_DEV%x", &nSectionGpu, &nBus, &nAddress) != 3)
            continue;
        if (nSectionGpu != (unsigned)nGpu || nBus >= dwBusCount || nAddress >= dwAddressCount)
            continue;
        // Building the name again from its numbers is the test: "GPU0_I2C1_DEV050" parses as
        // address 0x50 but comes back as "GPU0_I2C1_DEV50", so it is passed over.
        if (strName != (const char*)Name("GPU%d_I2C%d_DEV%02X", nGpu, (int)nBus, nAddress))
            continue;  // leading zeros, signs, blanks or more after it: not the name looked up
        dumps.push_back({nBus, nAddress});
    }
    // Sorting must come before std::unique, which removes equal neighbours only. Equal entries
    // arise when a section name occurs twice, perhaps in different letter case.
    std::sort(dumps.begin(), dumps.end(), [](const I2C_DUMP& a, const I2C_DUMP& b) {
        return a.dwBus != b.dwBus ? a.dwBus < b.dwBus : a.dwAddress < b.dwAddress;
    });
    dumps.erase(std::unique(dumps.begin(), dumps.end(),
                            [](const I2C_DUMP& a, const I2C_DUMP& b) {
                                return a.dwBus == b.dwBus && a.dwAddress == b.dwAddress;
                            }),
                dumps.end());
    return dumps;
}

// The arguments must match the format, as with printf. A result longer than 255 characters is cut
// off.
CString CEmulatorDescriptionFile::Name(const char* pszFormat, ...)
{
    char szName[256];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szName, sizeof(szName), pszFormat, args);
    va_end(args);
    return CString(szName);
}
