// CHALImplementation: temperatures and fan readings, layered over the sensor children,
// the vendor interface and the generic operations.
#include "HALImplementation.h"

#include "HALSensorImplementation.h"
#include "core/MonitoringValueConversion.h"

namespace
{
// Where each sensor kind (SENSOR_KIND_*) reads from: its sensor child, the vendor reading
// behind its GetTemperaturesCaps bit (none for the regulator kind) and its generic
// operation.
typedef struct TEMPERATURE_SOURCES
{
    CHALSensorImplementation* (CHALImplementation::*pfnSensor)(int nIndex);
    DWORD dwCapsBit;
    int (CHALImplementation::*pfnIsVendorSupported)();
    LONG (CHALImplementation::*pfnGeneric)(int nIndex);
    int (CHALImplementation::*pfnIsGenericSupported)(int nIndex);
} TEMPERATURE_SOURCES;

const TEMPERATURE_SOURCES g_temperatureSources[SENSOR_KIND_COUNT] = {
    {&CHALImplementation::GetSensorImplementationTGPU, 0x1, &CHALImplementation::IsGpuTemperatureReportingSupportedImp,
     &CHALImplementation::GetGenericGpuTemperature, &CHALImplementation::IsGenericGpuTemperatureReportingSupported},
    {&CHALImplementation::GetSensorImplementationTPCB, 0x2, &CHALImplementation::IsPcbTemperatureReportingSupportedImp,
     &CHALImplementation::GetGenericPcbTemperature, &CHALImplementation::IsGenericPcbTemperatureReportingSupported},
    {&CHALImplementation::GetSensorImplementationTMEM, 0x4,
     &CHALImplementation::IsMemoryTemperatureReportingSupportedImp, &CHALImplementation::GetGenericMemTemperature,
     &CHALImplementation::IsGenericMemTemperatureReportingSupported},
    {&CHALImplementation::GetSensorImplementationTVRM, 0x0, NULL, &CHALImplementation::GetGenericVrmTemperature,
     &CHALImplementation::IsGenericVrmTemperatureReportingSupported},
};
}  // namespace

LONG CHALImplementation::GetLayeredTemperature(int nKind, int nIndex, int* pValid)
{
    if (pValid)
        *pValid = 0;
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT || (unsigned)nKind >= SENSOR_KIND_COUNT)
        return 0;
    const TEMPERATURE_SOURCES& sources = g_temperatureSources[nKind];

    // 1. The external sensor chip of that kind and index.
    CHALSensorImplementation* pSensor = (this->*sources.pfnSensor)(nIndex);
    if (pSensor)
    {
        LONG nValue = 0;
        if (MonitoringFloatToLong(pSensor->GetData(), &nValue))
        {
            if (pValid)
                *pValid = 1;
            return nValue;
        }
    }

    // 2. The vendor interface, for the first sensor of a kind it reports; only that
    // kind's output is asked for.
    if (nIndex == 0 && sources.dwCapsBit && (GetTemperaturesCaps() & sources.dwCapsBit))
    {
        LONG nValue = 0;
        if (GetTemperatures(nKind == SENSOR_KIND_TGPU ? &nValue : NULL, nKind == SENSOR_KIND_TPCB ? &nValue : NULL,
                            nKind == SENSOR_KIND_TMEM ? &nValue : NULL))
        {
            if (pValid)
                *pValid = 1;
            return nValue;
        }
    }

    // 3. The generic operation; it counts as a value where the backend reports it.
    LONG nValue = (this->*sources.pfnGeneric)(nIndex);
    if (pValid)
        *pValid = (this->*sources.pfnIsGenericSupported)(nIndex) ? 1 : 0;
    return nValue;
}

int CHALImplementation::IsLayeredTemperatureReportingSupported(int nKind, int nIndex)
{
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT || (unsigned)nKind >= SENSOR_KIND_COUNT)
        return 0;
    const TEMPERATURE_SOURCES& sources = g_temperatureSources[nKind];

    if ((this->*sources.pfnSensor)(nIndex))
        return 1;
    // The vendor's answer stands for the first sensor of a kind it reports.
    if (nIndex == 0 && sources.dwCapsBit && (GetTemperaturesCaps() & sources.dwCapsBit))
        return (this->*sources.pfnIsVendorSupported)();
    return (this->*sources.pfnIsGenericSupported)(nIndex);
}

LONG CHALImplementation::GetGpuTemperature(int nIndex)
{
    return GetLayeredTemperature(SENSOR_KIND_TGPU, nIndex, NULL);
}

LONG CHALImplementation::GetPcbTemperature(int nIndex)
{
    return GetLayeredTemperature(SENSOR_KIND_TPCB, nIndex, NULL);
}

LONG CHALImplementation::GetMemTemperature(int nIndex)
{
    return GetLayeredTemperature(SENSOR_KIND_TMEM, nIndex, NULL);
}

LONG CHALImplementation::GetVrmTemperature(int nIndex)
{
    return GetLayeredTemperature(SENSOR_KIND_TVRM, nIndex, NULL);
}

int CHALImplementation::IsGpuTemperatureReportingSupported(int nIndex)
{
    return IsLayeredTemperatureReportingSupported(SENSOR_KIND_TGPU, nIndex);
}

int CHALImplementation::IsPcbTemperatureReportingSupported(int nIndex)
{
    return IsLayeredTemperatureReportingSupported(SENSOR_KIND_TPCB, nIndex);
}

int CHALImplementation::IsMemTemperatureReportingSupported(int nIndex)
{
    return IsLayeredTemperatureReportingSupported(SENSOR_KIND_TMEM, nIndex);
}

int CHALImplementation::IsVrmTemperatureReportingSupported(int nIndex)
{
    return IsLayeredTemperatureReportingSupported(SENSOR_KIND_TVRM, nIndex);
}

DWORD CHALImplementation::GetFanSpeed(int nFan)
{
    DWORD dwSpeed = 0;
    if (!GetFanSpeed(nFan, &dwSpeed))
        return 0;
    return dwSpeed;
}

DWORD CHALImplementation::GetFanSpeedRPM(int nFan)
{
    DWORD dwRPM = 0;
    if (!GetFanSpeedRPM(nFan, &dwRPM))
        return 0;
    return dwRPM;
}

int CHALImplementation::IsFanSpeedReportingSupported(int nFan)
{
    DWORD dwScratch = 0;
    return GetFanSpeed(nFan, &dwScratch);
}

int CHALImplementation::IsFanSpeedRPMReportingSupported(int nFan)
{
    DWORD dwScratch = 0;
    return GetFanSpeedRPM(nFan, &dwScratch);
}
