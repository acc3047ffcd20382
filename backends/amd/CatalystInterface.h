// CCatalystInterface: the AMD display driver's private escapes, used by the wrapper's
// unofficial overclocking. Clocks are read and written either through the driver's table
// of performance levels (older drivers) or by reading, patching and writing back the
// driver's PowerPlay table (the board's power-management table). The same object reads
// and writes the soft PowerPlay table in the driver's registry key and can make Windows
// reset the display driver so that a written table takes effect.
//
// The escapes go through "Ati_ExtEscapeExA" or "Ati_ExtEscapeA" of "atipdlxx.dll" (from
// the system folder, else "Redist\atipdlxx.dll" beside the host program) or, without that
// library, through GDI's ExtEscape on a device context of the display device.
//
// Clocks at this interface are in kHz; the driver's records and tables hold 10 kHz
// units. One object serves one wrapper operation (CATIADLWrapper::AllocateCatalystInterface)
// and caches the detected access method for its life. Internal to the library.
#pragma once

#include <windows.h>

#include <vector>

#include "Mfc.h"
#include "pdl/AtiPdlRecords.h"

// Access methods found by DetectPowerPlayInterface.
#define CATALYST_METHOD_NONE 0
#define CATALYST_METHOD_PERF_LEVELS 1
#define CATALYST_METHOD_POWERPLAY_TABLE 2

// The GDI escape that carries the driver's private escapes.
#define CATALYST_GDI_ESCAPE 0x7306

// Escape codes.
#define CATALYST_ESCAPE_GET_PERF_LEVELS 0x110035
#define CATALYST_ESCAPE_SET_PERF_LEVELS 0x110036
#define CATALYST_ESCAPE_GET_POWER_CONTROL 0xC0002F
#define CATALYST_ESCAPE_SET_POWER_CONTROL 0xC00030
#define CATALYST_ESCAPE_GET_PP_TABLE_SIZE 0xC08001
#define CATALYST_ESCAPE_GET_PP_TABLE 0xC08003
#define CATALYST_ESCAPE_SET_PP_TABLE 0xC08004
#define CATALYST_ESCAPE_COMMIT_PP_TABLE 0xC0000E

// The performance level block of 0x110035 / 0x110036: 8 records of 32 bytes.
#define CATALYST_PERF_LEVEL_COUNT 8
#define CATALYST_PERF_LEVEL_SIZE 32
#define CATALYST_PERF_LEVELS_SIZE (CATALYST_PERF_LEVEL_COUNT * CATALYST_PERF_LEVEL_SIZE)

// The registry value of the soft PowerPlay table and the largest one read.
#define CATALYST_SOFT_PP_TABLE_VALUE "PP_PhmSoftPowerPlayTable"
#define CATALYST_SOFT_PP_TABLE_MAX_SIZE 32768

// The largest PowerPlay table size a driver answer is believed for.
#define CATALYST_PP_TABLE_MAX_SIZE (1024 * 1024)

// How often ResetDisplayDriver tries a reset that keeps failing (1000 ms apart).
#define CATALYST_DRIVER_RESET_ATTEMPTS 30

class CCatalystInterface
{
public:
    // Loads "atipdlxx.dll" only when bVistaOrLater is nonzero.
    CCatalystInterface(int bVistaOrLater, DWORD dwInterfaceLevel, const char* pszDeviceName, BYTE bus, BYTE device,
                       BYTE function);
    virtual ~CCatalystInterface();

    // Patch only the target state of a PowerPlay table (no copying over other states).
    void EnablePowerPlay(int bEnable);
    // Reset the display driver after a table write.
    void EnableDrvReset(int bEnable);

    // Method detection; 1 when a method is stored.
    int DetectPowerPlayInterface();
    int ProbePowerPlayTable();
    int ProbeLegacyPowerPlay();
    DWORD GetPowerPlayTableSize();
    int IsSetDefaultClocksSupported();
    DWORD GetMethod() const { return m_dwMethod; }

    // Clocks in kHz.
    int GetPerfClocks(DWORD* pEngineClock, DWORD* pMemoryClock);
    int SetPerfClocks(DWORD dwEngineClock, DWORD dwMemoryClock);
    int SetDefaultClocks();

    // Power control in percent (signed).
    int GetPowerControl(LONG* pValue);
    void SetPowerControl(LONG nValue);

    // The soft PowerPlay table under HKEY_LOCAL_MACHINE\pszKey; clock limits in kHz.
    int GetSoftPowerPlayTableClockLimits(DWORD* pEngineClock, DWORD* pMemoryClock, const char* pszKey);
    int SetSoftPowerPlayTableClockLimits(DWORD dwEngineClock, DWORD dwMemoryClock, const char* pszKey);

    int CommitPowerPlayTable();
    int ResetDisplayDriver();

    // The transport: the raw driver result.
    int Escape(const char* pszDeviceName, int cbInput, const void* pInput, int cbOutput, void* pOutput);
    // The raw result, with 0 replaced by 0xC00000.
    int EscapeOrStatus(const char* pszDeviceName, int cbInput, const void* pInput, int cbOutput, void* pOutput);

protected:
    // Performance level escapes.
    int ReadPerfLevels(BYTE* pLevels);
    int GetLevelClocks(DWORD* pEngineClock, DWORD* pMemoryClock);
    int SetLevelClocks(DWORD dwEngineClock, DWORD dwMemoryClock);

    // PowerPlay table escapes (CatalystInterfacePowerPlay.cpp). ReadPowerPlayTable fills
    // table with the driver's table (size escape, then read escape); 0 (table empty) when
    // the driver gives no size.
    int ReadPowerPlayTable(std::vector<BYTE>& table);
    void WritePowerPlayTable(const std::vector<BYTE>& table, DWORD dwApply);
    int GetTableClocks(DWORD* pEngineClock, DWORD* pMemoryClock);
    int SetTableClocks(DWORD dwEngineClock, DWORD dwMemoryClock);
    int RestoreDefaultTable();

private:
    CCatalystInterface(const CCatalystInterface&) = delete;
    CCatalystInterface& operator=(const CCatalystInterface&) = delete;

    HMODULE m_hModule;
    PFN_ATI_EXT_ESCAPE_A m_pfnExtEscapeA;
    PFN_ATI_EXT_ESCAPE_EX_A m_pfnExtEscapeExA;
    DWORD m_dwInterfaceLevel;
    DWORD m_dwMethod;
    CString m_strDeviceName;
    BYTE m_bus;
    BYTE m_device;
    BYTE m_function;
    int m_bPowerPlay;
    int m_bDrvReset;
};

// Little-endian fields of escape records and tables.
namespace CatalystBytes
{
inline DWORD Read32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
inline void Write32(BYTE* p, DWORD dwValue)
{
    p[0] = (BYTE)dwValue;
    p[1] = (BYTE)(dwValue >> 8);
    p[2] = (BYTE)(dwValue >> 16);
    p[3] = (BYTE)(dwValue >> 24);
}
inline DWORD Read24(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16);
}
inline void Write24(BYTE* p, DWORD dwValue)
{
    p[0] = (BYTE)dwValue;
    p[1] = (BYTE)(dwValue >> 8);
    p[2] = (BYTE)(dwValue >> 16);
}
inline DWORD Read16(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8);
}
}  // namespace CatalystBytes
