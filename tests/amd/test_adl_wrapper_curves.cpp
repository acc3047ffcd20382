// CATIADLWrapper voltage/frequency and firmware fan curves through the fake ADL library,
// on Overdrive 8 and Overdrive N GPUs.
#include "amd/AdlWrapperFanTestSupport.h"

#include "backends/amd/ATIADLSettingLists.h"

#include "FanSpeedCurve.h"
#include "VoltageFrequencyCurve.h"

#include <climits>
#include <limits>

namespace
{
// No expected value in these tests equals this number, so a float that still reads it was not
// written. It is a whole number that a float holds exactly, which lets the tests compare with
// EXPECT_EQ.
const float SENTINEL = -12345.0f;

// Fixture for the curve tests. A test starts the wrapper on a fake GPU with InitOD8 or
// InitODNLevels, passes m_pDesc or a CFanSpeedCurve to m_pWrapper, and then checks either what was
// read into it or the record captured from the driver's set call. The record is prefilled, so
// fields the wrapper leaves alone can be told from fields it writes.
class AdlWrapperCurvesTest : public AdlWrapperFanTest
{
protected:
    // Runs again in the middle of several tests, after a manual TearDown, to give the next case a
    // fresh wrapper and fake driver. Each run replaces the record, so a pointer taken from m_pDesc
    // before it must not be used afterwards.
    void SetUp() override
    {
        AdlWrapperFanTest::SetUp();
        m_pDesc.reset(new VOLTAGE_FREQUENCY_CURVE_DESC);
        FillRecord(m_pDesc.get());
    }

    // A record whose every float reads SENTINEL and whose words read 0xCCCCCCCC.
    static void FillRecord(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
    {
        pDesc->dwVersion = pDesc->dwPoints = pDesc->dwFlags = 0xCCCCCCCC;
        for (auto& point : pDesc->points)
            point.fVoltage = point.fFrequency = point.fFrequencyOffset = SENTINEL;
        pDesc->dwLock = 0xCCCCCCCC;
    }
    // Compares the version, point count, flags and whole point array with a freshly filled record.
    // dwLock is not part of the comparison; OD8ThreePointCurve checks it separately.
    static bool IsUntouched(const VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
    {
        VOLTAGE_FREQUENCY_CURVE_DESC fresh;
        // Gives the bytes that FillRecord does not assign a known value before the point arrays
        // are compared with memcmp.
        memset(&fresh, 0, sizeof(fresh));
        FillRecord(&fresh);
        return pDesc->dwVersion == fresh.dwVersion && pDesc->dwPoints == fresh.dwPoints &&
               pDesc->dwFlags == fresh.dwFlags &&
               memcmp(pDesc->points, fresh.points, sizeof(fresh.points)) == 0;
    }
    // Checks one curve point in both halves of the array: the current value at i and the default
    // at 128 + i. Point 1, for example, has its default at index 129. The frequency offset of the
    // current half must still hold the sentinel, because the reader does not fill it. Voltage
    // comes before frequency in the arguments, the reverse of the order in the Overdrive 8
    // settings.
    static void ExpectPoint(const VOLTAGE_FREQUENCY_CURVE_DESC* pDesc, int i, float fVoltage, float fFrequency,
                            float fDefaultVoltage, float fDefaultFrequency)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(fVoltage, pDesc->points[i].fVoltage);
        EXPECT_EQ(fFrequency, pDesc->points[i].fFrequency);
        EXPECT_EQ(SENTINEL, pDesc->points[i].fFrequencyOffset);
        EXPECT_EQ(fDefaultVoltage, pDesc->points[128 + i].fVoltage);
        EXPECT_EQ(fDefaultFrequency, pDesc->points[128 + i].fFrequency);
    }
    // Fills just the current half that the setter takes its values from. The offset and the
    // default half keep the sentinel, so a setter that used them by mistake would send visibly
    // wrong numbers.
    static void SetPoint(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc, int i, float fVoltage, float fFrequency)
    {
        pDesc->points[i].fVoltage = fVoltage;
        pDesc->points[i].fFrequency = fFrequency;
    }

    // Overdrive N system clocks: mode 0 answers m_current, mode 1 m_defaults.
    std::vector<ADLODNPerformanceLevel> m_current, m_defaults;
    // Copies the levels into the fixture and passes the fixture as the handler's context, so the
    // answers stay valid after the caller's temporary lists are gone. An empty default list makes
    // a mode 1 read of one or more levels fail.
    void SetSystemClocks(const std::vector<ADLODNPerformanceLevel>& current,
                         const std::vector<ADLODNPerformanceLevel>& defaults)
    {
        m_current = current;
        m_defaults = defaults;
        FakeAdl::SetHandler(ADL_EP_ADL2_OverdriveN_SystemClocks_Get, &AdlWrapperCurvesTest::SystemClocksHandler, this);
    }
    // Stands in for the driver's level query. It has to be static to serve as a plain function
    // pointer and reaches the fixture through pContext. Argument 2 is the caller's level record,
    // whose header says which mode and how many levels are wanted.
    static int SystemClocksHandler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperCurvesTest* pTest = static_cast<AdlWrapperCurvesTest*>(pContext);
        ADLODNPerformanceLevels* pLevels = reinterpret_cast<ADLODNPerformanceLevels*>(args[2]);
        const std::vector<ADLODNPerformanceLevel>& levels = pLevels->iMode == 1 ? pTest->m_defaults : pTest->m_current;
        int nCount = pLevels->iNumberOfPerformanceLevels;
        // The size must cover a 12-byte header plus 12 bytes per level, so two levels need 36. A
        // request for more levels than the test supplied is refused as well, which keeps the loop
        // below inside the vector.
        if (pLevels->iSize != (nCount + 1) * 12 || nCount > (int)levels.size())
            return ADL_ERR_INVALID_PARAM;
        for (int i = 0; i < nCount; i++)
            pLevels->aLevels[i] = levels[i];
        return ADL_OK;
    }

    // An Overdrive N GPU with the given number of levels and engine clock and voltage ranges.
    int InitODNLevels(int nLevels, ADLODNParameterRange engine, ADLODNParameterRange vddc, bool bX2 = true,
                      int nExtCaps = -1, const std::vector<ADLODNExtSingleInitSetting>& extInit = {},
                      const std::vector<int>& extCurrent = {})
    {
        // Both capability records get the same levels and ranges, but bX2 decides which one
        // reaches InitODN; the other is passed as null. This lets a test run the wrapper on the X2
        // or on the plain record with identical numbers.
        ADLODNCapabilitiesX2 capsX2 = MakeODNCapsX2({});
        capsX2.iMaximumNumberOfPerformanceLevels = nLevels;
        capsX2.sEngineClockRange = engine;
        capsX2.svddcRange = vddc;
        ADLODNCapabilities caps = MakeODNCaps({});
        caps.iMaximumNumberOfPerformanceLevels = nLevels;
        caps.sEngineClockRange = engine;
        caps.svddcRange = vddc;
        return InitODN(bX2 ? nullptr : &caps, bX2 ? &capsX2 : nullptr, nExtCaps, extInit, extCurrent);
    }

    // Walks the node index upwards until GetNode reports that there is no such node. The pairs
    // keep the curve's own order, so comparing the result with a list checks the sorting too.
    static std::vector<std::pair<float, float>> Nodes(CFanSpeedCurve& curve)
    {
        std::vector<std::pair<float, float>> nodes;
        float fTemperature = 0, fSpeed = 0;
        for (int i = 0; curve.GetNode(i, fTemperature, fSpeed); i++)
            nodes.push_back({fTemperature, fSpeed});
        return nodes;
    }

    std::unique_ptr<VOLTAGE_FREQUENCY_CURVE_DESC> m_pDesc;
};

// ---------------------------------------------------------------------------------------
// Voltage/frequency curve, Overdrive 8

TEST_F(AdlWrapperCurvesTest, SupportByGeneration)
{
    // Voltage/frequency support follows the generation alone: 8 and 7 report it even with just a
    // fan bit or no bit, while 6 and 5 do not. Fan curve support also needs the fan curve
    // capability, as the second and fourth cases show.
    const struct
    {
        int nVersion;
        int nCaps;  // Overdrive 8 capabilities, or Overdrive N extended capabilities
        int bVF, bFan;
    } cases[] = {
        {8, OD8_CAPS_FAN_CURVE, 1, 1}, {8, OD8_CAPS_GFXCLK_CURVE, 1, 0}, {7, ODN_EXT_CAPS_FAN_CURVE, 1, 1},
        {7, 0, 1, 0},                  {6, 0, 0, 0},                     {5, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nVersion << " " << c.nCaps);
        // The framework has already run SetUp once before the body and will run TearDown once
        // after it, so tearing down first keeps the calls paired in each round.
        TearDown();
        SetUp();
        if (c.nVersion == 8)
            ASSERT_TRUE(InitOD8(c.nCaps, MakeOD8Current({})));
        else if (c.nVersion == 7)
            ASSERT_TRUE(InitODNLevels(2, {}, {}, true, c.nCaps, MakeODNExtInit(), MakeODNExtCurrent({})));
        else
        {
            SetupGpus(1, c.nVersion);
            ASSERT_TRUE(InitWrapper());
        }
        EXPECT_EQ(c.bVF, m_pWrapper->VFCurve_IsSupported());
        EXPECT_EQ(c.bFan, m_pWrapper->FanCurve_IsSupported());
        // On generations without the feature, the getters and setters return 0 even for valid
        // arguments and an enabled fan curve, and the record stays as it was filled.
        if (!c.bVF)
        {
            CFanSpeedCurve curve;
            EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
            EXPECT_EQ(0, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
            EXPECT_EQ(0, m_pWrapper->FanCurve_GetCurve(&curve, 0));
            EXPECT_EQ(0, m_pWrapper->FanCurve_SetCurve(&curve, 1));
            EXPECT_TRUE(IsUntouched(m_pDesc.get()));
        }
    }
}

TEST_F(AdlWrapperCurvesTest, OD8ThreePointCurve)
{
    // Settings 2 to 7 are three pairs with the frequency first: point k takes its frequency from
    // setting 2 + 2k and its voltage from 3 + 2k. Point 1 is therefore 1400 from setting 4 at 900
    // from setting 5.
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_GFXCLK_CURVE,
                        MakeOD8Current({{2, 800}, {3, 750}, {4, 1400}, {5, 900}, {6, 1900}, {7, 1100}})));
    EXPECT_EQ(1, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_EQ(0x00020000u, m_pDesc->dwVersion);
    EXPECT_EQ(3u, m_pDesc->dwPoints);
    // The flags carry the number of points times 0x100: 0x300 for three points here and 0x200 in
    // the two-point tests.
    EXPECT_EQ(0x00000300u, m_pDesc->dwFlags);
    EXPECT_EQ(3, CVoltageFrequencyCurve::GetPstatesCore(m_pDesc.get()));
    // Defaults are the cached defaults (100 + setting).
    ExpectPoint(m_pDesc.get(), 0, 750, 800, 103, 102);
    ExpectPoint(m_pDesc.get(), 1, 900, 1400, 105, 104);
    ExpectPoint(m_pDesc.get(), 2, 1100, 1900, 107, 106);
    // Reading a curve does not write the lock word, so a caller's value survives.
    EXPECT_EQ(0xCCCCCCCCu, m_pDesc->dwLock);
}

TEST_F(AdlWrapperCurvesTest, OD8TwoPointCurveFromClockLimitsAndVoltageOffset)
{
    // The four numbers are the feature id, minimum, maximum and default. The default of 50 comes
    // back below as the default voltage of the upper point.
    std::map<int, ADLOD8SingleInitSetting> special = {{OD8_VOLTAGE_OFFSET, {0, 0, 200, 50}}};
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_VOLTAGE_OFFSET,
                        MakeOD8Current({{OD8_GFXCLK_FMAX, 2100}, {OD8_GFXCLK_FMIN, 500}, {OD8_VOLTAGE_OFFSET, 80}}),
                        MakeOD8Init(special)));
    EXPECT_EQ(1, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_EQ(2u, m_pDesc->dwPoints);
    EXPECT_EQ(0x00000200u, m_pDesc->dwFlags);
    // Without the curve bit, two points are built from the clock limits. The lower one pairs the
    // minimum clock with voltage 0, the upper one the maximum clock with the voltage offset. The
    // default clocks 101 and 100 are 100 plus the setting numbers, since the minimum clock is
    // setting 1 and the maximum is setting 0.
    ExpectPoint(m_pDesc.get(), 0, 0, 500, 0, 101);
    ExpectPoint(m_pDesc.get(), 1, 80, 2100, 50, 100);

    // Without the voltage offset all voltages are 0.
    TearDown();
    SetUp();
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS, MakeOD8Current({{OD8_GFXCLK_FMAX, 2100}, {OD8_GFXCLK_FMIN, 500}})));
    EXPECT_EQ(1, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    ExpectPoint(m_pDesc.get(), 0, 0, 500, 0, 101);
    ExpectPoint(m_pDesc.get(), 1, 0, 2100, 0, 100);
}

TEST_F(AdlWrapperCurvesTest, OD8CurveIsNotReadWhereThereIsNone)
{
    // A signed voltage offset (its cached minimum negative) is offset control, not a curve.
    std::map<int, ADLOD8SingleInitSetting> special = {{OD8_VOLTAGE_OFFSET, {0, -100, 100, 0}}};
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_VOLTAGE_OFFSET, MakeOD8Current({{0, 2100}}),
                        MakeOD8Init(special)));
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_TRUE(IsUntouched(m_pDesc.get()));

    // No clock bits.
    TearDown();
    SetUp();
    // Setting 0 holds a plausible clock, yet no curve is read, because the capability bits decide
    // and not the values in the list.
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE, MakeOD8Current({{0, 2100}})));
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_TRUE(IsUntouched(m_pDesc.get()));

    // A failing or short settings read.
    TearDown();
    SetUp();
    // Five settings end at index 4, while the three-point curve reaches index 7. The reader has to
    // refuse the list as a whole instead of returning the one point that would fit.
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_GFXCLK_CURVE, MakeOD8Current({}, 5)));
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    // The handler is taken away first so that the fixed error status answers the call.
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_TRUE(IsUntouched(m_pDesc.get()));
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(nullptr));
}

TEST_F(AdlWrapperCurvesTest, OD8SetThreePointCurveClipsEachValue)
{
    // Gives the upper curve clock (setting 6) and the maximum clock limit (setting 0) different
    // maxima, 2000 and 2200, so the test can see that one input value is clipped separately for
    // each setting.
    std::map<int, ADLOD8SingleInitSetting> special = {{6, {0, 500, 2000, 1800}}, {0, {0, 500, 2200, 1800}}};
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_GFXCLK_CURVE, MakeOD8Current({{8, 1000}, {20, 33}}),
                        MakeOD8Init(special)));
    SetPoint(m_pDesc.get(), 0, 750.9f, 800.7f);
    SetPoint(m_pDesc.get(), 1, 900, 1400);
    SetPoint(m_pDesc.get(), 2, 1100, 2500);
    // Names the argument to copy and the number of bytes. The copy is taken during the call, so
    // the test can examine the record after the wrapper's own one is gone.
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    EXPECT_EQ(1, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    EXPECT_EQ(ADL_OD8_COUNT, set.count);
    // Point 2's clock of 2500 is written twice: as the clock limit in setting 0, clipped to 2200,
    // and as setting 6, clipped to 2000. Setting 1 repeats the lowest clock. Fractions are cut
    // off, 800.7 to 800 and 750.9 to 750. Settings 4 and 7 meet the default maximum of 1000 plus
    // the setting number, so 1400 becomes 1004 and 1100 becomes 1007.
    const int expected[8] = {2200, 800, 800, 750, 1000 + 4, 900, 2000, 1000 + 7};
    for (int s = 0; s < ADL_OD8_COUNT; s++)
    {
        SCOPED_TRACE(s);
        const ADLOD8SingleSetSetting& entry = set.od8SettingTable[s];
        EXPECT_EQ(0, entry.reset);
        if (s < 8)
        {
            EXPECT_EQ(1, entry.requested);
            EXPECT_EQ(expected[s], entry.value);
        }
        else
        {
            EXPECT_EQ(0, entry.requested);
            // Settings outside the curve travel with the value just read but are not requested.
            // The fan curve writes differ: they leave such values at 0.
            EXPECT_EQ(s == 8 ? 1000 : s == 20 ? 33 : 0, entry.value);
        }
    }
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Setting_Set, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Setting_Set, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
}

TEST_F(AdlWrapperCurvesTest, OD8SetClockLimitsAndVoltageOffset)
{
    ASSERT_TRUE(InitOD8(OD8_CAPS_GFXCLK_LIMITS | OD8_CAPS_VOLTAGE_OFFSET, MakeOD8Current({})));
    // With clock limits and a voltage offset, point 0 supplies the minimum clock, and point 1
    // supplies the maximum clock and the offset.
    SetPoint(m_pDesc.get(), 0, 0, 600);
    SetPoint(m_pDesc.get(), 1, 90, 900);
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    EXPECT_EQ(1, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    EXPECT_EQ(900, set.od8SettingTable[OD8_GFXCLK_FMAX].value);
    EXPECT_EQ(600, set.od8SettingTable[OD8_GFXCLK_FMIN].value);
    EXPECT_EQ(90, set.od8SettingTable[OD8_VOLTAGE_OFFSET].value);
    EXPECT_EQ(1, set.od8SettingTable[OD8_VOLTAGE_OFFSET].requested);
    // The three-point settings must not be requested when the GPU lacks the curve bit.
    for (int s = 2; s < 8; s++)
        EXPECT_EQ(0, set.od8SettingTable[s].requested) << s;
}

// ---------------------------------------------------------------------------------------
// Voltage/frequency curve, Overdrive N

TEST_F(AdlWrapperCurvesTest, ODNCurveIsTheTableOfCoreLevels)
{
    // The ranges list mode, minimum, maximum, step and default. Driver clocks are a hundred times
    // the curve's frequencies, so 30000 is 300.
    ASSERT_TRUE(InitODNLevels(2, {0, 30000, 200000, 1, 0}, {0, 800, 1200, 1, 0}));
    // The default clock of 130099 divides to 1300.99 and is expected as 1300 below, which shows
    // that the fraction is dropped instead of rounded.
    SetSystemClocks({{30000, 800, 1}, {135000, 1150, 1}}, {{30000, 750, 1}, {130099, 1100, 1}});
    EXPECT_EQ(1, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_EQ(0x00020000u, m_pDesc->dwVersion);
    EXPECT_EQ(2u, m_pDesc->dwPoints);
    EXPECT_EQ(0x00000200u, m_pDesc->dwFlags);
    ExpectPoint(m_pDesc.get(), 0, 800, 300, 750, 300);
    ExpectPoint(m_pDesc.get(), 1, 1150, 1350, 1100, 1300);

    // Both reads must succeed.
    FillRecord(m_pDesc.get());
    FakeAdl::SetHandler(ADL_EP_ADL2_OverdriveN_SystemClocks_Get, nullptr, nullptr);
    // The first level read succeeds and the second fails. As the record stays untouched, nothing
    // may be written to it before both the current and the default levels are in hand.
    FakeAdl::SetStatuses(ADL_EP_ADL2_OverdriveN_SystemClocks_Get, {ADL_OK, ADL_ERR});
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_TRUE(IsUntouched(m_pDesc.get()));
}

TEST_F(AdlWrapperCurvesTest, ODNSetCurveClampsToTheCachedRanges)
{
    ASSERT_TRUE(InitODNLevels(3, {0, 30000, 200000, 1, 0}, {0, 800, 1200, 1, 0}));
    // The default list is empty, so a default read would be refused. The setter still succeeds,
    // because it builds on the current levels. The differing enabled values 1, 0 and 2 show that
    // this field is carried over from them.
    SetSystemClocks({{30000, 800, 1}, {135000, 1150, 0}, {150000, 1150, 2}}, {});
    SetPoint(m_pDesc.get(), 0, 700, 100);
    SetPoint(m_pDesc.get(), 1, 1150.9f, 1350.6f);
    SetPoint(m_pDesc.get(), 2, 1300, 2500);
    // A size of 0 leaves the length to the capture, which keeps 48 bytes here: a 12-byte header
    // and three levels of 12.
    CaptureCalls(ADL_EP_ADL2_OverdriveN_SystemClocks_Set, {{2, 0}});
    EXPECT_EQ(1, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    const std::vector<BYTE>& record = Captured(ADL_EP_ADL2_OverdriveN_SystemClocks_Set).records[0];
    ASSERT_EQ((size_t)(4 * 12), record.size());
    const ADLODNPerformanceLevels* pLevels = reinterpret_cast<const ADLODNPerformanceLevels*>(record.data());
    EXPECT_EQ(3, pLevels->iMode);
    EXPECT_EQ(3, pLevels->iNumberOfPerformanceLevels);
    // Point 0 is raised to both minima: 100 * 100 = 10000 becomes 30000, and 700 becomes 800.
    // Point 1 lies inside the ranges; 1350.6 is cut to 1350 before scaling, giving 135000 and not
    // 135060. Point 2 is lowered to both maxima: 250000 becomes 200000, and 1300 becomes 1200.
    const ADLODNPerformanceLevel expected[3] = {{30000, 800, 1}, {135000, 1150, 0}, {200000, 1200, 2}};
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].iClock, pLevels->aLevels[i].iClock);
        EXPECT_EQ(expected[i].iVddc, pLevels->aLevels[i].iVddc);
        EXPECT_EQ(expected[i].iEnabled, pLevels->aLevels[i].iEnabled);
    }
}

TEST_F(AdlWrapperCurvesTest, ODNSetCurveWithoutRangesOrLevels)
{
    // The plain capabilities with empty ranges: nothing is clamped.
    ASSERT_TRUE(InitODNLevels(1, {}, {}, false));
    SetSystemClocks({{30000, 800, 1}}, {});
    SetPoint(m_pDesc.get(), 0, 1500, 3000);
    CaptureCalls(ADL_EP_ADL2_OverdriveN_SystemClocks_Set, {{2, 0}});
    EXPECT_EQ(1, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    const ADLODNPerformanceLevels* pLevels = reinterpret_cast<const ADLODNPerformanceLevels*>(
        Captured(ADL_EP_ADL2_OverdriveN_SystemClocks_Set).records[0].data());
    // An empty range means no limit: a clamp to 0..0 would have turned both values into 0.
    EXPECT_EQ(300000, pLevels->aLevels[0].iClock);
    EXPECT_EQ(1500, pLevels->aLevels[0].iVddc);

    // Values no integer holds: NaN reads 0, a huge frequency the largest clock there is.
    SetPoint(m_pDesc.get(), 0, std::numeric_limits<float>::quiet_NaN(), 1e30f);
    EXPECT_EQ(1, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    // Fetched again because the earlier pointer belongs to the record of the first write.
    pLevels = reinterpret_cast<const ADLODNPerformanceLevels*>(
        Captured(ADL_EP_ADL2_OverdriveN_SystemClocks_Set).records[0].data());
    EXPECT_EQ(INT_MAX / 100 * 100, pLevels->aLevels[0].iClock);
    EXPECT_EQ(0, pLevels->aLevels[0].iVddc);

    // A failing read writes nothing.
    FakeAdl::SetHandler(ADL_EP_ADL2_OverdriveN_SystemClocks_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_SystemClocks_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    // The two successful writes above are still the whole count, so the failed read stopped the
    // setter before it reached the driver.
    EXPECT_EQ(2u, CapturedCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Set));

    // No levels: nothing is read or written.
    TearDown();
    SetUp();
    ASSERT_TRUE(InitODNLevels(0, {}, {}));
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_EQ(0, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Get));
}

TEST_F(AdlWrapperCurvesTest, ODNLevelCountsBeyondTheRecordAreRefused)
{
    // The record carries at most 128 P-state points.
    ASSERT_TRUE(InitODNLevels(200, {}, {}));
    // The fake driver could answer for all 200 levels, so the refusal has to come from the
    // wrapper. Writing 200 current points would run into the defaults that begin at index 128.
    std::vector<ADLODNPerformanceLevel> levels(200, ADLODNPerformanceLevel{30000, 800, 1});
    SetSystemClocks(levels, levels);
    EXPECT_EQ(0, m_pWrapper->VFCurve_GetCurve(m_pDesc.get()));
    EXPECT_EQ(0, m_pWrapper->VFCurve_SetCurve(m_pDesc.get()));
    EXPECT_TRUE(IsUntouched(m_pDesc.get()));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Set));
}

// ---------------------------------------------------------------------------------------
// Fan curve, Overdrive 8

TEST_F(AdlWrapperCurvesTest, OD8GetFanCurve)
{
    std::map<int, int> values;
    // The temperatures are deliberately out of order. Each speed must stay with its temperature
    // while the nodes are sorted: 60 comes with 40 and 30 with 20.
    SetOD8FanCurve(values, {60, 30, 50, 70, 90}, {40, 20, 30, 60, 100});
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE, MakeOD8Current(values)));
    CFanSpeedCurve curve;
    // A node left from earlier use must disappear, because reading replaces the contents of the
    // curve instead of adding to them.
    curve.AddNode(10, 10);
    EXPECT_EQ(1, m_pWrapper->FanCurve_GetCurve(&curve, 0));
    // Sorted by temperature as they are added.
    std::vector<std::pair<float, float>> expected = {{30, 20}, {50, 30}, {60, 40}, {70, 60}, {90, 100}};
    EXPECT_EQ(expected, Nodes(curve));

    // A second argument of 1 asks for the cached defaults. These are 100 plus the setting number,
    // so the five pairs occupy settings 19 to 28, each temperature directly before its speed.
    EXPECT_EQ(1, m_pWrapper->FanCurve_GetCurve(&curve, 1));
    expected = {{119, 120}, {121, 122}, {123, 124}, {125, 126}, {127, 128}};
    EXPECT_EQ(expected, Nodes(curve));

    // A failing read leaves the curve empty.
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->FanCurve_GetCurve(&curve, 0));
    EXPECT_TRUE(Nodes(curve).empty());
    EXPECT_EQ(0, m_pWrapper->FanCurve_GetCurve(nullptr, 0));
}

TEST_F(AdlWrapperCurvesTest, OD8SetFanCurveRepeatsTheLastNodeAndClips)
{
    // Speeds lie two settings apart, so + 4 addresses the speed of the third point. Its maximum of
    // 90 cuts 95 there, while the repeated last node keeps 95 in points 3 and 4, whose maxima are
    // higher.
    std::map<int, ADLOD8SingleInitSetting> special = {{OD8_FAN_SPEED1 + 4, {0, 20, 90, 50}}};
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE | OD8_CAPS_ZERO_RPM, MakeOD8Current({{3, 900}}), MakeOD8Init(special)));
    m_pWrapper->SetTuningControlOverride(0);
    CFanSpeedCurve curve;
    curve.AddNode(40.6f, 30.9f);
    curve.AddNode(60, 50);
    curve.AddNode(80, 95);
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    EXPECT_EQ(1, m_pWrapper->FanCurve_SetCurve(&curve, 1));
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    EXPECT_EQ(ADL_OD8_COUNT, set.count);
    // Node 2 again for points 3 and 4; the speed of point 2 clipped to its cached maximum.
    const int temperatures[5] = {40, 60, 80, 80, 80};
    const int speeds[5] = {30, 50, 90, 95, 95};
    for (int k = 0; k < 5; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(temperatures[k], set.od8SettingTable[OD8_FAN_TEMPERATURE1 + 2 * k].value);
        EXPECT_EQ(speeds[k], set.od8SettingTable[OD8_FAN_SPEED1 + 2 * k].value);
        EXPECT_EQ(1, set.od8SettingTable[OD8_FAN_TEMPERATURE1 + 2 * k].requested);
        EXPECT_EQ(1, set.od8SettingTable[OD8_FAN_SPEED1 + 2 * k].requested);
        EXPECT_EQ(0, set.od8SettingTable[OD8_FAN_SPEED1 + 2 * k].reset);
    }
    // Writing a fan curve also requests zero RPM with the value 0, where the GPU has that
    // capability.
    EXPECT_EQ(1, set.od8SettingTable[OD8_FAN_ZERO_RPM].requested);
    EXPECT_EQ(0, set.od8SettingTable[OD8_FAN_ZERO_RPM].value);
    // Only the fan settings: the rest is neither requested nor carried.
    EXPECT_EQ(0, set.od8SettingTable[3].requested);
    EXPECT_EQ(0, set.od8SettingTable[3].value);
    EXPECT_EQ(0, set.od8SettingTable[OD8_TUNING_CONTROL].requested);
}

TEST_F(AdlWrapperCurvesTest, OD8DefaultFanCurveIsAReset)
{
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE | OD8_CAPS_ZERO_RPM | OD8_CAPS_TUNING_CONTROL,
                        MakeOD8Current({{OD8_TUNING_CONTROL, 1}})));
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    // A null curve with the enable argument set asks for the defaults, in contrast to a null curve
    // with it cleared, which does nothing.
    EXPECT_EQ(1, m_pWrapper->FanCurve_SetCurve(nullptr, 1));
    // The tuning control override's own write first, then the curve.
    ASSERT_EQ(2u, CapturedCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    // Without a call index the latest capture is returned, here the second of the two writes.
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    ExpectOD8FanCurveReset(set);
    EXPECT_EQ(1, set.od8SettingTable[OD8_TUNING_CONTROL].requested);
    EXPECT_EQ(3, set.od8SettingTable[OD8_TUNING_CONTROL].value);
}

TEST_F(AdlWrapperCurvesTest, FanCurveNotEnabledTouchesNothing)
{
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE, MakeOD8Current({})));
    CFanSpeedCurve curve;
    curve.AddNode(40, 30);
    // Counts calls to the whole fake driver, so even a read made before the refusal would be
    // noticed.
    DWORD dwCalls = FakeAdl::GetTotalCallCount();
    EXPECT_EQ(0, m_pWrapper->FanCurve_SetCurve(&curve, 0));
    EXPECT_EQ(0, m_pWrapper->FanCurve_SetCurve(nullptr, 0));
    EXPECT_EQ(dwCalls, FakeAdl::GetTotalCallCount());
}

int SetVFCurve(CATIADLWrapper* pWrapper, VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    return pWrapper->VFCurve_SetCurve(pDesc);
}
// The record parameter is unused and exists so that the three helpers share one signature and fit
// the table below.
int SetDefaultFanCurve(CATIADLWrapper* pWrapper, VOLTAGE_FREQUENCY_CURVE_DESC*)
{
    return pWrapper->FanCurve_SetCurve(nullptr, 1);
}
int SetFanCurveNotEnabled(CATIADLWrapper* pWrapper, VOLTAGE_FREQUENCY_CURVE_DESC*)
{
    return pWrapper->FanCurve_SetCurve(nullptr, 0);
}

TEST_F(AdlWrapperCurvesTest, CurveSettersRunTheSettingsHookExceptBeforeTheDriver)
{
    // The hook runs once a setter gets past its early exits, whatever the call then returns. On
    // Overdrive 6 the fan curve setter returns 0 and still runs the hook. A disabled fan curve, an
    // unsupported voltage/frequency curve and a GPU without levels leave before it, so the startup
    // settings survive.
    const struct
    {
        const char* lpName;
        int nVersion;
        int nLevels;
        int (*pfnSet)(CATIADLWrapper*, VOLTAGE_FREQUENCY_CURVE_DESC*);
        bool bErased;
    } cases[] = {
        {"OD8 V/F curve", 8, 0, SetVFCurve, true},
        {"ODN V/F curve", 7, 2, SetVFCurve, true},
        {"ODN V/F curve without levels", 7, 0, SetVFCurve, false},
        {"OD6 V/F curve", 6, 0, SetVFCurve, false},
        {"OD8 default fan curve", 8, 0, SetDefaultFanCurve, true},
        {"OD6 fan curve", 6, 0, SetDefaultFanCurve, true},
        {"fan curve not enabled", 8, 0, SetFanCurveNotEnabled, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lpName);
        TearDown();
        SetUp();
        if (c.nVersion == 8)
            ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE | OD8_CAPS_GFXCLK_CURVE, MakeOD8Current({})));
        else if (c.nVersion == 7)
        {
            ASSERT_TRUE(InitODNLevels(c.nLevels, {}, {}));
            SetSystemClocks({{30000, 800, 1}, {100000, 900, 1}}, {});
        }
        else
        {
            SetupGpus(1, c.nVersion);
            ASSERT_TRUE(InitWrapper());
        }
        // Armed after the wrapper has started, so that the setter below is the one step that can
        // erase the settings.
        ArmStartupSettings();
        c.pfnSet(m_pWrapper.get(), m_pDesc.get());
        EXPECT_EQ(c.bErased, StartupSettingsErased());
    }
}

// ---------------------------------------------------------------------------------------
// Fan curve, Overdrive N

TEST_F(AdlWrapperCurvesTest, ODNFanCurveInTheExtendedSettings)
{
    // Setting 3 is unrelated to the fan and serves as a marker: it must be written back as 9 but
    // not flagged as valid.
    std::map<int, int> values = {{ODN_EXT_ZERO_RPM, 1}, {3, 9}};
    for (int k = 0; k < 5; k++)
    {
        values[ODN_EXT_FAN_TEMPERATURE1 + 2 * k] = 30 + 10 * k;
        values[ODN_EXT_FAN_SPEED1 + 2 * k] = 20 + 15 * k;
    }
    ASSERT_TRUE(InitODNLevels(2, {}, {}, true, ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(), MakeODNExtCurrent(values)));
    CFanSpeedCurve curve;
    EXPECT_EQ(1, m_pWrapper->FanCurve_GetCurve(&curve, 0));
    std::vector<std::pair<float, float>> expected = {{30, 20}, {40, 35}, {50, 50}, {60, 65}, {70, 80}};
    EXPECT_EQ(expected, Nodes(curve));
    EXPECT_EQ(1, m_pWrapper->FanCurve_GetCurve(&curve, 1));
    // The extended defaults are 200 plus the setting number, and the curve occupies settings 5 to
    // 14.
    expected = {{205, 206}, {207, 208}, {209, 210}, {211, 212}, {213, 214}};
    EXPECT_EQ(expected, Nodes(curve));

    CFanSpeedCurve mine;
    mine.AddNode(35, 25);
    mine.AddNode(75, 2000);  // not clipped on Overdrive N
    // Two parallel arrays of sixteen integers are captured: argument 3 flags the settings to
    // change and argument 4 holds the values.
    CaptureCalls(ADL_EP_ADL2_OverdriveN_SettingsExt_Set, {{3, 16 * sizeof(int)}, {4, 16 * sizeof(int)}});
    EXPECT_EQ(1, m_pWrapper->FanCurve_SetCurve(&mine, 1));
    const CAPTURED_CALL& call = Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set);
    EXPECT_EQ(16u, call.args[2]);
    const int* pValid = reinterpret_cast<const int*>(call.records[0].data());
    const int* pValues = reinterpret_cast<const int*>(call.records[1].data());
    // The two nodes fill settings 5 to 8 and the last one is repeated up to 14. Zero RPM in
    // setting 1 and the marker in setting 3 are carried as read.
    const int written[16] = {0, 1, 0, 9, 0, 35, 25, 75, 2000, 75, 2000, 75, 2000, 75, 2000, 0};
    for (int i = 0; i < 16; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i >= 5 && i <= 14 ? 1 : 0, pValid[i]);
        EXPECT_EQ(written[i], pValues[i]);
    }

    // Overdrive N gets its defaults as ordinary values, 205 to 214, while the marker is still
    // carried as read.
    EXPECT_EQ(1, m_pWrapper->FanCurve_SetCurve(nullptr, 1));
    pValues = reinterpret_cast<const int*>(Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set).records[1].data());
    for (int i = 5; i <= 14; i++)
        EXPECT_EQ(200 + i, pValues[i]) << i;
    EXPECT_EQ(9, pValues[3]);
}

TEST_F(AdlWrapperCurvesTest, ODNFanCurveFailuresAndBounds)
{
    ASSERT_TRUE(InitODNLevels(2, {}, {}, true, ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(30), MakeODNExtCurrent({}, 30)));
    CFanSpeedCurve curve;
    curve.AddNode(40, 30);
    // More settings than the write's sixteen values: sixteen are written.
    CaptureCalls(ADL_EP_ADL2_OverdriveN_SettingsExt_Set, {});
    EXPECT_EQ(1, m_pWrapper->FanCurve_SetCurve(&curve, 1));
    EXPECT_EQ(16u, Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set).args[2]);

    // Too few for the fan curve, or none: nothing read into the curve, nothing written.
    SetODNSettingsExt(ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(12), MakeODNExtCurrent({}, 12));
    EXPECT_EQ(0, m_pWrapper->FanCurve_GetCurve(&curve, 0));
    EXPECT_TRUE(Nodes(curve).empty());
    // The failed read emptied the curve, so a node is added again. The refusal that follows is
    // then caused by the short list and not by an empty curve.
    curve.AddNode(40, 30);
    EXPECT_EQ(0, m_pWrapper->FanCurve_SetCurve(&curve, 1));
    FakeAdl::SetHandler(ADL_EP_ADL2_OverdriveN_SettingsExt_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_SettingsExt_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->FanCurve_GetCurve(&curve, 1));
    EXPECT_EQ(0, m_pWrapper->FanCurve_SetCurve(&curve, 1));
    EXPECT_EQ(1u, CapturedCount(ADL_EP_ADL2_OverdriveN_SettingsExt_Set));
}
}  // namespace

// The level records handed to the Overdrive N level calls: the driver's sizes for both
// forms, the header filled and every level zeroed.
TEST(AdlODNLevelRecord, SizesAndHeaderOfBothForms)
{
    for (DWORD dwLevels : {1u, 3u, 8u, 128u})
    {
        SCOPED_TRACE(dwLevels);
        CATIADLODNLevels<ADLODNPerformanceLevels> plain(dwLevels, ADL_ODN_MODE_DEFAULT);
        // The plain form has a 12-byte header and 12 bytes per level: 24 bytes for one level and
        // 1548 for 128.
        EXPECT_EQ((int)((dwLevels + 1) * 12), plain.Get()->iSize);
        EXPECT_EQ(ADL_ODN_MODE_DEFAULT, plain.Get()->iMode);
        EXPECT_EQ((int)dwLevels, plain.Get()->iNumberOfPerformanceLevels);
        // The last level is the one examined, since it would be the first to show a record cleared
        // for too few levels.
        EXPECT_EQ(0, plain.Get()->aLevels[dwLevels - 1].iEnabled);

        CATIADLODNLevels<ADLODNPerformanceLevelsX2> x2(dwLevels, ADL_ODN_MODE_CURRENT);
        // The X2 form has 16 bytes per level after the same 12-byte header, so one level takes 28
        // bytes and three take 60.
        EXPECT_EQ((int)((dwLevels - 1) * 16 + 28), x2.Get()->iSize);
        EXPECT_EQ(ADL_ODN_MODE_CURRENT, x2.Get()->iMode);
        EXPECT_EQ((int)dwLevels, x2.Get()->iNumberOfPerformanceLevels);
        EXPECT_EQ(0, x2.Get()->aLevels[dwLevels - 1].iControl);
    }
}
