// CHALVRMImplementationMP29816A: driver of one rail of the two-rail MP29816A PMBus
// controller.
//
// The rail (SetRail: 0 or 1) is the PMBus page of its commands. Mode 0 (the default)
// programs absolute voltages through VOUT_COMMAND in 5 mV steps; the rail follows it
// while its bit in register 0x3A (page 0) is clear and the chip's own VID while it is
// set. Mode 1 programs a signed offset through VOUT_TRIM. Live output: READ_VOUT in
// 5 mV units.
//
// Every operation that touches the chip holds "Global\Access_I2C_Sequence" around its
// page selection and transfers, so that no other program changes the page in between.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationPMBus.h"

class GPUHAL_API CHALVRMImplementationMP29816A : public CHALVRMImplementationPMBus
{
public:
    CHALVRMImplementationMP29816A();
    ~CHALVRMImplementationMP29816A() override;

    // Detection: any address the filter allows; MFR_ID read as a block of length 3 and
    // MFR_MODEL as a block of length 6. Clears the default-voltage override after a
    // bus scan.
    int Init();

    // Host settings: the mode (VRM_PMBUS_TYPE_*) and the rail.
    using CHALVRMImplementationModal::SetType;
    void SetRail(DWORD dwRail);

    // The rail's bit in register 0x3A: 0x0001 for rail 0, 0x0002 for rail 1, else 0.
    DWORD GetPWMVIDMask();
    // Selects a page: reads PAGE and writes it only when it differs (nothing when the
    // read fails). Without an argument: the rail's page.
    void SelectRail(BYTE bPage);
    void SelectRail();

    // The VOUT code of a voltage: 5 mV steps rounded upward, at most 511.
    DWORD CalcVID(DWORD dwVoltage);
    // Hands the rail back to the chip's own VID and the Vmax default.
    void ResetVoltage();

    DWORD GetVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

protected:
    static int Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress);

    DWORD m_dwRail;  // 0 or 1: the page of the rail's commands
};
