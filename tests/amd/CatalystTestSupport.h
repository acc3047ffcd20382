// Helpers of the private driver escape tests: a fake display driver that answers the
// escapes (through the fake atipdlxx.dll or through stand-ins of the GDI functions),
// and builders of PowerPlay tables in the layouts the escapes patch.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VeltraTestMode.h"
#include "backends/amd/CatalystInterface.h"
#include "backends/amd/CatalystInterfaceSystem.h"
#include "fakes/pdl/FakePdlClient.h"
#include "nvidia/NvApiTestSupport.h"  // FakesFolder

// The index counts 4-byte words, so Word(p, 1) reads bytes 4 to 7. The copy through memcpy lets p
// have any alignment.
inline DWORD Word(const void* p, DWORD dwIndex)
{
    DWORD dw;
    memcpy(&dw, static_cast<const BYTE*>(p) + dwIndex * 4, 4);
    return dw;
}

// Unlike the index of Word, the offset here counts bytes: the word Word(p, 6) reads is written
// with offset 24. Offsets need not be multiples of 4, which SetLevel relies on, and the caller
// must make sure that four bytes fit.
inline void PutWord(void* p, DWORD dwOffset, DWORD dwValue)
{
    memcpy(static_cast<BYTE*>(p) + dwOffset, &dwValue, 4);
}

// Stores the low 16 bits with the low byte first, so 0x1234 becomes 34 12. Higher bits are dropped
// silently.
inline void Put16(std::vector<BYTE>& bytes, DWORD dwOffset, DWORD dwValue)
{
    bytes[dwOffset] = (BYTE)dwValue;
    bytes[dwOffset + 1] = (BYTE)(dwValue >> 8);
}

// Stores the low 24 bits with the low byte first, so the largest value that survives is 0xFFFFFF.
// The byte that follows is left alone, which lets two such fields stand side by side.
inline void Put24(std::vector<BYTE>& bytes, DWORD dwOffset, DWORD dwValue)
{
    bytes[dwOffset] = (BYTE)dwValue;
    bytes[dwOffset + 1] = (BYTE)(dwValue >> 8);
    bytes[dwOffset + 2] = (BYTE)(dwValue >> 16);
}

// PutWord does not know the size of the vector, so offset + 4 must not pass its end.
inline void Put32(std::vector<BYTE>& bytes, DWORD dwOffset, DWORD dwValue)
{
    PutWord(bytes.data(), dwOffset, dwValue);
}

// Rebuilds what Put24 stored; the top byte of the result is 0.
inline DWORD Get24(const std::vector<BYTE>& bytes, DWORD dwOffset)
{
    return bytes[dwOffset] | (bytes[dwOffset + 1] << 8) | (bytes[dwOffset + 2] << 16);
}

// The byte offset is added to the pointer first and word 0 is read there, because the index of
// Word could only reach multiples of 4.
inline DWORD Get32(const std::vector<BYTE>& bytes, DWORD dwOffset)
{
    return Word(bytes.data() + dwOffset, 0);
}

// The display driver as the escapes see it.
struct FakeDisplayDriver
{
    // Performance levels (0x110035 / 0x110036).
    int nLevelsResult = 0;
    // Raw records of CATALYST_PERF_LEVEL_SIZE bytes each, filled by SetLevel and sent back as one
    // block.
    BYTE levels[CATALYST_PERF_LEVELS_SIZE] = {};
    int nSetLevelsResult = 0;
    std::vector<BYTE> writtenLevels;

    // Power control (0xC0002F / 0xC00030); unanswered reads keep the caller's preset.
    bool bPowerControlAnswered = false;
    // Copied unchanged to word 1 of a read's answer, with the magnitude in word 2. In a write,
    // sign 1 means positive and any other value negative.
    DWORD dwPowerControlSign = 2;
    DWORD dwPowerControlMagnitude = 0;
    std::vector<LONG> powerControlWrites;  // signed values written

    // PowerPlay table (0xC08001 / 0xC08003 / 0xC08004 / 0xC0000E).
    std::vector<BYTE> table;
    // Makes the size answer come from dwTableSize, so a test can report a size, 0 included, that
    // differs from the table really held.
    bool bOverrideTableSize = false;
    DWORD dwTableSize = 0;
    // Tables only, without their 28-byte header. A request whose sizes disagree adds nothing here
    // but still adds its flags to applyFlags, so the two lists may differ in length.
    std::vector<std::vector<BYTE>> writtenTables;
    std::vector<DWORD> applyFlags;
    DWORD dwCommits = 0;

    // Every escape, in order: code, device name and the location record's PCI triple.
    std::vector<DWORD> codes;
    // Has the same indexes as codes; a null device name is kept as an empty string.
    std::vector<std::string> devices;
    bool bHadLocation = false;
    ATIDL_PCI_LOCATION lastLocation = {};

    // Counts requests, not successes: an escape that was answered with -1 for its code is in the
    // list too.
    DWORD Count(DWORD dwCode) const
    {
        DWORD n = 0;
        for (DWORD c : codes)
            n += c == dwCode ? 1 : 0;
        return n;
    }

    // Both roads end here: Handler passes on the escapes of the fake library, and
    // FakeGdi::ExtEscape those of GDI, with a null location. The request is recorded before it is
    // answered, so a test can also see codes that get no answer.
    int Answer(const char* pszDevice, int cbInput, const void* pInput, int cbOutput, void* pOutput,
               const ATI_ESCAPE_LOCATION* pLocation)
    {
        // The escape code is word 1, so eight bytes are the least that can be read. A shorter
        // request is refused and leaves no trace in the records.
        if (cbInput < 8 || !pInput)
            return -1;
        DWORD dwCode = Word(pInput, 1);
        codes.push_back(dwCode);
        devices.push_back(pszDevice ? pszDevice : "");
        bHadLocation = pLocation != nullptr;
        // The size is compared before the inner pointer is followed, so a record of another size
        // is not read. Without a usable record lastLocation keeps its earlier value; bHadLocation
        // tells whether the latest escape carried one.
        if (pLocation && pLocation->dwSize == sizeof(ATI_ESCAPE_LOCATION) && pLocation->pLocation)
            lastLocation = *pLocation->pLocation;
        BYTE* pOut = static_cast<BYTE*>(pOutput);
        const BYTE* pIn = static_cast<const BYTE*>(pInput);
        switch (dwCode)
        {
        case CATALYST_ESCAPE_GET_PERF_LEVELS:
            // Too small an output is left untouched, yet the result is still nLevelsResult.
            if (nLevelsResult == 0 && cbOutput >= (int)sizeof(levels))
                memcpy(pOut, levels, sizeof(levels));
            return nLevelsResult;
        case CATALYST_ESCAPE_SET_PERF_LEVELS:
            // The level block follows a 24-byte header. With any other length writtenLevels stays
            // as it was, although the result is the same.
            if (cbInput == 24 + CATALYST_PERF_LEVELS_SIZE)
                writtenLevels.assign(pIn + 24, pIn + 24 + CATALYST_PERF_LEVELS_SIZE);
            return nSetLevelsResult;
        case CATALYST_ESCAPE_GET_POWER_CONTROL:
            if (bPowerControlAnswered && cbOutput >= 12)
            {
                PutWord(pOut, 4, dwPowerControlSign);
                PutWord(pOut, 8, dwPowerControlMagnitude);
            }
            return 0;
        case CATALYST_ESCAPE_SET_POWER_CONTROL:
            // Sign and magnitude are words 5 and 6, bytes 20 to 27. Sign 2 with magnitude 20 is
            // recorded as -20.
            if (cbInput >= 32)
                powerControlWrites.push_back(Word(pIn, 5) == 1 ? (LONG)Word(pIn, 6) : -(LONG)Word(pIn, 6));
            return 0;
        case CATALYST_ESCAPE_GET_PP_TABLE_SIZE:
            if (cbOutput >= 8)
                PutWord(pOut, 4, bOverrideTableSize ? dwTableSize : (DWORD)table.size());
            return 0;
        case CATALYST_ESCAPE_GET_PP_TABLE:
            if (cbOutput >= 12)
            {
                // Copies what fits behind the 12-byte header: a 300-byte table and a 112-byte
                // output give 100 bytes. The check for 12 above keeps the subtraction from
                // wrapping around.
                size_t cb = table.size() < (size_t)cbOutput - 12 ? table.size() : (size_t)cbOutput - 12;
                memcpy(pOut + 12, table.data(), cb);
            }
            return 0;
        case CATALYST_ESCAPE_SET_PP_TABLE:
        {
            // Word 6 ends at byte 28, so a shorter request counts as size 0.
            DWORD dwSize = cbInput >= 28 ? Word(pIn, 6) : 0;
            // Three sizes must agree. For a 300-byte table the input is 328 bytes, word 0 is 328,
            // word 4 is 312 and word 6 is 300.
            EXPECT_EQ((DWORD)cbInput, Word(pIn, 0));
            EXPECT_EQ(dwSize + 12, Word(pIn, 4));
            EXPECT_EQ(dwSize + 28, (DWORD)cbInput);
            // A failed EXPECT does not stop the function, so the size is tested again before the
            // copy; a wrong one would read past the input.
            if (dwSize + 28 == (DWORD)cbInput)
                writtenTables.emplace_back(pIn + 28, pIn + 28 + dwSize);
            applyFlags.push_back(Word(pIn, 5));
            return 0;
        }
        case CATALYST_ESCAPE_COMMIT_PP_TABLE:
            dwCommits++;
            return 0;
        }
        return -1;
    }

    // A plain function pointer cannot carry an object, so the driver travels as the context given
    // to SetEscapeHandler.
    static int Handler(void* pContext, const char* pszDevice, int cbInput, const void* pInput, int cbOutput,
                       void* pOutput, const ATI_ESCAPE_LOCATION* pLocation)
    {
        return static_cast<FakeDisplayDriver*>(pContext)->Answer(pszDevice, cbInput, pInput, cbOutput, pOutput,
                                                                 pLocation);
    }

    // Level record i used, with clocks in 10 kHz units.
    void SetLevel(DWORD i, DWORD dwEngine, DWORD dwMemory)
    {
        // The record holds memory before engine, the reverse of the parameters, at the odd-sized
        // offsets 2 and 6. The index is not checked and must stay within levels.
        BYTE* p = levels + i * CATALYST_PERF_LEVEL_SIZE;
        p[0] = 0x80;
        PutWord(p, 2, dwMemory);
        PutWord(p, 6, dwEngine);
    }
};

// Stand-ins of the GDI functions and of the display reset that reach a FakeDisplayDriver.
struct FakeGdi
{
    // The state is static because the GDI signatures have no context parameter. Being local to an
    // inline function, it is one object for all sources that include this header.
    static FakeDisplayDriver*& Driver()
    {
        static FakeDisplayDriver* s_pDriver = nullptr;
        return s_pDriver;
    }
    static bool& CreateFails()
    {
        static bool s_bFails = false;
        return s_bFails;
    }
    // CreateDC raises it and DeleteDC lowers it, so a value other than 0 after a call means
    // unbalanced contexts.
    static int& OpenDCs()
    {
        static int s_nOpen = 0;
        return s_nOpen;
    }
    static std::vector<LONG>& ResetResults()  // answers of the resets, in order (the last repeats)
    {
        static std::vector<LONG> s_results;
        return s_results;
    }
    static DWORD& ResetCalls()
    {
        static DWORD s_dwCalls = 0;
        return s_dwCalls;
    }
    static std::vector<DWORD>& Sleeps()
    {
        static std::vector<DWORD> s_sleeps;
        return s_sleeps;
    }

    // ExtEscape receives only the handle, so CreateDC leaves the device name here for it. There is
    // one slot: a second CreateDC replaces the name of the first.
    static std::string& DCDevice()
    {
        static std::string s_strDevice;
        return s_strDevice;
    }

    static HDC WINAPI CreateDC(LPCSTR pszDriver, LPCSTR, LPCSTR, const DEVMODEA*)
    {
        if (CreateFails() || !Driver())
            return NULL;
        DCDevice() = pszDriver ? pszDriver : "";
        OpenDCs()++;
        return reinterpret_cast<HDC>(0x1234);
    }
    static int WINAPI ExtEscape(HDC hdc, int nEscape, int cbInput, LPCSTR pInput, int cbOutput, LPSTR pOutput)
    {
        // A wrong handle or escape number is refused before Answer, so it does not appear in the
        // driver's records.
        if (hdc != reinterpret_cast<HDC>(0x1234) || nEscape != CATALYST_GDI_ESCAPE || !Driver())
            return -1;
        return Driver()->Answer(DCDevice().c_str(), cbInput, pInput, cbOutput, pOutput, nullptr);
    }
    static BOOL WINAPI DeleteDC(HDC)
    {
        OpenDCs()--;
        return TRUE;
    }
    static LONG WINAPI ChangeDisplaySettingsEx(LPCSTR pszDevice, DEVMODEA* pMode, HWND hwnd, DWORD dwFlags,
                                               LPVOID pParam)
    {
        EXPECT_EQ(nullptr, pszDevice);
        EXPECT_EQ(nullptr, pMode);
        EXPECT_EQ(nullptr, hwnd);
        EXPECT_EQ(nullptr, pParam);
        EXPECT_EQ(0x20000000u, dwFlags);
        // The count before the increment is the index of the answer: with two results, calls 0 and
        // 1 take one each and call 2 gets the second again.
        DWORD dwCall = ResetCalls()++;
        std::vector<LONG>& results = ResetResults();
        if (results.empty())
            return DISP_CHANGE_SUCCESSFUL;
        return results[dwCall < results.size() ? dwCall : results.size() - 1];
    }
    static void WINAPI Sleep(DWORD dwMilliseconds) { Sleeps().push_back(dwMilliseconds); }

    static void Install(FakeDisplayDriver* pDriver)
    {
        Driver() = pDriver;
        CreateFails() = false;
        OpenDCs() = 0;
        ResetResults().clear();
        ResetCalls() = 0;
        Sleeps().clear();
        CATALYST_SYSTEM_FUNCTIONS functions = {CreateDC, ExtEscape, DeleteDC, ChangeDisplaySettingsEx, Sleep};
        SetCatalystSystemFunctions(&functions);
    }
    // Clearing the pointer matters because the driver belongs to the fixture; without it the
    // statics would keep the address of a destroyed object.
    static void Uninstall()
    {
        SetCatalystSystemFunctions(NULL);
        Driver() = nullptr;
    }
};

// The system folder points at the fakes, the full fake atipdlxx.dll answers the escapes
// from `driver`, and the GDI stand-ins are installed (they answer from `driver` too when
// a test points the system folder where no atipdlxx.dll lives).
class CatalystFakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
        FakeGdi::Install(&driver);
        if (pdl.Load(FakesFolder() + "\\atipdlxx.dll"))
            pdl.SetEscapeHandler(FakeDisplayDriver::Handler, &driver);
    }
    void TearDown() override
    {
        pdl.Unload();
        FakeGdi::Uninstall();
        CVeltraTestMode::Reset();
    }

    // No atipdlxx.dll in the system folder: the escapes take the GDI road.
    void UseGdi() { CVeltraTestMode::SetSystemFolder((FakesFolder() + "\\adl_minimal").c_str()); }

    FakeDisplayDriver driver;
    FakePdlClient pdl;
};

// PowerPlay table builders. Clocks are given in 10 kHz units.
struct PowerPlayState
{
    DWORD dwClassification;
    // Positions in the clocks list handed to BuildLegacyTable, one per level.
    std::vector<BYTE> clockIndexes;
};

struct PowerPlayClock
{
    DWORD dwEngine;
    DWORD dwMemory;
};

// A table below revision 7. Revision 6 uses the counted arrays; others the fixed-size
// states of 1 + levels bytes (all states have the same number of levels then).
// Offsets: extended header 64, states 80, clock info 140, non-clock info 220.
struct LegacyTableLayout
{
    static constexpr DWORD kExtended = 64;
    static constexpr DWORD kStates = 80;
    // The gaps between the offsets limit a test: 80 bytes hold ten clock entries, or nine in
    // revision 6, whose array starts with two extra bytes. The builder does not check this.
    static constexpr DWORD kClockInfo = 140;
    static constexpr DWORD kNonClockInfo = 220;
    static constexpr DWORD kClockEntrySize = 8;
    static constexpr DWORD kNonClockEntrySize = 4;
    static constexpr DWORD kSize = 300;

    // The offset of clock-info entry i.
    static DWORD ClockEntry(DWORD dwRevision, DWORD i)
    {
        // Entry 1 is at 140 + 2 + 8 = 150 in revision 6 and at 148 in the others.
        return kClockInfo + (dwRevision == 6 ? 2 : 0) + i * kClockEntrySize;
    }
};

inline std::vector<BYTE> BuildLegacyTable(DWORD dwRevision, const std::vector<PowerPlayState>& states,
                                          const std::vector<PowerPlayClock>& clocks, DWORD dwMaxEngine = 0,
                                          DWORD dwMaxMemory = 0)
{
    typedef LegacyTableLayout L;
    std::vector<BYTE> t(L::kSize, 0);
    t[2] = (BYTE)dwRevision;
    t[5] = (BYTE)states.size();
    // The first state speaks for all of them, since the fixed-size layout has a single state
    // length in the header.
    DWORD dwLevels = states.empty() ? 0 : (DWORD)states[0].clockIndexes.size();
    t[6] = (BYTE)(dwLevels + 1);
    t[7] = (BYTE)L::kClockEntrySize;
    t[8] = (BYTE)L::kNonClockEntrySize;
    Put16(t, 9, L::kStates);
    Put16(t, 11, L::kClockInfo);
    Put16(t, 13, L::kNonClockInfo);
    Put16(t, 44, L::kExtended);
    Put32(t, L::kExtended + 2, dwMaxEngine);
    Put32(t, L::kExtended + 6, dwMaxMemory);

    DWORD dwState = L::kStates;
    DWORD dwNonClock = L::kNonClockInfo;
    DWORD dwClock = L::kClockInfo;
    if (dwRevision == 6)
    {
        // Each cursor steps over its array header, one byte for the states and two for the others,
        // so the clock entries start at 142 as ClockEntry expects.
        t[dwState++] = (BYTE)states.size();
        t[dwNonClock++] = (BYTE)states.size();
        t[dwNonClock++] = (BYTE)L::kNonClockEntrySize;
        t[dwClock++] = (BYTE)clocks.size();
        t[dwClock++] = (BYTE)L::kClockEntrySize;
    }
    for (size_t i = 0; i < states.size(); i++)
    {
        // Revision 6 states carry their own level count and may differ in length. State 0 with
        // clocks 0 and 1 is 2, 0, 0, 1 here and 0, 0, 1 in the other revisions.
        if (dwRevision == 6)
            t[dwState++] = (BYTE)states[i].clockIndexes.size();
        t[dwState++] = (BYTE)i;  // non-clock index
        for (BYTE index : states[i].clockIndexes)
            t[dwState++] = index;
        Put16(t, dwNonClock + (DWORD)i * L::kNonClockEntrySize, states[i].dwClassification);
    }
    for (size_t i = 0; i < clocks.size(); i++)
    {
        // Engine takes bytes 0 to 2 of the entry and memory bytes 3 to 5; the last two stay 0.
        Put24(t, dwClock + (DWORD)i * L::kClockEntrySize, clocks[i].dwEngine);
        Put24(t, dwClock + (DWORD)i * L::kClockEntrySize + 3, clocks[i].dwMemory);
    }
    return t;
}

// A revision 7 table. Offsets: states 60, memory clock table 150, engine clock table 200.
struct V7TableLayout
{
    static constexpr DWORD kStates = 60;
    static constexpr DWORD kMemory = 150;
    static constexpr DWORD kEngine = 200;
    static constexpr DWORD kSize = 300;

    static DWORD State(DWORD i) { return kStates + 2 + i * 20; }
    // The entry size must be the one the table was built with: clock 1 is at 220 with 15-byte
    // entries and at 216 with 11-byte ones.
    static DWORD EngineClock(DWORD dwEntrySize, DWORD i) { return kEngine + 2 + i * dwEntrySize + 3; }
    // Three entries fit. The clock of a fourth would start at 198 and run into the engine table at
    // 200.
    static DWORD MemoryClock(DWORD i) { return kMemory + 2 + i * 13 + 7; }
};

struct V7State
{
    BYTE engineHigh;
    BYTE engineLow;
    BYTE memoryHigh;
    BYTE memoryLow;
    DWORD dwClassification;
};

inline std::vector<BYTE> BuildV7Table(const std::vector<V7State>& states, const std::vector<DWORD>& engineClocks,
                                      const std::vector<DWORD>& memoryClocks, DWORD dwEngineRevision = 1,
                                      DWORD dwMaxEngine = 0, DWORD dwMaxMemory = 0)
{
    typedef V7TableLayout L;
    std::vector<BYTE> t(L::kSize, 0);
    t[2] = 7;
    Put32(t, 23, dwMaxEngine);
    Put32(t, 27, dwMaxMemory);
    Put16(t, 35, L::kStates);
    Put16(t, 43, L::kMemory);
    Put16(t, 45, L::kEngine);
    t[L::kStates] = 0;
    t[L::kStates + 1] = (BYTE)states.size();
    for (size_t i = 0; i < states.size(); i++)
    {
        DWORD s = L::State((DWORD)i);
        t[s] = states[i].engineHigh;
        t[s + 1] = states[i].engineLow;
        t[s + 2] = states[i].memoryHigh;
        t[s + 3] = states[i].memoryLow;
        Put16(t, s + 8, states[i].dwClassification);
    }
    // Engine revision 0 has 11-byte entries; any other value is built with 15.
    DWORD dwEntrySize = dwEngineRevision == 0 ? 11 : 15;
    t[L::kEngine] = (BYTE)dwEngineRevision;
    t[L::kEngine + 1] = (BYTE)engineClocks.size();
    for (size_t i = 0; i < engineClocks.size(); i++)
        Put32(t, L::EngineClock(dwEntrySize, (DWORD)i), engineClocks[i]);
    t[L::kMemory] = 0;
    t[L::kMemory + 1] = (BYTE)memoryClocks.size();
    for (size_t i = 0; i < memoryClocks.size(); i++)
        Put32(t, L::MemoryClock((DWORD)i), memoryClocks[i]);
    return t;
}
