// CNVAPIWrapper: the displays a GPU drives, their timings (pixel clock, refresh rate) and
// the frame-rate limit kept in the driver settings of the base profile.
#include "NVAPIWrapper.h"

#include <cstring>
#include <memory>

#include "NvApiEntryPoints.h"

namespace
{
// Reads the displays connected to the selected GPU, derives pixel clock and refresh rate from
// their timings, finds display handles and names, and keeps the frame-rate limit. The timing
// methods take a display index, which is looked up in the ids from GetConnectedDisplays; the id
// goes to GetCustomDisplay, and the timing filled there feeds the arithmetic. The name lookup
// walks the driver's enumeration until a handle belongs to m_state.m_hGpu. Each access to the
// frame-rate limit opens its own settings session, and a change is kept only once that session is
// saved.
const DWORD NVAPI_WRAPPER_MAX_DISPLAY_INDEX = 128;
// Or-ed into a limit when it is stored: 60 (0x3C) is written as 0xF000003C.
const DWORD FRAMERATE_LIMIT_FLAGS = 0xF0000000;

DWORD BoundedDisplays(DWORD dwCount)
{
    return dwCount < NVAPI_MAX_DISPLAYS ? dwCount : NVAPI_MAX_DISPLAYS;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Connected displays and timings

DWORD CNVAPIWrapper::GetConnectedDisplays(DWORD* pIds, DWORD* pCount)
{
    DWORD dwCount = 0;
    // Without a table the driver only reports how many displays there are, which sizes the array
    // below. When this call or the later one fails, the caller's outputs stay untouched.
    if (NvAPI_GPU_GetConnectedDisplayIds(m_state.m_hGpu, NULL, &dwCount, 0) != NVAPI_OK)
        return 0xFFFFFFFF;
    // The caller's table holds NVAPI_MAX_DISPLAYS ids.
    dwCount = BoundedDisplays(dwCount);
    // With no display connected the second call is skipped and the method still succeeds, with a
    // count of 0.
    if (dwCount)
    {
        std::unique_ptr<NV_GPU_DISPLAYIDS[]> pEntries(new NV_GPU_DISPLAYIDS[dwCount]);
        for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
        {
            NvApiPrepareRecord(pEntries[dwEntry], NV_GPU_DISPLAYIDS_VER);
        }
        // The second call may change dwCount, so the allocated size is kept aside. Without the
        // clamp, a display plugged in between the two calls could make the copy loop read past
        // pEntries.
        DWORD dwAsked = dwCount;
        if (NvAPI_GPU_GetConnectedDisplayIds(m_state.m_hGpu, pEntries.get(), &dwCount, 0) != NVAPI_OK)
            return 0xFFFFFFFF;
        if (dwCount > dwAsked)
            dwCount = dwAsked;
        for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
            if (pIds)
                pIds[dwEntry] = pEntries[dwEntry].displayId;
    }
    // Both outputs are optional, so a caller can ask for the count alone.
    if (pCount)
        *pCount = dwCount;
    return 0;
}

// The size set first is provisional and gives way to the visible area of the timing the driver
// returns. If the driver refuses, its status is passed on and the provisional size remains, so the
// record describes the display only after NVAPI_OK.
_NvAPI_Status CNVAPIWrapper::GetCustomDisplay(DWORD dwDisplayId, NV_CUSTOM_DISPLAY* pCustom, int /*nUnused*/)
{
    if (!pCustom)
        return NVAPI_INVALID_ARGUMENT;
    NvApiPrepareRecord(*pCustom, NV_CUSTOM_DISPLAY_VER);
    pCustom->width = 1024;
    pCustom->height = 999;
    pCustom->depth = 32;
    pCustom->colorFormat = 21;
    // The partition spans the whole source, from 0 to 1 on both axes, and ratios of 1 leave its
    // scale unchanged.
    pCustom->srcPartition.x = 0.0f;
    pCustom->srcPartition.y = 0.0f;
    pCustom->srcPartition.w = 1.0f;
    pCustom->srcPartition.h = 1.0f;
    pCustom->xRatio = 1.0f;
    pCustom->yRatio = 1.0f;

    // The current timing of the display.
    NV_TIMING_INPUT input;
    NvApiPrepareRecord(input, NV_TIMING_INPUT_VER);
    input.width = 1024;
    input.height = 999;
    input.rr = 60.0f;
    _NvAPI_Status status = NvAPI_DISP_GetTiming(dwDisplayId, &input, &pCustom->timing);
    if (status == NVAPI_OK)
    {
        pCustom->width = pCustom->timing.HVisible;
        pCustom->height = pCustom->timing.VVisible;
    }
    return status;
}

namespace
{
// The custom display (current timing) of connected display dwDisplay of the selected GPU;
// 0 for a display index beyond the connected ones or a timing the driver refuses.
int ReadConnectedCustomDisplay(CNVAPIWrapper& wrapper, DWORD dwDisplay, NV_CUSTOM_DISPLAY& custom)
{
    DWORD dwIds[NVAPI_MAX_DISPLAYS] = {0};
    DWORD dwCount = 0;
    // The index is checked against the fresh count before dwIds is read: with two displays
    // connected, index 2 ends here with 0.
    if (wrapper.GetConnectedDisplays(dwIds, &dwCount) != 0 || dwDisplay >= dwCount)
        return 0;
    return wrapper.GetCustomDisplay(dwIds[dwDisplay], &custom, 0) == NVAPI_OK;
}
}  // namespace

DWORD CNVAPIWrapper::GetPixelClock(DWORD dwDisplay, int /*nUnused*/)
{
    NV_CUSTOM_DISPLAY custom;
    if (!ReadConnectedCustomDisplay(*this, dwDisplay, custom))
        return 0;
    // The driver keeps pclk in units of 10 kHz, so the result is in kHz: 14850 becomes 148500. A
    // result of 0 means the timing could not be read.
    return custom.timing.pclk * 10;
}

int CNVAPIWrapper::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    // The driver offers no way to set it.
    return 0;
}

// Answers what the refresh rate would be at another pixel clock. The clock replaces the one in a
// local copy of the timing, so nothing is sent to the driver.
DWORD CNVAPIWrapper::CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock)
{
    NV_CUSTOM_DISPLAY custom;
    if (!ReadConnectedCustomDisplay(*this, dwDisplay, custom))
        return 0;
    // Takes the kHz that GetPixelClock returns; the division drops the last digit, so 148509
    // counts as 148500.
    custom.timing.pclk = dwPixelClock / 10;
    return CalcRefreshRate(&custom);
}

// Rate is pixel clock over total pixels per frame, blanking included. It is also written into the
// caller's timing, as rrx1k in thousandths of a hertz and rr in whole hertz.
DWORD CNVAPIWrapper::CalcRefreshRate(NV_CUSTOM_DISPLAY* pCustom)
{
    if (!pCustom)
        return 0;
    NV_TIMING& timing = pCustom->timing;
    float fTotal = (float)timing.HTotal * (float)timing.VTotal;
    double dRate = 0.0;
    // The factor joins 10 kHz units with thousandths of a hertz: 14850 * 10000000 / (2200 * 1125)
    // gives 60000, or 60 Hz. A zero total skips the division and leaves the rate at 0.
    if (fTotal > 0.0f)
        dRate = (double)(float)timing.pclk * 10000000.0 / (double)fTotal;
    // Converting a double beyond the DWORD range is undefined, so it saturates first. Fractions
    // are cut, not rounded: pclk 14835 with the same totals gives 59939 and then 59 Hz.
    DWORD dwRate1k = dRate >= 4294967295.0 ? 0xFFFFFFFF : (DWORD)dRate;
    DWORD dwRate = dwRate1k / 1000;
    timing.rrx1k = dwRate1k;
    timing.rr = (WORD)(dwRate > 0xFFFF ? 0xFFFF : dwRate);
    return timing.rr;
}

// ---------------------------------------------------------------------------------------
// Display handles and names

NvDisplayHandle__* CNVAPIWrapper::GetDisplayFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu)
{
    for (DWORD dwDisplay = 0; dwDisplay < NVAPI_WRAPPER_MAX_DISPLAY_INDEX; dwDisplay++)
    {
        NvDisplayHandle__* hDisplay = NULL;
        // A failing enumeration is how the walk normally ends; the index limit stops it if the
        // driver never reports an end.
        if (m_interface.EnumNvidiaDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK)
            return NULL;
        NvPhysicalGpuHandle__* hGpus[NVAPI_MAX_PHYSICAL_GPUS] = {0};
        DWORD dwCount = 0;
        if (m_interface.GetPhysicalGPUFromDisplay(hDisplay, hGpus, &dwCount) != NVAPI_OK)
            return NULL;
        // The driver's count is held to the size of hGpus. One display can be driven by several
        // GPUs, so each returned handle is compared.
        if (dwCount > NVAPI_MAX_PHYSICAL_GPUS)
            dwCount = NVAPI_MAX_PHYSICAL_GPUS;
        for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
            if (hGpus[dwGpu] == hGpu)
                return hDisplay;
    }
    return NULL;
}

// An unattached display belongs to a single GPU here, so one comparison per handle is enough.
NvUnAttachedDisplayHandle__* CNVAPIWrapper::GetUnattachedDisplayFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu)
{
    for (DWORD dwDisplay = 0; dwDisplay < NVAPI_WRAPPER_MAX_DISPLAY_INDEX; dwDisplay++)
    {
        NvUnAttachedDisplayHandle__* hDisplay = NULL;
        if (m_interface.EnumNvidiaUnAttachedDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK)
            return NULL;
        NvPhysicalGpuHandle__* hDisplayGpu = NULL;
        if (m_interface.GetPhysicalGPUFromUnAttachedDisplay(hDisplay, &hDisplayGpu) != NVAPI_OK)
            return NULL;
        if (hDisplayGpu == hGpu)
            return hDisplay;
    }
    return NULL;
}

// The attached display comes first; the unattached one is tried only if bUnattached is set and no
// attached name was obtained. An empty string means neither gave a name.
CString CNVAPIWrapper::GetDisplayName(int bUnattached)
{
    char szName[NVAPI_SHORT_STRING_MAX] = {0};
    NvDisplayHandle__* hDisplay = GetDisplayFromPhysicalGPU(m_state.m_hGpu);
    if (hDisplay && m_interface.GetAssociatedNvidiaDisplayName(hDisplay, szName) == NVAPI_OK)
    {
        szName[sizeof(szName) - 1] = '\0';
        return szName;
    }
    if (bUnattached)
    {
        NvUnAttachedDisplayHandle__* hUnattached = GetUnattachedDisplayFromPhysicalGPU(m_state.m_hGpu);
        // Clears whatever a failed first name call may have left in the buffer.
        memset(szName, 0, sizeof(szName));
        if (hUnattached &&
            m_interface.GetUnAttachedAssociatedNvidiaDisplayName(hUnattached, szName) == NVAPI_OK)
        {
            szName[sizeof(szName) - 1] = '\0';
            return szName;
        }
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Frame-rate limit (driver setting of the base profile)

namespace
{
// A driver settings session on the base profile; destroyed with the object once created.
class CDriverSettingsSession
{
public:
    CDriverSettingsSession() : m_hSession(NULL), m_hProfile(NULL), m_bCreated(0), m_bReady(0)
    {
        // Creation, loading and the profile lookup must run in this order, since the later calls
        // need the session handle and the base profile is looked up in the loaded settings.
        if (NvAPI_DRS_CreateSession(&m_hSession) != NVAPI_OK)
            return;
        m_bCreated = 1;
        m_bReady = NvAPI_DRS_LoadSettings(m_hSession) == NVAPI_OK &&
                   NvAPI_DRS_GetBaseProfile(m_hSession, &m_hProfile) == NVAPI_OK;
    }
    ~CDriverSettingsSession()
    {
        // Tests m_bCreated, not m_bReady, so a session whose settings failed to load is still
        // released.
        if (m_bCreated)
            NvAPI_DRS_DestroySession(m_hSession);
    }
    int IsReady() const { return m_bReady; }
    NvDRSSessionHandle Session() const { return m_hSession; }
    NvDRSProfileHandle Profile() const { return m_hProfile; }

private:
    // A copy would hold the same handle and destroy the session twice.
    CDriverSettingsSession(const CDriverSettingsSession&) = delete;
    CDriverSettingsSession& operator=(const CDriverSettingsSession&) = delete;

    NvDRSSessionHandle m_hSession;
    NvDRSProfileHandle m_hProfile;
    int m_bCreated;
    int m_bReady;
};
}  // namespace

int CNVAPIWrapper::IsFramerateLimitControlSupported()
{
    std::unique_ptr<DWORD[]> pIds(new DWORD[NVAPI_MAX_SETTING_IDS]());
    // Goes in as the capacity of pIds and comes back as the number of ids written.
    DWORD dwCount = NVAPI_MAX_SETTING_IDS;
    if (NvAPI_DRS_EnumAvailableSettingIds(pIds.get(), &dwCount) != NVAPI_OK)
        return 0;
    if (dwCount > NVAPI_MAX_SETTING_IDS)
        dwCount = NVAPI_MAX_SETTING_IDS;
    for (DWORD dwId = 0; dwId < dwCount; dwId++)
        if (pIds[dwId] == NVAPI_SETTING_ID_FRAMERATE_LIMIT)
            return 1;
    return 0;
}

// A return of 0 covers a failed session as well as a setting that could not be read.
DWORD CNVAPIWrapper::GetFramerateLimit()
{
    CDriverSettingsSession session;
    if (!session.IsReady())
        return 0;
    std::unique_ptr<NVDRS_SETTING> pSetting(new NVDRS_SETTING);
    NvApiPrepareRecord(*pSetting, NVDRS_SETTING_VER);
    if (NvAPI_DRS_GetSetting(session.Session(), session.Profile(), NVAPI_SETTING_ID_FRAMERATE_LIMIT,
                             pSetting.get()) != NVAPI_OK)
        return 0;
    // The stored value, flags included.
    return pSetting->currentValue;
}

void CNVAPIWrapper::SetFramerateLimit(DWORD dwFramerate)
{
    CDriverSettingsSession session;
    if (!session.IsReady())
        return;
    std::unique_ptr<NVDRS_SETTING> pSetting(new NVDRS_SETTING);
    NvApiPrepareRecord(*pSetting, NVDRS_SETTING_VER);
    pSetting->settingId = NVAPI_SETTING_ID_FRAMERATE_LIMIT;
    pSetting->settingType = NVDRS_DWORD_TYPE;
    pSetting->currentValue = dwFramerate | FRAMERATE_LIMIT_FLAGS;
    NvAPI_Status status;
    // Only the low 16 bits decide: when they are all zero the setting is removed from the profile
    // instead of being stored as a limit of 0.
    if (dwFramerate & 0xFFFF)
        status = NvAPI_DRS_SetSetting(session.Session(), session.Profile(), pSetting.get());
    else
        status = NvAPI_DRS_DeleteProfileSetting(session.Session(), session.Profile(), NVAPI_SETTING_ID_FRAMERATE_LIMIT);
    // Set and delete change only the loaded session, so without this save the change would be lost
    // when the session is destroyed.
    if (status == NVAPI_OK)
        NvAPI_DRS_SaveSettings(session.Session());
}
