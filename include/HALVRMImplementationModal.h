// CHALVRMImplementationModal: the shared base of the regulator drivers that work in one
// of two modes the host chooses - absolute voltage (0, the default) or offset (1) - and
// hand the rail back to the chip's own voltage on request (the PMBus and loop-command
// families). Classes with a single mode never change it. Another mode programs
// neither.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationChip.h"

#define VRM_MODE_VOLTAGE 0
#define VRM_MODE_OFFSET 1

class GPUHAL_API CHALVRMImplementationModal : public CHALVRMImplementationChip
{
public:
    CHALVRMImplementationModal();
    ~CHALVRMImplementationModal() override;

    int IsVoltageControlSupported() override;
    int IsAutoVoltageControlSupported() override;
    // 0: the chip's defaults are its own.
    DWORD GetDefaultVoltage() override;
    int IsVoltageBoostControlSupported() override;
    LONG GetDefaultVoltageBoost() override;
    int IsVoltageReportingSupported() override;

protected:
    // The host setting of the classes that offer both modes (VRM_MODE_*).
    void SetType(DWORD dwType);

    DWORD m_dwType;               // VRM_MODE_*
    float m_fLastVoltage;         // V, the last good programmed voltage
    float m_fLastCurrentVoltage;  // V, the last good output voltage
};
