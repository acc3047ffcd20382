#include "HALSensorImplementation.h"

#include <float.h>

#include "HALImplementation.h"
#include "TextFile.h"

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

    CStringLite strField0;
    CStringLite strField1;
    CTextFile::GetParam(0, m_strDetectionFilter, strField0, ":", 1);
    CTextFile::GetParam(1, m_strDetectionFilter, strField1, ":", 1);

    if (strField1.IsEmpty())
    {
        // Addresses only.
        m_strBusFilter = "";
        m_strAddressFilter = strField0.GetText();
    }
    else
    {
        m_strBusFilter = strField0.GetText();
        m_strAddressFilter = strField1.GetText();
    }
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

int CHALSensorImplementation::IsBusAllowed(DWORD dwBus)
{
    return m_strBusFilter.IsEmpty() || CTextFile::IsInRange(dwBus, m_strBusFilter);
}

int CHALSensorImplementation::IsAddressAllowed(DWORD dwAddress)
{
    return CTextFile::IsInRange(dwAddress, m_strAddressFilter);
}

int CHALSensorImplementation::DetectionScan(const BYTE* pAddresses, DWORD dwAddressCount,
                                            PFN_SENSOR_IDENTIFY pfnIdentify)
{
    if (m_strDetectionFilter.IsEmpty())
        return 0;
    if (InitFromCache())
        return 1;
    if (!m_pHALImplementation || !pfnIdentify)
        return 0;

    DWORD dwBusCount = m_pHALImplementation->I2CGetBusNum();
    // Bus numbers travel as BYTE through the I2C operations.
    if (dwBusCount > 0x100)
        dwBusCount = 0x100;

    DWORD dwCount = pAddresses ? dwAddressCount : SENSOR_ADDRESS_COUNT;
    for (DWORD dwBus = 0; dwBus < dwBusCount; dwBus++)
    {
        if (!IsBusAllowed(dwBus))
            continue;

        for (DWORD i = 0; i < dwCount; i++)
        {
            BYTE bAddress = pAddresses ? pAddresses[i] : (BYTE)i;
            if (!IsAddressAllowed(bAddress))
                continue;
            if (!pfnIdentify(this, (BYTE)dwBus, bAddress))
                continue;

            m_nBus = (BYTE)dwBus;
            m_nAddress = bAddress;
            InitCache();
            return 1;
        }
    }
    return 0;
}

int CHALSensorImplementation::ReadChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (!m_pHALImplementation)
        return 0;
    return m_pHALImplementation->I2CRead(m_nBus, m_nAddress, bRegister, pBuffer, dwLength);
}

float CHALSensorImplementation::StoreValue(float& fStored, float fValue)
{
    if (fValue != FLT_MAX)
        fStored = fValue;
    return fStored;
}
