// CEmulatorDescriptionFile: the rules all emulator description files share. They are
// INI files with the semantics of the Windows profile-string functions: a missing key
// reads as "", a numeric field whose text does not parse keeps its value, and a write
// creates the section and key as needed.
//
// Reading: the first lookup reads the whole file into memory (CProfileFile), and every
// lookup after it is answered from there; an emulator's Init makes one object and reads
// all its sections through it, so the file is read once per Init. Writing goes through
// WritePrivateProfileStringA; a write or Delete drops what was read, so that a lookup
// after it reads the file again and sees the change.
#pragma once

#include <windows.h>

#include <vector>

#include "Mfc.h"
#include "emulators/ProfileFile.h"

class CEmulatorDescriptionFile
{
public:
    enum
    {
        VALUE_BUFFER_SIZE = 32768,  // characters read for one value
        I2C_REGISTER_FILE_SIZE = 256,
        I2C_DUMP_LINE_BYTES = 16,
        I2C_DUMP_LINES = 16
    };

    explicit CEmulatorDescriptionFile(const char* pszPath);

    const char* GetPath() const { return m_strPath; }

    // Reading. A value that does not parse leaves the field as it was.
    CString ReadString(const char* pszSection, const char* pszKey) const;
    int ReadDec(const char* pszSection, const char* pszKey, DWORD& dwValue) const;  // "%d"
    int ReadHex(const char* pszSection, const char* pszKey, DWORD& dwValue) const;  // "%x"
    // Decimal numbers divided by commas; at most dwMaxCount are kept. Answers the count.
    DWORD ReadNumberList(const char* pszSection, const char* pszKey, DWORD* pValues, DWORD dwMaxCount) const;
    // GetPrivateProfileIntA's reading: nDefault for a missing or empty value.
    UINT ReadInt(const char* pszSection, const char* pszKey, int nDefault) const;
    // Whether the section holds any key at all.
    int SectionExists(const char* pszSection) const;

    // Writing
    int WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const;
    int WriteNumber(const char* pszSection, const char* pszKey, const char* pszFormat, DWORD dwValue) const;
    int WriteDec(const char* pszSection, const char* pszKey, DWORD dwValue) const;  // "%d"

    // Removes the file; a missing file is no error.
    int Delete() const;

    // The "Def" fallback: a current value of 0 takes its default.
    static void ApplyDefault(DWORD& dwValue, DWORD dwDefault);

    // The random walk of an emulated temperature: answers the stored value, then moves it
    // by one step (down on a pseudo-random 0 bit, up on a 1 bit) and keeps it within
    // [dwMin, dwMax], all only when both bounds are nonzero.
    static DWORD ReadRandomWalk(DWORD& dwValue, DWORD dwMin, DWORD dwMax, DWORD dwStep);

    // The register dump of the I2C device of GPU nGpu on bus nBus at 7-bit address
    // dwAddress ("GPU%d_I2C%d_DEV%02X", keys "Offset%02X"): fills pRegisters (256 bytes)
    // line by line from offset 0 until a line does not yield 16 bytes. Answers 1 when at
    // least the first line was complete.
    int ReadI2CDump(int nGpu, int nBus, DWORD dwAddress, BYTE* pRegisters) const;

    // The register dump sections of GPU nGpu that the file holds for buses below
    // dwBusCount and addresses below dwAddressCount - the sections ReadI2CDump would
    // find - ordered by bus, then address, each once.
    struct I2C_DUMP
    {
        DWORD dwBus;
        DWORD dwAddress;
    };
    std::vector<I2C_DUMP> FindI2CDumps(int nGpu, DWORD dwBusCount, DWORD dwAddressCount) const;

    // "PREFIX%d" section names and formatted keys.
    static CString Name(const char* pszFormat, ...);

    // Where tests learn the names in use: when set, the observer is called with the
    // section and key of every key read or written (NULL turns it off). Every Read* and
    // Write* member reaches the file through ReadString, ReadInt or WriteString, which
    // call it.
    typedef void (*KEY_OBSERVER)(const char* pszSection, const char* pszKey);
    static void SetKeyObserver(KEY_OBSERVER pfnObserver);

private:
    static void Observe(const char* pszSection, const char* pszKey);

    static KEY_OBSERVER s_pfnKeyObserver;

    // The file as read at the first lookup since construction, the last write or Delete.
    const CProfileFile& Profile() const;

    CString m_strPath;
    mutable CProfileFile m_profile;
    mutable bool m_bRead;
};
