// The generic regulator driver: its level from the filter, and the forwarding to the
// GPU object's VDDC_ operations (level 1) or to the low-level hardware interface
// (level 2), only on the core target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "HALVRMImplementationGeneric.h"
#include "LowLevelHwInterface.h"

namespace
{

// Stands in for the level 2 hardware interface. Its voltages and boosts differ from those the
// fixture puts in the fake GPU (minimum 700 against 800, present 980 against 1000), so a value
// read through the driver also tells which of the two was asked.
class CTestHwInterface : public CLowLevelHwInterface
{
public:
    DWORD VDDC_GetVoltageMin() override { return Log("GetVoltageMin", 700); }
    DWORD VDDC_GetVoltageMax() override { return Log("GetVoltageMax", 1200); }
    // Log works on DWORDs, so -50 is logged as 4294967246 and the outer cast turns the returned
    // DWORD back into -50. The boost getters and the boost setter share this, and an expected log
    // text must use the unsigned form.
    LONG VDDC_GetVoltageBoostMin() override { return (LONG)Log("GetVoltageBoostMin", (DWORD)-50); }
    LONG VDDC_GetVoltageBoostMax() override { return (LONG)Log("GetVoltageBoostMax", 100); }
    int VDDC_IsVoltageControlSupported() override { return (int)Log("IsVoltageControlSupported", 1); }
    DWORD VDDC_GetVoltage() override { return Log("GetVoltage", 980); }
    DWORD VDDC_GetDefaultVoltage() override { return Log("GetDefaultVoltage", 950); }
    void VDDC_SetVoltage(DWORD dwVoltage) override { Log("SetVoltage", dwVoltage); }
    int VDDC_IsVoltageBoostControlSupported() override { return (int)Log("IsVoltageBoostControlSupported", 1); }
    LONG VDDC_GetVoltageBoost() override { return (LONG)Log("GetVoltageBoost", 25); }
    LONG VDDC_GetDefaultVoltageBoost() override { return (LONG)Log("GetDefaultVoltageBoost", 0); }
    void VDDC_SetVoltageBoost(LONG nVoltageBoost) override { Log("SetVoltageBoost", (DWORD)nVoltageBoost); }
    int VDDC_IsVoltageReportingSupported() override { return (int)Log("IsVoltageReportingSupported", 1); }
    // The answer is 1 on purpose: level 1 reports a reading of 1 as 0, so this value shows whether
    // level 2 leaves it alone.
    DWORD VDDC_GetCurrentVoltage() override { return Log("GetCurrentVoltage", 1); }
    int VDDC_IsRestoreDefaultsSupported() override { return (int)Log("IsRestoreDefaultsSupported", 1); }
    void VDDC_RestoreDefaults() override { Log("RestoreDefaults", 0); }

    // Returns the value it logs, which lets a getter record and answer in one expression. An entry
    // therefore holds the answer for a getter and the argument for a setter, as in
    // "SetVoltage:990".
    DWORD Log(const char* lpName, DWORD dwValue)
    {
        m_calls.push_back(std::string(lpName) + ":" + std::to_string(dwValue));
        return dwValue;
    }
    std::vector<std::string> m_calls;
};

class GenericVRM : public ::testing::Test
{
protected:
    // Gives the GPU object a different number for each voltage and boost property, so a driver
    // method wired to the wrong property fails its check.
    GenericVRM()
    {
        m_gpu.m_bVDDCVoltageControl = 1;
        m_gpu.m_dwVoltage = 1000;
        m_gpu.m_dwDefaultVoltage = 900;
        m_gpu.m_bVDDCVoltageBoostControl = 1;
        m_gpu.m_nVoltageBoost = -20;
        m_gpu.m_dwVoltageBoostUnits = 1;
        m_gpu.m_nDefaultVoltageBoost = 5;
        m_gpu.m_bVDDCVoltageReporting = 1;
        m_gpu.m_dwCurrentVoltage = 1100;
        m_gpu.m_bVDDCRestoreDefaults = 1;
        m_gpu.m_dwVoltageMin = 800;
        m_gpu.m_dwVoltageMax = 1250;
        m_gpu.m_nVoltageBoostMin = -100;
        m_gpu.m_nVoltageBoostMax = 200;
    }

    // Leaves out Init, which the tests call themselves to check its result. The filter has to be
    // set before that call, because Init takes the level from it.
    void Setup(const char* lpFilter, DWORD dwTarget = 0)
    {
        m_vrm.SetTarget(dwTarget);
        m_vrm.SetHALImplementation(&m_gpu);
        m_vrm.SetDetectionFilter(lpFilter);
    }

    // Declared before m_vrm and so destroyed after it, which keeps the pointer given to
    // SetHALImplementation valid for the driver's whole life.
    CFakeGpu m_gpu;
    CHALVRMImplementationGeneric m_vrm;
};

TEST(GenericVRMLevel, LevelFromTheFilter)
{
    // The filter reads like a C number: leading blanks and a sign are accepted, and reading stops
    // at the first other character, so "2:ignored" gives 2 while "x2" gives 0. Zero makes Init
    // fail. A number too large stops at 0x7FFFFFFF.
    const struct
    {
        const char* lpFilter;
        int nInit;
        DWORD dwLevel;
    } cases[] = {
        {"1", 1, 1}, {"2", 1, 2}, {" 2", 1, 2}, {"2:ignored", 1, 2}, {"3", 1, 3}, {"+2", 1, 2},
        {"0", 0, 0}, {"-0", 0, 0}, {"00", 0, 0}, {"0:2", 0, 0}, {"", 0, 0}, {"x2", 0, 0}, {"-", 0, 0},
        // Every nonzero number is a level, negative ones as their DWORD value.
        {"-1", 1, 0xFFFFFFFF}, {" -1", 1, 0xFFFFFFFF}, {"-2", 1, 0xFFFFFFFE},
        {"-2147483648", 1, 0x80000000}, {"99999999999999999999", 1, 0x7FFFFFFF},
    };
    for (const auto& c : cases)
    {
        // A new driver for each row keeps a level from carrying over. It has no GPU object, so the
        // rows also show that Init needs none.
        CHALVRMImplementationGeneric vrm;
        vrm.SetDetectionFilter(c.lpFilter);
        EXPECT_EQ(c.nInit, vrm.Init()) << "'" << c.lpFilter << "'";
        EXPECT_EQ(c.dwLevel, vrm.GetLevel()) << "'" << c.lpFilter << "'";
        EXPECT_STREQ("Generic", vrm.GetName());
    }
}

TEST_F(GenericVRM, DriverLevelForwardsToTheGpuObject)
{
    Setup("1");
    ASSERT_EQ(1, m_vrm.Init());
    // Init at this level settles everything from the filter text and starts no bus transfer.
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    EXPECT_EQ(800u, m_vrm.GetVoltageMin());
    EXPECT_EQ(1250u, m_vrm.GetVoltageMax());
    EXPECT_EQ(-100, m_vrm.GetVoltageBoostMin());
    EXPECT_EQ(200, m_vrm.GetVoltageBoostMax());
    EXPECT_EQ(1, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(0, m_vrm.IsAutoVoltageControlSupported());
    EXPECT_EQ(1000u, m_vrm.GetVoltage());
    EXPECT_EQ(900u, m_vrm.GetDefaultVoltage());
    EXPECT_EQ(1, m_vrm.IsVoltageBoostControlSupported());
    EXPECT_EQ(-20, m_vrm.GetVoltageBoost());
    EXPECT_EQ(1u, m_vrm.GetVoltageBoostUnits());
    EXPECT_EQ(5, m_vrm.GetDefaultVoltageBoost());
    EXPECT_EQ(1, m_vrm.IsVoltageReportingSupported());
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(1, m_vrm.IsRestoreDefaultsSupported());

    // Emptied here so that the comparison below sees just the three calls that follow, in their
    // order.
    m_gpu.m_vddcCalls.clear();
    m_vrm.SetVoltage(1050);
    m_vrm.SetVoltageBoost(-30);
    m_vrm.RestoreDefaults();
    EXPECT_EQ((std::vector<std::string>{"VDDC_SetVoltage", "VDDC_SetVoltageBoost", "VDDC_RestoreDefaults"}),
              m_gpu.m_vddcCalls);
    EXPECT_EQ(1050u, m_gpu.m_dwVoltage);
    EXPECT_EQ(-30, m_gpu.m_nVoltageBoost);

    // A driver answer of exactly 1 is no reading.
    m_gpu.m_dwCurrentVoltage = 1;
    EXPECT_EQ(0u, m_vrm.GetCurrentVoltage());
}

TEST_F(GenericVRM, OtherTargetsAndLevelsAnswerAsTheBase)
{
    // The first two rows pair a forwarding level with a target other than 0; the rest pair target
    // 0 with a level that is neither 1 nor 2. "-1" belongs to the second group, since it becomes
    // level 0xFFFFFFFF.
    const struct
    {
        const char* lpFilter;
        DWORD dwTarget;
    } cases[] = {{"1", 1}, {"2", 6}, {"3", 0}, {"-1", 0}, {"-2", 0}};
    for (const auto& c : cases)
    {
        CHALVRMImplementationGeneric vrm;
        vrm.SetTarget(c.dwTarget);
        vrm.SetHALImplementation(&m_gpu);
        vrm.SetDetectionFilter(c.lpFilter);
        // Init succeeds in all these rows: it rejects neither a foreign target nor an unknown
        // level, so the methods themselves must decide not to forward.
        ASSERT_EQ(1, vrm.Init());
        m_gpu.m_vddcCalls.clear();

        EXPECT_EQ(0u, vrm.GetVoltageMin());
        EXPECT_EQ(0u, vrm.GetVoltageMax());
        EXPECT_EQ(0, vrm.IsVoltageControlSupported());
        EXPECT_EQ(0u, vrm.GetVoltage());
        EXPECT_EQ(0u, vrm.GetDefaultVoltage());
        EXPECT_EQ(0, vrm.GetVoltageBoost());
        EXPECT_EQ(0u, vrm.GetVoltageBoostUnits());
        EXPECT_EQ(0u, vrm.GetCurrentVoltage());
        EXPECT_EQ(0, vrm.IsRestoreDefaultsSupported());
        vrm.SetVoltage(1200);
        vrm.SetVoltageBoost(10);
        vrm.RestoreDefaults();
        EXPECT_TRUE(m_gpu.m_vddcCalls.empty()) << c.lpFilter << " target " << c.dwTarget;
        EXPECT_STREQ("Generic", vrm.GetName());

        // The override answers on any target.
        vrm.SetDefaultVoltageOverride(1075);
        EXPECT_EQ(1075u, vrm.GetDefaultVoltage());
    }

    // Level 1 on the core target but without a GPU object: reading must give 0 and writing must
    // simply return, which the last line checks by getting past it.
    CHALVRMImplementationGeneric orphan;
    orphan.SetDetectionFilter("1");
    ASSERT_EQ(1, orphan.Init());
    EXPECT_EQ(0u, orphan.GetVoltage());
    orphan.SetVoltage(900);
}

TEST_F(GenericVRM, LowLevelForwardsToTheInterface)
{
    // A local object, gone before the fixture's GPU is destroyed. The GPU's pointer to it is
    // therefore cleared at the end of the test.
    CTestHwInterface hw;
    m_gpu.SetHwInterface(&hw);
    Setup("2");
    ASSERT_EQ(1, m_vrm.Init());

    EXPECT_EQ(700u, m_vrm.GetVoltageMin());
    EXPECT_EQ(1200u, m_vrm.GetVoltageMax());
    EXPECT_EQ(-50, m_vrm.GetVoltageBoostMin());
    EXPECT_EQ(100, m_vrm.GetVoltageBoostMax());
    EXPECT_EQ(1, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(980u, m_vrm.GetVoltage());
    EXPECT_EQ(950u, m_vrm.GetDefaultVoltage());
    EXPECT_EQ(25, m_vrm.GetVoltageBoost());
    EXPECT_EQ(0u, m_vrm.GetVoltageBoostUnits());  // whatever the GPU object says
    EXPECT_EQ(1u, m_vrm.GetCurrentVoltage());     // the 1 rule is the driver level's only
    m_vrm.SetVoltage(990);
    m_vrm.SetVoltageBoost(-5);
    m_vrm.RestoreDefaults();
    // Counted from the end because the getters above have logged entries too; the last three
    // belong to the setters and the restore.
    EXPECT_EQ("SetVoltage:990", hw.m_calls[hw.m_calls.size() - 3]);
    EXPECT_EQ("SetVoltageBoost:" + std::to_string((DWORD)-5), hw.m_calls[hw.m_calls.size() - 2]);
    EXPECT_EQ("RestoreDefaults:0", hw.m_calls.back());
    // At level 2 the GPU object serves just to reach the interface; none of its own VDDC_
    // operations may run.
    EXPECT_TRUE(m_gpu.m_vddcCalls.empty());
    m_gpu.SetHwInterface(NULL);
}

TEST_F(GenericVRM, LowLevelWithoutInterfaceAnswersZero)
{
    // Level 2 is accepted by Init even though the GPU has no interface, so each forwarding method
    // has to cope with its absence. It must not fall back to the GPU object, whose voltage of 1000
    // would show up here as a wrong answer.
    Setup("2");
    ASSERT_EQ(1, m_vrm.Init());
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(0u, m_vrm.GetDefaultVoltage());
    m_vrm.SetVoltage(1000);
    EXPECT_TRUE(m_gpu.m_vddcCalls.empty());
    // With nothing to forward to, the default voltage was 0 above; an override is used in its
    // place.
    m_vrm.SetDefaultVoltageOverride(1010);
    EXPECT_EQ(1010u, m_vrm.GetDefaultVoltage());
}

TEST_F(GenericVRM, CaptureMakesThePresentVoltageTheDefault)
{
    Setup("1");
    ASSERT_EQ(1, m_vrm.Init());
    // Moved away from the fixture's default of 900, so a default of 1050 can come from nothing but
    // the capture.
    m_gpu.m_dwVoltage = 1050;
    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(1050u, m_vrm.GetDefaultVoltageOverride());
    m_gpu.m_vddcCalls.clear();
    EXPECT_EQ(1050u, m_vrm.GetDefaultVoltage());
    // Once captured, the default is answered from the override without asking the GPU object
    // again.
    EXPECT_TRUE(m_gpu.m_vddcCalls.empty());
    EXPECT_EQ(nullptr, m_vrm.GetRestoreDefaultsScript());
}

}  // namespace
