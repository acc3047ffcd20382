// CNVAPIEmulatorGPU: one emulated NVIDIA GPU, section "GPU%d" of the emulator
// description file, with its performance levels, sensors, cooler and I2C devices.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "NVAPIEmulatorGPUI2CDevice.h"
#include "nvapi/NvApi.h"

class CEmulatorDescriptionFile;
class CNVAPIInterface;

class GPUHAL_API CNVAPIEmulatorGPU
{
public:
    enum
    {
        MAX_PERF_LEVELS = 8,
        MAX_I2C_BUSES = 256,  // a transfer names its bus in one byte
        MAX_I2C_ADDRESSES = 128
    };
    // Clock domains of a performance level and the values kept per domain.
    enum
    {
        CLOCK_CORE = 0,
        CLOCK_SHADER,
        CLOCK_MEMORY,
        CLOCK_DOMAINS
    };
    enum
    {
        CLOCK_CURRENT = 0,
        CLOCK_DEFAULT,
        CLOCK_MIN,
        CLOCK_MAX,
        CLOCK_VALUES
    };

    CNVAPIEmulatorGPU();
    virtual ~CNVAPIEmulatorGPU();

    // Reads section "GPU<nSection>" and its I2C device sections; the GPU exists when its
    // device ID is nonzero.
    int Init(const char* lpFilePath, int nSection);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nSection);
    void Uninit();

    // Records GPU hGpu from the driver into section "GPU<nSection>".
    static int Build(CNVAPIInterface* pNvApi, NvPhysicalGpuHandle__* hGpu, const char* lpFilePath, int nSection);

    DWORD GetDeviceID() const { return m_dwDeviceID; }
    DWORD GetSubsysID() const { return m_dwSubsysID; }
    DWORD GetRevision() const { return m_dwRevision; }
    DWORD GetExtDevID() const { return m_dwExtDevID; }
    DWORD GetBusID() const { return m_dwBusID; }
    DWORD GetBusSlotID() const { return m_dwBusSlotID; }
    DWORD GetGPUID() const { return m_dwGPUID; }

    // Temperatures (°C) move on every read within their bounds (the random walk).
    DWORD GetTemperatureGPU();
    DWORD GetTemperaturePCB();

    DWORD GetPerfFlags() const { return m_dwPerfFlags; }
    DWORD GetPerfTestLimit() const { return m_dwPerfTestLimit; }
    DWORD GetPerfLevel() const { return m_dwPerfLevel; }
    DWORD GetPerfLevelCount() const { return m_dwPerfLevelCount; }
    // 0 for a level at or above the level count; the setter ignores such a level.
    DWORD GetPerfLevelClock(DWORD dwLevel, int nDomain, int nValue) const;
    void SetPerfLevelClock(DWORD dwLevel, int nDomain, DWORD dwClock);

    DWORD GetFanSpeed() const { return m_dwFanSpeed; }
    DWORD GetFanSpeedDef() const { return m_dwFanSpeedDef; }
    DWORD GetFanPolicy() const { return m_dwFanPolicy; }
    DWORD GetFanPolicyDef() const { return m_dwFanPolicyDef; }
    DWORD GetI2CBusNum() const { return m_dwI2CBusNum; }
    const char* GetFullName() const { return m_strFullName; }
    const char* GetShortName() const { return m_strShortName; }

    // The answers of the emulated driver calls for this GPU.
    _NvAPI_Status GetThermalSettings(NV_GPU_THERMAL_SETTINGS_V2* pSettings);
    _NvAPI_Status GetCoolerSettings(NV_GPU_GETCOOLER_SETTINGS_V4* pSettings);
    _NvAPI_Status SetCoolerLevels(const NV_GPU_SETCOOLER_LEVEL_V2* pLevels);
    _NvAPI_Status GetPerfClocks(DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
    _NvAPI_Status SetPerfClocks(DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);

    // One byte to or from the device at (bus, address), whatever the length asked for;
    // 1 when the device exists and the byte was moved.
    CNVAPIEmulatorGPUI2CDevice* GetI2CDevice(DWORD dwBus, DWORD dwAddress);
    int I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);
    int I2CWrite(BYTE bus, BYTE address, BYTE reg, const BYTE* pData, DWORD dwLength);

protected:
    DWORD m_dwDeviceID;
    DWORD m_dwSubsysID;
    DWORD m_dwRevision;
    DWORD m_dwExtDevID;
    DWORD m_dwBusID;
    DWORD m_dwBusSlotID;
    DWORD m_dwGPUID;
    DWORD m_dwTemperatureGPU;
    DWORD m_dwTemperatureGPUMin;
    DWORD m_dwTemperatureGPUMax;
    DWORD m_dwTemperaturePCB;
    DWORD m_dwTemperaturePCBMin;
    DWORD m_dwTemperaturePCBMax;
    DWORD m_dwPerfFlags;
    DWORD m_dwPerfTestLimit;
    DWORD m_dwPerfLevel;
    DWORD m_dwPerfLevelCount;
    DWORD m_clocks[MAX_PERF_LEVELS][CLOCK_DOMAINS][CLOCK_VALUES];
    DWORD m_dwFanSpeed;
    DWORD m_dwFanSpeedDef;
    DWORD m_dwFanPolicy;
    DWORD m_dwFanPolicyDef;
    DWORD m_dwI2CBusNum;
    CString m_strFullName;
    CString m_strShortName;
    CList<CNVAPIEmulatorGPUI2CDevice*, CNVAPIEmulatorGPUI2CDevice*> m_devices;

private:
    CNVAPIEmulatorGPU(const CNVAPIEmulatorGPU&) = delete;
    CNVAPIEmulatorGPU& operator=(const CNVAPIEmulatorGPU&) = delete;
};
