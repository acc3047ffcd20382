/*
 * Describes a regulator with a single offset register to the shared VID and offset code, and
 * detects it by its vendor byte and VID type. The layout is complete once the constructor has run.
 */
#include "HALVRMImplementationUP6218.h"

#define UP6218_REG_OFFSET 0x09
#define UP6218_REG_APPLY 0x17
#define UP6218_APPLY 0x88
#define UP6218_REG_VID 0x1A
// Bits 7-6 the VID mode, bits 5-0 the VID type (2 or 3 on this chip).
#define UP6218_REG_MODE 0x1D
#define UP6218_VID_TYPE_MASK 0x3F
#define UP6218_VID_TYPE_FIRST 2
#define UP6218_VID_TYPE_LAST 3
#define UP6218_REG_VENDOR 0xB2
#define UP6218_VENDOR 0x0E

CHALVRMImplementationUP6218::CHALVRMImplementationUP6218()
{
    m_layout.bModeRegister = UP6218_REG_MODE;
    m_layout.bVIDRegister = UP6218_REG_VID;
    m_layout.bOffsetRegister = UP6218_REG_OFFSET;
    m_layout.abOffsetWrites[0] = UP6218_REG_OFFSET;
    m_layout.dwOffsetWriteCount = 1;
    m_layout.bApplyRegister = UP6218_REG_APPLY;
    m_layout.bApplyValue = UP6218_APPLY;
    // The output is the VID plus the offset, with no addend.
    m_layout.fOutputAddend = 0.0f;
}

CHALVRMImplementationUP6218::~CHALVRMImplementationUP6218()
{
}

int CHALVRMImplementationUP6218::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x45, 0x47);
    detection.ExpectRegister(UP6218_REG_VENDOR, UP6218_VENDOR);
    // The mask drops the VID mode in bits 7-6, which may vary: 0x82 gives type 2 and fits, 0x84
    // gives 4 and does not.
    detection.ExpectRegisterInRange(UP6218_REG_MODE, UP6218_VID_TYPE_MASK, UP6218_VID_TYPE_FIRST,
                                    UP6218_VID_TYPE_LAST);
    return Detect(detection);
}

CString CHALVRMImplementationUP6218::GetName()
{
    return CString("uP6218");
}
