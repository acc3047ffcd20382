// The low-level hardware interface of the hardware-access stand-in in its test mode.
#include <gtest/gtest.h>

#include <cfloat>

#include "DisplayDeviceManager.h"
#include "FakeDeviceSensor.h"
#include "FakeI2CChip.h"
#include "LowLevelHwInterface.h"
#include "VeltraTestMode.h"

namespace
{
// The test mode is driven through static calls, so its state is shared by the whole process. Each
// test therefore clears it before and after use and works on two adapters, numbered 0 and 1 in the
// order they are added.
class VeltraHwInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting comes first, so adapters left by an earlier test cannot shift the indexes used
        // below.
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        VELTRA_TEST_ADAPTER adapter{};
        adapter.bHasLocation = 1;
        adapter.dwBus = 1;
        adapter.dwVendorID = 0x1002;
        adapter.pszCoreFamilyAlias = "Fiji";
        CVeltraTestMode::AddAdapter(adapter);
        // Both adapters come from the same record, location included, so the tests tell them apart
        // by index alone.
        CVeltraTestMode::AddAdapter(adapter);
    }
    // This also runs when a fatal assertion ends the test body early.
    void TearDown() override
    {
        CVeltraTestMode::Reset();
    }

    // Binds hw to adapter 'device' of a freshly initialised manager and initialises it.
    int Bind(CLowLevelHwInterface& hw, DWORD device)
    {
        EXPECT_EQ(0, manager.Init());
        // Registration has to precede hw.Init, which fails with a negative result on an interface
        // bound to no adapter. That result is returned unchanged so tests can check its exact
        // value.
        EXPECT_EQ(1, manager.RegisterClient(&hw, device));
        return hw.Init();
    }

    // Interfaces bound to the manager are locals of the test bodies, so they are destroyed before
    // it.
    CDisplayDeviceManager manager;
};

TEST_F(VeltraHwInterfaceTest, InitAnswersTheProgrammedResult)
{
    CLowLevelHwInterface unconfigured;
    CVeltraTestMode::SetHwRegister(1, 0x10, 1);  // registers alone make no interface
    EXPECT_LT(Bind(unconfigured, 1), 0);         // no interface programmed for adapter 1

    VELTRA_TEST_HW_INTERFACE desc{};
    // Any negative number would signal failure; checking for exactly -3 shows that Init passes the
    // programmed result through.
    desc.nInitResult = -3;
    CVeltraTestMode::SetHwInterface(0, desc);
    CLowLevelHwInterface failing;
    // Bind runs for the second time here, so manager.Init must also answer 0 on a manager that was
    // initialised before.
    EXPECT_EQ(-3, Bind(failing, 0));
    EXPECT_EQ(0u, failing.GetInterfaceCaps());

    // This object was never registered with a manager, so it has no adapter to work on.
    CLowLevelHwInterface unbound;
    EXPECT_LT(unbound.Init(), 0);
}

TEST_F(VeltraHwInterfaceTest, ReadingsCapsAndAlias)
{
    VELTRA_TEST_HW_INTERFACE desc{};
    desc.dwCaps = LLHW_CAPS_CORE_CLOCK | LLHW_CAPS_GPU_USAGE;
    desc.dwCoreClk = 1500000;
    desc.dwMemClk = 1000000;
    desc.dwShaderClk = 3000000;
    desc.dwGPUUsage = 42;
    desc.dwFBUsage = 17;
    desc.dwGPUPower = 250;
    desc.dwMemAmount = 8 * 1024 * 1024;
    CVeltraTestMode::SetHwInterface(0, desc);

    CLowLevelHwInterface hw;
    ASSERT_EQ(0, Bind(hw, 0));
    // The combined flags are compared with a literal, so a change to the constants' values fails
    // here instead of passing unnoticed.
    EXPECT_EQ(0x1008u, hw.GetInterfaceCaps());
    EXPECT_EQ(1500000u, hw.GetCoreClk());
    EXPECT_EQ(1000000u, hw.GetMemClk());
    EXPECT_EQ(3000000u, hw.GetShaderClk());
    EXPECT_EQ(42u, hw.GetGPUUsage());
    EXPECT_EQ(17u, hw.GetFBUsage());
    EXPECT_EQ(250u, hw.GetGPUPower());
    EXPECT_EQ(8u * 1024 * 1024, hw.GetMemAmount());
    // The description leaves its alias null, which makes the adapter's alias the fallback.
    EXPECT_STREQ("Fiji", hw.GetCoreFamilyAliasStr());  // from the adapter
    // No sensor is programmed, and without one there is no vendor part.
    EXPECT_EQ(nullptr, hw.GetVendorDependentInterface());

    // Readings follow the programme live; an alias of the interface wins.
    desc.dwGPUUsage = 7;
    desc.pszCoreFamilyAlias = "Tonga";
    CVeltraTestMode::SetHwInterface(0, desc);
    // No new Init lies between the change and this reading, so the values cannot have been cached
    // at initialisation.
    EXPECT_EQ(7u, hw.GetGPUUsage());
    EXPECT_STREQ("Tonga", hw.GetCoreFamilyAliasStr());

    hw.Uninit();
    // The programme still says 7, so the 0 comes from the interface being closed.
    EXPECT_EQ(0u, hw.GetGPUUsage());
}

TEST_F(VeltraHwInterfaceTest, SensorObjectThroughTheVendorPart)
{
    // The description holds only the sensor's address. Declared ahead of hw, the sensor outlives
    // it.
    CFakeDeviceSensor sensor;
    sensor.SetTemperature(DEVICE_SENSOR_SOURCE_GPU, 71.9f);
    sensor.SetTachometer(DEVICE_SENSOR_SOURCE_GPU, 1800.0f);
    VELTRA_TEST_HW_INTERFACE desc{};
    desc.pSensor = &sensor;
    CVeltraTestMode::SetHwInterface(0, desc);

    CLowLevelHwInterface hw;
    ASSERT_EQ(0, Bind(hw, 0));
    CVendorDependentInterface* pVendor = hw.GetVendorDependentInterface();
    ASSERT_NE(nullptr, pVendor);
    CAbstractDeviceSensor* pSensor = pVendor->GetSensor();
    // The interface hands out the programmed object itself, not a copy, so later changes to the
    // sensor are seen through it.
    ASSERT_EQ(&sensor, pSensor);
    // Bit 0 tells whether the source has a value; the mask leaves the other bits open.
    EXPECT_EQ(1u, pSensor->GetTemperatureCaps(DEVICE_SENSOR_SOURCE_GPU) & 1);
    EXPECT_FLOAT_EQ(71.9f, pSensor->GetTemperature(DEVICE_SENSOR_SOURCE_GPU));
    EXPECT_EQ(0u, pSensor->GetTemperatureCaps(DEVICE_SENSOR_SOURCE_MEMORY) & 1);
    // FLT_MAX stands for no reading, so a caller must look at the capability bit before using the
    // number.
    EXPECT_EQ(FLT_MAX, pSensor->GetTemperature(DEVICE_SENSOR_SOURCE_MEMORY));
    EXPECT_FLOAT_EQ(1800.0f, pSensor->GetTachometer(DEVICE_SENSOR_SOURCE_GPU));
    // Capabilities are kept per quantity: the tachometer of this same source is set, the fan duty
    // is not.
    EXPECT_EQ(0u, pSensor->GetFanDutyCaps(DEVICE_SENSOR_SOURCE_GPU) & 1);
}

TEST_F(VeltraHwInterfaceTest, RegisterSpaceIsLittleEndianAndLogsWrites)
{
    // A default description is enough for register access, but without one Init would fail.
    CVeltraTestMode::SetHwInterface(0, VELTRA_TEST_HW_INTERFACE{});
    CVeltraTestMode::SetHwRegister(0, 0x1000, 0xAABBCCDD);
    CLowLevelHwInterface hw;
    ASSERT_EQ(0, Bind(hw, 0));

    EXPECT_EQ(0xAABBCCDDu, hw.ReadRegisterUlong(0x1000));
    // From 0x1000 upwards the bytes are DD, CC, BB, AA. Two bytes at 0x1000 therefore give 0xCCDD,
    // and the byte at 0x1002 is 0xBB.
    EXPECT_EQ(0xCCDDu, hw.ReadRegisterUshort(0x1000));
    EXPECT_EQ(0xBBu, hw.ReadRegisterUchar(0x1002));
    // A register that was never set reads as 0.
    EXPECT_EQ(0u, hw.ReadRegisterUlong(0x2000));

    // The write is unaligned on purpose: 0x34 goes to 0x1001 and 0x12 to 0x1002. The bytes become
    // DD, 34, 12, AA, which read back as 0xAA1234DD.
    hw.WriteRegisterUshort(0x1001, 0x1234);
    EXPECT_EQ(0xAA1234DDu, hw.ReadRegisterUlong(0x1000));
    hw.WriteRegisterUchar(0x3000, 0x5A);
    hw.WriteRegisterUlong(0x3004, 0xDEADBEEF);
    EXPECT_EQ(0xDEADBEEFu, CVeltraTestMode::GetHwRegister(0, 0x3004));

    // The three writes made through hw are logged; the value planted with SetHwRegister is not.
    ASSERT_EQ(3u, CVeltraTestMode::GetRegisterWriteCount());
    VELTRA_TEST_REGISTER_WRITE w{};
    ASSERT_TRUE(CVeltraTestMode::GetRegisterWrite(0, &w));
    EXPECT_EQ(0x1001u, w.dwReg);
    EXPECT_EQ(2u, w.dwSize);
    EXPECT_EQ(0x1234u, w.dwValue);

    // Without initialisation nothing is read or written.
    CLowLevelHwInterface cold;
    EXPECT_EQ(0u, cold.ReadRegisterUlong(0x1000));
    cold.WriteRegisterUlong(0x1000, 1);
    // The count stays at 3, so the write of the uninitialised object was dropped before it reached
    // the log.
    EXPECT_EQ(3u, CVeltraTestMode::GetRegisterWriteCount());
}

TEST_F(VeltraHwInterfaceTest, CoreVoltageAnswersAndSettings)
{
    // The five voltages differ from one another, so a getter that returns the wrong field is
    // noticed.
    VELTRA_TEST_HW_INTERFACE desc{};
    desc.vddc.dwVoltageMin = 800;
    desc.vddc.dwVoltageMax = 1250;
    desc.vddc.nVoltageBoostMin = -100;
    desc.vddc.nVoltageBoostMax = 200;
    desc.vddc.bVoltageControlSupported = 1;
    desc.vddc.dwVoltage = 1100;
    desc.vddc.dwDefaultVoltage = 1050;
    desc.vddc.bVoltageBoostControlSupported = 1;
    desc.vddc.nDefaultVoltageBoost = 0;
    desc.vddc.bVoltageReportingSupported = 1;
    desc.vddc.dwCurrentVoltage = 1093;
    desc.vddc.bRestoreDefaultsSupported = 1;
    CVeltraTestMode::SetHwInterface(0, desc);
    CLowLevelHwInterface hw;
    ASSERT_EQ(0, Bind(hw, 0));

    EXPECT_EQ(800u, hw.VDDC_GetVoltageMin());
    EXPECT_EQ(1250u, hw.VDDC_GetVoltageMax());
    EXPECT_EQ(-100, hw.VDDC_GetVoltageBoostMin());
    EXPECT_EQ(200, hw.VDDC_GetVoltageBoostMax());
    EXPECT_EQ(1, hw.VDDC_IsVoltageControlSupported());
    EXPECT_EQ(1, hw.VDDC_IsVoltageBoostControlSupported());
    EXPECT_EQ(1, hw.VDDC_IsVoltageReportingSupported());
    EXPECT_EQ(1, hw.VDDC_IsRestoreDefaultsSupported());
    // The reported voltage, 1093, is a separate field from the set voltage, 1100.
    EXPECT_EQ(1093u, hw.VDDC_GetCurrentVoltage());
    EXPECT_EQ(1050u, hw.VDDC_GetDefaultVoltage());

    // Both settings lie inside the programmed limits, 800 to 1250 and -100 to 200; values outside
    // them are not covered here.
    hw.VDDC_SetVoltage(1150);
    hw.VDDC_SetVoltageBoost(-25);
    EXPECT_EQ(1150u, hw.VDDC_GetVoltage());
    EXPECT_EQ(-25, hw.VDDC_GetVoltageBoost());
    EXPECT_EQ(0, hw.VDDC_GetDefaultVoltageBoost());

    // This takes the voltage from 1150 back to 1050 and the boost from -25 back to 0.
    hw.VDDC_RestoreDefaults();
    VELTRA_TEST_HW_INTERFACE state{};
    ASSERT_TRUE(CVeltraTestMode::GetHwInterface(0, &state));
    EXPECT_EQ(1050u, state.vddc.dwVoltage);
    EXPECT_EQ(0, state.vddc.nVoltageBoost);
    // Restoring changes both values but does not count as a set call, so these two counters stay
    // at 1.
    EXPECT_EQ(1u, state.vddc.dwSetVoltageCount);
    EXPECT_EQ(1u, state.vddc.dwSetVoltageBoostCount);
    EXPECT_EQ(1u, state.vddc.dwRestoreDefaultsCount);
}

TEST_F(VeltraHwInterfaceTest, I2CReachesTheAdaptersFakeChips)
{
    // Three buses are numbered 0 to 2, so the chip sits on the last one.
    CFakeI2CBusSet buses(3);
    buses.AddChip(2, 0x70)->SetRegister(0x78, 0x5A);
    VELTRA_TEST_HW_INTERFACE desc{};
    desc.pI2C = &buses;
    desc.dwI2CReadSpeed = 400;
    CVeltraTestMode::SetHwInterface(0, desc);
    CLowLevelHwInterface hw;
    ASSERT_EQ(0, Bind(hw, 0));

    EXPECT_EQ(3u, hw.I2CGetBusNum());
    EXPECT_EQ(400u, hw.I2CGetReadSpeed());
    CI2CInterface* pI2C = &hw;  // callers use the base's virtual operations
    BYTE value = 0;
    // The bus is the last argument here and the speed comes before it, while CFakeI2CBusSet takes
    // the bus first. Both are integers, so swapping them would compile.
    ASSERT_EQ(1, pI2C->I2CRead(0x70, 0x78, &value, 1, hw.I2CGetReadSpeed(), 2));
    EXPECT_EQ(0x5A, value);
    BYTE write = 0x11;
    ASSERT_EQ(1, pI2C->I2CWrite(0x70, 0x21, &write, 1, hw.I2CGetReadSpeed(), 2));
    EXPECT_EQ(0x11, buses.GetChip(2, 0x70)->GetRegister(0x21));
    EXPECT_EQ(0, pI2C->I2CRead(0x70, 0x78, &value, 1, 400, 0));  // no chip on bus 0
    // The failed read on bus 0 is logged as well, which makes three entries.
    EXPECT_EQ(3u, buses.GetLogCount());

    // An interface without buses.
    CLowLevelHwInterface other;
    CVeltraTestMode::SetHwInterface(1, VELTRA_TEST_HW_INTERFACE{});
    ASSERT_EQ(0, Bind(other, 1));
    EXPECT_EQ(0u, other.I2CGetBusNum());
    // The description leaves the speed at 0, and the interface then answers 100.
    EXPECT_EQ(100u, other.I2CGetReadSpeed());
    // Without a bus set the read returns 0, as it does for an absent chip.
    EXPECT_EQ(0, other.I2CRead(0x70, 0x78, &value, 1, 100, 0));
}
}  // namespace
