// CCatalystInterface: construction, the escape transport, method detection, the
// performance level escapes, power control, commit and the display driver reset.
#include "CatalystInterface.h"

#include <cstring>

#include "ATIPDLLibrary.h"
#include "CatalystInterfaceSystem.h"

#ifndef CDS_RESET_EX
// Used only when the Windows headers do not define the flag.
#define CDS_RESET_EX 0x20000000
#endif

using namespace CatalystBytes;

namespace
{
// Offsets in a performance level record.
const DWORD kLevelFlags = 0;           // bit 7: the record is used
// Offsets 2 and 6 are not multiples of four, so the clocks are reached through Read32 and Write32
// on bytes rather than as DWORD fields.
const DWORD kLevelMemoryClock = 2;     // 32-bit, 10 kHz
const DWORD kLevelEngineClock = 6;     // 32-bit, 10 kHz
const BYTE kLevelUsed = 0x80;

// Power control signs.
const DWORD kPowerControlNegative = 0;
// The sign travels in its own word beside an unsigned magnitude.
const DWORD kPowerControlPositive = 1;
const DWORD kPowerControlUnsupported = 2;

// A request header {16, code, 0, 0} followed by nExtraWords zero words.
std::vector<DWORD> Request(DWORD dwCode, size_t nExtraWords)
{
    // The first word stays 16 however many extra words follow; callers fill those in themselves.
    std::vector<DWORD> request(4 + nExtraWords, 0);
    request[0] = 16;
    request[1] = dwCode;
    return request;
}

// The first used record of a level block, or NULL.
BYTE* FindUsedLevel(BYTE* pLevels)
{
    // The result points into the caller's block, so SetLevelClocks can change the record in place.
    for (DWORD i = 0; i < CATALYST_PERF_LEVEL_COUNT; i++)
    {
        BYTE* pRecord = pLevels + i * CATALYST_PERF_LEVEL_SIZE;
        if (pRecord[kLevelFlags] & kLevelUsed)
            return pRecord;
    }
    return NULL;
}
}  // namespace

CCatalystInterface::CCatalystInterface(int bVistaOrLater, DWORD dwInterfaceLevel, const char* pszDeviceName, BYTE bus,
                                       BYTE device, BYTE function)
    : m_hModule(NULL),
      m_pfnExtEscapeA(NULL),
      m_pfnExtEscapeExA(NULL),
      m_dwInterfaceLevel(dwInterfaceLevel),
      m_dwMethod(CATALYST_METHOD_NONE),
      m_strDeviceName(pszDeviceName ? pszDeviceName : ""),
      m_bus(bus),
      m_device(device),
      m_function(function),
      m_bPowerPlay(0),
      m_bDrvReset(0)
{
    // Before Vista no library is loaded and both entry points stay NULL, which sends Escape down
    // its GDI path. The same happens later if neither export is found.
    if (!bVistaOrLater)
        return;
    m_hModule = LoadATIPDLLibrary();
    if (m_hModule)
    {
        m_pfnExtEscapeA = reinterpret_cast<PFN_ATI_EXT_ESCAPE_A>(
            reinterpret_cast<void*>(GetProcAddress(m_hModule, "Ati_ExtEscapeA")));
        m_pfnExtEscapeExA = reinterpret_cast<PFN_ATI_EXT_ESCAPE_EX_A>(
            reinterpret_cast<void*>(GetProcAddress(m_hModule, "Ati_ExtEscapeExA")));
    }
}

CCatalystInterface::~CCatalystInterface()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
    m_hModule = NULL;
    m_pfnExtEscapeA = NULL;
    m_pfnExtEscapeExA = NULL;
}

void CCatalystInterface::EnablePowerPlay(int bEnable)
{
    m_bPowerPlay = bEnable;
}

void CCatalystInterface::EnableDrvReset(int bEnable)
{
    m_bDrvReset = bEnable;
}

// ---- transport ----

int CCatalystInterface::Escape(const char* pszDeviceName, int cbInput, const void* pInput, int cbOutput,
                               void* pOutput)
{
    // The extended entry point is preferred because it also receives this object's PCI location;
    // the other two routes identify the target by device name only.
    if (m_pfnExtEscapeExA)
    {
        ATIDL_PCI_LOCATION pci = {m_bus, m_device, m_function};
        ATI_ESCAPE_LOCATION location;
        memset(&location, 0, sizeof(location));
        location.dwSize = sizeof(location);
        location.dwVersion = 1;
        location.pLocation = &pci;
        return m_pfnExtEscapeExA(pszDeviceName, cbInput, pInput, cbOutput, pOutput, &location);
    }
    if (m_pfnExtEscapeA)
        return m_pfnExtEscapeA(pszDeviceName, cbInput, pInput, cbOutput, pOutput);

    // Last route: a device context opened for the display carries the escape through GDI. A
    // missing function or a failed CreateDC returns -1, which callers testing for 0 see as
    // failure.
    CATALYST_SYSTEM_FUNCTIONS system = GetCatalystSystemFunctions();
    if (!system.pfnCreateDC || !system.pfnExtEscape)
        return -1;
    HDC hdc = system.pfnCreateDC(pszDeviceName, NULL, NULL, NULL);
    if (!hdc)
        return -1;
    int nResult = system.pfnExtEscape(hdc, CATALYST_GDI_ESCAPE, cbInput, static_cast<LPCSTR>(pInput), cbOutput,
                                      static_cast<LPSTR>(pOutput));
    // The context belongs to this call and is deleted whatever the escape returned.
    if (system.pfnDeleteDC)
        system.pfnDeleteDC(hdc);
    return nResult;
}

// Turns a result of 0 into 0xC00000 and passes others through, so 0 never comes back. The calls in
// this file ignore the result; those that need an answer preset the reply buffer and judge by its
// contents.
int CCatalystInterface::EscapeOrStatus(const char* pszDeviceName, int cbInput, const void* pInput, int cbOutput,
                                       void* pOutput)
{
    int nResult = Escape(pszDeviceName, cbInput, pInput, cbOutput, pOutput);
    return nResult == 0 ? 0xC00000 : nResult;
}

// ---- method detection ----

int CCatalystInterface::DetectPowerPlayInterface()
{
    // A method once found is kept for the life of the object, while a failed detection is tried
    // again on the next call.
    if (m_dwMethod != CATALYST_METHOD_NONE)
        return 1;
    // Only the low 16 bits count: 0x10600 is treated as 0x600. From 0x600 on the table is probed
    // first, and the level escapes remain the fallback if it gives no size. Below 0x500 nothing is
    // probed.
    DWORD dwLevel = m_dwInterfaceLevel & 0xFFFF;
    if (dwLevel >= 0x600 && ProbePowerPlayTable())
        m_dwMethod = CATALYST_METHOD_POWERPLAY_TABLE;
    else if (dwLevel >= 0x500 && ProbeLegacyPowerPlay())
        m_dwMethod = CATALYST_METHOD_PERF_LEVELS;
    return m_dwMethod != CATALYST_METHOD_NONE ? 1 : 0;
}

int CCatalystInterface::ProbePowerPlayTable()
{
    return GetPowerPlayTableSize() > 0 ? 1 : 0;
}

// A successful read is not enough: at least one record must carry the used flag, since the clock
// methods work on such a record.
int CCatalystInterface::ProbeLegacyPowerPlay()
{
    BYTE levels[CATALYST_PERF_LEVELS_SIZE];
    if (!ReadPerfLevels(levels))
        return 0;
    return FindUsedLevel(levels) ? 1 : 0;
}

DWORD CCatalystInterface::GetPowerPlayTableSize()
{
    DWORD request[6] = {24, CATALYST_ESCAPE_GET_PP_TABLE_SIZE, 0, 0, 8, 2};
    // Zeroed first, so an escape that writes nothing reads as size 0, meaning no table.
    DWORD reply[2] = {0, 0};
    EscapeOrStatus(m_strDeviceName, sizeof(request), request, sizeof(reply), reply);
    // A size no PowerPlay table has is taken for no table at all.
    return reply[1] <= CATALYST_PP_TABLE_MAX_SIZE ? reply[1] : 0;
}

// Only the table method can restore defaults; SetDefaultClocks returns 0 for the performance level
// method.
int CCatalystInterface::IsSetDefaultClocksSupported()
{
    return DetectPowerPlayInterface() && m_dwMethod == CATALYST_METHOD_POWERPLAY_TABLE ? 1 : 0;
}

// ---- clocks ----

int CCatalystInterface::GetPerfClocks(DWORD* pEngineClock, DWORD* pMemoryClock)
{
    // The result can be ignored because m_dwMethod stays CATALYST_METHOD_NONE on failure and falls
    // through to the return of 0.
    DetectPowerPlayInterface();
    if (m_dwMethod == CATALYST_METHOD_PERF_LEVELS)
        return GetLevelClocks(pEngineClock, pMemoryClock);
    if (m_dwMethod == CATALYST_METHOD_POWERPLAY_TABLE)
        return GetTableClocks(pEngineClock, pMemoryClock);
    return 0;
}

int CCatalystInterface::SetPerfClocks(DWORD dwEngineClock, DWORD dwMemoryClock)
{
    DetectPowerPlayInterface();
    if (m_dwMethod == CATALYST_METHOD_PERF_LEVELS)
        return SetLevelClocks(dwEngineClock, dwMemoryClock);
    if (m_dwMethod == CATALYST_METHOD_POWERPLAY_TABLE)
        return SetTableClocks(dwEngineClock, dwMemoryClock);
    return 0;
}

int CCatalystInterface::SetDefaultClocks()
{
    DetectPowerPlayInterface();
    if (m_dwMethod == CATALYST_METHOD_POWERPLAY_TABLE)
        return RestoreDefaultTable();
    return 0;
}

// pLevels must have room for CATALYST_PERF_LEVELS_SIZE bytes. Unlike the EscapeOrStatus calls,
// success here is an escape result of exactly 0.
int CCatalystInterface::ReadPerfLevels(BYTE* pLevels)
{
    std::vector<DWORD> request = Request(CATALYST_ESCAPE_GET_PERF_LEVELS, 1);
    request[4] = 1;
    // Clearing the block keeps records the driver does not fill from looking used.
    memset(pLevels, 0, CATALYST_PERF_LEVELS_SIZE);
    return Escape(m_strDeviceName, (int)(request.size() * sizeof(DWORD)), request.data(), CATALYST_PERF_LEVELS_SIZE,
                  pLevels) == 0
               ? 1
               : 0;
}

// Reports the first used record only, and either pointer may be NULL. Records hold units of 10
// kHz, so a stored 85000 is returned as 850000 kHz.
int CCatalystInterface::GetLevelClocks(DWORD* pEngineClock, DWORD* pMemoryClock)
{
    BYTE levels[CATALYST_PERF_LEVELS_SIZE];
    if (!ReadPerfLevels(levels))
        return 0;
    const BYTE* pRecord = FindUsedLevel(levels);
    if (!pRecord)
        return 0;
    if (pEngineClock)
        *pEngineClock = Read32(pRecord + kLevelEngineClock) * 10;
    if (pMemoryClock)
        *pMemoryClock = Read32(pRecord + kLevelMemoryClock) * 10;
    return 1;
}

int CCatalystInterface::SetLevelClocks(DWORD dwEngineClock, DWORD dwMemoryClock)
{
    // The request carries {header, 1, 0} and then the level block as read.
    BYTE request[24 + CATALYST_PERF_LEVELS_SIZE];
    // Leaves zero in the header words that are not written below.
    memset(request, 0, sizeof(request));
    BYTE* pLevels = request + 24;
    // The block is read straight into its place in the request, so every field not changed here
    // goes back to the driver as it was read.
    if (!ReadPerfLevels(pLevels))
        return 0;
    BYTE* pRecord = FindUsedLevel(pLevels);
    if (!pRecord)
        return 0;
    // 0 keeps the clock as it is.
    if (dwEngineClock)
        Write32(pRecord + kLevelEngineClock, dwEngineClock / 10);
    if (dwMemoryClock)
        Write32(pRecord + kLevelMemoryClock, dwMemoryClock / 10);

    Write32(request, 16);
    Write32(request + 4, CATALYST_ESCAPE_SET_PERF_LEVELS);
    Write32(request + 16, 1);
    // The reply is required only as a buffer; its contents are not looked at.
    BYTE reply[CATALYST_PERF_LEVELS_SIZE];
    memset(reply, 0, sizeof(reply));
    return Escape(m_strDeviceName, sizeof(request), request, sizeof(reply), reply) == 0 ? 1 : 0;
}

// ---- power control ----

int CCatalystInterface::GetPowerControl(LONG* pValue)
{
    std::vector<DWORD> request = Request(CATALYST_ESCAPE_GET_POWER_CONTROL, 0);
    // The sign word starts as unsupported, so a failed escape that leaves the reply alone is
    // reported as no power control.
    DWORD reply[4] = {0, kPowerControlUnsupported, 0, 0};
    EscapeOrStatus(m_strDeviceName, (int)(request.size() * sizeof(DWORD)), request.data(), sizeof(reply), reply);
    if (reply[1] == kPowerControlUnsupported)
    {
        if (pValue)
            *pValue = 0;
        return 0;
    }
    // Any sign other than positive is taken as negative. A magnitude of 5 is then subtracted from
    // 0 in unsigned arithmetic, giving 0xFFFFFFFB, which is -5 as a LONG.
    if (pValue)
        *pValue = reply[1] == kPowerControlPositive ? (LONG)reply[2] : (LONG)(0u - reply[2]);
    return 1;
}

void CCatalystInterface::SetPowerControl(LONG nValue)
{
    std::vector<DWORD> request = Request(CATALYST_ESCAPE_SET_POWER_CONTROL, 4);
    request[4] = 16;
    request[5] = nValue >= 0 ? kPowerControlPositive : kPowerControlNegative;
    // Sends the magnitude: -20 goes out as sign 0 and value 20, and 0 counts as positive. Negating
    // as a DWORD avoids the signed overflow that the lowest LONG would cause.
    request[6] = nValue >= 0 ? (DWORD)nValue : 0u - (DWORD)nValue;
    request[7] = 10;
    // No reply is requested and the result is dropped, so a caller learns the outcome only by
    // reading the value back with GetPowerControl.
    EscapeOrStatus(m_strDeviceName, (int)(request.size() * sizeof(DWORD)), request.data(), 0, NULL);
}

// ---- display driver ----

int CCatalystInterface::CommitPowerPlayTable()
{
    DWORD request[7] = {28, CATALYST_ESCAPE_COMMIT_PP_TABLE, 0, 0, 12, 7, 0};
    EscapeOrStatus(m_strDeviceName, sizeof(request), request, 0, NULL);
    // Returned whatever the escape did, so 1 means that the commit was sent, not that it was
    // accepted.
    return 1;
}

// Returns a Windows DISP_CHANGE code, where success is 0, unlike the 1 for success used by the
// clock methods.
int CCatalystInterface::ResetDisplayDriver()
{
    CATALYST_SYSTEM_FUNCTIONS system = GetCatalystSystemFunctions();
    if (!system.pfnChangeDisplaySettingsEx)
        return DISP_CHANGE_FAILED;
    LONG nResult = system.pfnChangeDisplaySettingsEx(NULL, NULL, NULL, CDS_RESET_EX, NULL);
    // Only DISP_CHANGE_FAILED is retried; any other code ends the loop at once. The first call
    // counts as an attempt, so a limit of 3 would mean two retries, each after a pause of 1000 ms
    // when a sleep function is present.
    for (int nAttempt = 1; nResult == DISP_CHANGE_FAILED && nAttempt < CATALYST_DRIVER_RESET_ATTEMPTS; nAttempt++)
    {
        if (system.pfnSleep)
            system.pfnSleep(1000);
        nResult = system.pfnChangeDisplaySettingsEx(NULL, NULL, NULL, CDS_RESET_EX, NULL);
    }
    return (int)nResult;
}
