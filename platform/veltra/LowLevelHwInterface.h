// CLowLevelHwInterface: one GPU's low-level hardware interface (registers, clocks,
// usage, core voltage, sensors and I2C), and CVendorDependentInterface, its vendor part
// that holds the sensor object.
//
// Create it, bind it to its adapter with CDisplayDeviceManager::RegisterClient, then
// Init. The GPU is reached only through the kernel driver, which this stand-in does not
// have: outside the test mode Init fails (negative), every reading answers 0, register
// reads answer 0, writes do nothing and there is no I2C bus. In the test mode the
// interface answers what the test programmed for its adapter (VeltraTestMode.h).
#pragma once

#include <windows.h>

#include "AbstractDeviceSensor.h"
#include "DisplayDeviceManager.h"
#include "I2CInterface.h"
#include "StringLite.h"
#include "VeltraApi.h"

// Capability bits of GetInterfaceCaps.
const DWORD LLHW_CAPS_MEMORY_CLOCK = 0x1;
const DWORD LLHW_CAPS_CORE_CLOCK = 0x8;
const DWORD LLHW_CAPS_SHADER_CLOCK = 0x40;
const DWORD LLHW_CAPS_GPU_USAGE = 0x1000;
const DWORD LLHW_CAPS_FB_USAGE = 0x2000;
const DWORD LLHW_CAPS_GPU_POWER = 0x10000;

class VELTRA_API CVendorDependentInterface
{
public:
    explicit CVendorDependentInterface(CAbstractDeviceSensor* pSensor);
    virtual ~CVendorDependentInterface();

    // The sensor object (not owned by this part).
    CAbstractDeviceSensor* GetSensor() const;

private:
    CVendorDependentInterface(const CVendorDependentInterface&) = delete;
    CVendorDependentInterface& operator=(const CVendorDependentInterface&) = delete;

    CAbstractDeviceSensor* m_pSensor;
};

class VELTRA_API CLowLevelHwInterface : public CDisplayDeviceManagerClient, public CI2CInterface
{
public:
    CLowLevelHwInterface();
    virtual ~CLowLevelHwInterface();

    // 0 = ready, negative = failure (no driver, no adapter bound, unsupported GPU).
    virtual int Init();
    virtual void Uninit();
    int IsInitialized() const;

    // LLHW_CAPS_* bits of the readings below that this GPU offers.
    virtual DWORD GetInterfaceCaps();

    // Readings in the units of the GPU object's readings they stand in for: clocks kHz,
    // usage percent, power as the backend's absolute power, memory amount KB.
    virtual DWORD GetCoreClk();
    virtual DWORD GetMemClk();
    virtual DWORD GetShaderClk();
    virtual DWORD GetGPUUsage();
    virtual DWORD GetFBUsage();
    virtual DWORD GetGPUPower();
    virtual DWORD GetMemAmount();

    // The GPU's core family alias ("" when it has none).
    virtual CStringLite GetCoreFamilyAliasStr();

    // The vendor part with the sensor object, NULL when the GPU has none.
    virtual CVendorDependentInterface* GetVendorDependentInterface();

    // GPU registers, by byte offset.
    virtual BYTE ReadRegisterUchar(DWORD dwReg);
    virtual WORD ReadRegisterUshort(DWORD dwReg);
    virtual DWORD ReadRegisterUlong(DWORD dwReg);
    virtual void WriteRegisterUchar(DWORD dwReg, BYTE byValue);
    virtual void WriteRegisterUshort(DWORD dwReg, WORD wValue);
    virtual void WriteRegisterUlong(DWORD dwReg, DWORD dwValue);

    // Core voltage control of the GPU itself (mV; offsets mV).
    virtual DWORD VDDC_GetVoltageMin();
    virtual DWORD VDDC_GetVoltageMax();
    virtual LONG VDDC_GetVoltageBoostMin();
    virtual LONG VDDC_GetVoltageBoostMax();
    virtual int VDDC_IsVoltageControlSupported();
    virtual DWORD VDDC_GetVoltage();
    virtual DWORD VDDC_GetDefaultVoltage();
    virtual void VDDC_SetVoltage(DWORD dwVoltage);
    virtual int VDDC_IsVoltageBoostControlSupported();
    virtual LONG VDDC_GetVoltageBoost();
    virtual LONG VDDC_GetDefaultVoltageBoost();
    virtual void VDDC_SetVoltageBoost(LONG nVoltageBoost);
    virtual int VDDC_IsVoltageReportingSupported();
    virtual DWORD VDDC_GetCurrentVoltage();
    virtual int VDDC_IsRestoreDefaultsSupported();
    virtual void VDDC_RestoreDefaults();

    // I2C on this GPU's buses.
    DWORD I2CGetReadSpeed() override;
    DWORD I2CGetBusNum() override;
    int I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed,
                DWORD dwBus) override;
    int I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed,
                 DWORD dwBus) override;

private:
    // The test mode's adapter this interface serves, 0xFFFFFFFF when none (not
    // initialised, or a real adapter).
    DWORD TestAdapter() const;

    int m_bInitialized;
    DWORD m_dwTestAdapter;
    CVendorDependentInterface* m_pVendorInterface;
};
