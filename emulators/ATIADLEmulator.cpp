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
// Answers ADL calls from a description file instead of a graphics driver, and can record such a
// file through a CATIADLInterface. Init loads the GPU list and then the adapter list, and sets the
// flag that the data calls test first. A call names an adapter by its list position, the adapter's
// PCI location leads to the GPU, and the Answer helpers check the arguments before a lambda copies
// values between the GPU object and the caller's record. Set calls change only the loaded objects.
// Build writes one section per adapter and one per distinct PCI location.
template <class... TArgs>
void IgnoreArguments(const TArgs&...)
{
}
}  // namespace

CATIADLEmulator::CATIADLEmulator()
    : m_bInitialized(0)
{
}

// Both lists hold pointers to objects this class owns, so they are emptied here through the same
// helpers that a reload uses.
CATIADLEmulator::~CATIADLEmulator()
{
    UninitGPUs();
    UninitAdapters();
}

// The result depends on the GPUs alone: once InitGPUs succeeds the emulator counts as initialised,
// whatever InitAdapters returns. With GPUs but no adapters, the adapter count is answered as 0 and
// each adapter index is refused.
int CATIADLEmulator::Init(const char* lpFilePath)
{
    // One file object serves both loads, so GPUs and adapters come from the same description.
    CEmulatorDescriptionFile file(lpFilePath);
    // The flag is cleared and the old adapters dropped before anything is loaded. If the GPU load
    // then fails, calls return ADL_ERR_NOT_INIT instead of serving adapters from the previous
    // file.
    m_bInitialized = 0;
    UninitAdapters();
    if (InitGPUs(file))
    {
        InitAdapters(file);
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
    // The temporary file object lives until the call returns, which is long enough because the
    // load finishes inside it.
    return InitGPUs(CEmulatorDescriptionFile(lpFilePath));
}

int CATIADLEmulator::InitGPUs(const CEmulatorDescriptionFile& file)
{
    // The old objects go first, so that loading twice replaces the GPUs instead of appending to
    // them. Pointers obtained earlier from GetGpu are invalid after this.
    UninitGPUs();
    // INT_MAX sets no practical limit on the number of sections; the file decides how many there
    // are.
    return LoadSectionObjects(m_gpus, file, INT_MAX);
}

int CATIADLEmulator::InitAdapters(const char* lpFilePath)
{
    return InitAdapters(CEmulatorDescriptionFile(lpFilePath));
}

int CATIADLEmulator::InitAdapters(const CEmulatorDescriptionFile& file)
{
    // Init has already emptied this list, but the function can also be called by itself, and a
    // second load must not append to the first.
    UninitAdapters();
    return LoadSectionObjects(m_adapters, file, INT_MAX);
}

void CATIADLEmulator::UninitGPUs()
{
    DeleteSectionObjects(m_gpus);
}

void CATIADLEmulator::UninitAdapters()
{
    DeleteSectionObjects(m_adapters);
}

// The index is a zero-based position in the list, not the AdapterIndex value stored in the
// section. If the second section holds AdapterIndex=5, that adapter is still reached with 1, and 5
// is refused in a list of three.
CATIADLEmulatorAdapter* CATIADLEmulator::GetAdapter(int nIndex)
{
    // The range is checked before FindIndex, so that GetAt is not handed a null position.
    if (nIndex < 0 || nIndex >= (int)m_adapters.GetCount())
        return nullptr;
    return m_adapters.GetAt(m_adapters.FindIndex(nIndex));
}

// The adapter and the GPU are joined by bus, device and function number. Several adapters at one
// PCI location therefore share one GPU object, and a fan speed set through one of them is seen
// through the others. The first match in list order wins; an adapter whose location has no GPU
// section gets null.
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

// Maps the lookup to an ADL status. A missing adapter and an adapter without a GPU both give
// ADL_ERR_INVALID_PARAM. pGpu may be used only after ADL_OK: it is left unchanged when the
// emulator is not initialised and is null when the lookup fails.
int CATIADLEmulator::FindGpu(int nAdapterIndex, CATIADLEmulatorGPU*& pGpu)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    pGpu = GetGpu(nAdapterIndex);
    return pGpu ? ADL_OK : ADL_ERR_INVALID_PARAM;
}

int CATIADLEmulator::FindController(int nAdapterIndex, int nController, CATIADLEmulatorGPU*& pGpu)
{
    // The adapter is resolved before the controller index is judged, because the controller count
    // belongs to the GPU that was found.
    const int nStatus = FindGpu(nAdapterIndex, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    // The sign is tested before the cast to DWORD, which would turn -1 into 4294967295. With a
    // count of 2, indexes 0 and 1 pass and 2 is refused.
    return nController >= 0 && (DWORD)nController < pGpu->GetThermalControllerCount() ? ADL_OK
                                                                                      : ADL_ERR_INVALID_PARAM;
}

// Common frame of the per-GPU calls. The answer callable runs only with an existing GPU and a
// non-null record, so the lambdas need no checks of their own, and it cannot report a failure:
// once it has run, the result is ADL_OK.
template <class TRecord, class TAnswer>
int CATIADLEmulator::AnswerGpu(int nAdapterIndex, TRecord* pRecord, TAnswer answer)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindGpu(nAdapterIndex, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    // The record is checked last, so a null record on an uninitialised emulator still reports
    // ADL_ERR_NOT_INIT.
    if (!pRecord)
        return ADL_ERR_INVALID_PARAM;
    answer(*pGpu, *pRecord);
    return ADL_OK;
}

// The same frame as AnswerGpu for calls that also name a thermal controller. The callable receives
// the index as a DWORD that FindController has already found to be in range.
template <class TRecord, class TAnswer>
int CATIADLEmulator::AnswerController(int nAdapterIndex, int nController, TRecord* pRecord, TAnswer answer)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(nAdapterIndex, nController, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    if (!pRecord)
        return ADL_ERR_INVALID_PARAM;
    answer(*pGpu, (DWORD)nController, *pRecord);
    return ADL_OK;
}

// Takes the getter as a member pointer, so the three single-value adapter calls share one set of
// checks. It needs the adapter only, and so also works for an adapter that has no matching GPU.
int CATIADLEmulator::AnswerAdapterValue(int nAdapterIndex, int* pValue, DWORD (CATIADLEmulatorAdapter::*pfnGet)() const,
                                        bool bFlag)
{
    if (!m_bInitialized)
        return ADL_ERR_NOT_INIT;
    CATIADLEmulatorAdapter* pAdapter = GetAdapter(nAdapterIndex);
    if (!pAdapter || !pValue)
        return ADL_ERR_INVALID_PARAM;
    // With bFlag any nonzero value becomes 1, so a stored 5 is answered as 1; without it the 5 is
    // passed on unchanged.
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
    // Dividing the size avoids the overflow that multiplying the count could cause, and the casts
    // keep the comparison signed. For three adapters, a buffer one byte short of three records
    // divides to 2 and is refused. An empty list accepts a size of 0 and writes nothing.
    if (iInputSize < 0 || (INT_PTR)iInputSize / (INT_PTR)sizeof(AdapterInfo) < nCount)
        return ADL_ERR_INVALID_PARAM_SIZE;
    POSITION pos = m_adapters.GetHeadPosition();
    // Records are written in list order, so the position of a record in the caller's array is the
    // index that the other calls expect.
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
    // An ID is a number and not a yes/no answer, so it is passed on without being reduced to 0 or
    // 1.
    return AnswerAdapterValue(iAdapterIndex, lpAdapterID, &CATIADLEmulatorAdapter::GetID, false);
}

// Overdrive 5

int CATIADLEmulator::ADL_Overdrive5_CurrentActivity_Get(int iAdapterIndex, ADLPMActivity* lpActivity)
{
    // Clocks and voltage are looked up through the current level, so a change made with
    // ADL_Overdrive5_ODPerformanceLevels_Set to that level shows up in the next activity query.
    return AnswerGpu(iAdapterIndex, lpActivity, [](CATIADLEmulatorGPU& gpu, ADLPMActivity& activity) {
        // A level without values (none read, or beyond the levels) reports 0 clocks and VDDC.
        const DWORD dwLevel = gpu.GetCurrentPerformanceLevel();
        activity.iEngineClock = (int)gpu.GetPerfLevelEngineClock(dwLevel);
        activity.iMemoryClock = (int)gpu.GetPerfLevelMemoryClock(dwLevel);
        activity.iVddc = (int)gpu.GetPerfLevelVddc(dwLevel);
        activity.iActivityPercent = (int)gpu.GetActivityPercent();
        activity.iCurrentPerformanceLevel = (int)dwLevel;
        // Bus speed and lane counts are not taken from the GPU object; they are zeroed so that the
        // caller does not read leftovers from its own buffer.
        activity.iCurrentBusSpeed = 0;
        activity.iCurrentBusLanes = 0;
        activity.iMaximumBusLanes = 0;
        activity.iReserved = 0;
    });
}

int CATIADLEmulator::ADL_Overdrive5_ODParameters_Get(int iAdapterIndex, ADLODParameters* lpOdParameters)
{
    return AnswerGpu(iAdapterIndex, lpOdParameters, [](CATIADLEmulatorGPU& gpu, ADLODParameters& params) {
        // This count tells a caller how large a record to allocate for
        // ADL_Overdrive5_ODPerformanceLevels_Get. It is the number of levels Init accepted.
        params.iNumberOfPerformanceLevels = (int)gpu.GetPerfLevelCount();
        params.iActivityReportingSupported = (int)gpu.GetActivityReportingSupported();
        params.iReserved = 0;
        params.sEngineClock.iMin = (int)gpu.GetEngineClockMin();
        params.sEngineClock.iMax = (int)gpu.GetEngineClockMax();
        params.sEngineClock.iStep = (int)gpu.GetEngineClockStep();
        params.sMemoryClock.iMin = (int)gpu.GetMemoryClockMin();
        params.sMemoryClock.iMax = (int)gpu.GetMemoryClockMax();
        params.sMemoryClock.iStep = (int)gpu.GetMemoryClockStep();
        params.sVddc.iMin = (int)gpu.GetVddcMin();
        params.sVddc.iMax = (int)gpu.GetVddcMax();
        params.sVddc.iStep = (int)gpu.GetVddcStep();
    });
}

namespace
{
// Levels a caller's ADLODPerformanceLevels record has room for, from its size word.
DWORD RecordLevelCapacity(const ADLODPerformanceLevels& levels)
{
    // The offset of aLevels is the space taken by the fields before the first level. The record is
    // declared with a trailing array that callers extend, so its sizeof cannot tell how many
    // levels follow.
    const int nHeader = (int)offsetof(ADLODPerformanceLevels, aLevels);
    // A size below the header would give a negative difference and, after the cast, a huge
    // capacity. A record whose size word was left at 0 therefore has room for no levels.
    if (levels.iSize < nHeader)
        return 0;
    // A level that fits only partly is not counted. If the header takes 8 bytes and a level 12, a
    // size of 32 gives 24 / 12 = 2, and so does a size of 40.
    return (DWORD)((levels.iSize - nHeader) / (int)sizeof(ADLODPerformanceLevel));
}

// The GPU's levels that the caller's record holds.
DWORD RecordLevelCount(const CATIADLEmulatorGPU& gpu, const ADLODPerformanceLevels& levels)
{
    const DWORD dwCount = gpu.GetPerfLevelCount();
    const DWORD dwCapacity = RecordLevelCapacity(levels);
    // The smaller number wins: six GPU levels and room for three give 3, while two levels and room
    // for three give 2, leaving the third entry untouched.
    return dwCount > dwCapacity ? dwCapacity : dwCount;
}
}  // namespace

int CATIADLEmulator::ADL_Overdrive5_ODPerformanceLevels_Get(int iAdapterIndex, int iDefault,
                                                            ADLODPerformanceLevels* lpOdPerformanceLevels)
{
    // The caller must set iSize before the call, since it limits what is written. A record too
    // small for any level still gets ADL_OK, with no level filled in.
    return AnswerGpu(iAdapterIndex, lpOdPerformanceLevels,
                     [iDefault](CATIADLEmulatorGPU& gpu, ADLODPerformanceLevels& levels) {
                         // Only the levels the caller's record holds are written.
                         const DWORD dwCount = RecordLevelCount(gpu, levels);
                         for (DWORD l = 0; l < dwCount; l++)
                         {
                             ADLODPerformanceLevel& level = levels.aLevels[l];
                             // Any nonzero iDefault selects the default values. The Set call does
                             // not touch those, so they stay available for restoring a level.
                             level.iEngineClock = (int)(iDefault ? gpu.GetPerfLevelEngineClockDef(l)
                                                                 : gpu.GetPerfLevelEngineClock(l));
                             level.iMemoryClock = (int)(iDefault ? gpu.GetPerfLevelMemoryClockDef(l)
                                                                 : gpu.GetPerfLevelMemoryClock(l));
                             level.iVddc = (int)(iDefault ? gpu.GetPerfLevelVddcDef(l) : gpu.GetPerfLevelVddc(l));
                         }
                     });
}

int CATIADLEmulator::ADL_Overdrive5_ODPerformanceLevels_Set(int iAdapterIndex,
                                                            ADLODPerformanceLevels* lpOdPerformanceLevels)
{
    return AnswerGpu(iAdapterIndex, lpOdPerformanceLevels, [](CATIADLEmulatorGPU& gpu, ADLODPerformanceLevels& levels) {
        // Only the levels the caller's record holds are read.
        const DWORD dwCount = RecordLevelCount(gpu, levels);
        // Levels beyond the record keep their values, so a caller may update just the first few.
        for (DWORD l = 0; l < dwCount; l++)
        {
            const ADLODPerformanceLevel& level = levels.aLevels[l];
            gpu.SetPerfLevelEngineClock(l, (DWORD)level.iEngineClock);
            gpu.SetPerfLevelMemoryClock(l, (DWORD)level.iMemoryClock);
            gpu.SetPerfLevelVddc(l, (DWORD)level.iVddc);
        }
    });
}

int CATIADLEmulator::ADL_Overdrive5_ThermalDevices_Enum(int iAdapterIndex, int iThermalControllerIndex,
                                                        ADLThermalControllerInfo* lpThermalControllerInfo)
{
    // An index past the last controller yields ADL_ERR_INVALID_PARAM, which is how a caller
    // counting upwards, such as CATIADLEmulatorGPU::Build, finds the end.
    return AnswerController(iAdapterIndex, iThermalControllerIndex, lpThermalControllerInfo,
                            [](CATIADLEmulatorGPU& gpu, DWORD t, ADLThermalControllerInfo& info) {
                                info.iThermalDomain = (int)gpu.GetThermalControllerDomain(t);
                                info.iDomainIndex = (int)gpu.GetThermalControllerDomainIndex(t);
                                info.iFlags = (int)gpu.GetThermalControllerFlags(t);
                            });
}

int CATIADLEmulator::ADL_Overdrive5_Temperature_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                    ADLTemperature* lpTemperature)
{
    return AnswerController(iAdapterIndex, iThermalControllerIndex, lpTemperature,
                            [](CATIADLEmulatorGPU& gpu, DWORD t, ADLTemperature& temperature) {
                                // The getter does not simply return the stored number but goes
                                // through ReadRandomWalk, so two successive queries need not
                                // agree.
                                temperature.iTemperature = (int)gpu.GetThermalControllerTemperature(t);
                            });
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeedInfo_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                     ADLFanSpeedInfo* lpFanSpeedInfo)
{
    return AnswerController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedInfo,
                            [](CATIADLEmulatorGPU& gpu, DWORD t, ADLFanSpeedInfo& info) {
                                info.iFlags = (int)gpu.GetThermalControllerFanSpeedFlags(t);
                                info.iMinPercent = (int)gpu.GetThermalControllerFanSpeedMinPercent(t);
                                info.iMaxPercent = (int)gpu.GetThermalControllerFanSpeedMaxPercent(t);
                                info.iMinRPM = (int)gpu.GetThermalControllerFanSpeedMinRPM(t);
                                info.iMaxRPM = (int)gpu.GetThermalControllerFanSpeedMaxRPM(t);
                            });
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeed_Get(int iAdapterIndex, int iThermalControllerIndex,
                                                 ADLFanSpeedValue* lpFanSpeedValue)
{
    return AnswerController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue,
                            [](CATIADLEmulatorGPU& gpu, DWORD t, ADLFanSpeedValue& value) {
                                // The stored type replaces the requested one and picks the speed.
                                value.iSpeedType = (int)gpu.GetThermalControllerFanSpeedValueType(t);
                                if (value.iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT)
                                    value.iFanSpeed = (int)gpu.GetThermalControllerFanSpeedValuePercent(t);
                                else if (value.iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_RPM)
                                    value.iFanSpeed = (int)gpu.GetThermalControllerFanSpeedValueRPM(t);
                                // Flags are reported whatever the speed type is, and show whether
                                // a user-defined speed has been set.
                                value.iFlags = (int)gpu.GetThermalControllerFanSpeedValueFlags(t);
                            });
}

int CATIADLEmulator::ADL_Overdrive5_FanSpeed_Set(int iAdapterIndex, int iThermalControllerIndex,
                                                 ADLFanSpeedValue* lpFanSpeedValue)
{
    return AnswerController(iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue,
                            [](CATIADLEmulatorGPU& gpu, DWORD t, const ADLFanSpeedValue& value) {
                                if (value.iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT)
                                    gpu.SetThermalControllerFanSpeedValuePercent(t, (DWORD)value.iFanSpeed);
                                else if (value.iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_RPM)
                                    gpu.SetThermalControllerFanSpeedValueRPM(t, (DWORD)value.iFanSpeed);
                                // The bit is added with OR so that flags already stored survive.
                                // It remains set until ADL_Overdrive5_FanSpeedToDefault_Set
                                // overwrites the flags.
                                gpu.SetThermalControllerFanSpeedValueFlags(
                                    t, gpu.GetThermalControllerFanSpeedValueFlags(t) |
                                           ADL_DL_FANCTRL_FLAG_USER_DEFINED_SPEED);
                            });
}

// Calls FindController directly because there is no caller record to check, which AnswerController
// would insist on.
int CATIADLEmulator::ADL_Overdrive5_FanSpeedToDefault_Set(int iAdapterIndex, int iThermalControllerIndex)
{
    CATIADLEmulatorGPU* pGpu = nullptr;
    const int nStatus = FindController(iAdapterIndex, iThermalControllerIndex, pGpu);
    if (nStatus != ADL_OK)
        return nStatus;
    const DWORD t = (DWORD)iThermalControllerIndex;
    // All four values go back together. The flags are overwritten, not masked, so the user-defined
    // bit disappears unless the default flags contain it.
    pGpu->SetThermalControllerFanSpeedValueType(t, pGpu->GetThermalControllerFanSpeedValueTypeDef(t));
    pGpu->SetThermalControllerFanSpeedValuePercent(t, pGpu->GetThermalControllerFanSpeedValuePercentDef(t));
    pGpu->SetThermalControllerFanSpeedValueRPM(t, pGpu->GetThermalControllerFanSpeedValueRPMDef(t));
    pGpu->SetThermalControllerFanSpeedValueFlags(t, pGpu->GetThermalControllerFanSpeedValueFlagsDef(t));
    return ADL_OK;
}

// The REFUSED entry points are refused at once, initialised or not.
#define ADL_EMULATOR_DEFINE_ANSWERED(name, params, args)
// The args parameter arrives with its own parentheses, so "IgnoreArguments args;" expands to an
// ordinary call. Passing the parameters to it keeps them from being reported as unused.
#define ADL_EMULATOR_DEFINE_REFUSED(name, params, args) \
    int CATIADLEmulator::name params                    \
    {                                                   \
        IgnoreArguments args;                           \
        return ADL_ERR_INVALID_PARAM;                   \
    }
// Entry points of this kind get no member definition here; the empty macro only lets the shared
// list expand.
#define ADL_EMULATOR_DEFINE_CONTEXT(name, params, args)
#define ADL_EMULATOR_DEFINE_DRIVER_ONLY(name, params, args)
// Pastes the kind onto the prefix to choose one of the macros above. A new kind in the list needs
// a macro of the matching name here, or the expansion does not compile.
#define ADL_EMULATOR_DEFINE_MEMBER(kind, name, params, args) ADL_EMULATOR_DEFINE_##kind(name, params, args)
// Expands the list once for the whole class. Entries of the ANSWERED kind produce nothing because
// their bodies are written by hand above; a second body for one of them would be a redefinition.
ADL_INTERFACE_ENTRY_POINTS(ADL_EMULATOR_DEFINE_MEMBER)

// Recording

int CATIADLEmulator::Build(CATIADLInterface* pAdl, const char* lpFilePath)
{
    if (!pAdl)
        return 0;
    int nCount = 0;
    // The count is bounded on both sides before it sizes the vector and is multiplied into a byte
    // count. Zero adapters also ends the recording, with the existing file still in place.
    if (pAdl->ADL_Adapter_NumberOfAdapters_Get(&nCount) != ADL_OK || nCount <= 0 || nCount > MAX_BUILD_ADAPTERS)
        return 0;
    std::vector<AdapterInfo> adapters((size_t)nCount);
    memset(adapters.data(), 0, adapters.size() * sizeof(AdapterInfo));
    // The size word is filled in for each record before the driver sees the array.
    for (AdapterInfo& info : adapters)
        info.iSize = sizeof(AdapterInfo);
    if (pAdl->ADL_Adapter_AdapterInfo_Get(adapters.data(), nCount * (int)sizeof(AdapterInfo)) != ADL_OK)
        return 0;
    // The file is deleted only once the driver has listed its adapters: a recording that
    // fails before that leaves the host's description as it was instead of wiping it.
    CEmulatorDescriptionFile(lpFilePath).Delete();

    // Adapter sections are written before the loop below, which overwrites PCI locations in the
    // array. In the opposite order the UNSET marks would end up in the file as bus numbers.
    for (int i = 0; i < nCount; i++)
        CATIADLEmulatorAdapter::Build(pAdl, lpFilePath, i, adapters[i]);

    // One GPU section per PCI location, in the order of its first adapter: a recorded
    // location is marked on every adapter that shares it.
    const int UNSET = (int)0xFFFFFFFF;
    // Counts only the GPUs written, so section numbers have no gaps. With adapters 0 and 1 at
    // 1:0:0 and adapter 2 at 2:0:0, GPU0 comes from adapter 0 and GPU1 from adapter 2.
    int nGpu = 0;
    for (int i = 0; i < nCount; i++)
    {
        AdapterInfo& info = adapters[i];
        // Skips adapters already covered by an earlier one, and also those for which the driver
        // itself reported -1 in any part of the location.
        if (info.iBusNumber == UNSET || info.iDeviceNumber == UNSET || info.iFunctionNumber == UNSET)
            continue;
        CATIADLEmulatorGPU::Build(pAdl, lpFilePath, nGpu++, info);
        // The location is copied first because info refers into the array: the first pass of the
        // loop, with j equal to i, overwrites it, and later comparisons would otherwise look for
        // UNSET.
        const int nBus = info.iBusNumber, nDevice = info.iDeviceNumber, nFunction = info.iFunctionNumber;
        for (int j = i; j < nCount; j++)
        {
            AdapterInfo& other = adapters[j];
            if (other.iBusNumber == nBus && other.iDeviceNumber == nDevice && other.iFunctionNumber == nFunction)
                other.iBusNumber = other.iDeviceNumber = other.iFunctionNumber = UNSET;
        }
    }
    // Reports that the adapters were listed and their sections attempted. Results of the
    // individual Build calls are not collected, so a GPU section may hold little more than its
    // location.
    return 1;
}
