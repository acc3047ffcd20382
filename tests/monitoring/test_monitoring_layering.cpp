// Temperature and support layering over sensor child, vendor and generic sources, and
// the fan readings of the virtual operations.
#include <gtest/gtest.h>

#include <float.h>
#include <limits>
#include <string>
#include <vector>

#include "MonitoringGpu.h"

namespace
{
// An ordinary finite number, because the test compares it with !=. A NaN marker would differ even
// from itself, and every row would then get a sensor child.
const float kNoSensor = -12345.0f;  // marker: no sensor child at all
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Maps a kind to its getter so that one table can drive all four. Any kind other than the three
// named cases lands on the VRM getter, so a new kind needs its own case here.
LONG GetTemperature(CHALImplementation& gpu, int nKind, int nIndex)
{
    switch (nKind)
    {
    case SENSOR_KIND_TGPU: return gpu.GetGpuTemperature(nIndex);
    case SENSOR_KIND_TPCB: return gpu.GetPcbTemperature(nIndex);
    case SENSOR_KIND_TMEM: return gpu.GetMemTemperature(nIndex);
    default: return gpu.GetVrmTemperature(nIndex);
    }
}

int IsTemperatureSupported(CHALImplementation& gpu, int nKind, int nIndex)
{
    switch (nKind)
    {
    case SENSOR_KIND_TGPU: return gpu.IsGpuTemperatureReportingSupported(nIndex);
    case SENSOR_KIND_TPCB: return gpu.IsPcbTemperatureReportingSupported(nIndex);
    case SENSOR_KIND_TMEM: return gpu.IsMemTemperatureReportingSupported(nIndex);
    default: return gpu.IsVrmTemperatureReportingSupported(nIndex);
    }
}

// Rows fill these fields by position, so a field added or moved here has to be added or moved in
// every row of the table.
struct TemperatureCase
{
    const char* pszName;
    int nKind;
    int nIndex;
    float fSensor;       // kNoSensor: none
    DWORD dwCaps;        // GetTemperaturesCaps
    int bVendorOk;       // GetTemperatures succeeds
    LONG nVendor;        // the vendor's value of every kind
    LONG nGeneric;       // the generic value of (kind, index)
    LONG nExpected;
    // The letters stand in fixed places for GPU, board and memory: "-P-" is a call that asked for
    // the board value alone.
    const char* pszVendorCall;  // the GetTemperatures call made, "" none
};

// Sources are tried in the order sensor child, vendor, generic, and the three numbers differ
// within a row so that the result shows which one answered. With sensor 71.9, vendor 50 and
// generic 40 the answer is 71. With FLT_MAX and caps bit 1 it is 50, and with caps 0 it is 40.
// 3.0e9 is finite but above the largest LONG, 2147483647, so it counts as no value. Caps bits are
// 1 for GPU, 2 for board and 4 for memory, and they matter at index 0 only.
const TemperatureCase kTemperatureCases[] = {
    {"SensorValueTruncated", SENSOR_KIND_TGPU, 0, 71.9f, 1, 1, 50, 40, 71, ""},
    {"SensorSmallNegativeIsZero", SENSOR_KIND_TGPU, 0, -0.5f, 1, 1, 50, 40, 0, ""},
    {"SensorNegativeTruncatedTowardZero", SENSOR_KIND_TGPU, 0, -7.8f, 1, 1, 50, 40, -7, ""},
    {"SensorNoDataGoesToVendor", SENSOR_KIND_TGPU, 0, FLT_MAX, 1, 1, 50, 40, 50, "G--"},
    {"SensorNoDataNoCapsGoesToGeneric", SENSOR_KIND_TGPU, 0, FLT_MAX, 0, 1, 50, 40, 40, ""},
    {"SensorNaNIsNoValue", SENSOR_KIND_TGPU, 0, kNaN, 1, 1, 50, 40, 50, "G--"},
    {"SensorInfinityIsNoValue", SENSOR_KIND_TGPU, 0, kInf, 1, 1, 50, 40, 50, "G--"},
    {"SensorMinusInfinityIsNoValue", SENSOR_KIND_TGPU, 0, -kInf, 0, 1, 50, 40, 40, ""},
    {"SensorBeyondLongIsNoValue", SENSOR_KIND_TGPU, 0, 3.0e9f, 1, 1, 50, 40, 50, "G--"},
    {"VendorFailureGoesToGeneric", SENSOR_KIND_TGPU, 0, kNoSensor, 1, 0, 50, 40, 40, "G--"},
    {"OtherKindsCapsBitIsNotTheGpus", SENSOR_KIND_TGPU, 0, kNoSensor, 2 | 4, 1, 50, 40, 40, ""},
    {"IndexOneNeverReachesVendor", SENSOR_KIND_TGPU, 1, kNoSensor, 7, 1, 50, 41, 41, ""},
    {"IndexOneSensorChild", SENSOR_KIND_TGPU, 1, 66.0f, 7, 1, 50, 41, 66, ""},
    {"IndexFourIsLast", SENSOR_KIND_TGPU, 4, kNoSensor, 7, 1, 50, 44, 44, ""},
    {"PcbVendorAsksForBoardOnly", SENSOR_KIND_TPCB, 0, kNoSensor, 2, 1, 52, 40, 52, "-P-"},
    {"PcbWithoutItsBitGoesToGeneric", SENSOR_KIND_TPCB, 0, kNoSensor, 1 | 4, 1, 52, 40, 40, ""},
    {"MemoryVendorAsksForMemoryOnly", SENSOR_KIND_TMEM, 0, kNoSensor, 4, 1, 53, 40, 53, "--M"},
    {"MemorySensorFirst", SENSOR_KIND_TMEM, 0, 80.2f, 4, 1, 53, 40, 80, ""},
    {"VrmHasNoVendorStep", SENSOR_KIND_TVRM, 0, kNoSensor, 0xFFFFFFFF, 1, 53, 45, 45, ""},
    {"VrmSensorNoDataGoesToGeneric", SENSOR_KIND_TVRM, 2, FLT_MAX, 0xFFFFFFFF, 1, 53, 47, 47, ""},
};

class TemperatureLayering : public ::testing::TestWithParam<TemperatureCase>
{
};
}  // namespace

TEST_P(TemperatureLayering, TakesTheFirstSourceWithAValue)
{
    const TemperatureCase& c = GetParam();
    CMonitoringGpu gpu;
    // NaN differs from every number, so the NaN row does get a sensor child, as do the infinity
    // rows.
    if (c.fSensor != kNoSensor)
        gpu.AddSensor(c.nKind, c.nIndex, c.fSensor);
    gpu.m_dwTemperaturesCaps = c.dwCaps;
    gpu.m_bTemperaturesOk = c.bVendorOk;
    // All three kinds carry the same vendor number, so the returned value can't show that the
    // wrong kind was asked for. The call log compared at the end does that.
    gpu.m_nGpuTemperature = c.nVendor;
    gpu.m_nPcbTemperature = c.nVendor;
    gpu.m_nMemoryTemperature = c.nVendor;
    gpu.m_nGeneric[c.nKind][c.nIndex] = c.nGeneric;

    EXPECT_EQ(c.nExpected, GetTemperature(gpu, c.nKind, c.nIndex));
    std::vector<std::string> expectedCalls;
    if (*c.pszVendorCall)
        expectedCalls.push_back(c.pszVendorCall);
    // Comparing the whole list also fixes the number of calls: exactly one where the row names a
    // call, and none where a sensor answered or the vendor step doesn't apply.
    EXPECT_EQ(expectedCalls, gpu.m_getTemperaturesCalls);
}

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TemperatureLayering, ::testing::ValuesIn(kTemperatureCases),
                         [](const ::testing::TestParamInfo<TemperatureCase>& info) { return std::string(info.param.pszName); });

TEST(TemperatureLayeringBase, NothingAnswersGivesZero)
{
    // The base's generic operations answer 0; a sensor without data and no vendor caps.
    CTestHostGpu gpu;
    EXPECT_EQ(0, gpu.GetGpuTemperature(0));
    EXPECT_EQ(0, gpu.GetVrmTemperature(3));
    EXPECT_EQ(0, gpu.IsGpuTemperatureReportingSupported(0));

    CMonitoringGpu monitoring;
    monitoring.AddSensor(SENSOR_KIND_TGPU, 0, FLT_MAX);
    EXPECT_EQ(0, monitoring.GetGpuTemperature(0));
}

TEST(TemperatureLayeringBase, IndexOutsideZeroToFourGivesZeroForEveryKind)
{
    // The vendor is ready to answer 50 with all three caps bits set, so a missing range check
    // would have a non-zero value to return.
    CMonitoringGpu gpu;
    gpu.m_dwTemperaturesCaps = 7;
    gpu.m_bTemperaturesOk = 1;
    gpu.m_nGpuTemperature = 50;
    for (int nKind = 0; nKind < SENSOR_KIND_COUNT; nKind++)
    {
        // 5 is the first index past the end and -1 the last before the start; the other two are
        // the extremes of int.
        for (int nIndex : {5, -1, 0x7FFFFFFF, (int)0x80000000})
        {
            EXPECT_EQ(0, GetTemperature(gpu, nKind, nIndex)) << nKind << " " << nIndex;
            EXPECT_EQ(0, IsTemperatureSupported(gpu, nKind, nIndex)) << nKind << " " << nIndex;
        }
    }
    // The vendor must not even be asked for an index out of range.
    EXPECT_TRUE(gpu.m_getTemperaturesCalls.empty());
}

namespace
{
struct SupportCase
{
    const char* pszName;
    int nKind;
    int nIndex;
    int bSensor;           // a sensor child (without data)
    DWORD dwCaps;
    // Copied to the GPU, board and memory tests alike. VRM has no such test, so its rows set this
    // to show that it's ignored.
    int bVendorSupported;  // the kind's vendor test
    int bGenericSupported;
    int nExpected;
};

// Unlike a reading, a vendor "no" is final here: with the caps bit set, vendor 0 and generic 1
// give 0, whereas a failed vendor reading falls through to the generic value. The generic test
// decides only when the caps bit is missing, the index is above 0 or the kind is VRM.
const SupportCase kSupportCases[] = {
    {"SensorChildWithoutDataIsSupported", SENSOR_KIND_TGPU, 0, 1, 1, 0, 0, 1},
    {"VendorTestWithCapsBit", SENSOR_KIND_TGPU, 0, 0, 1, 1, 0, 1},
    {"VendorTestHasNoFallback", SENSOR_KIND_TGPU, 0, 0, 1, 0, 1, 0},
    {"PcbVendorAnswerEvenWithGenericSensor", SENSOR_KIND_TPCB, 0, 0, 2, 0, 1, 0},
    {"PcbVendorYes", SENSOR_KIND_TPCB, 0, 0, 2, 1, 0, 1},
    {"MemoryVendorTest", SENSOR_KIND_TMEM, 0, 0, 4, 1, 0, 1},
    {"NoCapsBitGenericTest", SENSOR_KIND_TMEM, 0, 0, 1 | 2, 1, 1, 1},
    {"NoCapsBitGenericNo", SENSOR_KIND_TGPU, 0, 0, 2, 1, 0, 0},
    {"IndexOneGenericOnly", SENSOR_KIND_TGPU, 1, 0, 7, 1, 0, 0},
    {"IndexOneGenericYes", SENSOR_KIND_TPCB, 1, 0, 7, 0, 1, 1},
    {"VrmNoVendorStep", SENSOR_KIND_TVRM, 0, 0, 0xFFFFFFFF, 1, 0, 0},
    {"VrmSensorChild", SENSOR_KIND_TVRM, 4, 1, 0, 0, 0, 1},
    {"VrmGeneric", SENSOR_KIND_TVRM, 0, 0, 0xFFFFFFFF, 0, 1, 1},
};

class SupportLayering : public ::testing::TestWithParam<SupportCase>
{
};
}  // namespace

TEST_P(SupportLayering, AnswersLikeTheReadingsSource)
{
    const SupportCase& c = GetParam();
    CMonitoringGpu gpu;
    // FLT_MAX means the sensor has no data, yet its presence alone must make the answer 1.
    if (c.bSensor)
        gpu.AddSensor(c.nKind, c.nIndex, FLT_MAX);
    gpu.m_dwTemperaturesCaps = c.dwCaps;
    gpu.m_bGpuTemperatureSupportedImp = c.bVendorSupported;
    gpu.m_bPcbTemperatureSupportedImp = c.bVendorSupported;
    gpu.m_bMemTemperatureSupportedImp = c.bVendorSupported;
    gpu.m_bGenericSupported[c.nKind][c.nIndex] = c.bGenericSupported;
    EXPECT_EQ(c.nExpected, IsTemperatureSupported(gpu, c.nKind, c.nIndex));
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportLayering, ::testing::ValuesIn(kSupportCases),
                         [](const ::testing::TestParamInfo<SupportCase>& info) { return std::string(info.param.pszName); });

TEST(FanReadings, ValueOfTheVirtualOperationOrZero)
{
    CMonitoringGpu gpu;
    gpu.m_dwFanCount = 2;
    gpu.m_dwFanSpeed = 55;
    gpu.m_dwFanSpeedRPM = 1800;

    // The speeds are already set but the operations don't succeed yet, so 55 and 1800 must not
    // show through.
    EXPECT_EQ(0u, gpu.GetFanSpeed(0));
    EXPECT_EQ(0u, gpu.GetFanSpeedRPM(0));
    EXPECT_EQ(0, gpu.IsFanSpeedReportingSupported(0));
    EXPECT_EQ(0, gpu.IsFanSpeedRPMReportingSupported(0));

    gpu.m_bFanSpeedOk = 1;
    gpu.m_bFanSpeedRPMOk = 1;
    // Fan 1 is the last valid index with a count of 2.
    EXPECT_EQ(55u, gpu.GetFanSpeed(1));
    EXPECT_EQ(1800u, gpu.GetFanSpeedRPM(1));
    EXPECT_EQ(1, gpu.IsFanSpeedReportingSupported(1));
    EXPECT_EQ(1, gpu.IsFanSpeedRPMReportingSupported(1));
    // The backend refuses fan 2.
    EXPECT_EQ(0u, gpu.GetFanSpeed(2));
    EXPECT_EQ(0, gpu.IsFanSpeedRPMReportingSupported(2));
}

namespace
{
// A backend that writes its output and still reports failure.
class CFailingFanGpu : public CMonitoringGpu
{
public:
    using CMonitoringGpu::GetFanSpeed;
    using CMonitoringGpu::GetFanSpeedRPM;
    // An override hides all base overloads of the same name, so without the using declarations the
    // one-argument calls in the test below wouldn't compile on this class.
    int GetFanSpeed(int /*nFan*/, DWORD* pdwSpeed) override
    {
        *pdwSpeed = 77;
        return 0;
    }
    int GetFanSpeedRPM(int /*nFan*/, DWORD* pdwRPM) override
    {
        *pdwRPM = 1234;
        return 0;
    }
};
}  // namespace

TEST(FanReadings, FailureIsZeroWhateverTheOutputHolds)
{
    CFailingFanGpu gpu;
    // The result must follow the return value, not the output: 77 was written, but the operation
    // returned 0.
    EXPECT_EQ(0u, gpu.GetFanSpeed(0));
    EXPECT_EQ(0u, gpu.GetFanSpeedRPM(0));
}
