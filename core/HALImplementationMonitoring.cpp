// CHALImplementation: temperatures and fan readings, layered over the sensor children,
// the vendor interface and the generic operations.
#include "HALImplementation.h"

#include "HALSensorImplementation.h"
#include "core/MonitoringValueConversion.h"

namespace
{
// The GetTemperaturesCaps bit of each kind with a vendor reading (the regulator kind has
// none).
const DWORD g_dwTemperatureCapsBit[SENSOR_KIND_COUNT] = {0x1, 0x2, 0x4, 0x0};
}  // namespace

LONG CHALImplementation::GetLayeredTemperature(int nKind, int nIndex, int* pValid)
{
    if (pValid)
        *pValid = 0;
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT || (unsigned)nKind >= SENSOR_KIND_COUNT)
        return 0;

    // 1. The external sensor chip of that kind and index.
    CHALSensorImplementation* pSensor = NULL;
    switch (nKind)
    {
    case SENSOR_KIND_TGPU: pSensor = m_pSensorImplementationTGPU[nIndex]; break;
    case SENSOR_KIND_TPCB: pSensor = m_pSensorImplementationTPCB[nIndex]; break;
    case SENSOR_KIND_TMEM: pSensor = m_pSensorImplementationTMEM[nIndex]; break;
    default: pSensor = m_pSensorImplementationTVRM[nIndex]; break;
    }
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

    // 2. The vendor interface, for the first sensor of a kind it reports.
    DWORD dwCapsBit = g_dwTemperatureCapsBit[nKind];
    if (nIndex == 0 && dwCapsBit && (GetTemperaturesCaps() & dwCapsBit))
    {
        LONG nValue = 0;
        int bOk = 0;
        switch (nKind)
        {
        case SENSOR_KIND_TGPU: bOk = GetTemperatures(&nValue, NULL, NULL); break;
        case SENSOR_KIND_TPCB: bOk = GetTemperatures(NULL, &nValue, NULL); break;
        default: bOk = GetTemperatures(NULL, NULL, &nValue); break;
        }
        if (bOk)
        {
            if (pValid)
                *pValid = 1;
            return nValue;
        }
    }

    // 3. The generic operation; it counts as a value where the backend reports it.
    LONG nValue = 0;
    switch (nKind)
    {
    case SENSOR_KIND_TGPU:
        nValue = GetGenericGpuTemperature(nIndex);
        if (pValid)
            *pValid = IsGenericGpuTemperatureReportingSupported(nIndex) ? 1 : 0;
        break;
    case SENSOR_KIND_TPCB:
        nValue = GetGenericPcbTemperature(nIndex);
        if (pValid)
            *pValid = IsGenericPcbTemperatureReportingSupported(nIndex) ? 1 : 0;
        break;
    case SENSOR_KIND_TMEM:
        nValue = GetGenericMemTemperature(nIndex);
        if (pValid)
            *pValid = IsGenericMemTemperatureReportingSupported(nIndex) ? 1 : 0;
        break;
    default:
        nValue = GetGenericVrmTemperature(nIndex);
        if (pValid)
            *pValid = IsGenericVrmTemperatureReportingSupported(nIndex) ? 1 : 0;
        break;
    }
    return nValue;
}

int CHALImplementation::IsLayeredTemperatureReportingSupported(int nKind, int nIndex)
{
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT || (unsigned)nKind >= SENSOR_KIND_COUNT)
        return 0;

    switch (nKind)
    {
    case SENSOR_KIND_TGPU:
        if (m_pSensorImplementationTGPU[nIndex])
            return 1;
        break;
    case SENSOR_KIND_TPCB:
        if (m_pSensorImplementationTPCB[nIndex])
            return 1;
        break;
    case SENSOR_KIND_TMEM:
        if (m_pSensorImplementationTMEM[nIndex])
            return 1;
        break;
    default:
        if (m_pSensorImplementationTVRM[nIndex])
            return 1;
        break;
    }

    // The vendor's answer stands for the first sensor of a kind it reports.
    DWORD dwCapsBit = g_dwTemperatureCapsBit[nKind];
    if (nIndex == 0 && dwCapsBit && (GetTemperaturesCaps() & dwCapsBit))
    {
        switch (nKind)
        {
        case SENSOR_KIND_TGPU: return IsGpuTemperatureReportingSupportedImp();
        case SENSOR_KIND_TPCB: return IsPcbTemperatureReportingSupportedImp();
        default: return IsMemoryTemperatureReportingSupportedImp();
        }
    }

    switch (nKind)
    {
    case SENSOR_KIND_TGPU: return IsGenericGpuTemperatureReportingSupported(nIndex);
    case SENSOR_KIND_TPCB: return IsGenericPcbTemperatureReportingSupported(nIndex);
    case SENSOR_KIND_TMEM: return IsGenericMemTemperatureReportingSupported(nIndex);
    default: return IsGenericVrmTemperatureReportingSupported(nIndex);
    }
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
