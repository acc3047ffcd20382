/*
 * Detects the regulator and sensor chips of one GPU and owns the objects that drive them.
 * InitChildren drops the previous children, routes each regulator target to one of four rails,
 * then fills the sensor slots by kind and index. Both passes run candidate tables through the same
 * detection loop, and the owning CHAL gets to prepare a candidate before its detection. The AUX
 * maps, retry count and cache switch are read during that run, so they must be set beforehand. The
 * getters lend out pointers that are NULL where nothing was found and that end with
 * UninitChildren.
 */
#include "HALImplementation.h"

#include "HAL.h"
#include "HALSensorImplementation.h"
#include "HALVRMImplementation.h"
#include "HALVRMImplementationGeneric.h"
#include "chips/ChildChipCandidates.h"

// Most detection attempts a target gets, whatever retry count the host asks for: each
// attempt may scan every bus, so an unbounded count could keep Init busy for ever.
#define HAL_I2C_DETECTION_RETRY_MAX 16

namespace
{

// The rail (control slot) a regulator target goes to; 0 when it gets none. A target
// named by the AUX map goes to AUX, else one named by the AUX2 map to AUX2; otherwise the
// default rail of the target, of which a non-empty map takes its own rail away.
int RouteVRMTarget(DWORD dwTarget, const CString& strAuxMap, const CString& strAux2Map, DWORD& dwControl)
{
    CString strName = CHALVRMImplementation::ConvertTargetName(dwTarget);
    // A target without a name gets no rail at all, not even its default one.
    if (strName.IsEmpty())
        return 0;

    // The comparison is exact and case-sensitive. AUX is tested first, so a target named by both
    // maps goes to AUX. A map can also move a target off its default rail: if it names the VDDC
    // target, the core rail stays empty, because no other target leads there.
    if (!strAuxMap.IsEmpty() && strName == strAuxMap)
    {
        dwControl = VRM_CONTROL_AUX;
        return 1;
    }
    if (!strAux2Map.IsEmpty() && strName == strAux2Map)
    {
        dwControl = VRM_CONTROL_AUX2;
        return 1;
    }

    switch (dwTarget)
    {
    case VRM_TARGET_VDDC:
        dwControl = VRM_CONTROL_CORE;
        return 1;
    case VRM_TARGET_MVDDC:
        dwControl = VRM_CONTROL_MEMORY;
        return 1;
    case VRM_TARGET_VDDCI:
    case VRM_TARGET_MSVDD:
    case VRM_TARGET_PEXVDD:
        // Example: with the AUX map naming MSVDD, that target has already returned above, and
        // VDDCI and PEXVDD end here without a rail. With an empty map all three compete for AUX
        // and the first one detected keeps it.
        if (!strAuxMap.IsEmpty())
            return 0;
        dwControl = VRM_CONTROL_AUX;
        return 1;
    case VRM_TARGET_1V8:
    case VRM_TARGET_1V2:
        if (!strAux2Map.IsEmpty())
            return 0;
        dwControl = VRM_CONTROL_AUX2;
        return 1;
    default:
        return 0;
    }
}

int HasFilter(const char* lpFilter)
{
    return lpFilter && lpFilter[0];
}

// Tries the candidates in their order, in up to dwAttemptMax attempts with the detection
// pause between two; prepare sets up each new candidate before its detection runs. An
// attempt in which no candidate may look anywhere is not repeated. Answers the first
// candidate detected (the others are deleted), NULL when none is.
template <class TCandidate, class TPrepare>
auto DetectChildChip(const TCandidate* pCandidates, DWORD dwCount, DWORD dwAttemptMax, TPrepare prepare)
    -> decltype(pCandidates->pfnCreate())
{
    // An attempt count of 0 skips the loop and gives NULL, which for a regulator leads straight to
    // the generic driver.
    for (DWORD dwAttempt = 0; dwAttempt < dwAttemptMax;)
    {
        int bFilter = 0;
        for (DWORD i = 0; i < dwCount; i++)
        {
            if (!pCandidates[i].pfnCreate || !pCandidates[i].pfnInit)
                continue;
            // Each attempt works on a new object, so nothing carries over from a failed detection.
            auto* pCandidate = pCandidates[i].pfnCreate();
            if (!pCandidate)
                continue;

            // Must run before the filter is read and before pfnInit, since it sets the target and
            // owner and lets the CHAL adjust the candidate.
            prepare(pCandidate);
            if (HasFilter(pCandidate->GetDetectionFilter()))
                bFilter = 1;

            // Ownership passes to the caller here. The first hit ends the search, so the table
            // order decides between chips that would both be detected.
            if (pCandidates[i].pfnInit(pCandidate))
                return pCandidate;
            delete pCandidate;
        }
        if (!bFilter)
            break;
        CChildChipCandidates::Pause(CHILD_DETECTION_PAUSE_MS);
        dwAttempt++;
    }
    return NULL;
}

}  // namespace

// -------------------------------------------------------------------------------------
// Detection cache
// -------------------------------------------------------------------------------------

int CHALImplementation::GetI2CDeviceDetectionCache(DWORD& dwBus, DWORD& dwAddress, CString strFilter, CString strName)
{
    // With the cache off a lookup is a miss, whatever entries are stored.
    if (!m_bI2CDeviceDetectionCache)
        return 0;
    return m_i2cDeviceCache.Get(dwBus, dwAddress, strFilter, strName);
}

void CHALImplementation::SetI2CDeviceDetectionCache(DWORD dwBus, DWORD dwAddress, CString strFilter, CString strName)
{
    if (!m_bI2CDeviceDetectionCache)
        return;
    m_i2cDeviceCache.Set(dwBus, dwAddress, strFilter, strName);
}

// The overload with one argument is the switch, the one with four stores an entry. Switching off
// does not clear the cache, so old entries answer again once it is switched back on;
// ResetI2CDeviceDetectionCache removes them.
void CHALImplementation::SetI2CDeviceDetectionCache(DWORD dwEnable)
{
    m_bI2CDeviceDetectionCache = (int)dwEnable;
}

void CHALImplementation::ResetI2CDeviceDetectionCache()
{
    m_i2cDeviceCache.Destroy();
}

void CHALImplementation::SetI2CDeviceDetectionRetryCount(DWORD dwCount)
{
    // Stored as given; InitChildren applies the upper limit.
    m_dwI2CDeviceDetectionRetryCount = dwCount;
}

// -------------------------------------------------------------------------------------
// Child detection
// -------------------------------------------------------------------------------------

void CHALImplementation::InitChildren()
{
    // Entries of an earlier run must go first, or this run could be answered from them. The slots
    // must be emptied too, because a filled slot is skipped below and would keep its old child.
    ResetI2CDeviceDetectionCache();
    UninitChildren();
    if (m_pHAL)
        m_pHAL->PreInitI2CDevices(this);

    // Only the upper end is limited: a request for 100 becomes 16, while 0 stays 0.
    DWORD dwAttemptMax = m_dwI2CDeviceDetectionRetryCount;
    if (dwAttemptMax > HAL_I2C_DETECTION_RETRY_MAX)
        dwAttemptMax = HAL_I2C_DETECTION_RETRY_MAX;

    // Regulators: every routed target tries the chip classes, then the generic driver.
    DWORD dwVRMCount = 0;
    const VRM_CANDIDATE* pVRMCandidates = CChildChipCandidates::GetVRMCandidates(dwVRMCount);

    // Target order matters where several targets share a rail, as the first one to get a regulator
    // holds it.
    for (DWORD dwTarget = 0; dwTarget < VRM_TARGET_COUNT; dwTarget++)
    {
        DWORD dwControl = 0;
        if (!RouteVRMTarget(dwTarget, m_strAuxMap, m_strAux2Map, dwControl))
            continue;

        // Points at the member itself, so the detected object lands directly in its rail. The
        // default case stands for AUX2, the only other value RouteVRMTarget gives.
        CHALVRMImplementation** ppRail = NULL;
        switch (dwControl)
        {
        case VRM_CONTROL_CORE:
            ppRail = &m_pVRMImplementationVDDC;
            break;
        case VRM_CONTROL_MEMORY:
            ppRail = &m_pVRMImplementationMVDDC;
            break;
        case VRM_CONTROL_AUX:
            ppRail = &m_pVRMImplementationAUX;
            break;
        default:
            ppRail = &m_pVRMImplementationAUX2;
            break;
        }

        // A rail that an earlier target already filled keeps its regulator.
        if (*ppRail)
            continue;

        // Shared by the chip candidates and the generic driver, so both get the same setup.
        // Target, rail and owner are set before PreInitVRM so that the hook can already rely on
        // them.
        auto prepare = [this, dwTarget, dwControl](CHALVRMImplementation* pCandidate) {
            pCandidate->SetTarget(dwTarget);
            pCandidate->SetControl(dwControl);
            pCandidate->SetHALImplementation(this);
            if (m_pHAL)
                m_pHAL->PreInitVRM(pCandidate);
        };
        *ppRail = DetectChildChip(pVRMCandidates, dwVRMCount, dwAttemptMax, prepare);

        // The generic driver is tried once, after all attempts with the chip classes have failed.
        // If its Init fails too, the rail stays NULL and a later target routed to it gets its
        // chance.
        if (!*ppRail)
        {
            CHALVRMImplementationGeneric* pGeneric = new CHALVRMImplementationGeneric;
            prepare(pGeneric);
            if (pGeneric->Init())
                *ppRail = pGeneric;
            else
                delete pGeneric;
        }
    }

    // Sensors: every target tries the chip classes; there is no fallback.
    DWORD dwSensorCount = 0;
    const SENSOR_CANDIDATE* pSensorCandidates = CChildChipCandidates::GetSensorCandidates(dwSensorCount);

    for (DWORD dwTarget = 0; dwTarget < SENSOR_TARGET_COUNT; dwTarget++)
    {
        // A target number combines index and kind: with four kinds, target 6 is index 1 (6 / 4)
        // and kind 2 (6 % 4). SENSOR_TARGET_COUNT must not exceed kinds times
        // HAL_SENSOR_INDEX_COUNT, or the slot pointer would run past the arrays.
        DWORD dwIndex = dwTarget / SENSOR_KIND_COUNT;
        CHALSensorImplementation** ppSlot = NULL;
        switch (dwTarget % SENSOR_KIND_COUNT)
        {
        case SENSOR_KIND_TGPU:
            ppSlot = &m_pSensorImplementationTGPU[dwIndex];
            break;
        case SENSOR_KIND_TPCB:
            ppSlot = &m_pSensorImplementationTPCB[dwIndex];
            break;
        case SENSOR_KIND_TMEM:
            ppSlot = &m_pSensorImplementationTMEM[dwIndex];
            break;
        default:
            ppSlot = &m_pSensorImplementationTVRM[dwIndex];
            break;
        }

        if (*ppSlot)
            continue;

        *ppSlot = DetectChildChip(pSensorCandidates, dwSensorCount, dwAttemptMax,
                                  [this, dwTarget](CHALSensorImplementation* pCandidate) {
                                      pCandidate->SetTarget(dwTarget);
                                      pCandidate->SetHALImplementation(this);
                                      if (m_pHAL)
                                          m_pHAL->PreInitSensor(pCandidate);
                                  });
    }
}

void CHALImplementation::UninitChildren()
{
    // Deleting NULL does nothing, so empty rails need no check. Resetting each pointer makes a
    // repeated call harmless, which matters because both InitChildren and the destructor come
    // through here.
    delete m_pVRMImplementationVDDC;
    m_pVRMImplementationVDDC = NULL;
    delete m_pVRMImplementationAUX;
    m_pVRMImplementationAUX = NULL;
    delete m_pVRMImplementationAUX2;
    m_pVRMImplementationAUX2 = NULL;
    delete m_pVRMImplementationMVDDC;
    m_pVRMImplementationMVDDC = NULL;

    for (int i = 0; i < HAL_SENSOR_INDEX_COUNT; i++)
    {
        delete m_pSensorImplementationTGPU[i];
        m_pSensorImplementationTGPU[i] = NULL;
        delete m_pSensorImplementationTPCB[i];
        m_pSensorImplementationTPCB[i] = NULL;
        delete m_pSensorImplementationTMEM[i];
        m_pSensorImplementationTMEM[i] = NULL;
        delete m_pSensorImplementationTVRM[i];
        m_pSensorImplementationTVRM[i] = NULL;
    }
}

// -------------------------------------------------------------------------------------
// Children
// -------------------------------------------------------------------------------------

CHALVRMImplementation* CHALImplementation::GetVRMImplementationVDDC()
{
    return m_pVRMImplementationVDDC;
}

CHALVRMImplementation* CHALImplementation::GetVRMImplementationMVDDC()
{
    return m_pVRMImplementationMVDDC;
}

CHALVRMImplementation* CHALImplementation::GetVRMImplementationAUX()
{
    return m_pVRMImplementationAUX;
}

CHALVRMImplementation* CHALImplementation::GetVRMImplementationAUX2()
{
    return m_pVRMImplementationAUX2;
}

CHALSensorImplementation* CHALImplementation::GetSensorImplementationTGPU(int nIndex)
{
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and is rejected
    // like an index that is too large.
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT)
        return NULL;
    return m_pSensorImplementationTGPU[nIndex];
}

CHALSensorImplementation* CHALImplementation::GetSensorImplementationTPCB(int nIndex)
{
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT)
        return NULL;
    return m_pSensorImplementationTPCB[nIndex];
}

CHALSensorImplementation* CHALImplementation::GetSensorImplementationTMEM(int nIndex)
{
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT)
        return NULL;
    return m_pSensorImplementationTMEM[nIndex];
}

CHALSensorImplementation* CHALImplementation::GetSensorImplementationTVRM(int nIndex)
{
    if ((unsigned)nIndex >= HAL_SENSOR_INDEX_COUNT)
        return NULL;
    return m_pSensorImplementationTVRM[nIndex];
}

// Only stores the name; the rails change with the next InitChildren.
void CHALImplementation::SetAuxMap(CString strMap)
{
    m_strAuxMap = strMap;
}

void CHALImplementation::SetAux2Map(CString strMap)
{
    m_strAux2Map = strMap;
}

// Works on the regulators found so far, so it has to follow InitChildren; empty rails are passed
// over.
void CHALImplementation::CaptureGpuVoltageDefaults()
{
    CHALVRMImplementation* const regulators[] = {m_pVRMImplementationVDDC, m_pVRMImplementationAUX,
                                                 m_pVRMImplementationAUX2, m_pVRMImplementationMVDDC};
    for (CHALVRMImplementation* pRegulator : regulators)
    {
        if (!pRegulator)
            continue;
        // The regulator captures its script before the CHAL is notified, so the hook runs with the
        // capture already done.
        pRegulator->CaptureRestoreDefaultsScript();
        if (m_pHAL)
            m_pHAL->OnCaptureGpuVoltageDefaults(pRegulator);
    }
}
