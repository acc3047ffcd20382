#include "I2CSequenceLock.h"

CI2CSequenceLock::CI2CSequenceLock() : m_hMutex(NULL), m_bLocked(0)
{
    m_hMutex = CreateMutexA(NULL, FALSE, I2C_SEQUENCE_MUTEX_NAME);
    if (!m_hMutex)
        return;

    DWORD dwWait = WaitForSingleObject(m_hMutex, INFINITE);
    // An abandoned mutex (its holder ended without releasing it) is ours all the same.
    m_bLocked = dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
}

CI2CSequenceLock::~CI2CSequenceLock()
{
    if (!m_hMutex)
        return;
    if (m_bLocked)
        ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
}

int CI2CSequenceLock::IsLocked() const
{
    return m_bLocked;
}
