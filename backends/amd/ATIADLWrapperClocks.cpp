// CATIADLWrapper: performance levels, absolute clocks, clock offsets, core voltage and its
// offset, current clocks and activity, for Overdrive 5, 6, N (plain and X2) and 8, and the
// private driver escapes of unofficial overclocking.
//
// Driver units: Overdrive 5, 6 and N clocks in 10 kHz, Overdrive 8 and sensor log clocks
// in MHz; voltages in mV except the Overdrive 6 voltage offset (1/1000 mV).
#include "ATIADLWrapper.h"

#include <string.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "ATIADLSettingLists.h"
#include "CatalystInterface.h"
#include "VeltraOSVersion.h"

namespace
{
// Overdrive 8 settings and capability bits beyond ATIADLSettingLists.h: the third point of
// the graphics clock curve (the core clock and voltage with a curve), the last curve
// setting and the memory clock maximum.
const int kOD8GfxCurveFirst = ATIADL_OD8_GFXCLK_FREQ1;
const int kOD8GfxCurveLast = 7;
const int kOD8GfxCurveFreq3 = 6;
// Same index as kOD8GfxCurveLast, because the curve block ends with the voltage of its third
// point. A change to one constant has to be matched in the other.
const int kOD8GfxCurveVoltage3 = 7;
const int kOD8MemClockMax = 8;
const DWORD kOD8CapsMemClockMax = 0x4;

// Overdrive 6 state types (the default and the custom performance state to read, the
// performance state to write) and capability bit.
const int kOD6StateDefault = 1;
const int kOD6StateCurrent = 4;
// Belongs to the numbering of the write call. When reading, the same number 1 selects the default
// state, so the read and write constants are not interchangeable.
const int kOD6SetStatePerformance = 1;
const int kOD6CapsActivity = 0x4;

// The most performance levels a driver count is believed for; larger counts read as none.
const int kMaxPerfLevels = 256;

// A driver level count: 0 when negative or beyond kMaxPerfLevels.
DWORD BoundLevels(int nLevels)
{
    // A count beyond the limit becomes 0 rather than the limit: 256 stays 256, 257 gives 0.
    // Callers size their records from this number and treat 0 as a reason to stop.
    return nLevels > 0 && nLevels <= kMaxPerfLevels ? (DWORD)nLevels : 0;
}

// A zeroed, suitably aligned buffer of cb bytes for a variable-length ADL record.
class CRecordBuffer
{
public:
    // Rounds the byte count up to whole ints, so 20 bytes take 5 words and 21 bytes take 6.
    // Storing ints rather than bytes is what gives the record its alignment, and the vector fill
    // gives the zeroes.
    explicit CRecordBuffer(size_t cb) : m_words((cb + sizeof(int) - 1) / sizeof(int), 0) {}
    template <class T>
    T* As()
    {
        // The pointer leads into the vector owned by this object, so it must not be used after the
        // buffer object has gone out of scope.
        return reinterpret_cast<T*>(m_words.data());
    }

private:
    std::vector<int> m_words;
};

// Overdrive 5 performance levels of dwLevels levels.
class COD5Levels : public CRecordBuffer
{
public:
    // The first 20 bytes hold the header and one level, and each further level adds 12, so 3
    // levels need 44 bytes. dwLevels must be at least 1: the subtraction is unsigned and would
    // wrap at 0. GetPerfClocks and SetPerfClocks return on a zero count before they get here.
    explicit COD5Levels(DWORD dwLevels) : CRecordBuffer((dwLevels - 1) * 12 + 20)
    {
        // The display library learns the record's length from iSize, so it has to be set before
        // the call and must agree with the size given to the buffer above.
        Get()->iSize = (int)((dwLevels - 1) * 12 + 20);
    }
    ADLODPerformanceLevels* Get() { return As<ADLODPerformanceLevels>(); }
};

// Overdrive 6 state of dwLevels levels.
class COD6State : public CRecordBuffer
{
public:
    // Levels here are 8 bytes, an engine and a memory clock without a voltage, so 3 levels need 36
    // bytes. As with COD5Levels, dwLevels must be at least 1.
    explicit COD6State(DWORD dwLevels) : CRecordBuffer((dwLevels - 1) * 8 + 20)
    {
        // Tells the driver how many levels the record has room for, so it must be the same count
        // the buffer was sized with.
        Get()->iNumberOfPerformanceLevels = (int)dwLevels;
    }
    ADLOD6StateInfo* Get() { return As<ADLOD6StateInfo>(); }
};

// The one display library call of an Overdrive N form: (context, adapter index, levels).
template <class Levels>
using ODNLevelsCall = int (CATIADLInterface::*)(ADL_CONTEXT_HANDLE, int, Levels*);

// The two forms of the Overdrive N level calls: the record type and the system and
// memory clock calls.
struct ODN_PLAIN_FORM
{
    typedef ADLODNPerformanceLevels Levels;
    // Hands back a pointer to a member function and calls nothing itself. ADL_TARGET::Call later
    // applies it to the binding, which lets one template serve both forms and both clock kinds.
    static ODNLevelsCall<Levels> Get(int bMemory)
    {
        return bMemory ? &CATIADLInterface::ADL2_OverdriveN_MemoryClocks_Get
                       : &CATIADLInterface::ADL2_OverdriveN_SystemClocks_Get;
    }
    static ODNLevelsCall<Levels> Set(int bMemory)
    {
        return bMemory ? &CATIADLInterface::ADL2_OverdriveN_MemoryClocks_Set
                       : &CATIADLInterface::ADL2_OverdriveN_SystemClocks_Set;
    }
    // The plain form keeps the enabled values as read.
    static void CorrectEnabled(CATIADLWrapper&, Levels*) {}
};

struct ODN_X2_FORM
{
    // Must offer the same member names as ODN_PLAIN_FORM, since GetODNPerfClocks and
    // SetODNPerfClocks are written once against Form and pick up whichever struct they are given.
    typedef ADLODNPerformanceLevelsX2 Levels;
    static ODNLevelsCall<Levels> Get(int bMemory)
    {
        return bMemory ? &CATIADLInterface::ADL2_OverdriveN_MemoryClocksX2_Get
                       : &CATIADLInterface::ADL2_OverdriveN_SystemClocksX2_Get;
    }
    static ODNLevelsCall<Levels> Set(int bMemory)
    {
        return bMemory ? &CATIADLInterface::ADL2_OverdriveN_MemoryClocksX2_Set
                       : &CATIADLInterface::ADL2_OverdriveN_SystemClocksX2_Set;
    }
    static void CorrectEnabled(CATIADLWrapper& wrapper, Levels* pLevels)
    {
        // Changes the record in place just before it is written back, so it has to run after the
        // read and before the Set call.
        wrapper.ODN_CorrectPerfLevelEnabledX2(pLevels);
    }
};

// Overdrive N performance levels of dwLevels levels in the record of a form.
template <class Form>
using CODNLevelsOf = CATIADLODNLevels<typename Form::Levels>;
typedef CODNLevelsOf<ODN_PLAIN_FORM> CODNLevels;

// The adapter an operation addresses: the binding, the ADL2 context and the adapter index.
struct ADL_TARGET
{
    // Held by reference, so a target is meant for use within one operation and must not outlive
    // the wrapper that owns the binding.
    CATIADLInterface& adl;
    ADL_CONTEXT_HANDLE hContext;
    int nAdapterIndex;

    template <class Levels>
    int Call(ODNLevelsCall<Levels> pfnCall, Levels* pLevels) const
    {
        // Folds the library's status into the 1 or 0 that the methods of this class return. The
        // particular error code is dropped here.
        return (adl.*pfnCall)(hContext, nAdapterIndex, pLevels) == ADL_OK ? 1 : 0;
    }
};

// The highest level from nLevel down to 0 with a nonzero clock (never beyond the levels
// the record holds); -1 when none.
template <class Levels>
LONG FindLevelWithClock(const Levels* pLevels, LONG nLevel)
{
    if (!pLevels || nLevel < 0)
        return -1;
    // Starts at the last level when asked for more: level 7 of a 5 level record starts at 4. A
    // record with no levels gives -1 here, so the loop below does not run and the result is -1.
    if (nLevel >= pLevels->iNumberOfPerformanceLevels)
        nLevel = pLevels->iNumberOfPerformanceLevels - 1;
    for (LONG i = nLevel; i >= 0; i--)
    {
        // A zero clock marks a level without a usable value, so the search moves down. With clocks
        // 30000, 60000, 0, 0 and nLevel 3 the answer is 1.
        if (pLevels->aLevels[i].iClock)
            return i;
    }
    return -1;
}

void SetIf(DWORD* p, DWORD dwValue)
{
    // Output pointers are optional throughout, and NULL means the caller does not want that value.
    // The pointer's type picks between the DWORD and the LONG overload.
    if (p)
        *p = dwValue;
}

void SetIf(LONG* p, LONG nValue)
{
    if (p)
        *p = nValue;
}

// nValue * nScale, held to the LONG range: the driver's values are any ints, and the
// product (or a difference of two of them) in int arithmetic could overflow, which is
// undefined behaviour and gave a wrapped, meaningless reading.
LONG ScaledReading(long long nValue, long long nScale)
{
    long long nResult = nValue * nScale;
    // Both limits are compared in 64 bits before the cast. A value of 3000000 with scale 1000
    // gives 3000000000, which is returned as 2147483647 instead of wrapping to a negative number.
    return nResult < LONG_MIN ? LONG_MIN : nResult > LONG_MAX ? LONG_MAX : (LONG)nResult;
}

// The smallest whole multiple of nStep (> 0) at or above nValue.
long long CeilToStep(long long nValue, long long nStep)
{
    // Integer division cuts toward zero, which for a negative value is already the multiple above
    // it: -7 with step 5 gives quotient -1 and result -5. That is why only positive values with a
    // remainder are raised below, as 7 goes to 10.
    long long nQuotient = nValue / nStep;
    if (nValue % nStep != 0 && nValue > 0)
        nQuotient++;
    return nQuotient * nStep;
}

// The settable value at or above dwValue within an ADL range {min, max, step}; 0 when a
// field is 0 (no range).
DWORD ClosestInRange(DWORD dwValue, int nMin, int nMax, int nStep)
{
    // A minimum or maximum of 0 counts as a missing range, and the step check also keeps
    // CeilToStep from dividing by zero.
    if (nMin == 0 || nMax == 0 || nStep <= 0)
        return 0;
    long long nValue = dwValue;
    // Values outside the range return the limit itself, with no rounding to a step.
    if (nValue < nMin)
        return (DWORD)nMin;
    if (nValue > nMax)
        return (DWORD)nMax;
    // Steps are counted from the minimum, not from zero. With minimum 800, maximum 1200 and step
    // 25, a request of 810 is 10 above the minimum, rounds to one step and gives 825.
    return (DWORD)(nMin + CeilToStep(nValue - nMin, nStep));
}
}  // namespace

// The Overdrive road of the selected adapter.
enum ATIADL_CLOCK_ROAD
{
    ATIADL_ROAD_OD5,
    ATIADL_ROAD_OD6,
    ATIADL_ROAD_ODN,
    ATIADL_ROAD_ODN_X2,
    ATIADL_ROAD_OD8
};

// Turns the Overdrive version and the capability flags of one adapter into the single choice that
// GetPerfClocks and SetPerfClocks switch on. Both must pass the same flags, or a read and a later
// write would go through different driver calls.
static ATIADL_CLOCK_ROAD ClockRoad(int nVersion, int bCapsValid, int bCapsX2Valid, int bClockControlX2)
{
    if (nVersion >= 8)
        return ATIADL_ROAD_OD8;
    if (nVersion == 7)
    {
        // X2 capabilities alone are not enough, the clock control flag for X2 must be set as well.
        // With the flag clear, an adapter that also has plain capabilities takes the plain road.
        if (bCapsX2Valid && bClockControlX2)
            return ATIADL_ROAD_ODN_X2;
        if (bCapsValid)
            return ATIADL_ROAD_ODN;
        return ATIADL_ROAD_OD6;  // neither form: read as Overdrive 6, written not at all
    }
    if (nVersion == 6)
        return ATIADL_ROAD_OD6;
    // Takes every version below 6, including 0.
    return ATIADL_ROAD_OD5;
}

// ---- cached Overdrive 8 settings ----

// The selected adapter's cached X2 entry of a setting; all zero when the driver listed none.
static ADLOD8SingleInitSetting CachedOD8Setting(const ADLOD8SingleInitSetting* pList, DWORD dwCount, int nSetting)
{
    ADLOD8SingleInitSetting setting;
    // The zeroed copy lets callers read a missing setting without a null check. Its minimum of 0
    // also makes the offset tests, which look for a negative minimum, answer no.
    memset(&setting, 0, sizeof(setting));
    if (const ADLOD8SingleInitSetting* pFound = FindOD8CachedSetting(pList, dwCount, nSetting))
        setting = *pFound;
    return setting;
}

// These macros name members of CATIADLWrapper and work only inside its methods. The selected
// adapter is looked up anew at each use, so the selection must not change halfway through an
// operation.
#define OD8_CACHED(setting) \
    CachedOD8Setting(m_od8X2Settings[GetSelectedAdapter()], m_dwOD8X2Count[GetSelectedAdapter()], (setting))
#define OD8_CAPS() (m_dwOD8X2Caps[GetSelectedAdapter()])
// Two numberings meet here: the selected adapter is a slot in the wrapper's own arrays, while
// iAdapterIndex is the number the display library expects. Passing the slot to the driver could
// address another adapter.
#define ADAPTER_INDEX() (m_adapterInfo[GetSelectedAdapter()].iAdapterIndex)
#define ADAPTER_TARGET() (ADL_TARGET{m_interface, m_hADL2Context, ADAPTER_INDEX()})

// Overdrive N levels of one form: clocks and voltage of level dwUsed (or the highest lower
// level with a clock), current or default; 1 when the system clocks were read.
template <class Form>
static int GetODNPerfClocks(const ADL_TARGET& target, DWORD dwLevels, DWORD dwUsed, int bDefaults,
                            DWORD* pCoreClock, DWORD* pMemoryClock, DWORD* pVoltage)
{
    // The mode travels inside the record and tells the driver which set of levels to fill in, so
    // it is given when the record is built, before the call.
    int nMode = bDefaults ? ADL_ODN_MODE_DEFAULT : ADL_ODN_MODE_CURRENT;
    CODNLevelsOf<Form> system(dwLevels, nMode);
    // Without the system clocks the whole read fails and no output has been written yet. The
    // memory clocks further down are optional by comparison.
    if (!target.Call(Form::Get(0), system.Get()))
        return 0;
    // When no level has a clock the outputs stay as the caller left them, yet the function still
    // returns 1. Callers should therefore initialise their variables.
    LONG n = FindLevelWithClock(system.Get(), (LONG)dwUsed);
    if (n >= 0)
    {
        // The driver counts in 10 kHz and callers work in kHz: 130000 becomes 1300000, which is
        // 1300 MHz.
        SetIf(pCoreClock, (DWORD)system.Get()->aLevels[n].iClock * 10);
        SetIf(pVoltage, (DWORD)system.Get()->aLevels[n].iVddc);
    }
    CODNLevelsOf<Form> memory(dwLevels, nMode);
    if (target.Call(Form::Get(1), memory.Get()))
    {
        // Searched again because the memory record has its own zero clocks, so the memory value
        // may come from a different level than the core clock.
        n = FindLevelWithClock(memory.Get(), (LONG)dwUsed);
        if (n >= 0)
            SetIf(pMemoryClock, (DWORD)memory.Get()->aLevels[n].iClock * 10);
    }
    return 1;
}

// Writes a clock (and for the system clocks the voltage) into level n of one form's current
// levels, or the highest lower level with a clock; 0 values leave theirs alone. 1 when a
// write succeeded.
template <class Form>
static int SetODNPerfClocks(CATIADLWrapper& wrapper, const ADL_TARGET& target, DWORD dwLevels, DWORD n,
                            DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwVoltage)
{
    int nResult = 0;
    // Pass 0 handles the system clocks and pass 1 the memory clocks. Each pass reads the current
    // levels, changes one of them and writes the whole record back, so the other levels return to
    // the driver with the values just read.
    for (int bMemory = 0; bMemory <= 1; bMemory++)
    {
        DWORD dwClock = bMemory ? dwMemoryClock : dwCoreClock;
        // The voltage belongs to the system clock record here. Zeroing it for the memory pass
        // keeps dwVoltage out of the memory levels.
        DWORD dwLevelVoltage = bMemory ? 0 : dwVoltage;
        CODNLevelsOf<Form> levels(dwLevels, ADL_ODN_MODE_CURRENT);
        typename Form::Levels* pLevels = levels.Get();
        // A failed read skips just this pass. The other may still succeed, so a result of 1 does
        // not prove that both clocks were written.
        if (!target.Call(Form::Get(bMemory), pLevels))
            continue;
        LONG m = FindLevelWithClock(pLevels, (LONG)n);
        // Without a level to change or a value to put in it there is nothing to write, and the
        // driver is not switched to manual mode for that clock kind.
        if (m < 0 || (!dwClock && !dwLevelVoltage))
            continue;
        // kHz to 10 kHz with the remainder dropped: 1305007 becomes 130500.
        if (dwClock)
            pLevels->aLevels[m].iClock = (int)(dwClock / 10);
        if (dwLevelVoltage)
            pLevels->aLevels[m].iVddc = (int)dwLevelVoltage;
        // The record was read in current mode. It has to go back marked manual for the edited
        // levels to be taken as custom values.
        pLevels->iMode = ADL_ODN_MODE_MANUAL;
        Form::CorrectEnabled(wrapper, pLevels);
        if (target.Call(Form::Set(bMemory), pLevels))
            nResult = 1;
    }
    return nResult;
}

// Overdrive 5 and 6 levels (10 kHz): the engine clock of level n; the memory clock of every
// level that shared level n's old one; with forced maximum performance every level a copy
// of level n. 0 clocks are left alone.
template <class Level>
static void EditOD5Levels(Level* aLevels, DWORD dwLevels, DWORD n, DWORD dwCoreClock, DWORD dwMemoryClock,
                          int bForceMaxPerf)
{
    // Shared by the Overdrive 5 and 6 records, whose level types both have these two clock fields.
    // The voltage exists in the Overdrive 5 one alone, so SetPerfClocks sets it there before
    // calling in.
    if (dwCoreClock)
        aLevels[n].iEngineClock = (int)(dwCoreClock / 10);
    if (dwMemoryClock)
    {
        // Saved first because the loop overwrites level n too, after which the old value could no
        // longer be compared. Example: memory clocks 15000, 90000, 90000 with n 2 and a request of
        // 950000 kHz become 15000, 95000, 95000.
        int nOldMemory = aLevels[n].iMemoryClock;
        for (DWORD i = 0; i < dwLevels; i++)
        {
            if (aLevels[i].iMemoryClock == nOldMemory)
                aLevels[i].iMemoryClock = (int)(dwMemoryClock / 10);
        }
    }
    // Comes last so that the copies carry the new clocks, and on Overdrive 5 also the voltage
    // already placed in level n.
    if (bForceMaxPerf)
    {
        for (DWORD i = 0; i < dwLevels; i++)
            aLevels[i] = aLevels[n];
    }
}

// ---- Overdrive 8 set records ----

// Marks a setting requested with a value, kept within its cached range.
static void RequestOD8Setting(CATIADLWrapper& wrapper, ADLOD8SetSetting* pSet, int nSetting, int nValue)
{
    // The setting number indexes the table directly, so it must be below ADL_OD8_COUNT. The value
    // is stored before the clipping because ClipOD8SetSetting works on the record in place. A
    // setting without a cached range keeps the value as given.
    pSet->od8SettingTable[nSetting].requested = 1;
    pSet->od8SettingTable[nSetting].value = nValue;
    wrapper.ClipOD8SetSetting(pSet, nSetting);
}

// Marks all six settings of the graphics clock curve requested.
static void RequestOD8GfxCurve(ADLOD8SetSetting* pSet)
{
    // Sets flags and leaves the values as the record holds them. The caller then replaces one
    // point, and the whole curve goes to the driver together.
    for (int s = kOD8GfxCurveFirst; s <= kOD8GfxCurveLast; s++)
        pSet->od8SettingTable[s].requested = 1;
}

// Applies a set record to the adapter (ApplyOD8SetSetting); 1 on success.
static int ApplyOD8Settings(const ADL_TARGET& target, ADLOD8SetSetting* pSet)
{
    return ApplyOD8SetSetting(target.adl, target.hContext, target.nAdapterIndex, pSet);
}

// An Overdrive 8 offset setting: its current value and cached range and default, each
// times nScale.
static int GetOD8Offset(const ADL_TARGET& target, const ADLOD8SingleInitSetting& cached, int nSetting, LONG nScale,
                        LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    CATIADLOD8CurrentSettings current;
    // The current value is read from the driver while range and default come from the cached
    // entry. A failed read returns before any output is written.
    if (!current.Read(target.adl, target.hContext, target.nAdapterIndex))
        return 0;
    // nScale turns driver units into the caller's: 1000 for clocks, so 50 MHz reads as 50000 kHz,
    // and 1 for voltages. ScaledReading holds the product within LONG.
    SetIf(pCurrent, ScaledReading(current.Get(nSetting), nScale));
    SetIf(pMin, ScaledReading(cached.minValue, nScale));
    SetIf(pMax, ScaledReading(cached.maxValue, nScale));
    SetIf(pDefault, ScaledReading(cached.defaultValue, nScale));
    return 1;
}

// Writes the current settings back with one offset setting requested (when bControl).
static int SetOD8Offset(CATIADLWrapper& wrapper, const ADL_TARGET& target, int bTuningControlOverride, DWORD bControl,
                        int nSetting, int nValue)
{
    // Runs before the read, so the record below is built from settings fetched after the override.
    if (bTuningControlOverride)
        wrapper.OverrideOD8TuningControl();
    CATIADLOD8CurrentSettings current;
    if (!current.Read(target.adl, target.hContext, target.nAdapterIndex))
        return 0;
    ADLOD8SetSetting set;
    // Starts from the current settings instead of an empty record, so that the other entries are
    // not sent as zeroes of our own making.
    current.FillSetSetting(&set);
    // With bControl 0 the record is still applied, but the offset is neither marked as requested
    // nor changed.
    if (bControl)
        RequestOD8Setting(wrapper, &set, nSetting, nValue);
    return ApplyOD8Settings(target, &set);
}

// -------------------------------------------------------------------------------------
// Performance levels and absolute clocks
// -------------------------------------------------------------------------------------

DWORD CATIADLWrapper::GetPerfLevelsNum()
{
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    // A fixed count, not asked of the driver. On the Overdrive 8 road GetPerfClocks and
    // SetPerfClocks do not use the level to choose a setting, so every level reads and writes the
    // same values.
    if (nVersion >= 8)
        return 3;
    if (nVersion == 7)
    {
        // The X2 capabilities supply the count whenever they are valid, even if ClockRoad then
        // settles on the plain calls because the X2 clock control flag is clear.
        if (m_bODNCapsX2Valid[dwAdapter])
            return BoundLevels(m_odnCapsX2[dwAdapter].iMaximumNumberOfPerformanceLevels);
        if (m_bODNCapsValid[dwAdapter])
            return BoundLevels(m_odnCaps[dwAdapter].iMaximumNumberOfPerformanceLevels);
        // The zero makes GetPerfClocks and SetPerfClocks return before they choose a road.
        return 0;
    }
    if (nVersion == 6)
    {
        ADLOD6Capabilities caps;
        memset(&caps, 0, sizeof(caps));
        if (m_interface.ADL_Overdrive6_Capabilities_Get(ADAPTER_INDEX(), &caps) != ADL_OK)
            return 0;
        return BoundLevels(caps.iNumberOfPerformanceLevels);
    }
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    // The library identifies the record by its size, so iSize must be filled in after the memset
    // and before the call.
    params.iSize = sizeof(params);
    if (m_interface.ADL_Overdrive5_ODParameters_Get(ADAPTER_INDEX(), &params) != ADL_OK)
        return 0;
    return BoundLevels(params.iNumberOfPerformanceLevels);
}

// Gives code outside this source access to the level search kept in the anonymous namespace. The
// X2 method below does the same for the other record type.
LONG CATIADLWrapper::ODN_FindPerfLevel(ADLODNPerformanceLevels* pLevels, LONG nLevel)
{
    return FindLevelWithClock(pLevels, nLevel);
}

LONG CATIADLWrapper::ODN_FindPerfLevelX2(ADLODNPerformanceLevelsX2* pLevels, LONG nLevel)
{
    return FindLevelWithClock(pLevels, nLevel);
}

void CATIADLWrapper::ODN_CorrectPerfLevelEnabledX2(ADLODNPerformanceLevelsX2* pLevels)
{
    if (!pLevels)
        return;
    // Starts from the capability count, which may differ from the number of levels in the record
    // passed in. The smaller of the two bounds the loop.
    DWORD dwLevels = BoundLevels(m_odnCapsX2[GetSelectedAdapter()].iMaximumNumberOfPerformanceLevels);
    // Never beyond the levels the record holds.
    DWORD dwHeld = pLevels->iNumberOfPerformanceLevels > 0 ? (DWORD)pLevels->iNumberOfPerformanceLevels : 0;
    if (dwLevels > dwHeld)
        dwLevels = dwHeld;
    for (DWORD i = 0; i < dwLevels; i++)
    {
        // Any positive value becomes 1, so 3 is written back as 1. Zero and negative values stay
        // as they are.
        if (pLevels->aLevels[i].iEnabled > 0)
            pLevels->aLevels[i].iEnabled = 1;
    }
}

void CATIADLWrapper::ODN_PrecachePerformanceStatus()
{
}

// Reads the clocks in kHz and the voltage in mV, current or default. A return of 1 means the read
// went through, not that every output was filled: values the adapter does not offer are left
// untouched on some roads and set to 0 on others.
int CATIADLWrapper::GetPerfClocks(DWORD dwLevel, DWORD* pCoreClock, DWORD* pMemoryClock, DWORD* pVoltage,
                                  int bDefaults)
{
    if (m_bUnofficialOverclockingEnabled)
    {
        // Under unofficial overclocking this method has no default clocks to give, so a request
        // for defaults fails here. SetPerfClocks relies on that outcome when it compares against
        // the defaults.
        if (GetAccessibility() != 1 || bDefaults)
            return 0;
        CCatalystInterface* pCatalyst = AllocateCatalystInterface();
        DWORD dwEngine = 0;
        DWORD dwMemory = 0;
        int nResult = pCatalyst->GetPerfClocks(&dwEngine, &dwMemory);
        // The clocks go through local variables, so a failed escape leaves the caller's values
        // alone.
        if (nResult)
        {
            SetIf(pCoreClock, dwEngine);
            SetIf(pMemoryClock, dwMemory);
        }
        delete pCatalyst;
        // If no voltage is wanted the escape's result is final. Otherwise the clock pointers are
        // cleared, the code below fills in the voltage alone, and its result replaces that of the
        // escape.
        if (!pVoltage)
            return nResult;
        // The voltage still comes from the display library.
        pCoreClock = NULL;
        pMemoryClock = NULL;
    }

    DWORD dwLevels = GetPerfLevelsNum();
    if (!dwLevels)
        return 0;
    // A level past the end reads the last one: level 5 of 3 becomes 2. The records are indexed
    // with dwUsed, so this bound has to come first.
    DWORD dwUsed = dwLevel < dwLevels ? dwLevel : dwLevels - 1;
    DWORD dwAdapter = GetSelectedAdapter();
    int nAdapterIndex = ADAPTER_INDEX();
    ADL_TARGET target = {m_interface, m_hADL2Context, nAdapterIndex};

    switch (ClockRoad(GetOverdriveVersion(), m_bODNCapsValid[dwAdapter], m_bODNCapsX2Valid[dwAdapter],
                      m_bODNClockControlX2[dwAdapter]))
    {
    case ATIADL_ROAD_OD8:
    {
        DWORD dwCaps = OD8_CAPS();
        CATIADLOD8CurrentSettings current;
        // The driver is asked only for current values. Defaults come from the cached list, so that
        // request works without a driver read.
        if (!bDefaults && !current.Read(m_interface, m_hADL2Context, nAdapterIndex))
            return 0;
        // Chooses the source once, so that the capability tests below need not repeat the choice
        // for each setting.
        auto value = [&](int nSetting) -> int {
            return bDefaults ? OD8_CACHED(nSetting).defaultValue : current.Get(nSetting);
        };
        // With a curve the third point stands for the core clock, converted from MHz to kHz.
        // Without one the maximum clock is used, unless that setting is an offset, which is no
        // absolute clock and is left to OD8_GetCoreClockBoost.
        if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE)
            SetIf(pCoreClock, (DWORD)value(kOD8GfxCurveFreq3) * 1000);
        else if ((dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS) && !OD8_IsCoreClockBoostControlSupported())
            SetIf(pCoreClock, (DWORD)value(ATIADL_OD8_GFXCLK_FMAX) * 1000);
        if (dwCaps & kOD8CapsMemClockMax)
            SetIf(pMemoryClock, (DWORD)value(kOD8MemClockMax) * 1000);
        // Follows the same pattern as the core clock: the third curve point first, then the
        // voltage setting if its range does not go negative. An offset is read through
        // OD8_GetVoltageBoost.
        if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE)
            SetIf(pVoltage, (DWORD)value(kOD8GfxCurveVoltage3));
        else if ((dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET) && !OD8_IsVoltageBoostControlSupported())
            SetIf(pVoltage, (DWORD)value(ATIADL_OD8_VOLTAGE_OFFSET));
        return 1;
    }
    case ATIADL_ROAD_ODN_X2:
        return GetODNPerfClocks<ODN_X2_FORM>(target, dwLevels, dwUsed, bDefaults, pCoreClock, pMemoryClock, pVoltage);
    case ATIADL_ROAD_ODN:
        return GetODNPerfClocks<ODN_PLAIN_FORM>(target, dwLevels, dwUsed, bDefaults, pCoreClock, pMemoryClock,
                                                pVoltage);
    case ATIADL_ROAD_OD5:
    {
        COD5Levels levels(dwLevels);
        // The second argument selects the set of levels: 1 for the defaults, 0 for the current
        // ones.
        if (m_interface.ADL_Overdrive5_ODPerformanceLevels_Get(nAdapterIndex, bDefaults ? 1 : 0, levels.Get()) !=
            ADL_OK)
            return 0;
        const ADLODPerformanceLevel& level = levels.Get()->aLevels[dwUsed];
        SetIf(pCoreClock, (DWORD)level.iEngineClock * 10);
        SetIf(pMemoryClock, (DWORD)level.iMemoryClock * 10);
        SetIf(pVoltage, (DWORD)level.iVddc);
        return 1;
    }
    case ATIADL_ROAD_OD6:
    {
        COD6State state(dwLevels);
        if (m_interface.ADL_Overdrive6_StateInfo_Get(nAdapterIndex, bDefaults ? kOD6StateDefault : kOD6StateCurrent,
                                                     state.Get()) != ADL_OK)
            return 0;
        const ADLOD6PerformanceLevel& level = state.Get()->aLevels[dwUsed];
        SetIf(pCoreClock, (DWORD)level.iEngineClock * 10);
        SetIf(pMemoryClock, (DWORD)level.iMemoryClock * 10);
        // The Overdrive 6 level record has no voltage, so 0 is reported instead of leaving the
        // output unset.
        SetIf(pVoltage, (DWORD)0);
        return 1;
    }
    }
    return 0;
}

int CATIADLWrapper::GetPerfClocksRange(DWORD /*dwLevel*/, DWORD* pCoreClockMin, DWORD* pCoreClockMax,
                                       DWORD* pMemoryClockMin, DWORD* pMemoryClockMax, DWORD* pVoltageMin,
                                       DWORD* pVoltageMax)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    if (nVersion >= 8)
    {
        DWORD dwCaps = OD8_CAPS();
        if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS)
        {
            ADLOD8SingleInitSetting setting = OD8_CACHED(ATIADL_OD8_GFXCLK_FMAX);
            SetIf(pCoreClockMin, (DWORD)setting.minValue * 1000);
            SetIf(pCoreClockMax, (DWORD)setting.maxValue * 1000);
        }
        if (dwCaps & kOD8CapsMemClockMax)
        {
            ADLOD8SingleInitSetting setting = OD8_CACHED(kOD8MemClockMax);
            SetIf(pMemoryClockMin, (DWORD)setting.minValue * 1000);
            SetIf(pMemoryClockMax, (DWORD)setting.maxValue * 1000);
        }
        // The curve wins over the voltage setting, in the same order GetPerfClocks uses, so range
        // and reading refer to the same setting. With neither bit set, -1 leaves the voltage
        // outputs untouched.
        int nVoltageSetting = (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE) ? kOD8GfxCurveVoltage3
                              : (dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET) ? ATIADL_OD8_VOLTAGE_OFFSET
                                                                 : -1;
        if (nVoltageSetting >= 0)
        {
            ADLOD8SingleInitSetting setting = OD8_CACHED(nVoltageSetting);
            SetIf(pVoltageMin, (DWORD)setting.minValue);
            SetIf(pVoltageMax, (DWORD)setting.maxValue);
        }
        return 1;
    }
    if (nVersion == 7)
    {
        const ADLODNParameterRange* pEngine;
        const ADLODNParameterRange* pMemory;
        const ADLODNParameterRange* pVddc;
        // The range depends on valid capabilities alone and not on the X2 clock control flag, so
        // it may come from the X2 record while the levels are accessed in the plain form.
        if (m_bODNCapsX2Valid[dwAdapter])
        {
            pEngine = &m_odnCapsX2[dwAdapter].sEngineClockRange;
            pMemory = &m_odnCapsX2[dwAdapter].sMemoryClockRange;
            pVddc = &m_odnCapsX2[dwAdapter].svddcRange;
        }
        else if (m_bODNCapsValid[dwAdapter])
        {
            pEngine = &m_odnCaps[dwAdapter].sEngineClockRange;
            pMemory = &m_odnCaps[dwAdapter].sMemoryClockRange;
            pVddc = &m_odnCaps[dwAdapter].svddcRange;
        }
        else
            return 0;
        // Unofficial overclocking is not bound by the official range. The method reports success
        // but leaves all outputs as they were, so callers must have set them beforehand.
        if (m_bUnofficialOverclockingEnabled)
            return 1;
        SetIf(pCoreClockMin, (DWORD)pEngine->iMin * 10);
        SetIf(pCoreClockMax, (DWORD)pEngine->iMax * 10);
        SetIf(pMemoryClockMin, (DWORD)pMemory->iMin * 10);
        SetIf(pMemoryClockMax, (DWORD)pMemory->iMax * 10);
        SetIf(pVoltageMin, (DWORD)pVddc->iMin);
        SetIf(pVoltageMax, (DWORD)pVddc->iMax);
        return 1;
    }
    if (nVersion == 6)
    {
        ADLOD6Capabilities caps;
        memset(&caps, 0, sizeof(caps));
        if (m_interface.ADL_Overdrive6_Capabilities_Get(ADAPTER_INDEX(), &caps) != ADL_OK)
            return 0;
        // Only the clock range depends on the mode. The capability query above must succeed in
        // either case, and the voltage outputs are not written for this version.
        if (!m_bUnofficialOverclockingEnabled)
        {
            SetIf(pCoreClockMin, (DWORD)caps.sEngineClockRange.iMin * 10);
            SetIf(pCoreClockMax, (DWORD)caps.sEngineClockRange.iMax * 10);
            SetIf(pMemoryClockMin, (DWORD)caps.sMemoryClockRange.iMin * 10);
            SetIf(pMemoryClockMax, (DWORD)caps.sMemoryClockRange.iMax * 10);
        }
        return 1;
    }
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    params.iSize = sizeof(params);
    if (m_interface.ADL_Overdrive5_ODParameters_Get(ADAPTER_INDEX(), &params) != ADL_OK)
        return 0;
    if (!m_bUnofficialOverclockingEnabled)
    {
        SetIf(pCoreClockMin, (DWORD)params.sEngineClock.iMin * 10);
        SetIf(pCoreClockMax, (DWORD)params.sEngineClock.iMax * 10);
        SetIf(pMemoryClockMin, (DWORD)params.sMemoryClock.iMin * 10);
        SetIf(pMemoryClockMax, (DWORD)params.sMemoryClock.iMax * 10);
    }
    // Unlike the clock ranges above, the voltage range is given under unofficial overclocking too,
    // since the voltage still goes through the display library.
    SetIf(pVoltageMin, (DWORD)params.sVddc.iMin);
    SetIf(pVoltageMax, (DWORD)params.sVddc.iMax);
    return 1;
}

int CATIADLWrapper::SetPerfClocks(DWORD dwLevel, DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwVoltage)
{
    // Becomes 1 when maximum performance is forced and the requested clocks equal both defaults
    // exactly. Writing them into every level would keep the levels flattened, so the Overdrive 5
    // and 6 roads instead read the default levels and write them back unedited.
    int bRestore = 0;
    if (m_bForceMaxPerf)
    {
        DWORD dwDefaultCore = 0;
        DWORD dwDefaultMemory = 0;
        // GetPerfClocks refuses defaults under unofficial overclocking, so bRestore stays 0 in
        // that mode.
        if (GetPerfClocks(dwLevel, &dwDefaultCore, &dwDefaultMemory, NULL, 1) && dwCoreClock == dwDefaultCore &&
            dwMemoryClock == dwDefaultMemory)
            bRestore = 1;
    }

    int bLocking = IsMultiGpuClockControlLockingEnabled();
    // A level that is already locked counts as done: the caller gets 1 and nothing is written. The
    // lock is set further down, after a write has succeeded, so a failed first attempt does not
    // block the next one.
    if (bLocking && IsClockControlLocked(dwLevel))
        return 1;

    if (m_bUnofficialOverclockingEnabled)
    {
        if (GetAccessibility() != 1)
            return 0;
        // A request without clocks leaves the driver's clocks alone.
        int nResult = 1;
        if (dwCoreClock || dwMemoryClock)
        {
            CCatalystInterface* pCatalyst = AllocateCatalystInterface();
            // The power limit is read before the clock write and put back after it, so a clock
            // change leaves it as it was. The order matters: a read after the write could pick up
            // a changed value.
            LONG nPowerControl = 0;
            int bPowerControlSaved = pCatalyst->GetPowerControl(&nPowerControl);
            nResult = pCatalyst->SetPerfClocks(dwCoreClock, dwMemoryClock);
            if (nResult && bLocking)
                LockClockControl(dwLevel, 1);
            // Written only if the earlier read worked. Otherwise nPowerControl would still hold
            // its initial 0, and that would replace the real limit.
            if (bPowerControlSaved)
                pCatalyst->SetPowerControl(nPowerControl);
            delete pCatalyst;
        }
        // Without a voltage the work is finished. With one, the clocks are zeroed and the display
        // library road below sees a request for the voltage alone, whose result is then returned
        // in place of the one from the escape.
        if (!dwVoltage)
        {
            OnSetHwSettings();
            return nResult;
        }
        dwCoreClock = 0;
        dwMemoryClock = 0;
    }

    DWORD dwLevels = GetPerfLevelsNum();
    if (!dwLevels)
        return 0;
    DWORD n = dwLevel < dwLevels ? dwLevel : dwLevels - 1;
    DWORD dwAdapter = GetSelectedAdapter();
    int nAdapterIndex = ADAPTER_INDEX();
    ADL_TARGET target = {m_interface, m_hADL2Context, nAdapterIndex};
    int nResult = 0;

    switch (ClockRoad(GetOverdriveVersion(), m_bODNCapsValid[dwAdapter], m_bODNCapsX2Valid[dwAdapter],
                      m_bODNClockControlX2[dwAdapter]))
    {
    case ATIADL_ROAD_OD5:
    {
        COD5Levels levels(dwLevels);
        ADLODPerformanceLevels* pLevels = levels.Get();
        // bRestore doubles as the selector of the default levels, so the record holds either the
        // levels to edit or those to put back.
        if (m_interface.ADL_Overdrive5_ODPerformanceLevels_Get(nAdapterIndex, bRestore, pLevels) != ADL_OK)
            break;
        if (!bRestore)
        {
            // Must come before EditOD5Levels: with forced maximum performance that function copies
            // level n, voltage included, over all the others.
            if (dwVoltage)
                pLevels->aLevels[n].iVddc = (int)dwVoltage;
            EditOD5Levels(pLevels->aLevels, dwLevels, n, dwCoreClock, dwMemoryClock, m_bForceMaxPerf);
        }
        nResult = m_interface.ADL_Overdrive5_ODPerformanceLevels_Set(nAdapterIndex, pLevels) == ADL_OK ? 1 : 0;
        break;
    }
    case ATIADL_ROAD_OD6:
    {
        // Overdrive N without the capabilities of either form has nothing to write to.
        if (GetOverdriveVersion() == 7)
            break;
        COD6State state(dwLevels);
        ADLOD6StateInfo* pState = state.Get();
        if (m_interface.ADL_Overdrive6_StateInfo_Get(nAdapterIndex, bRestore ? kOD6StateDefault : kOD6StateCurrent,
                                                     pState) != ADL_OK)
            break;
        // The record has no voltage field, so dwVoltage has no effect on this road.
        if (!bRestore)
            EditOD5Levels(pState->aLevels, dwLevels, n, dwCoreClock, dwMemoryClock, m_bForceMaxPerf);
        nResult =
            m_interface.ADL_Overdrive6_State_Set(nAdapterIndex, kOD6SetStatePerformance, pState) == ADL_OK ? 1 : 0;
        break;
    }
    case ATIADL_ROAD_ODN_X2:
        // The Overdrive N roads use neither bRestore nor the forced maximum performance setting.
        // They change one level, as described at SetODNPerfClocks.
        nResult = SetODNPerfClocks<ODN_X2_FORM>(*this, target, dwLevels, n, dwCoreClock, dwMemoryClock, dwVoltage);
        break;
    case ATIADL_ROAD_ODN:
        nResult = SetODNPerfClocks<ODN_PLAIN_FORM>(*this, target, dwLevels, n, dwCoreClock, dwMemoryClock, dwVoltage);
        break;
    case ATIADL_ROAD_OD8:
    {
        // Done before the current settings are read, in the same order as in SetOD8Offset.
        if (m_bTuningControlOverride)
            OverrideOD8TuningControl();
        CATIADLOD8CurrentSettings current;
        if (!current.Read(m_interface, m_hADL2Context, nAdapterIndex))
            break;
        ADLOD8SetSetting set;
        current.FillSetSetting(&set);
        DWORD dwCaps = OD8_CAPS();
        if (dwCoreClock && (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE))
        {
            // All the curve settings are flagged together and then the third clock is replaced.
            // RequestOD8Setting has to come after the record was filled, or its value would be
            // overwritten.
            RequestOD8GfxCurve(&set);
            RequestOD8Setting(*this, &set, kOD8GfxCurveFreq3, (int)(dwCoreClock / 1000));
        }
        // A separate test, not an alternative to the curve: with both capability bits set, the
        // curve point and the maximum clock are both requested with the same value.
        if (dwCoreClock && (dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS))
        {
            // The minimum is requested along with the maximum but keeps the value already in the
            // record.
            set.od8SettingTable[ATIADL_OD8_GFXCLK_FMIN].requested = 1;
            // kHz to MHz with the remainder dropped: 1905500 becomes 1905, which is then clipped
            // to the cached range.
            RequestOD8Setting(*this, &set, ATIADL_OD8_GFXCLK_FMAX, (int)(dwCoreClock / 1000));
        }
        if (dwMemoryClock && (dwCaps & kOD8CapsMemClockMax))
            RequestOD8Setting(*this, &set, kOD8MemClockMax, (int)(dwMemoryClock / 1000));
        if (dwVoltage)
        {
            // Here the two settings are alternatives. The curve is flagged again because a request
            // with a voltage and no core clock has not passed through the block above.
            if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE)
            {
                RequestOD8GfxCurve(&set);
                RequestOD8Setting(*this, &set, kOD8GfxCurveVoltage3, (int)dwVoltage);
            }
            else if (dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET)
                RequestOD8Setting(*this, &set, ATIADL_OD8_VOLTAGE_OFFSET, (int)dwVoltage);
        }
        nResult = ApplyOD8Settings(target, &set);
        break;
    }
    }

    if (nResult && bLocking)
        LockClockControl(dwLevel, 1);
    // Runs after failed writes as well. The earlier returns, for a locked level, missing
    // accessibility or a zero level count, leave without it.
    OnSetHwSettings();
    return nResult;
}

int CATIADLWrapper::SetDefaultClocks()
{
    // Works through the private escapes alone. In official mode it returns 0, and defaults are
    // reached by passing the default clocks to SetPerfClocks.
    if (!m_bUnofficialOverclockingEnabled || GetAccessibility() != 1)
        return 0;
    CCatalystInterface* pCatalyst = AllocateCatalystInterface();
    int nResult = pCatalyst->SetDefaultClocks();
    delete pCatalyst;
    OnSetHwSettings();
    return nResult;
}

int CATIADLWrapper::IsSetDefaultClocksSupported()
{
    // Does not check accessibility, so a 1 here is no promise that SetDefaultClocks will go
    // through.
    if (!m_bUnofficialOverclockingEnabled)
        return 0;
    CCatalystInterface* pCatalyst = AllocateCatalystInterface();
    int nResult = pCatalyst->IsSetDefaultClocksSupported();
    delete pCatalyst;
    return nResult;
}

int CATIADLWrapper::IsCoreClockControlSupported()
{
    if (m_bUnofficialOverclockingEnabled)
        return 1;
    int nVersion = GetOverdriveVersion();
    // When the maximum clock setting is an offset the answer is 0, because an absolute clock
    // cannot be set. Such an adapter is controlled through OD8_SetCoreClockBoost instead.
    if (nVersion >= 8)
        return OD8_IsCoreClockBoostControlSupported() ? 0 : ((OD8_CAPS() & ATIADL_OD8_CAPS_GFXCLK_LIMITS) ? 1 : 0);
    if (nVersion == 7)
        return (int)m_dwODNClockControl;
    return 1;
}

int CATIADLWrapper::IsMemoryClockControlSupported()
{
    if (m_bUnofficialOverclockingEnabled)
        return 1;
    int nVersion = GetOverdriveVersion();
    // The memory clock has no offset variant on Overdrive 8 here, so the capability bit alone
    // decides.
    if (nVersion >= 8)
        return (OD8_CAPS() & kOD8CapsMemClockMax) ? 1 : 0;
    if (nVersion == 7)
        return (int)m_dwODNClockControl;
    return 1;
}

// -------------------------------------------------------------------------------------
// Overdrive 8 offsets
// -------------------------------------------------------------------------------------

void CATIADLWrapper::ClipOD8SetSetting(ADLOD8SetSetting* pSetting, int nSetting)
{
    DWORD dwAdapter = GetSelectedAdapter();
    // Only settings the record holds and the driver gave a range for.
    const ADLOD8SingleInitSetting* pCached =
        FindOD8CachedSetting(m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], nSetting);
    // A null record, a setting the driver did not list or a number past the table leaves the value
    // unclipped, without telling the caller.
    if (!pSetting || !pCached || nSetting >= ADL_OD8_COUNT)
        return;
    // The range is widened to take in the default, so restoring the default is never clipped:
    // limits 0 to 100 with default 120 accept up to 120. It also guarantees that the lower bound
    // does not exceed the upper one, which std::clamp requires.
    int nLower = std::min(pCached->minValue, pCached->defaultValue);
    int nUpper = std::max(pCached->maxValue, pCached->defaultValue);
    int& nValue = pSetting->od8SettingTable[nSetting].value;
    nValue = std::clamp(nValue, nLower, nUpper);
}

int CATIADLWrapper::OD8_IsCoreClockBoostControlSupported()
{
    if (GetOverdriveVersion() < 8)
        return 0;
    DWORD dwCaps = OD8_CAPS();
    // With a curve the core clock is set through the curve points, so the maximum clock is not
    // offered as an offset even if its range would fit.
    if (!(dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS) || (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE))
        return 0;
    // A negative minimum makes no sense for an absolute clock, so it is the sign that the setting
    // is an offset. A setting missing from the cache has minimum 0 and answers no.
    return OD8_CACHED(ATIADL_OD8_GFXCLK_FMAX).minValue < 0 ? 1 : 0;
}

int CATIADLWrapper::OD8_IsVoltageBoostControlSupported()
{
    if (GetOverdriveVersion() < 8 || !(OD8_CAPS() & ATIADL_OD8_CAPS_VOLTAGE_OFFSET))
        return 0;
    return OD8_CACHED(ATIADL_OD8_VOLTAGE_OFFSET).minValue < 0 ? 1 : 0;
}

int CATIADLWrapper::OD8_GetCoreClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    if (!OD8_IsCoreClockBoostControlSupported())
        return 0;
    // Scale 1000 because the driver's offset is in MHz and callers use kHz: a maximum of 200 is
    // reported as 200000.
    return GetOD8Offset(ADAPTER_TARGET(), OD8_CACHED(ATIADL_OD8_GFXCLK_FMAX), ATIADL_OD8_GFXCLK_FMAX, 1000, pCurrent,
                        pMin, pMax, pDefault);
}

int CATIADLWrapper::OD8_GetVoltageBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    if (!OD8_IsVoltageBoostControlSupported())
        return 0;
    return GetOD8Offset(ADAPTER_TARGET(), OD8_CACHED(ATIADL_OD8_VOLTAGE_OFFSET), ATIADL_OD8_VOLTAGE_OFFSET, 1, pCurrent,
                        pMin, pMax, pDefault);
}

int CATIADLWrapper::OD8_SetCoreClockBoost(LONG nBoost)
{
    if (!OD8_IsCoreClockBoostControlSupported())
        return 0;
    // The division cuts toward zero, so 25500 becomes 25 and -25500 becomes -25, and offsets
    // smaller than 1000 kHz become 0. The support check has already required the capability bit,
    // so bControl is nonzero here.
    return SetOD8Offset(*this, ADAPTER_TARGET(), m_bTuningControlOverride, OD8_CAPS() & ATIADL_OD8_CAPS_GFXCLK_LIMITS,
                        ATIADL_OD8_GFXCLK_FMAX, (int)(nBoost / 1000));
}

int CATIADLWrapper::OD8_SetVoltageBoost(LONG nBoost)
{
    if (!OD8_IsVoltageBoostControlSupported())
        return 0;
    // Millivolts go through unscaled. SetOD8Offset clips the value to the cached range before it
    // is applied.
    return SetOD8Offset(*this, ADAPTER_TARGET(), m_bTuningControlOverride, OD8_CAPS() & ATIADL_OD8_CAPS_VOLTAGE_OFFSET,
                        ATIADL_OD8_VOLTAGE_OFFSET, (int)nBoost);
}

// -------------------------------------------------------------------------------------
// Overdrive N offsets
// -------------------------------------------------------------------------------------

// The current and default levels of the system (bMemory 0) or memory clocks, read with the
// plain calls, and the top level with a clock in the current ones.
class CODNOffsetLevels
{
public:
    CODNOffsetLevels(DWORD dwLevels)
        : current(dwLevels, ADL_ODN_MODE_CURRENT),
          defaults(dwLevels, ADL_ODN_MODE_DEFAULT),
          m_dwLevels(dwLevels)
    {
    }
    // The level found; -1 when either read fails or no level has a clock.
    LONG Read(const ADL_TARGET& target, int bMemory)
    {
        // The zero count is tested first, so that no driver call is made with an empty record.
        // Both reads must succeed, since an offset needs the current and the default clock.
        if (!m_dwLevels || !target.Call(ODN_PLAIN_FORM::Get(bMemory), current.Get()) ||
            !target.Call(ODN_PLAIN_FORM::Get(bMemory), defaults.Get()))
            return -1;
        return FindLevelWithClock(current.Get(), (LONG)m_dwLevels - 1);
    }

    // Public because SetODNClockBoost edits the current levels in place and sends the same record
    // back to the driver.
    CODNLevels current;
    CODNLevels defaults;

private:
    DWORD m_dwLevels;
};

// The offset of the top level with a clock against its default clock, and the offset range
// that the cached clock range allows (kHz).
static int GetODNClockBoost(const ADL_TARGET& target, DWORD dwLevels, int bMemory, const ADLODNParameterRange& range,
                            LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    CODNOffsetLevels levels(dwLevels);
    LONG i = levels.Read(target, bMemory);
    if (i < 0)
        return 0;
    // Widened to 64 bits so that the subtractions below cannot overflow. With default 130000,
    // current 135000 and a range maximum of 200000, the offset is 50000 kHz and the largest one
    // 700000 kHz.
    long long nDefault = levels.defaults.Get()->aLevels[i].iClock;
    SetIf(pCurrent, ScaledReading(levels.current.Get()->aLevels[i].iClock - nDefault, 10));
    SetIf(pMin, ScaledReading(range.iMin - nDefault, 10));
    SetIf(pMax, ScaledReading(range.iMax - nDefault, 10));
    // Offsets are measured from the default clock, so the default offset is 0 by definition.
    SetIf(pDefault, (LONG)0);
    return 1;
}

// Every enabled level from the top level with a clock down runs at its default clock plus
// the offset (kHz, truncated to 10 kHz), within the cached clock range.
static int SetODNClockBoost(const ADL_TARGET& target, DWORD dwLevels, int bMemory, const ADLODNParameterRange& range,
                            LONG nBoost)
{
    CODNOffsetLevels levels(dwLevels);
    LONG i = levels.Read(target, bMemory);
    if (i < 0)
        return 0;
    // Brings the offset to the driver's 10 kHz units: 50005 becomes 5000.
    long long nOffset = nBoost / 10;
    // Levels above i have no clock in the current record and go back as they were read.
    for (LONG j = i; j >= 0; j--)
    {
        ADLODNPerformanceLevel& level = levels.current.Get()->aLevels[j];
        if (!level.iEnabled)
            continue;
        // Each level starts from its own default and not from its current clock, so applying the
        // same offset twice gives the same result instead of adding up.
        long long nClock = levels.defaults.Get()->aLevels[j].iClock + nOffset;
        // The clock is held to the range while still in 64 bits. Default 130000 plus 5000 gives
        // 135000, and with a range maximum of 134000 the level gets 134000. Levels near a limit
        // can thus move by less than the offset.
        level.iClock = nClock < range.iMin ? range.iMin : nClock > range.iMax ? range.iMax : (int)nClock;
    }
    levels.current.Get()->iMode = ADL_ODN_MODE_MANUAL;
    return target.Call(ODN_PLAIN_FORM::Set(bMemory), levels.current.Get());
}

// The level count of the Overdrive N offsets: 0 below generation 7.
#define ODN_OFFSET_LEVELS() (GetOverdriveVersion() >= 7 ? GetPerfLevelsNum() : 0)

int CATIADLWrapper::ODN_GetCoreClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    // The plain capabilities supply the range because the offset levels are read and written with
    // the plain calls. Below version 7 the level count is 0, the read gives -1 and the method
    // returns 0.
    return GetODNClockBoost(ADAPTER_TARGET(), ODN_OFFSET_LEVELS(), 0,
                            m_odnCaps[GetSelectedAdapter()].sEngineClockRange, pCurrent, pMin, pMax, pDefault);
}

int CATIADLWrapper::ODN_GetMemoryClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    return GetODNClockBoost(ADAPTER_TARGET(), ODN_OFFSET_LEVELS(), 1,
                            m_odnCaps[GetSelectedAdapter()].sMemoryClockRange, pCurrent, pMin, pMax, pDefault);
}

int CATIADLWrapper::ODN_SetCoreClockBoost(LONG nBoost)
{
    return SetODNClockBoost(ADAPTER_TARGET(), ODN_OFFSET_LEVELS(), 0,
                            m_odnCaps[GetSelectedAdapter()].sEngineClockRange, nBoost);
}

int CATIADLWrapper::ODN_SetMemoryClockBoost(LONG nBoost)
{
    return SetODNClockBoost(ADAPTER_TARGET(), ODN_OFFSET_LEVELS(), 1,
                            m_odnCaps[GetSelectedAdapter()].sMemoryClockRange, nBoost);
}

// -------------------------------------------------------------------------------------
// Core voltage and its offset
// -------------------------------------------------------------------------------------

// One field of the core voltage offset (mV): the Overdrive 8 offset from generation 8 on
// when it reads, else the Overdrive 6 one (driver units / 1000); none below generation 6.
enum VOLTAGE_BOOST_FIELD
{
    VOLTAGE_BOOST_CURRENT,  // in the order of OD8_GetVoltageBoost's outputs
    VOLTAGE_BOOST_MIN,
    VOLTAGE_BOOST_MAX,
    VOLTAGE_BOOST_DEFAULT
};

static int GetVoltageBoostField(CATIADLWrapper& wrapper, CATIADLInterface& adl, int nAdapterIndex,
                                VOLTAGE_BOOST_FIELD field, LONG* pBoost)
{
    int nVersion = wrapper.GetOverdriveVersion();
    if (nVersion < 6)
        return 0;
    // Filled in the order of VOLTAGE_BOOST_FIELD, since the field value is used directly as the
    // index below.
    LONG od8[4] = {0, 0, 0, 0};
    // Not a final answer for version 8: when the adapter has no Overdrive 8 voltage offset or its
    // read fails, the Overdrive 6 calls below are tried.
    if (nVersion >= 8 && wrapper.OD8_GetVoltageBoost(&od8[0], &od8[1], &od8[2], &od8[3]))
    {
        SetIf(pBoost, od8[field]);
        return 1;
    }
    // One driver call returns both the current and the default value. The limits come from a
    // different call, made further down.
    if (field == VOLTAGE_BOOST_CURRENT || field == VOLTAGE_BOOST_DEFAULT)
    {
        int nValue = 0;
        int nDefault = 0;
        if (adl.ADL_Overdrive6_VoltageControl_Get(nAdapterIndex, &nValue, &nDefault) != ADL_OK)
            return 0;
        // Whole millivolts, cut toward zero: 12500 gives 12 and -6250 gives -6.
        SetIf(pBoost, (LONG)((field == VOLTAGE_BOOST_CURRENT ? nValue : nDefault) / 1000));
        return 1;
    }
    ADLOD6VoltageControlInfo info;
    memset(&info, 0, sizeof(info));
    if (adl.ADL_Overdrive6_VoltageControlInfo_Get(nAdapterIndex, &info) != ADL_OK)
        return 0;
    SetIf(pBoost, (LONG)((field == VOLTAGE_BOOST_MIN ? info.iMinValue : info.iMaxValue) / 1000));
    return 1;
}

int CATIADLWrapper::GetVoltageBoost(LONG* pBoost)
{
    return GetVoltageBoostField(*this, m_interface, ADAPTER_INDEX(), VOLTAGE_BOOST_CURRENT, pBoost);
}

int CATIADLWrapper::GetVoltageBoostDefault(LONG* pBoost)
{
    return GetVoltageBoostField(*this, m_interface, ADAPTER_INDEX(), VOLTAGE_BOOST_DEFAULT, pBoost);
}

int CATIADLWrapper::GetVoltageBoostMin(LONG* pBoost)
{
    return GetVoltageBoostField(*this, m_interface, ADAPTER_INDEX(), VOLTAGE_BOOST_MIN, pBoost);
}

int CATIADLWrapper::GetVoltageBoostMax(LONG* pBoost)
{
    return GetVoltageBoostField(*this, m_interface, ADAPTER_INDEX(), VOLTAGE_BOOST_MAX, pBoost);
}

int CATIADLWrapper::IsVoltageBoostControlSupported()
{
    int nVersion = GetOverdriveVersion();
    if (nVersion >= 8)
        return OD8_IsVoltageBoostControlSupported();
    if (nVersion < 6)
        return 0;
    LONG nBoost = 0;
    // For versions 6 and 7 a successful read is the test for support. The value itself is not
    // used.
    return GetVoltageBoost(&nBoost);
}

int CATIADLWrapper::SetVoltageBoost(LONG nBoost)
{
    int nVersion = GetOverdriveVersion();
    // Versions from 8 on end here with the result of the Overdrive 8 write. The Overdrive 6 calls
    // that serve as a fallback when reading are not tried when writing.
    if (nVersion >= 8)
        return OD8_SetVoltageBoost(nBoost);
    if (nVersion < 6)
    {
        OnSetHwSettings();
        return 0;
    }
    // Multiplied in 64 bits and held to the 32-bit range before the cast: a request of 3000000 mV
    // would be 3000000000 driver units and becomes 2147483647.
    long long nDriverUnits = std::clamp((long long)nBoost * 1000, -0x7FFFFFFFLL, 0x7FFFFFFFLL);
    int nResult = m_interface.ADL_Overdrive6_VoltageControl_Set(ADAPTER_INDEX(),
                                                                 (int)FindClosestVoltageBoost((LONG)nDriverUnits)) ==
                          ADL_OK
                      ? 1
                      : 0;
    OnSetHwSettings();
    return nResult;
}

// Takes and returns driver units of 1/1000 mV, so callers convert first. When the range cannot be
// read the result is 0, which SetVoltageBoost then writes as an offset of zero.
LONG CATIADLWrapper::FindClosestVoltageBoost(LONG nBoost)
{
    ADLOD6VoltageControlInfo info;
    memset(&info, 0, sizeof(info));
    if (m_interface.ADL_Overdrive6_VoltageControlInfo_Get(ADAPTER_INDEX(), &info) != ADL_OK)
        return 0;
    // Without a step there is no settable value to round to.
    if (info.iStepValue <= 0)
        return 0;
    long long nValue = nBoost;
    // The range limits apply before the rounding to a step.
    if (nValue < info.iMinValue)
        nValue = info.iMinValue;
    if (nValue > info.iMaxValue)
        nValue = info.iMaxValue;
    // Steps are counted from zero here, unlike in ClosestInRange, so an offset of 0 stays 0. With
    // step 6250, a value of 10000 rounds up to 12500 and -10000 rounds up to -6250.
    return (LONG)CeilToStep(nValue, info.iStepValue);
}

DWORD CATIADLWrapper::FindClosestVoltage(DWORD dwVoltage)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    if (nVersion == 8)
    {
        DWORD dwCaps = OD8_CAPS();
        int nSetting = (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE) ? kOD8GfxCurveVoltage3
                       : (dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET) ? ATIADL_OD8_VOLTAGE_OFFSET
                                                          : -1;
        // Without a curve or voltage setting the code goes on to the Overdrive 5 parameters at the
        // end of the method.
        if (nSetting >= 0)
        {
            // The Overdrive 8 value is held to the cached range without rounding to a step.
            ADLOD8SingleInitSetting cached = OD8_CACHED(nSetting);
            long long nValue = dwVoltage;
            if (nValue < cached.minValue)
                nValue = cached.minValue;
            if (nValue > cached.maxValue)
                nValue = cached.maxValue;
            return (DWORD)nValue;
        }
    }
    else if (nVersion == 7)
    {
        const ADLODNParameterRange* pVddc = m_bODNCapsX2Valid[dwAdapter] ? &m_odnCapsX2[dwAdapter].svddcRange
                                            : m_bODNCapsValid[dwAdapter] ? &m_odnCaps[dwAdapter].svddcRange
                                                                         : NULL;
        // No capabilities means no known range, and 0 tells the caller that there is no settable
        // voltage.
        if (!pVddc)
            return 0;
        return ClosestInRange(dwVoltage, pVddc->iMin, pVddc->iMax, pVddc->iStep);
    }
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    params.iSize = sizeof(params);
    if (m_interface.ADL_Overdrive5_ODParameters_Get(ADAPTER_INDEX(), &params) != ADL_OK)
        return 0;
    // A failed parameter call and an absent range both end in 0, so the caller cannot tell them
    // apart.
    return ClosestInRange(dwVoltage, params.sVddc.iMin, params.sVddc.iMax, params.sVddc.iStep);
}

// -------------------------------------------------------------------------------------
// Current clocks, voltage and activity
// -------------------------------------------------------------------------------------

int CATIADLWrapper::GetCurrentActivity(DWORD* pCoreClock, DWORD* pMemoryClock, DWORD* pVoltage, DWORD* pActivity)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    int nAdapterIndex = ADAPTER_INDEX();
    if (nVersion >= 8 && m_bPMLogValid[dwAdapter])
    {
        // Fetches a fresh set of sensor readings, which the GetPMLogSensorData calls below then
        // pick from. Without it they would have earlier data to work on.
        RetreivePMLogData();
        DWORD dwValue = 0;
        // Each sensor is optional. One that gives no reading leaves its output untouched, and the
        // method still returns 1.
        if (GetPMLogSensorData(ATIADL_PMLOG_CLK_GFXCLK, &dwValue))
            SetIf(pCoreClock, dwValue * 1000);
        if (GetPMLogSensorData(ATIADL_PMLOG_CLK_MEMCLK, &dwValue))
            SetIf(pMemoryClock, dwValue * 1000);
        // A reading of 0 is reported as 1, which keeps it apart from the 0 that the Overdrive N
        // and 6 branches below give for a voltage they do not supply.
        if (GetPMLogSensorData(ATIADL_PMLOG_GFX_VOLTAGE, &dwValue))
            SetIf(pVoltage, dwValue ? dwValue : 1);
        if (GetPMLogSensorData(ATIADL_PMLOG_INFO_ACTIVITY_GFX, &dwValue))
            SetIf(pActivity, dwValue);
        return 1;
    }

    // Blocks the calling thread before the driver is queried. The sensor log branch above has
    // already returned and is not delayed.
    if (m_dwActivityMonitoringDelay)
        Sleep(m_dwActivityMonitoringDelay);

    // The queries run from newest to oldest. A failed call falls through to the next one, so a
    // version 7 adapter may still be answered by the Overdrive 6 or Overdrive 5 call.
    if (nVersion >= 7)
    {
        ADLODNPerformanceStatus status;
        memset(&status, 0, sizeof(status));
        if (m_interface.ADL2_OverdriveN_PerformanceStatus_Get(m_hADL2Context, nAdapterIndex, &status) == ADL_OK)
        {
            SetIf(pCoreClock, (DWORD)status.iCoreClock * 10);
            SetIf(pMemoryClock, (DWORD)status.iMemoryClock * 10);
            // The voltage is given as 0 because this branch does not supply one.
            SetIf(pVoltage, (DWORD)0);
            SetIf(pActivity, (DWORD)status.iGPUActivityPercent);
            return 1;
        }
    }
    if (nVersion >= 6)
    {
        ADLOD6CurrentStatus status;
        memset(&status, 0, sizeof(status));
        if (m_interface.ADL_Overdrive6_CurrentStatus_Get(nAdapterIndex, &status) == ADL_OK)
        {
            SetIf(pCoreClock, (DWORD)status.iEngineClock * 10);
            SetIf(pMemoryClock, (DWORD)status.iMemoryClock * 10);
            SetIf(pVoltage, (DWORD)0);
            SetIf(pActivity, (DWORD)status.iActivityPercent);
            return 1;
        }
    }
    ADLPMActivity activity;
    memset(&activity, 0, sizeof(activity));
    activity.iSize = sizeof(activity);
    if (m_interface.ADL_Overdrive5_CurrentActivity_Get(nAdapterIndex, &activity) != ADL_OK)
        return 0;
    SetIf(pCoreClock, (DWORD)activity.iEngineClock * 10);
    SetIf(pMemoryClock, (DWORD)activity.iMemoryClock * 10);
    // Of the three fallback queries this is the one that passes on a voltage.
    SetIf(pVoltage, (DWORD)activity.iVddc);
    SetIf(pActivity, (DWORD)activity.iActivityPercent);
    return 1;
}

int CATIADLWrapper::IsActivityReportingSupported()
{
    int nVersion = GetOverdriveVersion();
    if (nVersion >= 7)
        return 1;
    if (nVersion == 6)
    {
        ADLOD6Capabilities caps;
        memset(&caps, 0, sizeof(caps));
        if (m_interface.ADL_Overdrive6_Capabilities_Get(ADAPTER_INDEX(), &caps) != ADL_OK)
            return 0;
        // Turns the capability bit into 1 or 0. The Overdrive 5 answer below is handed on exactly
        // as the driver gave it.
        return (caps.iCapabilities & kOD6CapsActivity) ? 1 : 0;
    }
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    params.iSize = sizeof(params);
    if (m_interface.ADL_Overdrive5_ODParameters_Get(ADAPTER_INDEX(), &params) != ADL_OK)
        return 0;
    return params.iActivityReportingSupported;
}

DWORD CATIADLWrapper::GetFbUsage()
{
    if (GetOverdriveVersion() >= 8 && m_bPMLogValid[GetSelectedAdapter()])
    {
        RetreivePMLogData();
        DWORD dwValue = 0;
        // The same refresh and read order as in GetCurrentActivity. Without a reading the method
        // falls to 0xFFFFFFFF, which callers must treat as no value and not as a usage figure.
        if (GetPMLogSensorData(ATIADL_PMLOG_INFO_ACTIVITY_MEM, &dwValue))
            return dwValue;
    }
    return 0xFFFFFFFF;
}

int CATIADLWrapper::GetCurrentVoltage(DWORD* /*pVoltage*/)
{
    // The output is not written, in line with IsVoltageReportingSupported, which also answers 0.
    // Voltage readings come from GetCurrentActivity.
    return 0;
}

int CATIADLWrapper::IsVoltageReportingSupported()
{
    return 0;
}

// -------------------------------------------------------------------------------------
// Private driver escapes
// -------------------------------------------------------------------------------------

CCatalystInterface* CATIADLWrapper::AllocateCatalystInterface()
{
    // Builds a new escape object for the selected adapter. The caller owns it and must delete it
    // on every path, as the methods of this class do.
    DWORD dwAdapter = GetSelectedAdapter();
    int bVistaOrLater = g_osVersion.IsWindowsVistaOrLater();
    const char* pszName = m_adapterInfo[dwAdapter].strDisplayName;
    if (bVistaOrLater)
    {
        // From Vista on the display name of the master adapter is used, with this general name
        // kept when FindMasterAdapter returns no valid slot. Earlier systems use the name of the
        // selected adapter itself.
        pszName = "DISPLAY";
        DWORD dwMaster = FindMasterAdapter();
        if (dwMaster < ATIADL_MAX_ADAPTERS)
            pszName = m_adapterInfo[dwMaster].strDisplayName;
    }
    // The driver's name need not end within its field.
    char szName[ADL_MAX_PATH + 1];
    // strncpy adds no terminator when the source fills the whole length. The buffer is one
    // character longer than the field, so the zero written below ends even a full-length name
    // without cutting it.
    strncpy(szName, pszName, ADL_MAX_PATH);
    szName[ADL_MAX_PATH] = 0;

    const AdapterInfo& info = m_adapterInfo[dwAdapter];
    // The name may be that of the master adapter, but bus, device and function come from the
    // selected one, so they identify the card actually meant.
    CCatalystInterface* pCatalyst = new CCatalystInterface(bVistaOrLater, 0x600, szName, (BYTE)info.iBusNumber,
                                                           (BYTE)info.iDeviceNumber, (BYTE)info.iFunctionNumber);
    // Both options are applied here, so each user of the object gets the wrapper's present
    // settings without having to set them.
    pCatalyst->EnablePowerPlay(m_bUnofficialOverclockingPowerPlay);
    pCatalyst->EnableDrvReset(m_bUnofficialOverclockingDrvReset);
    return pCatalyst;
}

int CATIADLWrapper::GetClockLimits(DWORD* pCoreClock, DWORD* pMemoryClock, const char* pszKey)
{
    // A null or empty key is refused before the escape object is created, so this return has
    // nothing to delete.
    if (!pszKey || !*pszKey)
        return 0;
    CCatalystInterface* pCatalyst = AllocateCatalystInterface();
    int nResult = pCatalyst->GetSoftPowerPlayTableClockLimits(pCoreClock, pMemoryClock, pszKey);
    delete pCatalyst;
    return nResult;
}

int CATIADLWrapper::SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock, const char* pszKey)
{
    if (!pszKey || !*pszKey)
        return 0;
    CCatalystInterface* pCatalyst = AllocateCatalystInterface();
    // The clocks and the key are passed on unchanged. Unlike SetPerfClocks, this method checks
    // neither accessibility nor the clock lock, and it does not call OnSetHwSettings.
    int nResult = pCatalyst->SetSoftPowerPlayTableClockLimits(dwCoreClock, dwMemoryClock, pszKey);
    delete pCatalyst;
    return nResult;
}
