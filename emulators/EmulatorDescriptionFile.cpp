// CEmulatorDescriptionFile: the shared reading and writing rules of the description files.
#include "emulators/EmulatorDescriptionFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

CEmulatorDescriptionFile::KEY_OBSERVER CEmulatorDescriptionFile::s_pfnKeyObserver = nullptr;

void CEmulatorDescriptionFile::SetKeyObserver(KEY_OBSERVER pfnObserver)
{
    s_pfnKeyObserver = pfnObserver;
}

void CEmulatorDescriptionFile::Observe(const char* pszSection, const char* pszKey)
{
    if (s_pfnKeyObserver)
        s_pfnKeyObserver(pszSection ? pszSection : "", pszKey ? pszKey : "");
}

CEmulatorDescriptionFile::CEmulatorDescriptionFile(const char* pszPath)
    : m_strPath(pszPath ? pszPath : "")
{
}

CString CEmulatorDescriptionFile::ReadString(const char* pszSection, const char* pszKey) const
{
    Observe(pszSection, pszKey);
    std::vector<char> buffer(VALUE_BUFFER_SIZE, '\0');
    GetPrivateProfileStringA(pszSection, pszKey, "", buffer.data(), VALUE_BUFFER_SIZE, m_strPath);
    buffer[VALUE_BUFFER_SIZE - 1] = '\0';
    return CString(buffer.data());
}

int CEmulatorDescriptionFile::ReadDec(const char* pszSection, const char* pszKey, DWORD& dwValue) const
{
    Observe(pszSection, pszKey);
    CString strValue = ReadString(pszSection, pszKey);
    int nValue = 0;
    if (sscanf(strValue, "%d", &nValue) != 1)
        return 0;
    dwValue = (DWORD)nValue;
    return 1;
}

int CEmulatorDescriptionFile::ReadHex(const char* pszSection, const char* pszKey, DWORD& dwValue) const
{
    Observe(pszSection, pszKey);
    CString strValue = ReadString(pszSection, pszKey);
    unsigned int nValue = 0;
    if (sscanf(strValue, "%x", &nValue) != 1)
        return 0;
    dwValue = nValue;
    return 1;
}

DWORD CEmulatorDescriptionFile::ReadNumberList(const char* pszSection, const char* pszKey, DWORD* pValues,
                                               DWORD dwMaxCount) const
{
    Observe(pszSection, pszKey);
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
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p != ',')
            break;
        p++;
    }
    return dwCount;
}

int CEmulatorDescriptionFile::SectionExists(const char* pszSection) const
{
    char buffer[4] = {0};
    return GetPrivateProfileSectionA(pszSection, buffer, sizeof(buffer), m_strPath) != 0;
}

int CEmulatorDescriptionFile::WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const
{
    Observe(pszSection, pszKey);
    return WritePrivateProfileStringA(pszSection, pszKey, pszValue ? pszValue : "", m_strPath) ? 1 : 0;
}

int CEmulatorDescriptionFile::WriteNumber(const char* pszSection, const char* pszKey, const char* pszFormat,
                                          DWORD dwValue) const
{
    Observe(pszSection, pszKey);
    char szValue[32];
    snprintf(szValue, sizeof(szValue), pszFormat, (unsigned int)dwValue);
    return WriteString(pszSection, pszKey, szValue);
}

int CEmulatorDescriptionFile::WriteDec(const char* pszSection, const char* pszKey, DWORD dwValue) const
{
    Observe(pszSection, pszKey);
    char szValue[32];
    snprintf(szValue, sizeof(szValue), "%d", (int)dwValue);
    return WriteString(pszSection, pszKey, szValue);
}

int CEmulatorDescriptionFile::Delete() const
{
    if (DeleteFileA(m_strPath))
        return 1;
    DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
}

void CEmulatorDescriptionFile::ApplyDefault(DWORD& dwValue, DWORD dwDefault)
{
    if (!dwValue)
        dwValue = dwDefault;
}

DWORD CEmulatorDescriptionFile::ReadRandomWalk(DWORD& dwValue, DWORD dwMin, DWORD dwMax, DWORD dwStep)
{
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
        if (nRead != I2C_DUMP_LINE_BYTES)
            break;
        for (int i = 0; i < I2C_DUMP_LINE_BYTES; i++)
            pRegisters[nLine * I2C_DUMP_LINE_BYTES + i] = (BYTE)b[i];
        nLines++;
    }
    return nLines > 0 ? 1 : 0;
}

CString CEmulatorDescriptionFile::Name(const char* pszFormat, ...)
{
    char szName[256];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szName, sizeof(szName), pszFormat, args);
    va_end(args);
    return CString(szName);
}
