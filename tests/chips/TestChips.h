// Small chip driver classes for the tests of the driver bases and the child detection:
// a regulator and a sensor whose identification is one register read (register 0xD0
// holding the class's ID byte) at a list of candidate addresses.
#pragma once

#include <windows.h>

#include <float.h>

#include <string>
#include <vector>

#include "HALImplementation.h"
#include "HALSensorImplementation.h"
#include "HALVRMImplementation.h"

// Exercises the regulator and sensor bases with minimal chips. The regulator describes its
// identification as data in a CVRMDetection, while the sensor hands over a callback that reads the
// ID byte itself. After detection the value getters read through ReadChip and keep the last good
// reading in float members that start at FLT_MAX. Both classes write to one log, from which tests
// see the order of teardown.
#define TEST_CHIP_ID_REGISTER 0xD0
#define TEST_CHIP_VALUE_REGISTER 0x8B

// Shared log of the test chips' deletions ("name@target").
inline std::vector<std::string>& TestChipDeletions()
{
    // A static local of an inline function is one object for the whole program, so all test
    // sources see the same log. It outlives a single test and has to be cleared before entries are
    // compared.
    static std::vector<std::string> log;
    return log;
}

class CTestChipVRM : public CHALVRMImplementation
{
public:
    CTestChipVRM(const char* lpName = "TESTVRM", BYTE bId = 0x5A, int nCacheCount = 256)
        : m_strName(lpName), m_bId(bId), m_nCacheCount(nCacheCount), m_fVoltage(FLT_MAX)
    {
        m_addresses.push_back(0x20);
        m_addresses.push_back(0x22);
    }
    ~CTestChipVRM() override
    {
        // The base part still exists while this destructor runs, so the target can be read. A
        // typical entry is "VRMA@0".
        TestChipDeletions().push_back(m_strName + "@" + std::to_string(GetTarget()));
    }

    using CHALVRMImplementation::m_strBusFilter;
    using CHALVRMImplementation::m_strAddressFilter;
    using CHALVRMImplementation::StoreReading;
    using CHALVRMImplementation::StoredMilli;
    using CHALVRMImplementation::GetScriptRegisterInUse;
    using CHALVRMImplementation::GetScriptRegisterValue;

    int Init()
    {
        CVRMDetection detection;
        // Taking the address of element 0 is undefined for an empty vector, so an empty list
        // leaves the detection without addresses.
        if (!m_addresses.empty())
            detection.SetAddresses(&m_addresses[0], (DWORD)m_addresses.size());
        detection.ExpectRegister(TEST_CHIP_ID_REGISTER, m_bId);
        detection.SetCacheCount(m_nCacheCount);
        return Detect(detection);
    }

    // Reads the programmed voltage (register 0x8B, 10 mV units) with the last-good rule.
    DWORD GetVoltage() override
    {
        // A failed read skips StoreReading, so the previous value is converted instead. Register
        // value 111 is stored as 1.11 V and returned as 1110 mV.
        BYTE b = 0;
        if (ReadChip(TEST_CHIP_VALUE_REGISTER, &b, 1))
            StoreReading(m_fVoltage, b / 100.0f);
        return StoredMilli(m_fVoltage);
    }
    int IsVoltageControlSupported() override { return 1; }
    DWORD GetDefaultVoltage() override { return m_dwDefaultVoltageOverride; }
    void SetVoltage(DWORD) override {}
    int IsVoltageBoostControlSupported() override { return 0; }
    LONG GetVoltageBoost() override { return 0; }
    LONG GetDefaultVoltageBoost() override { return 0; }
    void SetVoltageBoost(LONG) override {}
    int IsVoltageReportingSupported() override { return 0; }
    DWORD GetCurrentVoltage() override { return 0; }
    CString GetName() override { return CString(m_strName.c_str()); }
    // Becomes 1 once a script has been set, which CaptureRestoreDefaultsScript() does in this
    // class.
    int IsRestoreDefaultsSupported() override { return GetRestoreDefaultsScript() != NULL; }
    void RestoreDefaults() override { ExecuteRestoreDefaultsScript(GetBus(), GetDev()); }
    void CaptureRestoreDefaultsScript() override
    {
        BYTE script[2] = {0xD4, 0x42};
        SetRestoreDefaultsScript(script, 2);
        // Captures go into the same log as deletions, prefixed with "capture:" to tell them apart.
        TestChipDeletions().push_back("capture:" + m_strName);
    }

    std::string m_strName;
    BYTE m_bId;
    int m_nCacheCount;
    std::vector<BYTE> m_addresses;  // empty: any address
    // Last good reading in volts; FLT_MAX until the first one.
    float m_fVoltage;
};

class CTestChipSensor : public CHALSensorImplementation
{
public:
    CTestChipSensor(const char* lpName = "TESTVRM", BYTE bId = 0x5A)
        : m_strName(lpName), m_bId(bId), m_fTemperature1(FLT_MAX), m_fTemperature2(FLT_MAX)
    {
        m_addresses.push_back(0x20);
        m_addresses.push_back(0x22);
    }
    ~CTestChipSensor() override
    {
        TestChipDeletions().push_back(m_strName + "@" + std::to_string(GetTarget()));
    }

    using CHALSensorImplementation::m_strBusFilter;
    using CHALSensorImplementation::m_strAddressFilter;

    int Init()
    {
        // An empty list is passed as NULL with count 0. Identify is static because the scan takes
        // a plain function pointer; the instance comes back to it as pThis.
        return DetectionScan(m_addresses.empty() ? NULL : &m_addresses[0], (DWORD)m_addresses.size(), &Identify);
    }

    // "Temperature1": register 0x8B, "Temperature2": register 0x8C, both unsigned bytes.
    float GetVariableValue(const char* lpName) override
    {
        // Names match without regard to case. A failed read returns the stored value, FLT_MAX if
        // there was none, and an unknown name returns FLT_MAX without touching the chip.
        CString strName(lpName);
        BYTE b = 0;
        if (strName.CompareNoCase("Temperature1") == 0)
            return ReadChip(TEST_CHIP_VALUE_REGISTER, &b, 1) ? StoreValue(m_fTemperature1, b) : m_fTemperature1;
        if (strName.CompareNoCase("Temperature2") == 0)
            return ReadChip(TEST_CHIP_VALUE_REGISTER + 1, &b, 1) ? StoreValue(m_fTemperature2, b) : m_fTemperature2;
        return FLT_MAX;
    }
    CString GetName() override { return CString(m_strName.c_str()); }

    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
    {
        // The downcast holds because Init() of this class is what passes Identify to the scan. The
        // bus and address under test come from the arguments, and b is compared only after a
        // successful read.
        CTestChipSensor* pChip = static_cast<CTestChipSensor*>(pThis);
        BYTE b = 0;
        return pChip->GetHALImplementation()->I2CRead(bBus, bAddress, TEST_CHIP_ID_REGISTER, &b, 1) &&
               b == pChip->m_bId;
    }

    std::string m_strName;
    BYTE m_bId;
    std::vector<BYTE> m_addresses;  // empty: any address
    float m_fTemperature1;
    float m_fTemperature2;
};
