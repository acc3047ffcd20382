// CHALVRMImplementationCurrentInjection: the shared base of the uP regulator drivers
// that set an offset by injecting a current into the regulator's feedback node (UP1816,
// UP6262).
//
// The host gives the feedback resistor R1 (SetR1, ohms) and the output (SetOutput, 0 to
// 2); an offset of V mV becomes the current -V / R1, picked from the current offset
// table (microamperes) and written to the output's current register (register output +
// 1). Output 2 reaches only the fine range (codes 0-127). Offsets are off until a
// nonzero R1 is set. There is no telemetry: the live voltage is the override plus the
// read-back offset.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationOverrideOffset.h"

#define VRM_CURRENT_INJECTION_OUTPUTS 3

class GPUHAL_API CHALVRMImplementationCurrentInjection : public CHALVRMImplementationOverrideOffset
{
public:
    CHALVRMImplementationCurrentInjection();
    ~CHALVRMImplementationCurrentInjection() override;

    // Host settings: the output (values from 3 on keep the previous one) and R1 in ohms.
    void SetOutput(DWORD dwOutput);
    void SetR1(float fR1);
    // Current offset table entry of a code, microamperes.
    LONG MapCurrentOffset(BYTE bCode);

    int IsVoltageBoostControlSupported() override;
    LONG GetVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    int IsVoltageReportingSupported() override;
    DWORD GetCurrentVoltage() override;

protected:
    // The output's current register.
    BYTE GetCurrentRegister();

    DWORD m_dwOutput;  // 0 to 2
    float m_fR1;       // R1 / 1 000 000: microamperes x m_fR1 = volts; 0 = offsets off
};
