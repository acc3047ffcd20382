// Shared checks of the sensor chip tests: identification cases (which register contents
// a chip class takes, on which bus and address, and that a second detection with the
// same filter comes from the detection cache) and variable cases (the decoding of each
// named variable, FLT_MAX before its first good read, the last good value after a failed
// transfer, names compared without regard to case).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <float.h>

#include <cctype>
#include <string>
#include <vector>

#include "FakeGpu.h"

struct SENSOR_TEST_REGISTER
{
    BYTE bRegister;
    BYTE bValue;
};

typedef std::vector<SENSOR_TEST_REGISTER> SENSOR_TEST_REGISTERS;

inline void SetTestRegisters(CFakeI2CChip* pChip, const SENSOR_TEST_REGISTERS& registers)
{
    for (const SENSOR_TEST_REGISTER& reg : registers)
        pChip->SetRegister(reg.bRegister, reg.bValue);
}

struct SENSOR_ID_CASE
{
    const char* lpWhat;
    BYTE bAddress;                    // where the chip sits (on bus 1 of two)
    SENSOR_TEST_REGISTERS registers;  // its contents
    int nFailingRegister;             // a register whose reads fail, -1 none
    int bDetected;
};

// The part name, then every case on a fresh GPU with two buses and the chip on bus 1,
// detection over every address of both buses.
template <class T>
void CheckIdCases(const char* lpPartName, const std::vector<SENSOR_ID_CASE>& cases,
                  const char* lpFilter = "0x00-0x7F")
{
    {
        T named;
        EXPECT_STREQ(lpPartName, named.GetName());
    }
    for (const SENSOR_ID_CASE& c : cases)
    {
        SCOPED_TRACE(c.lpWhat);
        CFakeGpu gpu(2);
        CFakeI2CChip* pChip = gpu.AddChip(1, c.bAddress);
        SetTestRegisters(pChip, c.registers);
        if (c.nFailingRegister >= 0)
            pChip->SetReadFailure((BYTE)c.nFailingRegister, 1);

        T sensor;
        sensor.SetHALImplementation(&gpu);
        sensor.SetDetectionFilter(lpFilter);
        ASSERT_EQ(c.bDetected, sensor.Init());
        if (!c.bDetected)
            continue;
        EXPECT_EQ(1, sensor.GetBus());
        EXPECT_EQ(c.bAddress, sensor.GetDev());

        // The same filter again: the detection cache answers, the bus stays quiet.
        gpu.ClearLog();
        T again;
        again.SetHALImplementation(&gpu);
        again.SetDetectionFilter(lpFilter);
        EXPECT_EQ(1, again.Init());
        EXPECT_EQ(c.bAddress, again.GetDev());
        EXPECT_EQ(0u, gpu.GetTransferCount());
    }
}

struct SENSOR_VALUE_CASE
{
    const char* lpName;
    BYTE bRegister;    // the value register (the high byte of a two-register reading)
    int bWord;         // a 2-byte register, low byte first
    WORD wValue;       // its contents
    int nLowRegister;  // the fraction register of a two-register reading, -1 none
    BYTE bLow;
    float fExpected;
};

// Each case on a freshly detected sensor: the chip (ID registers and address given) sits
// on bus 0.
template <class T>
void CheckValueCases(BYTE bAddress, const SENSOR_TEST_REGISTERS& id, const std::vector<SENSOR_VALUE_CASE>& cases)
{
    for (const SENSOR_VALUE_CASE& c : cases)
    {
        SCOPED_TRACE(c.lpName);
        CFakeGpu gpu;
        CFakeI2CChip* pChip = gpu.AddChip(0, bAddress);
        SetTestRegisters(pChip, id);
        T sensor;
        sensor.SetHALImplementation(&gpu);
        sensor.SetDetectionFilter("0x00-0x7F");
        ASSERT_EQ(1, sensor.Init());

        // Never read: no value.
        pChip->SetReadFailure(c.bRegister, 1);
        EXPECT_EQ(FLT_MAX, sensor.GetVariableValue(c.lpName));
        pChip->SetReadFailure(c.bRegister, 0);

        if (c.bWord)
            pChip->SetWord(c.bRegister, c.wValue);
        else
            pChip->SetRegister(c.bRegister, (BYTE)c.wValue);
        if (c.nLowRegister >= 0)
            pChip->SetRegister((BYTE)c.nLowRegister, c.bLow);
        EXPECT_NEAR(c.fExpected, sensor.GetVariableValue(c.lpName), 1e-3);

        // Failed transfers keep the last good value.
        if (c.bWord)
            pChip->SetWord(c.bRegister, (WORD)(c.wValue ^ 0x0001));
        else
            pChip->SetRegister(c.bRegister, (BYTE)(c.wValue ^ 0x01));
        pChip->SetReadFailure(c.bRegister, 1);
        EXPECT_NEAR(c.fExpected, sensor.GetVariableValue(c.lpName), 1e-3);
        pChip->SetReadFailure(c.bRegister, 0);
        if (c.nLowRegister >= 0)
        {
            pChip->SetReadFailure((BYTE)c.nLowRegister, 1);
            EXPECT_NEAR(c.fExpected, sensor.GetVariableValue(c.lpName), 1e-3);
            pChip->SetReadFailure((BYTE)c.nLowRegister, 0);
        }

        // The name in other letter case reads the chip again.
        std::string strUpper(c.lpName);
        for (char& ch : strUpper)
            ch = (char)toupper((unsigned char)ch);
        if (c.bWord)
            pChip->SetWord(c.bRegister, c.wValue);
        else
            pChip->SetRegister(c.bRegister, (BYTE)c.wValue);
        EXPECT_NEAR(c.fExpected, sensor.GetVariableValue(strUpper.c_str()), 1e-3);
    }
}

// A name the chip does not have, and no name at all.
template <class T>
void CheckUnknownNames(const std::vector<const char*>& names)
{
    T sensor;
    for (const char* lpName : names)
        EXPECT_EQ(FLT_MAX, sensor.GetVariableValue(lpName)) << (lpName ? lpName : "(null)");
    EXPECT_EQ(FLT_MAX, sensor.GetVariableValue(NULL));
}
