/*
 * Holds what loop-based regulator drivers share: the choice between two outputs, the two-byte
 * voltage command, the remembered request and the conversion of register bytes to volts.
 * RequestVoltage checks the type, turns the voltage into a code and sends it through
 * WriteVoltageCommand. It also stores the request, which GetRequestedVoltage gives back without a
 * bus read.
 */
#include "HALVRMImplementationLoopCommand.h"

#include <float.h>

#include "HALImplementation.h"
#include "VIDTables.h"
#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE LOOP_REG_TELEMETRY = 0x8B;
const float LOOP_TELEMETRY_MIN = 0.5f;
const float LOOP_TELEMETRY_MAX = 2.0f;
const float LOOP_VOLTS_PER_CODE = 0.00625f;

}  // namespace

CHALVRMImplementationLoopCommand::CHALVRMImplementationLoopCommand()
    : m_dwOutput(0), m_dwRequestedVoltage(0), m_fLastVoltageBoost(FLT_MAX)
{
}

CHALVRMImplementationLoopCommand::~CHALVRMImplementationLoopCommand()
{
}

int CHALVRMImplementationLoopCommand::ReadRegister(BYTE bRegister, BYTE* pValue)
{
    return CRegulatorProtocol::ReadRegister(m_pHALImplementation, m_nBus, m_nAddress, bRegister, pValue);
}

float CHALVRMImplementationLoopCommand::MapVID(BYTE bVID)
{
    return CVIDTables::Map(VID_TABLE_VR11, bVID);
}

void CHALVRMImplementationLoopCommand::SetOutput(DWORD dwOutput)
{
    // Any nonzero output counts as 1. Drivers add m_dwOutput to addresses and register numbers, so
    // a larger value would reach past the second loop.
    m_dwOutput = dwOutput ? 1 : 0;
}

BYTE CHALVRMImplementationLoopCommand::GetPMBusAddr()
{
    return CRegulatorProtocol::GetPMBusAddr(m_nAddress);
}

BYTE CHALVRMImplementationLoopCommand::GetCurrentVID()
{
    return CRegulatorProtocol::GetCurrentVID(m_pHALImplementation, m_nBus, m_nAddress);
}

BYTE CHALVRMImplementationLoopCommand::GetCurrentStableVID()
{
    return CRegulatorProtocol::GetCurrentStableVID(m_pHALImplementation, m_nBus, m_nAddress);
}

void CHALVRMImplementationLoopCommand::WriteVoltageCommand(BYTE bAddress, BYTE bSelector, DWORD dwCode)
{
    if (!m_pHALImplementation)
        return;
    // The code has nine bits, and bit 8 shares the first byte with the selector, so a selector
    // must leave bit 0 clear. Code 416 (0x1A0) goes out as selector | 1, then 0xA0. Higher bits
    // are lost, so dwMaxCode must not exceed 511.
    BYTE data[2] = {(BYTE)(bSelector | ((dwCode >> 8) & 0x01)), (BYTE)(dwCode & 0xFF)};
    m_pHALImplementation->I2CWrite(m_nBus, bAddress, VRM_LOOP_VOLTAGE_COMMAND, data, sizeof(data));
}

void CHALVRMImplementationLoopCommand::RequestVoltage(BYTE bAddress, int bSend, DWORD dwVoltage, DWORD dwMaxCode)
{
    if (m_dwType != VRM_LOOP_TYPE_VOLTAGE)
        return;
    if (bSend)
    {
        // A request of 0 goes out as a reset, not as the code of a very low voltage.
        if (!dwVoltage)
            WriteVoltageCommand(bAddress, VRM_LOOP_SELECT_RESET, 0);
        else
            WriteVoltageCommand(bAddress, VRM_LOOP_SELECT_VOLTAGE,
                                CRegulatorProtocol::CalcLoopVoltageCode(dwVoltage, dwMaxCode));
    }
    // Stored even when bSend is 0: the value says what was asked for, not what the chip took.
    m_dwRequestedVoltage = dwVoltage;
}

DWORD CHALVRMImplementationLoopCommand::GetRequestedVoltage()
{
    return m_dwType == VRM_LOOP_TYPE_VOLTAGE ? m_dwRequestedVoltage : 0;
}

DWORD CHALVRMImplementationLoopCommand::ReadLinearTelemetry()
{
    BYTE data[2] = {0, 0};
    if (ReadChip(LOOP_REG_TELEMETRY, data, sizeof(data)))
    {
        // The low byte comes first: 0x34, 0x12 make 0x1234.
        float fVolts = ConvertLinearDataFormat((WORD)(data[0] | (data[1] << 8)));
        CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, fVolts, LOOP_TELEMETRY_MIN, LOOP_TELEMETRY_MAX);
    }
    return StoredMilli(m_fLastCurrentVoltage);
}

float CHALVRMImplementationLoopCommand::DecodeProgrammedTarget(BYTE bRegister6A, BYTE bRegister69)
{
    // bRegister69 supplies bits 7-1 of the code and the top bit of bRegister6A supplies bit 0.
    // With 0x4F and 0x80 the code is 158 | 1 = 159, and 160 steps of 6.25 mV are 1.0 V.
    DWORD dwCode = ((bRegister69 * 2) & 0xFF) | (bRegister6A >> 7);
    return (dwCode + 1) * LOOP_VOLTS_PER_CODE;
}

LONG CHALVRMImplementationLoopCommand::GetCachedOffset(BYTE bRegister)
{
    if (!IsCacheValid())
        return 0;
    // The cached byte is signed, in 6.25 mV steps: 0xF8 is -8 steps or -50 mV.
    return ConvertToMilli((signed char)GetCacheData(bRegister) * LOOP_VOLTS_PER_CODE);
}
