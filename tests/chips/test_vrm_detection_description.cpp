// The description a regulator chip's Init gives the one detection scan: candidate
// addresses, identity register checks, the probe, the sequence lock and the own default
// voltage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementationDetection.h"
#include "TestChips.h"
#include "chips/I2CSequenceLock.h"
#include "NamedMutexProbe.h"

namespace
{

// A test regulator whose Init runs the description the test hands it.
class CDescribedVRM : public CTestChipVRM
{
public:
    int Init(const CVRMDetection& detection) { return Detect(detection); }
};

std::vector<BYTE> Candidates(const CVRMDetection& detection)
{
    const BYTE* pAddresses = detection.GetAddresses();
    return pAddresses ? std::vector<BYTE>(pAddresses, pAddresses + detection.GetAddressCount()) : std::vector<BYTE>();
}

class VRMDetectionDescription : public ::testing::Test
{
protected:
    VRMDetectionDescription() : m_gpu(1)
    {
        m_gpu.SetHAL(&m_host);
        m_vrm.SetHALImplementation(&m_gpu);
        m_vrm.SetDetectionFilter("0x00-0x7F");
        m_pChip = m_gpu.AddChip(0, 0x30);
    }

    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
    CDescribedVRM m_vrm;
    CFakeI2CChip* m_pChip;  // owned by the GPU's buses
};

}  // namespace

TEST(VRMDetectionAddresses, ListsAndRangesStayWithinSevenBits)
{
    CVRMDetection any;
    EXPECT_EQ(nullptr, any.GetAddresses());
    EXPECT_EQ(0u, any.GetAddressCount());
    EXPECT_EQ(VRM_CACHE_SIZE, any.GetCacheCount());
    EXPECT_EQ(0, any.IsOwnDefaultVoltage());

    const BYTE list[] = {0x46, 0x20, 0x80, 0xFF, 0x7F};
    CVRMDetection listed;
    listed.SetAddresses(list);
    EXPECT_EQ((std::vector<BYTE>{0x46, 0x20, 0x7F}), Candidates(listed));

    CVRMDetection ranged;
    ranged.SetAddressRange(0x7D, 0xFF);
    EXPECT_EQ((std::vector<BYTE>{0x7D, 0x7E, 0x7F}), Candidates(ranged));

    // A list longer than every address there is keeps the first 0x80 entries.
    std::vector<BYTE> repeated(300, 0x21);
    CVRMDetection longList;
    longList.SetAddresses(&repeated[0], (DWORD)repeated.size());
    EXPECT_EQ((DWORD)VRM_DETECTION_MAX_ADDRESSES, longList.GetAddressCount());

    // An empty range and a NULL list name no candidate at all (not every address).
    CVRMDetection empty;
    empty.SetAddressRange(0x30, 0x2F);
    EXPECT_NE(nullptr, empty.GetAddresses());
    EXPECT_EQ(0u, empty.GetAddressCount());
    CVRMDetection none;
    none.SetAddresses(NULL, 4);
    EXPECT_EQ(0u, none.GetAddressCount());
}

TEST_F(VRMDetectionDescription, RegisterChecksWithMasksAndRanges)
{
    const struct
    {
        BYTE bValue;  // register 0x1D
        int bFound;
    } cases[] = {
        {0x02, 1}, {0x03, 1}, {0xC2, 1}, {0x43, 1},  // bits 5-0 are 2 or 3; bits 7-6 are ignored
        {0x01, 0}, {0x04, 0}, {0x22, 0}, {0xFF, 0},
    };
    for (const auto& c : cases)
    {
        m_pChip->SetRegister(0xB2, 0x0E);
        m_pChip->SetRegister(0x1D, c.bValue);
        CVRMDetection detection;
        detection.ExpectRegister(0xB2, 0x0E);
        detection.ExpectRegisterInRange(0x1D, 0x3F, 2, 3);
        m_gpu.ResetI2CDeviceDetectionCache();
        EXPECT_EQ(c.bFound, m_vrm.Init(detection)) << std::hex << (unsigned)c.bValue;
    }

    // The first check failing asks nothing more; a failed read is no chip.
    m_pChip->SetRegister(0xB2, 0x01);
    m_gpu.ClearLog();
    CVRMDetection detection;
    detection.SetAddressRange(0x30, 0x30);
    detection.ExpectRegister(0xB2, 0x0E);
    detection.ExpectReadable(0x1D);
    EXPECT_EQ(0, m_vrm.Init(detection));
    EXPECT_EQ(0u, m_gpu.Buses().CountTransfers(0, 0x30, 0x1D, FAKE_I2C_READ));

    m_pChip->SetRegister(0xB2, 0x0E);
    m_pChip->SetReadFailure(0x1D, 1);
    EXPECT_EQ(0, m_vrm.Init(detection));
    m_pChip->SetReadFailure(0x1D, 0);
    EXPECT_EQ(1, m_vrm.Init(detection));
}

TEST_F(VRMDetectionDescription, ChecksBeyondTheLimitAreIgnored)
{
    m_pChip->SetRegister(0x01, 0x11);
    CVRMDetection detection;
    detection.SetAddressRange(0x30, 0x30);
    for (int i = 0; i < VRM_DETECTION_MAX_CHECKS; i++)
        detection.ExpectRegister(0x01, 0x11);
    detection.ExpectRegister(0x01, 0x99);  // one too many: never asked
    EXPECT_EQ(1, m_vrm.Init(detection));
}

namespace
{

int g_nProbeCalls = 0;
bool g_bProbeLocked = false;

int CountingProbe(CHALVRMImplementation* /*pChip*/, BYTE /*bBus*/, BYTE bAddress)
{
    g_nProbeCalls++;
    g_bProbeLocked = (g_nProbeCalls == 1 || g_bProbeLocked) && IsNamedMutexHeldElsewhere(I2C_SEQUENCE_MUTEX_NAME);
    return bAddress == 0x30;
}

}  // namespace

TEST_F(VRMDetectionDescription, ProbeRunsAfterPassingChecksUnderTheLock)
{
    m_pChip->SetRegister(0x99, 0x41);
    m_gpu.AddChip(0, 0x31)->SetRegister(0x99, 0x41);
    m_gpu.AddChip(0, 0x32)->SetRegister(0x99, 0x40);

    static const BYTE s_addresses[] = {0x32, 0x31, 0x30};
    g_nProbeCalls = 0;
    g_bProbeLocked = false;
    CVRMDetection detection;
    detection.SetAddresses(s_addresses);
    detection.ExpectRegister(0x99, 0x41);
    detection.SetProbe(&CountingProbe);
    detection.SetSequenceLock();
    ASSERT_EQ(1, m_vrm.Init(detection));
    EXPECT_EQ(0x30, m_vrm.GetDev());
    // 0x32 fails its check, so only 0x31 and 0x30 reach the probe, both under the lock.
    EXPECT_EQ(2, g_nProbeCalls);
    EXPECT_TRUE(g_bProbeLocked);
    // The lock is given back once the scan is over.
    EXPECT_FALSE(IsNamedMutexHeldElsewhere(I2C_SEQUENCE_MUTEX_NAME, 1000));
}

TEST_F(VRMDetectionDescription, OwnDefaultVoltageReplacesTheOverrideOnlyAfterAScan)
{
    m_pChip->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    CVRMDetection detection;
    detection.ExpectRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    detection.SetCacheCount(2);
    detection.SetOwnDefaultVoltage();

    // The test chip's own default is its override, so make it tell: a chip whose
    // default is 0 (as the chips that ask for this have).
    class CZeroDefaultVRM : public CDescribedVRM
    {
    public:
        DWORD GetDefaultVoltage() override { return 0; }
    } vrm;
    vrm.SetHALImplementation(&m_gpu);
    vrm.SetDetectionFilter("0x30");
    vrm.SetDefaultVoltageOverride(1100);
    ASSERT_EQ(1, vrm.Init(detection));
    EXPECT_EQ(0u, vrm.GetDefaultVoltageOverride());
    ASSERT_EQ(1, m_host.CountCalls("SaveVRMCache"));
    EXPECT_EQ(2u, m_host.m_calls.back().dwValue);

    // Found again through the detection cache: the override stays.
    CZeroDefaultVRM cached;
    cached.SetHALImplementation(&m_gpu);
    cached.SetDetectionFilter("0x30");
    cached.SetDefaultVoltageOverride(1100);
    m_gpu.ClearLog();
    ASSERT_EQ(1, cached.Init(detection));
    EXPECT_EQ(1100u, cached.GetDefaultVoltageOverride());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}
