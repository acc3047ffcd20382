// CHALImplementation: the low-level ("Hw") readings, taken from the GPU's low-level
// hardware interface where the host asked for them and the interface offers them, else
// the normal readings.
#include "HALImplementation.h"

#include "HALSensorImplementation.h"
#include "LowLevelHwInterface.h"
#include "core/MonitoringValueConversion.h"

namespace
{
// The readings of the sensor object, in the order of g_hwSensorReadings.
enum
{
    // The value doubles as the row index of the table below, so a new kind needs its row at the
    // same position.
    HW_SENSOR_GPU_TEMPERATURE,
    HW_SENSOR_MEM_TEMPERATURE,
    HW_SENSOR_FAN_DUTY,
    HW_SENSOR_TACHOMETER
};

// The host's mask bit, the source selector and the sensor object's query pair of each.
typedef struct HW_SENSOR_READING
{
    DWORD dwMaskBit;
    DWORD dwSource;
    // Member function pointers let one pair of helpers, IsHwSensorReadingAvailable and
    // QueryHwSensorReading, serve temperature, fan duty and tachometer alike. Both functions of a
    // row get the same dwSource.
    DWORD (CAbstractDeviceSensor::*pfnCaps)(DWORD dwSource);
    float (CAbstractDeviceSensor::*pfnValue)(DWORD dwSource);
} HW_SENSOR_READING;

const HW_SENSOR_READING g_hwSensorReadings[] = {
    {HAL_LOW_LEVEL_MONITORING_GPU_TEMPERATURE, DEVICE_SENSOR_SOURCE_GPU, &CAbstractDeviceSensor::GetTemperatureCaps,
     &CAbstractDeviceSensor::GetTemperature},
    {HAL_LOW_LEVEL_MONITORING_MEM_TEMPERATURE, DEVICE_SENSOR_SOURCE_MEMORY, &CAbstractDeviceSensor::GetTemperatureCaps,
     &CAbstractDeviceSensor::GetTemperature},
    {HAL_LOW_LEVEL_MONITORING_FAN_SPEED, DEVICE_SENSOR_SOURCE_GPU, &CAbstractDeviceSensor::GetFanDutyCaps,
     &CAbstractDeviceSensor::GetFanDuty},
    {HAL_LOW_LEVEL_MONITORING_FAN_SPEED_RPM, DEVICE_SENSOR_SOURCE_GPU, &CAbstractDeviceSensor::GetTachometerCaps,
     &CAbstractDeviceSensor::GetTachometer},
};
}  // namespace

// Returns the interface's own capability bits without applying the host's mask. A set bit here
// therefore doesn't mean that the GetHw* readings use the interface; IsHwReadingSelected decides
// that.
DWORD CHALImplementation::GetHwCaps()
{
    if (IsEmulated() || !m_pHwInterface)
        return 0;
    return m_pHwInterface->GetInterfaceCaps();
}

// NULL when the hardware interface or its vendor-dependent part is absent. Emulation isn't tested
// here; IsHwSensorReadingAvailable does that before it asks for the sensor.
CAbstractDeviceSensor* CHALImplementation::GetHwSensor()
{
    if (!m_pHwInterface)
        return NULL;
    CVendorDependentInterface* pVendorInterface = m_pHwInterface->GetVendorDependentInterface();
    return pVendorInterface ? pVendorInterface->GetSensor() : NULL;
}

// The count includes fans the sensor object can't serve: fans above 0 get their readings from the
// normal path.
DWORD CHALImplementation::GetHwFanCount()
{
    return GetFanCount();
}

// Common gate of the clock, usage and power readings. A result of 1 implies that m_pHwInterface is
// not NULL, which is why the callers dereference it without a test of their own. The mask bit and
// the capability bit come from two different sets of constants, so callers must pass a matching
// pair.
int CHALImplementation::IsHwReadingSelected(DWORD dwMaskBit, DWORD dwCapsBit, int bActivity)
{
    if (!(m_dwLowLevelMonitoringMask & dwMaskBit) || !m_pHwInterface)
        return 0;
    if (IsEmulated())
        return 0;
    // Where the backend's activity figure is the unified one, it stays the GPU usage.
    if (bActivity && IsUnifiedActivityMonitoring())
        return 0;
    return (m_pHwInterface->GetInterfaceCaps() & dwCapsBit) ? 1 : 0;
}

DWORD CHALImplementation::GetHwCoreClock()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_CORE_CLOCK, LLHW_CAPS_CORE_CLOCK, 0))
        return m_pHwInterface->GetCoreClk();
    return GetCurrentCoreClock(0);
}

DWORD CHALImplementation::GetHwShaderClock()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_SHADER_CLOCK, LLHW_CAPS_SHADER_CLOCK, 0))
        return m_pHwInterface->GetShaderClk();
    return GetCurrentShaderClock();
}

// The pair of constants tested here has to stay the same as in IsHwMemoryClockReportingSupported,
// or the support answer and the reading would refer to different sources.
DWORD CHALImplementation::GetHwMemoryClock()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_MEMORY_CLOCK, LLHW_CAPS_MEMORY_CLOCK, 0))
        return m_pHwInterface->GetMemClk();
    return GetCurrentMemoryClock();
}

DWORD CHALImplementation::GetHwGpuUsage()
{
    // The last argument marks this as an activity reading, so a backend with unified activity
    // monitoring keeps its own GetGpuUsage. FB usage passes 0 and isn't held back by that rule.
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_GPU_USAGE, LLHW_CAPS_GPU_USAGE, 1))
        return m_pHwInterface->GetGPUUsage();
    return GetGpuUsage();
}

DWORD CHALImplementation::GetHwFbUsage()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_FB_USAGE, LLHW_CAPS_FB_USAGE, 0))
        return m_pHwInterface->GetFBUsage();
    return GetFbUsage();
}

DWORD CHALImplementation::GetHwPower()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_POWER, LLHW_CAPS_GPU_POWER, 0))
        return m_pHwInterface->GetGPUPower();
    return (DWORD)GetCurrentAbsPower();
}

// A selected low-level reading is enough for support, even if the backend itself reports no core
// clock. Otherwise the backend's answer stands.
int CHALImplementation::IsHwCoreClockReportingSupported()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_CORE_CLOCK, LLHW_CAPS_CORE_CLOCK, 0))
        return 1;
    return IsCoreClockReportingSupported();
}

int CHALImplementation::IsHwShaderClockReportingSupported()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_SHADER_CLOCK, LLHW_CAPS_SHADER_CLOCK, 0))
        return 1;
    return IsShaderClockReportingSupported();
}

int CHALImplementation::IsHwMemoryClockReportingSupported()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_MEMORY_CLOCK, LLHW_CAPS_MEMORY_CLOCK, 0))
        return 1;
    return IsMemoryClockReportingSupported();
}

int CHALImplementation::IsHwGpuUsageReportingSupported()
{
    // Passes 1 for the activity argument just as GetHwGpuUsage does, so both fall back to the
    // normal reading in the same cases.
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_GPU_USAGE, LLHW_CAPS_GPU_USAGE, 1))
        return 1;
    return IsGpuUsageReportingSupported();
}

int CHALImplementation::IsHwFbUsageReportingSupported()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_FB_USAGE, LLHW_CAPS_FB_USAGE, 0))
        return 1;
    return IsFbUsageReportingSupported();
}

int CHALImplementation::IsHwPowerReportingSupported()
{
    if (IsHwReadingSelected(HAL_LOW_LEVEL_MONITORING_POWER, LLHW_CAPS_GPU_POWER, 0))
        return 1;
    return IsAbsPowerReportingSupported();
}

// ---------------------------------------------------------------------------------------
// Readings of the sensor object: the GPU's own sensor and fan 0 only.
// ---------------------------------------------------------------------------------------

int CHALImplementation::IsHwSensorReadingAvailable(int nKind, int nIndex)
{
    const HW_SENSOR_READING& reading = g_hwSensorReadings[nKind];
    if (nIndex != 0 || !(m_dwLowLevelMonitoringMask & reading.dwMaskBit) || IsEmulated())
        return 0;
    CAbstractDeviceSensor* pSensor = GetHwSensor();
    if (!pSensor)
        return 0;
    // Only the capabilities are queried, not the value, so a 1 says that the sensor offers the
    // reading, not that the next value will convert.
    return ((pSensor->*reading.pfnCaps)(reading.dwSource) & DEVICE_SENSOR_AVAILABLE) ? 1 : 0;
}

// Writes *pValue only when it returns 1; callers preset their variable and test the result before
// using it.
int CHALImplementation::QueryHwSensorReading(int nKind, int nIndex, float* pValue)
{
    if (!IsHwSensorReadingAvailable(nKind, nIndex))
        return 0;
    // The check above returns 1 only after GetHwSensor gave a non-NULL pointer, so this second
    // call is dereferenced directly. The hardware interface must not be replaced between the two.
    const HW_SENSOR_READING& reading = g_hwSensorReadings[nKind];
    *pValue = (GetHwSensor()->*reading.pfnValue)(reading.dwSource);
    return 1;
}

// The result tells whether any source gave a temperature. OnSwAutoFanSpeedControl relies on it to
// leave the fans alone when none did. *pTemperature is written on the fallback path even if the
// result is 0.
int CHALImplementation::QueryHwGpuTemperature(int nIndex, LONG* pTemperature)
{
    float fValue = 0.0f;
    if (QueryHwSensorReading(HW_SENSOR_GPU_TEMPERATURE, nIndex, &fValue) && MonitoringFloatToLong(fValue, pTemperature))
        return 1;
    // A sensor value that is no value falls through to the normal layering.
    int bValid = 0;
    *pTemperature = GetLayeredTemperature(SENSOR_KIND_TGPU, nIndex, &bValid);
    return bValid;
}

// Drops the validity flag, so a caller that must tell a real temperature from a missing one needs
// QueryHwGpuTemperature instead.
LONG CHALImplementation::GetHwGpuTemperature(int nIndex)
{
    LONG nValue = 0;
    QueryHwGpuTemperature(nIndex, &nValue);
    return nValue;
}

LONG CHALImplementation::GetHwMemTemperature(int nIndex)
{
    float fValue = 0.0f;
    LONG nValue = 0;
    // The conversion runs only after a successful query. If either step fails, the backend's
    // memory temperature is returned.
    if (QueryHwSensorReading(HW_SENSOR_MEM_TEMPERATURE, nIndex, &fValue) && MonitoringFloatToLong(fValue, &nValue))
        return nValue;
    return GetMemTemperature(nIndex);
}

// The sensor table has no PCB row, so this reading and its support check always go to the normal
// path.
LONG CHALImplementation::GetHwPcbTemperature(int nIndex)
{
    return GetPcbTemperature(nIndex);
}

DWORD CHALImplementation::GetHwFanSpeed(int nFan)
{
    float fValue = 0.0f;
    DWORD dwValue = 0;
    // A duty that doesn't convert to a DWORD is dropped in favour of the backend's fan speed, as
    // with a failed query.
    if (QueryHwSensorReading(HW_SENSOR_FAN_DUTY, nFan, &fValue) && MonitoringFloatToDword(fValue, &dwValue))
        return dwValue;
    return GetFanSpeed(nFan);
}

DWORD CHALImplementation::GetHwFanSpeedRPM(int nFan)
{
    float fValue = 0.0f;
    DWORD dwValue = 0;
    if (QueryHwSensorReading(HW_SENSOR_TACHOMETER, nFan, &fValue) && MonitoringFloatToDword(fValue, &dwValue))
        return dwValue;
    return GetFanSpeedRPM(nFan);
}

// Tests availability without reading the sensor. GetHwGpuTemperature may still take its value from
// the normal layering if the sensor's figure doesn't convert.
int CHALImplementation::IsHwGpuTemperatureReportingSupported(int nIndex)
{
    if (IsHwSensorReadingAvailable(HW_SENSOR_GPU_TEMPERATURE, nIndex))
        return 1;
    return IsGpuTemperatureReportingSupported(nIndex);
}

int CHALImplementation::IsHwMemTemperatureReportingSupported(int nIndex)
{
    if (IsHwSensorReadingAvailable(HW_SENSOR_MEM_TEMPERATURE, nIndex))
        return 1;
    return IsMemTemperatureReportingSupported(nIndex);
}

int CHALImplementation::IsHwPcbTemperatureReportingSupported(int nIndex)
{
    return IsPcbTemperatureReportingSupported(nIndex);
}

int CHALImplementation::IsHwFanSpeedReportingSupported(int nFan)
{
    if (IsHwSensorReadingAvailable(HW_SENSOR_FAN_DUTY, nFan))
        return 1;
    return IsFanSpeedReportingSupported(nFan);
}

// For fan 0 either source is enough; for other fans only the backend's answer counts.
int CHALImplementation::IsHwFanSpeedRPMReportingSupported(int nFan)
{
    if (IsHwSensorReadingAvailable(HW_SENSOR_TACHOMETER, nFan))
        return 1;
    return IsFanSpeedRPMReportingSupported(nFan);
}
