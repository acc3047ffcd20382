/*
 * Backend for an adapter known only through the operating system: it gives GPU usage, video engine
 * usage, video memory in use and PCI identity, and answers the clock, voltage, limit and I2C calls
 * as unsupported. Init must come first, because it stores the adapter index that the display
 * device manager lookups use. Usage readings turn that index into a device name and PCI location
 * and hand both to the base class, which does the measuring. In these usage and memory readings
 * 0xFFFFFFFF means no reading, while 0 is a real value.
 */
#include "HALImplementationUnified.h"

#include "DisplayDeviceManager.h"
#include "core/PCIHardwareString.h"

// Vendor ID of Intel adapters, whose node 1 carries the video engine.
static const DWORD kIntelVendorID = 0x8086;

// GPU usage starts on node 0 (mask 1). The video mask starts as 0xFFFFFFFF, which marks it as not
// chosen yet; Init replaces it. Read as a mask before that, it would select every node.
CHALImplementationUnified::CHALImplementationUnified()
    : m_dwDevice(0), m_dwGpuUsageNodeMask(1), m_dwVidUsageNodeMask(0xFFFFFFFF)
{
}

CHALImplementationUnified::~CHALImplementationUnified()
{
}

// Picks the adapter and, if no video mask was set, a default one. Intel adapters get 2, which is
// bit 1 and so node 1. Others get 0, which makes GetVidUsage report no reading. A mask set before
// Init is kept, and a second Init doesn't choose again.
void CHALImplementationUnified::Init(DWORD dwDevice)
{
    // Has to come before GetVendorID, which looks up the adapter by this index.
    m_dwDevice = dwDevice;
    if (m_dwVidUsageNodeMask == 0xFFFFFFFF)
        m_dwVidUsageNodeMask = GetVendorID() == kIntelVendorID ? 2 : 0;
}

// Bit n selects node n, and the busiest selected node gives the result. With mask 3, node 0 at 20
// and node 1 at 65, GetGpuUsage returns 65. A mask of 0 switches the reading off.
void CHALImplementationUnified::SetGpuUsageNodeMask(DWORD dwMask)
{
    m_dwGpuUsageNodeMask = dwMask;
}

// Passing 0xFFFFFFFF before Init is the same as setting nothing, since Init takes that value as
// unset.
void CHALImplementationUnified::SetVidUsageNodeMask(DWORD dwMask)
{
    m_dwVidUsageNodeMask = dwMask;
}

DWORD CHALImplementationUnified::GetVendorID()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return pManager ? pManager->GetVendorID(m_dwDevice) : 0;
}

DWORD CHALImplementationUnified::GetDeviceID()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return pManager ? pManager->GetDeviceID(m_dwDevice) : 0;
}

// Shared path of GetGpuUsage and GetVidUsage. An empty mask, a missing manager or an unknown PCI
// location gives 0xFFFFFFFF before the kernel is asked.
DWORD CHALImplementationUnified::GetNodeMaskUsage(DWORD dwNodeMask)
{
    if (!dwNodeMask)
        return 0xFFFFFFFF;
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (!pManager || !GetLocation(&bBus, &bDevice, &bFunction))
        return 0xFFFFFFFF;
    // The qualified name selects the base class's overload that takes a location and node mask.
    // Each query that succeeds there feeds a new sample into the one m_gpuUsage of this object, so
    // GPU and video readings share their sampling history.
    return CHALImplementation::GetGpuUsage(pManager->GetAdapterDeviceName(m_dwDevice), bBus, bDevice, bFunction,
                                           dwNodeMask);
}

DWORD CHALImplementationUnified::GetGpuUsage()
{
    return GetNodeMaskUsage(m_dwGpuUsageNodeMask);
}

DWORD CHALImplementationUnified::GetVideomemoryUsage()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (!pManager || !GetLocation(&bBus, &bDevice, &bFunction))
        return 0xFFFFFFFF;
    // The two 1s ask for dedicated and shared memory. On Vista and later the result is their sum,
    // or the one that could be read if the other failed: 512 and 64 give 576, a failed dedicated
    // query and 64 give 64.
    return CHALImplementation::GetVideomemoryUsage(pManager->GetAdapterDeviceName(m_dwDevice), bBus, bDevice,
                                                   bFunction, 1, 1);
}

// Returns 0 and leaves *pdwSpeed untouched, so a caller must test the result before using its
// variable.
int CHALImplementationUnified::GetFanSpeed(int /*nFan*/, DWORD* /*pdwSpeed*/)
{
    return 0;
}

int CHALImplementationUnified::GetFanSpeedRPM(int /*nFan*/, DWORD* /*pdwRPM*/)
{
    return 0;
}

int CHALImplementationUnified::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationUnified::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationUnified::IsPerfLimitSupported(DWORD /*dwLimit*/)
{
    return 0;
}

int CHALImplementationUnified::IsPerfLimitActive(DWORD /*dwLimit*/)
{
    return 0;
}

DWORD CHALImplementationUnified::GetActivePerfLimitsMask()
{
    return 0;
}

int CHALImplementationUnified::IsMobile()
{
    return 0;
}

int CHALImplementationUnified::IsIntegrated()
{
    return 0;
}

int CHALImplementationUnified::IsClockTestSupported()
{
    return 0;
}

int CHALImplementationUnified::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/, DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

int CHALImplementationUnified::SetClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/)
{
    return 0;
}

int CHALImplementationUnified::SetDefaultClocks()
{
    return 0;
}

int CHALImplementationUnified::IsSetDefaultClocksSupported()
{
    return 0;
}

int CHALImplementationUnified::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

int CHALImplementationUnified::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

// One fan is reported although its speed can't be read or set here. EnableSwAutoFanControl takes
// this count, so a pass that handles fans one by one covers fan 0 only.
DWORD CHALImplementationUnified::GetFanCount()
{
    return 1;
}

// 0 tells the caller that nothing was applied. SwAutoFanStep then remembers no speed or
// temperature and tries again on the next pass.
int CHALImplementationUnified::SetFanSpeed(int /*nFan*/, int /*bAuto*/, DWORD /*dwSpeed*/, int /*nFlag*/)
{
    return 0;
}

int CHALImplementationUnified::IsAutoFanControlSupported(int /*nFan*/)
{
    return 1;
}

// Because this is 0, SetSwAutoFanSpeedCurve turns software control on for a new curve only if it
// was already on for that fan.
int CHALImplementationUnified::IsAutoFanControlEnabled(int /*nFan*/)
{
    return 0;
}

int CHALImplementationUnified::IsFanControlSupported(int /*nFan*/)
{
    return 0;
}

// With 0 here, SetSwAutoFanSpeedCurve stores curves in software even when the firmware flag is
// set, and OnSwAutoFanSpeedControl doesn't return early on that flag.
int CHALImplementationUnified::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationUnified::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationUnified::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationUnified::IsFanControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationUnified::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

int CHALImplementationUnified::IsAccessible()
{
    return 1;
}

int CHALImplementationUnified::IsVoltageControlAppliedBySetClocks()
{
    return 0;
}

int CHALImplementationUnified::IsVoltageControlAffectedBySetClocks()
{
    return 0;
}

// Without a manager a NULL location goes to UnpackPCILocation, whose result is passed on. The
// usage readings treat 0 as an unknown location and give up.
int CHALImplementationUnified::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return UnpackPCILocation(pManager ? pManager->GetPCILocation(m_dwDevice) : NULL, pBus, pDevice, pFunction);
}

int CHALImplementationUnified::IsCoreClockControlSupported()
{
    return 0;
}

int CHALImplementationUnified::IsShaderClockControlSupported()
{
    return 0;
}

int CHALImplementationUnified::IsMemoryClockControlSupported()
{
    return 0;
}

float CHALImplementationUnified::GetShaderClockRatio()
{
    return 0.0f;
}

DWORD CHALImplementationUnified::GetCoreClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetShaderClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetMemoryClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetDefaultCoreClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetDefaultShaderClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetDefaultMemoryClock()
{
    return 0;
}

// GetHwCoreClock ends here when the low-level interface isn't selected, so a 0 means no clock is
// known, not a stopped one.
DWORD CHALImplementationUnified::GetCurrentCoreClock(DWORD /*dwSource*/)
{
    return 0;
}

DWORD CHALImplementationUnified::GetCurrentShaderClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetCurrentMemoryClock()
{
    return 0;
}

DWORD CHALImplementationUnified::GetMultiGpuMode()
{
    return 0;
}

CString CHALImplementationUnified::GetMultiGpuModeStr()
{
    return "";
}

CString CHALImplementationUnified::GetMultiGpuModeName()
{
    return "";
}

int CHALImplementationUnified::VDDC_IsVoltageControlSupported()
{
    return 0;
}

DWORD CHALImplementationUnified::VDDC_GetVoltage()
{
    return 0;
}

DWORD CHALImplementationUnified::VDDC_GetDefaultVoltage()
{
    return 0;
}

// Ignored without any sign to the caller; VDDC_IsVoltageControlSupported is the way to find out
// beforehand.
void CHALImplementationUnified::VDDC_SetVoltage(DWORD /*dwVoltage*/)
{
}

int CHALImplementationUnified::VDDC_IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationUnified::VDDC_GetVoltageBoost()
{
    return 0;
}

LONG CHALImplementationUnified::VDDC_GetDefaultVoltageBoost()
{
    return 0;
}

void CHALImplementationUnified::VDDC_SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CHALImplementationUnified::VDDC_IsVoltageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationUnified::VDDC_GetCurrentVoltage()
{
    return 0;
}

int CHALImplementationUnified::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CHALImplementationUnified::VDDC_RestoreDefaults()
{
}

DWORD CHALImplementationUnified::VDDC_GetVoltageMin()
{
    return 0;
}

DWORD CHALImplementationUnified::VDDC_GetVoltageMax()
{
    return 0;
}

LONG CHALImplementationUnified::VDDC_GetVoltageBoostMin()
{
    return 0;
}

LONG CHALImplementationUnified::VDDC_GetVoltageBoostMax()
{
    return 0;
}

int CHALImplementationUnified::IsThermalLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationUnified::GetThermalLimit()
{
    return 0;
}

LONG CHALImplementationUnified::GetThermalLimitMin()
{
    return 0;
}

LONG CHALImplementationUnified::GetThermalLimitMax()
{
    return 0;
}

LONG CHALImplementationUnified::GetDefaultThermalLimit()
{
    return 0;
}

void CHALImplementationUnified::SetThermalLimit(LONG /*nThermalLimit*/)
{
}

int CHALImplementationUnified::IsPowerLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationUnified::GetPowerLimit()
{
    return 0;
}

LONG CHALImplementationUnified::GetPowerLimitMin()
{
    return 0;
}

LONG CHALImplementationUnified::GetPowerLimitMax()
{
    return 0;
}

LONG CHALImplementationUnified::GetDefaultPowerLimit()
{
    return 0;
}

// Has no effect, in line with IsPowerLimitControlSupported and a range whose minimum and maximum
// are both 0.
void CHALImplementationUnified::SetPowerLimit(LONG /*nPowerLimit*/)
{
}

int CHALImplementationUnified::IsCoreClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationUnified::GetCoreClockBoost()
{
    return 0;
}

LONG CHALImplementationUnified::GetCoreClockBoostMin()
{
    return 0;
}

LONG CHALImplementationUnified::GetCoreClockBoostMax()
{
    return 0;
}

LONG CHALImplementationUnified::GetDefaultCoreClockBoost()
{
    return 0;
}

void CHALImplementationUnified::SetClockBoost(LONG /*nCoreClockBoost*/, LONG /*nMemoryClockBoost*/)
{
}

int CHALImplementationUnified::IsMemoryClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationUnified::GetMemoryClockBoost()
{
    return 0;
}

LONG CHALImplementationUnified::GetMemoryClockBoostMin()
{
    return 0;
}

LONG CHALImplementationUnified::GetMemoryClockBoostMax()
{
    return 0;
}

LONG CHALImplementationUnified::GetDefaultMemoryClockBoost()
{
    return 0;
}

int CHALImplementationUnified::IsRelPowerReportingSupported()
{
    return 0;
}

// Covers this backend only. IsHwPowerReportingSupported can still answer 1 when the low-level
// interface offers power and the host selected it.
int CHALImplementationUnified::IsAbsPowerReportingSupported()
{
    return 0;
}

LONG CHALImplementationUnified::GetCurrentRelPower()
{
    return 0;
}

LONG CHALImplementationUnified::GetCurrentAbsPower()
{
    return 0;
}

int CHALImplementationUnified::IsFramerateLimitControlSupported()
{
    return 0;
}

DWORD CHALImplementationUnified::GetFramerateLimit()
{
    return 0;
}

void CHALImplementationUnified::SetFramerateLimit(DWORD /*dwFramerateLimit*/)
{
}

int CHALImplementationUnified::IsPixelClockControlSupported(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationUnified::GetPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationUnified::GetDefaultPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

int CHALImplementationUnified::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

DWORD CHALImplementationUnified::CalcRefreshRate(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

// The low-level readings are refused for emulated GPUs; with 0 here that test never holds them
// back.
int CHALImplementationUnified::IsEmulated()
{
    return 0;
}

DWORD CHALImplementationUnified::GetTemperaturesCaps()
{
    return 0;
}

// None of the three outputs is written, which matches the empty caps mask.
int CHALImplementationUnified::GetTemperatures(LONG* /*pGpuTemperature*/, LONG* /*pPcbTemperature*/, LONG* /*pMemoryTemperature*/)
{
    return 0;
}

// Answers with the index given to Init and doesn't search the passed manager.
DWORD CHALImplementationUnified::GetDevice(CDisplayDeviceManager* /*pDisplayDeviceManager*/)
{
    return m_dwDevice;
}

CString CHALImplementationUnified::GetHardwareString(int bLocation)
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    if (!pManager)
        return "";
    CString str = FormatPCIHardwareIDs(pManager->GetVendorID(m_dwDevice), pManager->GetDeviceID(m_dwDevice),
                                       pManager->GetSubsysID(m_dwDevice), pManager->GetRevision(m_dwDevice));
    // When the location was asked for but can't be appended, the whole string is dropped, so a
    // caller never gets the bare IDs in place of a string with location.
    if (bLocation && !AppendPCILocation(str, pManager->GetPCILocation(m_dwDevice)))
        return "";
    return str;
}

// Compares the model, not the card: two boards with equal vendor and device ID match whatever
// their slot, subsystem or revision. A NULL pointer or another backend type fails the cast and
// gives 0.
int CHALImplementationUnified::IsSimilarGpu(CHALImplementation* pImplementation)
{
    CHALImplementationUnified* pOther = dynamic_cast<CHALImplementationUnified*>(pImplementation);
    if (!pOther)
        return 0;
    return pOther->GetVendorID() == GetVendorID() && pOther->GetDeviceID() == GetDeviceID();
}

DWORD CHALImplementationUnified::GetGpuHandle()
{
    return 0;
}

// Makes a full usage query rather than looking up a flag, so calling it also adds a sample to the
// shared history. An idle GPU at 0 still counts as supported.
int CHALImplementationUnified::IsGpuUsageReportingSupported()
{
    return GetGpuUsage() != 0xFFFFFFFF;
}

int CHALImplementationUnified::IsFbUsageReportingSupported()
{
    return 0;
}

// Gives the no-reading value rather than 0, which would pass for an idle frame buffer.
DWORD CHALImplementationUnified::GetFbUsage()
{
    return 0xFFFFFFFF;
}

// On adapters other than Intel this stays 0 unless the host sets a video node mask, as Init leaves
// theirs empty.
int CHALImplementationUnified::IsVidUsageReportingSupported()
{
    return GetVidUsage() != 0xFFFFFFFF;
}

DWORD CHALImplementationUnified::GetVidUsage()
{
    return GetNodeMaskUsage(m_dwVidUsageNodeMask);
}

int CHALImplementationUnified::IsBusUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationUnified::GetBusUsage()
{
    return 0xFFFFFFFF;
}

// With 0, IsHwReadingSelected lets a low-level GPU usage reading replace the one of this backend.
int CHALImplementationUnified::IsUnifiedActivityMonitoring()
{
    return 0;
}

int CHALImplementationUnified::I2CRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationUnified::I2CWrite(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationUnified::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/, BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

// No buses are offered, consistent with the I2C transfers above, which fail without touching their
// buffers.
DWORD CHALImplementationUnified::I2CGetBusNum()
{
    return 0;
}

// Runs the real query. Before Vista that can create the DirectDraw objects, which the base class
// then keeps for later readings.
int CHALImplementationUnified::IsVideomemoryUsageReportingSupported()
{
    return GetVideomemoryUsage() != 0xFFFFFFFF;
}

CString CHALImplementationUnified::GetDeviceStr()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    return pManager ? CString(pManager->GetAdapterDeviceString(m_dwDevice)) : CString("");
}

CString CHALImplementationUnified::GetDriverStr(int /*nArg*/)
{
    return "";
}

void CHALImplementationUnified::SetTimestamp(DWORD /*dwTimestamp*/)
{
}
