// The kernel driver object of the hardware-access library stand-in.
#include "VeltraDriver.h"

#include "VeltraTestState.h"

// Models a loadable kernel driver whose results come from the test state. Load keeps an event
// handle in the driver's place, GetHandle shows it while the driver is loaded and the test mode is
// on, and ReadMSR and WriteMSR use GetHandle as their gate. Register values are looked up by
// processor and register index together.
CVeltraDriver g_driver;

namespace
{
// The processor the calling thread runs on (0 where the system cannot tell).
DWORD CurrentProcessor()
{
    typedef DWORD(WINAPI * PFN_GETCURRENTPROCESSORNUMBER)();
    // Looked up once, on the first call, and then kept. GetModuleHandleA adds no reference to the
    // module, so there is nothing to free.
    static PFN_GETCURRENTPROCESSORNUMBER pfn = []() {
        HMODULE hKernel = GetModuleHandleA("kernel32.dll");
        return hKernel ? (PFN_GETCURRENTPROCESSORNUMBER)(void*)GetProcAddress(
                             hKernel, "GetCurrentProcessorNumber")
                       : nullptr;
    }();
    return pfn ? pfn() : 0;
}

DWORD MsrCpu()
{
    // 0xFFFFFFFF means the test fixed no processor. Another value replaces the real one, so a test
    // can act as CPU 3 without moving its thread.
    DWORD dwCpu = VeltraTestState().dwCurrentCpu;
    return dwCpu != 0xFFFFFFFF ? dwCpu : CurrentProcessor();
}
}  // namespace

CVeltraDriver::CVeltraDriver() : m_bLegacy(0), m_bLoaded(0), m_hDriver(INVALID_HANDLE_VALUE)
{
}

CVeltraDriver::~CVeltraDriver()
{
    if (m_hDriver != INVALID_HANDLE_VALUE)
        CloseHandle(m_hDriver);
}

int CVeltraDriver::Load(HMODULE /*hModule*/)
{
    if (!VeltraTestModeOn())
        return -1;  // no kernel driver comes with this library

    CVeltraTestState& state = VeltraTestState();
    // Counted ahead of the checks below, so repeated and failing loads in the test mode count too.
    state.dwDriverLoadCount++;
    if (m_bLoaded)
        return 0;
    if (state.nDriverLoadResult < 0)
        return state.nDriverLoadResult;

    // A real handle stands for the driver, so that callers holding it hold a valid one.
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!hEvent)
        return -1;
    m_hDriver = hEvent;
    m_bLoaded = 1;
    return state.nDriverLoadResult;
}

void CVeltraDriver::Unload()
{
    if (m_hDriver != INVALID_HANDLE_VALUE)
        CloseHandle(m_hDriver);
    // Clearing the handle keeps the destructor or a second Unload from closing it twice.
    m_hDriver = INVALID_HANDLE_VALUE;
    m_bLoaded = 0;
}

int CVeltraDriver::IsCorrectVersionLoaded()
{
    if (!m_bLoaded || !VeltraTestModeOn())
        return 0;
    return VeltraTestState().bDriverVersionCorrect;
}

CStringLite CVeltraDriver::GetName()
{
    if (VeltraTestModeOn() && VeltraTestState().bHasDriverName)
        return CStringLite(VeltraTestState().strDriverName.c_str());
    return CStringLite(m_bLegacy ? "VeltraLegacy" : "Veltra");
}

HANDLE CVeltraDriver::GetHandle()
{
    return m_bLoaded && VeltraTestModeOn() ? m_hDriver : INVALID_HANDLE_VALUE;
}

int CVeltraDriver::ReadMSR(MSR_INFO* pInfo)
{
    if (!pInfo || GetHandle() == INVALID_HANDLE_VALUE)
        return 0;
    CVeltraTestState& state = VeltraTestState();
    auto it = state.msrs.find(std::make_pair(MsrCpu(), pInfo->dwIndex));
    // Leaving before the copy is what keeps the caller's record unchanged on failure.
    if (it == state.msrs.end() || it->second.bReadFails)
        return 0;
    pInfo->dwHigh = it->second.dwHigh;
    pInfo->dwLow = it->second.dwLow;
    return 1;
}

int CVeltraDriver::WriteMSR(MSR_INFO* pInfo)
{
    if (!pInfo || GetHandle() == INVALID_HANDLE_VALUE)
        return 0;
    CVeltraTestState& state = VeltraTestState();
    VELTRA_TEST_MSR_WRITE write = {MsrCpu(), pInfo->dwIndex, pInfo->dwHigh, pInfo->dwLow, 0};
    auto it = state.msrs.find(std::make_pair(write.dwCpu, write.dwIndex));
    // A write does not create a missing register; the attempt is still logged below, with
    // bSucceeded 0.
    if (it != state.msrs.end() && !it->second.bWriteFails)
    {
        it->second.dwHigh = write.dwHigh;
        it->second.dwLow = write.dwLow;
        write.bSucceeded = 1;
    }
    state.msrWrites.push_back(write);
    return write.bSucceeded;
}

void CVeltraDriver::SetLegacy(int bLegacy)
{
    m_bLegacy = bLegacy ? 1 : 0;
}

int CVeltraDriver::IsLegacy() const
{
    return m_bLegacy;
}

void SetLegacyDriver(int bLegacy)
{
    g_driver.SetLegacy(bLegacy);
}
