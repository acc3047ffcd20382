// The scoped guard of "Global\Access_I2C_Sequence": held while it lives, re-entrant for
// its own thread, closed afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include "chips/I2CSequenceLock.h"

namespace
{

// The mutex is shared with every process of the machine (other test processes on the
// same wineserver take it for their chip sequences), so "free" is probed with a patient
// wait, long enough for any such sequence to end, and "held by us" with none: while this
// thread holds it no other thread can get it, whatever other processes do.
const DWORD FREE_PROBE_TIMEOUT_MS = 10000;

struct PROBE
{
    DWORD dwTimeout;
    DWORD dwResult;
};

// Tries the mutex from another thread: WAIT_OBJECT_0 (or WAIT_ABANDONED) when it could
// be taken within the probe's timeout.
DWORD WINAPI ProbeThread(LPVOID pParam)
{
    PROBE* pProbe = (PROBE*)pParam;
    DWORD* pResult = &pProbe->dwResult;
    HANDLE hMutex = CreateMutexA(NULL, FALSE, I2C_SEQUENCE_MUTEX_NAME);
    if (!hMutex)
    {
        *pResult = WAIT_FAILED;
        return 0;
    }
    *pResult = WaitForSingleObject(hMutex, pProbe->dwTimeout);
    if (*pResult == WAIT_OBJECT_0 || *pResult == WAIT_ABANDONED)
        ReleaseMutex(hMutex);
    CloseHandle(hMutex);
    return 0;
}

DWORD ProbeFromOtherThread(DWORD dwTimeout)
{
    PROBE probe = {dwTimeout, WAIT_FAILED};
    HANDLE hThread = CreateThread(NULL, 0, &ProbeThread, &probe, 0, NULL);
    if (!hThread)
        return WAIT_FAILED;
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    // An abandoned mutex was taken all the same.
    return probe.dwResult == WAIT_ABANDONED ? (DWORD)WAIT_OBJECT_0 : probe.dwResult;
}

DWORD ProbeFree()
{
    return ProbeFromOtherThread(FREE_PROBE_TIMEOUT_MS);
}

DWORD ProbeHeld()
{
    return ProbeFromOtherThread(0);
}

TEST(I2CSequenceLock, HeldWhileItLivesAndReentrant)
{
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, ProbeFree());
    {
        CI2CSequenceLock outer;
        ASSERT_TRUE(outer.IsLocked());
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, ProbeHeld());
        {
            // A chip sequence inside another one of the same thread.
            CI2CSequenceLock inner;
            EXPECT_TRUE(inner.IsLocked());
        }
        // The inner guard's end does not free the outer hold.
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, ProbeHeld());
    }
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, ProbeFree());
}

}  // namespace
