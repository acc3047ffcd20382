// The Intel GPU object: readings from the wrapper's telemetry samples and the GPU's
// identity.
#include "HALImplementationIGCL.h"

#include <limits.h>
#include <string.h>

#include "HAL.h"
#include "IGCLWrapper.h"
#include "core/D3DKMTWrapper.h"
#include "core/PCIHardwareString.h"

namespace
{
// Copies the leading bytes of the item's value storage into a T, which avoids reading a union
// through a guessed member. T has to match the item's type tag and must not be larger than that
// storage.
template <class T>
T ReadValue(const ctl_oc_telemetry_item_t& item)
{
    T value;
    memcpy(&value, item.value, sizeof(value));
    return value;
}

// Readings are truncated toward zero; a value outside the result type (a counter that
// went backwards, a driver's nonsense) is clamped instead of overflowing.
DWORD ToDword(double dValue)
{
    if (!(dValue > 0.0))  // also NaN
        return 0;
    // The bound is tested before the cast because converting an out-of-range double to an integer
    // type is undefined in C++. For example, 5e9 becomes 0xFFFFFFFF and 41.9 becomes 41.
    if (dValue >= 4294967295.0)
        return 0xFFFFFFFF;
    return (DWORD)dValue;
}

LONG ToLong(double dValue)
{
    // NaN is the only value that differs from itself. It needs this separate test because it would
    // pass both range checks below and reach the cast.
    if (dValue != dValue)
        return 0;
    if (dValue <= -2147483648.0)
        return LONG_MIN;
    if (dValue >= 2147483647.0)
        return LONG_MAX;
    return (LONG)dValue;
}
}  // namespace

// Only stores the two values; no telemetry is read here. The pointer is borrowed, and a NULL is
// tolerated because the methods below test it before use.
void CHALImplementationIGCL::Init(CIGCLWrapper* pWrapper, DWORD dwGpu)
{
    m_pWrapper = pWrapper;
    m_dwGpu = dwGpu;
}

DWORD CHALImplementationIGCL::GetGpu()
{
    return m_dwGpu;
}

// ---------------------------------------------------------------------------------------
// Telemetry conversions

double CHALImplementationIGCL::GetTelemetryValue(_ctl_oc_telemetry_item_t value)
{
    // The type tag alone decides how the bytes are read; the support flag is not looked at, so
    // that check belongs to the caller. An unlisted type reads as 0.0. 64-bit integers beyond 2^53
    // lose their lowest digits in the double.
    switch (value.type)
    {
    case CTL_DATA_TYPE_INT8: return ReadValue<int8_t>(value);
    case CTL_DATA_TYPE_UINT8: return ReadValue<uint8_t>(value);
    case CTL_DATA_TYPE_INT16: return ReadValue<int16_t>(value);
    case CTL_DATA_TYPE_UINT16: return ReadValue<uint16_t>(value);
    case CTL_DATA_TYPE_INT32: return ReadValue<int32_t>(value);
    case CTL_DATA_TYPE_UINT32: return ReadValue<uint32_t>(value);
    case CTL_DATA_TYPE_INT64: return (double)ReadValue<int64_t>(value);
    case CTL_DATA_TYPE_UINT64: return (double)ReadValue<uint64_t>(value);
    case CTL_DATA_TYPE_FLOAT: return ReadValue<float>(value);
    case CTL_DATA_TYPE_DOUBLE: return ReadValue<double>(value);
    default: return 0.0;
    }
}

double CHALImplementationIGCL::GetTelemetryDelta(_ctl_oc_telemetry_item_t value, _ctl_oc_telemetry_item_t previousValue,
                                                 _ctl_oc_telemetry_item_t time, _ctl_oc_telemetry_item_t previousTime)
{
    // A rate is the change in value over the change in time: a counter going from 5000 to 5030
    // while time goes from 100.0 to 100.5 gives 30 / 0.5 = 60. Equal timestamps, as when both
    // samples are the same, give 0.0 instead of a division by zero.
    double dTime = GetTelemetryValue(time) - GetTelemetryValue(previousTime);
    if (dTime == 0.0)
        return 0.0;
    return (GetTelemetryValue(value) - GetTelemetryValue(previousValue)) / dTime;
}

ctl_power_telemetry_t* CHALImplementationIGCL::GetSample(int bFresh)
{
    if (!m_pWrapper)
        return NULL;
    // The refresh comes before the pointer is fetched, so the caller gets the state after it. Its
    // outcome is not examined here; callers only have to handle a NULL sample.
    if (bFresh)
        m_pWrapper->RetreivePowerTelemetry(m_dwGpu);
    return m_pWrapper->GetCurrentPowerTelemetry(m_dwGpu);
}

int CHALImplementationIGCL::IsItemSupported(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem)
{
    // Looks at the sample already held, without a refresh, so the query costs no driver read.
    // Having no sample counts as unsupported.
    ctl_power_telemetry_t* pSample = GetSample(0);
    return pSample && (pSample->*pItem).bSupported ? 1 : 0;
}

// Returns 0.0 when there is no sample, which looks the same as a true zero; the matching support
// query tells the two apart.
double CHALImplementationIGCL::GetFreshValue(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem)
{
    ctl_power_telemetry_t* pSample = GetSample(1);
    return pSample ? GetTelemetryValue(pSample->*pItem) : 0.0;
}

double CHALImplementationIGCL::GetCounterRate(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem)
{
    ctl_power_telemetry_t* pSample = GetSample(1);
    // The previous sample is asked for only after GetSample has refreshed, so both pointers
    // reflect the wrapper's state after the same update.
    ctl_power_telemetry_t* pPrevious = m_pWrapper ? m_pWrapper->GetPreviousPowerTelemetry(m_dwGpu) : NULL;
    if (!pSample || !pPrevious)
        return 0.0;
    return GetTelemetryDelta(pSample->*pItem, pPrevious->*pItem, pSample->timeStamp, pPrevious->timeStamp);
}

// ---------------------------------------------------------------------------------------
// Usage and power

DWORD CHALImplementationIGCL::GetActivityUsage(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem)
{
    // An unsupported counter gives the "no reading" marker before any refresh. Otherwise a busy
    // time that grows by 0.25 over 1.0 of time gives 25, and a counter that went backwards ends as
    // 0 through ToDword.
    if (!IsItemSupported(pItem))
        return 0xFFFFFFFF;
    // Seconds busy per second, as percent.
    return ToDword(GetCounterRate(pItem) * 100.0);
}

DWORD CHALImplementationIGCL::GetGpuUsage()
{
    return GetActivityUsage(&ctl_power_telemetry_t::globalActivityCounter);
}

DWORD CHALImplementationIGCL::GetVidUsage()
{
    return GetActivityUsage(&ctl_power_telemetry_t::mediaActivityCounter);
}

// Support is found by taking a real reading, so on a supported GPU this query also refreshes the
// telemetry.
int CHALImplementationIGCL::IsGpuUsageReportingSupported()
{
    return GetGpuUsage() != 0xFFFFFFFF;
}

int CHALImplementationIGCL::IsVidUsageReportingSupported()
{
    return GetVidUsage() != 0xFFFFFFFF;
}

// This figure does not come from telemetry. The PCI location leads to the display device name, and
// the base class does the query with both; without a manager or a location the marker is returned.
DWORD CHALImplementationIGCL::GetVideomemoryUsage()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (!pManager || !GetLocation(&bBus, &bDevice, &bFunction))
        return 0xFFFFFFFF;
    const char* pszName = pManager->GetAdapterDeviceName(GetDevice(pManager));
    return CHALImplementation::GetVideomemoryUsage(pszName, bBus, bDevice, bFunction, 1, 1);
}

int CHALImplementationIGCL::IsVideomemoryUsageReportingSupported()
{
    return GetVideomemoryUsage() != 0xFFFFFFFF;
}

// An energy rise of 30 over 0.5 of time is 60 per second and is returned as 60000. The first
// reading, with no previous sample, gives 0.
LONG CHALImplementationIGCL::GetCurrentAbsPower()
{
    // Energy in J over time in s, as mW.
    return ToLong(GetCounterRate(&ctl_power_telemetry_t::gpuEnergyCounter) * 1000.0);
}

int CHALImplementationIGCL::IsAbsPowerReportingSupported()
{
    return IsItemSupported(&ctl_power_telemetry_t::gpuEnergyCounter);
}

// ---------------------------------------------------------------------------------------
// Clocks, voltage, temperatures, fans

DWORD CHALImplementationIGCL::GetCurrentCoreClock(DWORD /*dwSource*/)
{
    return ToDword(GetFreshValue(&ctl_power_telemetry_t::gpuCurrentClockFrequency) * 1000.0);
}

DWORD CHALImplementationIGCL::GetCurrentMemoryClock()
{
    return ToDword(GetFreshValue(&ctl_power_telemetry_t::vramCurrentClockFrequency) * 1000.0);
}

int CHALImplementationIGCL::IsCoreClockReportingSupported()
{
    return IsItemSupported(&ctl_power_telemetry_t::gpuCurrentClockFrequency);
}

int CHALImplementationIGCL::IsMemoryClockReportingSupported()
{
    return IsItemSupported(&ctl_power_telemetry_t::vramCurrentClockFrequency);
}

// Scaling before the conversion matters most here: 0.75 becomes 750, whereas truncating first
// would leave 0.
DWORD CHALImplementationIGCL::VDDC_GetCurrentVoltage()
{
    return ToDword(GetFreshValue(&ctl_power_telemetry_t::gpuVoltage) * 1000.0);
}

int CHALImplementationIGCL::VDDC_IsVoltageReportingSupported()
{
    return IsItemSupported(&ctl_power_telemetry_t::gpuVoltage);
}

// Returns 1 whenever a sample exists, even if neither temperature is supported and nothing was
// written. Callers should preset the outputs; either pointer may be NULL.
int CHALImplementationIGCL::GetTemperatures(LONG* pGpuTemperature, LONG* /*pPcbTemperature*/, LONG* pMemoryTemperature)
{
    ctl_power_telemetry_t* pSample = GetSample(1);
    if (!pSample)
        return 0;
    if (pGpuTemperature && pSample->gpuCurrentTemperature.bSupported)
        *pGpuTemperature = ToLong(GetTelemetryValue(pSample->gpuCurrentTemperature));
    if (pMemoryTemperature && pSample->vramCurrentTemperature.bSupported)
        *pMemoryTemperature = ToLong(GetTelemetryValue(pSample->vramCurrentTemperature));
    return 1;
}

int CHALImplementationIGCL::IsGpuTemperatureReportingSupportedImp()
{
    return IsItemSupported(&ctl_power_telemetry_t::gpuCurrentTemperature);
}

int CHALImplementationIGCL::IsMemoryTemperatureReportingSupportedImp()
{
    return IsItemSupported(&ctl_power_telemetry_t::vramCurrentTemperature);
}

int CHALImplementationIGCL::GetFanSpeedRPM(int nFan, DWORD* pdwRPM)
{
    // Uses the stored sample, so the speed is as old as the last refresh made by another reading.
    // The index is checked before it reaches the array, and a NULL output turns the call into a
    // support test.
    ctl_power_telemetry_t* pSample = GetSample(0);
    if (!pSample || nFan < 0 || nFan >= IGCL_FAN_COUNT || !pSample->fanSpeed[nFan].bSupported)
        return 0;
    if (pdwRPM)
        *pdwRPM = ToDword(GetTelemetryValue(pSample->fanSpeed[nFan]));
    return 1;
}

void CHALImplementationIGCL::SetTimestamp(DWORD dwTimestamp)
{
    if (m_pWrapper)
        m_pWrapper->SetTimestamp(dwTimestamp);
}

// ---------------------------------------------------------------------------------------
// Identity

int CHALImplementationIGCL::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    // The wrapper reports DWORDs, which are narrowed only after success. On failure no output is
    // touched, and each pointer is optional.
    DWORD dwBus = 0, dwDevice = 0, dwFunction = 0;
    if (!m_pWrapper || !m_pWrapper->GetLocation(m_dwGpu, &dwBus, &dwDevice, &dwFunction))
        return 0;
    if (pBus)
        *pBus = (BYTE)dwBus;
    if (pDevice)
        *pDevice = (BYTE)dwDevice;
    if (pFunction)
        *pFunction = (BYTE)dwFunction;
    return 1;
}

// Translates the PCI location into the display manager's device index, the key that the ID and
// name lookups use. 0xFFFFFFFF means that no location could be obtained.
DWORD CHALImplementationIGCL::GetDevice(CDisplayDeviceManager* pDisplayDeviceManager)
{
    DWORD dwBus = 0, dwDevice = 0, dwFunction = 0;
    if (!pDisplayDeviceManager || !m_pWrapper || !m_pWrapper->GetLocation(m_dwGpu, &dwBus, &dwDevice, &dwFunction))
        return 0xFFFFFFFF;
    return pDisplayDeviceManager->FindDeviceByLocation(dwBus, dwDevice, dwFunction);
}

DWORD CHALImplementationIGCL::GetVendorID()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return pManager ? pManager->GetVendorID(GetDevice(pManager)) : 0;
}

DWORD CHALImplementationIGCL::GetDeviceID()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return pManager ? pManager->GetDeviceID(GetDevice(pManager)) : 0;
}

int CHALImplementationIGCL::IsSimilarGpu(CHALImplementation* pImplementation)
{
    // The cast yields NULL for a NULL argument or another backend's object, so only two Intel
    // objects are ever compared. Similar means the same vendor and device ID, not the same
    // physical card.
    CHALImplementationIGCL* pOther = dynamic_cast<CHALImplementationIGCL*>(pImplementation);
    if (!pOther)
        return 0;
    return pOther->GetVendorID() == GetVendorID() && pOther->GetDeviceID() == GetDeviceID();
}

CString CHALImplementationIGCL::GetDeviceStr()
{
    CString strName;
    if (!m_pWrapper || !m_pWrapper->GetName(m_dwGpu, strName))
        return "";
    return strName;
}

CString CHALImplementationIGCL::GetDriverStr(int /*nArg*/)
{
    if (!m_pWrapper)
        return "";
    CString strVersion;
    strVersion.Format("%d", (int)m_pWrapper->GetVersion());
    return strVersion;
}

// The IDs come from the D3DKMT device found at this GPU's PCI location, so the HAL, the location
// and the lookup must all succeed; otherwise the string is empty. The bus location is appended
// only on request.
CString CHALImplementationIGCL::GetHardwareString(int bLocation)
{
    CD3DKMTWrapper* pD3DKMTWrapper = m_pHAL ? m_pHAL->GetD3DKMTWrapper() : NULL;
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (!pD3DKMTWrapper || !GetLocation(&bBus, &bDevice, &bFunction))
        return "";
    D3DKMTDEVICE_DESC* pDesc = pD3DKMTWrapper->FindDevice(bBus, bDevice, bFunction);
    if (!pDesc)
        return "";
    CString strResult =
        FormatPCIHardwareIDs(pDesc->dwVendorID, pDesc->dwDeviceID, pDesc->dwSubsysID, pDesc->dwRevision);
    if (bLocation)
        AppendPCIBusLocation(strResult, bBus, bDevice, bFunction);
    return strResult;
}
