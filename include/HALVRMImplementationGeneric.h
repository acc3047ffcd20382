// CHALVRMImplementationGeneric: the regulator driver of a rail on which no chip was
// found. It talks to no chip: on the core target ("VDDC") it forwards every operation to
// the GPU object's own VDDC_ operations (level 1, through the vendor driver) or to the
// GPU's low-level hardware interface (level 2); on every other target, without an owner
// or with another level it answers as the base does (0, nothing).
//
// The level is the host's: a decimal number written into the detection filter in
// CHAL::PreInitVRM (1 and 2 forward; any other nonzero number, negative ones included,
// is accepted and forwards nothing). The child detection offers this driver last on
// every rail.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementation.h"

class CLowLevelHwInterface;

#define VRM_GENERIC_LEVEL_DRIVER 1
#define VRM_GENERIC_LEVEL_LOW_LEVEL 2

class GPUHAL_API CHALVRMImplementationGeneric : public CHALVRMImplementation
{
public:
    CHALVRMImplementationGeneric();
    ~CHALVRMImplementationGeneric() override;

    // Reads the level from the detection filter; 1 when it is a number other than 0
    // ("-1" gives the level 0xFFFFFFFF). Makes no I2C transfer and uses no detection
    // cache.
    int Init();
    DWORD GetLevel();

    DWORD GetVoltageMin() override;
    DWORD GetVoltageMax() override;
    LONG GetVoltageBoostMin() override;
    LONG GetVoltageBoostMax() override;
    int IsVoltageControlSupported() override;
    DWORD GetVoltage() override;
    // The default-voltage override when set, before anything else.
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    int IsVoltageBoostControlSupported() override;
    LONG GetVoltageBoost() override;
    // Level 2 always answers 0 (mV).
    DWORD GetVoltageBoostUnits() override;
    LONG GetDefaultVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    int IsVoltageReportingSupported() override;
    // Level 1 reports a driver answer of exactly 1 as 0.
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    int IsRestoreDefaultsSupported() override;
    void RestoreDefaults() override;
    // The present GetVoltage becomes the default-voltage override.
    void CaptureRestoreDefaultsScript() override;

private:
    // The forwarding path of this call: 1 the owner's VDDC_ operations, 2 the low-level
    // interface (pHwInterface set), 0 the base answer.
    DWORD Route(CLowLevelHwInterface*& pHwInterface);

    DWORD m_dwLevel;  // VRM_GENERIC_LEVEL_*, 0 until Init
};
