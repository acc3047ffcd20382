// CHALVRMImplementationVIDRegister: the common base of the regulator drivers that program
// a rail by writing a voltage code into one of the chip's VID registers (uP1637, uP6266,
// L6788A, uP6204, CHL8214, CHL8228, NCP4206, VT1165, VT1556).
//
// What the family shares:
// - absolute voltage control only: no offsets (GetVoltageBoost and its default are 0,
//   SetVoltageBoost does nothing), live voltage reporting unless a chip says otherwise;
// - restoring the defaults is supported when a restore-defaults script is stored, and
//   writes nothing to the chip (CHALVRMImplementationChip);
// - the register in use: the chip's default VID register, unless the script lists a
//   register of the chip's bank (the last one listed wins); the whole bank is written
//   instead when the host asks for a constant voltage (CHAL::ForceConstantVoltage);
// - the default value of the register in use: the host's register cache when valid,
//   else the first script pair naming the register;
// - the last good programmed and live voltages (m_fLastVoltage, m_fLastCurrentVoltage,
//   volts, FLT_MAX until the first good reading).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationChip.h"
#include "VIDTables.h"

class GPUHAL_API CHALVRMImplementationVIDRegister : public CHALVRMImplementationChip
{
public:
    CHALVRMImplementationVIDRegister();
    ~CHALVRMImplementationVIDRegister() override;

    // 1: SetVoltage programs an absolute voltage.
    int IsVoltageControlSupported() override;
    // No offsets: 0, 0, 0 and a SetVoltageBoost that does nothing.
    int IsVoltageBoostControlSupported() override;
    LONG GetVoltageBoost() override;
    LONG GetDefaultVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    // 1: GetCurrentVoltage reports the live output.
    int IsVoltageReportingSupported() override;

protected:
    // Nonzero when the host asks for a constant voltage (the whole bank is written).
    int IsConstantVoltageRequested();

    // One-byte transfers with the detected chip; 0 on failure or without an owner.
    int ReadRegister(BYTE bRegister, BYTE& bValue);
    int WriteRegister(BYTE bRegister, BYTE bValue);
    // Writes bValue to every register bFirst..bLast in increasing order.
    void WriteBank(BYTE bFirst, BYTE bLast, BYTE bValue);

    // Default value of a register: the valid register cache, else the first script pair
    // naming it; 0 = no default known (dwValue untouched).
    int GetDefaultRegisterValue(BYTE bRegister, DWORD& dwValue);
    // The same as the DVID chips take it: the valid register cache, else the value of the
    // first script pair naming the register when it is not 0, else a read of the chip.
    int GetDefaultRegisterValueOrRead(BYTE bRegister, DWORD& dwValue);

    // The default voltage of the family: the host's override when set, else
    // dwDefaultMilli when a default value was found, else GetVoltage ().
    DWORD ResolveDefaultVoltage(int bFound, DWORD dwDefaultMilli);
    // The default voltage of the DVID chips: the override when set, else the known
    // nonzero default code of bRegister decoded with the table, else 0.
    DWORD ResolveDVIDDefaultVoltage(BYTE bRegister, VID_TABLE table);

    // Volts to whole mV for default voltages: the product by 1000 in single precision,
    // truncated; 0 for values that are not a voltage (negative, FLT_MAX, not a number).
    static DWORD TruncateMilli(float fVolts);

    // Last-good updates: store a decoded reading and answer the stored one in mV.
    DWORD UpdateVoltage(float fVolts);
    DWORD UpdateCurrentVoltage(float fVolts);

    float m_fLastVoltage;         // V, last good programmed voltage
    float m_fLastCurrentVoltage;  // V, last good live voltage
};
