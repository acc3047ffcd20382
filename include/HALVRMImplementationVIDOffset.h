// CHALVRMImplementationVIDOffset: the shared base of the uP regulator drivers that set
// an offset as the nearest entry of the VID offset table (6.25 mV steps; UP6208,
// UP6218).
//
// The VID table of the chip's output reading depends on its VID mode (bits 7-6 of its
// mode register, read once on first use): 0 6-bit mixed, 1 5-bit, 2 VRD10, 3 VR11. The
// live output is the VID the chip runs at plus the read-back offset; no output is
// reported until the mode register has been read. The chip classes give their register
// layout.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationOverrideOffset.h"

// The VID mode before the mode register was read.
#define VRM_VID_MODE_UNKNOWN 255
#define VRM_VID_OFFSET_MAX_WRITES 4

// Register layout of a chip of the family, filled in by the chip's constructor.
typedef struct VRM_VID_OFFSET_LAYOUT
{
    BYTE bModeRegister;
    BYTE bVIDRegister;
    BYTE bOffsetRegister;  // read back
    BYTE abOffsetWrites[VRM_VID_OFFSET_MAX_WRITES];  // written with the offset code, in order
    DWORD dwOffsetWriteCount;
    BYTE bApplyRegister;  // written with bApplyValue after the offset
    BYTE bApplyValue;
    float fOutputAddend;  // V added to the output reading
} VRM_VID_OFFSET_LAYOUT;

class GPUHAL_API CHALVRMImplementationVIDOffset : public CHALVRMImplementationOverrideOffset
{
public:
    // An empty layout (every register 0, nothing written): the chip fills m_layout.
    CHALVRMImplementationVIDOffset();
    ~CHALVRMImplementationVIDOffset() override;

    // The VID mode 0 to 3, read from the chip the first time it is known;
    // VRM_VID_MODE_UNKNOWN while the read fails.
    BYTE GetVIDMode();
    // Volts of a VID code in the table of the VID mode; FLT_MAX while the mode is not
    // known.
    float MapVID(BYTE bVID);
    // VID offset table entry of a code, volts.
    float MapVIDOffset(BYTE bCode);

    int IsVoltageBoostControlSupported() override;
    LONG GetVoltageBoost() override;
    // The nearest code of the VID offset table (the lowest of equally near ones).
    void SetVoltageBoost(LONG nVoltageBoost) override;
    int IsVoltageReportingSupported() override;
    DWORD GetCurrentVoltage() override;

protected:
    VRM_VID_OFFSET_LAYOUT m_layout;
    BYTE m_nVIDMode;  // 0 to 3, VRM_VID_MODE_UNKNOWN while not read
    float m_fLastCurrentVoltage;  // V, the last good output voltage
};
