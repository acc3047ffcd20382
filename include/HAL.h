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
// Where the members are defined (every one is written out by name, apart from the
// plain forwarders, which are rows of one table):
//   host hooks' defaults, start-up, shut-down and    core/HAL.cpp
//     the objects CHAL owns
//   GPU list and selection                           core/HALGpuList.cpp
//   members over the whole GPU list                  core/HALGpuListQueries.cpp
//   plain forwarders to the selected GPU or the GPU  rows of core/HALForwardingTable.h,
//     at an index                                    expanded in core/HALForwarding.cpp
//   GetHardwareString                                core/HALForwarding.cpp
//   forwarders that do more than forward             core/HALForwardingSpecial.cpp
//   guarded setters                                  core/HALGuardedSetters.cpp
//   GPU control lock ID and the control groups       core/HALControlGroups.cpp
//   multi-GPU synchronisation and profile loading    core/HALMultiGpu.cpp
//   emulator recording, defaults capture, access     core/HALSystem.cpp
//   software automatic fan control                   core/HALSwFan.cpp
//   processor identity and start-up                  core/HALCpu.cpp
//   processor clocks                                 core/HALCpuClocks.cpp
//   processor temperatures, power, usage and memory  core/HALCpuMonitoring.cpp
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

// CPU index standing for the whole processor package.
#define HAL_CPU_PACKAGE 0xFFFFFFFF
// Size of the per-CPU processor state.
#define HAL_MAX_CPUS 256

// The system's NtQuerySystemInformation (class, buffer, buffer size, returned size);
// a negative status is a failure.
typedef LONG(WINAPI* HAL_PFN_NTQUERYSYSTEMINFORMATION)(ULONG, PVOID, ULONG, PULONG);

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

    // The force-constant-voltage switch: regulator drivers with a bank of VID registers
    // then program the whole bank instead of the register in use.
    void ForceConstantVoltage(int bEnable);
    int IsForceConstantVoltageEnabled();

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
    // Each member below goes unchanged to the GPU object's member of the same name.
    // Without a selected GPU object (no GPU, or the stored index beyond the list) it
    // answers 0, NULL, "" or 0.0 and does nothing for void members.

    // Identity and state (GetDeviceStr, GetDriverStr and GetCoreFamilyStr are hooks above)
    CString GetVBIOSVersionStr();
    CString GetRegistryKey();
    DWORD GetOnboardMemory();
    DWORD GetMultiGpuMode();
    CString GetMultiGpuModeStr();
    CString GetMultiGpuModeName();
    int IsEmulated();
    int IsMobile();
    int IsIntegrated();
    int IsDebugMode();
    int IsLost();
    int IsAccessible();
    int IsATI();
    int IsNVIDIA();
    int IsIntel();

    // Usage and memory
    DWORD GetGpuUsage();
    DWORD GetVideomemoryUsage();
    DWORD GetFbUsage();
    DWORD GetVidUsage();
    DWORD GetBusUsage();
    int IsGpuUsageReportingSupported();
    int IsVideomemoryUsageReportingSupported();
    int IsFbUsageReportingSupported();
    int IsVidUsageReportingSupported();
    int IsBusUsageReportingSupported();

    // Clocks (kHz)
    DWORD GetCoreClock();
    DWORD GetShaderClock();
    DWORD GetMemoryClock();
    DWORD GetDefaultCoreClock();
    DWORD GetDefaultShaderClock();
    DWORD GetDefaultMemoryClock();
    DWORD GetCurrentCoreClock(DWORD dwSource);
    DWORD GetCurrentShaderClock();
    DWORD GetCurrentMemoryClock();
    DWORD GetCoreClockMin();
    DWORD GetCoreClockMax();
    DWORD GetShaderClockMin();
    DWORD GetShaderClockMax();
    DWORD GetMemoryClockMin();
    DWORD GetMemoryClockMax();
    float GetShaderClockRatio();
    int IsCoreClockReportingSupported();
    int IsShaderClockReportingSupported();
    int IsMemoryClockReportingSupported();
    int IsCoreClockControlSupported();
    int IsShaderClockControlSupported();
    int IsMemoryClockControlSupported();
    int IsClockTestSupported();
    int TestClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, DWORD dwCount, DWORD dwDelay);
    int GetClockLimits(DWORD* pdwCoreClock, DWORD* pdwMemoryClock);
    int SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock);

    // Side effects and limits of controls
    int IsVoltageControlAppliedBySetClocks();
    int IsVoltageControlAffectedBySetClocks();
    int IsFanControlAffectedBySetClocks();
    int IsClockControlAffectedBySetPowerLimit();
    int IsPerfLimitSupported(DWORD dwLimit);
    int IsPerfLimitActive(DWORD dwLimit);
    DWORD GetActivePerfLimitsMask();

    // Clock offsets (kHz)
    LONG GetCoreClockBoost();
    LONG GetCoreClockBoostMin();
    LONG GetCoreClockBoostMax();
    LONG GetDefaultCoreClockBoost();
    LONG GetMemoryClockBoost();
    LONG GetMemoryClockBoostMin();
    LONG GetMemoryClockBoostMax();
    LONG GetDefaultMemoryClockBoost();
    int IsCoreClockBoostControlSupported();
    int IsMemoryClockBoostControlSupported();

    // Power limit (percent), thermal limit (degrees C), power readings
    LONG GetPowerLimit();
    LONG GetPowerLimitMin();
    LONG GetPowerLimitMax();
    LONG GetDefaultPowerLimit();
    int IsPowerLimitControlSupported();
    LONG GetThermalLimit();
    LONG GetThermalLimitMin();
    LONG GetThermalLimitMax();
    LONG GetDefaultThermalLimit();
    int IsThermalLimitControlSupported();
    int IsRelPowerReportingSupported();
    int IsAbsPowerReportingSupported();
    LONG GetCurrentRelPower();
    LONG GetCurrentAbsPower();

    // Fans
    DWORD GetFanCount();
    int GetFanSpeed(int nFan, DWORD* pdwSpeed);
    int GetFanSpeedRPM(int nFan, DWORD* pdwRPM);
    DWORD GetFanSpeedMin(int nFan);
    DWORD GetFanSpeedMax(int nFan);
    int IsAutoFanControlSupported(int nFan);
    int IsFirmwareFanSpeedCurveSupported(int nFan);
    int GetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg);
    int SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg);

    // Fan readings (0 when the GPU's reading fails)
    DWORD GetFanSpeed(int nFan);
    DWORD GetFanSpeedRPM(int nFan);
    int IsFanSpeedReportingSupported(int nFan);
    int IsFanSpeedRPMReportingSupported(int nFan);

    // Temperatures (index 0-4, whole degrees C), layered over the sources of each GPU
    LONG GetGpuTemperature(int nIndex);
    LONG GetPcbTemperature(int nIndex);
    LONG GetMemTemperature(int nIndex);
    LONG GetVrmTemperature(int nIndex);
    int IsGpuTemperatureReportingSupported(int nIndex);
    int IsPcbTemperatureReportingSupported(int nIndex);
    int IsMemTemperatureReportingSupported(int nIndex);
    int IsVrmTemperatureReportingSupported(int nIndex);

    // Low-level readings
    DWORD GetHwCaps();
    DWORD GetHwCoreClock();
    DWORD GetHwShaderClock();
    DWORD GetHwMemoryClock();
    DWORD GetHwGpuUsage();
    DWORD GetHwFbUsage();
    DWORD GetHwPower();
    DWORD GetHwFanCount();
    DWORD GetHwFanSpeed(int nFan);
    DWORD GetHwFanSpeedRPM(int nFan);
    LONG GetHwGpuTemperature(int nIndex);
    LONG GetHwPcbTemperature(int nIndex);
    LONG GetHwMemTemperature(int nIndex);
    int IsHwCoreClockReportingSupported();
    int IsHwShaderClockReportingSupported();
    int IsHwMemoryClockReportingSupported();
    int IsHwGpuUsageReportingSupported();
    int IsHwFbUsageReportingSupported();
    int IsHwPowerReportingSupported();
    int IsHwFanSpeedReportingSupported(int nFan);
    int IsHwFanSpeedRPMReportingSupported(int nFan);
    int IsHwGpuTemperatureReportingSupported(int nIndex);
    int IsHwPcbTemperatureReportingSupported(int nIndex);
    int IsHwMemTemperatureReportingSupported(int nIndex);

    // Voltage rails (mV; offsets in mV or, where GetGpuVoltageBoostUnits is 1, percent),
    // routed to each rail's regulator child.
    DWORD GetGpuVoltage();
    DWORD GetGpuVoltageMin();
    DWORD GetGpuVoltageMax();
    DWORD GetDefaultGpuVoltage();
    DWORD GetCurrentGpuVoltage();
    LONG GetGpuVoltageBoost();
    LONG GetGpuVoltageBoostMin();
    LONG GetGpuVoltageBoostMax();
    LONG GetDefaultGpuVoltageBoost();
    DWORD GetGpuVoltageBoostUnits();
    int IsGpuVoltageControlSupported();
    int IsGpuVoltageBoostControlSupported();
    int IsGpuVoltageReportingSupported();
    int IsGpuAutoVoltageControlSupported();
    DWORD GetMemoryVoltage();
    DWORD GetMemoryVoltageMin();
    DWORD GetMemoryVoltageMax();
    DWORD GetDefaultMemoryVoltage();
    DWORD GetCurrentMemoryVoltage();
    LONG GetMemoryVoltageBoost();
    LONG GetMemoryVoltageBoostMin();
    LONG GetMemoryVoltageBoostMax();
    LONG GetDefaultMemoryVoltageBoost();
    int IsMemoryVoltageControlSupported();
    int IsMemoryVoltageBoostControlSupported();
    int IsMemoryVoltageReportingSupported();
    int IsMemoryAutoVoltageControlSupported();
    DWORD GetAuxVoltage();
    DWORD GetAuxVoltageMin();
    DWORD GetAuxVoltageMax();
    DWORD GetDefaultAuxVoltage();
    DWORD GetCurrentAuxVoltage();
    LONG GetAuxVoltageBoost();
    LONG GetAuxVoltageBoostMin();
    LONG GetAuxVoltageBoostMax();
    LONG GetDefaultAuxVoltageBoost();
    int IsAuxVoltageControlSupported();
    int IsAuxVoltageBoostControlSupported();
    int IsAuxVoltageReportingSupported();
    int IsAuxAutoVoltageControlSupported();
    DWORD GetAux2Voltage();
    DWORD GetAux2VoltageMin();
    DWORD GetAux2VoltageMax();
    DWORD GetDefaultAux2Voltage();
    DWORD GetCurrentAux2Voltage();
    LONG GetAux2VoltageBoost();
    LONG GetAux2VoltageBoostMin();
    LONG GetAux2VoltageBoostMax();
    LONG GetDefaultAux2VoltageBoost();
    int IsAux2VoltageControlSupported();
    int IsAux2VoltageBoostControlSupported();
    int IsAux2VoltageReportingSupported();
    int IsAux2AutoVoltageControlSupported();

    // Regulator and sensor children (sensor index 0-4)
    CHALVRMImplementation* GetVRMImplementationVDDC();
    CHALVRMImplementation* GetVRMImplementationMVDDC();
    CHALVRMImplementation* GetVRMImplementationAUX();
    CHALVRMImplementation* GetVRMImplementationAUX2();
    CHALSensorImplementation* GetSensorImplementationTGPU(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTPCB(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTMEM(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTVRM(int nIndex);

    // Temperatures from the vendor interface (degrees C)
    int GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature);

    // Display
    int IsPixelClockControlSupported(DWORD dwDisplay);
    DWORD GetPixelClock(DWORD dwDisplay);
    DWORD GetDefaultPixelClock(DWORD dwDisplay);
    int SetPixelClock(DWORD dwDisplay, DWORD dwPixelClock);
    DWORD CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock);
    int IsFramerateLimitControlSupported();
    DWORD GetFramerateLimit();
    void SetFramerateLimit(DWORD dwFramerateLimit);

    // Curves
    int GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);
    int SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);

    // I2C and registers of the selected GPU
    int I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    int I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    DWORD I2CGetBusNum();
    BYTE ReadRegisterUchar(DWORD dwRegister);
    WORD ReadRegisterUshort(DWORD dwRegister);
    DWORD ReadRegisterUlong(DWORD dwRegister);
    void WriteRegisterUchar(DWORD dwRegister, BYTE bValue);
    void WriteRegisterUshort(DWORD dwRegister, WORD wValue);
    void WriteRegisterUlong(DWORD dwRegister, DWORD dwValue);

    // The same on the GPU at dwGpu (HAL_SELECTED_GPU = the selected one); the empty
    // answer when dwGpu names no GPU object.
    int I2CRead(DWORD dwGpu, BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    int I2CWrite(DWORD dwGpu, BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    DWORD I2CGetBusNum(DWORD dwGpu);
    BYTE ReadRegisterUchar(DWORD dwGpu, DWORD dwRegister);
    WORD ReadRegisterUshort(DWORD dwGpu, DWORD dwRegister);
    DWORD ReadRegisterUlong(DWORD dwGpu, DWORD dwRegister);
    void WriteRegisterUchar(DWORD dwGpu, DWORD dwRegister, BYTE bValue);
    void WriteRegisterUshort(DWORD dwGpu, DWORD dwRegister, WORD wValue);
    void WriteRegisterUlong(DWORD dwGpu, DWORD dwRegister, DWORD dwValue);
    // The vendor interface's handle of that GPU (0 where there is none).
    DWORD GetGpuHandle(DWORD dwGpu);
    // That GPU's low-level hardware interface, NULL when it has none.
    CLowLevelHwInterface* GetHwInterface(DWORD dwGpu);
    // "VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", with "&BUS_%d&DEV_%d&FN_%d" when
    // bLocation is nonzero.
    CString GetHardwareString(DWORD dwGpu, int bLocation);

    // Members on the selected GPU that do more than forward.
    // The GPU's SetDefaultClocks where it supports it, else 0; no control lock.
    int SetDefaultClocks();
    // 1 under software automatic fan control, else the firmware's automatic mode.
    int IsAutoFanControlEnabled(int nFan);
    // bAnyGpu nonzero: 1 when any GPU can control that fan, whatever the selection.
    int IsFanControlSupported(int nFan, int bAnyGpu);
    // Whether the core rail is driven by the generic regulator at driver level (through
    // the vendor interface) or at low level (through the hardware-access library).
    int IsGenericDriverLevelGpuVoltageControl();
    int IsGenericLowLevelGpuVoltageControl();
    // The AMD wrapper's answer, 0 without one; independent of the selection.
    int IsUnofficialOverclockingSupported();

    // Members over the whole list; none changes the selection.
    DWORD GetATICount();
    DWORD GetNVIDIACount();
    int IsAtLeastOneATI();
    int IsAtLeastOneNVIDIA();
    // The selected GPU's similarity test with the GPU at dwGpu; 0 without a selected GPU.
    int IsSimilarGpu(DWORD dwGpu);
    // 1 when some other GPU is similar to the selected one.
    int HasSimilarGpus();

    // ---------------------------------------------------------------------------------
    // Guarded setters and control groups
    // ---------------------------------------------------------------------------------
    // While a group's locking is on, the first guarded request per GPU (and fan) goes
    // through and marks the GPU's lock, whatever its result; later ones are skipped
    // (answering 1 where the setter has a result) until locking is switched again.
    // Locks are keyed by GetGpuControlLockID; every group member goes through the
    // group's lock pointer and does nothing (or answers 0) when it is NULL.

    // "%d&%d&%d&%d" with the selected GPU's PCI bus, device, function (0 each when the
    // location cannot be read) and dwIndex; "" without a selected GPU.
    CString GetGpuControlLockID(DWORD dwIndex);

    int IsMultiGpuClockControlLockingEnabled();
    void EnableMultiGpuClockControlLocking(int bEnable);
    int IsClockControlLocked();
    void LockClockControl(int bLock);
    int IsMultiGpuFanControlLockingEnabled();
    void EnableMultiGpuFanControlLocking(int bEnable);
    int IsFanControlLocked(int nFan);  // fan 0xFFFFFFFF shares fan 0's lock
    void LockFanControl(int nFan, int bLock);
    int IsMultiGpuVoltageControlLockingEnabled();
    void EnableMultiGpuVoltageControlLocking(int bEnable);
    int IsVoltageControlLocked();
    void LockVoltageControl(int bLock);
    int IsMultiGpuMemoryVoltageControlLockingEnabled();
    void EnableMultiGpuMemoryVoltageControlLocking(int bEnable);
    int IsMemoryVoltageControlLocked();
    void LockMemoryVoltageControl(int bLock);
    int IsMultiGpuAuxVoltageControlLockingEnabled();
    void EnableMultiGpuAuxVoltageControlLocking(int bEnable);
    int IsAuxVoltageControlLocked();
    void LockAuxVoltageControl(int bLock);
    int IsMultiGpuAux2VoltageControlLockingEnabled();
    void EnableMultiGpuAux2VoltageControlLocking(int bEnable);
    int IsAux2VoltageControlLocked();
    void LockAux2VoltageControl(int bLock);
    int IsMultiGpuPowerLimitControlLockingEnabled();
    void EnableMultiGpuPowerLimitControlLocking(int bEnable);
    int IsPowerLimitControlLocked();
    void LockPowerLimitControl(int bLock);
    int IsMultiGpuClockBoostControlLockingEnabled();
    void EnableMultiGpuClockBoostControlLocking(int bEnable);
    int IsClockBoostControlLocked();
    void LockClockBoostControl(int bLock);
    int IsMultiGpuThermalLimitControlLockingEnabled();
    void EnableMultiGpuThermalLimitControlLocking(int bEnable);
    int IsThermalLimitControlLocked();
    void LockThermalLimitControl(int bLock);

    // The guarded setters, on the selected GPU (clocks and offsets kHz, voltages mV).
    // bUseDefaults: the GPU's SetDefaultClocks where it supports it.
    int SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, int bUseDefaults);
    void SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost);
    void SetPowerLimit(LONG nPowerLimit);
    void SetThermalLimit(LONG nThermalLimit);
    void SetGpuVoltage(DWORD dwVoltage);
    void SetGpuVoltageBoost(LONG nVoltageBoost);
    void SetMemoryVoltage(DWORD dwVoltage);
    void SetMemoryVoltageBoost(LONG nVoltageBoost);
    void SetAuxVoltage(DWORD dwVoltage);
    void SetAuxVoltageBoost(LONG nVoltageBoost);
    void SetAux2Voltage(DWORD dwVoltage);
    void SetAux2VoltageBoost(LONG nVoltageBoost);
    // A fan with a software curve is switched to or from software automatic control;
    // bAuto then ends the request (1) without touching the firmware's fan mode.
    int SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed);

    // ---------------------------------------------------------------------------------
    // Multi-GPU synchronisation and profile loading
    // ---------------------------------------------------------------------------------
    // Synchronisation settings per control kind (only zero and nonzero count).
    void SetMultiGpuClockControl(DWORD dwSetting);
    void SetMultiGpuFanControl(DWORD dwSetting);
    void SetMultiGpuVoltageControl(DWORD dwSetting);
    void SetMultiGpuMemoryVoltageControl(DWORD dwSetting);
    void SetMultiGpuAuxVoltageControl(DWORD dwSetting);
    void SetMultiGpuAux2VoltageControl(DWORD dwSetting);
    void SetMultiGpuPowerLimitControl(DWORD dwSetting);
    void SetMultiGpuClockBoostControl(DWORD dwSetting);
    void SetMultiGpuThermalLimitControl(DWORD dwSetting);
    // All nine settings on (2) or off (0).
    void EnableMultiGpuControl(int bEnable);

    // With the kind's synchronisation on and at least two GPUs, the guarded setter runs
    // on every GPU similar to the selected one (and supporting the control), selecting
    // each GPU in turn (OnSelectGpu sees every step) and the previous GPU again at the
    // end; otherwise once on the selected GPU, without any selection change. Without a
    // selected GPU object no other GPU is selected.
    void SetMultiGpuClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, int bUseDefaults);
    void SetMultiGpuClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost);
    void SetMultiGpuFanSpeed(int nFan, int bAuto, DWORD dwSpeed);
    void SetMultiGpuPowerLimit(LONG nPowerLimit);
    void SetMultiGpuThermalLimit(LONG nThermalLimit);
    void SetMultiGpuVoltage(DWORD dwVoltage);
    void SetMultiGpuVoltageBoost(LONG nVoltageBoost);
    void SetMultiGpuMemoryVoltage(DWORD dwVoltage);
    void SetMultiGpuMemoryVoltageBoost(LONG nVoltageBoost);
    void SetMultiGpuAuxVoltage(DWORD dwVoltage);
    void SetMultiGpuAuxVoltageBoost(LONG nVoltageBoost);
    void SetMultiGpuAux2Voltage(DWORD dwVoltage);
    void SetMultiGpuAux2VoltageBoost(LONG nVoltageBoost);

    // Around the host's loading of stored per-GPU profiles: locking on in the nine
    // groups before; the wrappers' fan and clock locking and then the nine groups' off
    // after. Each switch forgets the group's locks.
    void PreLoadMultiGpuProfiles();
    void PostLoadMultiGpuProfiles();

    // ---------------------------------------------------------------------------------
    // Emulator recording, voltage defaults capture and other whole-system members
    // (HALSystem.cpp)
    // ---------------------------------------------------------------------------------
    // The emulation switch; it takes effect at the next Init.
    void EnableEmulator(int bEnable);
    // Records the description file of each emulator the host created (with its wrapper)
    // from the vendor interface, to the host's path. 1 when at least one file was
    // recorded. The emulation switch is not consulted.
    int BuildEmulator();
    // Every GPU object, in list order, lets its regulators capture their defaults and
    // hands each to OnCaptureGpuVoltageDefaults.
    void CaptureGpuVoltageDefaults();
    // Every GPU object remembers whether it is accessible now; GetAccessibilityState
    // answers the remembered state of the selected GPU (0 without one).
    void SaveAccessibilityState();
    int GetAccessibilityState();

    // ---------------------------------------------------------------------------------
    // Software automatic fan control (HALSwFan.cpp). Flags and fan indexes as
    // CHALImplementation's (HAL_SW_AUTO_FAN_*).
    // ---------------------------------------------------------------------------------
    // The curve for that fan of every GPU object (each keeps its own copy).
    void SetSwAutoFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, DWORD dwFlags, int bKeep);
    // One pass over every GPU object, timed for GetLastSwFanSpeedUpdateTime. The host
    // calls it on its own timer.
    void OnSwAutoFanSpeedControl(DWORD dwFlags, int bSync);
    // The duration of the last pass, ms.
    float GetLastSwFanSpeedUpdateTime();

protected:
    // The selected GPU's EnableSwAutoFanControl; nothing without a selected GPU.
    void EnableSwAutoFanControl(int nFan, int bEnable);

public:
    // ---------------------------------------------------------------------------------
    // Processor
    // ---------------------------------------------------------------------------------
    // CPU indexes are logical processors below GetCpuCount; HAL_CPU_PACKAGE stands for
    // the whole package where a member accepts it. Float readings answer FLT_MAX when
    // there is no value: temperatures in °C, clocks in MHz, power in W, usage in percent.

    // Identification (valid from Init on).
    DWORD GetCpuCount();
    const char* GetCpuString();       // CPUID vendor string
    const char* GetCpuBrandString();  // CPUID brand string
    DWORD GetCpuStepping();
    DWORD GetCpuFamily();  // with the extended family where the vendor uses it
    DWORD GetCpuModel();   // with the extended model where the vendor uses it
    int IsIntelCpu();
    int IsAMDCpu();
    int IsAMDZenArchitecture();
    int IsAMDZen5Architecture();
    // The host's override when set, else the model's junction temperature of that CPU;
    // 0 = none known.
    DWORD GetTjmax(DWORD dwCpu);

    // Clocks. CalcTimestampClock recalibrates the time-stamp counter once at least
    // dwMinimumMs passed since the last calibration and answers its frequency in kHz.
    ULONGLONG CalcTimestampClock(DWORD dwMinimumMs);
    float GetCpuClock(DWORD dwCpu);
    // GetCpuClock, also stored as that CPU's asynchronous clock.
    float CalcCpuClock(DWORD dwCpu);
    // One polling pass under "Global\Access_hw_poll" over the CPUs whose entry of
    // pCpuMask (GetCpuCount entries) is nonzero.
    void CalcCpuClocks(int* pCpuMask);
    // The clock that the last pass measured for that CPU.
    float GetCpuClockAsync(DWORD dwCpu);
    int GetAsyncClockCalc();
    int IsCpuClockReportingSupported(DWORD dwCpu);
    // Busy waits on the performance counter.
    void Delay1ms(DWORD dwCount);
    void Delay1us(DWORD dwCount);

    // Temperature, power and usage.
    float GetCpuTemperature(DWORD dwCpu);
    int IsCpuTemperatureReportingSupported(DWORD dwCpu);
    float GetCpuPower(DWORD dwCpu);  // Intel: package only; AMD: package or one core
    int IsCpuPowerReportingSupported(DWORD dwCpu);
    float GetCpuUsage(DWORD dwCpu);

    // System memory: used physical memory and used page file in MB (0xFFFFFFFF when the
    // system does not tell), installed memory in KB.
    DWORD GetPhyicalMemoryUsage();
    DWORD GetPageFileUsage();
    ULONGLONG GetTotalRAM();

protected:
    // CPU start-up of Init: processor count, identification, time-stamp counter clock,
    // topology, then InitIntelCpu or InitAMDCpu (HALCpu.cpp).
    void InitCpu();
    // The processor state as the constructor leaves it (HALCpu.cpp).
    void ResetCpuState();

    // Vendor parts of the processor members.
    float GetIntelCpuClock(DWORD dwCpu);
    float GetAMDCpuClock(DWORD dwCpu);
    float GetIntelBusClock();  // MHz
    float GetIntelClockMul();
    int IsIntelCpuClockReportingSupported(DWORD dwCpu);
    int IsAMDCpuClockReportingSupported(DWORD dwCpu);
    // The crystal clock candidate (24000, 25000 or 19200 kHz) within 1000 kHz of dwKHz,
    // else 0.
    DWORD GetNearestCrystalClock(DWORD dwKHz);
    // The Intel overclocking mailbox; 1 = answered, the answer through pdwAnswer.
    int WriteCommandToOCMailbox(DWORD dwCommand, DWORD dwParameter, DWORD* pdwAnswer);
    int WaitForResponseFromOCMailbox(DWORD* pdwAnswer);

    float GetIntelCpuTemperature(DWORD dwCpu);
    float GetAMDCpuTemperature(DWORD dwNode);
    float GetIntelCpuPower(DWORD dwCpu);
    float GetAMDCpuPower(DWORD dwCpu);
    int IsIntelCpuTemperatureReportingSupported(DWORD dwCpu);
    int IsAMDCpuTemperatureReportingSupported(DWORD dwCpu);
    int IsIntelCpuPowerReportingSupported(DWORD dwCpu);
    int IsAMDCpuPowerReportingSupported(DWORD dwCpu);
    // An AMD system-management register, through the index/data pair of the host bridge
    // under "Global\Access_PCI".
    DWORD GetAMDSMNRegister(DWORD dwAddress);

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
    DWORD m_dwCpuCount;             // logical processors (at most HAL_MAX_CPUS)
    char m_szCpuString[32];         // CPUID vendor string
    char m_szCpuBrandString[64];    // CPUID brand string
    DWORD m_dwCpuStepping;          // raw CPUID leaf 1 fields
    DWORD m_dwCpuModel;
    DWORD m_dwCpuExtModel;
    DWORD m_dwCpuFamily;
    DWORD m_dwCpuExtFamily;
    DWORD m_dwCpuArchitecture;      // model table code, 0 = no row matched
    ULONGLONG m_qwLastTimestampCounter;   // time-stamp counter calibration sample
    ULONGLONG m_qwLastPerformanceCounter; // 0 = no sample yet
    ULONGLONG m_qwTimestampClock;         // kHz, 0 until measured
    DWORD m_dwCrystalClock;         // kHz (CPUID leaves 0x15 and 0x16)
    DWORD m_dwTscRatioNumerator;
    DWORD m_dwTscRatioDenominator;
    DWORD m_dwBaseClock;            // kHz
    DWORD m_dwMaxClock;             // kHz
    DWORD m_dwBusClock;             // kHz, 0 when not reported
    DWORD m_dwOCMailboxBusClock;    // kHz, 0 = the mailbox is not used
    DWORD m_dwCpuClockPollingDelay; // host-set: ms before each polling pass
    BOOL m_bAsyncClockCalc;         // host-set: reported by GetAsyncClockCalc
    DWORD m_dwTjmax[HAL_MAX_CPUS];  // °C per CPU, 0 = none known
    DWORD m_dwTjmaxOverride;        // host-set: °C for every CPU when nonzero
    BOOL m_bPackageTemperatureReporting;  // host-set: package temperature enabled
    BOOL m_bUseOCMailbox;           // host-set: Intel bus clock through the mailbox
    float m_fEnergyUnit;            // J per energy counter step, FLT_MAX = unknown
    float m_fPackagePower;          // W
    DWORD m_dwLastPackageEnergy;
    DWORD m_dwLastPackageEnergyTime;  // tick count (ms), 0 = no sample yet
    float m_fCorePower[HAL_MAX_CPUS];
    DWORD m_dwLastCoreEnergy[HAL_MAX_CPUS];
    DWORD m_dwLastCoreEnergyTime[HAL_MAX_CPUS];
    DWORD m_dwAMDNodeDevice[HAL_MAX_CPUS];  // northbridge device/function per node
    float m_fCpuClockAsync[HAL_MAX_CPUS];   // MHz, last polling passes
    float m_fAMDPackageTemperature[HAL_MAX_CPUS];
    DWORD m_dwAMDPackageTemperatureTimestamp[HAL_MAX_CPUS];

    DWORD m_dwTimestamp;

    // Processor state, second block
    HAL_PFN_NTQUERYSYSTEMINFORMATION m_pNtQuerySystemInformation;  // NULL when absent
    DWORD m_dwLastCpuUsageTime[HAL_MAX_CPUS];   // tick count of each idle sample
    ULONGLONG m_qwLastCpuIdleTime[HAL_MAX_CPUS]; // 100 ns units, 0 = no sample
    float m_fCpuUsage[HAL_MAX_CPUS];            // percent

    BOOL m_bEnableUnifiedImplementations;
    CCPUTopology m_cpuTopology;

private:
    // Start-up steps of Init: the vendor GPU objects, then the vendor-neutral ones.
    void InitVendorImplementations();
    void InitUnifiedImplementations();
};
