// CHALImplementationNVAPI: the controls of one NVIDIA GPU - fans and firmware fan curves,
// the voltage/frequency curve, core voltage and its offset, power and thermal limits,
// power readings, the frame-rate limit, pixel clock and refresh rate, and the I2C road to
// the card's regulator and sensor chips. Every operation selects this GPU in the shared
// wrapper and restores the previous selection; fan and I2C calls run under the
// "Global\Access_NV_I2C" mutex, taken after the selection and released before it is
// restored.
#include "HALImplementationNVAPI.h"

#include "LowLevelHwInterface.h"
#include "NVAPIGpuSelection.h"
#include "NVAPIWrapper.h"
#include "NVI2CMutex.h"

namespace
{
// GetFanSpeed and GetFanSpeedRange are called with the fans written out one by one, and the
// class's caches hold four entries, so raising this number alone would not serve more fans.
const int MAX_FANS = 4;
// Has two uses in SetFanSpeed: sent to the wrapper it asks for automatic control, and received
// from a caller with bAuto 0 it means that the present speed is kept.
const DWORD FAN_SPEED_AUTO = 0xFFFFFFFF;

// Must hold before nFan indexes the caches or reaches ReadFanSpeedLimit, which does not check it
// again. It rejects -1, which SetFanSpeed accepts.
int IsServedFan(int nFan)
{
    return nFan >= 0 && nFan < MAX_FANS;
}

// Refills the percent and RPM caches of all four fans with one wrapper read (a value the
// wrapper does not give is dwEmpty); 0 when the read fails (the caches then stay as they
// were).
int RefreshFanSpeeds(CNVAPIWrapper* pWrapper, DWORD* pdwPercentCache, DWORD* pdwRpmCache, DWORD dwEmpty)
{
    DWORD dwPercent[MAX_FANS] = {dwEmpty, dwEmpty, dwEmpty, dwEmpty};
    DWORD dwRpm[MAX_FANS] = {dwEmpty, dwEmpty, dwEmpty, dwEmpty};
    if (!pWrapper->GetFanSpeed(&dwPercent[0], &dwRpm[0], &dwPercent[1], &dwRpm[1], &dwPercent[2], &dwRpm[2],
                               &dwPercent[3], &dwRpm[3]))
        return 0;
    // The caches are written only after the read succeeded. Both are replaced for all fans,
    // including values that nobody has taken yet, so percent and RPM come from the same moment.
    for (int i = 0; i < MAX_FANS; i++)
    {
        pdwPercentCache[i] = dwPercent[i];
        pdwRpmCache[i] = dwRpm[i];
    }
    return 1;
}

// The minimum (bMax 0) or maximum percent of a served fan from the range of all fans; the
// outputs start at 0, so a failed read gives 0.
DWORD ReadFanSpeedLimit(CNVAPIWrapper* pWrapper, int nFan, int bMax)
{
    DWORD dwMin[MAX_FANS] = {0, 0, 0, 0}, dwMax[MAX_FANS] = {0, 0, 0, 0};
    pWrapper->GetFanSpeedRange(&dwMin[0], &dwMax[0], &dwMin[1], &dwMax[1], &dwMin[2], &dwMax[2], &dwMin[3],
                               &dwMax[3]);
    return bMax ? dwMax[nFan] : dwMin[nFan];
}

// The minimum (bMax 0) or maximum core voltage in mV, 0 when the wrapper has no range.
DWORD ReadCoreVoltageLimit(CNVAPIWrapper* pWrapper, int bMax)
{
    DWORD dwValue = 0;
    // One bound is asked for and the other output is NULL, so dwValue can serve for either.
    if (!pWrapper->GetVoltageRange(NV_VOLTAGE_DOMAIN_CORE, bMax ? NULL : &dwValue, bMax ? &dwValue : NULL))
        return 0;
    return dwValue;
}

// Which output of a wrapper reading that hands out several is wanted; the wrapper skips
// the NULL outputs.
enum ReadingPart
{
    PART_CURRENT,
    PART_MIN,
    PART_MAX,
    PART_DEFAULT
};

// Gives the address of nValue to the wanted slot and NULL to the others, so one variable can be
// named in several slots without being overwritten. With wanted PART_MAX, the maximum slot gets
// &nValue and the minimum and default slots get NULL.
LONG* PartOutput(ReadingPart part, ReadingPart wanted, LONG& nValue)
{
    return part == wanted ? &nValue : NULL;
}

// One output of the P-state 2.0 core voltage offset (mV), 0 when it cannot be read.
LONG ReadPS20CoreVoltageBoost(CNVAPIWrapper* pWrapper, ReadingPart wanted)
{
    LONG nValue = 0;
    // The slots are matched by position: current, minimum, maximum, default. Exactly one of them
    // receives an address.
    if (!pWrapper->PS20_GetCoreVoltageBoost(PartOutput(PART_CURRENT, wanted, nValue),
                                            PartOutput(PART_MIN, wanted, nValue),
                                            PartOutput(PART_MAX, wanted, nValue),
                                            PartOutput(PART_DEFAULT, wanted, nValue)))
        return 0;
    return nValue;
}

// Power and thermal limits and power readings: the wrapper's value with this GPU selected,
// 0 without a wrapper or when the wrapper has no answer.
typedef int (CNVAPIWrapper::*LongReading)(LONG*);
// Pointers to member functions let one helper serve wrapper methods of the same signature, such as
// the power and thermal ranges. The outputs must come in the order minimum, maximum, default.
typedef int (CNVAPIWrapper::*LongRangeReading)(LONG*, LONG*, LONG*);

// The wrapper is tested before the selection and the member call, which both need it. A failed
// reading and a real 0 look the same to the caller; the support methods tell them apart.
LONG ReadLong(CNVAPIWrapper* pWrapper, DWORD dwGpu, LongReading pfnRead)
{
    if (!pWrapper)
        return 0;
    CNVAPIGpuSelection selection(pWrapper, dwGpu);
    LONG nValue = 0;
    if (!(pWrapper->*pfnRead)(&nValue))
        return 0;
    return nValue;
}

// The minimum, maximum or default of a range reading.
LONG ReadLongRange(CNVAPIWrapper* pWrapper, DWORD dwGpu, LongRangeReading pfnRead, ReadingPart wanted)
{
    if (!pWrapper)
        return 0;
    CNVAPIGpuSelection selection(pWrapper, dwGpu);
    LONG nValue = 0;
    // wanted must be the minimum, maximum or default. PART_CURRENT matches no slot here and would
    // give 0.
    if (!(pWrapper->*pfnRead)(PartOutput(PART_MIN, wanted, nValue), PartOutput(PART_MAX, wanted, nValue),
                              PartOutput(PART_DEFAULT, wanted, nValue)))
        return 0;
    return nValue;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Fans

DWORD CHALImplementationNVAPI::GetFanCount()
{
    if (!m_pWrapper)
        return 0;
    // The order of these two locals matters. C++ destroys locals in reverse, so the mutex is
    // released first; swapping the lines would hold the mutex around the change of selection as
    // well.
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->GetFanCount();
}

// Hands out each cached percent once and refills all fans when this fan's entry is used up.
// Polling fans 0 and 1 costs one read, and the RPM calls that follow use that read too. pdwSpeed
// may be NULL, but the reading is used up all the same.
int CHALImplementationNVAPI::GetFanSpeed(int nFan, DWORD* pdwSpeed)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    if (m_dwFanSpeed[nFan] == EMPTY_READING)
    {
        if (!RefreshFanSpeeds(m_pWrapper, m_dwFanSpeed, m_dwFanSpeedRPM, EMPTY_READING))
            return 0;
        // The read can succeed and still give nothing for this fan. For percent that is a failure,
        // unlike in GetFanSpeedRPM.
        if (m_dwFanSpeed[nFan] == EMPTY_READING)
            return 0;
    }
    DWORD dwValue = TakeReading(m_dwFanSpeed[nFan], EMPTY_READING);
    if (pdwSpeed)
        *pdwSpeed = dwValue;
    return 1;
}

// Shares its refill with GetFanSpeed, so a refresh here replaces the percent cache too. When 1 is
// returned for a fan without an RPM value, *pdwRPM is not written; a caller has to preset it to
// recognise that case.
int CHALImplementationNVAPI::GetFanSpeedRPM(int nFan, DWORD* pdwRPM)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    if (m_dwFanSpeedRPM[nFan] == EMPTY_READING)
    {
        if (!RefreshFanSpeeds(m_pWrapper, m_dwFanSpeed, m_dwFanSpeedRPM, EMPTY_READING))
            return 0;
        // A fan without a tachometer answer: success, nothing to hand out.
        if (m_dwFanSpeedRPM[nFan] == EMPTY_READING)
            return 1;
    }
    DWORD dwValue = TakeReading(m_dwFanSpeedRPM[nFan], EMPTY_READING);
    if (pdwRPM)
        *pdwRPM = dwValue;
    return 1;
}

// 0 can be a real minimum, but also a fan number outside the range, a missing wrapper or a failed
// read. Nothing is cached, so each call reads the driver.
DWORD CHALImplementationNVAPI::GetFanSpeedMin(int nFan)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return ReadFanSpeedLimit(m_pWrapper, nFan, 0);
}

DWORD CHALImplementationNVAPI::GetFanSpeedMax(int nFan)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return ReadFanSpeedLimit(m_pWrapper, nFan, 1);
}

// bAuto wins over dwSpeed, FAN_SPEED_AUTO without bAuto keeps the present speed, and other values
// set a fixed speed. nFan is limited to -1, 0 and 1 only for keeping the speed; in the other two
// cases it goes to the wrapper as given.
int CHALImplementationNVAPI::SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed, int /*nFlag*/)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    if (bAuto)
        return m_pWrapper->SetFanSpeed(nFan, FAN_SPEED_AUTO);
    if (dwSpeed == FAN_SPEED_AUTO)
    {
        // Keep the current speed, under manual control.
        if (nFan < -1 || nFan > 1)
            return 0;
        // Read directly rather than through m_dwFanSpeed, so the speed is up to date and the
        // cached readings stay for GetFanSpeed.
        DWORD dwPercent[MAX_FANS] = {EMPTY_READING, EMPTY_READING, EMPTY_READING, EMPTY_READING};
        if (!m_pWrapper->GetFanSpeed(&dwPercent[0], NULL, &dwPercent[1], NULL, &dwPercent[2], NULL, &dwPercent[3],
                                     NULL))
            return 0;
        // -1 and 0 both take the percent of fan 0. If fan 0 runs at 45 and fan 1 at 60, nFan -1
        // goes on with 45 and nFan 1 with 60.
        dwSpeed = dwPercent[nFan == 1 ? 1 : 0];
        // Without a reading there is no speed to keep, and the marker must not be sent on as if it
        // were one.
        if (dwSpeed == EMPTY_READING)
            return 0;
    }
    return m_pWrapper->SetFanSpeed(nFan, dwSpeed);
}

// Answers 1 for any fan number without asking the driver, so it says nothing about whether the fan
// exists.
int CHALImplementationNVAPI::IsAutoFanControlSupported(int /*nFan*/)
{
    return 1;
}

int CHALImplementationNVAPI::IsAutoFanControlEnabled(int nFan)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->IsAutoFanSpeed(nFan);
}

// A fan counts as controllable when its percent can be read. The probe uses up the cached percent,
// so the next GetFanSpeed for this fan refreshes the cache.
int CHALImplementationNVAPI::IsFanControlSupported(int nFan)
{
    return GetFanSpeed(nFan, NULL);
}

int CHALImplementationNVAPI::IsFirmwareFanSpeedCurveSupported(int nFan)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->FanCurve_IsSupported(nFan);
}

// The fan number is checked here, while pCurve and nArg go to the wrapper as given.
// GetFirmwareFanSpeedCurve and SetFirmwareFanSpeedCurve pass nArg in the same place.
int CHALImplementationNVAPI::GetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->FanCurve_GetCurve(nFan, pCurve, nArg);
}

int CHALImplementationNVAPI::SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg)
{
    if (!m_pWrapper || !IsServedFan(nFan))
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->FanCurve_SetCurve(nFan, pCurve, nArg);
}

int CHALImplementationNVAPI::IsFanControlAffectedBySetClocks()
{
    return 0;
}

// ---------------------------------------------------------------------------------------
// Voltage/frequency curve

int CHALImplementationNVAPI::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // Tested under the same selection as the read that follows, so both concern the same GPU. A
    // GPU without a curve returns 0 before pDesc is used.
    if (!m_pWrapper->VFCurve_IsSupported())
        return 0;
    return m_pWrapper->VFCurve_GetCurve(pDesc);
}

// Needs curve support, as the read does, so nothing is written on a GPU that keeps its offsets in
// P-state 0.
int CHALImplementationNVAPI::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (!m_pWrapper->VFCurve_IsSupported())
        return 0;
    return m_pWrapper->VFCurve_SetCurve(pDesc);
}

// ---------------------------------------------------------------------------------------
// Core voltage through the driver

int CHALImplementationNVAPI::VDDC_IsVoltageControlSupported()
{
    if (!m_pWrapper)
        return 0;
    {
        // P-state 2.0 GPUs are steered with the voltage offset methods instead of an absolute
        // voltage, so they return 0 here. The block ends this selection before VDDC_GetVoltage
        // makes its own.
        CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
        if (m_pWrapper->PS20_IsSupported())
            return 0;
    }
    return VDDC_GetVoltage() > 0;
}

// Gives the voltage held in P-state 0's settings; the live voltage comes from
// VDDC_GetCurrentVoltage. The NULL outputs are values not wanted here.
DWORD CHALImplementationNVAPI::VDDC_GetVoltage()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    DWORD dwVoltage = 0;
    if (!m_pWrapper->GetPstate(0, NULL, NULL, NULL, &dwVoltage, 0))
        return 0;
    return dwVoltage;
}

// Makes the same P-state 0 read as VDDC_GetVoltage, with a last argument of 1 to ask for the
// default.
DWORD CHALImplementationNVAPI::VDDC_GetDefaultVoltage()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    DWORD dwVoltage = 0;
    if (!m_pWrapper->GetPstate(0, NULL, NULL, NULL, &dwVoltage, 1))
        return 0;
    return dwVoltage;
}

// Returns nothing, and the voltage that is set may differ from the one requested; VDDC_GetVoltage
// shows the outcome.
void CHALImplementationNVAPI::VDDC_SetVoltage(DWORD dwVoltage)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // P-state 0's core voltage becomes the nearest voltage the GPU offers.
    m_pWrapper->SetPstate(0, 0, 0, 0, dwVoltage);
}

// There is no separate capability query: a live voltage of 0, which a missing wrapper also gives,
// counts as unsupported.
int CHALImplementationNVAPI::VDDC_IsVoltageReportingSupported()
{
    return VDDC_GetCurrentVoltage() > 0;
}

DWORD CHALImplementationNVAPI::VDDC_GetCurrentVoltage()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetCurrentVoltage();
}

// This bound is for the absolute voltage of VDDC_SetVoltage. The offset has its own bounds in
// VDDC_GetVoltageBoostMin and VDDC_GetVoltageBoostMax.
DWORD CHALImplementationNVAPI::VDDC_GetVoltageMin()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreVoltageLimit(m_pWrapper, 0);
}

DWORD CHALImplementationNVAPI::VDDC_GetVoltageMax()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return ReadCoreVoltageLimit(m_pWrapper, 1);
}

// The result is 1 for percent and 0 for mV, and also 0 without a wrapper. The other voltage boost
// methods make the same curve test, so value and unit agree; a change to the test must be made in
// all of them.
DWORD CHALImplementationNVAPI::VDDC_GetVoltageBoostUnits()
{
    // Curve GPUs take the core voltage offset in percent, the others in mV.
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->VFCurve_IsSupported() ? 1 : 0;
}

// With a NULL output, reading the voltage rail control is a pure probe. The curve test comes
// first, so a GPU that reports both a curve and P-state 2.0 is steered through the rail.
int CHALImplementationNVAPI::VDDC_IsVoltageBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return m_pWrapper->ClientVoltageRail_GetControl(NULL);
    return m_pWrapper->PS20_IsSupported();
}

LONG CHALImplementationNVAPI::VDDC_GetVoltageBoost()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    LONG nBoost = 0;
    if (m_pWrapper->VFCurve_IsSupported())
    {
        // A failed read gives 0, the same as no offset.
        if (!m_pWrapper->ClientVoltageRail_GetControl(&nBoost))
            return 0;
        return nBoost;
    }
    return ReadPS20CoreVoltageBoost(m_pWrapper, PART_CURRENT);
}

// The value must be in the unit that VDDC_GetVoltageBoostUnits reports: 50 means 50 percent on a
// curve GPU and 50 mV on the others.
void CHALImplementationNVAPI::VDDC_SetVoltageBoost(LONG nVoltageBoost)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        m_pWrapper->ClientVoltageRail_SetControl(nVoltageBoost);
    else
        m_pWrapper->PS20_SetCoreVoltageBoost(nVoltageBoost);
}

// On a curve GPU the range is fixed at 0 to 100 percent and not read from the driver, so the
// offset there can only raise the voltage. Other GPUs give their own minimum.
LONG CHALImplementationNVAPI::VDDC_GetVoltageBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return 0;
    return ReadPS20CoreVoltageBoost(m_pWrapper, PART_MIN);
}

LONG CHALImplementationNVAPI::VDDC_GetVoltageBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return 100;
    return ReadPS20CoreVoltageBoost(m_pWrapper, PART_MAX);
}

// Writing this value through VDDC_SetVoltageBoost is the way back to the default, since
// VDDC_RestoreDefaults does nothing.
LONG CHALImplementationNVAPI::VDDC_GetDefaultVoltageBoost()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return 0;
    return ReadPS20CoreVoltageBoost(m_pWrapper, PART_DEFAULT);
}

int CHALImplementationNVAPI::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CHALImplementationNVAPI::VDDC_RestoreDefaults()
{
}

// ---------------------------------------------------------------------------------------
// Power and thermal limits (percent; degrees C, 0x20000 = priority, 0x10000 in the
// default = priority supported)

int CHALImplementationNVAPI::IsPowerLimitControlSupported()
{
    // ReadLongRange turns a missing wrapper and a failed read into 0, so this one comparison
    // covers both as well as a range without a maximum.
    return GetPowerLimitMax() > 0;
}

LONG CHALImplementationNVAPI::GetPowerLimit()
{
    return ReadLong(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetPowerControl);
}

// The minimum, maximum and default each make their own range call, so fetching all three reads the
// driver three times.
LONG CHALImplementationNVAPI::GetPowerLimitMin()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetPowerControlRange, PART_MIN);
}

LONG CHALImplementationNVAPI::GetPowerLimitMax()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetPowerControlRange, PART_MAX);
}

LONG CHALImplementationNVAPI::GetDefaultPowerLimit()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetPowerControlRange, PART_DEFAULT);
}

// The value goes to the wrapper as given, without a comparison with the range above. Nothing is
// returned; GetPowerLimit shows what took effect.
void CHALImplementationNVAPI::SetPowerLimit(LONG nPowerLimit)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    m_pWrapper->SetPowerControl(nPowerLimit);
}

int CHALImplementationNVAPI::IsThermalLimitControlSupported()
{
    return GetThermalLimitMax() > 0;
}

// The flag bits come back with the temperature: 0x20053 is 0x53, or 83 degrees, with priority set.
// A caller that wants degrees alone has to mask them out.
LONG CHALImplementationNVAPI::GetThermalLimit()
{
    return ReadLong(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetThermalControl);
}

LONG CHALImplementationNVAPI::GetThermalLimitMin()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetThermalControlRange, PART_MIN);
}

LONG CHALImplementationNVAPI::GetThermalLimitMax()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetThermalControlRange, PART_MAX);
}

// The flag here has another meaning than in GetThermalLimit: 0x10053 is a default of 83 degrees on
// a GPU that supports priority.
LONG CHALImplementationNVAPI::GetDefaultThermalLimit()
{
    return ReadLongRange(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetThermalControlRange, PART_DEFAULT);
}

// Takes the same packed form that GetThermalLimit returns, so 83 degrees with priority is 83 |
// 0x20000 = 0x20053. Passing 83 alone leaves the priority bit clear.
void CHALImplementationNVAPI::SetThermalLimit(LONG nThermalLimit)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    m_pWrapper->SetThermalControl(nThermalLimit);
}

// ---------------------------------------------------------------------------------------
// Power readings

int CHALImplementationNVAPI::IsRelPowerReportingSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // With a NULL output only the success of the reading counts, so a GPU that draws 0 at the
    // moment still counts as supported.
    return m_pWrapper->GetRelPower(NULL);
}

int CHALImplementationNVAPI::IsAbsPowerReportingSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetAbsPower(NULL);
}

// 0 can mean that no reading was available; IsRelPowerReportingSupported tells that apart from a
// real 0.
LONG CHALImplementationNVAPI::GetCurrentRelPower()
{
    return ReadLong(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetRelPower);
}

LONG CHALImplementationNVAPI::GetCurrentAbsPower()
{
    return ReadLong(m_pWrapper, m_dwGpu, &CNVAPIWrapper::GetAbsPower);
}

// ---------------------------------------------------------------------------------------
// Frame-rate limit, pixel clock and refresh rate

int CHALImplementationNVAPI::IsFramerateLimitControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsFramerateLimitControlSupported();
}

// 0 is also the answer without a wrapper, so IsFramerateLimitControlSupported should be asked
// before the value is interpreted.
DWORD CHALImplementationNVAPI::GetFramerateLimit()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetFramerateLimit();
}

void CHALImplementationNVAPI::SetFramerateLimit(DWORD dwFramerateLimit)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    m_pWrapper->SetFramerateLimit(dwFramerateLimit);
}

// Support is judged per display, by whether its pixel clock reads as more than 0, so one display
// of a GPU can offer the control and another not.
int CHALImplementationNVAPI::IsPixelClockControlSupported(DWORD dwDisplay)
{
    return GetPixelClock(dwDisplay) > 0;
}

DWORD CHALImplementationNVAPI::GetPixelClock(DWORD dwDisplay)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetPixelClock(dwDisplay, 0);
}

// The last argument of the wrapper call picks the clock: 1 for the default here, 0 for the present
// one in GetPixelClock.
DWORD CHALImplementationNVAPI::GetDefaultPixelClock(DWORD dwDisplay)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetPixelClock(dwDisplay, 1);
}

int CHALImplementationNVAPI::SetPixelClock(DWORD dwDisplay, DWORD dwPixelClock)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->SetPixelClock(dwDisplay, dwPixelClock);
}

// The pixel clock is an argument, so a caller can ask for the refresh rate of a clock that is not
// set.
DWORD CHALImplementationNVAPI::CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->CalcRefreshRate(dwDisplay, dwPixelClock);
}

// ---------------------------------------------------------------------------------------
// I2C for the card's chips. With the low-level switch on and a low-level hardware
// interface, reads and writes go to that interface (without selection or mutex) and
// write-and-read is not offered.

int CHALImplementationNVAPI::I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    // Both conditions are needed: with the switch on but no interface, the call falls through to
    // the wrapper. The interface takes the bus number last, whereas this method and the wrapper
    // take it first.
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CRead(bAddress, bRegister, pBuffer, dwLength, m_pHwInterface->I2CGetReadSpeed(),
                                       bBus);
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // The mutex covers one transfer. Another holder of it can get in between two calls, so a write
    // followed by a read of the same chip belongs in I2CWriteAndRead.
    CNVI2CMutex mutex;
    return m_pWrapper->I2CRead(bBus, bAddress, bRegister, pBuffer, dwLength);
}

int CHALImplementationNVAPI::I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CWrite(bAddress, bRegister, pBuffer, dwLength, m_pHwInterface->I2CGetReadSpeed(),
                                        bBus);
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->I2CWrite(bBus, bAddress, bRegister, pBuffer, dwLength);
}

// Runs both transfers under one mutex hold. Unlike I2CRead and I2CWrite, it returns 0 as soon as
// the low-level switch is on, even when no low-level interface is present, so a caller must be
// able to do without it.
int CHALImplementationNVAPI::I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn,
                                             DWORD dwInLength)
{
    if (m_bLowLevelI2CAccess || !m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CNVI2CMutex mutex;
    return m_pWrapper->I2CWriteAndRead(bBus, bAddress, pOut, dwOutLength, pIn, dwInLength);
}

// Takes the same road as the reads and writes, so the bus number fits the interface that will
// carry them. A number kept from before the low-level switch changed has to be fetched again.
DWORD CHALImplementationNVAPI::I2CGetBusNum()
{
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CGetBusNum();
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->I2CGetBusNum();
}
