/*
 * Drives a regulator at the single address 0x46 that runs either from a programmed target or from
 * its VID code plus a trim. GetVoltage works out which one applies and decodes it, SetVoltage
 * programs a target, and the live output comes from the telemetry. Voltage offsets are not
 * offered.
 */
#include "HALVRMImplementationCHL8266.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE CHL8266_ADDRESS = 0x46;
const BYTE CHL8266_REG_TARGET_LOW = 0x69;
const BYTE CHL8266_REG_TARGET = 0x6A;
const BYTE CHL8266_TARGET_ACTIVE = 0x40;  // bit 6 of register 0x6A
const BYTE CHL8266_REG_VID = 0x40;
const BYTE CHL8266_REG_TRIM = 0x08;
const DWORD CHL8266_MAX_CODE = 255;

}  // namespace

CHALVRMImplementationCHL8266::CHALVRMImplementationCHL8266()
{
}

CHALVRMImplementationCHL8266::~CHALVRMImplementationCHL8266()
{
}

int CHALVRMImplementationCHL8266::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(CHL8266_ADDRESS, CHL8266_ADDRESS);
    // The register only has to answer; its value is not compared, so the address does most of the
    // selecting.
    detection.ExpectReadable(VRM_LOOP_REG_ID);
    return Detect(detection);
}

int CHALVRMImplementationCHL8266::IsAutoVoltageControlSupported()
{
    return 0;
}

DWORD CHALVRMImplementationCHL8266::GetVoltage()
{
    BYTE a = 0;
    BYTE b = 0;
    BYTE bVID = 0;
    BYTE bTrim = 0;
    // If this read fails the source is unknown, and the last stored voltage is returned.
    if (ReadRegister(CHL8266_REG_TARGET, &a))
    {
        float fVolts = FLT_MAX;
        if (a & CHL8266_TARGET_ACTIVE)
        {
            if (ReadRegister(CHL8266_REG_TARGET_LOW, &b))
                fVolts = DecodeProgrammedTarget(a, b);
        }
        else if (ReadRegister(CHL8266_REG_VID, &bVID))
        {
            fVolts = MapVID(bVID);
            // The low four bits add steps of 0.488 mV and bits 4 to 6 take off steps of 6.25 mV:
            // 0x23 gives 1.464 - 12.5 = -11.036 mV. If the trim cannot be read, the plain VID
            // voltage stands.
            if (ReadRegister(CHL8266_REG_TRIM, &bTrim))
                fVolts = fVolts + (bTrim & 0x0F) * 0.000488f - ((bTrim >> 4) & 0x07) * 0.00625f;
            // The trim below an "off" VID is no voltage below zero.
            if (fVolts < 0.0f)
                fVolts = 0.0f;
        }
        StoreReading(m_fLastVoltage, fVolts);
    }
    return StoredMilli(m_fLastVoltage);
}

DWORD CHALVRMImplementationCHL8266::GetDefaultVoltage()
{
    if (m_dwDefaultVoltageOverride)
        return m_dwDefaultVoltageOverride;
    // With no override set, the default is whatever the chip is set to at this moment, so it
    // follows earlier SetVoltage calls.
    return GetVoltage();
}

void CHALVRMImplementationCHL8266::SetVoltage(DWORD dwVoltage)
{
    WriteVoltageCommand(m_nAddress, VRM_LOOP_SELECT_TARGET,
                        CRegulatorProtocol::CalcLoopVoltageCode(dwVoltage, CHL8266_MAX_CODE));
}

LONG CHALVRMImplementationCHL8266::GetVoltageBoost()
{
    return 0;
}

void CHALVRMImplementationCHL8266::SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

DWORD CHALVRMImplementationCHL8266::GetCurrentVoltage()
{
    return ReadLinearTelemetry();
}

CString CHALVRMImplementationCHL8266::GetName()
{
    return CString("CHL8266");
}
