/*
 * Describes a regulator to the shared VID and offset code and detects it by vendor and device
 * registers. The constructor fills m_layout, so the registers are known before the first voltage
 * call.
 */
#include "HALVRMImplementationUP6208.h"

#define UP6208_REG_OFFSET 0x04  // then 0x05 to 0x07
#define UP6208_REG_VID 0x0B
#define UP6208_REG_MODE 0x0C
#define UP6208_REG_APPLY 0x0D
#define UP6208_APPLY 0x80
#define UP6208_REG_DEVICE 0x0F
#define UP6208_DEVICE 0x11
#define UP6208_REG_VENDOR 0xB2
#define UP6208_VENDOR 0x01
// The output reading lies 12.5 mV above VID plus offset.
#define UP6208_OUTPUT_ADDEND 0.0125f

CHALVRMImplementationUP6208::CHALVRMImplementationUP6208()
{
    m_layout.bModeRegister = UP6208_REG_MODE;
    m_layout.bVIDRegister = UP6208_REG_VID;
    m_layout.bOffsetRegister = UP6208_REG_OFFSET;
    // A boost goes to consecutive registers from 0x04 on, while reading back uses the first one.
    for (DWORD i = 0; i < VRM_VID_OFFSET_MAX_WRITES; i++)
        m_layout.abOffsetWrites[i] = (BYTE)(UP6208_REG_OFFSET + i);
    m_layout.dwOffsetWriteCount = VRM_VID_OFFSET_MAX_WRITES;
    m_layout.bApplyRegister = UP6208_REG_APPLY;
    m_layout.bApplyValue = UP6208_APPLY;
    // A 1.2 V VID with a 0.05 V offset is reported as 1.2625 V.
    m_layout.fOutputAddend = UP6208_OUTPUT_ADDEND;
}

CHALVRMImplementationUP6208::~CHALVRMImplementationUP6208()
{
}

int CHALVRMImplementationUP6208::Init()
{
    CVRMDetection detection;
    // The uP6218 uses the same addresses and vendor register, so the vendor value tells the two
    // apart.
    detection.SetAddressRange(0x45, 0x47);
    detection.ExpectRegister(UP6208_REG_VENDOR, UP6208_VENDOR);
    detection.ExpectRegister(UP6208_REG_DEVICE, UP6208_DEVICE);
    return Detect(detection);
}

CString CHALVRMImplementationUP6208::GetName()
{
    return CString("uP6208");
}
