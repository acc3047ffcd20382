// Shared fixture of the regulator chip driver tests: a fake GPU with two buses whose
// host is a CFakeGpuHost, a chip driver attached to it as the core rail, and helpers
// over the transfer log. The settling pauses are recorded instead of slept.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <utility>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "vrm/VRMTestSupport.h"

// A (register, value) pair as a chip saw it written, or as a script holds it.
typedef std::pair<int, int> RegisterWrite;
typedef std::vector<RegisterWrite> RegisterWrites;

class VRMChipTest : public ::testing::Test
{
protected:
    VRMChipTest() : m_gpu(2) { m_gpu.SetHAL(&m_host); }

    // Attaches the driver to the fake GPU as the core rail and runs its detection.
    template <class T>
    int Detect(T& vrm, const char* lpFilter)
    {
        vrm.SetHALImplementation(&m_gpu);
        vrm.SetTarget(0);
        vrm.SetControl(0);
        vrm.SetDetectionFilter(lpFilter);
        return vrm.Init();
    }

    // Successful 1-byte writes at (bus, address) since the last ClearLog, in order.
    RegisterWrites Writes(DWORD dwBus, BYTE bAddress)
    {
        RegisterWrites writes;
        for (DWORD i = 0; i < m_gpu.Buses().GetLogCount(); i++)
        {
            FAKE_I2C_TRANSFER t;
            m_gpu.Buses().GetLogEntry(i, &t);
            if (t.direction == FAKE_I2C_WRITE && t.bSucceeded && t.dwBus == dwBus && t.byAddress == bAddress)
            {
                for (DWORD n = 0; n < t.dwLength; n++)
                    writes.push_back(RegisterWrite((t.byRegister + n) & 0xFF, t.abyData[n]));
            }
        }
        return writes;
    }

    // Registers read at (bus, address) since the last ClearLog, in order (failed ones too).
    std::vector<int> Reads(DWORD dwBus, BYTE bAddress)
    {
        std::vector<int> reads;
        for (DWORD i = 0; i < m_gpu.Buses().GetLogCount(); i++)
        {
            FAKE_I2C_TRANSFER t;
            m_gpu.Buses().GetLogEntry(i, &t);
            if (t.direction == FAKE_I2C_READ && t.dwBus == dwBus && t.byAddress == bAddress)
                reads.push_back(t.byRegister);
        }
        return reads;
    }

    static RegisterWrites Script(CHALVRMImplementation& vrm)
    {
        RegisterWrites script;
        BYTE* pScript = vrm.GetRestoreDefaultsScript();
        for (DWORD i = 0; pScript && i + 1 < vrm.GetRestoreDefaultsScriptSize(); i += 2)
            script.push_back(RegisterWrite(pScript[i], pScript[i + 1]));
        return script;
    }

    static void SetScript(CHALVRMImplementation& vrm, BYTE bRegister, BYTE bValue)
    {
        BYTE script[2] = {bRegister, bValue};
        vrm.SetRestoreDefaultsScript(script, 2);
    }

    // Fills the register cache with bValue everywhere but bRegister = bRegisterValue.
    static void SetCache(CHALVRMImplementation& vrm, BYTE bRegister, BYTE bRegisterValue)
    {
        memset(vrm.GetCache(), 0xEE, VRM_CACHE_SIZE);
        vrm.GetCache()[bRegister] = bRegisterValue;
        vrm.SetCacheValid(1);
    }

    void ForceConstantVoltage(int bEnable) { m_host.m_bForceConstantVoltage = bEnable; }

    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
    CSettleRecorder m_settle;
};

// The fixture of one chip driver: the chip that the deriving fixture's constructor adds
// (m_pChip) and the driver under test (m_vrm). Attach runs the driver's detection through
// the filter and clears the transfer log.
template <class Vrm>
class OneChipTest : public VRMChipTest
{
protected:
    explicit OneChipTest(const char* lpFilter) : m_lpFilter(lpFilter) {}

    void Attach()
    {
        ASSERT_EQ(1, Detect(m_vrm, m_lpFilter));
        m_gpu.ClearLog();
    }

    CFakeI2CChip* m_pChip = nullptr;
    Vrm m_vrm;

private:
    const char* m_lpFilter;
};
