// The CPU start-up of CHAL::Init on the real processor of this machine: the results are
// compared only with what the test reads from the system itself.
#include <string.h>

#include <algorithm>

#include "CpuTestHost.h"

namespace
{
class CpuInitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCpuPlatform();
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);  // no adapters, no driver
    }
    void TearDown() override { CVeltraTestMode::Reset(); }

    CCpuTestHost host;
};

TEST_F(CpuInitTest, InitIdentifiesTheRealProcessorBeforeTheGpuStartUp)
{
    EXPECT_EQ(0, host.Init(0, 0, 0));  // no wrapper: Init fails after the CPU start-up

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    DWORD dwExpectedCount =
        info.dwNumberOfProcessors < HAL_MAX_CPUS ? info.dwNumberOfProcessors : HAL_MAX_CPUS;
    EXPECT_EQ(dwExpectedCount, host.GetCpuCount());

    DWORD regs[4];
    GetSystemCpuPlatform().pfnCpuid(0, regs);
    char vendor[13] = {};
    memcpy(vendor, &regs[1], 4);
    memcpy(vendor + 4, &regs[3], 4);
    memcpy(vendor + 8, &regs[2], 4);
    EXPECT_STREQ(vendor, host.GetCpuString());
    GetSystemCpuPlatform().pfnCpuid(1, regs);
    EXPECT_EQ(regs[0] & 0xF, host.GetCpuStepping());
    EXPECT_LT(strlen(host.GetCpuBrandString()), 49u);

    // The time-stamp counter was measured (a plausible frequency in kHz).
    EXPECT_GT(host.m_qwTimestampClock, 100000u);
    EXPECT_LT(host.m_qwTimestampClock, 20000000u);

    HMODULE hNtdll = GetModuleHandleA("NTDLL");
    EXPECT_EQ(hNtdll ? (void*)GetProcAddress(hNtdll, "NtQuerySystemInformation") : nullptr,
              (void*)host.m_pNtQuerySystemInformation);
    HMODULE hKernel = GetModuleHandleA("kernel32");
    bool bHasQuery = hKernel && GetProcAddress(hKernel, "GetLogicalProcessorInformationEx");
    EXPECT_EQ(bHasQuery, host.m_cpuTopology.GetInfo() != nullptr);

    // The host's hook came before the CPU start-up and the GPU hook after it.
    std::vector<std::string> hooks = host.Hooks();
    auto cpu = std::find(hooks.begin(), hooks.end(), "PreInitCpu");
    auto gpus = std::find(hooks.begin(), hooks.end(), "PreInitGpus");
    EXPECT_NE(hooks.end(), cpu);
    EXPECT_LT(cpu, gpus);

    // Usage samples start over with every Init; memory figures come from the system.
    EXPECT_EQ(FLT_MAX, host.m_fCpuUsage[0]);
    EXPECT_NE(0xFFFFFFFFu, host.GetPhyicalMemoryUsage());
    EXPECT_GT(host.GetTotalRAM(), 0u);
}

TEST_F(CpuInitTest, SecondInitKeepsTheIdentity)
{
    host.Init(0, 0, 0);
    std::string brand = host.GetCpuBrandString();
    DWORD dwArchitecture = host.m_dwCpuArchitecture;
    host.Init(0, 0, 0);
    EXPECT_EQ(brand, host.GetCpuBrandString());
    EXPECT_EQ(dwArchitecture, host.m_dwCpuArchitecture);
}

TEST(CpuConstruction, StateBeforeInit)
{
    CCpuTestHost h;
    EXPECT_EQ(0u, h.GetCpuCount());
    EXPECT_STREQ("", h.GetCpuString());
    EXPECT_FALSE(h.IsIntelCpu());
    EXPECT_FALSE(h.IsAMDCpu());
    EXPECT_EQ(FLT_MAX, h.m_fEnergyUnit);
    EXPECT_EQ(FLT_MAX, h.m_fPackagePower);
    EXPECT_EQ(FLT_MAX, h.GetCpuClockAsync(0));
    EXPECT_EQ(FLT_MAX, h.GetCpuTemperature(0));
    EXPECT_EQ(FLT_MAX, h.GetCpuUsage(0));
    EXPECT_EQ(FLT_MAX, h.GetCpuPower(HAL_CPU_PACKAGE));
    EXPECT_EQ(0u, h.m_dwTjmaxOverride);
    EXPECT_EQ(0, h.m_bUseOCMailbox);
    EXPECT_EQ(0u, h.m_dwCpuClockPollingDelay);
}
}  // namespace
