// Fixtures for the monitoring and software fan control tests:
// - CMonitoringGpu: a GPU object whose temperature sources (vendor, generic), fan
//   readings, fan control, usage, clocks and power answer from public members, and
//   which logs its SetFanSpeed and SetFirmwareFanSpeedCurve calls;
// - CMonitoringSensor: a sensor child whose formula value the test sets;
// - CMonitoringHwInterface: a low-level hardware interface with scripted capability
//   bits, readings and (optionally) a sensor object.
//
//     CMonitoringGpu gpu;
//     gpu.AddSensor(SENSOR_KIND_TGPU, 0, 71.9f);   // owned by gpu from then on
//     CMonitoringHwInterface hw;
//     gpu.SetHwInterface(&hw);                     // not owned; cleared by ~CMonitoringGpu
#pragma once

#include <windows.h>

#include <float.h>

#include <string>
#include <vector>

#include "FakeDeviceSensor.h"
#include "HALSensorImplementation.h"
#include "LowLevelHwInterface.h"
#include "TestHostGpu.h"

class CMonitoringSensor : public CHALSensorImplementation
{
public:
    explicit CMonitoringSensor(float fValue = FLT_MAX);
    ~CMonitoringSensor() override;
    // The value of the one variable "Value" (FLT_MAX = no value); the formula is "Value".
    void SetValue(float fValue);
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;

    float m_fValue;
    int m_nReadCount;
};

class CMonitoringHwInterface : public CLowLevelHwInterface
{
public:
    CMonitoringHwInterface();
    ~CMonitoringHwInterface() override;

    // A vendor part with pSensor (not owned), or none with NULL.
    void SetSensor(CAbstractDeviceSensor* pSensor);

    DWORD GetInterfaceCaps() override;
    DWORD GetCoreClk() override;
    DWORD GetMemClk() override;
    DWORD GetShaderClk() override;
    DWORD GetGPUUsage() override;
    DWORD GetFBUsage() override;
    DWORD GetGPUPower() override;
    CVendorDependentInterface* GetVendorDependentInterface() override;

    DWORD m_dwCaps;
    DWORD m_dwCoreClk;
    DWORD m_dwMemClk;
    DWORD m_dwShaderClk;
    DWORD m_dwGPUUsage;
    DWORD m_dwFBUsage;
    DWORD m_dwGPUPower;

private:
    CVendorDependentInterface* m_pVendor;
};

// One logged SetFanSpeed or SetFirmwareFanSpeedCurve call.
struct MONITORING_FAN_CALL
{
    int nFan;
    int bAuto;      // SetFanSpeed: bAuto; SetFirmwareFanSpeedCurve: its third argument
    DWORD dwSpeed;  // SetFanSpeed only
    int nFlag;      // SetFanSpeed only
    CFanSpeedCurve* pCurve;  // SetFirmwareFanSpeedCurve only
};

class CMonitoringGpu : public CTestHostGpu
{
public:
    CMonitoringGpu();
    ~CMonitoringGpu() override;

    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;
    using CHALImplementation::GetGpuUsage;

    // The software fan state, reachable from tests.
    using CHALImplementation::m_dwSwAutoFanCount;
    using CHALImplementation::m_bSwAutoFanControl;
    using CHALImplementation::m_swAutoFanSpeedCurve;
    using CHALImplementation::m_dwSwAutoFanSpeedMin;
    using CHALImplementation::m_dwSwAutoFanSpeedMax;
    using CHALImplementation::m_dwLastSwAutoFanSpeed;
    using CHALImplementation::m_nLastSwAutoFanTemperature;
    using CHALImplementation::m_dwLowLevelMonitoringMask;

    // Adds a sensor child of a kind (SENSOR_KIND_*) and index with a value; the GPU
    // object owns it.
    CMonitoringSensor* AddSensor(int nKind, int nIndex, float fValue);

    // Fans
    DWORD GetFanCount() override;
    DWORD GetFanSpeedMin(int nFan) override;
    DWORD GetFanSpeedMax(int nFan) override;
    int GetFanSpeed(int nFan, DWORD* pdwSpeed) override;
    int GetFanSpeedRPM(int nFan, DWORD* pdwRPM) override;
    int SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed, int nFlag) override;
    int IsAutoFanControlEnabled(int nFan) override;
    int IsFirmwareFanSpeedCurveSupported(int nFan) override;
    int SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg) override;

    // Temperatures
    DWORD GetTemperaturesCaps() override;
    int GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature) override;
    int IsGpuTemperatureReportingSupportedImp() override;
    int IsPcbTemperatureReportingSupportedImp() override;
    int IsMemoryTemperatureReportingSupportedImp() override;
    LONG GetGenericPcbTemperature(int nIndex) override;
    LONG GetGenericGpuTemperature(int nIndex) override;
    LONG GetGenericMemTemperature(int nIndex) override;
    LONG GetGenericVrmTemperature(int nIndex) override;
    int IsGenericPcbTemperatureReportingSupported(int nIndex) override;
    int IsGenericGpuTemperatureReportingSupported(int nIndex) override;
    int IsGenericMemTemperatureReportingSupported(int nIndex) override;
    int IsGenericVrmTemperatureReportingSupported(int nIndex) override;

    // Usage, clocks and power
    DWORD GetGpuUsage() override;
    DWORD GetFbUsage() override;
    LONG GetCurrentAbsPower() override;
    int IsUnifiedActivityMonitoring() override;
    int IsCoreClockReportingSupported() override;
    int IsShaderClockReportingSupported() override;
    int IsMemoryClockReportingSupported() override;
    int IsGpuUsageReportingSupported() override;
    int IsFbUsageReportingSupported() override;
    int IsAbsPowerReportingSupported() override;

    // Fans: count, fan 0 limits, readings (fans below m_dwFanCount answer when the
    // reading's flag is set), firmware automatic mode and firmware curve support per fan.
    DWORD m_dwFanCount;
    DWORD m_dwFanSpeedMin;
    DWORD m_dwFanSpeedMax;
    int m_bFanSpeedOk;
    DWORD m_dwFanSpeed;
    int m_bFanSpeedRPMOk;
    DWORD m_dwFanSpeedRPM;
    int m_bFirmwareAuto[4];
    int m_bFirmwareCurve[4];
    int m_nSetFanSpeedResult;  // 1
    std::vector<MONITORING_FAN_CALL> m_setFanSpeedCalls;
    std::vector<MONITORING_FAN_CALL> m_setFirmwareCurveCalls;

    // Temperatures: GetTemperaturesCaps, every GetTemperatures call as "G--", "-P-" ...
    // (which pointers were given), the vendor tests, and per kind and index the generic
    // values and tests. The vendor values are CTestHostGpu's (m_bTemperaturesOk ...).
    DWORD m_dwTemperaturesCaps;
    std::vector<std::string> m_getTemperaturesCalls;
    int m_bGpuTemperatureSupportedImp;
    int m_bPcbTemperatureSupportedImp;
    int m_bMemTemperatureSupportedImp;
    LONG m_nGeneric[SENSOR_KIND_COUNT][HAL_SENSOR_INDEX_COUNT];
    int m_bGenericSupported[SENSOR_KIND_COUNT][HAL_SENSOR_INDEX_COUNT];

    // Usage, clocks and power (the current clocks are CTestHostGpu's).
    DWORD m_dwGpuUsage;
    DWORD m_dwFbUsage;
    LONG m_nAbsPower;
    int m_bUnifiedActivity;
    int m_bNormalReportingSupported;  // the answer of every normal reporting test above
};
