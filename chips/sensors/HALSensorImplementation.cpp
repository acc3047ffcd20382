/*
 * Base behaviour of a sensor chip driver: it locates the chip on the owner's I2C buses, reads its
 * registers, and evaluates a formula over the chip's variables to one float. The owner and the
 * filter must be set before DetectionScan, which tries the cached position first, then scans, and
 * caches what it finds. ReadChip uses the bus and address stored that way. FLT_MAX marks a missing
 * value along the whole data path.
 */
#include "HALSensorImplementation.h"

#include <float.h>

#include "HALImplementation.h"
#include "chips/I2CDetectionFilter.h"

// The address range of a chip that may sit anywhere on the bus.
#define SENSOR_ADDRESS_COUNT 0x80

CHALSensorImplementation::CHALSensorImplementation()
    : m_pHALImplementation(NULL), m_dwTarget(0), m_nBus(0), m_nAddress(0)
{
    m_formulaTranslator.SetVariableProvider(this);
}

CHALSensorImplementation::~CHALSensorImplementation()
{
}

BOOL CHALSensorImplementation::GetVariable(const char* lpName, FORMULATRANSLATOR_VALUE_DESC* pValue)
{
    float fValue = GetVariableValue(lpName);
    // FLT_MAX becomes FALSE here, so a missing reading is not passed to the formula as a huge
    // number. pValue is left untouched in that case.
    if (fValue == FLT_MAX || !pValue)
        return FALSE;

    pValue->dwType = FORMULATRANSLATOR_VALUE_TYPE_FLOAT;
    pValue->fltValue = fValue;
    return TRUE;
}

void CHALSensorImplementation::SetHALImplementation(CHALImplementation* pHALImplementation)
{
    m_pHALImplementation = pHALImplementation;
}

CHALImplementation* CHALSensorImplementation::GetHALImplementation()
{
    return m_pHALImplementation;
}

void CHALSensorImplementation::SetTarget(DWORD dwTarget)
{
    m_dwTarget = dwTarget;
}

DWORD CHALSensorImplementation::GetTarget()
{
    return m_dwTarget;
}

CString CHALSensorImplementation::GetTargetName(int bLongName)
{
    static const char* const s_shortNames[SENSOR_KIND_COUNT] = {"TGPU", "TPCB", "TMEM", "TVRM"};
    static const char* const s_longNames[SENSOR_KIND_COUNT] = {"Core", "PCB", "Memory", "VRM"};

    if (m_dwTarget >= SENSOR_TARGET_COUNT)
        return CString("");

    // Targets cycle through the kinds, then start again with the next index. With four kinds,
    // target 6 gives kind 2 and index 1, hence "TMEM2" or "Memory 2", while target 2 is plain
    // "TMEM".
    DWORD dwKind = m_dwTarget % SENSOR_KIND_COUNT;
    DWORD dwIndex = m_dwTarget / SENSOR_KIND_COUNT;
    CString strName = bLongName ? s_longNames[dwKind] : s_shortNames[dwKind];
    // The first sensor of a kind has no number; the others count from 2.
    if (dwIndex)
    {
        CString strNumber;
        strNumber.Format(bLongName ? " %u" : "%u", (unsigned)(dwIndex + 1));
        strName += strNumber;
    }
    return strName;
}

void CHALSensorImplementation::SetDetectionFilter(const char* lpFilter)
{
    m_strDetectionFilter = lpFilter ? lpFilter : "";
    // Both parts are derived here, so they change together with the full text that keys the cache.
    SplitI2CDetectionFilter(m_strDetectionFilter, m_strBusFilter, m_strAddressFilter);
}

const char* CHALSensorImplementation::GetDetectionFilter()
{
    return m_strDetectionFilter;
}

void CHALSensorImplementation::SetFormula(const char* lpFormula)
{
    m_strFormula = lpFormula ? lpFormula : "";
    m_formulaTranslator.Translate(m_strFormula);
}

float CHALSensorImplementation::GetData()
{
    if (m_formulaTranslator.Calc() < 0)
        return FLT_MAX;
    return m_formulaTranslator.GetFltValue();
}

void CHALSensorImplementation::InitCache()
{
    if (!m_pHALImplementation)
        return;
    m_pHALImplementation->SetI2CDeviceDetectionCache(m_nBus, m_nAddress, m_strDetectionFilter, GetName());
}

int CHALSensorImplementation::InitFromCache()
{
    if (!m_pHALImplementation)
        return 0;

    DWORD dwBus = 0;
    DWORD dwAddress = 0;
    if (!m_pHALImplementation->GetI2CDeviceDetectionCache(dwBus, dwAddress, m_strDetectionFilter, GetName()))
        return 0;

    m_nBus = (BYTE)dwBus;
    m_nAddress = (BYTE)dwAddress;
    InitCache();
    return 1;
}

BYTE CHALSensorImplementation::GetBus()
{
    return m_nBus;
}

BYTE CHALSensorImplementation::GetDev()
{
    return m_nAddress;
}

int CHALSensorImplementation::DetectionScan(const BYTE* pAddresses, DWORD dwAddressCount,
                                            PFN_SENSOR_IDENTIFY pfnIdentify)
{
    // An empty filter switches detection off before even the cache is asked.
    if (m_strDetectionFilter.IsEmpty())
        return 0;
    // A cache hit is accepted without calling pfnIdentify, so the chip is not probed again.
    if (InitFromCache())
        return 1;
    if (!m_pHALImplementation || !pfnIdentify)
        return 0;

    // A null pAddresses means 0x00 to 0x7F, still narrowed by the filter. The members receive the
    // position directly and keep their old values when nothing answers.
    if (!ScanI2CBuses(this, pfnIdentify, m_pHALImplementation->I2CGetBusNum(), m_strBusFilter, m_strAddressFilter,
                      pAddresses, dwAddressCount, SENSOR_ADDRESS_COUNT, m_nBus, m_nAddress))
        return 0;
    InitCache();
    return 1;
}

int CHALSensorImplementation::ReadChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (!m_pHALImplementation)
        return 0;
    return m_pHALImplementation->I2CRead(m_nBus, m_nAddress, bRegister, pBuffer, dwLength);
}

// Holds the last good reading: with 61 stored, an incoming FLT_MAX leaves it alone and 61 is
// returned. Until a good value arrives, the result is whatever the caller initialised fStored to.
float CHALSensorImplementation::StoreValue(float& fStored, float fValue)
{
    if (fValue != FLT_MAX)
        fStored = fValue;
    return fStored;
}
