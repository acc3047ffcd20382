// CCatalystInterface: the escape transport, method detection, the performance level and
// PowerPlay table clock roads, power control, the soft PowerPlay table in the registry
// and the display driver reset.
#include "amd/CatalystTestSupport.h"

#include <memory>

#include "RegValue.h"

namespace
{
// The three numbers differ from one another, so a location record with bus, device and function
// mixed up fails the transport test.
const BYTE kBus = 3;
const BYTE kDevice = 4;
const BYTE kFunction = 1;

// A test scripts the fake driver in driver, calls Make, and then checks two sides: what the object
// returned, and what reached driver, pdl or FakeGdi. Scripting has to come before the first clock
// or detection call, because the object keeps the method it detected and does not probe again.
class CatalystTest : public CatalystFakeTest
{
protected:
    // Each call replaces the former object, so the returned pointer stays valid only until the
    // next Make. Options and the detected method belong to one object: a test sets them on the
    // result of Make and goes on through the object member, since a second Make would start
    // without them.
    CCatalystInterface* Make(int bVista = 1, DWORD dwLevel = 0x600)
    {
        object.reset(new CCatalystInterface(bVista, dwLevel, "\\\\.\\DISPLAY2", kBus, kDevice, kFunction));
        return object.get();
    }

    // This is null until the first Make, so no test may go through object before that. As a member
    // of the derived fixture it is destroyed after TearDown has run, but before the members of the
    // base class.
    std::unique_ptr<CCatalystInterface> object;
};

// ---- transport ----

TEST_F(CatalystTest, EscapesGoThroughTheExtendedEntryPointWithTheGpuLocation)
{
    // The first word is the request's size in bytes, 4 words of 4 bytes each, and the second is
    // the escape code that the driver fake looks at.
    DWORD request[4] = {16, 0x1234, 0, 0};
    EXPECT_EQ(-1, Make()->Escape("\\\\.\\DISPLAY2", sizeof(request), request, 0, nullptr));  // unknown code
    EXPECT_EQ(1u, pdl.GetCallCount(FAKEPDL_EP_EXT_ESCAPE_EX_A));
    EXPECT_EQ(0u, pdl.GetCallCount(FAKEPDL_EP_EXT_ESCAPE_A));
    ASSERT_TRUE(driver.bHadLocation);
    EXPECT_EQ(kBus, driver.lastLocation.dwBus);
    EXPECT_EQ(kDevice, driver.lastLocation.dwDevice);
    EXPECT_EQ(kFunction, driver.lastLocation.dwFunction);
    EXPECT_EQ("\\\\.\\DISPLAY2", driver.devices.back());
}

TEST_F(CatalystTest, EscapeOrStatusReplacesSuccessByTheStatusCode)
{
    DWORD request[4] = {16, CATALYST_ESCAPE_COMMIT_PP_TABLE, 0, 0};
    // The same commit request is sent twice. Escape answers 0 for it, while EscapeOrStatus puts
    // the driver's status code in place of that 0. With the code changed to an unknown one, the -1
    // of the failed escape has to come through unchanged.
    EXPECT_EQ(0, Make()->Escape("D", sizeof(request), request, 0, nullptr));
    EXPECT_EQ(0xC00000, object->EscapeOrStatus("D", sizeof(request), request, 0, nullptr));
    request[1] = 0x1234;
    EXPECT_EQ(-1, object->EscapeOrStatus("D", sizeof(request), request, 0, nullptr));
}

TEST_F(CatalystTest, WithoutTheExtendedEntryPointThePlainOneIsUsed)
{
    // The fixture gives up its own library first, then the system folder is pointed at the variant
    // without the extended entry point. The plain client attaches to that same file, so the calls
    // it counts are the ones the object makes.
    pdl.Unload();
    std::string strFolder = FakesFolder() + "\\pdl_escape_a";
    CVeltraTestMode::SetSystemFolder(strFolder.c_str());
    FakePdlClient plain;
    ASSERT_TRUE(plain.Load(strFolder + "\\atipdlxx.dll"));
    // The variant is a separate library, so it needs the handler set on it as well before escapes
    // sent through it can reach driver.
    plain.SetEscapeHandler(FakeDisplayDriver::Handler, &driver);

    // Level records hold clocks in units ten times as large as those of GetPerfClocks, so 50000
    // here is expected back as 500000.
    driver.SetLevel(0, 50000, 60000);
    DWORD dwEngine = 0, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(500000u, dwEngine);
    // Detection may send escapes of its own before the read, so only a lower bound is checked.
    EXPECT_GE(plain.GetCallCount(FAKEPDL_EP_EXT_ESCAPE_A), 1u);
    EXPECT_FALSE(driver.bHadLocation);
}

TEST_F(CatalystTest, WithoutTheLibraryTheEscapesGoThroughGdi)
{
    UseGdi();
    driver.SetLevel(0, 50000, 60000);
    DWORD dwEngine = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, nullptr));
    EXPECT_EQ(500000u, dwEngine);
    EXPECT_EQ(0u, pdl.GetCallCount(FAKEPDL_EP_EXT_ESCAPE_EX_A));
    EXPECT_EQ("\\\\.\\DISPLAY2", driver.devices.back());
    EXPECT_EQ(0, FakeGdi::OpenDCs());  // every context deleted again
}

TEST_F(CatalystTest, BeforeVistaTheLibraryIsNotLoaded)
{
    driver.SetLevel(0, 50000, 60000);
    // Both outputs may be null, in which case the call only reports whether clocks could be read.
    // The recorded codes show that the escape still reached the driver while the extended entry
    // point was never called.
    EXPECT_EQ(1, Make(0)->GetPerfClocks(nullptr, nullptr));
    EXPECT_EQ(0u, pdl.GetCallCount(FAKEPDL_EP_EXT_ESCAPE_EX_A));
    EXPECT_FALSE(driver.codes.empty());
}

TEST_F(CatalystTest, WithNeitherLibraryNorDeviceContextNothingIsDetected)
{
    UseGdi();
    // UseGdi takes away the library route and this setting takes away the GDI one. The driver is
    // still given both a level and a table, so the zero results below come from the closed
    // transport and not from a driver with nothing to offer.
    FakeGdi::CreateFails() = true;
    driver.SetLevel(0, 50000, 60000);
    driver.table = BuildV7Table({}, {}, {});
    DWORD request[4] = {16, CATALYST_ESCAPE_GET_PP_TABLE_SIZE, 0, 0};
    EXPECT_EQ(-1, Make()->Escape("D", sizeof(request), request, 0, nullptr));
    EXPECT_EQ(0, object->DetectPowerPlayInterface());
    EXPECT_EQ(0, object->GetPerfClocks(nullptr, nullptr));
    EXPECT_EQ(0, object->SetPerfClocks(100000, 100000));
    EXPECT_TRUE(driver.codes.empty());
}

// ---- method detection ----

TEST_F(CatalystTest, DetectionPrefersTheTableAndKeepsItsAnswer)
{
    // Both methods would answer here, so the result shows the preference. The zero count of level
    // queries at the end shows that probing stopped at the table.
    driver.table = BuildV7Table({}, {}, {});
    driver.SetLevel(0, 1, 1);
    EXPECT_EQ(1, Make()->DetectPowerPlayInterface());
    EXPECT_EQ((DWORD)CATALYST_METHOD_POWERPLAY_TABLE, object->GetMethod());
    EXPECT_EQ(1, object->IsSetDefaultClocksSupported());
    EXPECT_EQ(1u, driver.Count(CATALYST_ESCAPE_GET_PP_TABLE_SIZE));  // detected once
    EXPECT_EQ(0u, driver.Count(CATALYST_ESCAPE_GET_PERF_LEVELS));
}

// Each case gives the interface level, what the driver offers and the method expected. At 0x4FF
// both a table and levels are on offer and still nothing is detected, so the limit for levels lies
// above 0x4FF and no higher than 0x550.
TEST_F(CatalystTest, DetectionByInterfaceLevel)
{
    struct Case
    {
        DWORD dwLevel;
        bool bTable;
        bool bLevels;
        DWORD dwMethod;
    } cases[] = {
        {0x600, false, true, CATALYST_METHOD_PERF_LEVELS},
        {0x10650, false, true, CATALYST_METHOD_PERF_LEVELS},  // only the low 16 bits count
        {0x550, true, true, CATALYST_METHOD_PERF_LEVELS},     // below 0x600 the table is not probed
        {0x4FF, true, true, CATALYST_METHOD_NONE},
        {0x600, false, false, CATALYST_METHOD_NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dwLevel);
        // A new fake drops the table and levels of the former case, which would otherwise still be
        // detected in this one.
        driver = FakeDisplayDriver();
        if (c.bTable)
            driver.table = BuildV7Table({}, {}, {});
        // Record 5 is filled rather than record 0, so detection must not depend on the first
        // record being in use.
        if (c.bLevels)
            driver.SetLevel(5, 1, 1);
        EXPECT_EQ(c.dwMethod != CATALYST_METHOD_NONE ? 1 : 0, Make(1, c.dwLevel)->DetectPowerPlayInterface());
        EXPECT_EQ(c.dwMethod, object->GetMethod());
        // No case ends on the table method, the one for which the detection test above expects
        // default clocks to be supported.
        EXPECT_EQ(0, object->IsSetDefaultClocksSupported());
    }
}

TEST_F(CatalystTest, ATableSizeNoTableHasCountsAsNoTable)
{
    driver.bOverrideTableSize = true;
    // Adding 8 or more bytes to this size wraps round in 32 bits: 0xFFFFFFF8 + 8 is 0. A buffer of
    // the wrapped size would be far too small for the reply, so the size has to be refused before
    // anything is allocated.
    driver.dwTableSize = 0xFFFFFFF8;  // the reply buffer size would overflow
    EXPECT_EQ(0u, Make()->GetPowerPlayTableSize());
    EXPECT_EQ(0, object->ProbePowerPlayTable());
    EXPECT_EQ(0, object->GetPerfClocks(nullptr, nullptr));
}

// ---- performance levels ----

TEST_F(CatalystTest, LevelClocksUseTheFirstUsedRecordOnly)
{
    // Two records are in use, and the lower index has to win: the results are those of record 3,
    // not the 10000 and 20000 of record 5.
    driver.SetLevel(3, 70000, 80000);
    driver.SetLevel(5, 1000, 2000);
    // The snapshot is taken before the write, as it is the reference for the records that must not
    // change.
    BYTE before[CATALYST_PERF_LEVELS_SIZE];
    memcpy(before, driver.levels, sizeof(before));

    DWORD dwEngine = 0, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(700000u, dwEngine);
    EXPECT_EQ(800000u, dwMemory);

    // Writing divides by ten and drops the remainder, so 850009 is stored as 85000.
    EXPECT_EQ(1, object->SetPerfClocks(750000, 850009));
    ASSERT_EQ((size_t)CATALYST_PERF_LEVELS_SIZE, driver.writtenLevels.size());
    const BYTE* pWritten = driver.writtenLevels.data();
    // Records are 32 bytes long, so record 3 starts at byte 96. Its memory clock is at byte 98 and
    // its engine clock at byte 102.
    EXPECT_EQ(75000u, Word(pWritten + 3 * 32 + 6, 0));
    EXPECT_EQ(85000u, Word(pWritten + 3 * 32 + 2, 0));
    // The whole array goes back to the driver, so each other record must return byte for byte,
    // including record 5, which is in use as well.
    for (DWORD i = 0; i < CATALYST_PERF_LEVEL_COUNT; i++)
    {
        if (i != 3)
        {
            EXPECT_EQ(0, memcmp(before + i * 32, pWritten + i * 32, 32)) << "record " << i;
        }
    }
}

TEST_F(CatalystTest, LevelWriteKeepsAClockGivenAsZero)
{
    driver.SetLevel(0, 70000, 80000);
    // Only the memory clock changes, to 900000 / 10 = 90000. The engine clock sent back is the
    // 70000 that was read, so a write has to read the records first.
    EXPECT_EQ(1, Make()->SetPerfClocks(0, 900000));
    ASSERT_FALSE(driver.writtenLevels.empty());
    EXPECT_EQ(70000u, Word(driver.writtenLevels.data() + 6, 0));
    EXPECT_EQ(90000u, Word(driver.writtenLevels.data() + 2, 0));
}

// The order matters: the first write detects the level method while the driver still answers. The
// level query is made to fail only afterwards, so the later zeros come from the read itself and
// not from a failed detection.
TEST_F(CatalystTest, LevelFailures)
{
    driver.SetLevel(0, 70000, 80000);
    driver.nSetLevelsResult = 5;
    EXPECT_EQ(0, Make()->SetPerfClocks(1, 1));  // the write's nonzero result
    driver.nLevelsResult = 1;
    EXPECT_EQ(0, object->GetPerfClocks(nullptr, nullptr));  // method stays, the read fails
    EXPECT_EQ(0, object->SetPerfClocks(1, 1));
    EXPECT_EQ(0, object->SetDefaultClocks());
}

// ---- PowerPlay tables below revision 7 ----

class CatalystLegacyTableTest : public CatalystTest
{
protected:
    // Clock entries: 0 boot, 1-2 performance, 3-4 overdrive template.
    void SetUpTable(DWORD dwRevision)
    {
        // Each state is a word of class bits followed by the clock entry index of each of its
        // levels. The template's levels are entries 3 and 4, so its top level is entry 4, with
        // 100000 and 110000.
        std::vector<PowerPlayState> states = {
            {0x8 | 1, {0, 0}},  // boot
            {5, {1, 2}},        // performance
            {0x200, {3, 4}},    // overdrive template
        };
        driver.table = BuildLegacyTable(dwRevision, states,
                                        {{30000, 15000}, {50000, 60000}, {80000, 90000}, {60000, 70000},
                                         {100000, 110000}});
        // Engine and Memory locate entries by this revision, since the entry layout differs
        // between revisions. SetUpTable must therefore run before either of them.
        dwRevisionInUse = dwRevision;
    }
    // An entry starts with the engine clock in 24 bits, followed by the memory clock in another 24
    // bits, hence the step of 3 bytes in Memory.
    DWORD Engine(const std::vector<BYTE>& t, DWORD i) { return Get24(t, LegacyTableLayout::ClockEntry(dwRevisionInUse, i)); }
    DWORD Memory(const std::vector<BYTE>& t, DWORD i)
    {
        return Get24(t, LegacyTableLayout::ClockEntry(dwRevisionInUse, i) + 3);
    }

    DWORD dwRevisionInUse = 0;
};

// The top level is entry 4 in both layouts, and its 100000 and 110000 come back times ten.
TEST_F(CatalystLegacyTableTest, ReadGivesTheOverdriveTemplatesTopLevel)
{
    for (DWORD dwRevision : {4u, 6u})
    {
        SCOPED_TRACE(dwRevision);
        SetUpTable(dwRevision);
        DWORD dwEngine = 0, dwMemory = 0;
        EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
        EXPECT_EQ(1000000u, dwEngine);
        EXPECT_EQ(1100000u, dwMemory);
    }
}

TEST_F(CatalystLegacyTableTest, WithoutATemplateThePerformanceStateIsUsed)
{
    // Two states have class 5, and the first of them counts. Its levels are entries 2 and 3, and
    // the last level gives 50000 and 51000. The later class 5 state points at entry 1 and would
    // give 20 instead.
    driver.table = BuildLegacyTable(6, {{0x8, {0}}, {0x1, {1}}, {5, {2, 3}}, {5, {1}}},
                                    {{1, 1}, {2, 2}, {40000, 41000}, {50000, 51000}});
    DWORD dwEngine = 0, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(500000u, dwEngine);
    EXPECT_EQ(510000u, dwMemory);

    // The write has to pick the same state and level as the read, so the patched clock is looked
    // for in entry 3.
    EXPECT_EQ(1, object->SetPerfClocks(600000, 610000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    EXPECT_EQ(60000u, Get24(driver.writtenTables[0], LegacyTableLayout::ClockEntry(6, 3)));
}

TEST_F(CatalystLegacyTableTest, PowerPlayOptionPatchesOnlyTheTemplatesTopEntry)
{
    SetUpTable(6);
    // The copy is taken before the write, so the untouched entries are compared with what the
    // driver held at first.
    std::vector<BYTE> before = driver.table;
    Make()->EnablePowerPlay(1);
    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1300000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    // Patched tables are applied with flag 1, while SetDefaultClocks sends its table with flag 0.
    EXPECT_EQ(1u, driver.applyFlags[0]);
    const std::vector<BYTE>& t = driver.writtenTables[0];
    EXPECT_EQ(120000u, Engine(t, 4));
    EXPECT_EQ(130000u, Memory(t, 4));
    for (DWORD i = 0; i < 4; i++)
    {
        EXPECT_EQ(Engine(before, i), Engine(t, i)) << i;
        EXPECT_EQ(Memory(before, i), Memory(t, i)) << i;
    }
    EXPECT_EQ(1u, driver.dwCommits);
    EXPECT_EQ(0u, FakeGdi::ResetCalls());
}

// The performance state's entries 1 and 2 and the template's entries 3 and 4 all end up with
// 120000 and 130000. Both boot levels point at entry 0, which keeps its 30000 and 15000.
TEST_F(CatalystLegacyTableTest, WithoutThePowerPlayOptionEveryNonBootStateRunsThePatchedClocks)
{
    for (DWORD dwRevision : {4u, 6u})
    {
        SCOPED_TRACE(dwRevision);
        // The checks expect exactly one written table and one commit, so each revision starts with
        // a new fake.
        driver = FakeDisplayDriver();
        SetUpTable(dwRevision);
        EXPECT_EQ(1, Make()->SetPerfClocks(1200000, 1300000));
        ASSERT_EQ(1u, driver.writtenTables.size());
        const std::vector<BYTE>& t = driver.writtenTables[0];
        EXPECT_EQ(30000u, Engine(t, 0));  // boot state untouched
        EXPECT_EQ(15000u, Memory(t, 0));
        for (DWORD i = 1; i <= 4; i++)
        {
            EXPECT_EQ(120000u, Engine(t, i)) << i;
            EXPECT_EQ(130000u, Memory(t, i)) << i;
        }
        EXPECT_EQ(1u, driver.dwCommits);
    }
}

TEST_F(CatalystLegacyTableTest, DriverResetOptionResetsAfterTheWrite)
{
    SetUpTable(6);
    // The option is set on the object that also does the write, so no other Make may come between
    // the two.
    Make()->EnableDrvReset(1);
    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1300000));
    EXPECT_EQ(1u, FakeGdi::ResetCalls());
    EXPECT_TRUE(FakeGdi::Sleeps().empty());  // the first reset succeeded
}

TEST_F(CatalystLegacyTableTest, WithoutAMatchingStateNothingIsWritten)
{
    // Only a boot state and a state of class 1 are present. Neither is an overdrive template or a
    // performance state, so there is no level to read or patch.
    driver.table = BuildLegacyTable(6, {{0x8, {0}}, {0x1, {1}}}, {{1, 1}, {2, 2}});
    Make()->EnableDrvReset(1);
    EXPECT_EQ(0, object->GetPerfClocks(nullptr, nullptr));
    EXPECT_EQ(0, object->SetPerfClocks(100000, 100000));
    EXPECT_TRUE(driver.writtenTables.empty());
    EXPECT_EQ(0u, driver.dwCommits);
    EXPECT_EQ(1u, FakeGdi::ResetCalls());  // the reset follows whatever happened
}

// Each case damages one field of a table that is otherwise good: dwOffset says where, and bWord
// says whether 16 bits or a single byte are overwritten.
TEST_F(CatalystLegacyTableTest, CorruptTablesGiveNoClocks)
{
    struct Case
    {
        const char* pszWhat;
        DWORD dwOffset;
        DWORD dwValue;
        int bWord;
    } cases[] = {
        {"state array beyond the table", 9, 0xFFF0, 1},
        {"clock info array beyond the table", 11, 0xFFF0, 1},
        {"non-clock info array beyond the table", 13, 0xFFF0, 1},
        {"huge clock info entries", 7, 0xFF, 0},
        {"clock indexes beyond the table", LegacyTableLayout::kStates + 12, 0xFF, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        driver = FakeDisplayDriver();
        SetUpTable(6);
        if (c.bWord)
            Put16(driver.table, c.dwOffset, c.dwValue);
        else
            driver.table[c.dwOffset] = (BYTE)c.dwValue;
        if (c.dwOffset == 7)  // revision 6 keeps the entry size in the array
            driver.table[LegacyTableLayout::kClockInfo + 1] = 0xFF;
        // The preset 0x55 shows whether an output was written. A read that fails must leave it as
        // it is.
        DWORD dwEngine = 0x55, dwMemory = 0x55;
        int nRead = Make()->GetPerfClocks(&dwEngine, &dwMemory);
        if (c.dwOffset == LegacyTableLayout::kStates + 12)
        {
            // Only the template state is damaged: the performance state answers.
            EXPECT_EQ(1, nRead);
            // The performance state's top level is entry 2, and its 80000 comes back as 800000.
            EXPECT_EQ(800000u, dwEngine);
        }
        else
        {
            EXPECT_EQ(0, nRead);
            EXPECT_EQ(0x55u, dwEngine);
        }
        // The result is not checked. The call is made so that the write road also runs over each
        // damaged field.
        object->SetPerfClocks(100000, 100000);  // must not write outside the table
    }
}

TEST_F(CatalystLegacyTableTest, ClockInfoEntriesOfNoSizeShareOneEntry)
{
    // An entry size of 0 puts every level on the first entry; copying the patched entry
    // to the other states then copies nothing.
    SetUpTable(4);
    // An entry's place is the start of the array plus index times entry size. With a size of 0,
    // entry 4 lands on entry 0, which explains the 300000 and 150000 below in place of the
    // template's clocks.
    driver.table[7] = 0;
    DWORD dwEngine = 0, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(300000u, dwEngine);
    EXPECT_EQ(150000u, dwMemory);
    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1300000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    // The array of revision 4 has no header, so the first entry lies at kClockInfo itself.
    EXPECT_EQ(120000u, Get24(driver.writtenTables[0], LegacyTableLayout::kClockInfo));
    EXPECT_EQ(130000u, Get24(driver.writtenTables[0], LegacyTableLayout::kClockInfo + 3));
    EXPECT_EQ(driver.table.size(), driver.writtenTables[0].size());
}

// ---- PowerPlay tables of revision 7 ----

TEST_F(CatalystTest, V7TableUsesTheFirstPerformanceStatesDependencyEntries)
{
    // A state lists its high and low engine index, its high and low memory index and its class.
    // The first state lacks the 0x4 bit, so the second is used: engine entry 2 gives 110000 and
    // memory entry 1 gives 100000. The third state has the bit too, but comes later.
    driver.table = BuildV7Table({{1, 0, 0, 0, 0x1}, {2, 0, 1, 0, 0x4 | 0x1}, {0, 0, 0, 0, 0x4}},
                                {0x01000000 | 30000, 0x02000000 | 90000, 0x03000000 | 110000},
                                {0x05000000 | 50000, 0x06000000 | 100000});
    DWORD dwEngine = 0, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(1100000u, dwEngine);  // low 24 bits only
    EXPECT_EQ(1000000u, dwMemory);

    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1050000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    const std::vector<BYTE>& t = driver.writtenTables[0];
    // The patch replaces the low 24 bits and keeps the 0x03 above them. Overwriting all 32 bits
    // would lose what the top byte holds.
    EXPECT_EQ(0x03000000u | 120000, Get32(t, V7TableLayout::EngineClock(15, 2)));  // top byte kept
    EXPECT_EQ(0x06000000u | 105000, Get32(t, V7TableLayout::MemoryClock(1)));
    EXPECT_EQ(0x02000000u | 90000, Get32(t, V7TableLayout::EngineClock(15, 1)));
    // The low engine index was 0 and becomes 2, the low memory index becomes 1, so both
    // performance levels of the state point at the patched entries.
    EXPECT_EQ(2, t[V7TableLayout::State(1) + 1]);  // low indexes follow the high ones
    EXPECT_EQ(1, t[V7TableLayout::State(1) + 3]);
    EXPECT_EQ(1u, driver.applyFlags[0]);
    EXPECT_EQ(1u, driver.dwCommits);
}

TEST_F(CatalystTest, V7PowerPlayOptionKeepsTheLowIndexes)
{
    // The last argument selects revision 0 of the engine clock table, whose entries are 11 bytes
    // apart instead of 15. A fixed step of 15 would miss entry 1.
    driver.table = BuildV7Table({{1, 0, 1, 0, 0x4}}, {30000, 90000}, {50000, 100000}, 0);
    Make()->EnablePowerPlay(1);
    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1050000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    const std::vector<BYTE>& t = driver.writtenTables[0];
    EXPECT_EQ(120000u, Get32(t, V7TableLayout::EngineClock(11, 1)));  // revision 0 entries of 11 bytes
    // The patch itself is the same with the option on, but the low indexes stay at 0 and the low
    // level keeps its own clocks.
    EXPECT_EQ(0, t[V7TableLayout::State(0) + 1]);
    EXPECT_EQ(0, t[V7TableLayout::State(0) + 3]);
}

// With 255 the state names no engine entry. The read still succeeds, on the memory clock alone,
// and leaves the engine output at its preset. The write patches memory entry 1 to 105000, changes
// neither engine entry and still commits.
TEST_F(CatalystTest, V7EngineIndex255LeavesTheEngineClockAlone)
{
    driver.table = BuildV7Table({{255, 0, 1, 0, 0x4}}, {30000, 90000}, {50000, 100000});
    DWORD dwEngine = 0x55, dwMemory = 0;
    EXPECT_EQ(1, Make()->GetPerfClocks(&dwEngine, &dwMemory));
    EXPECT_EQ(0x55u, dwEngine);
    EXPECT_EQ(1000000u, dwMemory);

    EXPECT_EQ(1, object->SetPerfClocks(1200000, 1050000));
    ASSERT_EQ(1u, driver.writtenTables.size());
    const std::vector<BYTE>& t = driver.writtenTables[0];
    EXPECT_EQ(90000u, Get32(t, V7TableLayout::EngineClock(15, 1)));
    EXPECT_EQ(30000u, Get32(t, V7TableLayout::EngineClock(15, 0)));
    EXPECT_EQ(105000u, Get32(t, V7TableLayout::MemoryClock(1)));
    EXPECT_EQ(1u, driver.dwCommits);
}

TEST_F(CatalystTest, V7EngineTableOfAnUnknownRevisionOrIndexBeyondItsCount)
{
    for (int nCase = 0; nCase < 2; nCase++)
    {
        SCOPED_TRACE(nCase);
        driver = FakeDisplayDriver();
        // In case 0 engine index 1 exists, but the engine table has revision 2. In case 1 the
        // revision is 1, but index 2 lies beyond the two entries. Memory index 9 is out of range
        // in both, so neither clock can be found.
        driver.table = BuildV7Table({{nCase == 0 ? (BYTE)1 : (BYTE)2, 0, 9, 0, 0x4}}, {30000, 90000}, {50000},
                                    nCase == 0 ? 2 : 1);
        DWORD dwEngine = 0x55, dwMemory = 0x55;
        EXPECT_EQ(0, Make()->GetPerfClocks(&dwEngine, &dwMemory));  // memory index 9 is beyond its table too
        EXPECT_EQ(0x55u, dwEngine);
        EXPECT_EQ(1, object->SetPerfClocks(1200000, 1050000));  // the table still goes back
        EXPECT_EQ(0u, driver.dwCommits);                       // but nothing was patched
    }
}

TEST_F(CatalystTest, RevisionsAbove7AreLeftAlone)
{
    driver.table = BuildV7Table({{1, 0, 1, 0, 0x4}}, {30000, 90000}, {50000, 100000});
    // Byte 2 holds the revision. It is raised after building, so the table differs from a usable
    // one in this byte alone.
    driver.table[2] = 8;
    Make()->EnableDrvReset(1);
    EXPECT_EQ(0, object->GetPerfClocks(nullptr, nullptr));
    EXPECT_EQ(0, object->SetPerfClocks(1200000, 1050000));
    EXPECT_TRUE(driver.writtenTables.empty());
    // The reset option is on, yet no reset follows. That differs from a table of a known revision
    // without a matching state, where the reset does come.
    EXPECT_EQ(0u, FakeGdi::ResetCalls());
}

// ---- default table ----

TEST_F(CatalystTest, SetDefaultClocksSendsTheTableBackUnpatched)
{
    // The write returns the table just as the driver gave it, so the comparison covers the whole
    // of it and the apply flag is 0.
    driver.table = BuildLegacyTable(6, {{5, {0, 1}}}, {{1, 1}, {2, 2}});
    Make()->EnableDrvReset(1);
    EXPECT_EQ(1, object->SetDefaultClocks());
    ASSERT_EQ(1u, driver.writtenTables.size());
    EXPECT_EQ(driver.table, driver.writtenTables[0]);
    EXPECT_EQ(0u, driver.applyFlags[0]);
    EXPECT_EQ(1u, driver.dwCommits);  // byte 6 (3) is above 2
    EXPECT_EQ(1u, FakeGdi::ResetCalls());

    // The new fake sets the commit count back to 0, so the last check counts this second write
    // only.
    driver = FakeDisplayDriver();
    driver.table = BuildV7Table({}, {}, {});  // byte 6 is 0
    EXPECT_EQ(1, Make()->SetDefaultClocks());
    EXPECT_EQ(0u, driver.dwCommits);
}

// ---- power control ----

TEST_F(CatalystTest, PowerControlSignAndMagnitude)
{
    // Sign 0 makes the magnitude negative and sign 1 leaves it positive, so 0 and 20 give -20.
    // Another sign fails the call.
    struct Case
    {
        bool bAnswered;
        DWORD dwSign;
        DWORD dwMagnitude;
        int nResult;
        LONG nValue;
    } cases[] = {
        {true, 0, 20, 1, -20},
        {true, 1, 15, 1, 15},
        {true, 2, 15, 0, 0},
        {false, 1, 15, 0, 0},  // unanswered: the preset sign 2 stays
    };
    for (const Case& c : cases)
    {
        driver.bPowerControlAnswered = c.bAnswered;
        driver.dwPowerControlSign = c.dwSign;
        driver.dwPowerControlMagnitude = c.dwMagnitude;
        // The preset 99 must be gone after each call: on failure the output is set to 0, unlike
        // the clock outputs, which a failed read leaves alone.
        LONG nValue = 99;
        EXPECT_EQ(c.nResult, Make()->GetPowerControl(&nValue));
        EXPECT_EQ(c.nValue, nValue);
    }

    // The object is the one made for the last case. Writes take the signed value directly, with no
    // split into sign and magnitude.
    object->SetPowerControl(-20);
    object->SetPowerControl(7);
    EXPECT_EQ((std::vector<LONG>{-20, 7}), driver.powerControlWrites);
}

// ---- display driver reset ----

TEST_F(CatalystTest, ResetRetriesAFailingResetOnceASecond)
{
    // Two failures followed by a success make three calls with two waits of 1000 ms between them.
    // Nothing is waited for after the last call.
    FakeGdi::ResetResults() = {DISP_CHANGE_FAILED, DISP_CHANGE_FAILED, DISP_CHANGE_SUCCESSFUL};
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, Make()->ResetDisplayDriver());
    EXPECT_EQ(3u, FakeGdi::ResetCalls());
    EXPECT_EQ((std::vector<DWORD>{1000, 1000}), FakeGdi::Sleeps());

    // The object and the fake's counter live on from the first part, so the counter is cleared by
    // hand before each further check.
    FakeGdi::ResetCalls() = 0;
    // The single listed answer has to serve every attempt. The loop therefore ends at its limit
    // and returns the last failure.
    FakeGdi::ResetResults() = {DISP_CHANGE_FAILED};
    EXPECT_EQ(DISP_CHANGE_FAILED, object->ResetDisplayDriver());
    EXPECT_EQ((DWORD)CATALYST_DRIVER_RESET_ATTEMPTS, FakeGdi::ResetCalls());

    FakeGdi::ResetResults() = {DISP_CHANGE_RESTART};  // any other answer ends at once
    FakeGdi::ResetCalls() = 0;
    EXPECT_EQ(DISP_CHANGE_RESTART, object->ResetDisplayDriver());
    EXPECT_EQ(1u, FakeGdi::ResetCalls());
}

// ---- soft PowerPlay table ----

const char kSoftKey[] = "Software\\GpuHalTests\\CatalystSoftTable";

// These tests use a real key under HKEY_LOCAL_MACHINE, which normally needs elevated rights.
// Without them Store fails.
class CatalystSoftTableTest : public CatalystTest
{
protected:
    void SetUp() override
    {
        CatalystTest::SetUp();
        // A run that was cut short may have left the key behind, and its value would be taken for
        // this test's. If the key does not exist, the delete fails without effect.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSoftKey);
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, kSoftKey);
    }
    void TearDown() override
    {
        // The key is removed while the base fixture is still set up, so no value is left for a
        // later test.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSoftKey);
        CatalystTest::TearDown();
    }
    void Store(const std::vector<BYTE>& bytes, DWORD dwType = REG_BINARY)
    {
        // A failed ASSERT leaves Store only, not the calling test, which then goes on with
        // whatever value the key holds.
        ASSERT_TRUE(reg.SetValueEx(CATALYST_SOFT_PP_TABLE_VALUE, bytes.data(), (DWORD)bytes.size(), dwType));
    }
    std::vector<BYTE> Stored()
    {
        // The size goes in as the buffer's capacity and comes back as the value's length, to which
        // the vector is then cut. A missing value gives an empty vector, which callers read as
        // nothing stored.
        std::vector<BYTE> bytes(65536);
        DWORD cb = (DWORD)bytes.size();
        DWORD dwType = 0;
        if (!reg.QueryValueEx(CATALYST_SOFT_PP_TABLE_VALUE, bytes.data(), &cb, &dwType))
            return std::vector<BYTE>();
        EXPECT_EQ((DWORD)REG_BINARY, dwType);
        bytes.resize(cb);
        return bytes;
    }

    CRegValue reg;
};

TEST_F(CatalystSoftTableTest, ReadsTheOverdriveClockLimits)
{
    // Revision 3 is the lowest that is accepted. Limits of 150000 and 200000 come back as 1500000
    // and 2000000, and a limit of 0 makes the whole call fail with both outputs untouched.
    struct Case
    {
        const char* pszWhat;
        std::vector<BYTE> table;
        int nResult;
    } cases[] = {
        {"revision 7", BuildV7Table({}, {}, {}, 1, 150000, 200000), 1},
        {"revision 6", BuildLegacyTable(6, {}, {}, 150000, 200000), 1},
        {"revision 3", BuildLegacyTable(3, {}, {}, 150000, 200000), 1},
        {"revision 2", BuildLegacyTable(2, {}, {}, 150000, 200000), 0},
        {"memory limit 0", BuildV7Table({}, {}, {}, 1, 150000, 0), 0},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        Store(c.table);
        DWORD dwEngine = 0x55, dwMemory = 0x55;
        EXPECT_EQ(c.nResult, Make()->GetSoftPowerPlayTableClockLimits(&dwEngine, &dwMemory, kSoftKey));
        EXPECT_EQ(c.nResult ? 1500000u : 0x55u, dwEngine);
        EXPECT_EQ(c.nResult ? 2000000u : 0x55u, dwMemory);
    }

    std::vector<BYTE> noExtended = BuildLegacyTable(6, {}, {}, 150000, 200000);
    // The word at byte 44 is the offset of the extended part that holds the limits, and 0 means
    // that the table has none.
    Put16(noExtended, 44, 0);
    Store(noExtended);
    EXPECT_EQ(0, object->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));

    std::vector<BYTE> extendedBeyond = BuildLegacyTable(6, {}, {}, 150000, 200000);
    // Only 4 bytes are left after this offset. The limits lie 2 and 6 bytes into the extended part
    // and are 4 bytes each, so 10 bytes would be needed.
    Put16(extendedBeyond, 44, (DWORD)extendedBeyond.size() - 4);
    Store(extendedBeyond);
    EXPECT_EQ(0, object->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));
}

TEST_F(CatalystSoftTableTest, MissingOversizedOrMistypedValuesGiveNoLimits)
{
    // Nothing has been stored yet, so this is the case of the missing value.
    EXPECT_EQ(0, Make()->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));

    std::vector<BYTE> big = BuildV7Table({}, {}, {}, 1, 150000, 200000);
    // Growing the vector adds zeros at its end and leaves the limits where they were. Only the
    // length decides: one byte over the maximum is refused, and the maximum itself is accepted
    // below.
    big.resize(CATALYST_SOFT_PP_TABLE_MAX_SIZE + 1);
    Store(big);
    EXPECT_EQ(0, object->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));

    big.resize(CATALYST_SOFT_PP_TABLE_MAX_SIZE);
    Store(big);
    EXPECT_EQ(1, object->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));

    // The bytes are a good table again, so it is the registry type alone that gets the value
    // refused.
    Store(BuildV7Table({}, {}, {}, 1, 150000, 200000), REG_DWORD);
    EXPECT_EQ(0, object->GetSoftPowerPlayTableClockLimits(nullptr, nullptr, kSoftKey));
}

TEST_F(CatalystSoftTableTest, WritesThePatchedDriverTable)
{
    driver.table = BuildLegacyTable(6, {{5, {0}}}, {{1, 1}}, 100000, 120000);
    EXPECT_EQ(1, Make()->SetSoftPowerPlayTableClockLimits(1500000, 2000000, kSoftKey));
    // The expected bytes start from the driver's table, so the comparison also shows that nothing
    // but the two limits was changed. 1500000 is stored as 150000 and 2000000 as 200000.
    std::vector<BYTE> expected = driver.table;
    Put32(expected, LegacyTableLayout::kExtended + 2, 150000);
    Put32(expected, LegacyTableLayout::kExtended + 6, 200000);
    EXPECT_EQ(expected, Stored());
    EXPECT_TRUE(driver.writtenTables.empty());  // the driver's own table is not written

    driver.table = BuildV7Table({}, {}, {}, 1, 100000, 120000);
    EXPECT_EQ(1, object->SetSoftPowerPlayTableClockLimits(1600000, 2100000, kSoftKey));
    std::vector<BYTE> stored = Stored();
    ASSERT_EQ(driver.table.size(), stored.size());
    // Revision 7 keeps the engine limit at byte 23 and the memory limit at byte 27, with no
    // extended part offset to follow.
    EXPECT_EQ(160000u, Get32(stored, 23));
    EXPECT_EQ(210000u, Get32(stored, 27));
}

TEST_F(CatalystSoftTableTest, AZeroLimitDeletesTheSoftTable)
{
    driver.table = BuildV7Table({}, {}, {}, 1, 100000, 120000);
    // A value is stored first so that there is something to delete. The engine limit of 0 is
    // enough, although the memory limit is not 0, and the deletion counts as success.
    Store(driver.table);
    EXPECT_EQ(1, Make()->SetSoftPowerPlayTableClockLimits(0, 2000000, kSoftKey));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(CatalystSoftTableTest, NoDriverTableOrAnOldRevisionWritesNothing)
{
    EXPECT_EQ(0, Make()->SetSoftPowerPlayTableClockLimits(1500000, 2000000, kSoftKey));  // size 0
    // Revision 2 is refused for writing as it is for reading, so the key still holds no value
    // after both calls.
    driver.table = BuildLegacyTable(2, {}, {}, 100000, 120000);
    EXPECT_EQ(0, object->SetSoftPowerPlayTableClockLimits(1500000, 2000000, kSoftKey));
    EXPECT_TRUE(Stored().empty());
}
}  // namespace
