// The NVIDIA controls on GPUs of the emulator: temperatures, the legacy fan, and the I2C
// road from the per-GPU object through the wrapper to the emulator's one-byte transfers,
// checked against a fake chip holding the same register dump.
#include <functional>
#include <string>

#include "FakeI2CChip.h"
#include "HALImplementationNVAPI.h"
#include "NVAPIEmulator.h"
#include "NvApiControlsTestSupport.h"
#include "core/CallCounters.h"

namespace
{
const char* const g_dump00 = "30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e 3f";
const char* const g_dump10 = "40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f";

std::string Description(const std::string& strTemperaturePcb = "40")
{
    return std::string("[GPU0]\nDeviceID=00001C03\nSubsysID=37311462\nBusID=1\nGPUID=100\n"
                       "TemperatureGPU=61\nTemperatureGPUMin=61\nTemperatureGPUMax=61\n"
                       "TemperaturePCB=") +
           strTemperaturePcb + "\nTemperaturePCBMin=" + strTemperaturePcb + "\nTemperaturePCBMax=" +
           strTemperaturePcb +
           "\nPerfLevel0CoreClk=300000\nPerfLevel0MemoryClk=400000\n"
           "FanSpeed=45\nFanSpeedDef=35\nFanPolicy=32\nFanPolicyDef=32\n"
           "FullName=GeForce Test\nShortName=GT100\nI2CBusNum=00000004\n"
           "[GPU0_I2C3_DEV20]\nOffset00=" +
           g_dump00 + "\nOffset10=" + g_dump10 + "\n";
}

class EmulatedControlsTest : public NvApiFakeTest
{
protected:
    void Load(const std::string& strContent)
    {
        m_file.Write(strContent);
        ASSERT_EQ(m_emulator.Init(m_file.Path()), 1);
        m_wrapper.SetEmulator(&m_emulator);
        ASSERT_EQ(m_wrapper.Init(), 1);
        ASSERT_EQ(m_wrapper.SelectDevices(0, 1), 1);
        m_gpu.Init(&m_wrapper, 0);
    }
    void TearDown() override
    {
        m_wrapper.Uninit();
        m_wrapper.SetEmulator(NULL);
        NvApiFakeTest::TearDown();
    }

    TempDescriptionFile m_file;
    CNVAPIEmulator m_emulator;
    CControlsTestWrapper m_wrapper;
    CHALImplementationNVAPI m_gpu;
};

TEST_F(EmulatedControlsTest, Temperatures)
{
    Load(Description());
    LONG nGpu = -1, nBoard = -1, nMemory = -1;
    ASSERT_EQ(m_wrapper.GetThermalSettings(&nGpu, &nBoard, &nMemory), 1);
    EXPECT_EQ(nGpu, 61);
    EXPECT_EQ(nBoard, 40);
    EXPECT_EQ(nMemory, -1);  // no memory sensor: untouched

    ASSERT_EQ(m_gpu.GetTemperatures(&nGpu, &nBoard, NULL), 1);
    EXPECT_EQ(nGpu, 61);
    EXPECT_EQ(nBoard, 40);
}

TEST_F(EmulatedControlsTest, ABoardTemperatureOfZeroIsNoSensor)
{
    Load(Description("0"));
    LONG nGpu = -1, nBoard = -1;
    ASSERT_EQ(m_wrapper.GetThermalSettings(&nGpu, &nBoard, NULL), 1);
    EXPECT_EQ(nGpu, 61);
    EXPECT_EQ(nBoard, -1);
}

TEST_F(EmulatedControlsTest, LegacyFanThroughThePerGpuObject)
{
    Load(Description());
    EXPECT_EQ(m_gpu.GetFanCount(), 1u);
    DWORD dwSpeed = 0;
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwSpeed), 1);
    EXPECT_EQ(dwSpeed, 45u);
    EXPECT_EQ(m_gpu.GetFanSpeed(4, &dwSpeed), 0);
    EXPECT_EQ(m_gpu.GetFanSpeedMin(0), 35u);
    EXPECT_EQ(m_gpu.GetFanSpeedMax(0), 100u);
    EXPECT_EQ(m_gpu.IsAutoFanControlEnabled(0), 1);
    EXPECT_EQ(m_gpu.IsFanControlSupported(0), 1);

    // A fixed speed takes the fan over (policy manual) and sticks.
    ASSERT_EQ(m_gpu.SetFanSpeed(0, FALSE, 70, 0), 1);
    EXPECT_EQ(m_gpu.IsAutoFanControlEnabled(0), 0);
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwSpeed), 1);
    EXPECT_EQ(dwSpeed, 70u);

    // "Keep the current speed" re-applies fan 0's percent; fan 2 has none to keep.
    EXPECT_EQ(m_gpu.SetFanSpeed(-1, FALSE, 0xFFFFFFFF, 0), 1);
    EXPECT_EQ(m_gpu.SetFanSpeed(2, FALSE, 0xFFFFFFFF, 0), 0);
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwSpeed), 1);
    EXPECT_EQ(dwSpeed, 70u);

    // Automatic: the driver's restore is not emulated, so the default policy is written
    // and the emulated fan falls back to its default speed.
    ASSERT_EQ(m_gpu.SetFanSpeed(0, TRUE, 0, 0), 1);
    EXPECT_EQ(m_gpu.IsAutoFanControlEnabled(0), 1);
    ASSERT_EQ(m_gpu.GetFanSpeed(0, &dwSpeed), 1);
    EXPECT_EQ(dwSpeed, 35u);
    EXPECT_EQ(m_gpu.SetFanSpeed(1, FALSE, 50, 0), 0);  // legacy GPUs have fan 0 only
}

TEST_F(EmulatedControlsTest, OneByteI2CEndToEndMatchesTheRegisterDump)
{
    Load(Description());
    // The same dump in a fake chip of the chip tests.
    CFakeI2CChip chip;
    for (int i = 0; i < 16; i++)
    {
        chip.SetRegister((BYTE)i, (BYTE)(0x30 + i));
        chip.SetRegister((BYTE)(0x10 + i), (BYTE)(0x40 + i));
    }

    EXPECT_EQ(m_gpu.I2CGetBusNum(), 5u);
    for (BYTE bReg : {0x00, 0x0B, 0x1F, 0x20, 0xFF})
    {
        SCOPED_TRACE((int)bReg);
        BYTE bEmulated[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bExpected = 0;
        ASSERT_EQ(m_gpu.I2CRead(3, 0x20, bReg, bEmulated, 4), 1);
        ASSERT_EQ(chip.Read(bReg, &bExpected, 1), 1);
        EXPECT_EQ(bEmulated[0], bExpected);
        EXPECT_EQ(bEmulated[1], 0xEE);  // one byte moved, whatever the length
    }

    BYTE bValue = 0x5A;
    ASSERT_EQ(m_gpu.I2CWrite(3, 0x20, 0x0B, &bValue, 1), 1);
    BYTE bRead = 0;
    ASSERT_EQ(m_gpu.I2CRead(3, 0x20, 0x0B, &bRead, 1), 1);
    EXPECT_EQ(bRead, 0x5A);

    // No device there, or on another bus.
    EXPECT_EQ(m_gpu.I2CRead(3, 0x21, 0x00, &bRead, 1), 0);
    EXPECT_EQ(m_gpu.I2CRead(1, 0x20, 0x00, &bRead, 1), 0);
    // Write-and-read is not emulated: it goes to the driver, which is not there.
    BYTE bOut = 0x0B;
    EXPECT_EQ(m_gpu.I2CWriteAndRead(3, 0x20, &bOut, 1, &bRead, 1), 0);
}

TEST_F(EmulatedControlsTest, TheEmulatorsInvalidHandleAnswerIsAFailure)
{
    Load(Description());
    // A GPU handle the emulator does not know: it answers -5.
    m_wrapper.SetUpGpus(1, 0, 0);
    BYTE bData = 0;
    EXPECT_EQ(m_wrapper.I2CRead(3, 0x20, 0x00, &bData, 1), 0);
    EXPECT_EQ(m_wrapper.I2CWrite(3, 0x20, 0x00, &bData, 1), 0);
    EXPECT_EQ(m_gpu.I2CRead(3, 0x20, 0x00, &bData, 1), 0);
}
}  // namespace

// What the benchmark counts for the readings of a polling pass: the driver calls handed
// to the emulator and the cycles of the NVIDIA I2C mutex that guards the temperature, fan
// and I2C calls.
TEST_F(EmulatedControlsTest, ReadingsCountTheirEmulatorCallsAndMutexCycles)
{
    Load(Description());
    LONG nGpu = 0, nBoard = 0;
    DWORD dwSpeed = 0;
    BYTE bData = 0;
    struct CASE
    {
        const char* pszName;
        std::function<int()> read;
        unsigned long ulEmulatorCalls;
        unsigned long ulMutexCycles;
    };
    const CASE cases[] = {
        {"GetTemperatures", [&] { return m_gpu.GetTemperatures(&nGpu, &nBoard, NULL); }, 1, 1},
        {"GetFanSpeed", [&] { return m_gpu.GetFanSpeed(0, &dwSpeed); }, 1, 1},
        {"I2CRead", [&] { return m_gpu.I2CRead(3, 0x20, 0x00, &bData, 1); }, 1, 1},
        {"I2CWrite", [&] { return m_gpu.I2CWrite(3, 0x20, 0x0B, &bData, 1); }, 1, 1},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CALL_COUNTS before = GetCallCounts();
        EXPECT_EQ(c.read(), 1);
        CALL_COUNTS after = GetCallCounts();
        EXPECT_EQ(after.ulEmulatorCalls - before.ulEmulatorCalls, c.ulEmulatorCalls);
        EXPECT_EQ(after.ulNamedMutexCycles - before.ulNamedMutexCycles, c.ulMutexCycles);
    }
}
