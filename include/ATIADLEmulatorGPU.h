// CATIADLEmulatorGPU: one emulated AMD GPU, section "GPU%d" of the AMD emulator
// description file, seen through Overdrive 5: performance levels, activity, thermal
// controllers with their fans, and I2C devices. It exists when at least one of its bus,
// device and function numbers is nonzero.
#pragma once

#include <windows.h>

#include "ATIADLEmulatorGPUI2CDevice.h"
#include "GpuHalApi.h"
#include "Mfc.h"
#include "adl/Adl.h"

class CATIADLInterface;
class CEmulatorDescriptionFile;

class GPUHAL_API CATIADLEmulatorGPU
{
public:
    enum
    {
        MAX_PERF_LEVELS = 8,
        MAX_THERMAL_CONTROLLERS = 8,
        MAX_I2C_BUSES = 256,  // a transfer names its bus in one byte
        MAX_I2C_ADDRESSES = 128,
        TEMPERATURE_STEP = 1000  // millidegrees per random-walk step
    };

    CATIADLEmulatorGPU();
    virtual ~CATIADLEmulatorGPU();

    // Reads section "GPU<nSection>" and its I2C device sections; nonzero when the GPU
    // exists.
    int Init(const char* lpFilePath, int nSection);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nSection);

    // Records the GPU of the adapter described by info into section "GPU<nSection>"
    // (location from the record, queries with its adapter index).
    static int Build(CATIADLInterface* pAdl, const char* lpFilePath, int nSection, const AdapterInfo& info);

    DWORD GetBusNumber() const { return m_dwBusNumber; }
    DWORD GetDeviceNumber() const { return m_dwDeviceNumber; }
    DWORD GetFunctionNumber() const { return m_dwFunctionNumber; }
    DWORD GetActivityReportingSupported() const { return m_dwActivityReportingSupported; }
    DWORD GetDiscretePerformanceLevels() const { return m_dwDiscretePerformanceLevels; }
    DWORD GetEngineClockMin() const { return m_dwEngineClockMin; }
    DWORD GetEngineClockMax() const { return m_dwEngineClockMax; }
    DWORD GetEngineClockStep() const { return m_dwEngineClockStep; }
    DWORD GetMemoryClockMin() const { return m_dwMemoryClockMin; }
    DWORD GetMemoryClockMax() const { return m_dwMemoryClockMax; }
    DWORD GetMemoryClockStep() const { return m_dwMemoryClockStep; }
    DWORD GetVddcMin() const { return m_dwVddcMin; }
    DWORD GetVddcMax() const { return m_dwVddcMax; }
    DWORD GetVddcStep() const { return m_dwVddcStep; }
    DWORD GetActivityPercent() const { return m_dwActivityPercent; }
    DWORD GetCurrentPerformanceLevel() const { return m_dwCurrentPerformanceLevel; }

    // Performance levels; values of a level at or above the count read 0.
    DWORD GetPerfLevelCount() const { return m_dwPerfLevelCount; }
    DWORD GetPerfLevelEngineClock(DWORD dwLevel) const;
    DWORD GetPerfLevelMemoryClock(DWORD dwLevel) const;
    DWORD GetPerfLevelVddc(DWORD dwLevel) const;
    DWORD GetPerfLevelEngineClockDef(DWORD dwLevel) const;
    DWORD GetPerfLevelMemoryClockDef(DWORD dwLevel) const;
    DWORD GetPerfLevelVddcDef(DWORD dwLevel) const;
    // Each ignores a level at or above the level count.
    void SetPerfLevelEngineClock(DWORD dwLevel, DWORD dwValue);
    void SetPerfLevelMemoryClock(DWORD dwLevel, DWORD dwValue);
    void SetPerfLevelVddc(DWORD dwLevel, DWORD dwValue);

    // Thermal controllers; values of a controller at or above the count read 0.
    DWORD GetThermalControllerCount() const { return m_dwThermalControllerCount; }
    DWORD GetThermalControllerDomain(DWORD dwController) const;
    DWORD GetThermalControllerDomainIndex(DWORD dwController) const;
    DWORD GetThermalControllerFlags(DWORD dwController) const;
    // Millidegrees; every read moves the temperature by the random walk.
    DWORD GetThermalControllerTemperature(DWORD dwController);
    DWORD GetThermalControllerTemperatureMin(DWORD dwController) const;
    DWORD GetThermalControllerTemperatureMax(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedFlags(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedMinPercent(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedMaxPercent(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedMinRPM(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedMaxRPM(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueType(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueFlags(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValuePercent(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueRPM(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueTypeDef(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueFlagsDef(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValuePercentDef(DWORD dwController) const;
    DWORD GetThermalControllerFanSpeedValueRPMDef(DWORD dwController) const;
    // Each ignores a controller at or above the controller count.
    void SetThermalControllerFanSpeedValueType(DWORD dwController, DWORD dwValue);
    void SetThermalControllerFanSpeedValueFlags(DWORD dwController, DWORD dwValue);
    void SetThermalControllerFanSpeedValuePercent(DWORD dwController, DWORD dwValue);
    void SetThermalControllerFanSpeedValueRPM(DWORD dwController, DWORD dwValue);

    // Emulated I2C: one byte moves whatever the length; a write changes memory only.
    DWORD GetI2CBusNum() const { return m_dwI2CBusNum; }
    int I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);
    int I2CWrite(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);

protected:
    struct PERF_LEVEL
    {
        DWORD dwEngineClock, dwMemoryClock, dwVddc;
        DWORD dwEngineClockDef, dwMemoryClockDef, dwVddcDef;
    };
    struct THERMAL_CONTROLLER
    {
        DWORD dwDomain, dwDomainIndex, dwFlags;
        DWORD dwTemperature, dwTemperatureMin, dwTemperatureMax;
        DWORD dwFanSpeedFlags, dwFanSpeedMinPercent, dwFanSpeedMaxPercent, dwFanSpeedMinRPM, dwFanSpeedMaxRPM;
        DWORD dwFanSpeedValueType, dwFanSpeedValueFlags, dwFanSpeedValuePercent, dwFanSpeedValueRPM;
        DWORD dwFanSpeedValueTypeDef, dwFanSpeedValueFlagsDef, dwFanSpeedValuePercentDef, dwFanSpeedValueRPMDef;
    };

    const PERF_LEVEL* Level(DWORD dwLevel) const;
    const THERMAL_CONTROLLER* Controller(DWORD dwController) const;
    CATIADLEmulatorGPUI2CDevice* GetI2CDevice(DWORD dwBus, DWORD dwAddress);
    void UninitI2CDevices();

    DWORD m_dwBusNumber;
    DWORD m_dwDeviceNumber;
    DWORD m_dwFunctionNumber;
    DWORD m_dwActivityReportingSupported;
    DWORD m_dwDiscretePerformanceLevels;
    DWORD m_dwEngineClockMin, m_dwEngineClockMax, m_dwEngineClockStep;
    DWORD m_dwMemoryClockMin, m_dwMemoryClockMax, m_dwMemoryClockStep;
    DWORD m_dwVddcMin, m_dwVddcMax, m_dwVddcStep;
    DWORD m_dwActivityPercent;
    DWORD m_dwCurrentPerformanceLevel;
    DWORD m_dwPerfLevelCount;
    PERF_LEVEL m_levels[MAX_PERF_LEVELS];
    DWORD m_dwThermalControllerCount;
    THERMAL_CONTROLLER m_controllers[MAX_THERMAL_CONTROLLERS];
    DWORD m_dwI2CBusNum;
    CList<CATIADLEmulatorGPUI2CDevice*, CATIADLEmulatorGPUI2CDevice*> m_devices;

private:
    CATIADLEmulatorGPU(const CATIADLEmulatorGPU&) = delete;
    CATIADLEmulatorGPU& operator=(const CATIADLEmulatorGPU&) = delete;
};
