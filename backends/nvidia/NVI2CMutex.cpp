/*
 * Creates or opens a named mutex, waits without limit to own it, and gives it up in the
 * destructor.
 */
#include "NVI2CMutex.h"

CNVI2CMutex::CNVI2CMutex()
    : m_hMutex(CreateMutexA(NULL, FALSE, NV_I2C_MUTEX_NAME))
{
    if (m_hMutex)
    {
        DWORD dwWait = WaitForSingleObject(m_hMutex, INFINITE);
        // An abandoned wait still grants ownership, so it is kept.
        if (dwWait != WAIT_OBJECT_0 && dwWait != WAIT_ABANDONED)
        {
            CloseHandle(m_hMutex);
            m_hMutex = NULL;
        }
    }
}

CNVI2CMutex::~CNVI2CMutex()
{
    if (m_hMutex)
    {
        ReleaseMutex(m_hMutex);
        CloseHandle(m_hMutex);
    }
}

int CNVI2CMutex::IsHeld() const
{
    return m_hMutex != NULL;
}
