// CRegulatorProtocol: code conversions and transfer sequences that several regulator
// chip families share (internal to the library):
// - the rounding of requested millivolts to voltage codes and offset steps,
// - the indirect register read of the loop-command protocol (command 0xD1 with the
//   register number in one combined write-and-read) and the VID readings built on it,
// - the PMBus address that belongs to a chip's configuration address,
// - the settling pause between two VID readings (Sleep; replaceable, so that tests
//   need not wait).
#pragma once

#include <windows.h>

class CHALImplementation;

typedef void (*PFN_REGULATOR_SETTLE)(DWORD dwMilliseconds);

// Settling time between two readings of a chip's VID.
#define REGULATOR_SETTLE_MS 100
// Readings after the first one that GetCurrentStableVID takes at most.
#define REGULATOR_STABLE_VID_RETRIES 5

class CRegulatorProtocol
{
public:
    // ---------------------------------------------------------------------------------
    // Codes
    // ---------------------------------------------------------------------------------
    // Loop-command voltage code: code n stands for (n + 1) x 6.25 mV; the smallest code
    // whose voltage is at least dwVoltage, limited to dwMaxCode. Requests of 6 mV and
    // less get code 0, the lowest voltage the chip can be asked for.
    static DWORD CalcLoopVoltageCode(DWORD dwVoltage, DWORD dwMaxCode);
    // PMBus VOUT code in steps of dwStep / 100 mV (625: 6.25 mV), rounded upward,
    // limited to dwMaxCode.
    static DWORD CalcStepCode(DWORD dwVoltage, DWORD dwStep, DWORD dwMaxCode);
    // A signed offset in steps of fStepMilli mV, to the nearest step with halves away
    // from zero, limited to nMin..nMax.
    static LONG CalcOffsetSteps(LONG nOffset, float fStepMilli, LONG nMin, LONG nMax);
    // Last-good rule with a plausible range: fValue replaces fStored only when it lies
    // within fMin..fMax (and is not FLT_MAX).
    static void StoreInRange(float& fStored, float fValue, float fMin, float fMax);

    // A - B of two unsigned millivolt figures as an offset, limited to the LONG range.
    static LONG Difference(DWORD dwVoltage, DWORD dwReference);
    // A reference voltage plus an offset as an unsigned voltage (0 at least).
    static DWORD AddOffset(DWORD dwVoltage, LONG nOffset);

    // ---------------------------------------------------------------------------------
    // Loop-command register reads
    // ---------------------------------------------------------------------------------
    // One write-and-read sending 0xD1, bRegister, 0x00 and reading two bytes; *pValue
    // takes the first. 0 (value untouched) without an owner or on failure.
    static int ReadRegister(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pValue);
    // The VID the chip runs at (register 0x40); 0 when the read fails.
    static BYTE GetCurrentVID(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress);
    // The VID once two readings a settling time apart agree (at most
    // REGULATOR_STABLE_VID_RETRIES further readings); the last reading.
    static BYTE GetCurrentStableVID(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress);

    // PMBus address of a chip configured at bAddress: 0x28-0x2F give 0x40-0x47,
    // 0x30-0x37 give 0x70-0x77, any other 0 (none).
    static BYTE GetPMBusAddr(BYTE bAddress);

    // ---------------------------------------------------------------------------------
    // Settling pause
    // ---------------------------------------------------------------------------------
    static void Settle(DWORD dwMilliseconds);
    // Replaces the pause (NULL restores Sleep); returns the previous one.
    static PFN_REGULATOR_SETTLE SetSettle(PFN_REGULATOR_SETTLE pfnSettle);
};
