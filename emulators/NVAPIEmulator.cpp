// CNVAPIEmulator: the emulated GPU and display lists, the emulated driver calls and the
// recording of a description file.
#include "NVAPIEmulator.h"

#include <cstring>

#include "NVAPIInterface.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/EmulatorSectionList.h"

namespace
{
// The position a handle names in a list with the given base, or 0xFFFFFFFF.
DWORD HandlePosition(const void* hHandle, DWORD dwBase)
{
    // A handle is the list's base in the upper 16 bits plus the position in the lower 16, so the
    // fourth object has the handle base + 3. The base tells GPU and display handles apart.
    DWORD dwHandle = (DWORD)(UINT_PTR)hHandle;
    if ((dwHandle & 0xFFFF0000) != dwBase)
        return 0xFFFFFFFF;
    return dwHandle & 0xFFFF;
}

// szName must have room for NVAPI_SHORT_STRING_MAX bytes even when the name is short, because
// strncpy fills the rest with zeros.
void CopyName(const char* pszName, char* szName)
{
    // The driver's names are 64-byte strings: a longer one is cut, terminator included.
    strncpy(szName, pszName, NVAPI_SHORT_STRING_MAX - 1);
    szName[NVAPI_SHORT_STRING_MAX - 1] = '\0';
}
}  // namespace

CNVAPIEmulator::CNVAPIEmulator()
    : m_bInitialized(0)
{
}

CNVAPIEmulator::~CNVAPIEmulator()
{
    // The lists hold plain pointers, so their objects have to be deleted explicitly.
    UninitGPUs();
    UninitDisplays();
}

// Replaces whatever was loaded before. The old displays go first, so that a file without usable
// GPUs does not leave displays behind that refer to GPUs no longer there. The GPUs alone decide
// the result; displays that fail to load do not change it.
int CNVAPIEmulator::Init(const char* lpFilePath)
{
    CEmulatorDescriptionFile file(lpFilePath);
    UninitDisplays();
    m_bInitialized = InitGPUs(file);
    if (m_bInitialized)
        InitDisplays(file);
    return m_bInitialized;
}

int CNVAPIEmulator::IsInitialized()
{
    return m_bInitialized;
}

// Loads the GPU list alone: the displays and m_bInitialized stay as they are, unlike with Init.
int CNVAPIEmulator::InitGPUs(const char* lpFilePath)
{
    return InitGPUs(CEmulatorDescriptionFile(lpFilePath));
}

int CNVAPIEmulator::InitGPUs(const CEmulatorDescriptionFile& file)
{
    // Without this a second load would append to the old GPUs and shift the positions that the
    // handles stand for.
    UninitGPUs();
    // One enumeration hands out at most MAX_GPUS handles: read no more GPUs than that.
    return LoadSectionObjects(m_gpus, file, MAX_GPUS);
}

int CNVAPIEmulator::InitDisplays(const char* lpFilePath)
{
    return InitDisplays(CEmulatorDescriptionFile(lpFilePath));
}

int CNVAPIEmulator::InitDisplays(const CEmulatorDescriptionFile& file)
{
    UninitDisplays();
    // 0x10000 is the number of positions that the lower 16 bits of a handle can name.
    return LoadSectionObjects(m_displays, file, 0x10000);
}

void CNVAPIEmulator::UninitGPUs()
{
    // The list owns its objects, so pointers obtained from GetGPU are no longer valid after this.
    DeleteSectionObjects(m_gpus);
}

void CNVAPIEmulator::UninitDisplays()
{
    DeleteSectionObjects(m_displays);
}

// Turns a handle back into its object, or nullptr. The pointer belongs to the list and lasts until
// the next load or uninit.
CNVAPIEmulatorGPU* CNVAPIEmulator::GetGPU(NvPhysicalGpuHandle__* hGpu)
{
    DWORD dwPosition = HandlePosition(hGpu, NVAPI_EMULATOR_GPU_HANDLE_BASE);
    // One comparison covers both bad cases: a position past the end, and the 0xFFFFFFFF that
    // stands for a foreign handle. It also keeps GetAt from being called with no position.
    if (dwPosition >= (DWORD)m_gpus.GetCount())
        return nullptr;
    return m_gpus.GetAt(m_gpus.FindIndex(dwPosition));
}

CNVAPIEmulatorDisplay* CNVAPIEmulator::GetDisplay(NvDisplayHandle__* hDisplay)
{
    // The display base is used here, so a GPU handle passed by mistake is refused and does not
    // pick the display at the same position.
    DWORD dwPosition = HandlePosition(hDisplay, NVAPI_EMULATOR_DISPLAY_HANDLE_BASE);
    if (dwPosition >= (DWORD)m_displays.GetCount())
        return nullptr;
    return m_displays.GetAt(m_displays.FindIndex(dwPosition));
}

DWORD CNVAPIEmulator::GetGpuCount() const
{
    return (DWORD)m_gpus.GetCount();
}

DWORD CNVAPIEmulator::GetDisplayCount() const
{
    return (DWORD)m_displays.GetCount();
}

// Makes the handles from the list positions: three GPUs give base, base + 1 and base + 2, and a
// count of 3. The array's size is not passed in, so the caller must provide room for MAX_GPUS
// handles, the limit InitGPUs loads to.
_NvAPI_Status CNVAPIEmulator::GetPhysicalGPUHandles(NvPhysicalGpuHandle__** phGpus, DWORD* pCount)
{
    if (!phGpus || !pCount)
        return NVAPI_INVALID_ARGUMENT;
    DWORD dwCount = GetGpuCount();
    for (DWORD i = 0; i < dwCount; i++)
        phGpus[i] = (NvPhysicalGpuHandle__*)(UINT_PTR)(NVAPI_EMULATOR_GPU_HANDLE_BASE + i);
    *pCount = dwCount;
    return NVAPI_OK;
}

// Callers count dwIndex up from 0 until the answer is no longer NVAPI_OK, the way Build walks a
// driver's displays.
_NvAPI_Status CNVAPIEmulator::EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle__** phDisplay)
{
    if (dwIndex >= GetDisplayCount())
        return NVAPI_INVALID_ARGUMENT;  // ends an enumeration
    if (!phDisplay)
        return NVAPI_INVALID_ARGUMENT;
    *phDisplay = (NvDisplayHandle__*)(UINT_PTR)(NVAPI_EMULATOR_DISPLAY_HANDLE_BASE + dwIndex);
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GetAssociatedNvidiaDisplayName(NvDisplayHandle__* hDisplay, char* szName)
{
    CNVAPIEmulatorDisplay* pDisplay = GetDisplay(hDisplay);
    if (!pDisplay || !szName)
        return NVAPI_INVALID_ARGUMENT;
    CopyName(pDisplay->GetName(), szName);
    return NVAPI_OK;
}

// The emulation keeps no list of unattached displays, so no handle is valid here and the name
// buffer is left untouched.
_NvAPI_Status CNVAPIEmulator::GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle__*, char*)
{
    return NVAPI_INVALID_ARGUMENT;
}

_NvAPI_Status CNVAPIEmulator::GetDisplayDriverVersion(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion)
{
    CNVAPIEmulatorDisplay* pDisplay = GetDisplay(hDisplay);
    if (!pDisplay || !pVersion)
        return NVAPI_INVALID_ARGUMENT;
    // Just this field is filled in; the version word and the rest of the record stay as the caller
    // left them.
    pVersion->drvVersion = pDisplay->GetDriverVersion();
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GetPhysicalGPUFromDisplay(NvDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpus,
                                                        DWORD* pCount)
{
    CNVAPIEmulatorDisplay* pDisplay = GetDisplay(hDisplay);
    if (!pDisplay || !phGpus || !pCount)
        return NVAPI_INVALID_ARGUMENT;
    // phGpus needs room for the display's whole GPU list. A handle from that list may name no
    // loaded GPU; calls made with it are then answered with NVAPI_INVALID_ARGUMENT.
    DWORD dwCount = pDisplay->GetGpuCount();
    for (DWORD i = 0; i < dwCount; i++)
        phGpus[i] = pDisplay->GetGpuHandle(i);
    *pCount = dwCount;
    return NVAPI_OK;
}

// The GPU calls from here on share one pattern: GetGPU resolves the handle, a missing GPU or
// output pointer is refused before anything is written, and the GPU object supplies the answer.
_NvAPI_Status CNVAPIEmulator::GetGPUIDFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu, DWORD* pGpuId)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pGpuId)
        return NVAPI_INVALID_ARGUMENT;
    *pGpuId = pGpu->GetGPUID();
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GpuGetBusId(NvPhysicalGpuHandle__* hGpu, DWORD* pBusId)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pBusId)
        return NVAPI_INVALID_ARGUMENT;
    *pBusId = pGpu->GetBusID();
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GpuGetBusSlotId(NvPhysicalGpuHandle__* hGpu, DWORD* pSlotId)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pSlotId)
        return NVAPI_INVALID_ARGUMENT;
    *pSlotId = pGpu->GetBusSlotID();
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GpuGetPCIIdentifiers(NvPhysicalGpuHandle__* hGpu, DWORD* pDevice, DWORD* pSubsystem,
                                                   DWORD* pRevision, DWORD* pExtDevice)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    // The four outputs are required together, so a refused call leaves none of them half filled.
    if (!pGpu || !pDevice || !pSubsystem || !pRevision || !pExtDevice)
        return NVAPI_INVALID_ARGUMENT;
    *pDevice = pGpu->GetDeviceID();
    *pSubsystem = pGpu->GetSubsysID();
    *pRevision = pGpu->GetRevision();
    *pExtDevice = pGpu->GetExtDevID();
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GpuGetFullName(NvPhysicalGpuHandle__* hGpu, char* szName)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !szName)
        return NVAPI_INVALID_ARGUMENT;
    CopyName(pGpu->GetFullName(), szName);
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulator::GpuGetShortName(NvPhysicalGpuHandle__* hGpu, char* szName)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !szName)
        return NVAPI_INVALID_ARGUMENT;
    CopyName(pGpu->GetShortName(), szName);
    return NVAPI_OK;
}

// The sensor index is ignored: the answer holds the GPU's sensors whichever one was asked for.
_NvAPI_Status CNVAPIEmulator::GpuGetThermalSettings(NvPhysicalGpuHandle__* hGpu, DWORD, NV_GPU_THERMAL_SETTINGS_V2* pSettings)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pSettings)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->GetThermalSettings(pSettings);
}

_NvAPI_Status CNVAPIEmulator::GpuGetCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pSettings)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->GetCoolerSettings(pSettings);
}

// The cooler index is ignored; the GPU object takes its settings from the first cooler entry of
// the record.
_NvAPI_Status CNVAPIEmulator::GpuSetCoolerLevels(NvPhysicalGpuHandle__* hGpu, DWORD, NV_GPU_SETCOOLER_LEVEL_V2* pLevels)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pLevels)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->SetCoolerLevels(pLevels);
}

// dwLevel is one performance level, or 0xFFFFFFFF for all of them.
_NvAPI_Status CNVAPIEmulator::GpuGetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pTable)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->GetPerfClocks(dwLevel, pTable);
}

// The table is also an output: for entries marked as test only, the GPU object sets the flag that
// says the test passed.
_NvAPI_Status CNVAPIEmulator::GpuSetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu || !pTable)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->SetPerfClocks(dwLevel, pTable);
}

// Just the handle is checked here; the data pointer and the length go on to the GPU object as they
// came.
int CNVAPIEmulator::GpuI2CRead(NvPhysicalGpuHandle__* hGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->I2CRead(bus, address, reg, pData, dwLength);
}

int CNVAPIEmulator::GpuI2CWrite(NvPhysicalGpuHandle__* hGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    CNVAPIEmulatorGPU* pGpu = GetGPU(hGpu);
    if (!pGpu)
        return NVAPI_INVALID_ARGUMENT;
    return pGpu->I2CWrite(bus, address, reg, pData, dwLength);
}

// Records what the driver behind pNvApi reports: GPUs first, then displays. Both use the index of
// their enumeration as section number, and a display's GPU list is stored as positions in hGpus,
// so these numbers agree with the GPU sections.
int CNVAPIEmulator::Build(CNVAPIInterface* pNvApi, const char* lpFilePath)
{
    if (!pNvApi)
        return 0;
    // Ordinary and compute-only GPUs: the enumeration fills up to twice 64 handles.
    NvPhysicalGpuHandle__* hGpus[2 * NVAPI_MAX_PHYSICAL_GPUS];
    memset(hGpus, 0, sizeof(hGpus));
    DWORD dwGpuCount = 0;
    // A driver that does not even enumerate its GPUs (none installed, or not answering)
    // has nothing to record: report the failure and leave the host's file as it is.
    // Deleting first and answering 1 would wipe a description the host may have made
    // on another machine and tell it the recording worked.
    if (pNvApi->GetPhysicalGPUHandles(hGpus, &dwGpuCount) != NVAPI_OK)
        return 0;
    CEmulatorDescriptionFile file(lpFilePath);
    file.Delete();
    // The count is the driver's word; it must not lead the loops beyond the array.
    if (dwGpuCount > 2 * NVAPI_MAX_PHYSICAL_GPUS)
        dwGpuCount = 2 * NVAPI_MAX_PHYSICAL_GPUS;
    // The result of a single GPU is not looked at: one that cannot be recorded does not stop the
    // others, and they keep their numbers.
    for (DWORD i = 0; i < dwGpuCount; i++)
        CNVAPIEmulatorGPU::Build(pNvApi, hGpus[i], lpFilePath, (int)i);

    // The first refused index ends the enumeration; the limit ends it for a driver that never
    // refuses.
    for (DWORD i = 0; i < MAX_BUILD_DISPLAYS; i++)
    {
        NvDisplayHandle__* hDisplay = nullptr;
        if (pNvApi->EnumNvidiaDisplayHandle(i, &hDisplay) != NVAPI_OK)
            break;
        CNVAPIEmulatorDisplay::Build(pNvApi, hDisplay, lpFilePath, (int)i, hGpus, dwGpuCount);
    }
    // 1 says that the GPUs could be enumerated, not that each section was filled.
    return 1;
}
