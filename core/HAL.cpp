// CHAL: construction, start-up and shut-down, the low-level hardware interfaces and the
// objects CHAL owns.
#include "HAL.h"

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "D3DKMTWrapper.h"
#include "HALImplementationATIADL.h"
#include "HALImplementationIGCL.h"
#include "HALImplementationNVAPI.h"
#include "HALImplementationUnified.h"
#include "IGCLWrapper.h"
#include "LowLevelHwInterface.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"
#include "VeltraDriver.h"
#include "VeltraOSVersion.h"

// Version of the kernel driver this library is built for.
#define HAL_DRIVER_VERSION_MAJOR 1
// In this file the two version numbers only fill the warning text in Init; the check itself is
// made by the driver object.
#define HAL_DRIVER_VERSION_MINOR 8

CHAL::CHAL()
    : CList<CHALImplementation*, CHALImplementation*>(10),
      m_pNVAPIWrapper(NULL),
      m_pNVAPIEmulator(NULL),
      m_pATIADLWrapper(NULL),
      m_pATIADLEmulator(NULL),
      m_pD3DKMTWrapper(NULL),
      m_pIGCLWrapper(NULL),
      m_bEmulator(0),
      m_dwMultiGpuClockControl(0),
      m_pMultiGpuClockControlLock(&m_multiGpuClockControlLock),
      m_dwMultiGpuFanControl(0),
      m_pMultiGpuFanControlLock(&m_multiGpuFanControlLock),
      m_dwMultiGpuVoltageControl(0),
      m_pMultiGpuVoltageControlLock(&m_multiGpuVoltageControlLock),
      m_dwMultiGpuMemoryVoltageControl(0),
      m_pMultiGpuMemoryVoltageControlLock(&m_multiGpuMemoryVoltageControlLock),
      m_dwMultiGpuAuxVoltageControl(0),
      m_pMultiGpuAuxVoltageControlLock(&m_multiGpuAuxVoltageControlLock),
      m_dwMultiGpuAux2VoltageControl(0),
      m_pMultiGpuAux2VoltageControlLock(&m_multiGpuAux2VoltageControlLock),
      m_dwMultiGpuPowerLimitControl(0),
      m_pMultiGpuPowerLimitControlLock(&m_multiGpuPowerLimitControlLock),
      m_dwMultiGpuClockBoostControl(0),
      m_pMultiGpuClockBoostControlLock(&m_multiGpuClockBoostControlLock),
      m_dwMultiGpuThermalLimitControl(0),
      m_pMultiGpuThermalLimitControlLock(&m_multiGpuThermalLimitControlLock),
      m_bForceConstantVoltage(0),
      m_dwSelectedGpu(0),
      m_fLastSwFanSpeedUpdateTime(0.0f),
      m_dwTimestamp(0),
      m_bEnableUnifiedImplementations(0)
{
    ResetCpuState();
}

CHAL::~CHAL()
{
    // Also frees what an Init that returned 0 left behind, since its failure paths do no clean-up
    // of their own.
    Uninit();
}

// ---------------------------------------------------------------------------------------
// Hooks with neutral defaults
// ---------------------------------------------------------------------------------------

void CHAL::OnCaptureGpuVoltageDefaults(CHALVRMImplementation* /*pVRMImplementation*/)
{
}

// An override returning 0 leaves the GPU without a low-level interface: InitHwInterface then
// stores NULL for it.
int CHAL::IsHwInterfaceEnabled(CHALImplementation* /*pImplementation*/)
{
    return 1;
}

void CHAL::PreInitI2CDevices(CHALImplementation* /*pImplementation*/)
{
}

void CHAL::PreInitImplementation(CHALImplementation* /*pImplementation*/)
{
}

void CHAL::PostInitImplementations()
{
}

// With no selected GPU this and the next two getters return an empty string, so callers need no
// check of their own.
CString CHAL::GetDriverStr(int nArg)
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    return pGpu ? pGpu->GetDriverStr(nArg) : CString("");
}

CString CHAL::GetDeviceStr()
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    return pGpu ? pGpu->GetDeviceStr() : CString("");
}

CString CHAL::GetCoreFamilyStr()
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    return pGpu ? pGpu->GetCoreFamilyStr() : CString("");
}

void CHAL::PreInitVRM(CHALVRMImplementation* /*pVRMImplementation*/)
{
}

void CHAL::PreInitSensor(CHALSensorImplementation* /*pSensorImplementation*/)
{
}

int CHAL::LoadVRMCache(CHALVRMImplementation* /*pVRMImplementation*/)
{
    return 0;
}

int CHAL::SaveVRMCache(CHALVRMImplementation* /*pVRMImplementation*/, int /*nCount*/)
{
    return 0;
}

// Each pointer is cleared after its delete because Uninit runs again at the next Init and in the
// destructor, and Init takes a non-NULL pointer as a wrapper to start. Each wrapper goes before
// the emulator it was given through SetEmulator.
void CHAL::UninitWrappers()
{
    if (m_pNVAPIWrapper)
    {
        delete m_pNVAPIWrapper;
        m_pNVAPIWrapper = NULL;
    }
    if (m_pNVAPIEmulator)
    {
        delete m_pNVAPIEmulator;
        m_pNVAPIEmulator = NULL;
    }
    if (m_pATIADLWrapper)
    {
        delete m_pATIADLWrapper;
        m_pATIADLWrapper = NULL;
    }
    if (m_pATIADLEmulator)
    {
        delete m_pATIADLEmulator;
        m_pATIADLEmulator = NULL;
    }
    if (m_pIGCLWrapper)
    {
        delete m_pIGCLWrapper;
        m_pIGCLWrapper = NULL;
    }
}

// ---------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------

int CHAL::Init(DWORD dwGpu, int bShowMessages, int bLoadDriver)
{
    // Makes Init repeatable: GPU objects, interfaces and wrappers of an earlier run are gone
    // before new ones are created, so the GPU list starts empty.
    Uninit();

    if (bLoadDriver && !g_osVersion.IsWindows9x())
    {
        // The legacy choice depends on the major version, so 6.1 or 6.3 selects it and 10.0 does
        // not. It has to be made before Load.
        if (g_osVersion.GetMajorVersion() < 10)
            SetLegacyDriver(1);

        // A driver that fails to load ends start-up before the CPU and GPU steps. With bLoadDriver
        // 0, or on Windows 9x, the whole block is skipped and start-up goes on without loading
        // one.
        if (g_driver.Load(NULL) < 0)
        {
            if (bShowMessages)
            {
                CString strMessage;
                strMessage.Format("Failed to load %s.sys driver!", g_driver.GetName().GetText());
                ShowMessage(strMessage, HAL_MESSAGE_FLAGS);
            }
            return 0;
        }

        // A version mismatch is only reported, never fatal; with messages off it passes silently.
        if (!g_driver.IsCorrectVersionLoaded() && bShowMessages)
        {
            CString strMessage;
            strMessage.Format("This application is designed to use %s.sys driver v%d.%d. Different version of "
                              "Veltra.sys is installed and in use now. It is strongly recommended to close all "
                              "applications using this driver and restart this application to allow correct "
                              "driver version usage, otherwise it may function improperly.",
                              g_driver.GetName().GetText(), HAL_DRIVER_VERSION_MAJOR, HAL_DRIVER_VERSION_MINOR);
            ShowMessage(strMessage, HAL_MESSAGE_FLAGS);
        }
    }

    PreInitCpu();
    InitCpu();

    PreInitGpus();
    // The device manager has to be up before the steps below, which use it to find PCI locations
    // and to register the hardware interfaces.
    if (m_displayDeviceManager.Init() < 0)
    {
        if (bShowMessages)
            ShowMessage("Failed to initialize display device manager!", HAL_MESSAGE_FLAGS);
        return 0;
    }

    // Uninit has cleared the wrapper pointers, so the ones tested below are those set since then;
    // a vendor whose pointer is still NULL is skipped.
    InitWrappers();

    // An emulator is initialised only when the host created one: with no emulator the
    // wrapper stays on the real driver.
    if (m_pNVAPIWrapper)
    {
        if (m_bEmulator && m_pNVAPIEmulator)
            m_pNVAPIEmulator->Init(GetNVAPIEmulatorPath());
        // The emulator is handed over before the wrapper's Init, and is NULL when the host created
        // none.
        m_pNVAPIWrapper->SetEmulator(m_pNVAPIEmulator);
        // Devices are selected only after a successful Init; a failure is not fatal here, as
        // another vendor's wrapper may still come up.
        if (m_pNVAPIWrapper->Init())
            m_pNVAPIWrapper->SelectDevices(0, 1);
    }

    if (m_pATIADLWrapper)
    {
        if (m_bEmulator && m_pATIADLEmulator)
            m_pATIADLEmulator->Init(GetATIADLEmulatorPath());
        m_pATIADLWrapper->SetEmulator(m_pATIADLEmulator);
        m_pATIADLWrapper->Init();
    }

    // GetD3DKMTWrapper creates its object on first use. The Intel wrapper receives that pointer,
    // which is why Uninit deletes the D3DKMT object after the vendor wrappers.
    if (m_pIGCLWrapper)
        m_pIGCLWrapper->Init(GetD3DKMTWrapper());

    // One working wrapper is enough for start-up to go on.
    int bWrapperUp = (m_pNVAPIWrapper && m_pNVAPIWrapper->IsInitialized()) ||
                     (m_pATIADLWrapper && m_pATIADLWrapper->IsInitialized()) ||
                     (m_pIGCLWrapper && m_pIGCLWrapper->IsInitialized());

    if (bWrapperUp)
        InitVendorImplementations();

    // Runs after the vendor objects are listed, because it skips every PCI location that already
    // has a GPU object. In the other order an adapter would get a neutral object first and a
    // vendor object as well.
    if (m_bEnableUnifiedImplementations)
        InitUnifiedImplementations();

    PostInitImplementations();

    SelectGpu(dwGpu);

    // This test comes late on purpose of order: unified objects, the PostInitImplementations hook
    // and the GPU selection are done even with no vendor wrapper up. Init still returns 0 then,
    // the GPU list stays filled, and neither hardware interfaces nor children are set up.
    if (!bWrapperUp)
    {
        if (bShowMessages)
            ShowMessage("Failed to initialize display driver wrapper!", HAL_MESSAGE_FLAGS);
        return 0;
    }

    // Interfaces are attached before InitChildren, so a GPU object already has its interface, or
    // NULL, when it sets up its children.
    InitHwInterfaces();

    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (pImplementation)
            pImplementation->InitChildren();
    }

    // Asked last, when the GPU objects and their children exist. A 0 here leaves everything
    // allocated until the next Uninit.
    if (!IsHardwareSupported())
    {
        if (bShowMessages)
            ShowMessage("No supported hardware detected!", HAL_MESSAGE_FLAGS);
        return 0;
    }

    return 1;
}

// One GPU object of class TImplementation per GPU of the wrapper, in the wrapper's order;
// the GPU count is asked again after every object.
template <class TImplementation, class TWrapper>
static void AddVendorImplementations(CHAL& hal, TWrapper* pWrapper)
{
    if (!pWrapper)
        return;
    // The loop index becomes the GPU's index within its own wrapper, not its place in the CHAL
    // list: with two AMD GPUs listed first, the first NVIDIA GPU has index 0 here but is third in
    // the list.
    for (DWORD dwGpu = 0; dwGpu < pWrapper->GetGpuCount(); dwGpu++)
    {
        TImplementation* pImplementation = new TImplementation();
        pImplementation->SetHAL(&hal);
        // The hook sees an object that knows its CHAL but is neither initialised nor listed yet,
        // so a lookup through the list does not find it.
        hal.PreInitImplementation(pImplementation);
        pImplementation->Init(pWrapper, dwGpu);
        // Listed whatever Init did, and owned by CHAL from here on; UninitImplementations deletes
        // it.
        hal.AddTail(pImplementation);
    }
}

// AMD first, then NVIDIA, then Intel; a wrapper that is set but not up still gets as
// many objects as its GPU count says.
void CHAL::InitVendorImplementations()
{
    AddVendorImplementations<CHALImplementationATIADL>(*this, m_pATIADLWrapper);
    AddVendorImplementations<CHALImplementationNVAPI>(*this, m_pNVAPIWrapper);
    AddVendorImplementations<CHALImplementationIGCL>(*this, m_pIGCLWrapper);
}

// A vendor-neutral GPU object for every display adapter whose PCI location no GPU object
// has yet (objects made here count for the later adapters).
void CHAL::InitUnifiedImplementations()
{
    for (DWORD dwDevice = 0; dwDevice < m_displayDeviceManager.GetDevicesNum(); dwDevice++)
    {
        PCI_DEVICE_LOCATION* pLocation = m_displayDeviceManager.GetPCILocation(dwDevice);
        // An adapter without a known PCI location gets no object, since it could not be checked
        // for duplicates.
        if (!pLocation)
            continue;
        // dwDevFn packs the PCI device above the three function bits: 0x0A gives device 1 (0x0A >>
        // 3) and function 2 (0x0A & 7).
        if (FindGpuByLocation((BYTE)pLocation->dwBus, (BYTE)(pLocation->dwDevFn >> 3),
                              (BYTE)(pLocation->dwDevFn & 7)))
            continue;

        CHALImplementationUnified* pImplementation = new CHALImplementationUnified();
        pImplementation->SetHAL(this);
        PreInitImplementation(pImplementation);
        pImplementation->Init(dwDevice);
        AddTail(pImplementation);
    }
}

// ---------------------------------------------------------------------------------------
// Low-level hardware interfaces
// ---------------------------------------------------------------------------------------

void CHAL::InitHwInterfaces()
{
    // Clears every GPU first, including emulated ones, which InitHwInterface returns from without
    // touching their pointer.
    UninitHwInterfaces();

    POSITION pos = GetHeadPosition();
    while (pos)
        InitHwInterface(GetNext(pos));
}

void CHAL::InitHwInterface(CHALImplementation* pImplementation)
{
    if (!pImplementation || pImplementation->IsEmulated())
        return;

    CLowLevelHwInterface* pHwInterface = NULL;
    DWORD dwDevice = pImplementation->GetDevice(&m_displayDeviceManager);
    // 0xFFFFFFFF means the GPU has no entry in the display device manager. The
    // IsHwInterfaceEnabled hook is asked only when there is one.
    if (dwDevice != 0xFFFFFFFF && IsHwInterfaceEnabled(pImplementation))
    {
        pHwInterface = new CLowLevelHwInterface();
        // The interface is tied to its display device first, then passed to the host's hook, and
        // only then initialised, so the hook can still adjust it before Init.
        m_displayDeviceManager.RegisterClient(pHwInterface, dwDevice);
        PreInitHwInterface(pHwInterface);
        if (pHwInterface->Init() < 0)
        {
            delete pHwInterface;
            pHwInterface = NULL;
        }
    }

    // A host calling this again for a GPU that has an interface replaces it: the old
    // one is CHAL's and goes now.
    CLowLevelHwInterface* pPrevious = pImplementation->GetHwInterface();
    if (pPrevious && pPrevious != pHwInterface)
        delete pPrevious;

    // Stores NULL too, when the device is unknown, the hook refused or Init failed, so the GPU
    // never keeps a pointer to the interface deleted above.
    pImplementation->SetHwInterface(pHwInterface);
}

// Reaches the interfaces through the GPU list, so it has to run while the GPU objects still exist.
void CHAL::UninitHwInterfaces()
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (!pImplementation)
            continue;
        CLowLevelHwInterface* pHwInterface = pImplementation->GetHwInterface();
        if (pHwInterface)
            delete pHwInterface;
        pImplementation->SetHwInterface(NULL);
    }
}

// ---------------------------------------------------------------------------------------
// Shut-down
// ---------------------------------------------------------------------------------------

void CHAL::Uninit()
{
    // The interfaces go first, because the GPU objects hold the only pointers to them used here.
    // The D3DKMT object goes last and is created afresh by the next GetD3DKMTWrapper call.
    UninitHwInterfaces();
    UninitWrappers();
    UninitImplementations();
    if (m_pD3DKMTWrapper)
    {
        delete m_pD3DKMTWrapper;
        m_pD3DKMTWrapper = NULL;
    }
}

void CHAL::UninitImplementations()
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        // GetNext has already moved pos on, so deleting the object does not disturb the walk;
        // RemoveAll then drops the list nodes, which still hold the old pointers.
        CHALImplementation* pImplementation = GetNext(pos);
        if (pImplementation)
            delete pImplementation;
    }
    RemoveAll();
}

// ---------------------------------------------------------------------------------------
// Owned objects
// ---------------------------------------------------------------------------------------

CD3DKMTWrapper* CHAL::GetD3DKMTWrapper()
{
    // Created on first request and kept until Uninit, so a pointer obtained here must not be held
    // across Uninit or a new Init. The result of its Init is not passed on: a non-NULL return does
    // not mean the entry points were bound.
    if (!m_pD3DKMTWrapper)
    {
        m_pD3DKMTWrapper = new CD3DKMTWrapper();
        m_pD3DKMTWrapper->Init();
    }
    return m_pD3DKMTWrapper;
}

CDisplayDeviceManager* CHAL::GetDisplayDeviceManager()
{
    return &m_displayDeviceManager;
}

CNVAPIWrapper* CHAL::GetNVAPIWrapper()
{
    return m_pNVAPIWrapper;
}

CATIADLWrapper* CHAL::GetATIADLWrapper()
{
    return m_pATIADLWrapper;
}

CHALImplementation* CHAL::FindGpuByLocation(BYTE bBus, BYTE bDevice, BYTE bFunction)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (!pImplementation)
            continue;
        BYTE b = 0, d = 0, f = 0;
        // A GPU whose GetLocation returns 0 is passed over, so the zero presets cannot match a
        // search for 0:0.0. With several objects at one location the first in the list wins.
        if (pImplementation->GetLocation(&b, &d, &f) && b == bBus && d == bDevice && f == bFunction)
            return pImplementation;
    }
    return NULL;
}

void CHAL::ForceConstantVoltage(int bEnable)
{
    // Only records the request; nothing is applied to the GPUs at this point.
    m_bForceConstantVoltage = bEnable;
}

int CHAL::IsForceConstantVoltageEnabled()
{
    return m_bForceConstantVoltage;
}
