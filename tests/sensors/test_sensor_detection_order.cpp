// The fifteen sensor chip classes in the child detection: their order, and which class
// takes a chip that two of them would recognise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALSensorImplementation.h"
#include "chips/ChildChipCandidates.h"
#include "sensors/SensorChipTests.h"

namespace
{

// Stands in for the detection pause, so that the tests do not wait between candidates.
void NoPause(DWORD)
{
}

// Runs the whole child detection of a fake GPU against a fake host that records the candidates
// tried. The pause function is set through a static call and so outlives the test: the constructor
// keeps the previous one and the destructor puts it back.
class SensorDetectionOrder : public ::testing::Test
{
protected:
    SensorDetectionOrder()
    {
        m_pfnPause = CChildChipCandidates::SetPause(&NoPause);
        m_host.m_dwSensorTargetMask = 1;  // TGPU only
        m_host.m_dwVRMTargetMask = 0;
        m_gpu.SetHAL(&m_host);
    }
    ~SensorDetectionOrder() override
    {
        // The children go first, while the host and the GPU they were created with still exist.
        m_gpu.UninitChildren();
        CChildChipCandidates::SetPause(m_pfnPause);
    }

    // An empty name means that no sensor was found.
    std::string FoundName()
    {
        CHALSensorImplementation* pSensor = m_gpu.GetSensorImplementationTGPU(0);
        return pSensor ? std::string((const char*)pSensor->GetName()) : std::string();
    }

    // Declared before m_gpu, which holds its address: members are destroyed in reverse order, so
    // the host outlives the GPU.
    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
    PFN_DETECTION_PAUSE m_pfnPause;
};

TEST_F(SensorDetectionOrder, AllFifteenAreTriedInOrder)
{
    // No chip sits at this address, so no class succeeds and the detection runs through to the
    // last candidate.
    m_host.m_strDefaultSensorFilter = "0x10";
    m_gpu.InitChildren();
    EXPECT_EQ(std::string(), FoundName());

    std::vector<std::string> target0;
    for (const std::string& strCandidate : m_host.SensorCandidates())
    {
        // The part after "@" is the target; only target 0 is compared. The size check keeps the
        // subtraction from wrapping on a short name.
        if (strCandidate.size() > 2 && strCandidate.compare(strCandidate.size() - 2, 2, "@0") == 0)
            target0.push_back(strCandidate);
    }
    EXPECT_EQ((std::vector<std::string>{"LM96163@0", "NCT7718W@0", "NCT7511Y@0", "NCT7802Y@0", "ICX@0", "ICX2@0",
                                        "IR3567B@0", "IR3595A@0", "MP2888A@0", "MP29816A@0", "CHL8214@0",
                                        "CHL8228@0", "CHL8266@0", "CHL8318@0", "VT1556@0"}),
              target0);
}

TEST_F(SensorDetectionOrder, IR3567BComesBeforeCHL8214)
{
    // 0x92 satisfies the IR3567B, and together with 0x8C also the CHL8214. 0x9E holds the 57
    // degrees that the formula below reads as Temperature1.
    SetTestRegisters(m_gpu.AddChip(0, 0x40), {{0x92, 0x43}, {0x8C, 0x16}, {0x9E, 57}});
    m_host.m_strDefaultSensorFilter = "0x40";
    m_host.m_sensorFormulas["IR3567B"] = "Temperature1";
    m_gpu.InitChildren();
    EXPECT_EQ("IR3567B", FoundName());
    // A hit ends the search for the target, so the later class must not even have been tried.
    for (const std::string& strCandidate : m_host.SensorCandidates())
        EXPECT_NE("CHL8214@0", strCandidate);
    EXPECT_FLOAT_EQ(57.0f, m_gpu.GetSensorImplementationTGPU(0)->GetData());
}

TEST_F(SensorDetectionOrder, NCT7511YComesBeforeNCT7802Y)
{
    SetTestRegisters(m_gpu.AddChip(0, 0x2E), {{0xFD, 0x50}, {0xFE, 0xC3}, {0xFF, 0x20}});
    // Spans both addresses used here, so the different outcome comes from the classes and not from
    // the filter.
    m_host.m_strDefaultSensorFilter = "0x28-0x2F";
    m_gpu.InitChildren();
    EXPECT_EQ("NCT7511Y", FoundName());

    // The same chip one address lower is the NCT7802Y's alone.
    m_gpu.UninitChildren();
    // Left in place, the chip at 0x2E would be found by the NCT7511Y again.
    m_gpu.Buses().RemoveChip(0, 0x2E);
    SetTestRegisters(m_gpu.AddChip(0, 0x2D), {{0xFD, 0x50}, {0xFE, 0xC3}, {0xFF, 0x20}});
    m_gpu.InitChildren();
    EXPECT_EQ("NCT7802Y", FoundName());
}

}  // namespace
