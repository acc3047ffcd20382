// CNVAPIEmulator from description files: the common file rules, the emulated calls'
// answers and errors.
#include <cstring>
#include <memory>

#include "NVAPIEmulator.h"
#include "NvApiTestSupport.h"
#include "emulators/EmulatorDescriptionFile.h"

namespace
{
// Builds the handle the emulator gives the GPU at position n of its list, 0xBB0000 + n, so Gpu(1)
// is 0xBB0001. Nothing checks n, which lets tests also form handles that name no GPU.
NvPhysicalGpuHandle__* Gpu(DWORD n)
{
    return reinterpret_cast<NvPhysicalGpuHandle__*>((UINT_PTR)(0xBB0000 + n));
}
// Display handles follow the same scheme from their own base, 0xDE0000 + n, so a display handle
// can't be mistaken for a GPU handle.
NvDisplayHandle__* Display(DWORD n)
{
    return reinterpret_cast<NvDisplayHandle__*>((UINT_PTR)(0xDE0000 + n));
}

// Hands the caller a fresh table of its own. It is allocated without an initialiser, so
// NvApiPrepareRecord has to run before a test fills in or reads a field.
std::unique_ptr<NV_GPU_PERF_CLOCK_TABLE> ClockTable()
{
    std::unique_ptr<NV_GPU_PERF_CLOCK_TABLE> pTable(new NV_GPU_PERF_CLOCK_TABLE);
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    return pTable;
}

// Fills one domain entry only. The caller still has to set levelCount and domainCount on the
// table, or the emulator won't look at the entry. Pass 0 as dwFlags for a domain that should be
// ignored.
void SetDomain(NV_GPU_PERF_CLOCK_DOMAIN& domain, DWORD dwId, DWORD dwClock, DWORD dwDefault, DWORD dwMin, DWORD dwMax,
               DWORD dwFlags = NV_PERF_CLOCK_DOMAIN_FLAG_APPLY)
{
    domain.domainId = dwId;
    domain.clock = dwClock;
    domain.defaultClock = dwDefault;
    domain.minClock = dwMin;
    domain.maxClock = dwMax;
    domain.flags = dwFlags;
}

// Each gap in this text serves a test: level 1 has only a default memory clock, level 2 only a
// default core clock, PerfLevel=7 lies above the last level, and FanSpeed and FanPolicy are 0
// beside non-zero defaults. The temperatures have no bounds, so they stay at 60 and 40 however
// often they are read. The text ends with a newline so that tests can append further sections.
const char* const g_threeLevels =
    "[GPU0]\nDeviceID=00001C03\nSubsysID=37311462\nRevision=000000A1\nExtDevID=00001C03\nBusID=1\nBusSlotID=0\n"
    "GPUID=100\nTemperatureGPU=60\nTemperaturePCB=40\nPerfFlags=200\nPerfTestLimit=110\nPerfLevel=7\n"
    "PerfLevel0CoreClk=300000\nPerfLevel0MemoryClk=400000\nPerfLevel0ShaderClk=600000\n"
    "PerfLevel1CoreClk=450000\nPerfLevel1MemoryClkDef=900000\n"
    "PerfLevel2CoreClkDef=600000\nPerfLevel2CoreClkMin=300000\nPerfLevel2CoreClkMax=700000\n"
    "PerfLevel2ShaderClkDef=1200000\nPerfLevel2MemoryClk=2000000\nPerfLevel2MemoryClkDef=2000000\n"
    "PerfLevel2MemoryClkMin=1000000\nPerfLevel2MemoryClkMax=2500000\n"
    "FanSpeed=0\nFanSpeedDef=35\nFanPolicy=0\nFanPolicyDef=32\n"
    "FullName=GeForce Test GPU With A Name That Is Much Longer Than Sixty-Three Characters In All\nShortName=GT100\n";

// The three-level GPU with one key's value replaced.
std::string ThreeLevelsWith(const std::string& strFrom, const std::string& strTo)
{
    std::string strContent = g_threeLevels;
    size_t nPos = strContent.find(strFrom);
    // When strFrom isn't found the text comes back unchanged, so callers must pass the key and
    // value exactly as g_threeLevels spells them. Only the first occurrence is replaced.
    if (nPos != std::string::npos)
        strContent.replace(nPos, strFrom.size(), strTo);
    return strContent;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The common description-file rules

TEST(EmulatorDescriptionFile, NumberedSectionsStopAtTheFirstMissingOne)
{
    // GPU2 is missing, so GPU3 is never reached and the count is 2. An empty name ends the display
    // list in the same way: DISPLAY1 stops it at one entry although DISPLAY2 has a name.
    TempDescriptionFile file("[GPU0]\nDeviceID=10DE\n[GPU1]\nDeviceID=10DF\n[GPU3]\nDeviceID=10E0\n"
                             "[DISPLAY0]\nName=A\n[DISPLAY1]\nName=\n[DISPLAY2]\nName=C\n");
    CNVAPIEmulator emulator;
    EXPECT_EQ(emulator.Init(file.Path()), 1);
    EXPECT_EQ(emulator.IsInitialized(), 1);
    EXPECT_EQ(emulator.GetGpuCount(), 2u);
    EXPECT_EQ(emulator.GetDisplayCount(), 1u);
    // Device IDs are read as hexadecimal without a prefix: the text 10DF gives 0x10DF.
    EXPECT_EQ(emulator.GetGPU(Gpu(1))->GetDeviceID(), 0x10DFu);
    // With two GPUs the positions are 0 and 1, so position 2 is the first that must give null.
    EXPECT_EQ(emulator.GetGPU(Gpu(2)), nullptr);
}

TEST(EmulatorDescriptionFile, NoGpuMeansNoDisplaysAndNotInitialised)
{
    // A DeviceID of 0 counts as no GPU, so the numbering stops at GPU0 and the valid GPU1 is not
    // used. The display section is complete, which shows that its absence from the count comes
    // from the missing GPU alone.
    TempDescriptionFile file("[GPU0]\nDeviceID=0\n[GPU1]\nDeviceID=10DE\n[DISPLAY0]\nName=A\n");
    CNVAPIEmulator emulator;
    EXPECT_EQ(emulator.Init(file.Path()), 0);
    EXPECT_EQ(emulator.IsInitialized(), 0);
    EXPECT_EQ(emulator.GetDisplayCount(), 0u);
}

TEST(EmulatorDescriptionFile, NumbersKeepTheirValueWhenTheTextDoesNotParse)
{
    // The list mixes a blank before a number with an entry that is no number, so one line covers
    // both what is skipped and what ends the reading.
    TempDescriptionFile file("[S]\nDec=-5\nHex=1f\nBad=zz\nList=3, 1,x,4\n");
    CEmulatorDescriptionFile ini(file.Path());
    // A recognisable start value: after the missing key and the unparsable one it must still be
    // 77, because callers rely on their preset default surviving a failed read.
    DWORD dwValue = 77;
    EXPECT_EQ(ini.ReadDec("S", "Missing", dwValue), 0);
    EXPECT_EQ(ini.ReadDec("S", "Bad", dwValue), 0);
    EXPECT_EQ(dwValue, 77u);
    EXPECT_EQ(ini.ReadDec("s", "dec", dwValue), 1);  // names without regard to case
    // A negative decimal is accepted and stored in the unsigned variable modulo 2^32: -5 becomes
    // 0xFFFFFFFB.
    EXPECT_EQ(dwValue, 0xFFFFFFFBu);
    EXPECT_EQ(ini.ReadHex("S", "Hex", dwValue), 1);
    EXPECT_EQ(dwValue, 0x1Fu);
    DWORD list[4] = {};
    // The 3 and the 1 are taken, then reading stops at "x", so the 4 behind it is not picked up.
    // The return value is the number of entries stored.
    EXPECT_EQ(ini.ReadNumberList("S", "List", list, 4), 2u);
    EXPECT_EQ(list[1], 1u);
    // The capacity also ends the reading: with room for one entry the result is 1, though a second
    // number follows.
    EXPECT_EQ(ini.ReadNumberList("S", "List", list, 1), 1u);
}

TEST(EmulatorDescriptionFile, DefFallbackFillsZeroCurrentValues)
{
    TempDescriptionFile file(g_threeLevels);
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(file.Path()), 1);
    CNVAPIEmulatorGPU* pGpu = emulator.GetGPU(Gpu(0));
    ASSERT_NE(pGpu, nullptr);
    EXPECT_EQ(pGpu->GetPerfLevelCount(), 3u);
    // Level 1 gives only PerfLevel1MemoryClkDef=900000. The current clock would be 0, so it takes
    // the default.
    EXPECT_EQ(pGpu->GetPerfLevelClock(1, CNVAPIEmulatorGPU::CLOCK_MEMORY, CNVAPIEmulatorGPU::CLOCK_CURRENT), 900000u);
    EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_CORE, CNVAPIEmulatorGPU::CLOCK_CURRENT), 600000u);
    // Levels 0 to 2 exist; asking for level 3 gives a clock of 0 rather than reading past the
    // stored levels.
    EXPECT_EQ(pGpu->GetPerfLevelClock(3, CNVAPIEmulatorGPU::CLOCK_CORE, CNVAPIEmulatorGPU::CLOCK_DEFAULT), 0u);
    EXPECT_EQ(pGpu->GetPerfLevel(), 2u);  // 7 is above the last level
    // FanSpeed=0 is replaced by FanSpeedDef=35, just as an absent key would be, and FanPolicy=0 by
    // FanPolicyDef=32. A file therefore can't describe a fan standing still while it gives a
    // non-zero default.
    EXPECT_EQ(pGpu->GetFanSpeed(), 35u);
    EXPECT_EQ(pGpu->GetFanPolicy(), 32u);
    EXPECT_EQ(pGpu->GetRevision(), 0xA1u);
}

TEST(EmulatorDescriptionFile, TemperatureWalksWithinItsBounds)
{
    DWORD dwValue = 60000;
    // The call returns the value as it was before the step and leaves the next one in dwValue.
    // That is why 60000 comes back while the variable already holds 59000 or 61000.
    EXPECT_EQ(CEmulatorDescriptionFile::ReadRandomWalk(dwValue, 55000, 62000, 1000), 60000u);
    EXPECT_TRUE(dwValue == 59000 || dwValue == 61000);
    // The direction of a step varies, so no exact sequence can be expected. The range holds only
    // eight values and the upper bound is at most three steps from the start, so 200 steps press
    // against the bounds many times.
    for (int i = 0; i < 200; i++)
    {
        CEmulatorDescriptionFile::ReadRandomWalk(dwValue, 55000, 62000, 1000);
        EXPECT_GE(dwValue, 55000u);
        EXPECT_LE(dwValue, 62000u);
    }
    // Without both bounds the value stands still.
    dwValue = 60000;
    // A maximum of 0 means no bound was given. The same value returned twenty times also shows
    // that dwValue itself was not moved between calls.
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(CEmulatorDescriptionFile::ReadRandomWalk(dwValue, 55000, 0, 1000), 60000u);
    // A step below zero wraps and ends at the maximum; a step up below the minimum at it.
    for (int i = 0; i < 20; i++)
    {
        // Reset on each pass, since a call leaves 5 or 10 behind and the wrap needs a start at 0.
        // One step down gives 0xFFFFFFFF, above 10, so it becomes 10; one step up gives 1, below
        // 5, so it becomes 5.
        dwValue = 0;
        CEmulatorDescriptionFile::ReadRandomWalk(dwValue, 5, 10, 1);
        EXPECT_TRUE(dwValue == 5 || dwValue == 10) << dwValue;
    }
}

TEST(EmulatorDescriptionFile, RegisterDumpsFillDevicesLineByLine)
{
    // Each value equals its position in the line, so a register read back shows which place of the
    // dump it came from.
    const std::string strLine = "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";
    TempDescriptionFile file("[GPU0]\nDeviceID=10DE\nI2CBusNum=00000002\n"
                             "[GPU0_I2C1_DEV20]\nOffset00=" + strLine + "\nOffset10=" + strLine +
                             "\nOffset30=" + strLine + "\n"
                             "[GPU0_I2C0_DEV48]\nOffset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e\n"
                             "[GPU0_I2C2_DEV10]\nOffset00=" + strLine + "\n");
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(file.Path()), 1);
    CNVAPIEmulatorGPU* pGpu = emulator.GetGPU(Gpu(0));
    // I2CBusNum=2 counts buses 0 and 1, so the dump on bus 1 is within range.
    CNVAPIEmulatorGPUI2CDevice* pDevice = pGpu->GetI2CDevice(1, 0x20);
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->GetData(0x0B), 0x0B);
    // Register 0x1F is the last place of the line at offset 0x10, hence 0x0F. Register 0x20 has no
    // line and reads 0.
    EXPECT_EQ(pDevice->GetData(0x1F), 0x0F);
    EXPECT_EQ(pDevice->GetData(0x20), 0x00);
    EXPECT_EQ(pDevice->GetData(0x31), 0x00);  // reading ended at the missing line 0x20
    EXPECT_EQ(pGpu->GetI2CDevice(0, 0x48), nullptr);  // 15 values only
    EXPECT_EQ(pGpu->GetI2CDevice(2, 0x10), nullptr);  // bus 2 is beyond "I2CBusNum"
}

// Every bus below the file's "I2CBusNum" (hexadecimal) is read, up to the 256 buses a
// transfer can name; the bounded count is the one reported.
TEST(EmulatorDescriptionFile, I2CDumpsAreReadOnEveryCountedBus)
{
    // Each row writes one dump on bus nBus. dwBusCount is the count the GPU must report, and
    // nFound is both whether the dump is reachable and the exact return value expected of the
    // read.
    struct CASE
    {
        const char* pszBusNum;
        DWORD dwBusCount;
        int nBus;
        int nFound;
    } cases[] = {
        {"30", 0x30, 32, 1},  // 48 buses: bus 32 is one of them
        {"30", 0x30, 48, 0},
        {"00000011", 0x11, 16, 1},
        {"FFFFFFFF", 256, 15, 1},
        {"FFFFFFFF", 256, 255, 1},
        {"101", 256, 255, 1},
        {"", 0, 0, 0},  // no count, no buses
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszBusNum) + " / bus " + std::to_string(c.nBus));
        // The formatted section name is cast to const char* so that it can be joined to a
        // std::string.
        TempDescriptionFile file(std::string("[GPU0]\nDeviceID=10DE\nI2CBusNum=") + c.pszBusNum + "\n" +
                                 (const char*)CEmulatorDescriptionFile::Name("[GPU0_I2C%d_DEV50]\n", c.nBus) +
                                 "Offset00=11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff 00\n");
        CNVAPIEmulator emulator;
        ASSERT_EQ(emulator.Init(file.Path()), 1);
        EXPECT_EQ(emulator.GetGPU(Gpu(0))->GetI2CBusNum(), c.dwBusCount);
        BYTE value = 0;
        // Register 0x01 holds the second value of the line, 0x22. When the bus isn't counted the
        // read returns 0 and must leave value at its initial 0.
        EXPECT_EQ(emulator.GpuI2CRead(Gpu(0), (BYTE)c.nBus, 0x50, 0x01, &value, 1), c.nFound);
        EXPECT_EQ(value, c.nFound ? 0x22 : 0x00);
    }
}

// The devices are found from the sections the file holds: a section counts exactly when
// looking its name up would find it (letter case and blanks in the brackets aside), and
// of two sections of one name only the first.
TEST(EmulatorDescriptionFile, I2CDumpSectionsAreFoundByTheirLookupName)
{
    const std::string strLine = "Offset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n";
    // Every row is looked up as bus 1, address 0x2A, whatever its section says. In the DEVAA row
    // this matters: 0xAA with its top bit dropped is 0x2A, so an address that was masked instead
    // of refused would show up as found.
    struct CASE
    {
        const char* pszSections;
        int nFound;
    } cases[] = {
        {"[GPU0_I2C1_DEV2A]\n", 1},
        {"[gpu0_i2c1_dev2a]\n", 1},
        {"[ GPU0_I2C1_DEV2A ]\n", 1},
        {"[GPU0_I2C01_DEV2A]\n", 0},
        {"[GPU0_I2C1_DEV02A]\n", 0},
        {"[GPU0_I2C1_DEV2A] ; dump\n", 1},
        {"[GPU0_I2C1_DEV2A]x]\n", 0},  // the name runs to the last "]"
        {"[GPU0_I2C+1_DEV2A]\n", 0},
        {"[GPU0_I2C1_DEV0x2A]\n", 0},
        {"[GPU00_I2C1_DEV2A]\n", 0},
        {"[GPU1_I2C1_DEV2A]\n", 0},   // another GPU's
        {"[GPU0_I2C1_DEV2A_]\n", 0},
        {"[GPU0_I2C1_DEVAA]\n", 0},   // not a 7-bit address
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszSections);
        // The section header is directly followed by the dump line, so whenever the name is
        // accepted there is a complete device behind it and the result depends on the name alone.
        TempDescriptionFile file(std::string("[GPU0]\nDeviceID=10DE\nI2CBusNum=2\n") + c.pszSections + strLine);
        CNVAPIEmulator emulator;
        ASSERT_EQ(emulator.Init(file.Path()), 1);
        CNVAPIEmulatorGPU* pGpu = emulator.GetGPU(Gpu(0));
        CNVAPIEmulatorGPUI2CDevice* pDevice = pGpu->GetI2CDevice(1, 0x2A);
        EXPECT_EQ(pDevice != nullptr, c.nFound == 1);
        // EXPECT_EQ doesn't end the pass, so the pointer is checked again before it is used; for
        // the refused names it is null.
        if (pDevice)
        {
            EXPECT_EQ(pDevice->GetData(0x0B), 0x0B);
        }
    }

    // Two sections of one name: only the first is read, here an incomplete one.
    TempDescriptionFile file("[GPU0]\nDeviceID=10DE\nI2CBusNum=2\n[GPU0_I2C1_DEV2A]\nOffset00=00 01\n"
                             "[gpu0_i2c1_dev2a]\n" + strLine);
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(file.Path()), 1);
    // The first section has just two values and yields no device. The complete second one must
    // neither replace it nor fill it up.
    EXPECT_EQ(emulator.GetGPU(Gpu(0))->GetI2CDevice(1, 0x2A), nullptr);
}

// ---------------------------------------------------------------------------------------
// Emulated calls

class NVAPIEmulatorTest : public ::testing::Test
{
protected:
    // ASSERT_EQ leaves only this function when it fails, not the test that called it; the failure
    // is recorded and the test body carries on.
    void Load(const std::string& strContent)
    {
        m_file.Write(strContent);
        ASSERT_EQ(m_emulator.Init(m_file.Path()), 1);
    }
    // Declared before the emulator and so destroyed after it: the description file outlives the
    // object that was initialised from it. Tests also use it to look at the file after a call.
    TempDescriptionFile m_file;
    CNVAPIEmulator m_emulator;
};

TEST_F(NVAPIEmulatorTest, HandlesNameListPositions)
{
    // DISPLAY0 lists its GPUs as 1,0, the reverse of the file's order, so the checks below can
    // tell a kept order from a sorted one.
    Load(std::string(g_threeLevels) + "[GPU1]\nDeviceID=1C02\nGPUID=200\n"
         "[DISPLAY0]\nName=\\\\.\\DISPLAY1\nDriverVersion=53179\nGPU=1,0\n[DISPLAY1]\nName=\\\\.\\DISPLAY2\n");
    NvPhysicalGpuHandle__* handles[128] = {};
    DWORD dwCount = 0;
    EXPECT_EQ(m_emulator.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
    ASSERT_EQ(dwCount, 2u);
    EXPECT_EQ(handles[1], Gpu(1));

    DWORD dwId = 0;
    EXPECT_EQ(m_emulator.GetGPUIDFromPhysicalGPU(Gpu(1), &dwId), NVAPI_OK);
    // GPUID is hexadecimal, so 200 means 0x200, whereas DriverVersion further down is read as
    // decimal.
    EXPECT_EQ(dwId, 0x200u);
    // Unknown handles: another base, a position past the list, the display base.
    const UINT_PTR badHandles[] = {0xBB0002, 0xBC0000, 0xDE0000, 0, 0x1BB0000};
    // 0x1BB0000 differs from Gpu(0) only in a higher bit, so it is refused only if the whole
    // handle is compared, not just its lower part.
    for (UINT_PTR h : badHandles)
    {
        // The pattern shows that a refused call leaves the caller's output untouched.
        DWORD dwValue = 0xCDCDCDCD;
        EXPECT_EQ(m_emulator.GetGPUIDFromPhysicalGPU((NvPhysicalGpuHandle__*)h, &dwValue), NVAPI_INVALID_ARGUMENT);
        EXPECT_EQ(m_emulator.GpuGetBusId((NvPhysicalGpuHandle__*)h, &dwValue), NVAPI_INVALID_ARGUMENT);
        EXPECT_EQ(dwValue, 0xCDCDCDCDu);
    }
    EXPECT_EQ(m_emulator.GetGPUIDFromPhysicalGPU(Gpu(0), nullptr), NVAPI_INVALID_ARGUMENT);

    NvDisplayHandle__* hDisplay = nullptr;
    EXPECT_EQ(m_emulator.EnumNvidiaDisplayHandle(1, &hDisplay), NVAPI_OK);
    EXPECT_EQ(hDisplay, Display(1));
    // There are two displays, so index 2 is the first past the end. This error is what tells a
    // caller to stop enumerating.
    EXPECT_EQ(m_emulator.EnumNvidiaDisplayHandle(2, &hDisplay), NVAPI_INVALID_ARGUMENT);

    char szName[64];
    EXPECT_EQ(m_emulator.GetAssociatedNvidiaDisplayName(Display(0), szName), NVAPI_OK);
    EXPECT_STREQ(szName, "\\\\.\\DISPLAY1");
    NV_DISPLAY_DRIVER_VERSION version;
    // The version field identifies the record's layout and is set before the call. The emulator
    // fills in the driver version and must leave this field as it was.
    NvApiPrepareRecord(version, NV_DISPLAY_DRIVER_VERSION_VER);
    EXPECT_EQ(m_emulator.GetDisplayDriverVersion(Display(0), &version), NVAPI_OK);
    EXPECT_EQ(version.drvVersion, 53179u);
    EXPECT_EQ(version.version, NV_DISPLAY_DRIVER_VERSION_VER);

    NvPhysicalGpuHandle__* displayGpus[64] = {};
    EXPECT_EQ(m_emulator.GetPhysicalGPUFromDisplay(Display(0), displayGpus, &dwCount), NVAPI_OK);
    ASSERT_EQ(dwCount, 2u);
    EXPECT_EQ(displayGpus[0], Gpu(1));
    EXPECT_EQ(displayGpus[1], Gpu(0));
    EXPECT_EQ(m_emulator.GetPhysicalGPUFromDisplay(Display(5), displayGpus, &dwCount), NVAPI_INVALID_ARGUMENT);
}

TEST_F(NVAPIEmulatorTest, DisplayGpuNumbersBeyondTheHandleRangeNameNoGpu)
{
    // 65536 becomes the handle 0xBC0000, which lies outside the GPU handles: it must not
    // wrap round to GPU 0.
    Load(std::string(g_threeLevels) + "[DISPLAY0]\nName=D\nGPU=65536,0\n");
    NvPhysicalGpuHandle__* displayGpus[64] = {};
    DWORD dwCount = 0;
    ASSERT_EQ(m_emulator.GetPhysicalGPUFromDisplay(Display(0), displayGpus, &dwCount), NVAPI_OK);
    // A number that names no GPU is still counted and keeps its place in the list: 0xBB0000 +
    // 65536 is 0xBC0000, handed out as it is. It is refused only when the handle is used.
    ASSERT_EQ(dwCount, 2u);
    EXPECT_EQ(displayGpus[0], reinterpret_cast<NvPhysicalGpuHandle__*>((UINT_PTR)0xBC0000));
    EXPECT_EQ(m_emulator.GetGPU(displayGpus[0]), nullptr);
    EXPECT_EQ(displayGpus[1], Gpu(0));
}

TEST_F(NVAPIEmulatorTest, GpuAndDisplayListsAreBounded)
{
    std::string strContent;
    // Seventy GPUs exceed the limit of 64, so the last six sections must be dropped.
    for (int i = 0; i < 70; i++)
        strContent += "[GPU" + std::to_string(i) + "]\nDeviceID=1C03\n";
    strContent += "[DISPLAY0]\nName=D\nGPU=";
    // The remainder by 70 makes each of the 100 numbers name a section written above, so the
    // display's list is shortened by its own limit and not by missing sections.
    for (int i = 0; i < 100; i++)
        strContent += std::to_string(i % 70) + (i < 99 ? "," : "\n");
    Load(strContent);
    EXPECT_EQ(m_emulator.GetGpuCount(), 64u);
    EXPECT_EQ(m_emulator.GetDisplay(Display(0))->GetGpuCount(), 64u);
    // The guard lies behind the 64 handles, so a copy that ran past the array would overwrite it.
    struct
    {
        NvPhysicalGpuHandle__* handles[64];
        DWORD dwGuard;
    } block = {{}, 0xA5A5A5A5};
    DWORD dwCount = 0;
    EXPECT_EQ(m_emulator.GetPhysicalGPUFromDisplay(Display(0), block.handles, &dwCount), NVAPI_OK);
    EXPECT_EQ(dwCount, 64u);
    EXPECT_EQ(block.dwGuard, 0xA5A5A5A5u);
}

TEST_F(NVAPIEmulatorTest, NamesAreCutToSixtyFourBytes)
{
    Load(g_threeLevels);
    struct
    {
        char szName[64];
        char guard[8];
    } block;
    // Filling the block with 'x' leaves no zero byte in it, so the terminator strlen finds below
    // must have been written by the call.
    memset(&block, 'x', sizeof(block));
    EXPECT_EQ(m_emulator.GpuGetFullName(Gpu(0), block.szName), NVAPI_OK);
    // 63 characters and the terminator fill the 64 bytes exactly.
    EXPECT_EQ(strlen(block.szName), 63u);
    EXPECT_EQ(std::string(block.szName, 7), "GeForce");
    EXPECT_EQ(block.guard[0], 'x');
    EXPECT_EQ(m_emulator.GpuGetShortName(Gpu(0), block.szName), NVAPI_OK);
    EXPECT_STREQ(block.szName, "GT100");
}

TEST_F(NVAPIEmulatorTest, PciIdentifiersAndLocation)
{
    Load(g_threeLevels);
    // The slot starts at 5 because the file's value is 0; starting from 0 couldn't show that the
    // call wrote it.
    DWORD dwDevice = 0, dwSubsystem = 0, dwRevision = 0, dwExternal = 0, dwSlot = 5;
    EXPECT_EQ(m_emulator.GpuGetPCIIdentifiers(Gpu(0), &dwDevice, &dwSubsystem, &dwRevision, &dwExternal), NVAPI_OK);
    EXPECT_EQ(dwDevice, 0x1C03u);
    EXPECT_EQ(dwSubsystem, 0x37311462u);
    EXPECT_EQ(dwRevision, 0xA1u);
    EXPECT_EQ(dwExternal, 0x1C03u);
    EXPECT_EQ(m_emulator.GpuGetBusSlotId(Gpu(0), &dwSlot), NVAPI_OK);
    EXPECT_EQ(dwSlot, 0u);
}

TEST_F(NVAPIEmulatorTest, ThermalSensorsAreAppendedWithinTheRecord)
{
    Load(std::string(g_threeLevels) + "[GPU1]\nDeviceID=1C02\nTemperatureGPU=70\n");
    NV_GPU_THERMAL_SETTINGS_V2 settings;
    NvApiPrepareRecord(settings, NV_GPU_THERMAL_SETTINGS_V2_VER);
    EXPECT_EQ(m_emulator.GpuGetThermalSettings(Gpu(0), 15, &settings), NVAPI_OK);
    ASSERT_EQ(settings.count, 2u);
    EXPECT_EQ(settings.sensor[0].currentTemp, 60);
    EXPECT_EQ(settings.sensor[0].target, (DWORD)NV_THERMAL_TARGET_GPU);
    EXPECT_EQ(settings.sensor[1].currentTemp, 40);
    EXPECT_EQ(settings.sensor[1].target, (DWORD)NV_THERMAL_TARGET_BOARD);

    // Appended after what the record already counts, never past its three sensors.
    EXPECT_EQ(m_emulator.GpuGetThermalSettings(Gpu(0), 0, &settings), NVAPI_OK);
    EXPECT_EQ(settings.count, 3u);
    EXPECT_EQ(settings.sensor[2].target, (DWORD)NV_THERMAL_TARGET_GPU);
    // Adding one to this count would wrap it to 0. The call must see that the record is full,
    // write nothing and still answer NVAPI_OK.
    settings.count = 0xFFFFFFFF;
    EXPECT_EQ(m_emulator.GpuGetThermalSettings(Gpu(0), 0, &settings), NVAPI_OK);
    EXPECT_EQ(settings.count, 0xFFFFFFFFu);

    // A board temperature of 0 gives one sensor.
    NvApiPrepareRecord(settings, NV_GPU_THERMAL_SETTINGS_V2_VER);
    // The record had to be prepared again first: sensors are appended, so with the count left from
    // the previous call nothing would be added.
    EXPECT_EQ(m_emulator.GpuGetThermalSettings(Gpu(1), 15, &settings), NVAPI_OK);
    EXPECT_EQ(settings.count, 1u);
    EXPECT_EQ(settings.sensor[0].currentTemp, 70);
}

TEST_F(NVAPIEmulatorTest, CoolerSettingsAndLevels)
{
    Load(std::string(g_threeLevels) + "[GPU1]\nDeviceID=1C02\nFanSpeed=50\n");
    NV_GPU_GETCOOLER_SETTINGS_V4 cooler;
    NvApiPrepareRecord(cooler, NV_GPU_GETCOOLER_SETTINGS_VER);
    EXPECT_EQ(m_emulator.GpuGetCoolerSettings(Gpu(0), NV_COOLER_TARGET_ALL, &cooler), NVAPI_OK);
    EXPECT_EQ(cooler.count, 1u);
    // The file's FanSpeed is 0, so the level is the default of 35. The same default serves as the
    // minimum, and the maximum is 100 without any key in the file.
    EXPECT_EQ(cooler.cooler[0].currentLevel, 35u);
    EXPECT_EQ(cooler.cooler[0].defaultMinLevel, 35u);
    EXPECT_EQ(cooler.cooler[0].currentMaxLevel, 100u);
    EXPECT_EQ(cooler.cooler[0].defaultPolicy, 32u);
    EXPECT_EQ(cooler.cooler[0].currentPolicy, 32u);

    NV_GPU_SETCOOLER_LEVEL_V2 levels;
    NvApiPrepareRecord(levels, NV_GPU_SETCOOLER_LEVEL_V2_VER);
    levels.cooler[0].currentLevel = 80;
    levels.cooler[0].currentPolicy = NV_COOLER_POLICY_MANUAL;
    EXPECT_EQ(m_emulator.GpuSetCoolerLevels(Gpu(0), 0, &levels), NVAPI_OK);
    EXPECT_EQ(m_emulator.GetGPU(Gpu(0))->GetFanSpeed(), 80u);
    // With policy 0 the level of 80 still in the record is ignored and the default speed returns.
    levels.cooler[0].currentPolicy = 0;
    EXPECT_EQ(m_emulator.GpuSetCoolerLevels(Gpu(0), 0, &levels), NVAPI_OK);
    EXPECT_EQ(m_emulator.GetGPU(Gpu(0))->GetFanSpeed(), 35u);  // back to "FanSpeedDef"

    // GPU 1 has no fan policy: no cooler, nothing controllable.
    NvApiPrepareRecord(cooler, NV_GPU_GETCOOLER_SETTINGS_VER);
    EXPECT_EQ(m_emulator.GpuGetCoolerSettings(Gpu(1), NV_COOLER_TARGET_ALL, &cooler), NVAPI_OK);
    EXPECT_EQ(cooler.count, 0u);
    // Reading the coolers of a GPU without a policy succeeds with a count of 0, but setting a
    // level is an error, even though the file gives it FanSpeed=50.
    EXPECT_EQ(m_emulator.GpuSetCoolerLevels(Gpu(1), 0, &levels), NVAPI_INVALID_ARGUMENT);
}

TEST_F(NVAPIEmulatorTest, PerfClocksOfOneLevelGoToEntryZero)
{
    Load(g_threeLevels);
    auto pTable = ClockTable();
    // A marker. When one level is requested, its number goes to the entry at that level's own
    // index, entry 2, while its clocks go to entry 0, whose level field must stay 99.
    pTable->entry[0].level = 99;
    EXPECT_EQ(m_emulator.GpuGetPerfClocks(Gpu(0), 2, pTable.get()), NVAPI_OK);
    EXPECT_EQ(pTable->levelCount, 3u);
    // PerfLevel=7 in the file was reduced to the last level, 2.
    EXPECT_EQ(pTable->currentLevel, 2u);
    EXPECT_EQ(pTable->flags, 0x200u);
    EXPECT_EQ(pTable->entry[2].level, 2u);
    EXPECT_EQ(pTable->entry[0].level, 99u);
    ASSERT_EQ(pTable->domainCount, 3u);  // core, memory, then the shader clock from its default
    EXPECT_EQ(pTable->entry[0].domain[0].domainId, (DWORD)NVAPI_CLOCK_DOMAIN_GRAPHICS);
    EXPECT_EQ(pTable->entry[0].domain[0].clock, 600000u);
    EXPECT_EQ(pTable->entry[0].domain[0].maxClock, 700000u);
    EXPECT_EQ(pTable->entry[0].domain[1].domainId, (DWORD)NVAPI_CLOCK_DOMAIN_MEMORY);
    EXPECT_EQ(pTable->entry[0].domain[1].minClock, 1000000u);
    EXPECT_EQ(pTable->entry[0].domain[2].domainId, (DWORD)NVAPI_CLOCK_DOMAIN_PROCESSOR);
    EXPECT_EQ(pTable->entry[0].domain[2].clock, 1200000u);

    // A new table, so that nothing from the single-level call, the marker included, can pass for a
    // result of the next one.
    pTable = ClockTable();
    // 0xFFFFFFFF asks for all levels, and now each level's clocks go to the entry of its own
    // index.
    EXPECT_EQ(m_emulator.GpuGetPerfClocks(Gpu(0), 0xFFFFFFFF, pTable.get()), NVAPI_OK);
    EXPECT_EQ(pTable->entry[1].level, 1u);
    EXPECT_EQ(pTable->entry[0].domain[2].domainId, (DWORD)NVAPI_CLOCK_DOMAIN_PROCESSOR);
    EXPECT_EQ(pTable->entry[0].domain[2].clock, 600000u);
    EXPECT_EQ(pTable->entry[1].domain[1].clock, 900000u);
    EXPECT_EQ(pTable->entry[1].domain[0].flags, 0u);
}

// Level 2 of the GPU: default core 600000, default shader 1200000 (a ratio of 2).
TEST_F(NVAPIEmulatorTest, SetPerfClocksDerivesTheShaderClock)
{
    // A row varies two things: the default shader clock in the file, which sets the ratio to the
    // core's 600000, and whether the request has a shader domain, which supplies the range the
    // derived clock must fit.
    struct CASE
    {
        const char* pszName;
        const char* pszShaderDefault;
        bool bShaderDomain;
        DWORD dwExpectedCore;
        DWORD dwExpectedShader;
    };
    // Row one: 650000 * 1200000 / 600000 = 1300000, within 300000 to 1500000, so both are stored.
    // Row two has no shader domain, so the range is 0 to 0; the core is stored and the shader
    // keeps 1200000. In row three both defaults are 600000 and neither clock changes.
    const CASE cases[] = {
        {"derived shader stored", "1200000", true, 650000, 1300000},
        {"derived shader outside 0 to 0", "1200000", false, 650000, 1200000},
        {"ratio of one stores neither", "600000", true, 600000, 600000},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        TempDescriptionFile file(ThreeLevelsWith("PerfLevel2ShaderClkDef=1200000",
                                                 std::string("PerfLevel2ShaderClkDef=") + c.pszShaderDefault));
        CNVAPIEmulator emulator;
        ASSERT_EQ(emulator.Init(file.Path()), 1);
        auto pTable = ClockTable();
        pTable->levelCount = 1;
        pTable->domainCount = c.bShaderDomain ? 2 : 1;
        SetDomain(pTable->entry[0].domain[0], NVAPI_CLOCK_DOMAIN_GRAPHICS, 650000, 600000, 300000, 700000);
        // The shader domain asks for a clock of 0, so the 1300000 expected in the first row can
        // only come from the ratio. Its default stays 1200000 even in the third row, where the
        // file says 600000: the file's defaults decide the ratio.
        if (c.bShaderDomain)
            SetDomain(pTable->entry[0].domain[1], NVAPI_CLOCK_DOMAIN_PROCESSOR, 0, 1200000, 300000, 1500000);
        EXPECT_EQ(emulator.GpuSetPerfClocks(Gpu(0), 2, pTable.get()), NVAPI_OK);
        CNVAPIEmulatorGPU* pGpu = emulator.GetGPU(Gpu(0));
        EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_CORE, CNVAPIEmulatorGPU::CLOCK_CURRENT),
                  c.dwExpectedCore);
        EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_SHADER, CNVAPIEmulatorGPU::CLOCK_CURRENT),
                  c.dwExpectedShader);
    }
}

TEST_F(NVAPIEmulatorTest, SetPerfClocksAppliesOnlyFlaggedDomainsWithinRange)
{
    Load(g_threeLevels);
    auto pTable = ClockTable();
    pTable->levelCount = 1;
    pTable->domainCount = 2;
    SetDomain(pTable->entry[0].domain[0], NVAPI_CLOCK_DOMAIN_GRAPHICS, 800000, 600000, 300000, 700000);  // too high
    SetDomain(pTable->entry[0].domain[1], NVAPI_CLOCK_DOMAIN_MEMORY, 2200000, 2000000, 1000000, 2500000);
    // A domain out of range doesn't fail the call or hold up the others: the core's 800000 is
    // above 700000 and is dropped, while memory's 2200000 is stored.
    EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 2, pTable.get()), NVAPI_OK);
    CNVAPIEmulatorGPU* pGpu = m_emulator.GetGPU(Gpu(0));
    EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_CORE, CNVAPIEmulatorGPU::CLOCK_CURRENT), 600000u);
    EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_MEMORY, CNVAPIEmulatorGPU::CLOCK_CURRENT), 2200000u);

    // A domain without the apply flag is left alone; the level number of the entry
    // decides with level 0xFFFFFFFF; a level beyond the count is ignored.
    pTable->entry[0].domain[1].flags = 0;
    // 1500000 lies within the memory range, so only the missing flag can keep it from being
    // stored. The same request goes through below once the flag is back.
    pTable->entry[0].domain[1].clock = 1500000;
    pTable->entry[0].level = 2;
    SetDomain(pTable->entry[0].domain[0], NVAPI_CLOCK_DOMAIN_GRAPHICS, 500000, 600000, 300000, 700000, 0);
    EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 0xFFFFFFFF, pTable.get()), NVAPI_OK);
    EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_MEMORY, CNVAPIEmulatorGPU::CLOCK_CURRENT), 2200000u);
    pTable->entry[0].domain[1].flags = NV_PERF_CLOCK_DOMAIN_FLAG_APPLY;
    EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 0xFFFFFFFF, pTable.get()), NVAPI_OK);
    EXPECT_EQ(pGpu->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_MEMORY, CNVAPIEmulatorGPU::CLOCK_CURRENT), 1500000u);
    // The GPU has levels 0 to 2; level 5 is answered with NVAPI_OK and changes nothing.
    EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 5, pTable.get()), NVAPI_OK);

    // Counts beyond the table are bounded.
    pTable->levelCount = 0xFFFFFFFF;
    pTable->domainCount = 0xFFFFFFFF;
    EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 2, pTable.get()), NVAPI_OK);
}

TEST_F(NVAPIEmulatorTest, TestModeChecksTheLimitAndStoresNothing)
{
    // A default shader clock of 0 takes the shader clock out of the check, so the core clock alone
    // decides.
    Load(ThreeLevelsWith("PerfLevel2ShaderClkDef=1200000", "PerfLevel2ShaderClkDef=0"));
    struct CASE
    {
        DWORD dwCore;
        bool bPasses;
    };
    // PerfTestLimit=110 allows 110 percent of the default: 600000 * 110 / 100 = 660000, which
    // still passes. 661000 fails although it is below the maximum of 700000, and 250000 fails
    // because it is under the minimum of 300000.
    const CASE cases[] = {{661000, false}, {660000, true}, {250000, false}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.dwCore);
        auto pTable = ClockTable();
        pTable->levelCount = 1;
        pTable->domainCount = 1;
        pTable->entry[0].flags = NV_PERF_CLOCK_LEVEL_FLAG_TEST_ONLY;
        SetDomain(pTable->entry[0].domain[0], NVAPI_CLOCK_DOMAIN_GRAPHICS, c.dwCore, 600000, 300000, 700000);
        EXPECT_EQ(m_emulator.GpuSetPerfClocks(Gpu(0), 2, pTable.get()), NVAPI_OK);
        // The verdict comes back in the entry's flags. The return value is NVAPI_OK either way, so
        // a caller must look at the flag.
        EXPECT_EQ((pTable->entry[0].flags & NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED) != 0, c.bPasses);
        // The stored clock stays 600000 even for 660000, which passes.
        EXPECT_EQ(m_emulator.GetGPU(Gpu(0))->GetPerfLevelClock(2, CNVAPIEmulatorGPU::CLOCK_CORE,
                                                              CNVAPIEmulatorGPU::CLOCK_CURRENT),
                  600000u);
    }
}

TEST_F(NVAPIEmulatorTest, I2CMovesOneByteAndRefusesEmptyTransfers)
{
    Load("[GPU0]\nDeviceID=10DE\nI2CBusNum=1\n"
         "[GPU0_I2C0_DEV20]\nOffset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n");
    BYTE data[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // The return value is 1 for success, not a byte count: of the four bytes asked for, only the
    // first is written.
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(0), 0, 0x20, 0x03, data, 4), 1);
    EXPECT_EQ(data[0], 0x03);
    EXPECT_EQ(data[1], 0xEE);
    BYTE value = 0x5A;
    // Register 0x80 has no line in the dump, yet it can be written and read back; the device isn't
    // limited to the dumped registers.
    EXPECT_EQ(m_emulator.GpuI2CWrite(Gpu(0), 0, 0x20, 0x80, &value, 1), 1);
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(0), 0, 0x20, 0x80, data, 1), 1);
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(0), 0, 0x20, 0x00, data, 0), 0);
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(0), 0, 0x20, 0x00, nullptr, 1), 0);
    EXPECT_EQ(m_emulator.GpuI2CWrite(Gpu(0), 0, 0x20, 0x00, nullptr, 1), 0);
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(0), 0, 0x21, 0x00, data, 1), 0);
    // An unknown handle gives a non-zero error code, unlike a missing device, which gives 0.
    // Callers must therefore compare with 1 and not merely test for non-zero.
    EXPECT_EQ(m_emulator.GpuI2CRead(Gpu(1), 0, 0x20, 0x00, data, 1), NVAPI_INVALID_ARGUMENT);
    // The write changed memory only.
    EXPECT_EQ(m_file.Read("GPU0_I2C0_DEV20", "Offset80"), "");
}

TEST(NVAPIEmulatorExample, ExampleDescriptionFileReads)
{
    // Reads the example from the source tree, so the counts below must be changed along with that
    // file.
    std::string strPath = WindowsPath(GPUHAL_SOURCE_DIR) + "\\examples\\NVAPIEmulator.ini";
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(strPath.c_str()), 1);
    EXPECT_EQ(emulator.GetGpuCount(), 2u);
    EXPECT_EQ(emulator.GetDisplayCount(), 1u);
    CNVAPIEmulatorGPU* pGpu = emulator.GetGPU(Gpu(0));
    EXPECT_EQ(pGpu->GetPerfLevelCount(), 3u);
    EXPECT_EQ(pGpu->GetPerfLevel(), 2u);
    EXPECT_NE(pGpu->GetI2CDevice(3, 0x20), nullptr);
    EXPECT_EQ(emulator.GetGPU(Gpu(1))->GetPerfLevelCount(), 1u);
    EXPECT_EQ(emulator.GetDisplay(Display(0))->GetGpuCount(), 2u);
}
