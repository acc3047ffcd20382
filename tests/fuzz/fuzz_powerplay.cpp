// Fuzzes what the AMD display driver answers to the private escapes: the PowerPlay table
// and its size, the performance level block and the power control record, and the soft
// PowerPlay table in the registry. The escapes reach the driver through the GDI stand-ins
// (no escape library is loaded), which answer from the input:
//   words 0-7   the answers' header (FUZZ_PP_HEADER): the table size the size escape
//               answers (0: the length of the input's table, so that a cut input is a
//               short table; else that word, huge ones too), which escapes fail, the power control answer,
//               the interface level, the options and the clocks to write;
//   256 bytes   the performance level block;
//   the rest    the PowerPlay table (also stored as the soft table).
// Every clock read from a table must be a 24-bit field of the bytes the driver handed
// over (a stray read beyond them gives a value that is not there), a size above the cap
// gives no table, and a table written back has the size of the one read.
#include <cstring>

#include "FuzzDriver.h"
#include "RegValue.h"
#include "backends/amd/CatalystInterface.h"
#include "backends/amd/CatalystInterfaceSystem.h"

namespace
{
struct FUZZ_PP_HEADER
{
    DWORD dwTableSize;      // the size escape's answer; 0 for the table's length
    DWORD dwFailures;       // bit n: the escape of g_escapes[n] fails
    DWORD dwPowerSign;      // the power control record: 0 negative, 1 positive, 2 none
    DWORD dwPowerMagnitude;
    DWORD dwInterfaceLevel;
    DWORD dwOptions;        // bit 0: PowerPlay option, bit 1: driver reset
    DWORD dwEngineClock;    // the clocks written, kHz
    DWORD dwMemoryClock;
};

const DWORD g_escapes[] = {CATALYST_ESCAPE_GET_PERF_LEVELS,    CATALYST_ESCAPE_SET_PERF_LEVELS,
                           CATALYST_ESCAPE_GET_POWER_CONTROL,  CATALYST_ESCAPE_SET_POWER_CONTROL,
                           CATALYST_ESCAPE_GET_PP_TABLE_SIZE,  CATALYST_ESCAPE_GET_PP_TABLE,
                           CATALYST_ESCAPE_SET_PP_TABLE,       CATALYST_ESCAPE_COMMIT_PP_TABLE};

const char kSoftKey[] = "Software\\GpuHalFuzz\\SoftPowerPlayTable";
const HDC kDC = reinterpret_cast<HDC>(0x1234);

// The driver of one input.
struct FUZZ_PP_DRIVER
{
    FUZZ_PP_HEADER header;
    BYTE levels[CATALYST_PERF_LEVELS_SIZE];
    std::string table;
    std::vector<DWORD> writtenSizes;  // the table sizes written back
    bool bBadWrite;                   // a table write whose record sizes disagree
} g_driver;

DWORD Word(const void* p, DWORD dwIndex)
{
    DWORD dw;
    memcpy(&dw, static_cast<const BYTE*>(p) + 4 * dwIndex, 4);
    return dw;
}

void PutWord(void* p, DWORD dwIndex, DWORD dwValue)
{
    memcpy(static_cast<BYTE*>(p) + 4 * dwIndex, &dwValue, 4);
}

DWORD TableSizeAnswer()
{
    return g_driver.header.dwTableSize ? g_driver.header.dwTableSize : (DWORD)g_driver.table.size();
}

bool Fails(DWORD dwCode)
{
    for (DWORD i = 0; i < sizeof(g_escapes) / sizeof(g_escapes[0]); i++)
        if (g_escapes[i] == dwCode)
            return (g_driver.header.dwFailures >> i) & 1;
    return true;
}

int Answer(int cbInput, const BYTE* pIn, int cbOutput, BYTE* pOut)
{
    if (cbInput < 8 || !pIn)
        return -1;
    DWORD dwCode = Word(pIn, 1);
    if (Fails(dwCode))
        return -1;
    switch (dwCode)
    {
    case CATALYST_ESCAPE_GET_PERF_LEVELS:
        if (cbOutput >= (int)sizeof(g_driver.levels))
            memcpy(pOut, g_driver.levels, sizeof(g_driver.levels));
        return 0;
    case CATALYST_ESCAPE_GET_POWER_CONTROL:
        if (cbOutput >= 12)
        {
            PutWord(pOut, 1, g_driver.header.dwPowerSign);
            PutWord(pOut, 2, g_driver.header.dwPowerMagnitude);
        }
        return 0;
    case CATALYST_ESCAPE_GET_PP_TABLE_SIZE:
        if (cbOutput >= 8)
            PutWord(pOut, 1, TableSizeAnswer());
        return 0;
    case CATALYST_ESCAPE_GET_PP_TABLE:
        if (cbOutput >= 12)
            memcpy(pOut + 12, g_driver.table.data(), std::min<size_t>(g_driver.table.size(), (size_t)cbOutput - 12));
        return 0;
    case CATALYST_ESCAPE_SET_PP_TABLE:
    {
        DWORD dwSize = cbInput >= 28 ? Word(pIn, 6) : 0xFFFFFFFF;
        if (cbInput < 28 || Word(pIn, 0) != (DWORD)cbInput || dwSize + 28 != (DWORD)cbInput)
            g_driver.bBadWrite = true;
        g_driver.writtenSizes.push_back(dwSize);
        return 0;
    }
    }
    return 0;
}

HDC WINAPI CreateDC(LPCSTR, LPCSTR, LPCSTR, const DEVMODEA*)
{
    return kDC;
}
int WINAPI ExtEscape(HDC hdc, int nEscape, int cbInput, LPCSTR pInput, int cbOutput, LPSTR pOutput)
{
    if (hdc != kDC || nEscape != CATALYST_GDI_ESCAPE)
        return -1;
    return Answer(cbInput, reinterpret_cast<const BYTE*>(pInput), cbOutput, reinterpret_cast<BYTE*>(pOutput));
}
BOOL WINAPI DeleteDC(HDC)
{
    return TRUE;
}
LONG WINAPI ChangeDisplaySettingsEx(LPCSTR, DEVMODEA*, HWND, DWORD, LPVOID)
{
    return DISP_CHANGE_SUCCESSFUL;
}
void WINAPI NoSleep(DWORD) {}

// Whether a clock (kHz) read from bytes is there: 0, or ten times (in 32-bit arithmetic)
// a cbField-byte field of them.
bool IsFieldOf(const std::string& bytes, DWORD dwClock, size_t cbField)
{
    if (dwClock == 0)
        return true;
    for (size_t i = 0; i + cbField <= bytes.size(); i++)
    {
        DWORD dwField = 0;
        for (size_t b = 0; b < cbField; b++)
            dwField |= (DWORD)(BYTE)bytes[i + b] << (8 * b);
        if (dwField * 10 == dwClock)
            return true;
    }
    return false;
}

// The bytes the library sees as the driver's table: as many as the size escape answers
// (zeros past the input's table, all zeros when the read escape fails), none when the
// size is above the cap.
std::string SeenTable()
{
    DWORD dwSize = TableSizeAnswer();
    if (Fails(CATALYST_ESCAPE_GET_PP_TABLE_SIZE) || dwSize > CATALYST_PP_TABLE_MAX_SIZE)
        return std::string();
    std::string seen = Fails(CATALYST_ESCAPE_GET_PP_TABLE) ? std::string() : g_driver.table.substr(0, dwSize);
    seen.resize(dwSize, '\0');
    return seen;
}

int CheckDriverTable(CCatalystInterface& catalyst)
{
    std::string seen = SeenTable();
    DWORD dwSize = catalyst.GetPowerPlayTableSize();
    if (dwSize != seen.size())
        return FuzzFail("a table size of %lu read from the answer %lu", (unsigned long)dwSize,
                        (unsigned long)TableSizeAnswer());
    catalyst.DetectPowerPlayInterface();
    DWORD dwEngine = 0, dwMemory = 0;
    int bRead = catalyst.GetPerfClocks(&dwEngine, &dwMemory);
    if (bRead && catalyst.GetMethod() == CATALYST_METHOD_POWERPLAY_TABLE)
    {
        if (seen.empty())
            return FuzzFail("clocks read from a table of no bytes");
        if (!IsFieldOf(seen, dwEngine, 3) || !IsFieldOf(seen, dwMemory, 3))
            return FuzzFail("clocks %lu/%lu kHz that the table does not hold", (unsigned long)dwEngine,
                            (unsigned long)dwMemory);
    }
    LONG nPower = 0;
    catalyst.GetPowerControl(&nPower);
    catalyst.SetPowerControl(nPower);
    catalyst.SetPerfClocks(g_driver.header.dwEngineClock, g_driver.header.dwMemoryClock);
    catalyst.SetDefaultClocks();
    catalyst.SetSoftPowerPlayTableClockLimits(g_driver.header.dwEngineClock, g_driver.header.dwMemoryClock, kSoftKey);
    if (g_driver.bBadWrite)
        return FuzzFail("a table write whose record sizes disagree");
    for (DWORD dwWritten : g_driver.writtenSizes)
        if (dwWritten != seen.size())
            return FuzzFail("a table of %lu bytes written back for one of %lu", (unsigned long)dwWritten,
                            (unsigned long)seen.size());
    return 1;
}

int CheckSoftTable(CCatalystInterface& catalyst)
{
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, kSoftKey);
    if (!reg.SetValueEx(CATALYST_SOFT_PP_TABLE_VALUE, g_driver.table.data(), (DWORD)g_driver.table.size(),
                        REG_BINARY))
        return 1;
    DWORD dwEngine = 0, dwMemory = 0;
    if (!catalyst.GetSoftPowerPlayTableClockLimits(&dwEngine, &dwMemory, kSoftKey))
        return 1;
    if (g_driver.table.size() > CATALYST_SOFT_PP_TABLE_MAX_SIZE)
        return FuzzFail("limits read from a soft table of %lu bytes", (unsigned long)g_driver.table.size());
    if (!IsFieldOf(g_driver.table, dwEngine, 4) || !IsFieldOf(g_driver.table, dwMemory, 4))
        return FuzzFail("soft table limits %lu/%lu kHz that the table does not hold", (unsigned long)dwEngine,
                        (unsigned long)dwMemory);
    return 1;
}

int Run(const std::string& input)
{
    std::string padded = input;
    const size_t cbFixed = sizeof(FUZZ_PP_HEADER) + CATALYST_PERF_LEVELS_SIZE;
    if (padded.size() < cbFixed)
        padded.resize(cbFixed, '\0');
    memcpy(&g_driver.header, padded.data(), sizeof(FUZZ_PP_HEADER));
    memcpy(g_driver.levels, padded.data() + sizeof(FUZZ_PP_HEADER), CATALYST_PERF_LEVELS_SIZE);
    g_driver.table = input.size() > cbFixed ? input.substr(cbFixed) : std::string();
    g_driver.writtenSizes.clear();
    g_driver.bBadWrite = false;

    CATALYST_SYSTEM_FUNCTIONS functions = {CreateDC, ExtEscape, DeleteDC, ChangeDisplaySettingsEx, NoSleep};
    SetCatalystSystemFunctions(&functions);
    int nResult;
    {
        CCatalystInterface catalyst(0, g_driver.header.dwInterfaceLevel, "\\\\.\\DISPLAY1", 1, 0, 0);
        catalyst.EnablePowerPlay(g_driver.header.dwOptions & 1);
        catalyst.EnableDrvReset((g_driver.header.dwOptions >> 1) & 1);
        catalyst.IsSetDefaultClocksSupported();
        nResult = CheckDriverTable(catalyst);
        if (nResult)
            nResult = CheckSoftTable(catalyst);
    }
    SetCatalystSystemFunctions(NULL);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSoftKey);
    return nResult;
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"powerplay", FUZZ_BINARY, Run});
}
