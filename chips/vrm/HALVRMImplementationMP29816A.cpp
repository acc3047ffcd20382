/*
 * Drives one rail of a chip whose rails share a bus address and are told apart by the PAGE
 * register. The page is state inside the chip, so a method holds CI2CSequenceLock from choosing
 * the page to its last access; otherwise another sequence could switch the page in between.
 * Register 0x3A on page 0 tells which rails follow their own VID, while command, ceiling, offset
 * and telemetry are reached on the rail's page. The voltage methods therefore visit page 0 first
 * and the rail's page after it.
 */
#include "HALVRMImplementationMP29816A.h"

#include "HALImplementation.h"
#include "chips/I2CSequenceLock.h"
#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE MP29816A_REG_PWM_VID = 0x3A;  // page 0: one bit per rail following its own VID
const BYTE MP29816A_MFR_ID_LENGTH = 3;
const BYTE MP29816A_MFR_MODEL_LENGTH = 6;
const DWORD MP29816A_VID_STEP = 500;    // 5 mV
const float MP29816A_VOLTS_PER_CODE = 0.005f;

}  // namespace

CHALVRMImplementationMP29816A::CHALVRMImplementationMP29816A() : m_dwRail(0)
{
}

CHALVRMImplementationMP29816A::~CHALVRMImplementationMP29816A()
{
}

int CHALVRMImplementationMP29816A::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    // Block reads: the first byte is the block length.
    CHALImplementation* pOwner = pThis->GetHALImplementation();
    // One byte more than the text, for the length in front. The chip is recognised by the two
    // block lengths, 3 for the maker and 6 for the model.
    BYTE id[1 + MP29816A_MFR_ID_LENGTH] = {0};
    if (!pOwner->I2CRead(bBus, bAddress, PMBUS_MFR_ID, id, sizeof(id)) || id[0] != MP29816A_MFR_ID_LENGTH)
        return 0;
    BYTE model[1 + MP29816A_MFR_MODEL_LENGTH] = {0};
    return pOwner->I2CRead(bBus, bAddress, PMBUS_MFR_MODEL, model, sizeof(model)) &&
           model[0] == MP29816A_MFR_MODEL_LENGTH;
}

int CHALVRMImplementationMP29816A::Init()
{
    CVRMDetection detection;
    detection.SetProbe(&Identify);
    detection.SetSequenceLock();
    detection.SetCacheCount(VRM_PMBUS_CACHE_COUNT);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

void CHALVRMImplementationMP29816A::SetRail(DWORD dwRail)
{
    m_dwRail = dwRail;
}

DWORD CHALVRMImplementationMP29816A::GetPWMVIDMask()
{
    switch (m_dwRail)
    {
    case 0:
        return 0x0001;
    case 1:
        return 0x0002;
    default:
        // Rails above 1 have no bit. With a mask of 0, setting and resetting ask for no change in
        // the register, and GetVoltage goes on to VOUT_COMMAND.
        return 0;
    }
}

void CHALVRMImplementationMP29816A::SelectRail(BYTE bPage)
{
    if (!m_pHALImplementation)
        return;

    // Also a sequence of its own when the host selects a page.
    CI2CSequenceLock lock;
    // The other methods call this with the lock already held, so the lock must let the same thread
    // take it again. The page is written only when the read succeeded and shows a different one,
    // which saves a bus write while the rail stays the same.
    BYTE bCurrent = 0;
    if (ReadByte(PMBUS_PAGE, bCurrent) && bCurrent != bPage)
        WriteByte(PMBUS_PAGE, bPage);
}

void CHALVRMImplementationMP29816A::SelectRail()
{
    SelectRail((BYTE)m_dwRail);
}

DWORD CHALVRMImplementationMP29816A::CalcVID(DWORD dwVoltage)
{
    // The step is in 1/100 mV, so 1000 mV is 200 steps of 5 mV.
    return CRegulatorProtocol::CalcStepCode(dwVoltage, MP29816A_VID_STEP, VRM_PMBUS_MAX_VID);
}

DWORD CHALVRMImplementationMP29816A::GetVoltage()
{
    if (m_dwType != VRM_PMBUS_TYPE_VOLTAGE)
        return 0;
    // Without an owner there is no bus to protect, so the last reading is returned before the lock
    // is taken.
    if (!m_pHALImplementation)
        return StoredMilli(m_fLastVoltage);

    CI2CSequenceLock lock;
    SelectRail(0);
    WORD wMask = 0;
    // If the mask cannot be read, it is unknown whether VOUT_COMMAND counts, so the last reading
    // stays.
    if (ReadWord(MP29816A_REG_PWM_VID, wMask))
    {
        if (wMask & GetPWMVIDMask())
        {
            m_fLastVoltage = 0.0f;  // the rail follows the chip's own VID
        }
        else
        {
            SelectRail();
            ReadVoltageCode(PMBUS_VOUT_COMMAND, MP29816A_VOLTS_PER_CODE);
        }
    }
    return StoredMilli(m_fLastVoltage);
}

void CHALVRMImplementationMP29816A::SetVoltage(DWORD dwVoltage)
{
    if (m_dwType != VRM_PMBUS_TYPE_VOLTAGE)
        return;
    if (!dwVoltage)
    {
        ResetVoltage();
        return;
    }

    if (!m_pHALImplementation)
        return;

    CI2CSequenceLock lock;
    // The rail's own VID is switched off on page 0, and the remaining writes belong to the rail's
    // page, so the second SelectRail must stay between them. The ceiling goes before the target,
    // which the old limit might otherwise hold back.
    SelectRail(0);
    UpdateWord(MP29816A_REG_PWM_VID, 0, (WORD)GetPWMVIDMask());
    SelectRail();
    if (m_dwVmaxOverride)
        WriteWord(PMBUS_VOUT_MAX, (WORD)CalcVID(m_dwVmaxOverride));
    WriteWord(PMBUS_VOUT_COMMAND, (WORD)CalcVID(dwVoltage));
}

void CHALVRMImplementationMP29816A::ResetVoltage()
{
    if (!m_pHALImplementation)
        return;

    CI2CSequenceLock lock;
    SelectRail(0);
    // The rail returns to its own VID before VOUT_COMMAND is cleared. If this update fails the
    // rail may still run on the command, and a 0 would become its target.
    if (!UpdateWord(MP29816A_REG_PWM_VID, (WORD)GetPWMVIDMask(), 0))
        return;
    SelectRail();
    WriteWord(PMBUS_VOUT_COMMAND, 0);
    if (m_dwVmaxOverride && m_dwVmaxDefault)
        WriteWord(PMBUS_VOUT_MAX, (WORD)CalcVID(m_dwVmaxDefault));
}

LONG CHALVRMImplementationMP29816A::GetVoltageBoost()
{
    if (m_dwType != VRM_PMBUS_TYPE_OFFSET)
        return 0;
    if (!m_pHALImplementation)
        return StoredMilliSigned(m_fLastVoltage);

    CI2CSequenceLock lock;
    SelectRail();
    // The offset shares m_fLastVoltage with the programmed voltage; the type tells which one it
    // holds.
    ReadOffsetCode(PMBUS_VOUT_TRIM, MP29816A_VOLTS_PER_CODE);
    return StoredMilliSigned(m_fLastVoltage);
}

void CHALVRMImplementationMP29816A::SetVoltageBoost(LONG nVoltageBoost)
{
    if (m_dwType != VRM_PMBUS_TYPE_OFFSET || !m_pHALImplementation)
        return;

    CI2CSequenceLock lock;
    SelectRail();
    LONG nSteps = CRegulatorProtocol::CalcOffsetSteps(nVoltageBoost, 5.0f, -128, 127);
    // The signed steps travel in the low byte and the high byte stays 0: -20 mV is -4 steps, sent
    // as 0x00FC.
    WriteWord(PMBUS_VOUT_TRIM, (WORD)(nSteps & 0xFF));
}

DWORD CHALVRMImplementationMP29816A::GetCurrentVoltage()
{
    if (!m_pHALImplementation)
        return StoredMilli(m_fLastCurrentVoltage);

    CI2CSequenceLock lock;
    SelectRail();
    WORD wOutput = 0;
    // Telemetry has the same 5 mV unit as the command: 210 is 1.05 V.
    if (ReadWord(PMBUS_READ_VOUT, wOutput))
        StoreOutputVoltage(wOutput * MP29816A_VOLTS_PER_CODE);
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationMP29816A::GetName()
{
    return CString("MP29816A");
}
