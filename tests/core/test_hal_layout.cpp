// The declaration order of the data members of CHAL and CHALImplementation is part of
// the binary interface that hosts and backends compile against (they reach the protected
// members directly): pin it. Members of one access level are laid out in declaration
// order, so their addresses in one object must rise in the order below.
#include <gtest/gtest.h>

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "HAL.h"
#include "HALImplementation.h"
#include "RecordingGpu.h"
#include "TestHost.h"

namespace
{

// Pairs a member's name, for the failure text, with its address as an integer, so that members of
// different types can be compared.
struct MEMBER_ADDRESS
{
    const char* lpName;
    uintptr_t address;
};

// Expands to the initialiser of one MEMBER_ADDRESS: for m_bEmulator it gives the text
// "m_bEmulator" and that member's address. It uses the bare member name, so it works only inside a
// method of a class that can reach the member, and a renamed member stops the build.
#define MEMBER(name) {#name, (uintptr_t)(const void*)&name}

// Reaches CHAL's protected data members.
class CLayoutHost : public CTestHost
{
public:
    // The order of this list is the expectation itself, so it must not be sorted or regrouped. The
    // method has to sit in a derived class because the members are protected, and it is public so
    // that the test can call it. A member added to the list also changes the count that the test
    // asserts.
    std::vector<MEMBER_ADDRESS> Members()
    {
        return {
            MEMBER(m_displayDeviceManager),
            MEMBER(m_pNVAPIWrapper),
            MEMBER(m_pNVAPIEmulator),
            MEMBER(m_pATIADLWrapper),
            MEMBER(m_pATIADLEmulator),
            MEMBER(m_pD3DKMTWrapper),
            MEMBER(m_pIGCLWrapper),
            MEMBER(m_bEmulator),
            MEMBER(m_dwMultiGpuClockControl),
            MEMBER(m_multiGpuClockControlLock),
            MEMBER(m_pMultiGpuClockControlLock),
            MEMBER(m_dwMultiGpuFanControl),
            MEMBER(m_multiGpuFanControlLock),
            MEMBER(m_pMultiGpuFanControlLock),
            MEMBER(m_dwMultiGpuVoltageControl),
            MEMBER(m_multiGpuVoltageControlLock),
            MEMBER(m_pMultiGpuVoltageControlLock),
            MEMBER(m_dwMultiGpuMemoryVoltageControl),
            MEMBER(m_multiGpuMemoryVoltageControlLock),
            MEMBER(m_pMultiGpuMemoryVoltageControlLock),
            MEMBER(m_dwMultiGpuAuxVoltageControl),
            MEMBER(m_multiGpuAuxVoltageControlLock),
            MEMBER(m_pMultiGpuAuxVoltageControlLock),
            MEMBER(m_dwMultiGpuAux2VoltageControl),
            MEMBER(m_multiGpuAux2VoltageControlLock),
            MEMBER(m_pMultiGpuAux2VoltageControlLock),
            MEMBER(m_dwMultiGpuPowerLimitControl),
            MEMBER(m_multiGpuPowerLimitControlLock),
            MEMBER(m_pMultiGpuPowerLimitControlLock),
            MEMBER(m_dwMultiGpuClockBoostControl),
            MEMBER(m_multiGpuClockBoostControlLock),
            MEMBER(m_pMultiGpuClockBoostControlLock),
            MEMBER(m_dwMultiGpuThermalLimitControl),
            MEMBER(m_multiGpuThermalLimitControlLock),
            MEMBER(m_pMultiGpuThermalLimitControlLock),
            MEMBER(m_bForceConstantVoltage),
            MEMBER(m_dwSelectedGpu),
            MEMBER(m_fLastSwFanSpeedUpdateTime),
            // The first processor block: identification, then (after the clock fields)
            // the junction temperatures with the host-set options, the energy state and
            // the northbridge table.
            MEMBER(m_dwCpuCount),
            MEMBER(m_szCpuString),
            MEMBER(m_szCpuBrandString),
            MEMBER(m_dwCpuStepping),
            MEMBER(m_dwCpuModel),
            MEMBER(m_dwCpuExtModel),
            MEMBER(m_dwCpuFamily),
            MEMBER(m_dwCpuExtFamily),
            MEMBER(m_dwCpuArchitecture),
            MEMBER(m_dwTjmax),
            MEMBER(m_dwTjmaxOverride),
            MEMBER(m_bPackageTemperatureReporting),
            MEMBER(m_bUseOCMailbox),
            MEMBER(m_fEnergyUnit),
            MEMBER(m_dwAMDNodeDevice),
            MEMBER(m_dwTimestamp),
            // The second processor block starts with the system-information entry point.
            MEMBER(m_pNtQuerySystemInformation),
            MEMBER(m_bEnableUnifiedImplementations),
            MEMBER(m_cpuTopology),
        };
    }
};

// Reaches CHALImplementation's protected data members.
class CLayoutGpu : public CRecordingGpu
{
public:
    // Works like the list for the host, with a recording GPU as the base so that an object can be
    // created without a vendor library. The pointers to the hardware interface and to the voltage
    // and sensor objects come first, then the fan control state, then the I2C and monitoring
    // settings and the cached strings.
    std::vector<MEMBER_ADDRESS> Members()
    {
        return {
            MEMBER(m_pHwInterface),
            MEMBER(m_pVRMImplementationVDDC),
            MEMBER(m_pVRMImplementationAUX),
            MEMBER(m_pVRMImplementationAUX2),
            MEMBER(m_pVRMImplementationMVDDC),
            MEMBER(m_pHAL),
            MEMBER(m_pSensorImplementationTGPU),
            MEMBER(m_pSensorImplementationTPCB),
            MEMBER(m_pSensorImplementationTMEM),
            MEMBER(m_pSensorImplementationTVRM),
            MEMBER(m_pDirectDraw),
            MEMBER(m_pDirectDraw4),
            MEMBER(m_dwSwAutoFanCount),
            MEMBER(m_bSwAutoFanControl),
            MEMBER(m_swAutoFanSpeedCurve),
            MEMBER(m_dwLastSwAutoFanSpeed),
            MEMBER(m_nLastSwAutoFanTemperature),
            MEMBER(m_dwSwAutoFanSpeedMin),
            MEMBER(m_dwSwAutoFanSpeedMax),
            MEMBER(m_bLowLevelI2CAccess),
            MEMBER(m_dwLowLevelMonitoringMask),
            MEMBER(m_bAccessibilityState),
            MEMBER(m_dwI2CDeviceDetectionRetryCount),
            MEMBER(m_bI2CDeviceDetectionCache),
            MEMBER(m_gpuUsage),
            MEMBER(m_strCachedHardwareString),
            MEMBER(m_strCachedHardwareStringWithLocation),
            MEMBER(m_i2cDeviceCache),
            MEMBER(m_strAuxMap),
            MEMBER(m_strAux2Map),
        };
    }
};

#undef MEMBER

// Compares each member with the one before it, so a list of n entries gives n - 1 checks. The
// comparison is strict, and one member out of place does not stop the loop, so further misplaced
// pairs are reported in the same run. Gaps are allowed: padding or an unlisted member between two
// entries does not matter. An empty list would pass without a check, which is why the callers
// assert the count first.
void ExpectRisingAddresses(const std::vector<MEMBER_ADDRESS>& members)
{
    for (size_t i = 1; i < members.size(); i++)
        EXPECT_LT(members[i - 1].address, members[i].address)
            << members[i - 1].lpName << " must come before " << members[i].lpName;
}

}  // namespace

// Two members swapped in CHAL would still compile here but would break hosts built against the old
// order; this test makes such a change visible. A deliberate change of the layout needs the same
// change in the list above.
TEST(HalLayout, FacadeDataMembersKeepTheirOrder)
{
    std::unique_ptr<CLayoutHost> pHost(new CLayoutHost);
    std::vector<MEMBER_ADDRESS> members = pHost->Members();
    // Ends the test if an entry was dropped from or added to the list, so the set of pinned
    // members cannot shrink unnoticed. The 57 include nine groups of three for the multi-GPU
    // controls: the value, its lock and the pointer to the lock.
    ASSERT_EQ(57u, members.size());
    ExpectRisingAddresses(members);
}

// The same check for the object that backends derive from; its members are reached by derived
// classes directly, so their offsets are compiled into each backend.
TEST(HalLayout, GpuObjectDataMembersKeepTheirOrder)
{
    std::unique_ptr<CLayoutGpu> pGpu(new CLayoutGpu);
    std::vector<MEMBER_ADDRESS> members = pGpu->Members();
    ASSERT_EQ(30u, members.size());
    ExpectRisingAddresses(members);
}
