// CHAL's whole-system members: emulator recording, the emulation and constant-voltage
// switches, the regulators' default capture and the GPUs' accessibility state.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RecordingVRM.h"
#include "TestHost.h"
#include "TestHostGpu.h"
#include "VeltraTestMode.h"

namespace
{
// GetTempFileNameA with a unique number of 0 also creates the empty file, so the path exists on
// return and the caller has to delete it.
std::string TempFilePath()
{
    char szFolder[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szFolder);
    char szPath[MAX_PATH] = {0};
    GetTempFileNameA(szFolder, "emu", 0, szPath);
    return szPath;
}

// Looks at attributes only, without opening the file; a folder of that name counts as existing
// too.
bool FileExists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Test mode is process-wide state, so it is reset on both sides of each test: leftovers can't
// reach this test, and its own settings don't reach the next.
class HalSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        // No vendor library is found: the wrappers stay down.
        char szFolder[MAX_PATH] = {0};
        GetTempPathA(MAX_PATH, szFolder);
        CVeltraTestMode::SetSystemFolder(szFolder);
    }
    void TearDown() override { CVeltraTestMode::Reset(); }
};
}  // namespace

TEST_F(HalSystemTest, BuildEmulatorNeedsWrapperAndEmulator)
{
    CTestHost host;
    EXPECT_EQ(0, host.BuildEmulator());

    host.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
    EXPECT_EQ(0, host.BuildEmulator());
    // The pointer is cleared along with the delete, so the next BuildEmulator sees an absent
    // wrapper and not a dangling one. That leaves the opposite half of the pair: emulator without
    // wrapper.
    delete host.m_pNVAPIWrapper;
    host.m_pNVAPIWrapper = NULL;
    host.m_pNVAPIEmulator = new CTestHostNVAPIEmulator();
    EXPECT_EQ(0, host.BuildEmulator());
    // A result of 0 alone could also mean a failed recording. The zero counts show that
    // BuildEmulator stopped before asking for a path.
    EXPECT_EQ(0, host.CountCalls("GetNVAPIEmulatorPath"));
    EXPECT_EQ(0, host.CountCalls("GetATIADLEmulatorPath"));
}

TEST_F(HalSystemTest, BuildEmulatorRecordsToTheHostsPath)
{
    std::string strPath = TempFilePath();
    FILE* pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(nullptr, pFile);
    fputs("[stale]\n", pFile);
    fclose(pFile);

    CTestHost host;
    host.m_strNVAPIEmulatorPath = strPath.c_str();
    host.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
    host.m_pNVAPIEmulator = new CTestHostNVAPIEmulator();
    // No driver answered: nothing was recorded, and the old description is kept.
    EXPECT_EQ(0, host.BuildEmulator());
    EXPECT_EQ(1, host.CountCalls("GetNVAPIEmulatorPath"));
    EXPECT_TRUE(FileExists(strPath));
    DeleteFileA(strPath.c_str());
}

TEST_F(HalSystemTest, BuildEmulatorRunsBothRecordings)
{
    CTestHost host;
    host.m_pATIADLWrapper = new CTestHostATIADLWrapper();
    host.m_pATIADLEmulator = new CTestHostATIADLEmulator();
    // No display library answers: the AMD recording fails, and that is the result.
    EXPECT_EQ(0, host.BuildEmulator());
    EXPECT_EQ(1, host.CountCalls("GetATIADLEmulatorPath"));

    host.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
    host.m_pNVAPIEmulator = new CTestHostNVAPIEmulator();
    // Neither driver answers here either: both recordings run, both fail.
    EXPECT_EQ(0, host.BuildEmulator());
    EXPECT_EQ(1, host.CountCalls("GetNVAPIEmulatorPath"));
    // Counts add up over the host's lifetime: one AMD request from the first BuildEmulator and one
    // from the second. NVAPI stands at 1 because its pair was missing the first time.
    EXPECT_EQ(2, host.CountCalls("GetATIADLEmulatorPath"));
}

TEST_F(HalSystemTest, SwitchesTakeEffectAsStored)
{
    CTestHost host;
    // Supplies both halves of the NVAPI pair. Without them BuildEmulator never asks for a path,
    // and the zero counts below would say nothing about the switch.
    host.m_initWrappers = [](CTestHost& h) {
        h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
        h.m_pNVAPIEmulator = new CTestHostNVAPIEmulator();
    };
    host.Init(0, 0, 0);
    EXPECT_EQ(0, host.CountCalls("GetNVAPIEmulatorPath"));
    host.EnableEmulator(1);
    EXPECT_EQ(0, host.CountCalls("GetNVAPIEmulatorPath"));  // not before the next Init
    host.Init(0, 0, 0);
    EXPECT_EQ(1, host.CountCalls("GetNVAPIEmulatorPath"));
    host.EnableEmulator(0);
    host.Init(0, 0, 0);
    // Still 1, the request from the second Init: with the switch off again, the third adds none.
    EXPECT_EQ(1, host.CountCalls("GetNVAPIEmulatorPath"));

    EXPECT_EQ(0, host.IsForceConstantVoltageEnabled());
    host.ForceConstantVoltage(1);
    host.Uninit();
    // The constant-voltage switch has to survive Uninit.
    EXPECT_EQ(1, host.IsForceConstantVoltageEnabled());
}

TEST_F(HalSystemTest, CaptureGpuVoltageDefaultsVisitsEveryRegulator)
{
    CTestHost host;
    CTestHostGpu* pPlain = new CTestHostGpu("plain");
    CRegulatedRecordingGpu* pRegulated = new CRegulatedRecordingGpu("regulated");
    pPlain->SetHAL(&host);
    pRegulated->SetHAL(&host);
    host.AddTail(pPlain);
    host.AddTail(pRegulated);

    host.CaptureGpuVoltageDefaults();
    // Must be an ASSERT: the loop below indexes expected with n++, and a fifth call would read
    // past its four entries. The plain GPU adds no calls.
    ASSERT_EQ(4, host.CountCalls("OnCaptureGpuVoltageDefaults"));
    const void* expected[] = {pRegulated->m_pCore, pRegulated->m_pAux, pRegulated->m_pAux2, pRegulated->m_pMemory};
    size_t n = 0;
    for (const TEST_HOST_CALL& call : host.m_calls)
    {
        if (call.strHook == "OnCaptureGpuVoltageDefaults")
        {
            EXPECT_EQ(expected[n++], call.pObject);
        }
    }
}

TEST_F(HalSystemTest, AccessibilityStateIsSavedPerGpu)
{
    CTestHost host;
    // With no GPU in the list the state reads 0, and saving must cope with the empty list.
    EXPECT_EQ(0, host.GetAccessibilityState());
    host.SaveAccessibilityState();
    CTestHostGpu* pFirst = new CTestHostGpu("first");
    CTestHostGpu* pSecond = new CTestHostGpu("second");
    pFirst->m_bAccessible = 1;
    pSecond->m_bAccessible = 0;
    host.AddTail(pFirst);
    host.AddTail(pSecond);

    host.SaveAccessibilityState();
    // Both live flags are flipped after the save, so saved and live values differ for each GPU.
    // Reading 1 for the first and 0 for the second proves that the saved value is returned.
    pFirst->m_bAccessible = 0;
    pSecond->m_bAccessible = 1;
    ASSERT_EQ(1, host.SelectGpu(0));
    EXPECT_EQ(1, host.GetAccessibilityState());
    ASSERT_EQ(1, host.SelectGpu(1));
    EXPECT_EQ(0, host.GetAccessibilityState());
    host.SaveAccessibilityState();
    // The new save replaces the second GPU's stored 0 with its live 1.
    EXPECT_EQ(1, host.GetAccessibilityState());
}
