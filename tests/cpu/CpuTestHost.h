// CCpuTestHost: the recording test host with CHAL's processor members made reachable,
// and CpuTest, the fixture that installs the fake processor platform and a loaded
// hardware-access driver in test mode.
#pragma once

#include <float.h>

#include <initializer_list>

#include <gtest/gtest.h>

#include "FakeCpuPlatform.h"
#include "TestHost.h"
#include "VeltraDriver.h"
#include "VeltraTestMode.h"

class CCpuTestHost : public CTestHost
{
public:
    using CHAL::InitCpu;
    using CHAL::InitIntelCpu;
    using CHAL::InitAMDCpu;
    using CHAL::GetIntelCpuClock;
    using CHAL::GetAMDCpuClock;
    using CHAL::GetIntelBusClock;
    using CHAL::GetIntelClockMul;
    using CHAL::GetNearestCrystalClock;
    using CHAL::WriteCommandToOCMailbox;
    using CHAL::WaitForResponseFromOCMailbox;
    using CHAL::GetIntelCpuTemperature;
    using CHAL::GetAMDCpuTemperature;
    using CHAL::GetAMDSMNRegister;

    using CHAL::m_dwCpuCount;
    using CHAL::m_dwCpuArchitecture;
    using CHAL::m_qwLastTimestampCounter;
    using CHAL::m_qwLastPerformanceCounter;
    using CHAL::m_qwTimestampClock;
    using CHAL::m_dwCrystalClock;
    using CHAL::m_dwTscRatioNumerator;
    using CHAL::m_dwTscRatioDenominator;
    using CHAL::m_dwBaseClock;
    using CHAL::m_dwMaxClock;
    using CHAL::m_dwBusClock;
    using CHAL::m_dwOCMailboxBusClock;
    using CHAL::m_dwCpuClockPollingDelay;
    using CHAL::m_bAsyncClockCalc;
    using CHAL::m_dwTjmax;
    using CHAL::m_dwTjmaxOverride;
    using CHAL::m_bPackageTemperatureReporting;
    using CHAL::m_bUseOCMailbox;
    using CHAL::m_fEnergyUnit;
    using CHAL::m_fPackagePower;
    using CHAL::m_dwAMDNodeDevice;
    using CHAL::m_fCpuClockAsync;
    using CHAL::m_pNtQuerySystemInformation;
    using CHAL::m_fCpuUsage;
    using CHAL::m_cpuTopology;
};

// Each CPU number of beyond (all past the system's processor count) reads FLT_MAX through
// read and is not supported through supported, and none of those calls pins the process
// or a thread to a processor.
template <class Read, class Supported>
void ExpectNoCpuBeyondTheCount(CCpuTestHost& host, std::initializer_list<DWORD> beyond, Read read,
                               Supported supported)
{
    FakeCpuPlatform::affinityCalls.clear();
    for (DWORD cpu : beyond)
    {
        EXPECT_EQ(FLT_MAX, (host.*read)(cpu)) << cpu;
        EXPECT_FALSE((host.*supported)(cpu)) << cpu;
    }
    EXPECT_TRUE(FakeCpuPlatform::affinityCalls.empty());
}

class CpuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeCpuPlatform::Reset();
        FakeCpuPlatform::Install();
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        CVeltraTestMode::SetDriverLoadResult(0);
        ASSERT_GE(g_driver.Load(NULL), 0);
        CVeltraTestMode::SetCurrentCpu(0);
    }
    void TearDown() override
    {
        g_driver.Unload();
        CVeltraTestMode::Reset();
        FakeCpuPlatform::Uninstall();
    }

    // Identifies the fake processor through the CPU start-up of Init.
    void Identify(const char* lpVendor, DWORD dwSignature, DWORD dwCpuCount = 4)
    {
        FakeCpuPlatform::cpuCount = dwCpuCount;
        FakeCpuPlatform::SetProcessor(lpVendor, dwSignature);
        FakeCpuPlatform::qpcStep = 1000;  // 0.1 ms per counter read
        host.InitCpu();
    }

    // The overclocking mailbox as the processor runs it: a command written with the busy
    // bit is answered (status, answer) during the library's next wait.
    static void EmulateMailbox(DWORD dwAnswer, DWORD dwStatus = 0, DWORD dwCpu = 0)
    {
        CVeltraTestMode::SetMSR(dwCpu, 0x150, 0, 0);
        FakeCpuPlatform::onCounterRead = [=]() {
            DWORD dwHigh = 0, dwLow = 0;
            if (CVeltraTestMode::GetMSR(dwCpu, 0x150, &dwHigh, &dwLow) && (dwHigh & 0x80000000))
                CVeltraTestMode::SetMSR(dwCpu, 0x150, dwStatus & 0xFF, dwAnswer);
        };
    }

    static DWORD Signature(DWORD dwFamily, DWORD dwModel, DWORD dwStepping)
    {
        DWORD dwFamilyField = dwFamily > 15 ? 15 : dwFamily;
        DWORD dwExtFamily = dwFamily > 15 ? dwFamily - 15 : 0;
        return (dwExtFamily << 20) | ((dwModel >> 4) << 16) | (dwFamilyField << 8) |
               ((dwModel & 0xF) << 4) | dwStepping;
    }

    CCpuTestHost host;
};
