/*
 * Turns millivolt requests into chip codes and reads back the VID a chip runs at. The conversions
 * limit their results instead of failing. The VID readings build on ReadRegister, which needs the
 * owner's I2C transfer, and GetCurrentStableVID repeats them with Settle in between. The pause
 * function is the one piece of shared state: SetSettle changes it for every caller.
 */
#include "RegulatorProtocol.h"

#include <float.h>
#include <limits.h>
#include <math.h>

#include "HALImplementation.h"

namespace
{

// Loop-command register read.
const BYTE LOOP_READ_COMMAND = 0xD1;
const BYTE LOOP_VID_REGISTER = 0x40;

// Requests above this many mV give the highest code of every table anyway; limiting
// them first keeps the products below exact.
const DWORD MAX_REQUEST_MV = 100000;

void SleepSettle(DWORD dwMilliseconds)
{
    Sleep(dwMilliseconds);
}

// Never NULL, since SetSettle puts SleepSettle back for NULL; Settle relies on that.
PFN_REGULATOR_SETTLE g_pfnSettle = &SleepSettle;

}  // namespace

DWORD CRegulatorProtocol::CalcLoopVoltageCode(DWORD dwVoltage, DWORD dwMaxCode)
{
    if (dwVoltage > MAX_REQUEST_MV)
        dwVoltage = MAX_REQUEST_MV;
    // At most 10,000,000, below 2^24, so a float still holds it exactly.
    DWORD dwProduct = dwVoltage * 100;
    // Below 6.25 mV the subtraction would go negative: the lowest code is the nearest.
    if (dwProduct <= 625)
        return 0;

    // 1003 mV: 99675 / 625 = 159.48, rounded up to code 160, which stands for 1006.25 mV.
    float fCode = (float)(dwProduct - 625) / 625.0f;
    double dCode = ceil((double)fCode);
    DWORD dwCode = (DWORD)dCode;
    return dwCode > dwMaxCode ? dwMaxCode : dwCode;
}

DWORD CRegulatorProtocol::CalcStepCode(DWORD dwVoltage, DWORD dwStep, DWORD dwMaxCode)
{
    if (dwVoltage > MAX_REQUEST_MV)
        dwVoltage = MAX_REQUEST_MV;
    // A step of 0 would divide by zero below.
    if (!dwStep)
        return 0;
    // mV x 100 / step: the division in single precision, the ceiling in double.
    float fCode = (float)(dwVoltage * 100) / (float)dwStep;
    double dCode = ceil((double)fCode);
    DWORD dwCode = (DWORD)dCode;
    return dwCode > dwMaxCode ? dwMaxCode : dwCode;
}

LONG CRegulatorProtocol::CalcOffsetSteps(LONG nOffset, float fStepMilli, LONG nMin, LONG nMax)
{
    // The cast at the end cuts toward zero, so the half is added to the magnitude and the sign put
    // back after: -15 mV in 6.25 mV steps is 2.4 + 0.5 = 2.9, then -2.
    float fSteps = fabsf((float)nOffset) / fStepMilli + 0.5f;
    if (nOffset < 0)
        fSteps = -fSteps;
    // Limited before the conversion, so that no request can leave the integer range.
    if (fSteps <= (float)nMin)
        return nMin;
    if (fSteps >= (float)nMax)
        return nMax;
    return (LONG)fSteps;
}

void CRegulatorProtocol::StoreInRange(float& fStored, float fValue, float fMin, float fMax)
{
    if (fValue != FLT_MAX && fValue >= fMin && fValue <= fMax)
        fStored = fValue;
}

LONG CRegulatorProtocol::Difference(DWORD dwVoltage, DWORD dwReference)
{
    // Subtracted in 64 bits, as 900 - 1000 in DWORD would wrap instead of giving -100.
    LONGLONG nDifference = (LONGLONG)dwVoltage - (LONGLONG)dwReference;
    if (nDifference > LONG_MAX)
        return LONG_MAX;
    if (nDifference < LONG_MIN)
        return LONG_MIN;
    return (LONG)nDifference;
}

DWORD CRegulatorProtocol::AddOffset(DWORD dwVoltage, LONG nOffset)
{
    LONGLONG nSum = (LONGLONG)dwVoltage + nOffset;
    if (nSum < 0)
        return 0;
    if (nSum > 0xFFFFFFFFLL)
        return 0xFFFFFFFF;
    return (DWORD)nSum;
}

int CRegulatorProtocol::ReadRegister(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress, BYTE bRegister,
                                     BYTE* pValue)
{
    if (!pOwner || !pValue)
        return 0;

    BYTE out[3] = {LOOP_READ_COMMAND, bRegister, 0x00};
    BYTE in[2] = {0, 0};
    if (!pOwner->I2CWriteAndRead(bBus, bAddress, out, sizeof(out), in, sizeof(in)))
        return 0;
    *pValue = in[0];
    return 1;
}

BYTE CRegulatorProtocol::GetCurrentVID(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress)
{
    BYTE bVID = 0;
    if (!ReadRegister(pOwner, bBus, bAddress, LOOP_VID_REGISTER, &bVID))
        return 0;
    return bVID;
}

BYTE CRegulatorProtocol::GetCurrentStableVID(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress)
{
    BYTE bVID = GetCurrentVID(pOwner, bBus, bAddress);
    // Each reading is compared with the one before it, not with the first: 10, 12, 14, 14 ends at
    // 14 after three pauses. Without agreement the loop stops after five pauses, about 500 ms.
    for (int i = 0; i < REGULATOR_STABLE_VID_RETRIES; i++)
    {
        Settle(REGULATOR_SETTLE_MS);
        BYTE bNext = GetCurrentVID(pOwner, bBus, bAddress);
        if (bNext == bVID)
            break;
        bVID = bNext;
    }
    return bVID;
}

BYTE CRegulatorProtocol::GetPMBusAddr(BYTE bAddress)
{
    if (bAddress >= 0x28 && bAddress <= 0x2F)
        return (BYTE)(bAddress - 0x28 + 0x40);
    if (bAddress >= 0x30 && bAddress <= 0x37)
        return (BYTE)(bAddress - 0x30 + 0x70);
    return 0;
}

void CRegulatorProtocol::Settle(DWORD dwMilliseconds)
{
    g_pfnSettle(dwMilliseconds);
}

PFN_REGULATOR_SETTLE CRegulatorProtocol::SetSettle(PFN_REGULATOR_SETTLE pfnSettle)
{
    PFN_REGULATOR_SETTLE pfnPrevious = g_pfnSettle;
    g_pfnSettle = pfnSettle ? pfnSettle : &SleepSettle;
    return pfnPrevious;
}
