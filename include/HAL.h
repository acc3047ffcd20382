// CHAL: the facade of the library, one object per host.
//
// The host derives its own class from CHAL, implements the nine pure operations, may
// override the hooks that have neutral defaults, sets its options (through the setters
// or the protected members below) and calls Init once; every GPU and CPU request then
// goes through this object until Uninit or its destruction.
//
// CHAL is at the same time the list of GPU objects: a GPU's index is its position in the
// list (AMD GPUs first, then NVIDIA, then Intel, then vendor-neutral ones). CHAL owns the
// GPU objects, their low-level hardware interfaces, the D3DKMT statistics object and the
// wrappers and emulators that the host stores in InitWrappers.
//
// The virtual slot order and the order of the data members are fixed: hosts built
// against this header depend on them. New virtual operations go after the last one.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

#include "CPUTopology.h"
#include "DisplayDeviceManager.h"
#include "GpuControlLock.h"
#include "HALImplementation.h"

class CNVAPIWrapper;
class CNVAPIEmulator;
class CATIADLWrapper;
class CATIADLEmulator;
class CIGCLWrapper;
class CD3DKMTWrapper;
class CHALVRMImplementation;
class CHALSensorImplementation;
class CLowLevelHwInterface;

// The flags of every message that Init hands to ShowMessage (MB_ICONWARNING).
#define HAL_MESSAGE_FLAGS 0x30

// GPU index standing for the selected GPU.
#define HAL_SELECTED_GPU 0xFFFFFFFF

class GPUHAL_API CHAL : public CList<CHALImplementation*, CHALImplementation*>
{
public:
    CHAL();
    // Runs Uninit. Uninit calls the virtual UninitWrappers, but while CHAL's destructor
    // runs the host's part of the object is already gone, so only CHAL's own
    // UninitWrappers is reached: a host that overrides UninitWrappers must call Uninit
    // from its own destructor.
    ~CHAL() override;

    // ---------------------------------------------------------------------------------
    // Host hooks, in slot order (after the five slots of the list base). The pure ones
    // are the host's; the others have neutral defaults.
    // ---------------------------------------------------------------------------------
    // After a regulator captured its restore-defaults script.
    virtual void OnCaptureGpuVoltageDefaults(CHALVRMImplementation* pVRMImplementation);
    // Before a GPU's low-level hardware interface is created; 0 = none for that GPU.
    virtual int IsHwInterfaceEnabled(CHALImplementation* pImplementation);
    // At the start of a GPU's child chip detection.
    virtual void PreInitI2CDevices(CHALImplementation* pImplementation);
    // For each new GPU object, after SetHAL and before its own Init.
    virtual void PreInitImplementation(CHALImplementation* pImplementation);
    // Once after all GPU objects were created.
    virtual void PostInitImplementations();
    // The selected GPU's strings; "" without a GPU.
    virtual CString GetDriverStr(int nArg);
    virtual CString GetDeviceStr();
    virtual CString GetCoreFamilyStr();
    // Before the CPU start-up.
    virtual void PreInitCpu() = 0;
    // Child detection: each regulator and sensor candidate before its detection.
    virtual void PreInitVRM(CHALVRMImplementation* pVRMImplementation);
    virtual void PreInitSensor(CHALSensorImplementation* pSensorImplementation);
    // Persistence of a regulator's register cache; the defaults keep nothing.
    virtual int LoadVRMCache(CHALVRMImplementation* pVRMImplementation);
    virtual int SaveVRMCache(CHALVRMImplementation* pVRMImplementation, int nCount);
    // SelectGpu's notification with the newly selected index (result not used).
    virtual int OnSelectGpu(DWORD dwGpu) = 0;
    // Before the GPU start-up.
    virtual void PreInitGpus() = 0;
    // With each new low-level hardware interface, after it was registered and before its Init.
    virtual void PreInitHwInterface(CLowLevelHwInterface* pHwInterface) = 0;
    // Init's failures and driver warning, always with HAL_MESSAGE_FLAGS (result not used).
    virtual int ShowMessage(const char* lpText, UINT uFlags) = 0;
    // Init's final verdict; 0 makes Init fail.
    virtual int IsHardwareSupported() = 0;
    // Description files of the GPU emulators.
    virtual CString GetNVAPIEmulatorPath() = 0;
    virtual CString GetATIADLEmulatorPath() = 0;
    // Creates the vendor wrappers and emulators and stores them in the members below;
    // CHAL owns them from then on. Asked again on every Init.
    virtual void InitWrappers() = 0;
    // Deletes the wrappers and emulators (NVIDIA wrapper, NVIDIA emulator, AMD wrapper,
    // AMD emulator, Intel wrapper) and clears the members.
    virtual void UninitWrappers();

protected:
    // Processor model specific start-up (HALCpu.cpp).
    virtual void InitIntelCpu();
    virtual void InitAMDCpu();

public:
    // ---------------------------------------------------------------------------------
    // Start-up and shut-down
    // ---------------------------------------------------------------------------------
    // dwGpu: the GPU to select at the end; bShowMessages: report failures through
    // ShowMessage; bLoadDriver: load the kernel driver of the hardware-access library.
    // 1 = success, 0 = failure. Runs Uninit first.
    int Init(DWORD dwGpu, int bShowMessages, int bLoadDriver);
    // Deletes the hardware interfaces, the wrappers and emulators, the GPU objects and
    // the D3DKMT statistics object. May be called at any time and more than once.
    void Uninit();

    void InitHwInterfaces();
    void InitHwInterface(CHALImplementation* pImplementation);
    void UninitHwInterfaces();
    void UninitImplementations();

    // The one D3DKMT statistics object, created on first use.
    CD3DKMTWrapper* GetD3DKMTWrapper();
    CDisplayDeviceManager* GetDisplayDeviceManager();
    CNVAPIWrapper* GetNVAPIWrapper();
    CATIADLWrapper* GetATIADLWrapper();

    // The first GPU object at that PCI location, NULL when none.
    CHALImplementation* FindGpuByLocation(BYTE bBus, BYTE bDevice, BYTE bFunction);

    // ---------------------------------------------------------------------------------
    // GPU list and selection
    // ---------------------------------------------------------------------------------
    // The GPU object at dwGpu (HAL_SELECTED_GPU = the selected one); NULL when none.
    CHALImplementation* GetGpu(DWORD dwGpu);
    DWORD GetGpuCount();
    DWORD GetSelectedGpu();
    // Select a GPU below the GPU count (SelectGpu also notifies OnSelectGpu); 0 and no
    // change otherwise.
    int SelectGpu(DWORD dwGpu);
    int SelectGpuFast(DWORD dwGpu);
    // The host's polling-pass stamp, handed to every GPU object.
    void SetTimestamp(DWORD dwTimestamp);
    DWORD GetTimestamp();

    // ---------------------------------------------------------------------------------
    // Forwarding to the selected GPU
    // ---------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------
    // Guarded setters and control groups
    // ---------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------
    // Multi-GPU synchronisation and profile loading
    // ---------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------
    // Emulator recording, voltage defaults capture and other whole-system members
    // ---------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------
    // Software automatic fan control
    // ---------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------
    // Processor
    // ---------------------------------------------------------------------------------

protected:
    // CPU start-up of Init: processor count, identification, time-stamp counter clock,
    // topology, then InitIntelCpu or InitAMDCpu (HALCpu.cpp).
    void InitCpu();

    // ---------------------------------------------------------------------------------
    // Data. The host's derived class sets the wrapper and emulator members in
    // InitWrappers and the options before Init.
    // ---------------------------------------------------------------------------------
    CDisplayDeviceManager m_displayDeviceManager;
    CNVAPIWrapper* m_pNVAPIWrapper;
    CNVAPIEmulator* m_pNVAPIEmulator;
    CATIADLWrapper* m_pATIADLWrapper;
    CATIADLEmulator* m_pATIADLEmulator;
    CD3DKMTWrapper* m_pD3DKMTWrapper;
    CIGCLWrapper* m_pIGCLWrapper;
    BOOL m_bEmulator;

    // The nine multi-GPU control groups: synchronisation setting, own lock list, and
    // the lock list in use (a derived class may point it elsewhere or at NULL).
    DWORD m_dwMultiGpuClockControl;
    CMultiGpuControlLock m_multiGpuClockControlLock;
    CMultiGpuControlLock* m_pMultiGpuClockControlLock;
    DWORD m_dwMultiGpuFanControl;
    CMultiGpuControlLock m_multiGpuFanControlLock;
    CMultiGpuControlLock* m_pMultiGpuFanControlLock;
    DWORD m_dwMultiGpuVoltageControl;
    CMultiGpuControlLock m_multiGpuVoltageControlLock;
    CMultiGpuControlLock* m_pMultiGpuVoltageControlLock;
    DWORD m_dwMultiGpuMemoryVoltageControl;
    CMultiGpuControlLock m_multiGpuMemoryVoltageControlLock;
    CMultiGpuControlLock* m_pMultiGpuMemoryVoltageControlLock;
    DWORD m_dwMultiGpuAuxVoltageControl;
    CMultiGpuControlLock m_multiGpuAuxVoltageControlLock;
    CMultiGpuControlLock* m_pMultiGpuAuxVoltageControlLock;
    DWORD m_dwMultiGpuAux2VoltageControl;
    CMultiGpuControlLock m_multiGpuAux2VoltageControlLock;
    CMultiGpuControlLock* m_pMultiGpuAux2VoltageControlLock;
    DWORD m_dwMultiGpuPowerLimitControl;
    CMultiGpuControlLock m_multiGpuPowerLimitControlLock;
    CMultiGpuControlLock* m_pMultiGpuPowerLimitControlLock;
    DWORD m_dwMultiGpuClockBoostControl;
    CMultiGpuControlLock m_multiGpuClockBoostControlLock;
    CMultiGpuControlLock* m_pMultiGpuClockBoostControlLock;
    DWORD m_dwMultiGpuThermalLimitControl;
    CMultiGpuControlLock m_multiGpuThermalLimitControlLock;
    CMultiGpuControlLock* m_pMultiGpuThermalLimitControlLock;

    BOOL m_bForceConstantVoltage;
    DWORD m_dwSelectedGpu;
    float m_fLastSwFanSpeedUpdateTime;  // ms

    // Processor state, first block

    DWORD m_dwTimestamp;

    // Processor state, second block

    BOOL m_bEnableUnifiedImplementations;
    CCPUTopology m_cpuTopology;

private:
    // Start-up steps of Init: the vendor GPU objects, then the vendor-neutral ones.
    void InitVendorImplementations();
    void InitUnifiedImplementations();
};
