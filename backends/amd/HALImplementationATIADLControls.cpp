// CHALImplementationATIADL: clocks, voltages, offsets, fans, power and thermal limits,
// temperatures and the one-shot activity values.
#include "HALImplementationATIADL.h"

#include "ATIADLGpuSelection.h"
#include "ATIADLWrapper.h"
#include "ATII2CMutex.h"

// ---------------------------------------------------------------------------------------
// Helpers

DWORD CHALImplementationATIADL::GetLastPerfLevel()
{
    // No levels gives 0xFFFFFFFF, which the wrapper reads as the last level.
    return m_pWrapper->GetPerfLevelsNum() - 1;
}

DWORD CHALImplementationATIADL::TakeActivityValue(DWORD CHALImplementationATIADL::*pValue)
{
    if (!m_pWrapper)
        return EMPTY_READING;
    if (this->*pValue == EMPTY_READING)
    {
        DWORD dwCoreClock = EMPTY_READING, dwMemoryClock = EMPTY_READING;
        DWORD dwVoltage = EMPTY_READING, dwActivity = EMPTY_READING;
        {
            CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
            m_pWrapper->GetCurrentActivity(&dwCoreClock, &dwMemoryClock, &dwVoltage, &dwActivity);
        }
        if (dwCoreClock != EMPTY_READING)
            m_dwCurrentCoreClock = dwCoreClock;
        if (dwMemoryClock != EMPTY_READING)
            m_dwCurrentMemoryClock = dwMemoryClock;
        if (dwVoltage != EMPTY_READING)
            m_dwCurrentVoltage = dwVoltage;
        if (dwActivity != EMPTY_READING)
            m_dwCurrentActivity = dwActivity;
    }
    DWORD dwValue = this->*pValue;
    this->*pValue = EMPTY_READING;
    return dwValue;
}

int CHALImplementationATIADL::GetPerfRange(DWORD* pCoreMin, DWORD* pCoreMax, DWORD* pMemoryMin, DWORD* pMemoryMax,
                                           DWORD* pVoltageMin, DWORD* pVoltageMax)
{
    DWORD dwCoreMin = 0, dwCoreMax = 0, dwMemoryMin = 0, dwMemoryMax = 0, dwVoltageMin = 0, dwVoltageMax = 0;
    int nResult = 0;
    if (m_pWrapper)
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        nResult = m_pWrapper->GetPerfClocksRange(GetLastPerfLevel(), &dwCoreMin, &dwCoreMax, &dwMemoryMin, &dwMemoryMax,
                                                 &dwVoltageMin, &dwVoltageMax);
    }
    if (!nResult)
        dwCoreMin = dwCoreMax = dwMemoryMin = dwMemoryMax = dwVoltageMin = dwVoltageMax = 0;
    if (pCoreMin)
        *pCoreMin = dwCoreMin;
    if (pCoreMax)
        *pCoreMax = dwCoreMax;
    if (pMemoryMin)
        *pMemoryMin = dwMemoryMin;
    if (pMemoryMax)
        *pMemoryMax = dwMemoryMax;
    if (pVoltageMin)
        *pVoltageMin = dwVoltageMin;
    if (pVoltageMax)
        *pVoltageMax = dwVoltageMax;
    return nResult;
}

namespace
{
// The clock, memory clock or voltage of one performance level: 0 when the read fails.
enum PERF_VALUE
{
    PERF_CORE_CLOCK,
    PERF_MEMORY_CLOCK,
    PERF_VOLTAGE
};

DWORD ReadPerfValue(CATIADLWrapper* pWrapper, DWORD dwLevel, PERF_VALUE value, int bDefaults)
{
    DWORD dwCoreClock = 0, dwMemoryClock = 0, dwVoltage = 0;
    if (!pWrapper->GetPerfClocks(dwLevel, &dwCoreClock, &dwMemoryClock, &dwVoltage, bDefaults))
        return 0;
    switch (value)
    {
    case PERF_CORE_CLOCK:
        return dwCoreClock;
    case PERF_MEMORY_CLOCK:
        return dwMemoryClock;
    default:
        return dwVoltage;
    }
}

// A LONG reading that answers 0 when the wrapper call fails.
template <class F>
LONG ReadLong(F read)
{
    LONG nValue = 0;
    return read(&nValue) ? nValue : 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Curves

int CHALImplementationATIADL::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() ? m_pWrapper->VFCurve_GetCurve(pDesc) : 0;
}

int CHALImplementationATIADL::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() ? m_pWrapper->VFCurve_SetCurve(pDesc) : 0;
}

// ---------------------------------------------------------------------------------------
// Reporting capabilities

int CHALImplementationATIADL::IsMemoryClockReportingSupported()
{
    return 1;
}

int CHALImplementationATIADL::IsCoreClockReportingSupported()
{
    return 1;
}

int CHALImplementationATIADL::IsGpuTemperatureReportingSupportedImp()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->IsCoreTemperatureReportingSupported();
}

// ---------------------------------------------------------------------------------------
// Clocks

int CHALImplementationATIADL::SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD /*dwShaderClock*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->SetPerfClocks(GetLastPerfLevel(), dwCoreClock, dwMemoryClock, 0);
}

int CHALImplementationATIADL::SetDefaultClocks()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->SetDefaultClocks();
}

int CHALImplementationATIADL::IsSetDefaultClocksSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsSetDefaultClocksSupported();
}

int CHALImplementationATIADL::SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock)
{
    if (!m_pWrapper)
        return 0;
    CString strKey = GetRegistryKey();
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->SetClockLimits(dwCoreClock, dwMemoryClock, strKey);
}

int CHALImplementationATIADL::GetClockLimits(DWORD* pdwCoreClock, DWORD* pdwMemoryClock)
{
    if (!m_pWrapper)
        return 0;
    CString strKey = GetRegistryKey();
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetClockLimits(pdwCoreClock, pdwMemoryClock, strKey);
}

int CHALImplementationATIADL::IsCoreClockControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsCoreClockControlSupported();
}

int CHALImplementationATIADL::IsMemoryClockControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsMemoryClockControlSupported();
}

DWORD CHALImplementationATIADL::GetCoreClock()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_CORE_CLOCK, 0);
}

DWORD CHALImplementationATIADL::GetMemoryClock()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_MEMORY_CLOCK, 0);
}

DWORD CHALImplementationATIADL::GetDefaultCoreClock()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_CORE_CLOCK, 1);
}

DWORD CHALImplementationATIADL::GetDefaultMemoryClock()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_MEMORY_CLOCK, 1);
}

DWORD CHALImplementationATIADL::GetCurrentCoreClock(DWORD dwSource)
{
    if (dwSource)
        return 0;
    DWORD dwValue = TakeActivityValue(&CHALImplementationATIADL::m_dwCurrentCoreClock);
    return dwValue == EMPTY_READING ? 0 : dwValue;
}

DWORD CHALImplementationATIADL::GetCurrentMemoryClock()
{
    DWORD dwValue = TakeActivityValue(&CHALImplementationATIADL::m_dwCurrentMemoryClock);
    return dwValue == EMPTY_READING ? 0 : dwValue;
}

DWORD CHALImplementationATIADL::GetCoreClockMin()
{
    DWORD dwValue = 0;
    GetPerfRange(&dwValue, NULL, NULL, NULL, NULL, NULL);
    return dwValue;
}

DWORD CHALImplementationATIADL::GetCoreClockMax()
{
    DWORD dwValue = 0;
    GetPerfRange(NULL, &dwValue, NULL, NULL, NULL, NULL);
    return dwValue;
}

DWORD CHALImplementationATIADL::GetMemoryClockMin()
{
    DWORD dwValue = 0;
    GetPerfRange(NULL, NULL, &dwValue, NULL, NULL, NULL);
    return dwValue;
}

DWORD CHALImplementationATIADL::GetMemoryClockMax()
{
    DWORD dwValue = 0;
    GetPerfRange(NULL, NULL, NULL, &dwValue, NULL, NULL);
    return dwValue;
}

// ---------------------------------------------------------------------------------------
// Clock offsets

int CHALImplementationATIADL::IsCoreClockBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetOverdriveVersion() < 8)
        return m_pWrapper->ODN_GetCoreClockBoost(NULL, NULL, NULL, NULL) ? 1 : 0;
    return m_pWrapper->OD8_IsCoreClockBoostControlSupported();
}

namespace
{
enum BOOST_VALUE
{
    BOOST_CURRENT,
    BOOST_MIN,
    BOOST_MAX,
    BOOST_DEFAULT
};

LONG PickBoost(int nResult, LONG nCurrent, LONG nMin, LONG nMax, LONG nDefault, BOOST_VALUE value)
{
    if (!nResult)
        return 0;
    switch (value)
    {
    case BOOST_CURRENT:
        return nCurrent;
    case BOOST_MIN:
        return nMin;
    case BOOST_MAX:
        return nMax;
    default:
        return nDefault;
    }
}

LONG ReadCoreClockBoost(CATIADLWrapper* pWrapper, BOOST_VALUE value)
{
    LONG nCurrent = 0, nMin = 0, nMax = 0, nDefault = 0;
    int nResult = pWrapper->GetOverdriveVersion() < 8
                      ? pWrapper->ODN_GetCoreClockBoost(&nCurrent, &nMin, &nMax, &nDefault)
                      : pWrapper->OD8_GetCoreClockBoost(&nCurrent, &nMin, &nMax, &nDefault);
    return PickBoost(nResult, nCurrent, nMin, nMax, nDefault, value);
}

LONG ReadMemoryClockBoost(CATIADLWrapper* pWrapper, BOOST_VALUE value)
{
    LONG nCurrent = 0, nMin = 0, nMax = 0, nDefault = 0;
    int nResult = pWrapper->ODN_GetMemoryClockBoost(&nCurrent, &nMin, &nMax, &nDefault);
    return PickBoost(nResult, nCurrent, nMin, nMax, nDefault, value);
}
}  // namespace

LONG CHALImplementationATIADL::GetCoreClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreClockBoost(m_pWrapper, BOOST_CURRENT);
}

LONG CHALImplementationATIADL::GetCoreClockBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreClockBoost(m_pWrapper, BOOST_MIN);
}

LONG CHALImplementationATIADL::GetCoreClockBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreClockBoost(m_pWrapper, BOOST_MAX);
}

LONG CHALImplementationATIADL::GetDefaultCoreClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreClockBoost(m_pWrapper, BOOST_DEFAULT);
}

void CHALImplementationATIADL::SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost)
{
    if (!m_pWrapper)
        return;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetOverdriveVersion() >= 8)
        m_pWrapper->OD8_SetCoreClockBoost(nCoreClockBoost);
    else
    {
        m_pWrapper->ODN_SetCoreClockBoost(nCoreClockBoost);
        m_pWrapper->ODN_SetMemoryClockBoost(nMemoryClockBoost);
    }
}

int CHALImplementationATIADL::IsMemoryClockBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->ODN_GetMemoryClockBoost(NULL, NULL, NULL, NULL) ? 1 : 0;
}

LONG CHALImplementationATIADL::GetMemoryClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadMemoryClockBoost(m_pWrapper, BOOST_CURRENT);
}

LONG CHALImplementationATIADL::GetMemoryClockBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadMemoryClockBoost(m_pWrapper, BOOST_MIN);
}

LONG CHALImplementationATIADL::GetMemoryClockBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadMemoryClockBoost(m_pWrapper, BOOST_MAX);
}

LONG CHALImplementationATIADL::GetDefaultMemoryClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadMemoryClockBoost(m_pWrapper, BOOST_DEFAULT);
}

// ---------------------------------------------------------------------------------------
// Core voltage

int CHALImplementationATIADL::VDDC_IsVoltageControlSupported()
{
    return VDDC_GetVoltage() != 0;
}

DWORD CHALImplementationATIADL::VDDC_GetVoltage()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetOverdriveVersion() == 6)
        return 0;
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_VOLTAGE, 0);
}

DWORD CHALImplementationATIADL::VDDC_GetDefaultVoltage()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetOverdriveVersion() == 6)
        return 0;
    return ReadPerfValue(m_pWrapper, GetLastPerfLevel(), PERF_VOLTAGE, 1);
}

void CHALImplementationATIADL::VDDC_SetVoltage(DWORD dwVoltage)
{
    if (!m_pWrapper)
        return;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetOverdriveVersion() == 6 || !dwVoltage)
        return;
    DWORD dwClosest = m_pWrapper->FindClosestVoltage(dwVoltage);
    if (dwClosest)
        m_pWrapper->SetPerfClocks(GetLastPerfLevel(), 0, 0, dwClosest);
}

int CHALImplementationATIADL::VDDC_IsVoltageReportingSupported()
{
    return VDDC_GetCurrentVoltage() != 0;
}

DWORD CHALImplementationATIADL::VDDC_GetCurrentVoltage()
{
    if (!m_pWrapper)
        return 0;
    int nVersion = 0;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        nVersion = m_pWrapper->GetOverdriveVersion();
    }
    if (nVersion == 6)
        return 0;
    DWORD dwValue = TakeActivityValue(&CHALImplementationATIADL::m_dwCurrentVoltage);
    return dwValue == EMPTY_READING ? 0 : dwValue;
}

DWORD CHALImplementationATIADL::VDDC_GetVoltageMin()
{
    DWORD dwValue = 0;
    GetPerfRange(NULL, NULL, NULL, NULL, &dwValue, NULL);
    return dwValue;
}

DWORD CHALImplementationATIADL::VDDC_GetVoltageMax()
{
    DWORD dwValue = 0;
    GetPerfRange(NULL, NULL, NULL, NULL, NULL, &dwValue);
    return dwValue;
}

// ---------------------------------------------------------------------------------------
// Core voltage offset (Overdrive 6 and Overdrive 8 or later)

namespace
{
bool HasVoltageBoost(CATIADLWrapper* pWrapper)
{
    int nVersion = pWrapper->GetOverdriveVersion();
    return nVersion >= 8 || nVersion == 6;
}
}  // namespace

int CHALImplementationATIADL::VDDC_IsVoltageBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return HasVoltageBoost(m_pWrapper) ? m_pWrapper->IsVoltageBoostControlSupported() : 0;
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (!HasVoltageBoost(m_pWrapper))
        return 0;
    return ReadLong([this](LONG* p) { return m_pWrapper->GetVoltageBoost(p); });
}

LONG CHALImplementationATIADL::VDDC_GetDefaultVoltageBoost()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (!HasVoltageBoost(m_pWrapper))
        return 0;
    return ReadLong([this](LONG* p) { return m_pWrapper->GetVoltageBoostDefault(p); });
}

void CHALImplementationATIADL::VDDC_SetVoltageBoost(LONG nVoltageBoost)
{
    if (!m_pWrapper)
        return;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (HasVoltageBoost(m_pWrapper))
        m_pWrapper->SetVoltageBoost(nVoltageBoost);
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (!HasVoltageBoost(m_pWrapper))
        return 0;
    return ReadLong([this](LONG* p) { return m_pWrapper->GetVoltageBoostMin(p); });
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    if (!HasVoltageBoost(m_pWrapper))
        return 0;
    return ReadLong([this](LONG* p) { return m_pWrapper->GetVoltageBoostMax(p); });
}

int CHALImplementationATIADL::IsVoltageControlAppliedBySetClocks()
{
    if (!m_pWrapper || !m_pWrapper->IsUnofficialOverclockingEnabled() || !IsVoltageControlViaSMC())
        return 0;
    return IsFiji() ? 1 : 0;
}

int CHALImplementationATIADL::IsVoltageControlAffectedBySetClocks()
{
    if (!m_pWrapper || !m_pWrapper->IsUnofficialOverclockingEnabled() || !IsVoltageControlViaSMC())
        return 0;
    return IsFiji() ? 0 : 1;
}

// ---------------------------------------------------------------------------------------
// Power and thermal limits

int CHALImplementationATIADL::IsThermalLimitControlSupported()
{
    return GetThermalLimitMax() != 0;
}

LONG CHALImplementationATIADL::GetThermalLimit()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadLong([this](LONG* p) { return m_pWrapper->GetThermalControl(p); });
}

namespace
{
LONG ReadThermalRange(CATIADLWrapper* pWrapper, int nWhich)
{
    LONG nMin = 0, nMax = 0, nDefault = 0;
    if (!pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault))
        return 0;
    return nWhich == 0 ? nMin : (nWhich == 1 ? nMax : nDefault);
}

LONG ReadPowerRange(CATIADLWrapper* pWrapper, int nWhich)
{
    LONG nMin = 0, nMax = 0;
    if (!pWrapper->GetPowerControlRange(&nMin, &nMax))
        return 0;
    return nWhich == 0 ? nMin : nMax;
}
}  // namespace

LONG CHALImplementationATIADL::GetThermalLimitMin()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadThermalRange(m_pWrapper, 0);
}

LONG CHALImplementationATIADL::GetThermalLimitMax()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadThermalRange(m_pWrapper, 1);
}

LONG CHALImplementationATIADL::GetDefaultThermalLimit()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadThermalRange(m_pWrapper, 2);
}

void CHALImplementationATIADL::SetThermalLimit(LONG nThermalLimit)
{
    if (!m_pWrapper)
        return;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    m_pWrapper->SetThermalControl(nThermalLimit);
}

int CHALImplementationATIADL::IsPowerLimitControlSupported()
{
    return GetPowerLimitMax() != 0;
}

LONG CHALImplementationATIADL::GetPowerLimit()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadLong([this](LONG* p) { return m_pWrapper->GetPowerControl(p); });
}

LONG CHALImplementationATIADL::GetPowerLimitMin()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPowerRange(m_pWrapper, 0);
}

LONG CHALImplementationATIADL::GetPowerLimitMax()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadPowerRange(m_pWrapper, 1);
}

void CHALImplementationATIADL::SetPowerLimit(LONG nPowerLimit)
{
    if (!m_pWrapper)
        return;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    m_pWrapper->SetPowerControl(nPowerLimit);
}

int CHALImplementationATIADL::IsClockControlAffectedBySetPowerLimit()
{
    return m_pWrapper ? m_pWrapper->IsUnofficialOverclockingEnabled() : 0;
}

// ---------------------------------------------------------------------------------------
// Power

int CHALImplementationATIADL::IsAbsPowerReportingSupported()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsPowerReportingSupported();
}

LONG CHALImplementationATIADL::GetCurrentAbsPower()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetCurrentPower();
}

// ---------------------------------------------------------------------------------------
// Fans

DWORD CHALImplementationATIADL::GetFanCount()
{
    return 1;
}

int CHALImplementationATIADL::GetFanSpeed(int /*nFan*/, DWORD* pdwSpeed)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->GetFanSpeed(pdwSpeed);
}

int CHALImplementationATIADL::GetFanSpeedRPM(int /*nFan*/, DWORD* pdwRPM)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->GetFanSpeedRPM(pdwRPM);
}

DWORD CHALImplementationATIADL::GetFanSpeedMin(int /*nFan*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    DWORD dwMin = 0, dwMax = 0;
    return m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax) ? dwMin : 0;
}

DWORD CHALImplementationATIADL::GetFanSpeedMax(int /*nFan*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    DWORD dwMin = 0, dwMax = 0;
    return m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax) ? dwMax : 0;
}

int CHALImplementationATIADL::SetFanSpeed(int /*nFan*/, int bAuto, DWORD dwSpeed, int /*nFlag*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    DWORD dwRequest = dwSpeed;
    if (bAuto)
        dwRequest = 0xFFFFFFFF;
    else if (dwSpeed == 0xFFFFFFFF)
    {
        // Keep the current speed, which must then be readable.
        DWORD dwCurrent = 0;
        if (!m_pWrapper->GetFanSpeed(&dwCurrent))
            return 0;
        dwRequest = dwCurrent;
    }
    return m_pWrapper->SetFanSpeed(dwRequest);
}

int CHALImplementationATIADL::IsAutoFanControlSupported(int /*nFan*/)
{
    return 1;
}

int CHALImplementationATIADL::IsAutoFanControlEnabled(int /*nFan*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->IsAutoFanSpeed();
}

int CHALImplementationATIADL::IsFanControlSupported(int /*nFan*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->IsFanControlSupported();
}

int CHALImplementationATIADL::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() && m_pWrapper->FanCurve_IsSupported();
}

int CHALImplementationATIADL::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* pCurve, int nArg)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() ? m_pWrapper->FanCurve_GetCurve(pCurve, nArg) : 0;
}

int CHALImplementationATIADL::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* pCurve, int nArg)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() ? m_pWrapper->FanCurve_SetCurve(pCurve, nArg) : 0;
}

int CHALImplementationATIADL::IsFanControlAffectedBySetClocks()
{
    return m_pWrapper ? m_pWrapper->IsUnofficialOverclockingEnabled() : 0;
}

// ---------------------------------------------------------------------------------------
// Temperatures

DWORD CHALImplementationATIADL::GetTemperaturesCaps()
{
    return 1;
}

int CHALImplementationATIADL::GetTemperatures(LONG* pGpuTemperature, LONG* /*pPcbTemperature*/,
                                              LONG* /*pMemoryTemperature*/)
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    LONG nTemperature = 0;
    int nResult = m_pWrapper->GetCoreTemperature(&nTemperature);
    if (nResult && pGpuTemperature)
        *pGpuTemperature = nTemperature;
    return nResult;
}

// The generic per-index temperatures and their capability checks: straight to the
// wrapper with the GPU selected, 0 without a wrapper.
#define ATIADL_GENERIC_TEMPERATURE(Type, Name)              \
    Type CHALImplementationATIADL::Name(int nIndex)          \
    {                                                        \
        if (!m_pWrapper)                                     \
            return 0;                                        \
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);  \
        return m_pWrapper->Name(nIndex);                     \
    }
ATIADL_GENERIC_TEMPERATURE(LONG, GetGenericPcbTemperature)
ATIADL_GENERIC_TEMPERATURE(LONG, GetGenericGpuTemperature)
ATIADL_GENERIC_TEMPERATURE(LONG, GetGenericMemTemperature)
ATIADL_GENERIC_TEMPERATURE(LONG, GetGenericVrmTemperature)
ATIADL_GENERIC_TEMPERATURE(int, IsGenericPcbTemperatureReportingSupported)
ATIADL_GENERIC_TEMPERATURE(int, IsGenericGpuTemperatureReportingSupported)
ATIADL_GENERIC_TEMPERATURE(int, IsGenericMemTemperatureReportingSupported)
ATIADL_GENERIC_TEMPERATURE(int, IsGenericVrmTemperatureReportingSupported)
#undef ATIADL_GENERIC_TEMPERATURE
