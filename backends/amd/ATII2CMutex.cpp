/*
 * Creates or opens the named mutex, waits for it without a time limit and releases it on
 * destruction; a null handle means it is not held.
 */
#include "ATII2CMutex.h"

CATII2CMutex::CATII2CMutex()
    : m_hMutex(CreateMutexA(NULL, FALSE, ATI_I2C_MUTEX_NAME))
{
    if (m_hMutex)
    {
        DWORD dwWait = WaitForSingleObject(m_hMutex, INFINITE);
        // An abandoned mutex still passes to the waiting thread, so it counts as acquired.
        if (dwWait != WAIT_OBJECT_0 && dwWait != WAIT_ABANDONED)
        {
            CloseHandle(m_hMutex);
            m_hMutex = NULL;
        }
    }
}

CATII2CMutex::~CATII2CMutex()
{
    if (m_hMutex)
    {
        ReleaseMutex(m_hMutex);
        CloseHandle(m_hMutex);
    }
}

int CATII2CMutex::IsHeld() const
{
    return m_hMutex != NULL;
}
