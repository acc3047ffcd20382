/*
 * Waits for a named mutex in the constructor and releases and closes it in the destructor.
 */
#include "core/ScopedNamedMutex.h"

#include "core/CallCounters.h"

CScopedNamedMutex::CScopedNamedMutex(const char* lpName)
    : m_hMutex(CreateMutexA(NULL, FALSE, lpName)), m_bHeld(0)
{
    if (!m_hMutex)
        return;
    CountNamedMutexCycle();
    DWORD dwWait = WaitForSingleObject(m_hMutex, INFINITE);
    m_bHeld = dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
}

CScopedNamedMutex::~CScopedNamedMutex()
{
    if (!m_hMutex)
        return;
    // Releasing needs ownership, so a failed wait skips it and only closes the handle.
    if (m_bHeld)
        ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
}

int CScopedNamedMutex::IsHeld() const
{
    return m_bHeld;
}
