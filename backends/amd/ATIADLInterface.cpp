// CATIADLInterface: loading ADL, binding its entry points and the member rule.
#include "ATIADLInterface.h"

#include "ATIADLEmulator.h"
#include "SystemFilePath.h"
#include "core/CallCounters.h"

namespace
{
// Init looks up slot i of m_pEntryPoints by name i of this table, so the order must match the
// ADL_EP_ numbers. The names and the member definitions at the end of the file come from one macro
// list.
const char* const g_entryPointNames[ADL_EP_COUNT] = {
#define ADL_INTERFACE_ENTRY_POINT_NAME(kind, name, params, args) #name,
    ADL_INTERFACE_ENTRY_POINTS(ADL_INTERFACE_ENTRY_POINT_NAME)
#undef ADL_INTERFACE_ENTRY_POINT_NAME
};

const char* const g_libraryNames[] = {"atiadlxx.dll", "atiadlxy.dll"};

// Calls a bound entry point with the member's arguments; a missing one is not supported.
class CEntryPointCall
{
public:
    explicit CEntryPointCall(void* pEntryPoint)
        : m_pEntryPoint(pEntryPoint)
    {
    }

    // The function pointer type is deduced from the arguments, so a member's parameter types must
    // match the driver function exactly: arguments (void*, int) call it as int(__cdecl*)(void*,
    // int).
    template <class... TArgs>
    int operator()(TArgs... args) const
    {
        // Covers a function the installed driver does not export, and any call before Init or
        // after Uninit, when the slots are NULL.
        if (!m_pEntryPoint)
            return ADL_ERR_NOT_SUPPORTED;
        typedef int(__cdecl * PFN)(TArgs...);
        return reinterpret_cast<PFN>(m_pEntryPoint)(args...);
    }

private:
    void* m_pEntryPoint;
};
}  // namespace

CATIADLInterface::CATIADLInterface()
    : m_hModule(NULL), m_pEmulator(NULL)
{
    for (int i = 0; i < ADL_EP_COUNT; i++)
        m_pEntryPoints[i] = NULL;
}

CATIADLInterface::~CATIADLInterface()
{
    Uninit();
}

int CATIADLInterface::IsEmulated()
{
    // An attached emulator that is not initialised does not count, so the driver stays in use
    // until it is.
    return m_pEmulator && m_pEmulator->IsInitialized();
}

int CATIADLInterface::Init()
{
    // The emulator needs no library: nothing is loaded or bound here, and the slots stay as they
    // are.
    if (IsEmulated())
        return 1;
    // Releases a module from an earlier Init, which would otherwise keep an extra library
    // reference.
    Uninit();

    for (const char* pszName : g_libraryNames)
    {
        CStringLite strPath = GetSystemFilePath(pszName);
        if (strPath.IsEmpty())
            continue;
        m_hModule = LoadLibraryA(strPath.GetText());
        if (m_hModule)
            break;
    }
    if (!m_hModule)
    {
        Uninit();
        return 0;
    }

    for (int i = 0; i < ADL_EP_COUNT; i++)
        m_pEntryPoints[i] = reinterpret_cast<void*>(GetProcAddress(m_hModule, g_entryPointNames[i]));

    // Only these two are required, since no context can be opened or closed without them. Other
    // missing functions are reported call by call.
    if (!m_pEntryPoints[ADL_EP_ADL_Main_Control_Create] || !m_pEntryPoints[ADL_EP_ADL_Main_Control_Destroy])
    {
        Uninit();
        return 0;
    }
    return 1;
}

void CATIADLInterface::Uninit()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
    m_hModule = NULL;
    // The addresses point into the library just released. The emulator pointer is kept, so it
    // survives a new Init.
    for (int i = 0; i < ADL_EP_COUNT; i++)
        m_pEntryPoints[i] = NULL;
}

int CATIADLInterface::IsInitialized()
{
    if (IsEmulated())
        return 1;
    return m_hModule ? 1 : 0;
}

void CATIADLInterface::SetEmulator(CATIADLEmulator* pEmulator)
{
    // The emulator is not owned or deleted here, and it must stay alive while attached because
    // IsEmulated calls it.
    m_pEmulator = pEmulator;
}

CATIADLEmulator* CATIADLInterface::GetEmulator()
{
    return m_pEmulator;
}

int CATIADLInterface::ADL2_OverdriveN_IsClockControlX2Supported()
{
    return m_pEntryPoints[ADL_EP_ADL2_OverdriveN_SystemClocksX2_Get] &&
                   m_pEntryPoints[ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set] &&
                   m_pEntryPoints[ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Get] &&
                   m_pEntryPoints[ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set]
               ? 1
               : 0;
}

// The member rule, by kind (see ATIADLInterfaceEntryPoints.h): while an initialised
// emulator is attached, ANSWERED and REFUSED members ask it, CONTEXT members succeed
// without a call and DRIVER_ONLY members go to the driver as always. Every hand-over is
// counted for the benchmark.
#define ADL_INTERFACE_WHEN_EMULATED_ANSWERED(name, args) \
    if (IsEmulated())                                    \
    {                                                    \
        CountEmulatorCall();                             \
        return m_pEmulator->name args;                   \
    }
#define ADL_INTERFACE_WHEN_EMULATED_REFUSED(name, args) ADL_INTERFACE_WHEN_EMULATED_ANSWERED(name, args)
// Output parameters stay as the caller set them.
#define ADL_INTERFACE_WHEN_EMULATED_CONTEXT(name, args) \
    if (IsEmulated())                                   \
        return ADL_OK;
#define ADL_INTERFACE_WHEN_EMULATED_DRIVER_ONLY(name, args)

// args is a parenthesised list, so placing it after the CEntryPointCall object forms the call.
#define ADL_INTERFACE_DEFINE_MEMBER(kind, name, params, args)    \
    int CATIADLInterface::name params                            \
    {                                                            \
        ADL_INTERFACE_WHEN_EMULATED_##kind(name, args)           \
        return CEntryPointCall(m_pEntryPoints[ADL_EP_##name]) args; \
    }

ADL_INTERFACE_ENTRY_POINTS(ADL_INTERFACE_DEFINE_MEMBER)
