/*
 * Programs the output through PMBus words, as an absolute voltage or as an offset depending on the
 * type. An absolute voltage needs two registers: VOUT_COMMAND holds the code, and the follow bit
 * in the control register makes the chip use it. SetVoltage and ResetVoltage change the two in
 * opposite order, so that the chip does not follow a leftover or cleared code. Optional overrides
 * also change the voltage ceiling and two bits of register 0x2A.
 */
#include "HALVRMImplementationMP2888A.h"

#include "HALImplementation.h"
#include "VIDTables.h"
#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE MP2888A_MODEL = 0x88;
const BYTE MP2888A_MODEL_ALTERNATE = 0x84;
const BYTE MP2888A_REG_DC = 0x2A;
const WORD MP2888A_DC_BITS = 0x1800;   // bits 12-11
const BYTE MP2888A_REG_CONTROL = 0xE1;
const WORD MP2888A_CONTROL_FOLLOW = 0x0010;  // bit 4: follow VOUT_COMMAND
const DWORD MP2888A_VID_STEP = 625;    // 6.25 mV
const float MP2888A_VOLTS_PER_CODE = 0.00625f;

}  // namespace

CHALVRMImplementationMP2888A::CHALVRMImplementationMP2888A() : m_dwDCOverride(0)
{
}

CHALVRMImplementationMP2888A::~CHALVRMImplementationMP2888A()
{
}

// Handed to the detection as a plain function pointer, so the bus is reached through pThis. A
// failed read counts as a different chip.
int CHALVRMImplementationMP2888A::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    // Two models, no range.
    BYTE bModel = 0;
    if (!pThis->GetHALImplementation()->I2CRead(bBus, bAddress, MPS_REG_MODEL, &bModel, 1))
        return 0;
    return bModel == MP2888A_MODEL || bModel == MP2888A_MODEL_ALTERNATE;
}

int CHALVRMImplementationMP2888A::Init()
{
    CVRMDetection detection;
    detection.ExpectRegister(MPS_REG_VENDOR, MPS_VENDOR_ID);
    detection.SetProbe(&Identify);
    detection.SetCacheCount(VRM_PMBUS_CACHE_COUNT);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

void CHALVRMImplementationMP2888A::SetDCOverride(DWORD dwOverride)
{
    m_dwDCOverride = dwOverride;
}

DWORD CHALVRMImplementationMP2888A::CalcVID(DWORD dwVoltage)
{
    // The step is in 1/100 mV, so 1000 mV is 160 steps of 6.25 mV.
    return CRegulatorProtocol::CalcStepCode(dwVoltage, MP2888A_VID_STEP, VRM_PMBUS_MAX_VID);
}

int CHALVRMImplementationMP2888A::ReadRegister(BYTE bRegister, BYTE* pValue)
{
    return CRegulatorProtocol::ReadRegister(m_pHALImplementation, m_nBus, m_nAddress, bRegister, pValue);
}

BYTE CHALVRMImplementationMP2888A::GetCurrentVID()
{
    return CRegulatorProtocol::GetCurrentVID(m_pHALImplementation, m_nBus, m_nAddress);
}

BYTE CHALVRMImplementationMP2888A::GetCurrentStableVID()
{
    return CRegulatorProtocol::GetCurrentStableVID(m_pHALImplementation, m_nBus, m_nAddress);
}

BYTE CHALVRMImplementationMP2888A::GetPMBusAddr()
{
    return CRegulatorProtocol::GetPMBusAddr(m_nAddress);
}

float CHALVRMImplementationMP2888A::MapVID(BYTE bVID)
{
    return CVIDTables::Map(VID_TABLE_VR11, bVID);
}

DWORD CHALVRMImplementationMP2888A::GetVoltage()
{
    if (m_dwType != VRM_PMBUS_TYPE_VOLTAGE)
        return 0;

    WORD wControl = 0;
    // The command register alone does not show whether its code is in use, so the follow bit is
    // read first and passed along. If that read fails, the last stored voltage is returned.
    if (ReadWord(MP2888A_REG_CONTROL, wControl))
        ReadFollowedVoltage(wControl & MP2888A_CONTROL_FOLLOW, PMBUS_VOUT_COMMAND, MP2888A_VOLTS_PER_CODE);
    return StoredMilli(m_fLastVoltage);
}

void CHALVRMImplementationMP2888A::SetVoltage(DWORD dwVoltage)
{
    if (m_dwType != VRM_PMBUS_TYPE_VOLTAGE)
        return;
    if (!dwVoltage)
    {
        ResetVoltage();
        return;
    }

    if (m_dwDCOverride)
        UpdateWord(MP2888A_REG_DC, MP2888A_DC_BITS, 0);
    // The order counts from here on. The ceiling is raised first so that it does not hold back a
    // higher target, then the target is written, and the follow bit is set last. Set earlier, it
    // would make the chip follow the old code, such as the 0 that ResetVoltage leaves behind.
    if (m_dwVmaxOverride)
        WriteWord(PMBUS_VOUT_MAX, (WORD)CalcVID(m_dwVmaxOverride));
    WriteWord(PMBUS_VOUT_COMMAND, (WORD)CalcVID(dwVoltage));
    UpdateWord(MP2888A_REG_CONTROL, MP2888A_CONTROL_FOLLOW, 0);
}

void CHALVRMImplementationMP2888A::ResetVoltage()
{
    if (!m_pHALImplementation)
        return;

    if (m_dwDCOverride)
        UpdateWord(MP2888A_REG_DC, 0, MP2888A_DC_BITS);
    // Put back only if an override is in use and the default ceiling is known; 0 stands for
    // unknown.
    if (m_dwVmaxOverride && m_dwVmaxDefault)
        WriteWord(PMBUS_VOUT_MAX, (WORD)CalcVID(m_dwVmaxDefault));
    // The follow bit has to go before the code is cleared. If this update fails the chip may still
    // follow VOUT_COMMAND, and a 0 there would become its target.
    if (!UpdateWord(MP2888A_REG_CONTROL, 0, MP2888A_CONTROL_FOLLOW))
        return;
    WriteWord(PMBUS_VOUT_COMMAND, 0);
}

LONG CHALVRMImplementationMP2888A::GetVoltageBoost()
{
    if (m_dwType != VRM_PMBUS_TYPE_OFFSET)
        return 0;

    // m_fLastVoltage holds the offset in this type and the programmed voltage in the other, so its
    // meaning depends on m_dwType.
    ReadOffsetCode(PMBUS_VOUT_CAL_OFFSET, MP2888A_VOLTS_PER_CODE);
    return StoredMilliSigned(m_fLastVoltage);
}

void CHALVRMImplementationMP2888A::SetVoltageBoost(LONG nVoltageBoost)
{
    if (m_dwType != VRM_PMBUS_TYPE_OFFSET)
        return;

    LONG nSteps = CRegulatorProtocol::CalcOffsetSteps(nVoltageBoost, 6.25f, -128, 127);
    // The steps are sent sign-extended over the whole word: -25 mV is -4 steps or 0xFFFC.
    WriteWord(PMBUS_VOUT_CAL_OFFSET, (WORD)(nSteps & 0xFFFF));
}

DWORD CHALVRMImplementationMP2888A::GetCurrentVoltage()
{
    WORD wOutput = 0;
    // The chip reports whole millivolts here: 1050 is 1.05 V.
    if (ReadWord(PMBUS_READ_VOUT, wOutput))
        StoreOutputVoltage(wOutput / 1000.0f);
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationMP2888A::GetName()
{
    return CString("MP2888A");
}
