// CNVAPIWrapper's control families against the fake nvapi.dll: the voltage/frequency
// curve with its locks and tuples, voltage offsets, power and thermal limits, fans and
// firmware fan curves, I2C records, displays and the frame-rate limit.
#include <memory>

#include "FanSpeedCurve.h"
#include "HALImplementationNVAPI.h"
#include "LowLevelHwInterface.h"
#include "NvApiControlsTestSupport.h"
#include "VoltageFrequencyCurve.h"
#include "NamedMutexProbe.h"

namespace
{
// ---------------------------------------------------------------------------------------
// Voltage/frequency curve

class VFCurveTest : public NvApiControlsTest
{
protected:
    // Only builds the records; nothing reaches the fake driver until Script is called, so a test
    // changes the records first. Graphics owns points 10 to 12 and memory point 20. Point 10 is
    // 800 mV at 1150000 kHz and point 11 is 810 mV at 1165000 kHz, of which 200000 kHz is an
    // offset.
    void SetUp() override
    {
        NvApiControlsTest::SetUp();
        m_wrapper.SetCaps(NVAPI_CAPS_VF_CURVE);  // multiplier 2
        m_domains.reset(new NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO());
        m_domains->presentMask = 0x3;
        m_domains->domain[0].domainType = NVAPI_CLOCK_DOMAIN_GRAPHICS;
        m_domains->domain[0].firstPoint = 10;
        m_domains->domain[0].lastPoint = 12;
        m_domains->domain[1].domainType = NVAPI_CLOCK_DOMAIN_MEMORY;
        m_domains->domain[1].firstPoint = 20;
        m_domains->domain[1].lastPoint = 20;
        m_status.reset(new NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS());
        m_control.reset(new NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL());
        for (DWORD i = 0; i < NV_VF_CURVE_MAX_POINTS; i++)
        {
            m_status->points[i].volt = 700000 + 10000 * i;  // 700 mV + 10 mV per point
            m_status->points[i].freq = 1000000 + 15000 * i;
        }
        m_control->points[11].freqDelta = 200000;
    }
    // Installs the curve answers and starts the logs of offset and limit writes. The three log
    // pointers are null before this call, and m_setStatuses is handed over here, so a test that
    // wants other statuses has to set them beforehand.
    void Script()
    {
        Answer(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, 1, *m_domains);
        NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO info = {};
        // An arbitrary mask with mixed bits, so that a status request carrying it must have copied
        // it from this answer.
        info.domainMask[0] = 0x5A;
        Answer(NVAPI_ID_GPU_ClockClientClkVfPointsGetInfo, 1, info);
        m_statusReads = &Answer(NVAPI_ID_GPU_ClockClientClkVfPointsGetStatus, 1, *m_status);
        Answer(NVAPI_ID_GPU_ClockClientClkVfPointsGetControl, 1, *m_control);
        m_controlWrites = &Record(NVAPI_ID_GPU_ClockClientClkVfPointsSetControl, 1,
                                  sizeof(NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL), m_setStatuses);
        m_limitWrites = &Record(NVAPI_ID_GPU_PerfClientLimitsSetStatus, 1, sizeof(NV_GPU_PERF_CLIENT_LIMITS));
    }
    // The driver's lock status: a voltage lock at dwVoltage (microvolts) and a
    // maximum-frequency lock at dwFrequency (kHz); 0 leaves that lock unset.
    void ScriptLocks(DWORD dwVoltage, DWORD dwFrequency)
    {
        // Each call answers one lock, chosen by the limit number the wrapper put into the first
        // entry. An unset lock leaves the entry as the wrapper sent it and the call still
        // succeeds, which is how a driver without that lock looks here.
        Handle(NVAPI_ID_GPU_PerfClientLimitsGetStatus, [dwVoltage, dwFrequency](const UINT_PTR* args) {
            NV_GPU_PERF_CLIENT_LIMITS* p = reinterpret_cast<NV_GPU_PERF_CLIENT_LIMITS*>(args[1]);
            if (p->limits[0].limitId == NV_PERF_CLIENT_LIMIT_ID_VOLTAGE && dwVoltage)
            {
                p->limits[0].type = NV_PERF_CLIENT_LIMIT_TYPE_VOLTAGE;
                p->limits[0].value = dwVoltage;
            }
            else if (p->limits[0].limitId == NV_PERF_CLIENT_LIMIT_ID_GRAPHICS_CLOCK && dwFrequency)
            {
                p->limits[0].type = NV_PERF_CLIENT_LIMIT_TYPE_FREQUENCY;
                p->limits[0].value = dwFrequency;
            }
            return 0;
        });
    }
    std::unique_ptr<NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO> m_domains;
    std::unique_ptr<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS> m_status;
    std::unique_ptr<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL> m_control;
    // Statuses that the offset writes return in turn; a single 0 means success.
    std::vector<int> m_setStatuses{0};
    CapturedCalls* m_statusReads = nullptr;
    CapturedCalls* m_controlWrites = nullptr;
    CapturedCalls* m_limitWrites = nullptr;
};

// Follows one full read of the curve: points 10 to 12 become record points 0 to 2, frequencies and
// offsets are divided by 1000 and by the multiplier, and the lock, temperature and policy tuples
// are added from their own driver calls. The lock voltage of 810500 is not a multiple of a
// millivolt, so it has to be matched to point 11 in whole millivolts.
TEST_F(VFCurveTest, GetCurveConvertsPointsWithTheMultiplierLockTuplesAndTemperature)
{
    Script();
    // A voltage lock on the driver's point 11 (810 mV).
    ScriptLocks(810500, 0);
    NV_GPU_THERMAL_SETTINGS_V2 thermal = {};
    thermal.count = 1;
    thermal.sensor[0].target = NV_THERMAL_TARGET_GPU;
    thermal.sensor[0].currentTemp = 57;
    Answer(NVAPI_ID_GPU_GetThermalSettings, 2, thermal);

    // Power policy 1 in the second entry, with three points.
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V2 powerInfo = {};
    powerInfo.count = 2;
    NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO* pPolicy =
        reinterpret_cast<NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO*>(powerInfo.policies + sizeof(*pPolicy));
    pPolicy->policyId = 1;
    pPolicy->points[2].freq = 1800000;
    pPolicy->points[2].power = 95000;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, 1, powerInfo);
    NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 powerStatus = {};
    powerStatus.count = 1;
    NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS* pStatus =
        reinterpret_cast<NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS*>(powerStatus.policies);
    // The information holds policy 1 in its second entry and the status holds it in the first. The
    // two halves of a tuple therefore have to be joined by policy number; joining them by position
    // would lose one of them.
    pStatus->policyId = 1;
    pStatus->points[2].freq = 1850000;
    pStatus->points[2].power = 90000;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetStatus, 1, powerStatus);
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3 thermalInfo = {};
    thermalInfo.count = 1;
    NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO* pThermal =
        reinterpret_cast<NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO*>(thermalInfo.policies);
    pThermal->policyId = 1;
    pThermal->points[0].freq = 1500000;
    // Temperatures are fixed-point with 256 steps per degree, so 83 * 256 + 128 is 83.5 degrees.
    pThermal->points[0].temp = 83 * 256 + 128;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, 1, thermalInfo);
    // The status half of the thermal tuples is refused. The information half has to appear in the
    // record all the same, with three tuples, and the whole read still succeeds.
    FakeNvApi::SetStatus(NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, -1);

    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    EXPECT_EQ(desc.dwVersion, (DWORD)VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2_1);
    ASSERT_EQ(desc.dwPoints, 3u);
    EXPECT_EQ(desc.nTemperature, 57);
    EXPECT_FLOAT_EQ(desc.points[0].fVoltage, 800.0f);
    EXPECT_FLOAT_EQ(desc.points[0].fFrequency, 1150000.0f / 2000.0f);
    EXPECT_FLOAT_EQ(desc.points[0].fFrequencyOffset, 0.0f);
    // +200000 kHz in the driver is +100 MHz with the default multiplier of 2.
    EXPECT_FLOAT_EQ(desc.points[1].fFrequencyOffset, 100.0f);
    // The driver's frequency includes the offset, while the record's frequency is the base without
    // it: (1165000 - 200000) / 2000 gives 482.5 MHz. A caller adds the offset to get the effective
    // value.
    EXPECT_FLOAT_EQ(desc.points[1].fFrequency, (1165000.0f - 200000.0f) / 2000.0f);
    // Driver point 11 with first point 10 is lock word 2.
    EXPECT_EQ(desc.dwLock, 2u);
    // The status records carry the information's clock domain mask.
    EXPECT_EQ(m_statusReads->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS>(0).domainMask[0], 0x5A);
    EXPECT_EQ(m_statusReads->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS>(0).version,
              NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS_VER);

    EXPECT_EQ(desc.dwPowerTuples, 3u);
    EXPECT_FLOAT_EQ(desc.powerTuples[2].fFrequency, 1800.0f);
    EXPECT_FLOAT_EQ(desc.powerTuples[2].fLimit, 95.0f);
    EXPECT_FLOAT_EQ(desc.powerTuples[2].fFrequencyWithOffset, 1850.0f);
    EXPECT_FLOAT_EQ(desc.powerTuples[2].fLimitWithOffset, 90.0f);
    EXPECT_EQ(desc.dwThermalTuples, 3u);
    EXPECT_FLOAT_EQ(desc.thermalTuples[0].fLimit, 83.5f);
    EXPECT_FLOAT_EQ(desc.thermalTuples[0].fFrequency, 1500.0f);
}

// The adjusted capability changes both the record version sent to the driver and the scale: the
// same 200000 kHz offset now reads as 200 MHz, not 100. It also shows a frequency lock without a
// voltage lock.
TEST_F(VFCurveTest, GetCurveReportsAFrequencyLockAndAdjustedRecordsUseMultiplierOne)
{
    m_wrapper.SetCaps(NVAPI_CAPS_VF_CURVE | NVAPI_CAPS_VF_CURVE_ADJUSTED);
    Script();
    ScriptLocks(0, 1950000);
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    // A frequency lock is encoded as 0x01000000 plus the frequency in MHz: 1950000 kHz is 1950, or
    // 0x79E. Without that high bit the word is a one-based point number.
    EXPECT_EQ(desc.dwLock, 0x0100079Eu);
    EXPECT_FLOAT_EQ(desc.points[1].fFrequencyOffset, 200.0f);
    EXPECT_EQ(m_statusReads->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS>(0).version,
              NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS_VER2);
}

TEST_F(VFCurveTest, GetCurveKeepsPointIndexesInsideTheDriverArrays)
{
    m_domains->domain[0].firstPoint = 200;
    m_domains->domain[0].lastPoint = 255;  // one past the driver's 255 points
    Script();
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    // Points 200 to 254 are 55 points. Point 255 is dropped because the driver's arrays end at
    // index 254, and the last record point accordingly carries the 3240 mV of point 254.
    EXPECT_EQ(desc.dwPoints, 55u);
    EXPECT_FLOAT_EQ(desc.points[54].fVoltage, (700000.0f + 10000.0f * 254) / 1000.0f);
}

TEST_F(VFCurveTest, GetCurveLeavesThePointsOfARangeTheRecordCannotHold)
{
    m_domains->domain[0].firstPoint = 20;
    m_domains->domain[0].lastPoint = 10;  // a range of more points than the record holds
    Script();
    ScriptLocks(1100000, 1950000);  // the voltage lock at driver point 40
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    // Recognisable values in the record show that the version, the count and the points are left
    // untouched when the range cannot be held, although the call returns 1.
    desc.dwVersion = 0x1234;
    desc.dwPoints = 7;
    desc.points[0].fVoltage = 1.5f;
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    EXPECT_EQ(desc.dwVersion, 0x1234u);
    EXPECT_EQ(desc.dwPoints, 7u);
    EXPECT_FLOAT_EQ(desc.points[0].fVoltage, 1.5f);
    // The lock is still read: the voltage lock lies on no point of the range, so the
    // frequency lock is reported.
    EXPECT_EQ(desc.dwLock, 0x0100079Eu);

    // A voltage lock at the driver's point 40 with first point 10 is lock word 31.
    m_domains->domain[0].firstPoint = 10;
    // Points 10 to 137 are 128 points, which the record can hold. The lock at 1100000 microvolts
    // is point 40, since 700 mV + 40 * 10 mV is 1100 mV, and 40 - 10 + 1 gives 31. Both locks are
    // still scripted, so the voltage lock takes precedence when it lies in the range.
    m_domains->domain[0].lastPoint = 137;
    Answer(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, 1, *m_domains);
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    EXPECT_EQ(desc.dwPoints, 128u);
    EXPECT_EQ(desc.dwLock, 31u);
}

TEST_F(VFCurveTest, SetCurveWritesOffsetsTimesTheMultiplierAndTheLocks)
{
    Script();
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    desc.dwPoints = 3;
    // Record points are matched to driver points by voltage, not by index. An offset in MHz is
    // written as kHz times the multiplier, so 100 becomes 100 * 1000 * 2 = 200000 and -50 becomes
    // -100000.
    desc.points[0].fVoltage = 800.0f;
    desc.points[0].fFrequencyOffset = 100.0f;
    desc.points[1].fVoltage = 810.9f;  // whole mV decide: driver point 11
    desc.points[1].fFrequencyOffset = -50.0f;
    desc.points[2].fVoltage = 999.0f;  // no such point: skipped
    desc.points[2].fFrequencyOffset = 75.0f;
    desc.dwLock = 2;  // voltage lock at record point 1

    ASSERT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);
    ASSERT_EQ(m_controlWrites->Count(), 1u);
    const NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL& control =
        m_controlWrites->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL>(0);
    EXPECT_EQ(control.points[10].freqDelta, 200000);
    EXPECT_EQ(control.points[11].freqDelta, -100000);
    // No record point matched 820 mV, so point 12 keeps the 0 it was read with.
    EXPECT_EQ(control.points[12].freqDelta, 0);

    // Both locks are written on each call, voltage first, each in a record with one entry. A lock
    // that is not wanted is sent with the type for none, which releases one set earlier.
    ASSERT_EQ(m_limitWrites->Count(), 2u);
    const NV_GPU_PERF_CLIENT_LIMITS& voltage = m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(0);
    EXPECT_EQ(voltage.numLimits, 1u);
    EXPECT_EQ(voltage.limits[0].limitId, (DWORD)NV_PERF_CLIENT_LIMIT_ID_VOLTAGE);
    EXPECT_EQ(voltage.limits[0].type, (DWORD)NV_PERF_CLIENT_LIMIT_TYPE_VOLTAGE);
    // The lock on a point given as 810.9 mV is written as 810000 microvolts, the whole-millivolt
    // voltage of driver point 11.
    EXPECT_EQ(voltage.limits[0].value, 810000u);
    const NV_GPU_PERF_CLIENT_LIMITS& frequency = m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(1);
    EXPECT_EQ(frequency.limits[0].limitId, (DWORD)NV_PERF_CLIENT_LIMIT_ID_GRAPHICS_CLOCK);
    EXPECT_EQ(frequency.limits[0].type, (DWORD)NV_PERF_CLIENT_LIMIT_TYPE_NONE);
}

TEST_F(VFCurveTest, SetCurveLockWords)
{
    struct Case
    {
        // Each row gives the lock word and the two limits expected from it. In this test the
        // record has two points, at 800 and 810 mV, so word 3 is the first one past the count.
        DWORD dwLock;
        DWORD dwVoltageType, dwVoltage, dwFrequencyType, dwFrequency;
    } cases[] = {
        {0, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0},          // releases both
        {0x0100079E, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0, NV_PERF_CLIENT_LIMIT_TYPE_FREQUENCY, 1950000},
        {0x01000000, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0},  // no frequency
        {3, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0},          // beyond the count
        {0xFFFFFFFF, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0, NV_PERF_CLIENT_LIMIT_TYPE_NONE, 0}, // not a lock word
    };
    Script();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dwLock);
        // The log is shared by all rows, so it is emptied to keep the voltage write at index 0 and
        // the frequency write at index 1.
        m_limitWrites->records.clear();
        VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
        desc.dwPoints = 2;
        desc.points[0].fVoltage = 800.0f;
        desc.points[1].fVoltage = 810.0f;
        desc.dwLock = c.dwLock;
        ASSERT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);
        ASSERT_EQ(m_limitWrites->Count(), 2u);
        EXPECT_EQ(m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(0).limits[0].type, c.dwVoltageType);
        EXPECT_EQ(m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(0).limits[0].value, c.dwVoltage);
        EXPECT_EQ(m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(1).limits[0].type, c.dwFrequencyType);
        EXPECT_EQ(m_limitWrites->At<NV_GPU_PERF_CLIENT_LIMITS>(1).limits[0].value, c.dwFrequency);
    }
}

TEST_F(VFCurveTest, SetCurveBoundsAHostCountAndWritesAllThreeTuplePoints)
{
    Script();
    NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 powerStatus = {};
    powerStatus.count = 1;
    NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS* pPolicy =
        reinterpret_cast<NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS*>(powerStatus.policies);
    pPolicy->policyId = 1;
    for (int k = 0; k < 3; k++)
    {
        pPolicy->points[k].freq = 1111;
        // Old frequencies, flags and powers that differ from the new values show that all three
        // points are overwritten; the flags have to change from 3 to 2 even where the frequency
        // ends as 0.
        pPolicy->points[k].flags = 3;
        pPolicy->points[k].power = 2222;
    }
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetStatus, 1, powerStatus);
    CapturedCalls& powerWrites =
        Record(NVAPI_ID_GPU_ClientPowerPoliciesSetStatus, 1, sizeof(NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2));

    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    // The count is cut down to the record's capacity before the points are walked. The one useful
    // point sits at index 255 so that stopping too early would miss it, and its 820 mV leads to
    // driver point 12 with 10 * 1000 * 2 = 20000.
    desc.dwPoints = 0x7FFFFFFF;  // far more than the record holds
    desc.points[255].fVoltage = 820.0f;
    desc.points[255].fFrequencyOffset = 10.0f;
    desc.dwPowerTuples = 1;
    desc.powerTuples[0].fFrequencyWithOffset = 1900.5f;
    desc.powerTuples[0].fLimitWithOffset = 110.0f;
    desc.powerTuples[1].fFrequencyWithOffset = -5.0f;  // beyond the count: written as well
    desc.powerTuples[2].fFrequencyWithOffset = 1700.0f;
    desc.powerTuples[2].fLimitWithOffset = 80.0f;
    ASSERT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);

    EXPECT_EQ(m_controlWrites->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL>(0).points[12].freqDelta, 20000);
    ASSERT_EQ(powerWrites.Count(), 1u);
    const NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS& written =
        *reinterpret_cast<const NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS*>(
            powerWrites.At<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2>(0).policies);
    // The policy that was changed is marked as written, and its values are in thousandths: 1900.5
    // becomes 1900500 and a limit of 110 becomes 110000.
    EXPECT_EQ(written.written, 1);
    EXPECT_EQ(written.points[0].freq, 1900500u);
    EXPECT_EQ(written.points[0].flags, 2u);
    EXPECT_EQ(written.points[0].power, 110000u);
    EXPECT_EQ(written.points[1].freq, 0u);  // a negative frequency ends as 0
    EXPECT_EQ(written.points[1].flags, 2u);
    EXPECT_EQ(written.points[1].power, 0u);
    EXPECT_EQ(written.points[2].freq, 1700000u);
    EXPECT_EQ(written.points[2].power, 80000u);
}

TEST_F(VFCurveTest, ThermalTuplesAreReadWithTheirOffsetsAndWrittenIntoTheFirstLimitPolicy)
{
    // No locks are scripted, since the test is about the thermal tuples alone: they are read into
    // a record and the same record is then changed and written back.
    Script();
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3 info = {};
    info.count = 1;
    reinterpret_cast<NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO*>(info.policies)->policyId = 1;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, 1, info);
    // Policy 1 second of two (each a later one overwriting on read, the first one written).
    _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3 status = {};
    status.count = 2;
    NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS* pPolicies =
        reinterpret_cast<NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS*>(status.policies);
    pPolicies[0].policyId = 2;
    pPolicies[0].points[1].temp = 50 * 256;
    pPolicies[1].policyId = 1;
    pPolicies[1].points[1].freq = 1600000;
    // The encoding also holds negative values: -10 * 256 - 64 is -2624, which is -10.25 degrees.
    pPolicies[1].points[1].temp = -10 * 256 - 64;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, 1, status);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientThermalPoliciesSetStatus, 1, sizeof(_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3));

    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    ASSERT_EQ(m_wrapper.VFCurve_GetCurve(&desc), 1);
    ASSERT_EQ(desc.dwThermalTuples, 3u);
    EXPECT_FLOAT_EQ(desc.thermalTuples[1].fFrequencyWithOffset, 1600.0f);
    EXPECT_FLOAT_EQ(desc.thermalTuples[1].fLimitWithOffset, -10.25f);

    desc.dwThermalTuples = 1;  // all three points are written
    desc.thermalTuples[0].fLimitWithOffset = 87.9f;
    desc.thermalTuples[2].fFrequencyWithOffset = 1999.5f;
    ASSERT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);
    ASSERT_EQ(writes.Count(), 1u);
    const NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS* pWritten =
        reinterpret_cast<const NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS*>(
            writes.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3>(0).policies);
    // Policy 2 comes first in the driver's list and must stay as it was read, both unmarked and
    // with its old temperature. The policy to change is again found by number.
    EXPECT_EQ(pWritten[0].written, 0);
    EXPECT_EQ(pWritten[0].points[1].temp, 50 * 256);
    EXPECT_EQ(pWritten[1].written, 1);
    EXPECT_EQ(pWritten[1].points[0].temp, 22502);  // truncate(87.9 x 256)
    // Tuple 1 was not edited, so the -10.25 degrees and 1600 MHz read by GetCurve return to the
    // driver as exactly the numbers they came from.
    EXPECT_EQ(pWritten[1].points[1].temp, -10 * 256 - 64);
    EXPECT_EQ(pWritten[1].points[1].freq, 1600000u);
    EXPECT_EQ(pWritten[1].points[2].freq, 1999500u);
}

TEST_F(VFCurveTest, LimitsOnlyLeavesTheOffsetsAndTheDebugFlagFollowsTheWrites)
{
    // Set before Script, which hands the list to the fake: the first offset write answers with the
    // debug mode status and the second succeeds.
    m_setStatuses = {NVAPI_DEBUG_MODE, 0};
    Script();
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    desc.dwFlags = VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_LIMITS_ONLY;
    EXPECT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);
    // With the limits-only flag the offsets are not written, so no status from the list is used up
    // and the first real offset write below still meets the debug mode answer.
    EXPECT_EQ(m_controlWrites->Count(), 0u);
    EXPECT_EQ(m_limitWrites->Count(), 2u);

    desc.dwFlags = 0;
    // The failed write turns the debug flag on and the next successful one turns it off again, so
    // the flag describes the last offset write and is not permanent.
    EXPECT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 0);
    EXPECT_EQ(m_wrapper.IsDebugMode(), 1);
    EXPECT_EQ(m_wrapper.VFCurve_SetCurve(&desc), 1);
    EXPECT_EQ(m_wrapper.IsDebugMode(), 0);
}

TEST_F(VFCurveTest, ClockBoostTakesTheLargestMagnitudeOfOffsetPoints)
{
    m_control->points[11].freqDelta = 0;
    m_control->points[3].freqDelta = 30000;
    m_control->points[4].freqDelta = -45000;
    m_control->points[5].freqDelta = 45000;
    m_control->points[6].freqDelta = 90000;
    m_control->points[6].pointClass = 1;  // not an offset point
    Script();
    LONG nOffset = 1;
    // Points 4 and 5 have the same magnitude, -45000 and 45000. The earlier one is kept, so a
    // later point replaces the result only with a larger magnitude. Point 6 would win with 90000
    // but belongs to another class.
    EXPECT_EQ(m_wrapper.VFCurve_GetClockBoost(&nOffset, 3, 6), 1);
    EXPECT_EQ(nOffset, -45000);
    EXPECT_EQ(m_wrapper.VFCurve_GetClockBoost(&nOffset, 6, 3), 1);  // an empty range reads 0
    EXPECT_EQ(nOffset, 0);
    nOffset = 1;
    EXPECT_EQ(m_wrapper.VFCurve_GetClockBoost(&nOffset, 250, 0xFFFFFFFF), 1);  // kept inside the arrays
    EXPECT_EQ(nOffset, 0);

    // The value is written in the driver's kHz without the multiplier; scaling is left to the
    // caller. Point 3 lies outside the range and point 6 is not an offset point, so both keep what
    // was read.
    EXPECT_EQ(m_wrapper.VFCurve_SetClockBoost(-12000, 4, 6), 1);
    const NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL& control =
        m_controlWrites->At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL>(0);
    EXPECT_EQ(control.points[3].freqDelta, 30000);
    EXPECT_EQ(control.points[4].freqDelta, -12000);
    EXPECT_EQ(control.points[5].freqDelta, -12000);
    EXPECT_EQ(control.points[6].freqDelta, 90000);
}

TEST_F(VFCurveTest, FindPoint)
{
    // Voltages are compared in whole millivolts: 830.7 counts as 830, which is point (830 - 700) /
    // 10 = 13. The next two searches fail because the range starts after that point or is empty,
    // and "not found" is 0xFFFFFFFF.
    EXPECT_EQ(m_wrapper.VFCurve_FindPoint(m_status.get(), 10, 20, 830.7f), 13);
    EXPECT_EQ(m_wrapper.VFCurve_FindPoint(m_status.get(), 14, 20, 830.0f), (LONG)0xFFFFFFFF);
    EXPECT_EQ(m_wrapper.VFCurve_FindPoint(m_status.get(), 20, 10, 830.0f), (LONG)0xFFFFFFFF);
    // The end of the range is limited to the driver's last index, so a search up to 1000 stops at
    // point 254, whose voltage is 3240 mV.
    EXPECT_EQ(m_wrapper.VFCurve_FindPoint(m_status.get(), 0, 1000, 3240.0f), 254);
    EXPECT_EQ(m_wrapper.VFCurve_FindPoint(m_status.get(), 0, 1000, -1.0f), (LONG)0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------
// Voltage, power and thermal

TEST_F(NvApiControlsTest, PowerLimitRounding)
{
    // The limit belongs to policy 0, which is deliberately the second entry; the first one has
    // another number and empty limits. Taking the first entry would give a range of zeros.
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 info = {};
    info.valid = 1;
    info.count = 2;
    info.entries[0].policyId = 3;
    info.entries[1].policyId = 0;
    info.entries[1].minPower = 50000;
    info.entries[1].defaultPower = 100000;
    info.entries[1].maxPower = 114500;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, 1, info);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientPowerPoliciesSetStatus, 1, sizeof(NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1));

    LONG nMin = 0, nMax = 0, nDefault = 0;
    ASSERT_EQ(m_wrapper.GetPowerControlRange(&nMin, &nMax, &nDefault), 1);
    // The driver counts in thousandths of a percent and the wrapper cuts them off, so 114500 is
    // shown as 114.
    EXPECT_EQ(nMin, 50);
    EXPECT_EQ(nMax, 114);
    EXPECT_EQ(nDefault, 100);

    // Asking for 114, the maximum as shown, has to write the exact 114500, since 114000 would put
    // the real maximum out of reach. 120 is limited to the maximum and 20 to the minimum of 50000,
    // while a negative request ends at the maximum.
    const struct
    {
        LONG nPercent;
        DWORD dwWritten;
    } cases[] = {{114, 114500}, {113, 113000}, {120, 114500}, {20, 50000}, {-5, 114500}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nPercent);
        writes.records.clear();
        m_wrapper.SetPowerControl(c.nPercent);
        ASSERT_EQ(writes.Count(), 1u);
        const NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1& status = writes.At<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1>(0);
        EXPECT_EQ(status.count, 1u);
        EXPECT_EQ(status.entries[0].policyId, 0u);
        EXPECT_EQ(status.entries[0].power, c.dwWritten);
    }
}

TEST_F(NvApiControlsTest, RelativeVoltageRounding)
{
    std::unique_ptr<_NV_GPU_PERF_PSTATES20_INFO_V2> pTable(new _NV_GPU_PERF_PSTATES20_INFO_V2());
    pTable->numOverVoltages = 1;
    pTable->overVoltages[0].domainId = 0;
    pTable->overVoltages[0].voltDelta = 25000;
    pTable->overVoltages[0].voltDeltaMin = 0;
    // A maximum that is not a whole number of millivolts: it reads as 99, and the rows below check
    // that the remaining 500 microvolts are not lost on writing.
    pTable->overVoltages[0].voltDeltaMax = 99500;
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_GetPstates20, 1, *pTable);
    CapturedCalls& writes = Record(NVAPI_ID_GPU_SetPstates20, 1, sizeof(_NV_GPU_PERF_PSTATES20_INFO_V2));

    EXPECT_EQ(m_wrapper.PS20_IsRelVoltageSupported(), 1);
    EXPECT_EQ(reads.At<_NV_GPU_PERF_PSTATES20_INFO_V2>(0).version, NV_GPU_PERF_PSTATES20_INFO_V2_VER);
    LONG nOffset = 0, nMax = 0;
    ASSERT_EQ(m_wrapper.PS20_GetCoreVoltageBoost(&nOffset, NULL, &nMax, NULL), 1);
    EXPECT_EQ(nOffset, 25);
    EXPECT_EQ(nMax, 99);

    // 99 writes the exact maximum of 99500, while 98 is converted plainly to 98000. Values outside
    // the range end at its bounds, so -3 gives 0. The largest positive LONG also ends at the
    // maximum, although it would overflow if multiplied by 1000 first.
    const struct
    {
        LONG nVoltage;
        LONG nWritten;
    } cases[] = {{99, 99500}, {98, 98000}, {120, 99500}, {-3, 0}, {0x7FFFFFFF, 99500}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nVoltage);
        writes.records.clear();
        EXPECT_EQ(m_wrapper.PS20_SetCoreVoltageBoost(c.nVoltage), 1);
        ASSERT_EQ(writes.Count(), 1u);
        const _NV_GPU_PERF_PSTATES20_INFO_V2& table = writes.At<_NV_GPU_PERF_PSTATES20_INFO_V2>(0);
        EXPECT_EQ(table.version, NV_GPU_PERF_PSTATES20_INFO_V2_VER);
        EXPECT_EQ(table.numOverVoltages, 1u);
        EXPECT_EQ(table.overVoltages[0].voltDelta, c.nWritten);
    }

    // Without the option the absolute base voltage entry of P-state 0 is written.
    m_wrapper.SetPS20RelVoltageControl(0);
    writes.records.clear();
    EXPECT_EQ(m_wrapper.PS20_SetCoreVoltageBoost(12), 1);
    // The write now uses the version 1 record, and 12 mV is stored as 12000 microvolts.
    const NV_GPU_PERF_PSTATES20_INFO_V1& v1 = writes.At<NV_GPU_PERF_PSTATES20_INFO_V1>(0);
    EXPECT_EQ(v1.version, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    EXPECT_EQ(v1.numBaseVoltages, 1u);
    EXPECT_EQ(v1.pstates[0].baseVoltages[0].voltDelta, 12000);
}

TEST_F(NvApiControlsTest, ThermalLimitWithItsPriorityFlag)
{
    // The policy information and status use 256 steps per degree, and the priority bit travels in
    // separate flags there. Towards the caller the wrapper packs both into one number.
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2 info = {};
    info.flags = 1;
    info.count = 1;
    info.entries[0].policyId = 1;
    info.entries[0].minTemp = 65 * 256;
    info.entries[0].maxTemp = 90 * 256;
    info.entries[0].defaultTemp = 83 * 256;
    info.entries[0].flags = NV_THERMAL_POLICY_FLAG_PRIORITY;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, 1, info);
    _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2 status = {};
    status.count = 1;
    status.entries[0].policyId = 1;
    status.entries[0].limit = 84 * 256;
    status.entries[0].flags = 1;
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, 1, status);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientThermalPoliciesSetStatus, 1, sizeof(_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2));

    LONG nMin = 0, nMax = 0, nDefault = 0, nLimit = 0;
    ASSERT_EQ(m_wrapper.GetThermalControlRange(&nMin, &nMax, &nDefault), 1);
    EXPECT_EQ(nMin, 65);
    EXPECT_EQ(nMax, 90);
    // The low word is the temperature, 0x53 = 83. The 0x10000 comes from the policy's priority
    // flag in the information. The limit read next uses another bit, 0x20000, for the priority
    // being switched on.
    EXPECT_EQ(nDefault, 0x10053);
    ASSERT_EQ(m_wrapper.GetThermalControl(&nLimit), 1);
    EXPECT_EQ(nLimit, 84 | 0x20000);
    // The status request names the information's policies.
    EXPECT_EQ(reads.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(0).count, 1u);
    EXPECT_EQ(reads.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(0).entries[0].policyId, 1u);

    // 95 is limited to the maximum of 90 while its priority bit is kept and written as flag 1.
    // Without the bit the second call writes flag 0, so a caller that leaves it out switches the
    // priority off.
    m_wrapper.SetThermalControl(95 | 0x20000);
    m_wrapper.SetThermalControl(70);
    ASSERT_EQ(writes.Count(), 2u);
    EXPECT_EQ(writes.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(0).entries[0].limit, 90 * 256);
    EXPECT_EQ(writes.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(0).entries[0].flags, 1u);
    EXPECT_EQ(writes.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(1).entries[0].limit, 70 * 256);
    EXPECT_EQ(writes.At<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2>(1).entries[0].flags, 0u);
}

TEST_F(NvApiControlsTest, VoltageDomainsAndClosestVoltage)
{
    m_wrapper.SetCaps(NVAPI_CAPS_VOLTAGE_DOMAINS_STATUS);
    NV_GPU_VOLTAGE_DOMAINS_STATUS_V1 domains = {};
    domains.count = 2;
    // Domain 0, the one reported as the current voltage, stands in the second entry so that the
    // lookup by number is tested; 1050000 microvolts read as 1050 mV.
    domains.entries[0].domainId = 2;
    domains.entries[0].volt = 900000;
    domains.entries[1].domainId = 0;
    domains.entries[1].volt = 1050000;
    Answer(NVAPI_ID_GPU_GetVoltageDomainsStatus, 1, domains);
    EXPECT_EQ(m_wrapper.GetCurrentVoltage(), 1050u);

    std::unique_ptr<NV_GPU_PERF_VOLTAGES> pVoltages(new NV_GPU_PERF_VOLTAGES());
    pVoltages->numDomains = 0xFFFF;  // bounded to the record
    pVoltages->domains[0].domainId = 0;
    pVoltages->domains[0].numValues = 3;
    pVoltages->domains[0].values[0].mvolt = 950;
    pVoltages->domains[0].values[1].mvolt = 990;
    pVoltages->domains[0].values[2].mvolt = 1010;
    Answer(NVAPI_ID_GPU_GetVoltages, 1, *pVoltages);
    // 990 and 1010 are equally far from 1000, and the one listed first is returned. A target above
    // the table gives the last value, and a domain that is absent gives 0.
    EXPECT_EQ(m_wrapper.FindClosestVoltage(1000, 0), 990u);
    EXPECT_EQ(m_wrapper.FindClosestVoltage(2000, 0), 1010u);
    EXPECT_EQ(m_wrapper.FindClosestVoltage(1000, 5), 0u);
    DWORD dwMin = 0, dwMax = 0;
    ASSERT_EQ(m_wrapper.GetVoltageRange(0, &dwMin, &dwMax), 1);
    EXPECT_EQ(dwMin, 950u);
    EXPECT_EQ(dwMax, 1010u);
}

TEST_F(NvApiControlsTest, RelativePowerPrefersTheNormalizedChannel)
{
    NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1 topology = {};
    // The two channels differ enough to show which one was used: 61200 on channel 1 reads as 61
    // and 55900 on channel 0 as 55. Channel 1 is preferred until the normalized option is switched
    // off.
    topology.count = 2;
    topology.entries[0].channelId = 0;
    topology.entries[0].power = 55900;
    topology.entries[1].channelId = 1;
    topology.entries[1].power = 61200;
    Answer(NVAPI_ID_GPU_ClientPowerTopologyGetStatus, 1, topology);
    LONG nPower = 0;
    ASSERT_EQ(m_wrapper.GetRelPower(&nPower), 1);
    EXPECT_EQ(nPower, 61);
    m_wrapper.SetNormalizedTotalPowerMonitoring(0);
    ASSERT_EQ(m_wrapper.GetRelPower(&nPower), 1);
    EXPECT_EQ(nPower, 55);
    EXPECT_EQ(m_wrapper.GetAbsPower(&nPower), 0);  // no power monitor
}

// ---------------------------------------------------------------------------------------
// Fans

class FanCurveTest : public NvApiControlsTest
{
protected:
    // Curve support has one capability bit per fan, starting at fan 0, so the shifted bit stands
    // for fan 1. Fans 0 and 1 are supported here and fan 2 is not.
    void SetUp() override
    {
        NvApiControlsTest::SetUp();
        m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS | NVAPI_CAPS_FAN_CONTROL_EX | NVAPI_CAPS_FAN_CURVE_0 |
                          (NVAPI_CAPS_FAN_CURVE_0 << 1));
    }
    // Only fan 1 gets a full-scale speed. With 0 a fan's curve can be expressed by level alone;
    // otherwise its RPM values can be converted to percent.
    void ScriptInfo(DWORD dwFullScale)
    {
        std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_INFO_V1> pInfo(new NV_GPU_CLIENT_FAN_COOLERS_INFO_V1());
        pInfo->supported = 1;
        pInfo->count = 2;
        pInfo->coolers[1].fullScaleRpm = dwFullScale;
        Answer(NVAPI_ID_GPU_ClientFanCoolersGetInfo, 1, *pInfo);
    }
};

TEST_F(FanCurveTest, ReadConvertsByFullScaleOrLevel)
{
    // The same point gives two answers depending on the source. The level 0x8000 of 0x10000 is 50
    // %, and 2250 of 3000 RPM is 75 %, so the full-scale speed takes precedence when it is known.
    const struct
    {
        DWORD dwFullScale;
        float fPercent;
    } cases[] = {{0, 50.0f}, {3000, 75.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwFullScale);
        FakeNvApi::Reset();
        ScriptInfo(c.dwFullScale);
        NV_GPU_FAN_CURVE record = {};
        record.fans[1].points[0].temp = 0x3C00;
        record.fans[1].points[0].level = 0x8000;
        record.fans[1].points[0].speed = 2250;
        record.fans[1].points[1].temp = 0x4B80;  // 75.5 degrees
        record.fans[1].points[2].temp = 0x5000;
        CapturedCalls& reads = Answer(NVAPI_ID_GPU_FanCurveGetControl, 1, record);

        CFanSpeedCurve curve;
        // A node already in the curve must be gone after the read: the count below is 3 for the
        // three driver points, not 4.
        curve.AddNode(10.0f, 10.0f);
        ASSERT_EQ(m_wrapper.FanCurve_GetCurve(1, &curve, 1), 1);
        // The last argument of 1 asks for the default curve, which the wrapper requests by setting
        // a flag in the record it sends.
        EXPECT_EQ(reads.At<NV_GPU_FAN_CURVE>(0).flags & NV_FAN_CURVE_FLAG_DEFAULT, (DWORD)NV_FAN_CURVE_FLAG_DEFAULT);
        float fTemperature = 0, fPercent = 0;
        ASSERT_EQ((int)curve.GetCount(), 3);
        ASSERT_TRUE(curve.GetNode(0, fTemperature, fPercent));
        EXPECT_FLOAT_EQ(fTemperature, 60.0f);
        EXPECT_FLOAT_EQ(fPercent, c.fPercent);
        ASSERT_TRUE(curve.GetNode(1, fTemperature, fPercent));
        EXPECT_FLOAT_EQ(fTemperature, 75.5f);
    }
}

TEST_F(FanCurveTest, WriteRaisesEqualTemperaturesAndScalesLevelAndSpeed)
{
    ScriptInfo(3000);
    NV_GPU_FAN_CURVE current = {};
    current.fans[0].points[0].temp = 0x1234;  // another fan's curve stays
    Answer(NVAPI_ID_GPU_FanCurveGetControl, 1, current);
    CapturedCalls& writes = Record(NVAPI_ID_GPU_FanCurveSetControl, 1, sizeof(NV_GPU_FAN_CURVE));
    CFanSpeedCurve curve;
    // Two nodes share 60 degrees. The second is written one degree higher, 0x3D00 for 61, so that
    // temperatures rise from point to point.
    curve.AddNode(60.0f, 30.0f);
    curve.AddNode(60.0f, 50.0f);
    curve.AddNode(80.0f, 100.0f);
    ASSERT_EQ(m_wrapper.FanCurve_SetCurve(1, &curve, 0), 1);
    ASSERT_EQ(writes.Count(), 1u);
    const NV_GPU_FAN_CURVE& written = writes.At<NV_GPU_FAN_CURVE>(0);
    const LONG temps[] = {0x3C00, 0x3D00, 0x5000};
    // A level is the percentage of 65536 cut to a whole number: 30 % is 19660.8 and becomes 19660.
    // The speeds are the same percentages of the 3000 RPM full scale, so both forms of a point
    // agree.
    const DWORD levels[] = {19660, 32768, 65536};
    const DWORD speeds[] = {900, 1500, 3000};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_EQ(written.fans[1].points[k].temp, temps[k]);
        EXPECT_EQ(written.fans[1].points[k].level, levels[k]);
        EXPECT_EQ(written.fans[1].points[k].speed, speeds[k]);
    }
    // The write sends the record that was read with only the chosen fan changed; starting from an
    // empty record would erase the other fan's curve.
    EXPECT_EQ(written.fans[0].points[0].temp, 0x1234);
    EXPECT_EQ(written.flags & NV_FAN_CURVE_FLAG_DEFAULT, 0u);
}

TEST_F(FanCurveTest, NullCurveWritesTheDefaultCurveBackAndUnsupportedFansAreRefused)
{
    ScriptInfo(0);
    NV_GPU_FAN_CURVE defaults = {};
    defaults.fans[1].points[2].temp = 0x5500;
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_FanCurveGetControl, 1, defaults);
    CapturedCalls& writes = Record(NVAPI_ID_GPU_FanCurveSetControl, 1, sizeof(NV_GPU_FAN_CURVE));
    // A null curve means "back to default": the default curve is requested with the flag and then
    // written. The same marked point, 0x5500, has to appear in the write.
    ASSERT_EQ(m_wrapper.FanCurve_SetCurve(1, NULL, 0), 1);
    EXPECT_EQ(reads.At<NV_GPU_FAN_CURVE>(0).flags & NV_FAN_CURVE_FLAG_DEFAULT, (DWORD)NV_FAN_CURVE_FLAG_DEFAULT);
    EXPECT_EQ(writes.At<NV_GPU_FAN_CURVE>(0).fans[1].points[2].temp, 0x5500);

    CFanSpeedCurve curve;
    // Fan 2 has no capability bit, and -1 and 7 are not valid fans here. Each is refused before a
    // write, so the log still holds the single one from above.
    EXPECT_EQ(m_wrapper.FanCurve_SetCurve(2, &curve, 0), 0);
    EXPECT_EQ(m_wrapper.FanCurve_GetCurve(-1, &curve, 0), 0);
    EXPECT_EQ(m_wrapper.FanCurve_GetCurve(7, &curve, 0), 0);
    EXPECT_EQ(writes.Count(), 1u);
}

class ClientCoolerTest : public NvApiControlsTest
{
protected:
    // The control record is the state before each test: fan 0 manual at 40 %, fan 1 automatic. It
    // is kept as a member so that a test can install it when it needs it.
    void SetUp() override
    {
        NvApiControlsTest::SetUp();
        m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS);
        m_control.reset(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1());
        m_control->count = 2;
        m_control->coolers[0].level = 40;
        m_control->coolers[0].flags = NV_CLIENT_FAN_COOLER_CONTROL_MANUAL;
        m_control->coolers[1].level = 0;
    }
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> m_control;
};

TEST_F(ClientCoolerTest, SetFanSpeedRefusesFansOutsideTheDriversRangeAndReportsTheWrite)
{
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetControl, 1, *m_control);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientFanCoolersSetControl, 1, sizeof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1), {0, -1});

    // Three ways of being out of range: above the four fans the wrapper handles, above the count
    // the driver reports, and a negative number other than -1, which stands for all fans. None of
    // them may reach the driver.
    EXPECT_EQ(m_wrapper.SetFanSpeed(4, 50), 0);
    EXPECT_EQ(m_wrapper.SetFanSpeed(2, 50), 0);  // the driver has two coolers
    EXPECT_EQ(m_wrapper.SetFanSpeed(-2, 50), 0);
    EXPECT_EQ(writes.Count(), 0u);

    EXPECT_EQ(m_wrapper.SetFanSpeed(1, 70), 1);
    ASSERT_EQ(writes.Count(), 1u);
    const NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& written = writes.At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(0);
    // Fan 0 keeps its 40 % because the wrapper changes fan 1 in the record it has just read and
    // sends the whole record back.
    EXPECT_EQ(written.coolers[0].level, 40u);
    EXPECT_EQ(written.coolers[1].level, 70u);
    EXPECT_EQ(written.coolers[1].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, (DWORD)NV_CLIENT_FAN_COOLER_CONTROL_MANUAL);

    // A write the driver refuses is reported.
    EXPECT_EQ(m_wrapper.SetFanSpeed(-1, 0xFFFFFFFF), 0);
    // A speed of 0xFFFFFFFF asks for automatic control. For all fans it clears the manual flag and
    // the level, as fan 0's former 40 % shows. The log has this record although the call was
    // answered with a failure.
    const NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& automatic = writes.At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(1);
    EXPECT_EQ(automatic.coolers[0].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, 0u);
    EXPECT_EQ(automatic.coolers[0].level, 0u);
    EXPECT_EQ(automatic.coolers[1].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, 0u);
}

TEST_F(ClientCoolerTest, StatusCorrectionsOfOlderDriversWithExtendedFanControl)
{
    m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS | NVAPI_CAPS_FAN_CONTROL_EX);
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pStatus(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1());
    pStatus->count = 2;
    pStatus->coolers[0].level = 33;
    pStatus->coolers[0].rpm = 1500;
    pStatus->coolers[0].minLevel = 30;
    pStatus->coolers[0].maxLevel = 90;
    pStatus->coolers[1].level = 25;
    pStatus->coolers[1].rpm = 0;
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetStatus, 1, *pStatus);
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetControl, 1, *m_control);

    // The change comes with version 45700. Below it the status record is corrected: fan 0 takes
    // the manual level of 40 from the control record, fan 1 is automatic and stands still and so
    // reads 0, and the range becomes 0 to 100. From 45700 on the status values are passed through.
    const struct
    {
        DWORD dwVersion;
        DWORD dwLevel0, dwLevel1, dwMin0, dwMax0;
    } cases[] = {{45699, 40, 0, 0, 100}, {45700, 33, 25, 30, 90}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwVersion);
        m_wrapper.SetVersion(c.dwVersion);
        DWORD dwPercent[4] = {0, 0, 0, 0}, dwRpm[4] = {0, 0, 0, 0};
        ASSERT_EQ(m_wrapper.GetFanSpeed(&dwPercent[0], &dwRpm[0], &dwPercent[1], &dwRpm[1], &dwPercent[2], &dwRpm[2],
                                        &dwPercent[3], &dwRpm[3]),
                  1);
        EXPECT_EQ(dwPercent[0], c.dwLevel0);
        EXPECT_EQ(dwPercent[1], c.dwLevel1);
        EXPECT_EQ(dwRpm[0], 1500u);
        DWORD dwMin = 7, dwMax = 7;
        ASSERT_EQ(m_wrapper.GetFanSpeedRange(&dwMin, &dwMax, NULL, NULL, NULL, NULL, NULL, NULL), 1);
        EXPECT_EQ(dwMin, c.dwMin0);
        EXPECT_EQ(dwMax, c.dwMax0);
    }
    EXPECT_EQ(m_wrapper.GetFanCount(), 2u);
    // The control record decides: fan 0 has the manual flag and fan 1 has not. Fan 2 is beyond the
    // count of two and gives 0, so a 0 does not prove manual control.
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), 0);
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(1), 1);
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(2), 0);
}

// One legacy cooler at 35 % (range 30 to 100, 1800 RPM) under dwPolicy; default policy 32.
std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> MakeLegacyCoolerSettings(DWORD dwPolicy)
{
    // The record says 1800 RPM and marks its tachometer as present; the separate tachometer call
    // in the tests says 1234. The two numbers differ so that a reading shows its source.
    std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> pSettings(new NV_GPU_GETCOOLER_SETTINGS_V4());
    pSettings->count = 1;
    pSettings->cooler[0].currentLevel = 35;
    pSettings->cooler[0].currentMinLevel = 30;
    pSettings->cooler[0].currentMaxLevel = 100;
    pSettings->cooler[0].currentPolicy = dwPolicy;
    pSettings->cooler[0].defaultPolicy = 32;
    pSettings->cooler[0].tachometerRpm = 1800;
    pSettings->cooler[0].tachometerPresent = 1;
    return pSettings;
}

class LegacyCoolerTest : public NvApiControlsTest
{
protected:
    void Script(DWORD dwPolicy)
    {
        m_reads = &Answer(NVAPI_ID_GPU_GetCoolerSettings, 2, *MakeLegacyCoolerSettings(dwPolicy));
        m_writes = &Record(NVAPI_ID_GPU_SetCoolerLevels, 2, sizeof(NV_GPU_SETCOOLER_LEVEL_V2));
        DWORD dwTach = 1234;
        FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetTachReading, 1, dwTach);
    }
    CapturedCalls* m_reads = nullptr;
    CapturedCalls* m_writes = nullptr;
};

TEST_F(LegacyCoolerTest, FanSpeedReadsTheRecordFormOfTheDriverVersion)
{
    Script(NV_COOLER_POLICY_MANUAL);
    // Two limits decide the form of the record. The first row uses the old form, the second the
    // usual one, and from version 29500 the form with a tachometer is requested. In that last form
    // the RPM comes from the record, 1800; before it, from the separate call, 1234.
    const struct
    {
        DWORD dwVersion, dwRecordVersion, dwRpm;
    } cases[] = {{17999, NV_GPU_GETCOOLER_SETTINGS_VER_OLD, 1234},
                 {29499, NV_GPU_GETCOOLER_SETTINGS_VER, 1234},
                 {29500, NV_GPU_GETCOOLER_SETTINGS_VER_TACH, 1800}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwVersion);
        m_reads->records.clear();
        m_wrapper.SetVersion(c.dwVersion);
        DWORD dwPercent = 0, dwRpm = 0;
        ASSERT_EQ(m_wrapper.GetFanSpeed(&dwPercent, &dwRpm, NULL, NULL, NULL, NULL, NULL, NULL), 1);
        EXPECT_EQ(dwPercent, 35u);
        EXPECT_EQ(dwRpm, c.dwRpm);
        ASSERT_EQ(m_reads->Count(), 1u);
        EXPECT_EQ(m_reads->At<NV_GPU_GETCOOLER_SETTINGS_V4>(0).version, c.dwRecordVersion);
    }
}

TEST_F(LegacyCoolerTest, SetFanSpeedTakesTheFanOverFirstUnderAutomaticPolicy)
{
    Script(32);
    // The record reports a single cooler, so fan 1 does not exist and nothing is written for it.
    EXPECT_EQ(m_wrapper.SetFanSpeed(1, 40), 0);
    EXPECT_EQ(m_wrapper.SetFanSpeed(0, 40), 1);
    ASSERT_EQ(m_writes->Count(), 2u);
    // The first write repeats the present level of 35 under manual policy and the second sets 40.
    // Under automatic policy the fan is thus taken over at its running speed before it is changed.
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(0).cooler[0].currentLevel, 35u);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(0).cooler[0].currentPolicy, (DWORD)NV_COOLER_POLICY_MANUAL);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(1).cooler[0].currentLevel, 40u);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(1).version, NV_GPU_SETCOOLER_LEVEL_V2_VER);
    // Still automatic, because the fake keeps answering with the scripted policy 32 and the writes
    // do not alter its settings.
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), 1);

    // Automatic: the driver's restore, else level 0 with the default policy.
    FakeNvApi::SetStatus(NVAPI_ID_GPU_RestoreCoolerSettings, -1);
    // The refused restore leads to a level write with the default policy. That write succeeds, so
    // the call as a whole does too.
    EXPECT_EQ(m_wrapper.SetFanSpeed(0, 0xFFFFFFFF), 1);
    ASSERT_EQ(m_writes->Count(), 3u);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(2).cooler[0].currentLevel, 0u);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(2).cooler[0].currentPolicy, 32u);
}

TEST_F(LegacyCoolerTest, ManualPolicyWritesOnce)
{
    Script(NV_COOLER_POLICY_MANUAL);
    // -1 addresses all fans, here the single one. The policy is already manual, so the step that
    // takes the fan over is left out and one write is enough.
    EXPECT_EQ(m_wrapper.SetFanSpeed(-1, 55), 1);
    ASSERT_EQ(m_writes->Count(), 1u);
    EXPECT_EQ(m_writes->At<NV_GPU_SETCOOLER_LEVEL_V2>(0).cooler[0].currentLevel, 55u);
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), 0);
}

// ---------------------------------------------------------------------------------------
// Cooler record version words: a driver may take either of two words for the legacy
// cooler settings and for the client cooler control record, and refuses the other.

struct COOLER_WORDS
{
    const char* pszName;
    DWORD dwSettings;  // the one word the fake accepts for the cooler settings
    DWORD dwControl;   // and for the client cooler control record (read and write)
};

// GoogleTest uses this operator to print a parameter, so a failing case is reported by its name
// and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const COOLER_WORDS& words)
{
    return os << words.pszName;
}

const COOLER_WORDS kUsualWords = {"usual", NV_GPU_GETCOOLER_SETTINGS_VER, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER};
const COOLER_WORDS kAlternativeWords = {"alternative", NV_GPU_GETCOOLER_SETTINGS_VER_ALT,
                                        NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER_ALT};
// A word that differs from both the wrapper tries, so each read is refused and the failure path is
// reached.
const COOLER_WORDS kNoWords = {"neither", 0x7FFF0000, 0x7FFF0000};

class CoolerWordsTest : public NvApiControlsTest
{
protected:
    // The legacy cooler of MakeLegacyCoolerSettings under automatic policy 32, on a driver
    // of the 968-byte settings form.
    void ScriptLegacy(const COOLER_WORDS& words)
    {
        // Without the client cooler capability the wrapper uses the legacy calls. Version 29499 is
        // the last one before the tachometer form, so the two words under test are the ones in
        // question and the RPM comes from the separate call.
        m_wrapper.SetCaps(0);
        m_wrapper.SetVersion(29499);
        m_settingsReads = &Answer(NVAPI_ID_GPU_GetCoolerSettings, 2, *MakeLegacyCoolerSettings(32));
        m_levelWrites = &Record(NVAPI_ID_GPU_SetCoolerLevels, 2, sizeof(NV_GPU_SETCOOLER_LEVEL_V2));
        FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetTachReading, 1, (DWORD)1234);
        FakeNvApi::SetAcceptedVersion(NVAPI_ID_GPU_GetCoolerSettings, 2, words.dwSettings);
        m_settingsReads->records.clear();  // the logs outlive a Restart
        m_levelWrites->records.clear();
    }
    // Two client coolers: fan 0 manual at 40 %, fan 1 automatic; an older driver with
    // extended fan control, whose status readings take the control record's levels.
    void ScriptClient(const COOLER_WORDS& words)
    {
        m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS | NVAPI_CAPS_FAN_CONTROL_EX);
        // Below version 45700 and with extended fan control, GetFanSpeed has to consult the
        // control record as well. That makes the accepted control word matter for readings and not
        // only for writes.
        m_wrapper.SetVersion(45699);
        std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> pControl(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1());
        pControl->count = 2;
        pControl->coolers[0].level = 40;
        pControl->coolers[0].flags = NV_CLIENT_FAN_COOLER_CONTROL_MANUAL;
        m_controlReads = &Answer(NVAPI_ID_GPU_ClientFanCoolersGetControl, 1, *pControl);
        m_controlWrites =
            &Record(NVAPI_ID_GPU_ClientFanCoolersSetControl, 1, sizeof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1));
        std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pStatus(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1());
        pStatus->count = 2;
        pStatus->coolers[0].rpm = 1500;
        // The status levels 33 and 25 are what the driver would show uncorrected. The control
        // record has 40 and 0, so a result tells which record was used.
        pStatus->coolers[0].level = 33;
        pStatus->coolers[1].level = 25;
        Answer(NVAPI_ID_GPU_ClientFanCoolersGetStatus, 1, *pStatus);
        FakeNvApi::SetAcceptedVersion(NVAPI_ID_GPU_ClientFanCoolersGetControl, 1, words.dwControl);
        FakeNvApi::SetAcceptedVersion(NVAPI_ID_GPU_ClientFanCoolersSetControl, 1, words.dwControl);
        m_controlReads->records.clear();
        m_controlWrites->records.clear();
    }
    // A fresh wrapper and fake (nothing remembered, nothing scripted).
    void Restart()
    {
        // The order matters: the wrapper is shut down while the old fake is still set up, then the
        // fake is emptied, and only then is the wrapper started again. SetUpGpus gives it two
        // GPUs, the first one selected, and driver version 50000, which the Script functions
        // replace.
        m_wrapper.Uninit();
        FakeNvApi::Reset();
        ASSERT_EQ(m_wrapper.Init(), 1);
        m_wrapper.SetUpGpus(2, 0, 50000);
    }
    // Counts the calls made, including the refused ones, while the logs hold only the requests the
    // fake accepted. The difference between the two is the number of refused words.
    static DWORD SettingsCalls() { return FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetCoolerSettings); }
    static DWORD ControlCalls() { return FakeNvApi::GetCallCount(NVAPI_ID_GPU_ClientFanCoolersGetControl); }

    CapturedCalls* m_settingsReads = nullptr;
    CapturedCalls* m_levelWrites = nullptr;
    CapturedCalls* m_controlReads = nullptr;
    CapturedCalls* m_controlWrites = nullptr;
};

// The same readings and writes whichever of the two words the driver takes.
class CoolerWordsBehaviourTest : public CoolerWordsTest, public ::testing::WithParamInterface<COOLER_WORDS>
{
};

TEST_P(CoolerWordsBehaviourTest, LegacyCoolerRangePolicyAndControl)
{
    const COOLER_WORDS& words = GetParam();
    ScriptLegacy(words);

    // The 7s are values the driver does not report, so an output that was not filled would be
    // noticed.
    DWORD dwMin = 7, dwMax = 7;
    ASSERT_EQ(m_wrapper.GetFanSpeedRange(&dwMin, &dwMax, NULL, NULL, NULL, NULL, NULL, NULL), 1);
    EXPECT_EQ(dwMin, 30u);
    EXPECT_EQ(dwMax, 100u);
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), 1);
    DWORD dwPercent = 0, dwRpm = 0;
    ASSERT_EQ(m_wrapper.GetFanSpeed(&dwPercent, &dwRpm, NULL, NULL, NULL, NULL, NULL, NULL), 1);
    EXPECT_EQ(dwPercent, 35u);
    EXPECT_EQ(dwRpm, 1234u);

    // Manual: the fan is taken over at its level, then set.
    ASSERT_EQ(m_wrapper.SetFanSpeed(0, 60), 1);
    ASSERT_EQ(m_levelWrites->Count(), 2u);
    EXPECT_EQ(m_levelWrites->At<NV_GPU_SETCOOLER_LEVEL_V2>(0).cooler[0].currentLevel, 35u);
    EXPECT_EQ(m_levelWrites->At<NV_GPU_SETCOOLER_LEVEL_V2>(1).cooler[0].currentLevel, 60u);
    EXPECT_EQ(m_levelWrites->At<NV_GPU_SETCOOLER_LEVEL_V2>(1).cooler[0].currentPolicy,
              (DWORD)NV_COOLER_POLICY_MANUAL);
    // The driver's own restore works here, so it is called once and the fallback of writing level
    // 0 with the default policy is not needed.
    ASSERT_EQ(m_wrapper.SetFanSpeed(0, 0xFFFFFFFF), 1);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_RestoreCoolerSettings), 1u);

    // Every read the driver answered carried its word; only the first read was refused
    // once when the word is the alternative one.
    ASSERT_EQ(m_settingsReads->Count(), 5u);
    for (size_t i = 0; i < m_settingsReads->Count(); i++)
        EXPECT_EQ(m_settingsReads->At<NV_GPU_GETCOOLER_SETTINGS_V4>(i).version, words.dwSettings) << i;
    // The five operations above make five accepted reads. With the alternative word one refused
    // attempt comes first, and the word is remembered from then on, giving six calls.
    EXPECT_EQ(SettingsCalls(), words.dwSettings == NV_GPU_GETCOOLER_SETTINGS_VER ? 5u : 6u);
}

TEST_P(CoolerWordsBehaviourTest, ClientCoolerStateCorrectionsAndControl)
{
    const COOLER_WORDS& words = GetParam();
    ScriptClient(words);

    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), 0);
    EXPECT_EQ(m_wrapper.IsAutoFanSpeed(1), 1);
    DWORD dwPercent[4] = {7, 7, 7, 7}, dwRpm[4] = {0, 0, 0, 0};
    ASSERT_EQ(m_wrapper.GetFanSpeed(&dwPercent[0], &dwRpm[0], &dwPercent[1], &dwRpm[1], NULL, NULL, NULL, NULL), 1);
    EXPECT_EQ(dwPercent[0], 40u);  // the control record's manual level
    EXPECT_EQ(dwPercent[1], 0u);   // automatic and standing
    EXPECT_EQ(dwRpm[0], 1500u);

    // One manual write for fan 1 and one automatic write for all fans. Both go through the same
    // path of reading the record, changing it and sending it back, so both depend on the accepted
    // word.
    ASSERT_EQ(m_wrapper.SetFanSpeed(1, 70), 1);
    ASSERT_EQ(m_wrapper.SetFanSpeed(-1, 0xFFFFFFFF), 1);
    ASSERT_EQ(m_controlWrites->Count(), 2u);
    const NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& manual = m_controlWrites->At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(0);
    EXPECT_EQ(manual.version, words.dwControl);  // written back under the word it was read with
    EXPECT_EQ(manual.count, 2u);
    EXPECT_EQ(manual.coolers[0].level, 40u);
    EXPECT_EQ(manual.coolers[1].level, 70u);
    EXPECT_EQ(manual.coolers[1].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, (DWORD)NV_CLIENT_FAN_COOLER_CONTROL_MANUAL);
    // The reserved bytes after the fields must be sent as zeros and not as leftovers of the
    // buffer.
    const BYTE tail[4] = {0, 0, 0, 0};
    EXPECT_EQ(memcmp(manual.reserved2, tail, sizeof(tail)), 0);  // zero beyond the fields
    const NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& automatic = m_controlWrites->At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(1);
    EXPECT_EQ(automatic.coolers[0].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, 0u);
    EXPECT_EQ(automatic.coolers[1].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, 0u);

    // Two reads per write: the count, then the record to change.
    ASSERT_EQ(m_controlReads->Count(), 7u);
    for (size_t i = 0; i < m_controlReads->Count(); i++)
        EXPECT_EQ(m_controlReads->At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(i).version, words.dwControl) << i;
    // Three readings and two writes with two reads each make 3 + 4 = 7 calls, plus one refused
    // attempt when the driver takes the alternative word.
    EXPECT_EQ(ControlCalls(), words.dwControl == NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER ? 7u : 8u);
}

// The set with neither word is left out, because these tests expect every operation to succeed;
// the next test covers it.
INSTANTIATE_TEST_SUITE_P(EitherWord, CoolerWordsBehaviourTest, ::testing::Values(kUsualWords, kAlternativeWords));

// One call when the usual word is taken; two the first time and one afterwards when only
// the alternative is; when neither is, the failure value and nothing written.
TEST_F(CoolerWordsTest, CallsPerReadAndTheFailureWhenNeitherWordIsTaken)
{
    // The call counts show the memory at work: a remembered alternative word costs 2 and then 1,
    // while a driver that takes neither word is asked with both again on each read.
    const struct
    {
        COOLER_WORDS words;
        DWORD dwFirstCalls, dwLaterCalls;
        int bTaken;
    } cases[] = {{kUsualWords, 1, 1, 1}, {kAlternativeWords, 2, 1, 1}, {kNoWords, 2, 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.words.pszName);
        // Without a fresh wrapper a word learnt in the previous row would still be remembered and
        // the first read would cost one call less.
        Restart();
        ScriptLegacy(c.words);
        DWORD dwMin = 7, dwMax = 7;
        EXPECT_EQ(m_wrapper.GetFanSpeedRange(&dwMin, &dwMax, NULL, NULL, NULL, NULL, NULL, NULL), c.bTaken);
        EXPECT_EQ(SettingsCalls(), c.dwFirstCalls);
        // The scripted cooler is automatic, so the answer is 1 when the record can be read. When
        // it cannot, the answer is 0, the same as for a manual fan.
        EXPECT_EQ(m_wrapper.IsAutoFanSpeed(0), c.bTaken);
        EXPECT_EQ(SettingsCalls(), c.dwFirstCalls + c.dwLaterCalls);
        EXPECT_EQ(m_wrapper.SetFanSpeed(0, 60), c.bTaken);
        // On failure the outputs keep the 7 they started with, so a caller must look at the return
        // value before using them.
        EXPECT_EQ(dwMin, c.bTaken ? 30u : 7u);
        EXPECT_EQ(dwMax, c.bTaken ? 100u : 7u);
        EXPECT_EQ(m_levelWrites->Count(), c.bTaken ? 2u : 0u);

        Restart();
        ScriptClient(c.words);
        DWORD dwLevel = 7;
        int bAuto = 7;
        // Asks for fan 0 alone; the first pointer and the outputs of the other fans are null,
        // which the wrapper accepts.
        EXPECT_EQ(m_wrapper.ClientFanCoolers_GetControl(m_wrapper.GetGpuHandle(), NULL, &dwLevel, &bAuto, NULL, NULL,
                                                        NULL, NULL, NULL, NULL),
                  c.bTaken);
        EXPECT_EQ(ControlCalls(), c.dwFirstCalls);
        EXPECT_EQ(m_wrapper.IsAutoFanSpeed(1), c.bTaken);
        EXPECT_EQ(ControlCalls(), c.dwFirstCalls + c.dwLaterCalls);
        EXPECT_EQ(m_wrapper.SetFanSpeed(0, 60), c.bTaken);
        EXPECT_EQ(dwLevel, c.bTaken ? 40u : 7u);
        EXPECT_EQ(bAuto, c.bTaken ? 0 : 7);
        EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_ClientFanCoolersSetControl), c.bTaken ? 1u : 0u);
    }
}

// The word taken is remembered per GPU and only under the driver version it was learnt
// with; Uninit forgets it.
TEST_F(CoolerWordsTest, TheWordTakenIsRememberedPerGpuUntilTheDriverChanges)
{
    Restart();
    ScriptLegacy(kAlternativeWords);
    // Returns how many driver calls one successful range read takes. 2 means that the usual word
    // was refused first, and 1 that the right word was already known.
    auto ReadCost = [this]() {
        DWORD dwBefore = SettingsCalls();
        DWORD dwMin = 0, dwMax = 0;
        EXPECT_EQ(m_wrapper.GetFanSpeedRange(&dwMin, &dwMax, NULL, NULL, NULL, NULL, NULL, NULL), 1);
        EXPECT_EQ(dwMax, 100u);
        return SettingsCalls() - dwBefore;
    };
    EXPECT_EQ(ReadCost(), 2u);
    EXPECT_EQ(ReadCost(), 1u);

    ASSERT_EQ(m_wrapper.SelectGpu(1), 1);  // another GPU learns for itself
    EXPECT_EQ(ReadCost(), 2u);
    EXPECT_EQ(ReadCost(), 1u);
    // Back on GPU 0 a single call is enough: what GPU 1 learnt in between did not replace the word
    // of GPU 0.
    ASSERT_EQ(m_wrapper.SelectGpu(0), 1);
    EXPECT_EQ(ReadCost(), 1u);

    m_wrapper.SetVersion(29000);  // another driver
    EXPECT_EQ(ReadCost(), 2u);
    EXPECT_EQ(ReadCost(), 1u);

    // The version is set to 29000 again, the same as just before, so the second call that is
    // needed now is due to Uninit and not to a changed driver.
    m_wrapper.Uninit();
    ASSERT_EQ(m_wrapper.Init(), 1);
    m_wrapper.SetUpGpus(2, 0, 29000);
    EXPECT_EQ(ReadCost(), 2u);
}

// ---------------------------------------------------------------------------------------
// I2C, displays, frame-rate limit

TEST_F(NvApiControlsTest, I2CRecordByDriverVersionAndBus)
{
    // Bus 1 is sent as display mask 1 << 1 = 2 with the DDC flag. Buses 3 and 4 have no mask, and
    // only bus 4 on version 30100 or later names a port. Below 30100 the old record form is used,
    // with the speed given as 40 in the older field.
    const struct
    {
        DWORD dwVersion;
        BYTE bBus;
        DWORD dwRecord, dwMask;
        BYTE bDdc;
        DWORD dwSpeed;
        BYTE bPort;
        DWORD dwPortSet;
    } cases[] = {
        {30100, 1, NV_I2C_INFO_VER, 2, 1, 0xFFFF, 0, 0},
        {30100, 4, NV_I2C_INFO_VER, 0, 0, 0xFFFF, 1, 1},
        {30100, 3, NV_I2C_INFO_VER, 0, 0, 0xFFFF, 0, 0},
        {30099, 1, NV_I2C_INFO_VER_OLD, 2, 1, 40, 0, 0},
        {30099, 4, NV_I2C_INFO_VER_OLD, 0, 0, 40, 0, 0},
    };
    CapturedCalls& reads = Record(NVAPI_ID_I2CReadEx, 1, sizeof(NV_I2C_INFO_V3));
    // The first write succeeds and the second fails, for the two write-and-read calls at the end
    // of the test.
    CapturedCalls& exts = Record(NVAPI_ID_I2CWriteEx, 2, sizeof(NV_I2C_INFO_EX), {0, -1});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dwVersion << " bus " << (int)c.bBus);
        reads.records.clear();
        m_wrapper.SetVersion(c.dwVersion);
        BYTE bData[2] = {0, 0};
        EXPECT_EQ(m_wrapper.I2CRead(c.bBus, 0x20, 0x8B, bData, 2), 1);
        ASSERT_EQ(reads.Count(), 1u);
        const NV_I2C_INFO_V3& info = reads.At<NV_I2C_INFO_V3>(0);
        EXPECT_EQ(info.version, c.dwRecord);
        EXPECT_EQ(info.displayMask, c.dwMask);
        EXPECT_EQ(info.bIsDDCPort, c.bDdc);
        // The device address is shifted left by one for the driver, so 0x20 is sent as 0x40.
        // Callers pass the unshifted 7-bit address.
        EXPECT_EQ(info.i2cDevAddress, 0x40);
        EXPECT_EQ(info.regAddrSize, 1u);
        // The record points at the caller's own buffer, so the driver writes the data there
        // directly and the buffer has to stay valid during the call.
        EXPECT_EQ(info.pbData, bData);
        EXPECT_EQ(info.cbSize, 2u);
        EXPECT_EQ(info.i2cSpeed, c.dwSpeed);
        EXPECT_EQ(info.i2cSpeedKhz, 0u);
        EXPECT_EQ(info.portId, c.bPort);
        EXPECT_EQ(info.bIsPortIdSet, c.dwPortSet);
    }

    // Write-and-read: no register, the write first; a failed write ends it.
    reads.records.clear();
    BYTE bOut[1] = {0x8B}, bIn[2] = {0, 0};
    EXPECT_EQ(m_wrapper.I2CWriteAndRead(2, 0x30, bOut, 1, bIn, 2), 1);
    ASSERT_EQ(reads.Count(), 1u);
    EXPECT_EQ(reads.At<NV_I2C_INFO_V3>(0).pbI2cRegAddress, nullptr);
    EXPECT_EQ(reads.At<NV_I2C_INFO_V3>(0).regAddrSize, 0u);
    EXPECT_EQ(reads.At<NV_I2C_INFO_V3>(0).pbData, bIn);
    EXPECT_EQ(exts.At<NV_I2C_INFO_EX>(0).reserved[0], 0u);
    EXPECT_EQ(m_wrapper.I2CWriteAndRead(2, 0x30, bOut, 1, bIn, 2), 0);
    // The failed write stopped the operation, so no second read was logged. Reading after a failed
    // write would return data for a register that was not selected.
    EXPECT_EQ(reads.Count(), 1u);
    EXPECT_EQ(m_wrapper.I2CGetBusNum(), 5u);
}

TEST_F(NvApiControlsTest, FramerateLimitWrittenReadAndDeleted)
{
    // A store for one setting: the three handlers below set it, delete it and read it. They
    // capture these locals by reference, so they may be called only while this test is running.
    DWORD dwStored = 0;
    int bStored = 0;
    Handle(NVAPI_ID_DRS_SetSetting, [&](const UINT_PTR* args) {
        const NVDRS_SETTING* p = reinterpret_cast<const NVDRS_SETTING*>(args[2]);
        EXPECT_EQ(p->version, NVDRS_SETTING_VER);
        EXPECT_EQ(p->settingId, NVAPI_SETTING_ID_FRAMERATE_LIMIT);
        EXPECT_EQ(p->settingType, (DWORD)NVDRS_DWORD_TYPE);
        dwStored = p->currentValue;
        bStored = 1;
        return 0;
    });
    Handle(NVAPI_ID_DRS_DeleteProfileSetting, [&](const UINT_PTR* args) {
        EXPECT_EQ((DWORD)args[2], NVAPI_SETTING_ID_FRAMERATE_LIMIT);
        bStored = 0;
        return 0;
    });
    Handle(NVAPI_ID_DRS_GetSetting, [&](const UINT_PTR* args) {
        EXPECT_EQ((DWORD)args[2], NVAPI_SETTING_ID_FRAMERATE_LIMIT);
        // While nothing is stored the fake refuses the read, and the wrapper reports that as a
        // limit of 0.
        if (!bStored)
            return -160;
        reinterpret_cast<NVDRS_SETTING*>(args[3])->currentValue = dwStored;
        return 0;
    });

    m_wrapper.SetFramerateLimit(60);
    // The limit in frames per second is in the low bits, 60 = 0x3C, and the wrapper adds the high
    // bits 0xF0000000. Reading returns the stored word with those bits, not the plain number.
    EXPECT_EQ(dwStored, 0xF000003Cu);
    EXPECT_EQ(m_wrapper.GetFramerateLimit(), 0xF000003Cu);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_DRS_SaveSettings), 1u);

    // 0 and the first value that no longer fits in 16 bits both delete the setting. A valid limit
    // is written first each time, so that there is something to delete.
    for (DWORD dwLimit : {0u, 0x10000u})
    {
        m_wrapper.SetFramerateLimit(60);
        m_wrapper.SetFramerateLimit(dwLimit);
        EXPECT_EQ(bStored, 0) << dwLimit;
        EXPECT_EQ(m_wrapper.GetFramerateLimit(), 0u);
    }
    // Every session that was created is destroyed.
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_DRS_CreateSession), FakeNvApi::GetCallCount(NVAPI_ID_DRS_DestroySession));

    // Nothing is saved after a refused set; no session means nothing is asked.
    DWORD dwSaves = FakeNvApi::GetCallCount(NVAPI_ID_DRS_SaveSettings);
    // The session can be created but its settings cannot be loaded. The wrapper must then not
    // save, because it would be saving a profile it has not read.
    FakeNvApi::SetStatus(NVAPI_ID_DRS_LoadSettings, -1);
    m_wrapper.SetFramerateLimit(30);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_DRS_SaveSettings), dwSaves);
    FakeNvApi::SetStatus(NVAPI_ID_DRS_CreateSession, -1);
    DWORD dwDestroys = FakeNvApi::GetCallCount(NVAPI_ID_DRS_DestroySession);
    // Without a session the read gives 0, and the unchanged destroy count shows that no attempt is
    // made to destroy a session that was not created.
    EXPECT_EQ(m_wrapper.GetFramerateLimit(), 0u);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_DRS_DestroySession), dwDestroys);

    // Support: the setting is among the available ones.
    Handle(NVAPI_ID_DRS_EnumAvailableSettingIds, [](const UINT_PTR* args) {
        DWORD* pIds = reinterpret_cast<DWORD*>(args[0]);
        // The count is both input and output: the wrapper passes the capacity of its array and the
        // handler returns the number of entries it filled.
        EXPECT_EQ(*reinterpret_cast<DWORD*>(args[1]), (DWORD)NVAPI_MAX_SETTING_IDS);
        pIds[0] = 1;
        pIds[1] = NVAPI_SETTING_ID_FRAMERATE_LIMIT;
        *reinterpret_cast<DWORD*>(args[1]) = 2;
        return 0;
    });
    EXPECT_EQ(m_wrapper.IsFramerateLimitControlSupported(), 1);
}

class DisplayTest : public NvApiControlsTest
{
protected:
    // n connected displays (ids 0x1000 + i) and one timing for all.
    void Script(DWORD dwDisplays, WORD wHTotal, WORD wVTotal, DWORD dwPclk)
    {
        // Answers both uses of the call. With a null array only the count is returned; with an
        // array the entries are filled up to the capacity passed in, so a count above that
        // capacity does not write past the caller's array.
        Handle(NVAPI_ID_GPU_GetConnectedDisplayIds, [dwDisplays](const UINT_PTR* args) {
            NV_GPU_DISPLAYIDS* pIds = reinterpret_cast<NV_GPU_DISPLAYIDS*>(args[1]);
            DWORD* pCount = reinterpret_cast<DWORD*>(args[2]);
            if (pIds)
                for (DWORD i = 0; i < *pCount && i < dwDisplays; i++)
                {
                    EXPECT_EQ(pIds[i].version, NV_GPU_DISPLAYIDS_VER);
                    pIds[i].displayId = 0x1000 + i;
                }
            *pCount = dwDisplays;  // a driver may report more than it was asked for
            return 0;
        });
        Handle(NVAPI_ID_DISP_GetTiming, [wHTotal, wVTotal, dwPclk](const UINT_PTR* args) {
            const NV_TIMING_INPUT* pInput = reinterpret_cast<const NV_TIMING_INPUT*>(args[1]);
            EXPECT_EQ(pInput->version, NV_TIMING_INPUT_VER);
            EXPECT_FLOAT_EQ(pInput->rr, 60.0f);
            NV_TIMING* pTiming = reinterpret_cast<NV_TIMING*>(args[2]);
            pTiming->HVisible = 1920;
            pTiming->VVisible = 1080;
            pTiming->HTotal = wHTotal;
            pTiming->VTotal = wVTotal;
            pTiming->pclk = dwPclk;
            return 0;
        });
    }
};

TEST_F(DisplayTest, RefreshRateArithmetic)
{
    // The rate is the pixel clock divided by the total pixels of a frame: 2200 * 1125 is 2475000,
    // and 148500000 / 2475000 is 60. A zero total gives 0 where a division would fail.
    const struct
    {
        WORD wHTotal, wVTotal;
        DWORD dwPixelClock, dwRate;
    } cases[] = {{2200, 1125, 148500, 60}, {2200, 1125, 297000, 120}, {0, 1125, 148500, 0}, {2200, 0, 148500, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wHTotal << "x" << c.wVTotal);
        FakeNvApi::Reset();
        Script(2, c.wHTotal, c.wVTotal, 14850);
        EXPECT_EQ(m_wrapper.CalcRefreshRate(1, c.dwPixelClock), c.dwRate);
    }
    // The timing holds the pixel clock in units of 10 kHz, so 14850 is reported as 148500 kHz.
    // Displays are addressed by index, and with two of them index 2 gives 0.
    EXPECT_EQ(m_wrapper.GetPixelClock(1, 0), 148500u);
    EXPECT_EQ(m_wrapper.GetPixelClock(2, 0), 0u);
    EXPECT_EQ(m_wrapper.SetPixelClock(0, 148500), 0);

    NV_CUSTOM_DISPLAY custom;
    ASSERT_EQ(m_wrapper.GetCustomDisplay(0x1000, &custom, 0), NVAPI_OK);
    EXPECT_EQ(custom.width, 1920u);
    EXPECT_EQ(custom.height, 1080u);
    EXPECT_EQ(custom.depth, 32u);
    EXPECT_EQ(custom.colorFormat, 21u);
    custom.timing.pclk = 14850;
    EXPECT_EQ(m_wrapper.CalcRefreshRate(&custom), 0u);  // zero totals from the last case
}

TEST_F(DisplayTest, ConnectedDisplaysAreCappedAt128)
{
    Script(300, 2200, 1125, 14850);
    // Eight entries more than the wrapper may fill, all set to a marker. Entry 128 must still hold
    // it, although the fake claims to have 300 displays.
    std::vector<DWORD> ids(NVAPI_MAX_DISPLAYS + 8, 0xAAAAAAAA);
    DWORD dwCount = 0;
    ASSERT_EQ(m_wrapper.GetConnectedDisplays(ids.data(), &dwCount), 0u);
    EXPECT_EQ(dwCount, 128u);
    EXPECT_EQ(ids[127], 0x1000u + 127);
    EXPECT_EQ(ids[128], 0xAAAAAAAAu);
    EXPECT_EQ(m_wrapper.GetPixelClock(127, 0), 148500u);
    EXPECT_EQ(m_wrapper.GetPixelClock(128, 0), 0u);

    // The handler is removed so that the plain failure status set next is what the wrapper
    // receives. The failed call returns 0xFFFFFFFF and leaves the count as it was.
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetConnectedDisplayIds, NULL, NULL);
    FakeNvApi::SetStatus(NVAPI_ID_GPU_GetConnectedDisplayIds, -1);
    dwCount = 5;
    EXPECT_EQ(m_wrapper.GetConnectedDisplays(ids.data(), &dwCount), 0xFFFFFFFFu);
    EXPECT_EQ(dwCount, 5u);
}
// ---------------------------------------------------------------------------------------
// The per-GPU object over the shared wrapper

class PerGpuControlsTest : public NvApiControlsTest
{
protected:
    // The object is bound to GPU 1 while the wrapper has GPU 0 selected. Every operation therefore
    // has to switch, and a missing restore shows as a selection of 1.
    void SetUp() override
    {
        NvApiControlsTest::SetUp();
        m_wrapper.SetUpGpus(2, 0, 50000);
        m_gpu.Init(&m_wrapper, 1);
    }
    CHALImplementationNVAPI m_gpu;
};

TEST_F(PerGpuControlsTest, OperationsRunOnTheirGpuAndRestoreTheSelection)
{
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 info = {};
    info.valid = 1;
    info.count = 1;
    info.entries[0].maxPower = 120000;
    info.entries[0].defaultPower = 100000;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, 1, info);
    NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1 status = {};
    status.count = 1;
    status.entries[0].power = 87000;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetStatus, 1, status);

    ASSERT_EQ(m_wrapper.GetSelectedGpu(), 0u);
    EXPECT_EQ(m_gpu.GetPowerLimit(), 87);
    EXPECT_EQ(m_gpu.GetPowerLimitMax(), 120);
    EXPECT_EQ(m_gpu.GetDefaultPowerLimit(), 100);
    EXPECT_EQ(m_gpu.IsPowerLimitControlSupported(), 1);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
    // Goes through the whole call log and checks the handle of each power information request. A
    // correct value alone would not prove the right GPU, because the fake answers the same for
    // both.
    FAKENVAPI_CALL call = {};
    DWORD dwPowerCalls = 0;
    for (DWORD i = 0; FakeNvApi::GetCall(i, &call); i++)
    {
        if (call.dwId != NVAPI_ID_GPU_ClientPowerPoliciesGetInfo)
            continue;
        dwPowerCalls++;
        EXPECT_EQ(call.args[0], (UINT_PTR)CControlsTestWrapper::Handle(1));
    }
    EXPECT_GE(dwPowerCalls, 3u);

    // Without a curve the curve operations ask nothing.
    DWORD dwCalls = FakeNvApi::GetTotalCallCount();
    VOLTAGE_FREQUENCY_CURVE_DESC desc = {};
    // The fixture has not given the wrapper the curve capability here, so both operations end with
    // 0 before they reach the driver.
    EXPECT_EQ(m_gpu.GetVoltageFrequencyCurve(&desc), 0);
    EXPECT_EQ(m_gpu.SetVoltageFrequencyCurve(&desc), 0);
    EXPECT_EQ(FakeNvApi::GetTotalCallCount(), dwCalls);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}

TEST_F(PerGpuControlsTest, ActivePerfLimitsAreHandedOutOncePerBit)
{
    NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1 status = {};
    // Bits 2 and 3 are active. A fetch holds all bits, and asking for one uses up that bit alone,
    // which the read counts below follow step by step.
    status.activeMask = 0x0C;  // limits 2 and 3
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_PerfPoliciesGetStatus, 1, status);

    EXPECT_EQ(m_gpu.IsPerfLimitActive(3), 1);
    EXPECT_EQ(reads.Count(), 1u);
    EXPECT_EQ(m_gpu.IsPerfLimitActive(2), 1);  // another bit: the same fetch
    EXPECT_EQ(m_gpu.IsPerfLimitActive(0), 0);
    EXPECT_EQ(reads.Count(), 1u);
    EXPECT_EQ(m_gpu.IsPerfLimitActive(3), 1);  // handed out: fetched anew
    EXPECT_EQ(reads.Count(), 2u);

    // Limit numbers are taken modulo 32 like the wrapper's policy numbers: 35 is bit 3,
    // just handed out (fetched anew); 0xFFFFFFFF is bit 31, not yet handed out.
    EXPECT_EQ(m_gpu.IsPerfLimitActive(35), 1);
    EXPECT_EQ(reads.Count(), 3u);
    EXPECT_EQ(m_gpu.IsPerfLimitActive(0xFFFFFFFF), 0);
    EXPECT_EQ(reads.Count(), 3u);
    // The mask request reads the driver each time and does not use the bits still waiting from an
    // earlier fetch.
    EXPECT_EQ(m_gpu.GetActivePerfLimitsMask(), 0x0Cu);
    EXPECT_EQ(reads.Count(), 4u);  // not cached
}

TEST_F(PerGpuControlsTest, FanReadingsAreHandedOutOnce)
{
    m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS);
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pStatus(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1());
    pStatus->count = 1;
    pStatus->coolers[0].level = 48;
    pStatus->coolers[0].rpm = 1700;
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_ClientFanCoolersGetStatus, 1, *pStatus);

    DWORD dwPercent = 0, dwRpm = 0;
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwPercent), 1);
    ASSERT_EQ(m_gpu.GetFanSpeedRPM(0, &dwRpm), 1);
    EXPECT_EQ(dwPercent, 48u);
    EXPECT_EQ(dwRpm, 1700u);
    EXPECT_EQ(reads.Count(), 1u);  // one fetch for the group
    // The percentage of fan 0 has been used up, so the same request fetches again; RPM and
    // percentage are tracked separately.
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwPercent), 1);
    EXPECT_EQ(reads.Count(), 2u);  // handed out: fetched anew

    // A fan the driver does not report.
    EXPECT_EQ(m_gpu.GetFanSpeed(1, &dwPercent), 0);
    // A missing fan is reported differently by the two operations: the percentage request returns
    // 0, while the RPM request returns 1 and leaves the output alone. The 7 makes that visible.
    dwRpm = 7;
    EXPECT_EQ(m_gpu.GetFanSpeedRPM(2, &dwRpm), 1);
    EXPECT_EQ(dwRpm, 7u);
    EXPECT_EQ(m_gpu.GetFanSpeed(4, &dwPercent), 0);
    EXPECT_EQ(m_gpu.IsFirmwareFanSpeedCurveSupported(4), 0);
    EXPECT_EQ(m_gpu.IsAutoFanControlSupported(0), 1);
}

TEST_F(PerGpuControlsTest, CoreVoltageOffsetOfCurveGpusIsAPercentage)
{
    m_wrapper.SetCaps(NVAPI_CAPS_VF_CURVE);
    NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1 control = {};
    control.percent = 25;
    Answer(NVAPI_ID_GPU_ClientVoltageRailsGetControl, 1, control);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientVoltageRailsSetControl, 1, sizeof(NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1));
    NV_GPU_CLIENT_VOLTAGE_RAILS_STATUS_V1 rail = {};
    rail.rails[0].volt = 1043750;
    Answer(NVAPI_ID_GPU_ClientVoltageRailsGetStatus, 1, rail);

    // Curve GPUs take the voltage offset in percent with a fixed range of 0 to 100, marked by unit
    // 1, and not in millivolts. Reading and writing go through the voltage rail records without
    // conversion.
    EXPECT_EQ(m_gpu.VDDC_GetVoltageBoostUnits(), 1u);
    EXPECT_EQ(m_gpu.VDDC_IsVoltageBoostControlSupported(), 1);
    EXPECT_EQ(m_gpu.VDDC_GetVoltageBoost(), 25);
    EXPECT_EQ(m_gpu.VDDC_GetVoltageBoostMin(), 0);
    EXPECT_EQ(m_gpu.VDDC_GetVoltageBoostMax(), 100);
    m_gpu.VDDC_SetVoltageBoost(60);
    ASSERT_EQ(writes.Count(), 1u);
    EXPECT_EQ(writes.At<NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1>(0).percent, 60);
    EXPECT_EQ(writes.At<NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1>(0).version, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1_VER);
    // The rail's 1043750 microvolts are cut to whole millivolts, not rounded up to 1044.
    EXPECT_EQ(m_gpu.VDDC_GetCurrentVoltage(), 1043u);
    EXPECT_EQ(m_gpu.VDDC_IsVoltageReportingSupported(), 1);
}

// Limits, offsets and fan ranges come from readings that hand out several values at once:
// each operation hands out its own one, and a failed reading gives 0.
TEST_F(PerGpuControlsTest, RangeOperationsHandOutTheirOwnPartOfTheReading)
{
    m_wrapper.SetCaps(NVAPI_CAPS_PSTATES20 | NVAPI_CAPS_CLIENT_FAN_COOLERS);
    // Minimum, default and maximum differ in each of the records below, so an operation that
    // returns its neighbour's value fails its row.
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 power = {};
    power.valid = 1;
    power.count = 1;
    power.entries[0].minPower = 50000;
    power.entries[0].defaultPower = 100000;
    power.entries[0].maxPower = 120000;
    Answer(NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, 1, power);
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2 thermal = {};
    thermal.flags = 1;
    thermal.count = 1;
    thermal.entries[0].policyId = NV_THERMAL_POLICY_ID_LIMIT;
    thermal.entries[0].minTemp = 65 * 256;
    thermal.entries[0].defaultTemp = 83 * 256;
    thermal.entries[0].maxTemp = 91 * 256;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, 1, thermal);
    _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2 thermalStatus = {};
    thermalStatus.count = 1;
    thermalStatus.entries[0].policyId = NV_THERMAL_POLICY_ID_LIMIT;
    thermalStatus.entries[0].limit = 87 * 256;
    Answer(NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, 1, thermalStatus);
    std::unique_ptr<_NV_GPU_PERF_PSTATES20_INFO_V2> pPstates(new _NV_GPU_PERF_PSTATES20_INFO_V2());
    pPstates->numOverVoltages = 1;
    pPstates->overVoltages[0].domainId = NV_VOLTAGE_DOMAIN_CORE;
    pPstates->overVoltages[0].voltDelta = 25000;
    pPstates->overVoltages[0].voltDeltaMin = -50000;
    pPstates->overVoltages[0].voltDeltaMax = 100000;
    Answer(NVAPI_ID_GPU_GetPstates20, 1, *pPstates);
    std::unique_ptr<NV_GPU_PERF_VOLTAGES> pVoltages(new NV_GPU_PERF_VOLTAGES());
    pVoltages->numDomains = 1;
    pVoltages->domains[0].domainId = NV_VOLTAGE_DOMAIN_CORE;
    pVoltages->domains[0].numValues = 3;
    // The voltages are not in order: the lowest is in the middle. Minimum and maximum have to be
    // searched for, since taking the first and last entry would give 950 as the minimum.
    pVoltages->domains[0].values[0].mvolt = 950;
    pVoltages->domains[0].values[1].mvolt = 800;
    pVoltages->domains[0].values[2].mvolt = 1100;
    Answer(NVAPI_ID_GPU_GetVoltages, 1, *pVoltages);
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pFans(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1());
    pFans->count = 2;
    pFans->coolers[0].minLevel = 20;
    pFans->coolers[0].maxLevel = 90;
    pFans->coolers[1].minLevel = 30;
    pFans->coolers[1].maxLevel = 100;
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetStatus, 1, *pFans);

    // The operations run while the table is being built, from top to bottom, and only their
    // results are kept. The check for failing reads therefore has to call them again further down.
    struct
    {
        const char* szName;
        LONG nValue;
        LONG nExpected;
    } cases[] = {
        {"power min", m_gpu.GetPowerLimitMin(), 50},
        {"power max", m_gpu.GetPowerLimitMax(), 120},
        {"power default", m_gpu.GetDefaultPowerLimit(), 100},
        {"thermal", m_gpu.GetThermalLimit(), 87},
        {"thermal min", m_gpu.GetThermalLimitMin(), 65},
        {"thermal max", m_gpu.GetThermalLimitMax(), 91},
        {"thermal default", m_gpu.GetDefaultThermalLimit(), 83},
        {"voltage offset", m_gpu.VDDC_GetVoltageBoost(), 25},
        {"voltage offset min", m_gpu.VDDC_GetVoltageBoostMin(), -50},
        {"voltage offset max", m_gpu.VDDC_GetVoltageBoostMax(), 100},
        {"voltage offset default", m_gpu.VDDC_GetDefaultVoltageBoost(), 0},
        {"voltage min", (LONG)m_gpu.VDDC_GetVoltageMin(), 800},
        {"voltage max", (LONG)m_gpu.VDDC_GetVoltageMax(), 1100},
        {"fan 0 min", (LONG)m_gpu.GetFanSpeedMin(0), 20},
        {"fan 0 max", (LONG)m_gpu.GetFanSpeedMax(0), 90},
        {"fan 1 min", (LONG)m_gpu.GetFanSpeedMin(1), 30},
        {"fan 1 max", (LONG)m_gpu.GetFanSpeedMax(1), 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nValue, c.nExpected) << c.szName;
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);

    // Readings the driver refuses.
    for (DWORD dwId : {NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, NVAPI_ID_GPU_GetPstates20, NVAPI_ID_GPU_GetVoltages,
                       NVAPI_ID_GPU_ClientFanCoolersGetStatus})
        Handle(dwId, [](const UINT_PTR*) { return -1; });
    // The values were read successfully just before, so the zeros also show that the earlier
    // readings are not reused when the driver refuses.
    EXPECT_EQ(m_gpu.GetThermalLimit(), 0);
    EXPECT_EQ(m_gpu.GetThermalLimitMax(), 0);
    EXPECT_EQ(m_gpu.VDDC_GetVoltageBoostMin(), 0);
    EXPECT_EQ(m_gpu.VDDC_GetVoltageMax(), 0u);
    EXPECT_EQ(m_gpu.GetFanSpeedMax(1), 0u);
}
}  // namespace

namespace
{
// Clock offsets of a curve GPU: one offset over the graphics or memory point range, the
// graphics one in multiples of the curve multiplier (2 here) in the driver's records.
TEST_F(PerGpuControlsTest, ClockOffsetsOfCurveGpusGoThroughThePointRanges)
{
    m_wrapper.SetCaps(NVAPI_CAPS_VF_CURVE);
    std::unique_ptr<NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO> pDomains(new NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO());
    pDomains->presentMask = 0x3;
    pDomains->domain[0].domainType = NVAPI_CLOCK_DOMAIN_GRAPHICS;
    pDomains->domain[0].firstPoint = 10;
    pDomains->domain[0].lastPoint = 12;
    pDomains->domain[0].offsetMin = -200000;
    pDomains->domain[0].offsetMax = 400000;
    pDomains->domain[1].domainType = NVAPI_CLOCK_DOMAIN_MEMORY;
    pDomains->domain[1].firstPoint = 20;
    pDomains->domain[1].lastPoint = 20;
    pDomains->domain[1].offsetMin = -100000;
    pDomains->domain[1].offsetMax = 300000;
    Answer(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, 1, *pDomains);
    NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO info = {};
    Answer(NVAPI_ID_GPU_ClockClientClkVfPointsGetInfo, 1, info);
    std::unique_ptr<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL> pControl(new NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL());
    // Only one of the three graphics points carries an offset. The reading takes the largest in
    // the range, 200000, and divides it by the multiplier.
    pControl->points[11].freqDelta = 200000;
    pControl->points[20].freqDelta = 500000;
    Answer(NVAPI_ID_GPU_ClockClientClkVfPointsGetControl, 1, *pControl);
    CapturedCalls& writes = Record(NVAPI_ID_GPU_ClockClientClkVfPointsSetControl, 1,
                                   sizeof(NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL));

    EXPECT_EQ(m_gpu.IsCoreClockBoostControlSupported(), 1);
    EXPECT_EQ(m_gpu.IsMemoryClockBoostControlSupported(), 1);
    EXPECT_EQ(m_gpu.GetCoreClockBoost(), 100000);  // divided by the multiplier
    EXPECT_EQ(m_gpu.GetMemoryClockBoost(), 500000);
    // The bounds are passed on as the driver gives them, without the division that the graphics
    // offset itself goes through.
    EXPECT_EQ(m_gpu.GetCoreClockBoostMin(), -200000);
    EXPECT_EQ(m_gpu.GetCoreClockBoostMax(), 400000);
    EXPECT_EQ(m_gpu.GetMemoryClockBoostMin(), -100000);
    EXPECT_EQ(m_gpu.GetMemoryClockBoostMax(), 300000);
    EXPECT_EQ(m_gpu.GetDefaultCoreClockBoost(), 0);
    EXPECT_EQ(m_gpu.GetDefaultMemoryClockBoost(), 0);

    // The graphics offset is multiplied by 2 and written to points 10 to 12, and the memory offset
    // is written as it is to point 20. These are two separate writes, graphics first.
    m_gpu.SetClockBoost(50000, -1000);
    ASSERT_EQ(writes.Count(), 2u);
    const NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL& graphics = writes.At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL>(0);
    EXPECT_EQ(graphics.points[10].freqDelta, 100000);
    EXPECT_EQ(graphics.points[12].freqDelta, 100000);
    EXPECT_EQ(graphics.points[13].freqDelta, 0);
    const NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL& memory = writes.At<NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL>(1);
    EXPECT_EQ(memory.points[20].freqDelta, -1000);
    // The memory write starts from a new read of the record, and the fake still answers with its
    // scripted offsets. That is why 200000 stands here and not the 100000 just written.
    EXPECT_EQ(memory.points[11].freqDelta, 200000);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);

    // An empty graphics range (last point 0) offers no core offset.
    pDomains->domain[0].lastPoint = 0;
    Answer(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, 1, *pDomains);
    EXPECT_EQ(m_gpu.IsCoreClockBoostControlSupported(), 0);
    EXPECT_EQ(m_gpu.GetCoreClockBoost(), 0);

    // Unreadable ranges: nothing is read or written.
    FakeNvApi::SetHandler(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, NULL, NULL);
    FakeNvApi::SetStatus(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, -1);
    EXPECT_EQ(m_gpu.IsMemoryClockBoostControlSupported(), 0);
    EXPECT_EQ(m_gpu.GetCoreClockBoostMax(), 0);
    // SetClockBoost returns nothing, so the unchanged number of writes is the sign that it gave up
    // when the point ranges could not be read.
    m_gpu.SetClockBoost(50000, -1000);
    EXPECT_EQ(writes.Count(), 2u);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}

// Clock offset ranges of a GPU without a curve: the performance-state table's entries of
// performance state 0, each bound of each domain its own.
TEST_F(PerGpuControlsTest, ClockOffsetRangesOfTableGpusComeFromTheFirstPerformanceState)
{
    m_wrapper.SetCaps(NVAPI_CAPS_PSTATES20);
    std::unique_ptr<NV_GPU_PERF_PSTATES20_INFO_V1> pTable(new NV_GPU_PERF_PSTATES20_INFO_V1());
    pTable->numPstates = 1;
    pTable->numClocks = 2;
    // Memory is listed before graphics, so the entries have to be found by their domain number and
    // not by position.
    pTable->pstates[0].clocks[0].domainId = NVAPI_CLOCK_DOMAIN_MEMORY;
    pTable->pstates[0].clocks[0].freqDeltaMin = -300000;
    pTable->pstates[0].clocks[0].freqDeltaMax = 700000;
    pTable->pstates[0].clocks[1].domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
    pTable->pstates[0].clocks[1].freqDeltaMin = -150000;
    pTable->pstates[0].clocks[1].freqDeltaMax = 250000;
    Answer(NVAPI_ID_GPU_GetPstates20, 1, *pTable);

    // The table holds the methods and not their results, so the same rows can be run again after
    // the driver starts refusing.
    struct
    {
        const char* szName;
        LONG (CHALImplementationNVAPI::*pfnGet)();
        LONG nExpected;
    } cases[] = {
        {"core min", &CHALImplementationNVAPI::GetCoreClockBoostMin, -150000},
        {"core max", &CHALImplementationNVAPI::GetCoreClockBoostMax, 250000},
        {"memory min", &CHALImplementationNVAPI::GetMemoryClockBoostMin, -300000},
        {"memory max", &CHALImplementationNVAPI::GetMemoryClockBoostMax, 700000},
    };
    for (const auto& c : cases)
        EXPECT_EQ((m_gpu.*c.pfnGet)(), c.nExpected) << c.szName;
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);

    // A table the driver refuses gives no range.
    Handle(NVAPI_ID_GPU_GetPstates20, [](const UINT_PTR*) { return -1; });
    // All four bounds must fall back to 0, which also shows that the values from the first pass
    // are not kept.
    for (const auto& c : cases)
        EXPECT_EQ((m_gpu.*c.pfnGet)(), 0) << c.szName;
}
}  // namespace

namespace
{
// Whether another thread, waiting up to dwWait ms, finds the NVIDIA I2C mutex held (0 when
// it does not exist). Other test processes may take it briefly: a probe for "free" waits.
int IsNvI2CMutexHeld(DWORD dwWait)
{
    // The probe has to come from another thread: a Windows mutex can be taken again by the thread
    // that owns it, so a test from the calling thread would find it free.
    return IsNamedMutexHeldElsewhere("Global\\Access_NV_I2C", dwWait);
}

// Fan, temperature and I2C calls reach the driver under the cross-process mutex; other
// calls do not take it, and it is free again once a call returns.
TEST_F(PerGpuControlsTest, FanTemperatureAndI2CCallsRunUnderTheNvI2CMutex)
{
    m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS);
    std::map<DWORD, int> held;
    const DWORD ids[] = {NVAPI_ID_GPU_ClientFanCoolersGetStatus, NVAPI_ID_GPU_GetThermalSettings, NVAPI_ID_I2CReadEx,
                         NVAPI_ID_GPU_ClientPowerPoliciesGetInfo};
    for (DWORD dwId : ids)
    {
        // -1 means that the handler has not run, which keeps a call that never reached the driver
        // apart from one that ran without the mutex.
        held[dwId] = -1;
        // The calls expected to hold the mutex are probed without waiting, as the holder is
        // blocked in the handler. The power call expects it free, so the probe waits up to 5
        // seconds for another process to let go.
        const DWORD dwWait = dwId == NVAPI_ID_GPU_ClientPowerPoliciesGetInfo ? 5000 : 0;
        Handle(dwId, [dwId, dwWait, &held](const UINT_PTR*) -> int {
            held[dwId] = IsNvI2CMutexHeld(dwWait);
            return 0;
        });
    }

    // One operation for each scripted driver call. The handlers fill no data, so the results are
    // ignored and only the state of the mutex during the call counts.
    DWORD dwPercent = 0;
    m_gpu.GetFanSpeed(0, &dwPercent);
    LONG nGpu = 0;
    m_gpu.GetTemperatures(&nGpu, NULL, NULL);
    BYTE bData = 0;
    m_gpu.I2CRead(3, 0x20, 0x00, &bData, 1);
    m_gpu.GetPowerLimit();

    EXPECT_EQ(held[NVAPI_ID_GPU_ClientFanCoolersGetStatus], 1);
    EXPECT_EQ(held[NVAPI_ID_GPU_GetThermalSettings], 1);
    EXPECT_EQ(held[NVAPI_ID_I2CReadEx], 1);
    EXPECT_EQ(held[NVAPI_ID_GPU_ClientPowerPoliciesGetInfo], 0);
    EXPECT_EQ(IsNvI2CMutexHeld(5000), 0);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}
}  // namespace

namespace
{
// Usage readings are fetched as a group and each value is handed out once.
TEST_F(PerGpuControlsTest, UsageReadingsAreHandedOutOncePerFetch)
{
    NV_GPU_DYNAMIC_PSTATES_INFO_EX usage = {};
    // Three different percentages tie each request to its entry. The fourth entry stays marked as
    // not present, so the bus usage has no value.
    const DWORD percents[] = {35, 12, 4};  // graphics, frame buffer, video; no bus entry
    for (DWORD i = 0; i < 3; i++)
    {
        usage.utilization[i].present = 1;
        usage.utilization[i].percentage = percents[i];
    }
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_GetDynamicPstatesInfoEx, 1, usage);

    EXPECT_EQ(m_gpu.GetGpuUsage(), 35u);
    EXPECT_EQ(reads.Count(), 1u);
    EXPECT_EQ(m_gpu.GetFbUsage(), 12u);  // from the same fetch
    EXPECT_EQ(reads.Count(), 1u);
    EXPECT_EQ(m_gpu.GetGpuUsage(), 35u);  // handed out before: fetched anew
    EXPECT_EQ(reads.Count(), 2u);
    EXPECT_EQ(m_gpu.IsGpuUsageReportingSupported(), 1);  // consumes the value
    EXPECT_EQ(reads.Count(), 3u);
    // The video value is still waiting, so this makes no call. The two bus requests that follow
    // account for reads four and five.
    EXPECT_EQ(m_gpu.GetVidUsage(), 4u);
    EXPECT_EQ(m_gpu.GetBusUsage(), 0xFFFFFFFFu);  // no bus interface entry
    EXPECT_EQ(m_gpu.IsBusUsageReportingSupported(), 0);
    EXPECT_EQ(reads.At<NV_GPU_DYNAMIC_PSTATES_INFO_EX>(0).version, NV_GPU_DYNAMIC_PSTATES_INFO_EX_VER);
    EXPECT_EQ(reads.Count(), 5u);  // the bus value is never cached, so each request asks again
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}

// Video memory usage from the driver's memory information; an answer without the current
// available memory turns the driver road off for good.
TEST_F(PerGpuControlsTest, VideoMemoryUsageFromTheDriverUntilItGivesNone)
{
    NV_DISPLAY_DRIVER_MEMORY_INFO_V3 memory = {};
    memory.dedicatedVideoMemory = 8000000;
    memory.curAvailableDedicatedVideoMemory = 6500000;
    CapturedCalls& reads = Answer(NVAPI_ID_GPU_GetMemoryInfo, 1, memory);

    // Usage is the dedicated memory minus what is available now: 8000000 - 6500000 = 1500000. The
    // support query asks the driver once more, which gives the second read.
    EXPECT_EQ(m_gpu.GetVideomemoryUsage(), 1500000u);
    EXPECT_EQ(m_gpu.IsVideomemoryUsageReportingSupported(), 1);
    ASSERT_EQ(reads.Count(), 2u);
    EXPECT_EQ(reads.At<NV_DISPLAY_DRIVER_MEMORY_INFO_V3>(0).version, NV_DISPLAY_DRIVER_MEMORY_INFO_VER_2);

    // A driver below 185.00 answers version 1: no current available memory.
    m_wrapper.SetVersion(18000);
    EXPECT_EQ(m_gpu.GetVideomemoryUsage(), 0xFFFFFFFFu);
    ASSERT_EQ(reads.Count(), 3u);
    EXPECT_EQ(reads.At<NV_DISPLAY_DRIVER_MEMORY_INFO_V3>(2).version, NV_DISPLAY_DRIVER_MEMORY_INFO_VER_1);
    // Returning to a driver version that worked before does not bring the reading back: the object
    // remembers the failure and makes no further call.
    m_wrapper.SetVersion(50000);
    EXPECT_EQ(m_gpu.GetVideomemoryUsage(), 0xFFFFFFFFu);
    EXPECT_EQ(reads.Count(), 3u);  // not asked again
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}

// A manual speed of 0xFFFFFFFF keeps the current speed: fan 0's (or fan 1's) percent is
// written back under manual control; other fans are refused without a write.
TEST_F(PerGpuControlsTest, ManualSpeedWithoutAValueKeepsTheCurrentSpeed)
{
    m_wrapper.SetCaps(NVAPI_CAPS_CLIENT_FAN_COOLERS);
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pStatus(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1());
    // The two levels differ so that a write shows whose speed was taken over.
    pStatus->count = 2;
    pStatus->coolers[0].level = 48;
    pStatus->coolers[1].level = 61;
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetStatus, 1, *pStatus);
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> pControl(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1());
    pControl->count = 2;
    Answer(NVAPI_ID_GPU_ClientFanCoolersGetControl, 1, *pControl);
    CapturedCalls& writes =
        Record(NVAPI_ID_GPU_ClientFanCoolersSetControl, 1, sizeof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1));

    EXPECT_EQ(m_gpu.SetFanSpeed(2, FALSE, 0xFFFFFFFF, 0), 0);
    EXPECT_EQ(writes.Count(), 0u);

    // For all fans the speed of fan 0 is used, so fan 1 is also set to 48 although it was running
    // at 61.
    EXPECT_EQ(m_gpu.SetFanSpeed(-1, FALSE, 0xFFFFFFFF, 0), 1);
    ASSERT_EQ(writes.Count(), 1u);
    const NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& all = writes.At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(0);
    for (DWORD i = 0; i < 2; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.coolers[i].level, 48u);
        EXPECT_EQ(all.coolers[i].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL, (DWORD)NV_CLIENT_FAN_COOLER_CONTROL_MANUAL);
    }

    // A single fan keeps its own speed, 61 for fan 1.
    EXPECT_EQ(m_gpu.SetFanSpeed(1, FALSE, 0xFFFFFFFF, 0), 1);
    ASSERT_EQ(writes.Count(), 2u);
    EXPECT_EQ(writes.At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(1).coolers[1].level, 61u);

    // The 30 is ignored under automatic control, and only the cleared manual flag is of interest.
    EXPECT_EQ(m_gpu.SetFanSpeed(0, TRUE, 30, 0), 1);  // automatic: the speed is not used
    ASSERT_EQ(writes.Count(), 3u);
    EXPECT_EQ(writes.At<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1>(2).coolers[0].flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL,
              0u);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
}
}  // namespace

namespace
{
// A low-level hardware interface that logs its I2C calls.
class CLoggingI2CHwInterface : public CLowLevelHwInterface
{
public:
    // Unusual numbers for the read speed and the number of buses, so they cannot be mistaken for
    // the driver's five buses or its speeds.
    DWORD I2CGetReadSpeed() override { return 77; }
    DWORD I2CGetBusNum() override { return 9; }
    int I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed, DWORD dwBus) override
    {
        return Log('R', byAddress, byReg, pBuffer, dwLength, dwSpeed, dwBus);
    }
    int I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed, DWORD dwBus) override
    {
        return Log('W', byAddress, byReg, pBuffer, dwLength, dwSpeed, dwBus);
    }

    // The buffer is recorded as a pointer and its contents are not copied. The test compares the
    // address, which shows that the caller's buffer is passed through.
    struct CALL
    {
        char cKind;
        BYTE bAddress, bRegister;
        BYTE* pBuffer;
        DWORD dwLength, dwSpeed, dwBus;
    };
    std::vector<CALL> m_calls;

private:
    // Always reports success, so the wrapper object's result depends on its own choice of path.
    int Log(char cKind, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed, DWORD dwBus)
    {
        m_calls.push_back(CALL{cKind, bAddress, bRegister, pBuffer, dwLength, dwSpeed, dwBus});
        return 1;
    }
};

// With the low-level switch on, reads and writes go to the GPU's low-level interface at its
// read speed without asking the driver, and write-and-read is not offered; with the switch
// off the driver's five buses are used.
TEST_F(PerGpuControlsTest, LowLevelI2CSwitchTakesTheHardwareInterfaceRoad)
{
    // A local object handed to a fixture member that lives longer than the test body, which is why
    // the pointer is cleared at the end of the test.
    CLoggingI2CHwInterface hw;
    m_gpu.SetHwInterface(&hw);
    m_gpu.EnableLowLevelI2CAccess(1);
    // Taken after the switch is on; the same total further down shows that none of the I2C
    // operations reached the driver.
    DWORD dwCalls = FakeNvApi::GetTotalCallCount();

    BYTE data[2] = {0x11, 0x22};
    EXPECT_EQ(m_gpu.I2CGetBusNum(), 9u);
    EXPECT_EQ(m_gpu.I2CRead(2, 0x20, 0x8B, data, 1), 1);
    EXPECT_EQ(m_gpu.I2CWrite(4, 0x30, 0x01, data, 2), 1);
    // The refused write-and-read also leaves no trace in the log: two calls are expected there,
    // one read and one write.
    EXPECT_EQ(m_gpu.I2CWriteAndRead(3, 0x20, data, 1, data + 1, 1), 0);
    EXPECT_EQ(FakeNvApi::GetTotalCallCount(), dwCalls);
    ASSERT_EQ(hw.m_calls.size(), 2u);
    const struct
    {
        char cKind;
        BYTE bAddress, bRegister;
        DWORD dwLength, dwBus;
    } expected[] = {{'R', 0x20, 0x8B, 1, 2}, {'W', 0x30, 0x01, 2, 4}};
    for (size_t i = 0; i < 2; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(hw.m_calls[i].cKind, expected[i].cKind);
        EXPECT_EQ(hw.m_calls[i].bAddress, expected[i].bAddress);
        EXPECT_EQ(hw.m_calls[i].bRegister, expected[i].bRegister);
        EXPECT_EQ(hw.m_calls[i].pBuffer, data);
        EXPECT_EQ(hw.m_calls[i].dwLength, expected[i].dwLength);
        EXPECT_EQ(hw.m_calls[i].dwSpeed, 77u);  // the read speed for writes too
        EXPECT_EQ(hw.m_calls[i].dwBus, expected[i].dwBus);
    }

    m_gpu.EnableLowLevelI2CAccess(0);
    EXPECT_EQ(m_gpu.I2CGetBusNum(), 5u);
    CapturedCalls& reads = Record(NVAPI_ID_I2CReadEx, 1, sizeof(NV_I2C_INFO_V3));
    EXPECT_EQ(m_gpu.I2CRead(2, 0x20, 0x8B, data, 1), 1);
    ASSERT_EQ(reads.Count(), 1u);
    // The driver path is back: bus 2 is sent as display mask 1 << 2 = 4, and the log of the
    // hardware interface does not grow.
    EXPECT_EQ(reads.At<NV_I2C_INFO_V3>(0).displayMask, 4u);
    EXPECT_EQ(hw.m_calls.size(), 2u);
    EXPECT_EQ(m_wrapper.GetSelectedGpu(), 0u);
    m_gpu.SetHwInterface(NULL);
}
}  // namespace
