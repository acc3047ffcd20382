// The scoped guard of "Global\Access_I2C_Sequence": held while it lives, re-entrant for
// its own thread, closed afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include "chips/I2CSequenceLock.h"

namespace
{

// Tries the mutex from another thread without waiting: WAIT_OBJECT_0 when free.
DWORD WINAPI ProbeThread(LPVOID pParam)
{
    DWORD* pResult = (DWORD*)pParam;
    HANDLE hMutex = CreateMutexA(NULL, FALSE, I2C_SEQUENCE_MUTEX_NAME);
    if (!hMutex)
    {
        *pResult = WAIT_FAILED;
        return 0;
    }
    *pResult = WaitForSingleObject(hMutex, 0);
    if (*pResult == WAIT_OBJECT_0 || *pResult == WAIT_ABANDONED)
        ReleaseMutex(hMutex);
    CloseHandle(hMutex);
    return 0;
}

DWORD ProbeFromOtherThread()
{
    DWORD dwResult = WAIT_FAILED;
    HANDLE hThread = CreateThread(NULL, 0, &ProbeThread, &dwResult, 0, NULL);
    if (!hThread)
        return WAIT_FAILED;
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    return dwResult;
}

TEST(I2CSequenceLock, HeldWhileItLivesAndReentrant)
{
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, ProbeFromOtherThread());
    {
        CI2CSequenceLock outer;
        ASSERT_TRUE(outer.IsLocked());
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, ProbeFromOtherThread());
        {
            // A chip sequence inside another one of the same thread.
            CI2CSequenceLock inner;
            EXPECT_TRUE(inner.IsLocked());
        }
        // The inner guard's end does not free the outer hold.
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, ProbeFromOtherThread());
    }
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, ProbeFromOtherThread());
}

}  // namespace
