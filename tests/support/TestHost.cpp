/*
 * Turns the hooks of CHAL into a log plus scripted answers. A hook first passes its name and
 * arguments to Record, which appends to m_calls, and then returns a setting, a constant or the
 * result of a callback the test installed. Hooks, Messages and CountCalls read that one log, so
 * ClearCalls resets what they see but leaves the settings alone. The wrapper and emulator classes
 * at the end write to a separate log that the test owns.
 */
#include "TestHost.h"

CTestHost::CTestHost()
    : m_bHardwareSupported(1), m_nLoadVRMCache(0), m_nSaveVRMCache(0)
{
}

CTestHost::~CTestHost()
{
    // During this body the object is still a CTestHost, so virtual calls made by Uninit reach the
    // overrides here and m_calls still exists. From CHAL's destructor the same calls would reach
    // CHAL's own versions.
    Uninit();
}

void CTestHost::Record(const char* lpHook, const void* pObject, DWORD dwValue, const char* lpText)
{
    TEST_HOST_CALL call;
    call.strHook = lpHook;
    call.pObject = pObject;
    call.dwValue = dwValue;
    // A std::string must not be built from null, so a null text is stored as an empty one.
    call.strText = lpText ? lpText : "";
    m_calls.push_back(call);
}

std::vector<std::string> CTestHost::Hooks() const
{
    std::vector<std::string> hooks;
    for (const TEST_HOST_CALL& call : m_calls)
        hooks.push_back(call.strHook);
    return hooks;
}

std::vector<std::string> CTestHost::Messages() const
{
    std::vector<std::string> messages;
    for (const TEST_HOST_CALL& call : m_calls)
        if (call.strHook == "ShowMessage")
            messages.push_back(call.strText);
    return messages;
}

int CTestHost::CountCalls(const char* lpHook) const
{
    int nCount = 0;
    // The whole name must match, so counting "PreInit" finds none of the PreInitCpu or PreInitGpus
    // calls.
    for (const TEST_HOST_CALL& call : m_calls)
        if (call.strHook == lpHook)
            nCount++;
    return nCount;
}

void CTestHost::ClearCalls()
{
    m_calls.clear();
}

void CTestHost::OnCaptureGpuVoltageDefaults(CHALVRMImplementation* pVRMImplementation)
{
    Record("OnCaptureGpuVoltageDefaults", pVRMImplementation);
}

int CTestHost::IsHwInterfaceEnabled(CHALImplementation* pImplementation)
{
    Record("IsHwInterfaceEnabled", pImplementation);
    // Calling an empty std::function throws, hence the test before the call.
    return m_isHwInterfaceEnabled ? m_isHwInterfaceEnabled(pImplementation) : 1;
}

void CTestHost::PreInitI2CDevices(CHALImplementation* pImplementation)
{
    Record("PreInitI2CDevices", pImplementation);
}

void CTestHost::PreInitImplementation(CHALImplementation* pImplementation)
{
    Record("PreInitImplementation", pImplementation);
}

void CTestHost::PostInitImplementations()
{
    Record("PostInitImplementations");
}

void CTestHost::PreInitCpu()
{
    Record("PreInitCpu");
}

void CTestHost::PreInitVRM(CHALVRMImplementation* pVRMImplementation)
{
    Record("PreInitVRM", pVRMImplementation);
    // The callback runs inside the hook, so its changes to the regulator are in place when control
    // returns to CHAL.
    if (m_preInitVRM)
        m_preInitVRM(pVRMImplementation);
}

void CTestHost::PreInitSensor(CHALSensorImplementation* pSensorImplementation)
{
    Record("PreInitSensor", pSensorImplementation);
    if (m_preInitSensor)
        m_preInitSensor(pSensorImplementation);
}

int CTestHost::LoadVRMCache(CHALVRMImplementation* pVRMImplementation)
{
    Record("LoadVRMCache", pVRMImplementation);
    return m_nLoadVRMCache;
}

int CTestHost::SaveVRMCache(CHALVRMImplementation* pVRMImplementation, int nCount)
{
    // The count is stored unsigned: -1 would be logged as 0xFFFFFFFF.
    Record("SaveVRMCache", pVRMImplementation, (DWORD)nCount);
    return m_nSaveVRMCache;
}

int CTestHost::OnSelectGpu(DWORD dwGpu)
{
    Record("OnSelectGpu", NULL, dwGpu);
    return 1;
}

void CTestHost::PreInitGpus()
{
    Record("PreInitGpus");
}

void CTestHost::PreInitHwInterface(CLowLevelHwInterface* pHwInterface)
{
    Record("PreInitHwInterface", pHwInterface);
    if (m_preInitHwInterface)
        m_preInitHwInterface(pHwInterface);
}

int CTestHost::ShowMessage(const char* lpText, UINT uFlags)
{
    // The message is only logged and no window opens, so a test run does not stop here to wait for
    // a user.
    Record("ShowMessage", NULL, uFlags, lpText);
    return 1;
}

int CTestHost::IsHardwareSupported()
{
    Record("IsHardwareSupported");
    return m_bHardwareSupported;
}

CString CTestHost::GetNVAPIEmulatorPath()
{
    Record("GetNVAPIEmulatorPath");
    return m_strNVAPIEmulatorPath;
}

CString CTestHost::GetATIADLEmulatorPath()
{
    Record("GetATIADLEmulatorPath");
    return m_strATIADLEmulatorPath;
}

void CTestHost::InitWrappers()
{
    Record("InitWrappers");
    // The callback gets the host itself and can store its objects in the wrapper members that the
    // class makes public.
    if (m_initWrappers)
        m_initWrappers(*this);
}

void CTestHost::UninitWrappers()
{
    Record("UninitWrappers");
    // The base version still has to do its work after the logging. The CHAL:: qualifier matters,
    // as an unqualified call would recurse into this override without end.
    CHAL::UninitWrappers();
}

// Shared by the destructors below. The log is held by plain pointer, so it must outlive the
// objects that write to it; null turns logging off. Entries stand in the order of destruction.
static void LogDeletion(std::vector<std::string>* pLog, const std::string& strName)
{
    if (pLog)
        pLog->push_back(strName);
}

CTestHostNVAPIWrapper::CTestHostNVAPIWrapper(std::vector<std::string>* pLog, const char* lpName)
    : m_pLog(pLog), m_strName(lpName), m_nPostInitCount(0)
{
}

CTestHostNVAPIWrapper::~CTestHostNVAPIWrapper()
{
    LogDeletion(m_pLog, m_strName);
}

void CTestHostNVAPIWrapper::PostInit()
{
    // Replaces the base PostInit without calling it, so a test can check how often it was reached.
    m_nPostInitCount++;
}

CTestHostATIADLWrapper::CTestHostATIADLWrapper(std::vector<std::string>* pLog, const char* lpName)
    : m_pLog(pLog), m_strName(lpName)
{
}

CTestHostATIADLWrapper::~CTestHostATIADLWrapper()
{
    LogDeletion(m_pLog, m_strName);
}

CTestHostIGCLWrapper::CTestHostIGCLWrapper(std::vector<std::string>* pLog, const char* lpName)
    : m_pLog(pLog), m_strName(lpName)
{
}

CTestHostIGCLWrapper::~CTestHostIGCLWrapper()
{
    LogDeletion(m_pLog, m_strName);
}

CTestHostNVAPIEmulator::CTestHostNVAPIEmulator(std::vector<std::string>* pLog, const char* lpName)
    : m_pLog(pLog), m_strName(lpName)
{
}

CTestHostNVAPIEmulator::~CTestHostNVAPIEmulator()
{
    LogDeletion(m_pLog, m_strName);
}

CTestHostATIADLEmulator::CTestHostATIADLEmulator(std::vector<std::string>* pLog, const char* lpName)
    : m_pLog(pLog), m_strName(lpName)
{
}

CTestHostATIADLEmulator::~CTestHostATIADLEmulator()
{
    LogDeletion(m_pLog, m_strName);
}
