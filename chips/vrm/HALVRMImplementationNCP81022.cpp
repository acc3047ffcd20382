/*
 * Handles a regulator that is recognised by two identity words, shifted by a signed offset
 * register and measured through a telemetry word. Init hands Identify to the detection as its
 * probe, and the later reads and writes go to the chip that was found. Each getter first tries the
 * chip and stores a good reading in a member, then answers from that member, so a failed read
 * leaves the earlier value in place.
 */
#include "HALVRMImplementationNCP81022.h"

#include <float.h>

#include "HALImplementation.h"
#include "VIDTables.h"
#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE NCP81022_REG_MFR_ID = 0x99;
const WORD NCP81022_MFR_ID = 0x001A;
const BYTE NCP81022_REG_MFR_MODEL = 0x9A;
const WORD NCP81022_MFR_MODEL = 0x1022;
const BYTE NCP81022_REG_OFFSET = 0xE6;
const BYTE NCP81022_REG_TELEMETRY = 0xD4;
const float NCP81022_VOLTS_PER_STEP = 0.005f;
const float NCP81022_TELEMETRY_MIN = 0.5f;
const float NCP81022_TELEMETRY_MAX = 2.0f;
const int NCP81022_CACHE_COUNT = 2;

// A word register of a candidate reads wExpected (low byte first).
int ProbeWord(CHALImplementation* pOwner, BYTE bBus, BYTE bAddress, BYTE bRegister, WORD wExpected)
{
    BYTE data[2] = {0, 0};
    // Bytes 0x22 and 0x10 combine to 0x1022. A failed read counts as no match, because the
    // comparison is then skipped.
    return pOwner->I2CRead(bBus, bAddress, bRegister, data, sizeof(data)) &&
           (WORD)(data[0] | (data[1] << 8)) == wExpected;
}

}  // namespace

CHALVRMImplementationNCP81022::CHALVRMImplementationNCP81022()
{
}

CHALVRMImplementationNCP81022::~CHALVRMImplementationNCP81022()
{
}

int CHALVRMImplementationNCP81022::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    // The identity registers hold words.
    CHALImplementation* pOwner = pThis->GetHALImplementation();
    // The model is read only after the manufacturer word has matched.
    return ProbeWord(pOwner, bBus, bAddress, NCP81022_REG_MFR_ID, NCP81022_MFR_ID) &&
           ProbeWord(pOwner, bBus, bAddress, NCP81022_REG_MFR_MODEL, NCP81022_MFR_MODEL);
}

int CHALVRMImplementationNCP81022::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x20, 0x27);
    detection.SetProbe(&Identify);
    detection.SetCacheCount(NCP81022_CACHE_COUNT);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

float CHALVRMImplementationNCP81022::MapVID(BYTE bVID)
{
    return CVIDTables::Map(VID_TABLE_NCP81022, bVID);
}

int CHALVRMImplementationNCP81022::IsAutoVoltageControlSupported()
{
    return 0;
}

LONG CHALVRMImplementationNCP81022::GetVoltageBoost()
{
    BYTE bOffset = 0;
    // The byte is two's complement in 5 mV steps: 0xF6 is -10 and gives -0.05 V. Without the
    // signed cast it would count as 246 steps.
    if (ReadChip(NCP81022_REG_OFFSET, &bOffset, 1))
        StoreReading(m_fLastVoltageBoost, (signed char)bOffset * NCP81022_VOLTS_PER_STEP);
    return StoredMilliSigned(m_fLastVoltageBoost);
}

void CHALVRMImplementationNCP81022::SetVoltageBoost(LONG nVoltageBoost)
{
    // The limits are those of a signed byte, -640 to 635 mV in 5 mV steps. The mask keeps the low
    // byte of a negative count, so -10 becomes 0xF6, the form GetVoltageBoost decodes.
    BYTE bOffset = (BYTE)(CRegulatorProtocol::CalcOffsetSteps(nVoltageBoost, 5.0f, -128, 127) & 0xFF);
    WriteChip(NCP81022_REG_OFFSET, &bOffset, 1);
}

DWORD CHALVRMImplementationNCP81022::GetCurrentVoltage()
{
    BYTE data[2] = {0, 0};
    if (ReadChip(NCP81022_REG_TELEMETRY, data, sizeof(data)))
        CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage,
                                         ConvertLinearDataFormat((WORD)(data[0] | (data[1] << 8))),
                                         NCP81022_TELEMETRY_MIN, NCP81022_TELEMETRY_MAX);
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationNCP81022::GetName()
{
    return CString("NCP81022");
}

void CHALVRMImplementationNCP81022::CaptureRestoreDefaultsScript()
{
}
