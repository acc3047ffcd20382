// The scoped affinity guards.
#include "AffinityGuards.h"

#include "core/CpuPlatform.h"

namespace
{
DWORD_PTR SingleCpuMask(DWORD dwCpu)
{
    return (DWORD_PTR)1 << (dwCpu & 31);
}
}  // namespace

CThreadAffinityGuard::CThreadAffinityGuard(DWORD dwCpuCount, DWORD dwCpu)
    : m_dwCpuCount(dwCpuCount),
      m_dwCpu(dwCpu),
      m_hThread(CpuPlatform().pfnGetCurrentThread()),
      m_dwPreviousAffinityMask(0)
{
    if (m_dwCpuCount >= 2)
        m_dwPreviousAffinityMask =
            CpuPlatform().pfnSetThreadAffinityMask(m_hThread, SingleCpuMask(m_dwCpu));
}

CThreadAffinityGuard::~CThreadAffinityGuard()
{
    // A failed pinning returned 0: the thread kept its mask and there is nothing to undo.
    if (m_dwCpuCount > 1 && m_dwPreviousAffinityMask)
        CpuPlatform().pfnSetThreadAffinityMask(m_hThread, m_dwPreviousAffinityMask);
}

CProcessAffinityGuard::CProcessAffinityGuard(DWORD dwCpuCount, DWORD dwCpu)
    : m_dwCpuCount(dwCpuCount),
      m_dwCpu(dwCpu),
      m_hProcess(CpuPlatform().pfnGetCurrentProcess()),
      m_dwProcessAffinityMask(0),
      m_dwSystemAffinityMask(0)
{
    if (!CpuPlatform().pfnGetProcessAffinityMask(m_hProcess, &m_dwProcessAffinityMask,
                                                 &m_dwSystemAffinityMask))
    {
        m_dwProcessAffinityMask = 0;
        m_dwSystemAffinityMask = 0;
    }
    // Pin only when the mask to go back to is known: otherwise the process would stay
    // on one processor for good.
    if (m_dwCpuCount >= 2 && m_dwProcessAffinityMask)
        CpuPlatform().pfnSetProcessAffinityMask(m_hProcess, SingleCpuMask(m_dwCpu));
}

CProcessAffinityGuard::~CProcessAffinityGuard()
{
    // Without the saved mask there is nothing to restore (a mask of 0 is refused anyway).
    if (m_dwCpuCount > 1 && m_dwProcessAffinityMask)
        CpuPlatform().pfnSetProcessAffinityMask(m_hProcess, m_dwProcessAffinityMask);
}
