// The IR3567B and IR3595A temperature readings, found at any address.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationIR.h"
#include "sensors/SensorChipTests.h"

namespace
{

const SENSOR_TEST_REGISTERS g_ir3567bId = {{0x92, 0x43}};
// Vendor, chip and revision registers; all three must match.
const SENSOR_TEST_REGISTERS g_ir3595aId = {{0xFC, 0x49}, {0xFD, 0x52}, {0xFB, 0x28}};

TEST(SensorIR3567B, Identification)
{
    // The same ID is accepted at a low address and at the very last one, so the address takes no
    // part in the identification.
    CheckIdCases<CHALSensorImplementationIR3567B>("IR3567B", {
        {"ID at 0x08", 0x08, g_ir3567bId, -1, 1},
        {"ID at 0x7F", 0x7F, g_ir3567bId, -1, 1},
        {"other ID", 0x40, {{0x92, 0x42}}, -1, 0},
        {"ID unreadable", 0x40, g_ir3567bId, 0x92, 0},
    });
}

TEST(SensorIR3567B, LowerBusAndAddressWin)
{
    // The chips are added in the reverse of the order in which they should be found, so the result
    // cannot come from the order of insertion. The bus counts before the address: 0x30 on bus 0
    // wins over 0x10 on bus 1.
    CFakeGpu gpu(2);
    SetTestRegisters(gpu.AddChip(1, 0x10), g_ir3567bId);
    SetTestRegisters(gpu.AddChip(0, 0x60), g_ir3567bId);
    SetTestRegisters(gpu.AddChip(0, 0x30), g_ir3567bId);
    CHALSensorImplementationIR3567B sensor;
    sensor.SetHALImplementation(&gpu);
    sensor.SetDetectionFilter("0x00-0x7F");
    ASSERT_EQ(1, sensor.Init());
    EXPECT_EQ(0, sensor.GetBus());
    EXPECT_EQ(0x30, sensor.GetDev());

    CHALSensorImplementationIR3567B second;
    second.SetHALImplementation(&gpu);
    // The "1:" prefix limits the search to bus 1. As the filter differs from the first sensor's,
    // its cached detection does not answer here.
    second.SetDetectionFilter("1:0x00-0x7F");
    ASSERT_EQ(1, second.Init());
    EXPECT_EQ(1, second.GetBus());
    EXPECT_EQ(0x10, second.GetDev());
}

TEST(SensorIR3567B, Variables)
{
    // 0xF0 must read as 240; taken as a signed byte it would be -16.
    CheckValueCases<CHALSensorImplementationIR3567B>(0x40, g_ir3567bId,
                                                     {
                                                         {"Temperature1", 0x9E, 0, 55, -1, 0, 55.0f},
                                                         {"Temperature2", 0x9F, 0, 0xF0, -1, 0, 240.0f},
                                                     });
    CheckUnknownNames<CHALSensorImplementationIR3567B>({"Temperature3", "Temperature"});
}

TEST(SensorIR3595A, Identification)
{
    std::vector<SENSOR_ID_CASE> cases;
    // The accepted revisions form a closed range; 0x26 and 0x2B below test the first value beyond
    // each end.
    for (BYTE bRevision : {0x27, 0x28, 0x29, 0x2A})
        cases.push_back({"known revision", 0x45, {{0xFC, 0x49}, {0xFD, 0x52}, {0xFB, bRevision}}, -1, 1});
    cases.push_back({"revision 0x26", 0x45, {{0xFC, 0x49}, {0xFD, 0x52}, {0xFB, 0x26}}, -1, 0});
    cases.push_back({"revision 0x2B", 0x45, {{0xFC, 0x49}, {0xFD, 0x52}, {0xFB, 0x2B}}, -1, 0});
    cases.push_back({"other vendor", 0x45, {{0xFC, 0x48}, {0xFD, 0x52}, {0xFB, 0x28}}, -1, 0});
    cases.push_back({"other chip", 0x45, {{0xFC, 0x49}, {0xFD, 0x53}, {0xFB, 0x28}}, -1, 0});
    cases.push_back({"revision unreadable", 0x45, g_ir3595aId, 0xFB, 0});
    CheckIdCases<CHALSensorImplementationIR3595A>("IR3595A", cases);
}

TEST(SensorIR3595A, Variables)
{
    // Register 0x9E is the second temperature here but the first on the IR3567B, so the two
    // register maps cannot be shared.
    CheckValueCases<CHALSensorImplementationIR3595A>(0x45, g_ir3595aId,
                                                     {
                                                         {"Temperature1", 0x9D, 0, 61, -1, 0, 61.0f},
                                                         {"Temperature2", 0x9E, 0, 72, -1, 0, 72.0f},
                                                     });
    CheckUnknownNames<CHALSensorImplementationIR3595A>({"Temperature3"});
}

}  // namespace
