/*
 * Controls one of two loops of the chip in two ways: voltages go out as commands to a separate
 * PMBus address, while offsets and telemetry use numbered chip registers. m_dwOutput picks the
 * loop by being added to that address or register number. SetVoltageBoost acts in the offset type
 * only, and GetVoltage returns the remembered request, not a value read from the chip.
 */
#include "HALVRMImplementationIR3567B.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE IR3567B_REG_ID = 0x92;
const BYTE IR3567B_ID = 0x43;
const BYTE IR3567B_REG_OFFSET = 0x8D;     // + loop
const BYTE IR3567B_REG_TELEMETRY = 0x9A;  // + loop
const DWORD IR3567B_MAX_CODE = 511;
const float IR3567B_VOLTS_PER_STEP = 0.00625f;
const float IR3567B_MIN_OUTPUT = 0.5f;

}  // namespace

CHALVRMImplementationIR3567B::CHALVRMImplementationIR3567B()
{
}

CHALVRMImplementationIR3567B::~CHALVRMImplementationIR3567B()
{
}

int CHALVRMImplementationIR3567B::Init()
{
    CVRMDetection detection;
    detection.ExpectRegister(IR3567B_REG_ID, IR3567B_ID);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

void CHALVRMImplementationIR3567B::WriteLoopCommand(BYTE bSelector, DWORD dwCode)
{
    // Address 0 would be the general call, which every chip on the bus obeys.
    BYTE bPMBusAddr = GetPMBusAddr();
    if (!bPMBusAddr)
        return;
    WriteVoltageCommand((BYTE)(bPMBusAddr + m_dwOutput), bSelector, dwCode);
}

void CHALVRMImplementationIR3567B::ResetVoltage()
{
    WriteLoopCommand(VRM_LOOP_SELECT_RESET, 0);
}

DWORD CHALVRMImplementationIR3567B::GetVoltage()
{
    return GetRequestedVoltage();
}

void CHALVRMImplementationIR3567B::SetVoltage(DWORD dwVoltage)
{
    // Without a PMBus address the request is only remembered (see WriteLoopCommand).
    BYTE bPMBusAddr = GetPMBusAddr();
    RequestVoltage((BYTE)(bPMBusAddr + m_dwOutput), bPMBusAddr != 0, dwVoltage, IR3567B_MAX_CODE);
}

LONG CHALVRMImplementationIR3567B::GetVoltageBoost()
{
    if (m_dwType != VRM_LOOP_TYPE_OFFSET)
        return 0;

    BYTE bOffset = 0;
    // The register is a signed count of 6.25 mV steps, so the cast matters: 0xFC is -4 steps or
    // -25 mV, where an unsigned byte would give 252 steps.
    if (ReadChip((BYTE)(IR3567B_REG_OFFSET + m_dwOutput), &bOffset, 1))
        StoreReading(m_fLastVoltageBoost, (signed char)bOffset * IR3567B_VOLTS_PER_STEP);
    return StoredMilliSigned(m_fLastVoltageBoost);
}

LONG CHALVRMImplementationIR3567B::GetDefaultVoltageBoost()
{
    return GetCachedOffset((BYTE)(IR3567B_REG_OFFSET + m_dwOutput));
}

void CHALVRMImplementationIR3567B::SetVoltageBoost(LONG nVoltageBoost)
{
    if (m_dwType != VRM_LOOP_TYPE_OFFSET)
        return;

    // The limits are what one signed byte can hold, and the mask keeps its two's complement form:
    // -25 mV is -4 steps, sent as 0xFC.
    BYTE bOffset = (BYTE)(CRegulatorProtocol::CalcOffsetSteps(nVoltageBoost, 6.25f, -128, 127) & 0xFF);
    WriteChip((BYTE)(IR3567B_REG_OFFSET + m_dwOutput), &bOffset, 1);
}

DWORD CHALVRMImplementationIR3567B::GetCurrentVoltage()
{
    BYTE bOutput = 0;
    // Telemetry counts 1/128 V: 0x80 is 1.0 V, and the 0.5 V floor is code 64. FLT_MAX sets no
    // real upper limit, as the byte itself ends at 255 / 128, about 1.99 V.
    if (ReadChip((BYTE)(IR3567B_REG_TELEMETRY + m_dwOutput), &bOutput, 1))
        CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, bOutput / 128.0f, IR3567B_MIN_OUTPUT, FLT_MAX);
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationIR3567B::GetName()
{
    return CString("IR3567B");
}
