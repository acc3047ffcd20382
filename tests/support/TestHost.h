// CTestHost: a CHAL host for tests. It records every hook call with its arguments in
// order, answers the hooks from public settings, and makes CHAL's protected members
// public so that a test can set options and wrappers directly.
//
// Also here: the logging wrapper and emulator classes a test can hand to the host in
// InitWrappers; each reports its destruction to a shared log.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "HAL.h"
#include "IGCLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"

// One recorded hook call. pObject is the pointer argument (GPU object, regulator,
// sensor or hardware interface), dwValue the number argument (GPU index, message flags,
// cache count), strText the message text.
struct TEST_HOST_CALL
{
    std::string strHook;
    const void* pObject;
    DWORD dwValue;
    std::string strText;
};

class CTestHost : public CHAL
{
public:
    CTestHost();
    // UninitWrappers is overridden (to record it), so the host runs Uninit itself.
    ~CTestHost() override;

    // CHAL's members, reachable from tests.
    using CHAL::m_displayDeviceManager;
    using CHAL::m_pNVAPIWrapper;
    using CHAL::m_pNVAPIEmulator;
    using CHAL::m_pATIADLWrapper;
    using CHAL::m_pATIADLEmulator;
    using CHAL::m_pD3DKMTWrapper;
    using CHAL::m_pIGCLWrapper;
    using CHAL::m_bEmulator;
    using CHAL::m_bForceConstantVoltage;
    using CHAL::m_dwSelectedGpu;
    using CHAL::m_dwTimestamp;
    using CHAL::m_bEnableUnifiedImplementations;

    // Hooks.
    void OnCaptureGpuVoltageDefaults(CHALVRMImplementation* pVRMImplementation) override;
    int IsHwInterfaceEnabled(CHALImplementation* pImplementation) override;
    void PreInitI2CDevices(CHALImplementation* pImplementation) override;
    void PreInitImplementation(CHALImplementation* pImplementation) override;
    void PostInitImplementations() override;
    void PreInitCpu() override;
    void PreInitVRM(CHALVRMImplementation* pVRMImplementation) override;
    void PreInitSensor(CHALSensorImplementation* pSensorImplementation) override;
    int LoadVRMCache(CHALVRMImplementation* pVRMImplementation) override;
    int SaveVRMCache(CHALVRMImplementation* pVRMImplementation, int nCount) override;
    int OnSelectGpu(DWORD dwGpu) override;
    void PreInitGpus() override;
    void PreInitHwInterface(CLowLevelHwInterface* pHwInterface) override;
    int ShowMessage(const char* lpText, UINT uFlags) override;
    int IsHardwareSupported() override;
    CString GetNVAPIEmulatorPath() override;
    CString GetATIADLEmulatorPath() override;
    void InitWrappers() override;
    void UninitWrappers() override;

    // The recorded calls, and helpers over them.
    std::vector<TEST_HOST_CALL> m_calls;
    std::vector<std::string> Hooks() const;  // hook names in call order
    std::vector<std::string> Messages() const;  // ShowMessage texts in order
    int CountCalls(const char* lpHook) const;
    void ClearCalls();

    // Answers of the hooks.
    int m_bHardwareSupported;  // IsHardwareSupported, 1
    int m_nLoadVRMCache;       // 0
    int m_nSaveVRMCache;       // 0
    CString m_strNVAPIEmulatorPath;
    CString m_strATIADLEmulatorPath;
    // IsHwInterfaceEnabled's answer per GPU object; 1 when unset.
    std::function<int(CHALImplementation*)> m_isHwInterfaceEnabled;
    // InitWrappers' work (storing wrappers and emulators); nothing when unset.
    std::function<void(CTestHost&)> m_initWrappers;
    // Extra work of the detection hooks (giving filters, say); nothing when unset.
    std::function<void(CHALVRMImplementation*)> m_preInitVRM;
    std::function<void(CHALSensorImplementation*)> m_preInitSensor;
    std::function<void(CLowLevelHwInterface*)> m_preInitHwInterface;

private:
    void Record(const char* lpHook, const void* pObject = NULL, DWORD dwValue = 0, const char* lpText = "");
};

// Wrappers and emulators that log "<name>" to a shared log when they are deleted.
class CTestHostNVAPIWrapper : public CNVAPIWrapper
{
public:
    explicit CTestHostNVAPIWrapper(std::vector<std::string>* pLog = NULL, const char* lpName = "NVAPIWrapper");
    ~CTestHostNVAPIWrapper() override;
    void PostInit() override;

    std::vector<std::string>* m_pLog;
    std::string m_strName;
    int m_nPostInitCount;
};

class CTestHostATIADLWrapper : public CATIADLWrapper
{
public:
    explicit CTestHostATIADLWrapper(std::vector<std::string>* pLog = NULL, const char* lpName = "ATIADLWrapper");
    ~CTestHostATIADLWrapper() override;

    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

class CTestHostIGCLWrapper : public CIGCLWrapper
{
public:
    explicit CTestHostIGCLWrapper(std::vector<std::string>* pLog = NULL, const char* lpName = "IGCLWrapper");
    ~CTestHostIGCLWrapper() override;

    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

class CTestHostNVAPIEmulator : public CNVAPIEmulator
{
public:
    explicit CTestHostNVAPIEmulator(std::vector<std::string>* pLog = NULL, const char* lpName = "NVAPIEmulator");
    ~CTestHostNVAPIEmulator() override;

    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

class CTestHostATIADLEmulator : public CATIADLEmulator
{
public:
    explicit CTestHostATIADLEmulator(std::vector<std::string>* pLog = NULL, const char* lpName = "ATIADLEmulator");
    ~CTestHostATIADLEmulator() override;

    std::vector<std::string>* m_pLog;
    std::string m_strName;
};
