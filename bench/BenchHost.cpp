/*
 * Runs the hardware library on emulated GPUs: the vendor given at construction decides which
 * description file path is handed out and which wrapper and emulator pair Init gets to work with.
 */
#include "BenchHost.h"

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"

namespace
{
// The NVIDIA wrapper leaves its driver report to the host; the benchmark has none.
class CBenchNVAPIWrapper : public CNVAPIWrapper
{
public:
    void PostInit() override {}
};
}  // namespace

CBenchHost::CBenchHost(BENCH_VENDOR vendor, const char* lpDescriptionFile)
    : m_vendor(vendor), m_strDescriptionFile(lpDescriptionFile)
{
    m_bEmulator = 1;
    m_bEnableUnifiedImplementations = 0;
}

CBenchHost::~CBenchHost()
{
    // Called here, while this class's overrides are still in force; in the base destructor they no
    // longer would be.
    Uninit();
}

int CBenchHost::ShowMessage(const char* lpText, UINT /*uFlags*/)
{
    if (!m_messages.empty())
        m_messages += "\n";
    // A null text counts as empty, and the separator goes in front, so "a" then "b" gives two
    // lines without a trailing break.
    m_messages += lpText ? lpText : "";
    return 1;
}

CString CBenchHost::GetNVAPIEmulatorPath()
{
    return m_vendor == BENCH_NVIDIA ? m_strDescriptionFile : CString("");
}

CString CBenchHost::GetATIADLEmulatorPath()
{
    return m_vendor == BENCH_AMD ? m_strDescriptionFile : CString("");
}

int CBenchHost::StartUp()
{
    m_messages.clear();
    return Init(0, 1, 0);
}

void CBenchHost::InitWrappers()
{
    if (m_vendor == BENCH_NVIDIA)
    {
        m_pNVAPIWrapper = new CBenchNVAPIWrapper();
        m_pNVAPIEmulator = new CNVAPIEmulator();
    }
    else
    {
        m_pATIADLWrapper = new CATIADLWrapper();
        m_pATIADLEmulator = new CATIADLEmulator();
    }
}
