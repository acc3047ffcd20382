// CHALVRMImplementationMP2888A: driver of the MP2888A PMBus controller.
//
// Mode 0 (the default) programs absolute voltages through VOUT_COMMAND in 6.25 mV steps
// with bit 4 of register 0xE1 making the chip follow it; mode 1 programs a signed offset
// through VOUT_CAL_OFFSET. The host may also have the driver set bits 12-11 of register
// 0x2A while a voltage is programmed (SetDCOverride). Live output: READ_VOUT in mV.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationPMBus.h"

class GPUHAL_API CHALVRMImplementationMP2888A : public CHALVRMImplementationPMBus
{
public:
    CHALVRMImplementationMP2888A();
    ~CHALVRMImplementationMP2888A() override;

    // Detection: any address the filter allows; register 0x27 = 0x25 and register 0x28
    // 0x88 or 0x84. Clears the default-voltage override after a bus scan.
    int Init();

    // Host settings: the mode (VRM_PMBUS_TYPE_*) and the register 0x2A switch.
    using CHALVRMImplementationModal::SetType;
    void SetDCOverride(DWORD dwOverride);

    // The VOUT code of a voltage: 6.25 mV steps rounded upward, at most 511.
    DWORD CalcVID(DWORD dwVoltage);
    // Hands the rail back to the chip's own voltage and the Vmax default.
    void ResetVoltage();

    // The chip's loop-command view: register reads through command 0xD1, the VID it
    // runs at (register 0x40), the VID once it settled, the PMBus address belonging to
    // the detected address and the VR11 VID table.
    int ReadRegister(BYTE bRegister, BYTE* pValue);
    BYTE GetCurrentVID();
    BYTE GetCurrentStableVID();
    BYTE GetPMBusAddr();
    float MapVID(BYTE bVID);

    DWORD GetVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

protected:
    static int Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress);

    DWORD m_dwDCOverride;  // nonzero: bits 12-11 of register 0x2A follow SetVoltage
};
