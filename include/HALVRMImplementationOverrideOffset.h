// CHALVRMImplementationOverrideOffset: the shared base of the uP regulator drivers whose
// native control is an offset added to the voltage the GPU asks for (UP1816, UP6262,
// UP6208, UP6218).
//
// Besides offsets they offer absolute voltages through the host's default-voltage
// override o (the rail's default voltage, which the host gives): they report o plus the
// read-back offset and reach a requested voltage by setting the offset to request - o.
// Without an override they offer offsets only.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationChip.h"

class GPUHAL_API CHALVRMImplementationOverrideOffset : public CHALVRMImplementationChip
{
public:
    CHALVRMImplementationOverrideOffset();
    ~CHALVRMImplementationOverrideOffset() override;

    // Voltages need an override and offset control.
    int IsVoltageControlSupported() override;
    // o + GetVoltageBoost () (0 at least) while o is set, else 0.
    DWORD GetVoltage() override;
    // o.
    DWORD GetDefaultVoltage() override;
    // SetVoltageBoost (request - o) while o is set, else nothing.
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetDefaultVoltageBoost() override;

protected:
    float m_fLastVoltageBoost;  // V, the last good offset
};
