/*
 * Holds what the regulator drivers share: finding the chip, its bus and address, the register
 * cache, the restore-defaults script and the voltage conversions. The owner and the detection
 * filter have to be set before Detect, which takes the chip from the detection cache or scans the
 * buses. Either path sets m_nBus and m_nAddress, which ReadChip, WriteChip and the cache functions
 * then use. Readings pass through StoreReading, so that a failed one leaves the last good value to
 * be reported.
 */
#include "HALVRMImplementation.h"

#include <float.h>
#include <limits.h>
#include <math.h>
#include <string.h>

#include "HAL.h"
#include "HALImplementation.h"
#include "chips/I2CDetectionFilter.h"


CHALVRMImplementation::CHALVRMImplementation()
    : m_pHALImplementation(NULL),
      m_dwDefaultVoltageOverride(0),
      m_pRestoreDefaultsScript(NULL),
      m_dwRestoreDefaultsScriptSize(0),
      m_dwTarget(0),
      m_dwControl(0),
      m_nBus(0),
      m_nAddress(0),
      m_bCacheValid(0)
{
    memset(m_cache, 0, sizeof(m_cache));
}

CHALVRMImplementation::~CHALVRMImplementation()
{
    // The object owns its copy of the script, so it is released here.
    DestroyRestoreDefaultsScript();
}

// -------------------------------------------------------------------------------------
// Virtual operations with a base body
// -------------------------------------------------------------------------------------

DWORD CHALVRMImplementation::GetVoltageMin()
{
    return 0;
}

DWORD CHALVRMImplementation::GetVoltageMax()
{
    return 0;
}

LONG CHALVRMImplementation::GetVoltageBoostMin()
{
    return 0;
}

LONG CHALVRMImplementation::GetVoltageBoostMax()
{
    return 0;
}

int CHALVRMImplementation::IsAutoVoltageControlSupported()
{
    return 0;
}

DWORD CHALVRMImplementation::GetVoltageBoostUnits()
{
    return 0;
}

void CHALVRMImplementation::CaptureRestoreDefaultsScript()
{
}

// -------------------------------------------------------------------------------------
// Identity and owner
// -------------------------------------------------------------------------------------

void CHALVRMImplementation::SetHALImplementation(CHALImplementation* pHALImplementation)
{
    m_pHALImplementation = pHALImplementation;
}

CHALImplementation* CHALVRMImplementation::GetHALImplementation()
{
    return m_pHALImplementation;
}

void CHALVRMImplementation::SetTarget(DWORD dwTarget)
{
    m_dwTarget = dwTarget;
}

DWORD CHALVRMImplementation::GetTarget()
{
    return m_dwTarget;
}

void CHALVRMImplementation::SetControl(DWORD dwControl)
{
    m_dwControl = dwControl;
}

DWORD CHALVRMImplementation::GetControl()
{
    return m_dwControl;
}

CString CHALVRMImplementation::ConvertTargetName(DWORD dwTarget)
{
    static const char* const s_names[VRM_TARGET_COUNT] = {"VDDC", "MVDDC", "VDDCI", "MSVDD", "PEXVDD", "1V8", "1V2"};
    // Targets from VRM_TARGET_COUNT up have no name and give an empty string. The table is indexed
    // by target number, so its order must follow the numbering.
    if (dwTarget >= VRM_TARGET_COUNT)
        return CString("");
    return CString(s_names[dwTarget]);
}

CString CHALVRMImplementation::GetControlName()
{
    static const char* const s_names[] = {"Core", "Memory", "Aux", "Aux2"};
    // The limit comes from the table itself: controls 0 to 3 have names, 4 and above give an empty
    // string.
    if (m_dwControl >= sizeof(s_names) / sizeof(s_names[0]))
        return CString("");
    return CString(s_names[m_dwControl]);
}

CString CHALVRMImplementation::GetTargetName(int bControl)
{
    return bControl ? GetControlName() : ConvertTargetName(m_dwTarget);
}

// -------------------------------------------------------------------------------------
// Host settings
// -------------------------------------------------------------------------------------

void CHALVRMImplementation::SetDefaultVoltageOverride(DWORD dwVoltage)
{
    m_dwDefaultVoltageOverride = dwVoltage;
}

DWORD CHALVRMImplementation::GetDefaultVoltageOverride()
{
    return m_dwDefaultVoltageOverride;
}

void CHALVRMImplementation::SetDetectionFilter(const char* lpFilter)
{
    // A null filter is stored as an empty one, which makes Detect return 0 without looking for a
    // chip.
    m_strDetectionFilter = lpFilter ? lpFilter : "";
    SplitI2CDetectionFilter(m_strDetectionFilter, m_strBusFilter, m_strAddressFilter);
}

const char* CHALVRMImplementation::GetDetectionFilter()
{
    // The pointer refers to the member string and holds only until the filter is set again.
    return m_strDetectionFilter;
}

BYTE CHALVRMImplementation::GetBus()
{
    return m_nBus;
}

BYTE CHALVRMImplementation::GetDev()
{
    return m_nAddress;
}

// -------------------------------------------------------------------------------------
// Register cache and detection cache
// -------------------------------------------------------------------------------------

BYTE* CHALVRMImplementation::GetCache()
{
    return m_cache;
}

BYTE CHALVRMImplementation::GetCacheData(BYTE bRegister)
{
    return m_cache[bRegister];
}

int CHALVRMImplementation::IsCacheValid()
{
    return m_bCacheValid;
}

void CHALVRMImplementation::SetCacheValid(int bValid)
{
    m_bCacheValid = bValid;
}

CString CHALVRMImplementation::GetCacheName()
{
    CString strName;
    // Two hex digits each: bus 3 and address 0x70 give "I2C_BUS_03_DEV_70".
    strName.Format("I2C_BUS_%02X_DEV_%02X", (unsigned)m_nBus, (unsigned)m_nAddress);
    return strName;
}

// Needs m_nBus and m_nAddress already set, since it first records them in the detection cache
// under the filter and the chip name. A stored register cache is preferred; SaveVRMCache runs only
// when LoadVRMCache returns 0.
int CHALVRMImplementation::InitCache(int nCount)
{
    if (!m_pHALImplementation)
        return 0;

    m_pHALImplementation->SetI2CDeviceDetectionCache(m_nBus, m_nAddress, m_strDetectionFilter, GetName());

    CHAL* pHAL = m_pHALImplementation->GetHAL();
    if (!pHAL)
        return 0;
    if (pHAL->LoadVRMCache(this))
        return 1;
    return pHAL->SaveVRMCache(this, nCount);
}

int CHALVRMImplementation::InitFromCache()
{
    if (!m_pHALImplementation)
        return 0;

    DWORD dwBus = 0;
    DWORD dwAddress = 0;
    if (!m_pHALImplementation->GetI2CDeviceDetectionCache(dwBus, dwAddress, m_strDetectionFilter, GetName()))
        return 0;

    m_nBus = (BYTE)dwBus;
    m_nAddress = (BYTE)dwAddress;
    // The result is ignored: a chip known to the detection cache counts as found even if its
    // register cache could not be set up.
    InitCache(VRM_CACHE_SIZE);
    return 1;
}

// -------------------------------------------------------------------------------------
// Restore-defaults script
// -------------------------------------------------------------------------------------

void CHALVRMImplementation::SetRestoreDefaultsScript(BYTE* pData, DWORD dwSize)
{
    // A script handed back from our own GetRestoreDefaultsScript must survive the free.
    BYTE* pCopy = NULL;
    // Null data or a zero size makes no copy, so the call then just clears the script.
    if (pData && dwSize)
    {
        pCopy = new BYTE[dwSize];
        memcpy(pCopy, pData, dwSize);
    }

    DestroyRestoreDefaultsScript();
    if (pCopy)
    {
        m_pRestoreDefaultsScript = pCopy;
        m_dwRestoreDefaultsScriptSize = dwSize;
    }
}

BYTE* CHALVRMImplementation::GetRestoreDefaultsScript()
{
    return m_pRestoreDefaultsScript;
}

DWORD CHALVRMImplementation::GetRestoreDefaultsScriptSize()
{
    return m_dwRestoreDefaultsScriptSize;
}

void CHALVRMImplementation::DestroyRestoreDefaultsScript()
{
    delete[] m_pRestoreDefaultsScript;
    m_pRestoreDefaultsScript = NULL;
    m_dwRestoreDefaultsScriptSize = 0;
}

void CHALVRMImplementation::ExecuteRestoreDefaultsScript(BYTE /*bBus*/, BYTE /*bAddress*/)
{
    // Restoring writes nothing: the script only serves as the record of the defaults.
}

// Reads the script as pairs of register and value and returns the last register within bFirst to
// bLast, or bDefault when there is none. With the range 0x43 to 0x4E, the bytes 46 30 4B 30 give
// 0x4B.
BYTE CHALVRMImplementation::GetScriptRegisterInUse(BYTE bDefault, BYTE bFirst, BYTE bLast)
{
    BYTE bRegister = bDefault;
    if (!m_pRestoreDefaultsScript)
        return bRegister;

    // Testing i + 1 keeps the value byte inside the script and skips an odd last byte: a size of 5
    // gives the pairs at 0 and 2.
    for (DWORD i = 0; i + 1 < m_dwRestoreDefaultsScriptSize; i += 2)
    {
        BYTE bScriptRegister = m_pRestoreDefaultsScript[i];
        if (bScriptRegister >= bFirst && bScriptRegister <= bLast)
            bRegister = bScriptRegister;
    }
    return bRegister;
}

// Here the first pair for the register wins, unlike in GetScriptRegisterInUse. bValue is left as
// it was when 0 is returned.
int CHALVRMImplementation::GetScriptRegisterValue(BYTE bRegister, BYTE& bValue)
{
    if (!m_pRestoreDefaultsScript)
        return 0;

    for (DWORD i = 0; i + 1 < m_dwRestoreDefaultsScriptSize; i += 2)
    {
        if (m_pRestoreDefaultsScript[i] == bRegister)
        {
            bValue = m_pRestoreDefaultsScript[i + 1];
            return 1;
        }
    }
    return 0;
}

// -------------------------------------------------------------------------------------
// Detection
// -------------------------------------------------------------------------------------

int CHALVRMImplementation::Detect(const CVRMDetection& detection)
{
    if (m_strDetectionFilter.IsEmpty())
        return 0;
    // A chip taken from the detection cache keeps the host's override.
    if (InitFromCache())
        return 1;
    if (!m_pHALImplementation)
        return 0;

    auto identify = [&detection](CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress) {
        return detection.Identify(pChip, bBus, bAddress);
    };
    // A detection without an address list passes NULL and a count of 0 here. The scan has to come
    // before InitCache, which files the chip under m_nBus and m_nAddress.
    if (!ScanI2CBuses(this, identify, m_pHALImplementation->I2CGetBusNum(), m_strBusFilter, m_strAddressFilter,
                      detection.GetAddresses(), detection.GetAddressCount(), VRM_DETECTION_MAX_ADDRESSES, m_nBus, m_nAddress))
        return 0;
    InitCache(detection.GetCacheCount());
    // Must follow the scan, because a driver's GetDefaultVoltage may read the chip at the address
    // just found.
    if (detection.IsOwnDefaultVoltage())
        SetDefaultVoltageOverride(GetDefaultVoltage());
    return 1;
}

// Without an owner there is no bus to use: the call returns 0 and leaves the buffer untouched.
int CHALVRMImplementation::ReadChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (!m_pHALImplementation)
        return 0;
    return m_pHALImplementation->I2CRead(m_nBus, m_nAddress, bRegister, pBuffer, dwLength);
}

int CHALVRMImplementation::WriteChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (!m_pHALImplementation)
        return 0;
    return m_pHALImplementation->I2CWrite(m_nBus, m_nAddress, bRegister, pBuffer, dwLength);
}

// -------------------------------------------------------------------------------------
// Conversions
// -------------------------------------------------------------------------------------

LONG CHALVRMImplementation::ConvertToMilli(float fVolts)
{
    // The product and the sum in single precision, the floor in double precision.
    float fMilli = fVolts * 1000.0f;
    // Adding a half before the floor rounds to the nearest millivolt, with halves going up: 0.8125
    // V gives 812.5, then 813; -0.8125 V gives -812.5, then -812.
    fMilli = fMilli + 0.5f;
    double dMilli = floor((double)fMilli);

    // Only a value that is not a number differs from itself. This and the two limits below keep
    // the final cast within the range of LONG, outside which its result is undefined.
    if (dMilli != dMilli)
        return 0;
    if (dMilli >= 2147483647.0)
        return LONG_MAX;
    if (dMilli <= -2147483648.0)
        return LONG_MIN;
    return (LONG)dMilli;
}

// The top five bits are a signed exponent and the low eleven a signed mantissa; the result is
// mantissa times two to the exponent. For 0xC133 the exponent is 24 - 32 = -8 and the mantissa
// 307, so the result is 307 / 256, about 1.199.
float CHALVRMImplementation::ConvertLinearDataFormat(WORD wData)
{
    int nExponent = (wData >> 11) & 0x1F;
    if (nExponent & 0x10)
        nExponent -= 0x20;
    int nMantissa = wData & 0x7FF;
    if (nMantissa & 0x400)
        nMantissa -= 0x800;

    // A shift by a negative count is undefined, so negative exponents divide instead. The
    // extremes, 1 << 16 here and -1024 * 32768 below, both fit an int.
    if (nExponent < 0)
        return (float)nMantissa / (float)(1 << -nExponent);
    return (float)(nMantissa * (1 << nExponent));
}

// FLT_MAX is the mark for "no reading"; it never replaces a stored value.
void CHALVRMImplementation::StoreReading(float& fStored, float fValue)
{
    if (fValue != FLT_MAX)
        fStored = fValue;
}

DWORD CHALVRMImplementation::StoredMilli(float fStored)
{
    if (fStored == FLT_MAX)
        return 0;
    // The stored value has to be zero or above here: -0.001 V would come out as 4294967295.
    // Offsets go through StoredMilliSigned.
    return (DWORD)ConvertToMilli(fStored);
}

LONG CHALVRMImplementation::StoredMilliSigned(float fStored)
{
    if (fStored == FLT_MAX)
        return 0;
    return ConvertToMilli(fStored);
}
