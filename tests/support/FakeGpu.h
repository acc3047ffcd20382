// CFakeGpu: a GPU object for the chip driver tests. Its four I2C operations reach the
// fake chips of a CFakeI2CBusSet (register maps per bus and address, PMBus words low
// byte first, pages, failure injection, a transfer log, write-and-read that can be
// switched off), and its VDDC_ operations answer from public members and log each call,
// so that the generic regulator driver's forwarding can be followed.
//
//     CFakeGpu gpu;                            // one bus
//     CFakeI2CChip* pChip = gpu.AddChip(0, 0x20);
//     pChip->SetRegister(0xD0, 0x1E);
//     gpu.SetHAL(&host);                       // a CFakeGpuHost gives the filters
//     gpu.InitChildren();
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FakeI2CChip.h"
#include "TestHostGpu.h"

class CFakeGpu : public CTestHostGpu
{
public:
    explicit CFakeGpu(DWORD dwBusCount = 1, const char* lpName = "fakegpu");
    ~CFakeGpu() override;

    // The detection settings and children, reachable from tests.
    using CHALImplementation::m_dwI2CDeviceDetectionRetryCount;
    using CHALImplementation::m_bI2CDeviceDetectionCache;
    using CHALImplementation::m_i2cDeviceCache;
    using CHALImplementation::m_strAuxMap;
    using CHALImplementation::m_strAux2Map;

    // The buses and chips.
    CFakeI2CBusSet& Buses();
    CFakeI2CChip* AddChip(DWORD dwBus, BYTE bAddress);
    // Transfers logged since the last ClearLog (all buses).
    DWORD GetTransferCount() const;
    void ClearLog();

    int I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) override;
    int I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) override;
    int I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) override;
    DWORD I2CGetBusNum() override;

    int VDDC_IsVoltageControlSupported() override;
    DWORD VDDC_GetVoltage() override;
    DWORD VDDC_GetDefaultVoltage() override;
    void VDDC_SetVoltage(DWORD dwVoltage) override;
    int VDDC_IsVoltageBoostControlSupported() override;
    LONG VDDC_GetVoltageBoost() override;
    DWORD VDDC_GetVoltageBoostUnits() override;
    LONG VDDC_GetDefaultVoltageBoost() override;
    void VDDC_SetVoltageBoost(LONG nVoltageBoost) override;
    int VDDC_IsVoltageReportingSupported() override;
    DWORD VDDC_GetCurrentVoltage() override;
    int VDDC_IsRestoreDefaultsSupported() override;
    void VDDC_RestoreDefaults() override;
    DWORD VDDC_GetVoltageMin() override;
    DWORD VDDC_GetVoltageMax() override;
    LONG VDDC_GetVoltageBoostMin() override;
    LONG VDDC_GetVoltageBoostMax() override;

    // The VDDC_ answers (all 0 at first); SetVoltage and SetVoltageBoost store into
    // m_dwVoltage and m_nVoltageBoost.
    int m_bVDDCVoltageControl;
    DWORD m_dwVoltage;
    DWORD m_dwDefaultVoltage;
    int m_bVDDCVoltageBoostControl;
    LONG m_nVoltageBoost;
    DWORD m_dwVoltageBoostUnits;
    LONG m_nDefaultVoltageBoost;
    int m_bVDDCVoltageReporting;
    DWORD m_dwCurrentVoltage;
    int m_bVDDCRestoreDefaults;
    DWORD m_dwVoltageMin;
    DWORD m_dwVoltageMax;
    LONG m_nVoltageBoostMin;
    LONG m_nVoltageBoostMax;
    // Every VDDC_ call by name ("VDDC_SetVoltage" ...), in order.
    std::vector<std::string> m_vddcCalls;

private:
    CFakeI2CBusSet m_buses;
};
