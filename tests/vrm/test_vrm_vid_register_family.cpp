// What the nine VID-register regulators share: the constant operations, restore-defaults
// without transfers, and their places in the child detection of a GPU object.
#include <gtest/gtest.h>

#include <memory>

#include "HALVRMImplementationCHL8214.h"
#include "HALVRMImplementationCHL8228.h"
#include "HALVRMImplementationL6788A.h"
#include "HALVRMImplementationNCP4206.h"
#include "HALVRMImplementationUP1637.h"
#include "HALVRMImplementationUP6204.h"
#include "HALVRMImplementationUP6266.h"
#include "HALVRMImplementationVT1165.h"
#include "HALVRMImplementationVT1556.h"
#include "chips/ChildChipCandidates.h"
#include "vrm/VRMChipTest.h"

namespace
{

// One row of test data. The first three flags are the expected answers or the branch to take, and
// the rest tells how to build a fake chip that detection will recognise. Since 0 in bIdRegister2
// means there is none, a second identification register at 0x00 cannot be written down here.
struct FamilyMember
{
    const char* lpName;
    CHALVRMImplementation* (*pfnCreate)();
    int bReporting;
    int bAuto;
    int bCaptures;   // has a capture of its own (else the base's, which does nothing)
    BYTE bAddress;   // where the test places the chip
    BYTE bIdRegister;
    BYTE bId;
    BYTE bIdRegister2;  // 0: a single identification register
    BYTE bId2;
};

// The order is free, because both tests build a new object for each row. CHL8214 is the only row
// with a second identification register: 0x92 must read 0x43 and 0x8C must read 0x16. NCP4206 is
// the only one with bAuto set.
const FamilyMember g_members[] = {
    {"uP1637", &CreateVRMCandidate<CHALVRMImplementationUP1637>, 1, 0, 1, 0x47, 0xD0, 0x1E, 0, 0},
    {"uP6266", &CreateVRMCandidate<CHALVRMImplementationUP6266>, 1, 0, 1, 0x52, 0xD0, 0x12, 0, 0},
    {"L6788A", &CreateVRMCandidate<CHALVRMImplementationL6788A>, 0, 0, 1, 0x40, 0xD0, 0x53, 0, 0},
    {"uP6204", &CreateVRMCandidate<CHALVRMImplementationUP6204>, 0, 0, 1, 0x40, 0xD0, 0x11, 0, 0},
    {"CHL8214", &CreateVRMCandidate<CHALVRMImplementationCHL8214>, 1, 0, 0, 0x5C, 0x92, 0x43, 0x8C, 0x16},
    {"CHL8228", &CreateVRMCandidate<CHALVRMImplementationCHL8228>, 1, 0, 0, 0x08, 0x8C, 0x0E, 0, 0},
    {"NCP4206", &CreateVRMCandidate<CHALVRMImplementationNCP4206>, 1, 1, 0, 0x20, 0x99, 0x41, 0, 0},
    {"VT1165", &CreateVRMCandidate<CHALVRMImplementationVT1165>, 1, 0, 1, 0x70, 0x1A, 0x0A, 0, 0},
    {"VT1556", &CreateVRMCandidate<CHALVRMImplementationVT1556>, 1, 0, 0, 0x72, 0x1A, 0x02, 0, 0},
};

class VIDRegisterFamily : public VRMChipTest
{
};

TEST_F(VIDRegisterFamily, SharedConstantOperations)
{
    for (const FamilyMember& m : g_members)
    {
        std::unique_ptr<CHALVRMImplementation> pVRM(m.pfnCreate());
        pVRM->SetHALImplementation(&m_gpu);
        // Cleared after attaching, so that the transfer counts below cover only the calls made in
        // this pass.
        m_gpu.ClearLog();

        EXPECT_STREQ(m.lpName, pVRM->GetName());
        EXPECT_EQ(1, pVRM->IsVoltageControlSupported()) << m.lpName;
        EXPECT_EQ(0, pVRM->IsVoltageBoostControlSupported()) << m.lpName;
        EXPECT_EQ(0, pVRM->GetVoltageBoost()) << m.lpName;
        EXPECT_EQ(0, pVRM->GetDefaultVoltageBoost()) << m.lpName;
        EXPECT_EQ(m.bReporting, pVRM->IsVoltageReportingSupported()) << m.lpName;
        EXPECT_EQ(m.bAuto, pVRM->IsAutoVoltageControlSupported()) << m.lpName;
        EXPECT_EQ(0u, pVRM->GetVoltageMin()) << m.lpName;
        EXPECT_EQ(0u, pVRM->GetVoltageMax()) << m.lpName;
        EXPECT_EQ(0, pVRM->GetVoltageBoostMin()) << m.lpName;
        EXPECT_EQ(0, pVRM->GetVoltageBoostMax()) << m.lpName;
        EXPECT_EQ(0u, pVRM->GetVoltageBoostUnits()) << m.lpName;

        EXPECT_EQ(0, pVRM->IsRestoreDefaultsSupported()) << m.lpName;
        // A capture of its own may read the chip, and those transfers would spoil the zero count
        // at the end of the pass, so such chips skip this block.
        if (!m.bCaptures)
        {
            // Capturing records nothing and asks the chip nothing.
            pVRM->CaptureRestoreDefaultsScript();
            EXPECT_EQ(0u, pVRM->GetRestoreDefaultsScriptSize()) << m.lpName;
            EXPECT_EQ(0u, m_gpu.GetTransferCount()) << m.lpName;
        }
        // One register and value pair is enough to turn the answer from 0, checked above, to 1.
        SetScript(*pVRM, 0x10, 0x20);
        EXPECT_EQ(1, pVRM->IsRestoreDefaultsSupported()) << m.lpName;
        pVRM->SetVoltageBoost(25);
        pVRM->RestoreDefaults();
        // Even with a script present and a boost requested, neither call may reach the bus.
        EXPECT_EQ(0u, m_gpu.GetTransferCount()) << m.lpName;
    }
}

TEST_F(VIDRegisterFamily, EachChipBecomesTheCoreRegulatorOfItsGpu)
{
    // Replaced by an empty function, so that the nine detections do not wait.
    PFN_DETECTION_PAUSE pfnPause = CChildChipCandidates::SetPause([](DWORD) {});
    for (const FamilyMember& m : g_members)
    {
        // Host and GPU are new for each row, so no chip or filter of an earlier row can be found.
        // The host is declared first and therefore outlives the GPU that points to it.
        CFakeGpuHost host;
        host.m_dwVRMTargetMask = 1;  // the core target only
        host.m_vrmFilters[m.lpName] = "1:0x00-0x7F";
        CFakeGpu gpu(2);
        gpu.SetHAL(&host);
        CFakeI2CChip* pChip = gpu.AddChip(1, m.bAddress);
        // The identity has to be in place before InitChildren, which runs the detection.
        pChip->SetRegister(m.bIdRegister, m.bId);
        if (m.bIdRegister2)
            pChip->SetRegister(m.bIdRegister2, m.bId2);

        gpu.InitChildren();
        CHALVRMImplementation* pVRM = gpu.GetVRMImplementationVDDC();
        ASSERT_TRUE(pVRM != NULL) << m.lpName;
        EXPECT_STREQ(m.lpName, pVRM->GetName());
        // Bus and address must be those where AddChip put the chip, which shows that the regulator
        // was found there.
        EXPECT_EQ(1, pVRM->GetBus()) << m.lpName;
        EXPECT_EQ(m.bAddress, pVRM->GetDev()) << m.lpName;
        EXPECT_EQ(0, pVRM->GetTarget()) << m.lpName;
    }
    CChildChipCandidates::SetPause(pfnPause);
}

}  // namespace
