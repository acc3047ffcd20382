// docs/description-files.md names every section and key that the emulators read or
// write. The names are not listed here a second time: the emulators themselves tell
// them, through the description file's key observer, while they read rich files (the
// shipped examples and the fixtures below) and record files from the fake drivers. Each
// name must match a name of its emulator's chapter of the reference, where `<n>` stands
// for a decimal number and `<XX>` for two hexadecimal digits.
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ATIADLEmulator.h"
#include "LogitechLCDEmulator.h"
#include "NVAPIEmulator.h"
#include "NVAPIInterface.h"
#include "amd/AdlTestSupport.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "nvidia/NvApiTestSupport.h"

namespace
{
// Pairs of section and key. A set, because the emulators ask for the same name many times and each
// needs checking just once.
typedef std::set<std::pair<std::string, std::string>> NAME_SET;

// The observer is a plain function without a context argument, so the names it collects have to
// live in one place for the whole process. The fixture empties it before each test.
NAME_SET& ObservedNames()
{
    static NAME_SET s_names;
    return s_names;
}

// Copies both strings, so the emulator's buffers need not outlive the call.
void ObserveName(const char* pszSection, const char* pszKey)
{
    ObservedNames().insert(std::make_pair(std::string(pszSection), std::string(pszKey)));
}

// A file that cannot be opened gives an empty string; the fixture's SetUp turns that into a
// failure.
std::string ReadWholeFile(const std::string& strPath)
{
    std::ifstream in(strPath.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SourcePath(const char* pszRelative)
{
    return WindowsPath((std::string(GPUHAL_SOURCE_DIR) + "/" + pszRelative).c_str());
}

// The names written in backquotes in the chapter of the reference whose heading starts
// with "## " + pszChapter, as patterns.
std::vector<std::regex> ChapterNames(const std::string& strReference, const char* pszChapter)
{
    std::vector<std::regex> names;
    // The leading line break ties the match to the start of a line, so the same words inside a
    // paragraph are not taken for the heading. It also means that a heading on the very first line
    // of the text would not be found.
    std::string strHeading = std::string("\n## ") + pszChapter;
    size_t nStart = strReference.find(strHeading);
    // An unknown chapter gives an empty list, which ExpectDocumented reports as a failure of its
    // own.
    if (nStart == std::string::npos)
        return names;
    // The chapter ends at the next heading of the same level or at the end of the text. Deeper
    // headings ("### ") stay inside, because the pattern needs a space after the second "#".
    size_t nEnd = strReference.find("\n## ", nStart + strHeading.size());
    std::string strChapter = strReference.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);

    // Only backquoted text made up wholly of these characters counts as a name; anything with a
    // space, dot or bracket is passed over. This also keeps regex metacharacters out of the
    // patterns built below.
    static const std::regex s_quoted("`([A-Za-z0-9_<>]+)`");
    for (std::sregex_iterator it(strChapter.begin(), strChapter.end(), s_quoted), end; it != end; ++it)
    {
        std::string strPattern = (*it)[1].str();
        // For example, `PerfLevel<n>CoreClk` becomes PerfLevel[0-9]+CoreClk, which fits
        // PerfLevel0CoreClk and PerfLevel12CoreClk.
        strPattern = std::regex_replace(strPattern, std::regex("<n>"), "[0-9]+");
        // Upper case only: `Offset<XX>` fits Offset0A but not Offset0a.
        strPattern = std::regex_replace(strPattern, std::regex("<XX>"), "[0-9A-F]{2}");
        names.push_back(std::regex(strPattern));
    }
    return names;
}

// The whole name has to match, so a documented `PerfLevel<n>CoreClk` does not cover
// PerfLevel0CoreClkDef.
bool Documented(const std::vector<std::regex>& names, const std::string& strName)
{
    for (const std::regex& name : names)
        if (std::regex_match(strName, name))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------
// Rich descriptions and recordings
// ---------------------------------------------------------------------------------

const char kNvidiaFixture[] =
    "[GPU0]\nDeviceID=1B80\nPerfLevel0CoreClk=300000\nPerfLevel0ShaderClk=600000\nPerfLevel0MemoryClk=400000\n"
    "PerfLevel1CoreClkDef=500000\nFanSpeed=40\nFanPolicy=1\nI2CBusNum=1\n"
    "[GPU0_I2C0_DEV20]\nOffset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n"
    "[DISPLAY0]\nName=\\\\.\\DISPLAY1\nDriverVersion=53179\nGPU=0\n";

// Two devices with different sizes and depths; Device=1 selects the second, which the keyboard LCD
// test checks.
const char kLcdFixture[] =
    "[Settings]\nDevice=1\n"
    "[Device0]\nWidth=160\nHeight=43\nBpp=1\nNumSoftButtons=4\nColor0=804020\nColor1=FFFFFF\n"
    "SoftButton0=70\nSoftButton1=71\nSoftButton2=72\nSoftButton3=73\nZoom=2\n"
    "[Device1]\nWidth=320\nHeight=240\nBpp=32\nNumSoftButtons=8\n";

// Arbitrary values that stand for driver handles. The fake display answers with kGpuHandle as its
// GPU, and this is what lets the recording write GPU=0 for DISPLAY0.
const UINT_PTR kGpuHandle = 0x1000;
const UINT_PTR kDisplayHandle = 0x3000;

// Three sensors: the GPU, the board and one of another target (memory), which the
// recording names as an unknown sensor.
int ThermalSettings(void*, DWORD, const UINT_PTR* args, DWORD)
{
    NV_GPU_THERMAL_SETTINGS_V2* pSettings = Arg<NV_GPU_THERMAL_SETTINGS_V2>(args, 2);
    const DWORD targets[3] = {NV_THERMAL_TARGET_GPU, NV_THERMAL_TARGET_BOARD, NV_THERMAL_TARGET_MEMORY};
    pSettings->count = 3;
    for (DWORD i = 0; i < 3; i++)
    {
        // The sensors read 50, 51 and 52. The memory sensor has index 2, so the recording holds it
        // as TemperatureUnknownSensor02=52.
        pSettings->sensor[i].currentTemp = 50 + i;
        pSettings->sensor[i].target = targets[i];
    }
    return 0;
}

// One level with the three known clock domains and an unknown one.
int PerfClocks(void*, DWORD, const UINT_PTR* args, DWORD)
{
    NV_GPU_PERF_CLOCK_TABLE* pTable = Arg<NV_GPU_PERF_CLOCK_TABLE>(args, 2);
    pTable->levelCount = 1;
    pTable->domainCount = 4;
    NV_GPU_PERF_CLOCK_LEVEL& entry = pTable->entry[0];
    // Gives back the level that was asked for, so the answer fits whichever level the recorder
    // requests.
    entry.level = (DWORD)args[1];
    // Domain 9 is the unknown one; its default clock comes back in the test as
    // PerfLevel0UnknownDomain09ClkDef=300000.
    const DWORD ids[4] = {NVAPI_CLOCK_DOMAIN_GRAPHICS, NVAPI_CLOCK_DOMAIN_MEMORY, NVAPI_CLOCK_DOMAIN_PROCESSOR, 9};
    for (DWORD d = 0; d < 4; d++)
    {
        entry.domain[d].domainId = ids[d];
        entry.domain[d].clock = entry.domain[d].defaultClock = 300000;
        entry.domain[d].minClock = 100000;
        entry.domain[d].maxClock = 900000;
    }
    return 0;
}

// Sets only the count; the rest of the structure stays as the caller passed it. One cooler is
// enough for the cooler names to come up.
int CoolerSettings(void*, DWORD, const UINT_PTR* args, DWORD)
{
    Arg<NV_GPU_GETCOOLER_SETTINGS_V4>(args, 2)->count = 1;
    return 0;
}

// Prepares the fake driver for one GPU with one display, then lets the emulator record it into the
// file. The ASSERT macros need a function returning void, and a failure leaves only this function:
// the calling test goes on to its own checks.
void RecordNvidia(const char* pszPath)
{
    FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, &kGpuHandle, sizeof(kGpuHandle));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)1);
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    // Display 0 is asked for twice (for the driver version, then for its section).
    FakeNvApi::SetStatuses(NVAPI_ID_EnumNvidiaDisplayHandle, {NVAPI_OK, NVAPI_OK, NVAPI_NVIDIA_DEVICE_NOT_FOUND});
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumNvidiaDisplayHandle, 1, kDisplayHandle);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetDisplayDriverVersion, 1, (DWORD)53179, 4);
    // Lengths include the terminating zero: the display name has 12 characters, hence 13 bytes,
    // and likewise 8 and 3 bytes for the two GPU names.
    FakeNvApi::SetAnswer(NVAPI_ID_GetAssociatedNvidiaDisplayName, 1, 0, "\\\\.\\DISPLAY1", 13);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetPhysicalGPUsFromDisplay, 1, kGpuHandle);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetPhysicalGPUsFromDisplay, 2, (DWORD)1);
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetThermalSettings, ThermalSettings, nullptr);
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPerfClocks, PerfClocks, nullptr);
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetCoolerSettings, CoolerSettings, nullptr);
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetFullName, 1, 0, "GeForce", 8);
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetShortName, 1, 0, "GP", 3);
    CNVAPIInterface nvapi;
    ASSERT_EQ(nvapi.Init(), NVAPI_OK);
    CNVAPIEmulator recorder;
    ASSERT_EQ(recorder.Build(&nvapi, pszPath), 1);
}

// Fills a single level, matching the level count of 1 that RecordAmd sets. The voltage of 900 is
// read back from the recording by the test.
int AdlLevels(void*, DWORD, const UINT_PTR* args, DWORD)
{
    ADLODPerformanceLevels* pLevels = reinterpret_cast<ADLODPerformanceLevels*>(args[2]);
    pLevels->aLevels[0].iEngineClock = 30000;
    pLevels->aLevels[0].iMemoryClock = 100000;
    pLevels->aLevels[0].iVddc = 900;
    return ADL_OK;
}

void RecordAmd(const char* pszPath)
{
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 1);
    AdapterInfo info;
    // Zeroed first, so that the text fields not set here are empty strings.
    memset(&info, 0, sizeof(info));
    info.iSize = sizeof(info);
    strcpy(info.strUDID, "A0");
    info.iBusNumber = 1;
    FakeAdl::SetAnswer(ADL_EP_ADL_Adapter_AdapterInfo_Get, 0, 0, &info, sizeof(info));
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    params.iNumberOfPerformanceLevels = 1;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_ODParameters_Get, 1, params);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_ODPerformanceLevels_Get, AdlLevels, nullptr);
    // The first call finds a thermal device and the second fails, which ends the enumeration after
    // one device.
    FakeAdl::SetStatuses(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum, {ADL_OK, ADL_ERR});
    CATIADLInterface adl;
    ASSERT_EQ(adl.Init(), 1);
    ASSERT_EQ(CATIADLEmulator::Build(&adl, pszPath), 1);
}

// Replaces the reactions to created and destroyed device windows with nothing, so a description
// can be read without them.
class NoWindowLcdEmulator : public CLogitechLCDEmulator
{
public:
    void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd*) override {}
    void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd*) override {}
};

// Collects the names while a test body runs emulators, then compares them with one chapter of the
// reference. The observer is process-wide, so SetUp installs it over an emptied set and TearDown
// must remove it.
class DescriptionFileReferenceTest : public AdlFakeTest
{
protected:
    void SetUp() override
    {
        AdlFakeTest::SetUp();
        CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
        FakeNvApi::Reset();
        ObservedNames().clear();
        CEmulatorDescriptionFile::SetKeyObserver(ObserveName);
        m_strReference = ReadWholeFile(SourcePath("docs/description-files.md"));
        // A fatal failure here skips the test body, but TearDown still runs and removes the
        // observer.
        ASSERT_FALSE(m_strReference.empty()) << "docs/description-files.md is missing";
    }
    void TearDown() override
    {
        CEmulatorDescriptionFile::SetKeyObserver(nullptr);
        // Several initializations may be outstanding, so unloading is repeated until the module is
        // gone. A refused unload also ends the loop, which therefore cannot spin on an error.
        while (NvApiModuleLoaded() && NvAPI_Unload() == NVAPI_OK)
        {
        }
        AdlFakeTest::TearDown();
    }

    // Every observed name must be in the chapter; answers the names seen.
    size_t ExpectDocumented(const char* pszChapter)
    {
        std::vector<std::regex> names = ChapterNames(m_strReference, pszChapter);
        EXPECT_FALSE(names.empty()) << "no chapter \"## " << pszChapter << "\" in docs/description-files.md";
        // Sections and keys are looked up in the same list of names. The checks do not stop at the
        // first miss, so one run lists every name that the chapter lacks.
        for (const auto& name : ObservedNames())
        {
            EXPECT_TRUE(Documented(names, name.first))
                << "section [" << name.first << "] is not in the chapter \"" << pszChapter << "\"";
            EXPECT_TRUE(Documented(names, name.second)) << "key " << name.second << " of [" << name.first
                                                        << "] is not in the chapter \"" << pszChapter << "\"";
        }
        // The count lets the tests demand more than 0; otherwise an observer that is never called
        // would pass unnoticed.
        return ObservedNames().size();
    }

    std::string m_strReference;
    // One path for both uses: first the fixture text is written to it, then the recording goes to
    // the same path.
    TempDescriptionFile m_file;
};
}  // namespace

TEST_F(DescriptionFileReferenceTest, NvidiaNamesReadAndRecorded)
{
    CNVAPIEmulator shipped;
    ASSERT_EQ(shipped.Init(SourcePath("examples/NVAPIEmulator.ini").c_str()), 1);
    m_file.Write(kNvidiaFixture);
    CNVAPIEmulator fixture;
    ASSERT_EQ(fixture.Init(m_file.Path()), 1);
    RecordNvidia(m_file.Path());
    // The recording wrote the names of an unknown sensor and an unknown clock domain.
    EXPECT_EQ(m_file.Read("GPU0", "TemperatureUnknownSensor02"), "52");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel0UnknownDomain09ClkDef"), "300000");
    EXPECT_EQ(m_file.Read("DISPLAY0", "GPU"), "0");
    // Has to come last, since it judges only the names collected up to this point by the shipped
    // example, the fixture and the recording.
    EXPECT_GT(ExpectDocumented("NVIDIA"), 0u);
}

TEST_F(DescriptionFileReferenceTest, AmdNamesReadAndRecorded)
{
    CATIADLEmulator shipped;
    ASSERT_EQ(shipped.Init(SourcePath("examples/ATIADLEmulator.ini").c_str()), 1);
    RecordAmd(m_file.Path());
    // The value set by AdlLevels, which shows that the recording really reached the performance
    // levels.
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel0VddcDef"), "900");
    EXPECT_GT(ExpectDocumented("AMD"), 0u);
}

TEST_F(DescriptionFileReferenceTest, KeyboardLcdNamesRead)
{
    NoWindowLcdEmulator shipped;
    ASSERT_EQ(shipped.Init(SourcePath("examples/LogitechLCDEmulator.ini").c_str()), 1);
    m_file.Write(kLcdFixture);
    NoWindowLcdEmulator fixture;
    ASSERT_EQ(fixture.Init(m_file.Path()), 1);
    EXPECT_EQ(fixture.GetSelectedDevice(), 1);
    EXPECT_GT(ExpectDocumented("Keyboard LCD"), 0u);
}

// The check itself: a name left out of a chapter, or written in another one, is found.
TEST(DescriptionFileReferenceCheck, FindsMissingNames)
{
    const std::string strReference =
        "# Reference\n\n## NVIDIA description file\n`GPU<n>` `PerfLevel<n>CoreClk` `Offset<XX>`\n"
        "## AMD description file\n`FanSpeed`\n";
    std::vector<std::regex> nvidia = ChapterNames(strReference, "NVIDIA");
    EXPECT_TRUE(Documented(nvidia, "GPU12"));
    EXPECT_TRUE(Documented(nvidia, "PerfLevel3CoreClk"));
    EXPECT_TRUE(Documented(nvidia, "OffsetA0"));
    // The trailing "Def" is not part of the documented name.
    EXPECT_FALSE(Documented(nvidia, "PerfLevel3CoreClkDef"));
    // `<XX>` asks for two digits and this name has one.
    EXPECT_FALSE(Documented(nvidia, "OffsetA"));
    EXPECT_FALSE(Documented(nvidia, "FanSpeed"));  // only in the AMD chapter
    EXPECT_TRUE(ChapterNames(strReference, "Keyboard LCD").empty());
}
