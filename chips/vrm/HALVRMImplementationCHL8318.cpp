/*
 * Drives a regulator that takes either a voltage or an offset, the latter only when m_dwType is
 * VRM_LOOP_TYPE_OFFSET. The chip is given a target voltage in both cases, so SetVoltageBoost adds
 * the offset to the present VID voltage and GetVoltageBoost subtracts it again. A reset command
 * removes the target.
 */
#include "HALVRMImplementationCHL8318.h"

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE CHL8318_REG_TARGET_LOW = 0x69;
const BYTE CHL8318_REG_TARGET = 0x6A;
const BYTE CHL8318_TARGET_ACTIVE = 0x60;  // bits 6-5 of register 0x6A: offset programmed
const DWORD CHL8318_MAX_CODE = 511;

}  // namespace

CHALVRMImplementationCHL8318::CHALVRMImplementationCHL8318()
{
}

CHALVRMImplementationCHL8318::~CHALVRMImplementationCHL8318()
{
}

int CHALVRMImplementationCHL8318::Init()
{
    static const BYTE s_addresses[] = {0x42, 0x44, 0x46, 0x70, 0x72, 0x74, 0x76};
    CVRMDetection detection;
    detection.SetAddresses(s_addresses);
    detection.ExpectReadable(VRM_LOOP_REG_ID);
    // Makes Detect store the default voltage as the override after a successful scan.
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

void CHALVRMImplementationCHL8318::ResetVoltage()
{
    WriteVoltageCommand(m_nAddress, VRM_LOOP_SELECT_RESET, 0);
}

DWORD CHALVRMImplementationCHL8318::GetVoltage()
{
    return GetRequestedVoltage();
}

void CHALVRMImplementationCHL8318::SetVoltage(DWORD dwVoltage)
{
    RequestVoltage(m_nAddress, 1, dwVoltage, CHL8318_MAX_CODE);
}

LONG CHALVRMImplementationCHL8318::GetVoltageBoost()
{
    if (m_dwType != VRM_LOOP_TYPE_OFFSET)
        return 0;

    BYTE a = 0;
    BYTE b = 0;
    if (ReadRegister(CHL8318_REG_TARGET, &a))
    {
        // Both bits must be set: 0x40 alone still counts as no offset.
        if ((a & CHL8318_TARGET_ACTIVE) != CHL8318_TARGET_ACTIVE)
        {
            m_fLastVoltageBoost = 0.0f;  // no offset programmed
        }
        else if (ReadRegister(CHL8318_REG_TARGET_LOW, &b))
        {
            float fTarget = DecodeProgrammedTarget(a, b);
            BYTE bVID = GetCurrentVID();
            // With VID code 0 there is nothing to subtract, and the whole target is reported as
            // the offset.
            StoreReading(m_fLastVoltageBoost, bVID ? fTarget - MapVID(bVID) : fTarget);
        }
    }
    return StoredMilliSigned(m_fLastVoltageBoost);
}

void CHALVRMImplementationCHL8318::SetVoltageBoost(LONG nVoltageBoost)
{
    if (m_dwType != VRM_LOOP_TYPE_OFFSET)
        return;
    // A zero offset drops the target altogether instead of programming one equal to the present
    // VID voltage.
    if (!nVoltageBoost)
    {
        ResetVoltage();
        return;
    }

    BYTE bVID = GetCurrentStableVID();
    if (!bVID)
        return;
    // An "off" code is no voltage to put an offset on: the target would be the offset
    // itself.
    float fVID = MapVID(bVID);
    if (fVID <= 0.0f)
        return;
    // In millivolts: a VID of 1.0 V with an offset of 50 gives a target of 1050.
    float fTarget = fVID * 1000.0f + (float)nVoltageBoost;
    if (fTarget < 0.0f)
        return;
    // Negative targets have returned above and large ones are capped here, because converting a
    // float outside the DWORD range is undefined.
    DWORD dwTarget = fTarget >= 4294967295.0f ? 0xFFFFFFFF : (DWORD)fTarget;
    WriteVoltageCommand(m_nAddress, VRM_LOOP_SELECT_TARGET,
                        CRegulatorProtocol::CalcLoopVoltageCode(dwTarget, CHL8318_MAX_CODE));
}

DWORD CHALVRMImplementationCHL8318::GetCurrentVoltage()
{
    return ReadLinearTelemetry();
}

CString CHALVRMImplementationCHL8318::GetName()
{
    return CString("CHL8318");
}
