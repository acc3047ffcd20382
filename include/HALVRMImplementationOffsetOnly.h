// CHALVRMImplementationOffsetOnly: the shared base of the regulator drivers that offer
// offsets and the live output only (NCP81022, UP9512): no absolute voltage, no default
// offset.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationChip.h"

class GPUHAL_API CHALVRMImplementationOffsetOnly : public CHALVRMImplementationChip
{
public:
    CHALVRMImplementationOffsetOnly();
    ~CHALVRMImplementationOffsetOnly() override;

    // No absolute voltage: 0, and SetVoltage writes nothing.
    int IsVoltageControlSupported() override;
    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    int IsVoltageBoostControlSupported() override;
    LONG GetDefaultVoltageBoost() override;
    int IsVoltageReportingSupported() override;

protected:
    float m_fLastVoltageBoost;    // V, the last good offset
    float m_fLastCurrentVoltage;  // the last good output voltage (the class says its unit)
};
