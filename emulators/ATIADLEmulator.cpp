// CATIADLEmulator: the emulated adapters and GPUs and the ADL calls they answer.
#include "ATIADLEmulator.h"

#include <climits>
#include <cstring>
#include <vector>

#include "ATIADLInterface.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/EmulatorSectionList.h"

namespace
{
template <class... TArgs>
void IgnoreArguments(const TArgs&...)
{
}
}  // namespace

CATIADLEmulator::CATIADLEmulator()
    : m_bInitialized(0)
{
}

CATIADLEmulator::~CATIADLEmulator()
{
    UninitGPUs();
    UninitAdapters();
}

int CATIADLEmulator::Init(const char* lpFilePath)
{
    m_bInitialized = 0;
    UninitAdapters();
    if (InitGPUs(lpFilePath))
    {
        InitAdapters(lpFilePath);
        m_bInitialized = 1;
    }
    return m_bInitialized;
}

int CATIADLEmulator::IsInitialized()
{
    return m_bInitialized;
}

int CATIADLEmulator::InitGPUs(const char* lpFilePath)
{
    UninitGPUs();
    return LoadSectionObjects(m_gpus, lpFilePath, INT_MAX);
}

int CATIADLEmulator::InitAdapters(const char* lpFilePath)
{
    UninitAdapters();
    return LoadSectionObjects(m_adapters, lpFilePath, INT_MAX);
}

void CATIADLEmulator::UninitGPUs()
{
    DeleteSectionObjects(m_gpus);
}

void CATIADLEmulator::UninitAdapters()
{
    DeleteSectionObjects(m_adapters);
}

CATIADLEmulatorAdapter* CATIADLEmulator::GetAdapter(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_adapters.GetCount())
        return nullptr;
    return m_adapters.GetAt(m_adapters.FindIndex(nIndex));
}

CATIADLEmulatorGPU* CATIADLEmulator::GetGpu(int nAdapterIndex)
{
    CATIADLEmulatorAdapter* pAdapter = GetAdapter(nAdapterIndex);
    if (!pAdapter)
        return nullptr;
    POSITION pos = m_gpus.GetHeadPosition();
    while (pos)
    {
        CATIADLEmulatorGPU* pGpu = m_gpus.GetNext(pos);
        if (pGpu->GetBusNumber() == pAdapter->GetBusNumber() &&
            pGpu->GetDeviceNumber() == pAdapter->GetDeviceNumber() &&
            pGpu->GetFunctionNumber() == pAdapter->GetFunctionNumber())
            return pGpu;
    }
    return nullptr;
}

int CATIADLEmulator::FindGpu(int nAdapterIndex, const void* pRecord, CATIADLEmulatorGPU*& pGpu)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    pGpu = GetGpu(nAdapterIndex);
    return pGpu && pRecord ? ADL_OK : ADL_ERR_INVALID_PARAM;
}

int CATIADLEmulator::FindController(int nAdapterIndex, int nController, const void* pRecord,
                                    CATIADLEmulatorGPU*& pGpu)
{
    const int nStatus = FindGpu(nAdapterIndex, pRecord, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    return nController >= 0 && (DWORD)nController < pGpu->GetThermalControllerCount() ? ADL_OK
                                                                                      : ADL_ERR_INVALID_PARAM;
}

int CATIADLEmulator::AnswerAdapterValue(int nAdapterIndex, int* pValue, DWORD (CATIADLEmulatorAdapter::*pfnGet)() const,
                                        bool bFlag)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    CATIADLEmulatorAdapter* pAdapter = GetAdapter(nAdapterIndex);
    if (!pAdapter || !pValue)
        return ADL_ERR_INVALID_PARAM;
    const DWORD dwValue = (pAdapter->*pfnGet)();
    *pValue = bFlag ? (dwValue ? 1 : 0) : (int)dwValue;
    return ADL_OK;
}

// Adapters

int CATIADLEmulator::ADL_Adapter_NumberOfAdapters_Get(int* lpNumAdapters)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    if (!lpNumAdapters)
        return ADL_ERR_INVALID_PARAM;
    *lpNumAdapters = (int)m_adapters.GetCount();
    return ADL_OK;
}

int CATIADLEmulator::ADL_Adapter_AdapterInfo_Get(LPAdapterInfo lpInfo, int iInputSize)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    if (!lpInfo)
        return ADL_ERR_INVALID_PARAM;
    const INT_PTR nCount = m_adapters.GetCount();
    if (iInputSize < 0 || (INT_PTR)iInputSize / (INT_PTR)sizeof(AdapterInfo) < nCount)
        return ADL_ERR_INVALID_PARAM_SIZE;
    POSITION pos = m_adapters.GetHeadPosition();
    for (INT_PTR i = 0; pos; i++)
        m_adapters.GetNext(pos)->GetAdapterInfo(&lpInfo[i]);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Adapter_Accessibility_Get(int iAdapterIndex, int* lpAccessibility)
{
    return AnswerAdapterValue(iAdapterIndex, lpAccessibility, &CATIADLEmulatorAdapter::GetAccessibility, true);
}

int CATIADLEmulator::ADL_Adapter_Active_Get(int iAdapterIndex, int* lpStatus)
{
    return AnswerAdapterValue(iAdapterIndex, lpStatus, &CATIADLEmulatorAdapter::GetActive, true);
}

int CATIADLEmulator::ADL_Adapter_ID_Get(int iAdapterIndex, int* lpAdapterID)
{
    return AnswerAdapterValue(iAdapterIndex, lpAdapterID, &CATIADLEmulatorAdapter::GetID, false);
}

// Overdrive 5

int CATIADLEmulator::ADL_Overdrive5_CurrentActivity_Get(int iAdapterIndex, ADLPMActivity* lpActivity)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindGpu(iAdapterIndex, lpActivity, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    // A level without values (none read, or beyond the levels) reports 0 clocks and VDDC.
    const DWORD dwLevel = pGpu->GetCurrentPerformanceLevel();
    lpActivity->iEngineClock = (int)pGpu->GetPerfLevelEngineClock(dwLevel);
    lpActivity->iMemoryClock = (int)pGpu->GetPerfLevelMemoryClock(dwLevel);
    lpActivity->iVddc = (int)pGpu->GetPerfLevelVddc(dwLevel);
    lpActivity->iActivityPercent = (int)pGpu->GetActivityPercent();
    lpActivity->iCurrentPerformanceLevel = (int)dwLevel;
    lpActivity->iCurrentBusSpeed = 0;
    lpActivity->iCurrentBusLanes = 0;
    lpActivity->iMaximumBusLanes = 0;
    lpActivity->iReserved = 0;
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_ODParameters_Get(int iAdapterIndex, ADLODParameters* lpOdParameters)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindGpu(iAdapterIndex, lpOdParameters, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    lpOdParameters->iNumberOfPerformanceLevels = (int)pGpu->GetPerfLevelCount();
    lpOdParameters->iActivityReportingSupported = (int)pGpu->GetActivityReportingSupported();
    lpOdParameters->iReserved = 0;
    lpOdParameters->sEngineClock.iMin = (int)pGpu->GetEngineClockMin();
    lpOdParameters->sEngineClock.iMax = (int)pGpu->GetEngineClockMax();
    lpOdParameters->sEngineClock.iStep = (int)pGpu->GetEngineClockStep();
    lpOdParameters->sMemoryClock.iMin = (int)pGpu->GetMemoryClockMin();
    lpOdParameters->sMemoryClock.iMax = (int)pGpu->GetMemoryClockMax();
    lpOdParameters->sMemoryClock.iStep = (int)pGpu->GetMemoryClockStep();
    lpOdParameters->sVddc.iMin = (int)pGpu->GetVddcMin();
    lpOdParameters->sVddc.iMax = (int)pGpu->GetVddcMax();
    lpOdParameters->sVddc.iStep = (int)pGpu->GetVddcStep();
    return ADL_OK;
}

namespace
{
// Levels a caller's ADLODPerformanceLevels record has room for, from its size word.
DWORD RecordLevelCapacity(const ADLODPerformanceLevels* pLevels)
{
    const int nHeader = (int)offsetof(ADLODPerformanceLevels, aLevels);
    if (pLevels->iSize < nHeader)
        return 0;
    return (DWORD)((pLevels->iSize - nHeader) / (int)sizeof(ADLODPerformanceLevel));
}

// The GPU's levels that the caller's record holds.
DWORD RecordLevelCount(CATIADLEmulatorGPU* pGpu, const ADLODPerformanceLevels* pLevels)
{
    const DWORD dwCount = pGpu->GetPerfLevelCount();
    const DWORD dwCapacity = RecordLevelCapacity(pLevels);
    return dwCount > dwCapacity ? dwCapacity : dwCount;
}
}  // namespace

int CATIADLEmulator::ADL_Overdrive5_ODPerformanceLevels_Get(int iAdapterIndex, int iDefault,
                                                            ADLODPerformanceLevels* lpOdPerformanceLevels)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindGpu(iAdapterIndex, lpOdPerformanceLevels, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    // Only the levels the caller's record holds are written.
    const DWORD dwCount = RecordLevelCount(pGpu, lpOdPerformanceLevels);
    for (DWORD l = 0; l < dwCount; l++)
    {
        ADLODPerformanceLevel& level = lpOdPerformanceLevels->aLevels[l];
        level.iEngineClock = (int)(iDefault ? pGpu->GetPerfLevelEngineClockDef(l) : pGpu->GetPerfLevelEngineClock(l));
        level.iMemoryClock = (int)(iDefault ? pGpu->GetPerfLevelMemoryClockDef(l) : pGpu->GetPerfLevelMemoryClock(l));
        level.iVddc = (int)(iDefault ? pGpu->GetPerfLevelVddcDef(l) : pGpu->GetPerfLevelVddc(l));
    }
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_ODPerformanceLevels_Set(int iAdapterIndex,
                                                            ADLODPerformanceLevels* lpOdPerformanceLevels)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindGpu(iAdapterIndex, lpOdPerformanceLevels, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    // Only the levels the caller's record holds are read.
    const DWORD dwCount = RecordLevelCount(pGpu, lpOdPerformanceLevels);
    for (DWORD l = 0; l < dwCount; l++)
    {
        const ADLODPerformanceLevel& level = lpOdPerformanceLevels->aLevels[l];
        pGpu->SetPerfLevelEngineClock(l, (DWORD)level.iEngineClock);
        pGpu->SetPerfLevelMemoryClock(l, (DWORD)level.iMemoryClock);
        pGpu->SetPerfLevelVddc(l, (DWORD)level.iVddc);
    }
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_ThermalDevices_Enum(int iAdapterIndex, int iThermalControllerIndex,
                                                        ADLThermalControllerInfo* lpThermalControllerInfo)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, lpThermalControllerInfo, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    lpThermalControllerInfo->iThermalDomain = (int)pGpu->GetThermalControllerDomain(t);
    lpThermalControllerInfo->iDomainIndex = (int)pGpu->GetThermalControllerDomainIndex(t);
    lpThermalControllerInfo->iFlags = (int)pGpu->GetThermalControllerFlags(t);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_Temperature_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                    ADLTemperature* lpTemperature)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, lpTemperature, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    lpTemperature->iTemperature = (int)pGpu->GetThermalControllerTemperature((DWORD)iThermalControllerIndex);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeedInfo_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                     ADLFanSpeedInfo* lpFanSpeedInfo)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedInfo, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    lpFanSpeedInfo->iFlags = (int)pGpu->GetThermalControllerFanSpeedFlags(t);
    lpFanSpeedInfo->iMinPercent = (int)pGpu->GetThermalControllerFanSpeedMinPercent(t);
    lpFanSpeedInfo->iMaxPercent = (int)pGpu->GetThermalControllerFanSpeedMaxPercent(t);
    lpFanSpeedInfo->iMinRPM = (int)pGpu->GetThermalControllerFanSpeedMinRPM(t);
    lpFanSpeedInfo->iMaxRPM = (int)pGpu->GetThermalControllerFanSpeedMaxRPM(t);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeed_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                 ADLFanSpeedValue* lpFanSpeedValue)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    lpFanSpeedValue->iSpeedType = (int)pGpu->GetThermalControllerFanSpeedValueType(t);
    if (lpFanSpeedValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT)
        lpFanSpeedValue->iFanSpeed = (int)pGpu->GetThermalControllerFanSpeedValuePercent(t);
    else if (lpFanSpeedValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_RPM)
        lpFanSpeedValue->iFanSpeed = (int)pGpu->GetThermalControllerFanSpeedValueRPM(t);
    lpFanSpeedValue->iFlags = (int)pGpu->GetThermalControllerFanSpeedValueFlags(t);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeed_Set(int iAdapterIndex, int iThermalControllerIndex,
                                                 ADLFanSpeedValue* lpFanSpeedValue)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    if (lpFanSpeedValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT)
        pGpu->SetThermalControllerFanSpeedValuePercent(t, (DWORD)lpFanSpeedValue->iFanSpeed);
    else if (lpFanSpeedValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_RPM)
        pGpu->SetThermalControllerFanSpeedValueRPM(t, (DWORD)lpFanSpeedValue->iFanSpeed);
    pGpu->SetThermalControllerFanSpeedValueFlags(
        t, pGpu->GetThermalControllerFanSpeedValueFlags(t) | ADL_DL_FANCTRL_FLAG_USER_DEFINED_SPEED);
    return ADL_OK;
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeedToDefault_Set(int iAdapterIndex, int iThermalControllerIndex)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, this, pGpu);  // no record
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    pGpu->SetThermalControllerFanSpeedValueType(t, pGpu->GetThermalControllerFanSpeedValueTypeDef(t));
    pGpu->SetThermalControllerFanSpeedValuePercent(t, pGpu->GetThermalControllerFanSpeedValuePercentDef(t));
    pGpu->SetThermalControllerFanSpeedValueRPM(t, pGpu->GetThermalControllerFanSpeedValueRPMDef(t));
    pGpu->SetThermalControllerFanSpeedValueFlags(t, pGpu->GetThermalControllerFanSpeedValueFlagsDef(t));
    return ADL_OK;
}

// Every other hand-over call is refused at once, initialised or not.
#define ADL_EMULATOR_REFUSE_E(name, params, args)
#define ADL_EMULATOR_REFUSE_R(name, params, args) \
    int CATIADLEmulator::name params              \
    {                                             \
        IgnoreArguments args;                     \
        return ADL_ERR_INVALID_PARAM;             \
    }
#define ADL_EMULATOR_REFUSE_C(name, params, args)
#define ADL_EMULATOR_REFUSE_D(name, params, args)
#define ADL_EMULATOR_REFUSE(kind, name, params, args) ADL_EMULATOR_REFUSE_##kind(name, params, args)
ADL_INTERFACE_ENTRY_POINTS(ADL_EMULATOR_REFUSE)

// Recording

int CATIADLEmulator::Build(CATIADLInterface* pAdl, const char* lpFilePath)
{
    if (!pAdl)
        return 0;
    CEmulatorDescriptionFile(lpFilePath).Delete();

    int nCount = 0;
    if (pAdl->ADL_Adapter_NumberOfAdapters_Get(&nCount) != ADL_OK || nCount <= 0 || nCount > MAX_BUILD_ADAPTERS)
        return 0;
    std::vector<AdapterInfo> adapters((size_t)nCount);
    memset(adapters.data(), 0, adapters.size() * sizeof(AdapterInfo));
    for (AdapterInfo& info : adapters)
        info.iSize = sizeof(AdapterInfo);
    if (pAdl->ADL_Adapter_AdapterInfo_Get(adapters.data(), nCount * (int)sizeof(AdapterInfo)) != ADL_OK)
        return 0;

    for (int i = 0; i < nCount; i++)
        CATIADLEmulatorAdapter::Build(pAdl, lpFilePath, i, adapters[i]);

    // One GPU section per PCI location, in the order of its first adapter: a recorded
    // location is marked on every adapter that shares it.
    const int UNSET = (int)0xFFFFFFFF;
    int nGpu = 0;
    for (int i = 0; i < nCount; i++)
    {
        AdapterInfo& info = adapters[i];
        if (info.iBusNumber == UNSET || info.iDeviceNumber == UNSET || info.iFunctionNumber == UNSET)
            continue;
        CATIADLEmulatorGPU::Build(pAdl, lpFilePath, nGpu++, info);
        const int nBus = info.iBusNumber, nDevice = info.iDeviceNumber, nFunction = info.iFunctionNumber;
        for (int j = i; j < nCount; j++)
        {
            AdapterInfo& other = adapters[j];
            if (other.iBusNumber == nBus && other.iDeviceNumber == nDevice && other.iFunctionNumber == nFunction)
                other.iBusNumber = other.iDeviceNumber = other.iFunctionNumber = UNSET;
        }
    }
    return 1;
}
