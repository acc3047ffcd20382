// What a test scripts for one function of a fake driver library: the statuses it answers
// in turn and the bytes it writes into the caller's records. Plain data, so that it lives
// in the fake's state mapping (which survives the fake being unloaded between the calls
// of a test); all zero is "nothing scripted".
#pragma once

#include <windows.h>

#include <cstring>

const DWORD FAKE_MAX_STATUSES = 16;
const DWORD FAKE_MAX_ANSWERS = 16;
const DWORD FAKE_POOL_SIZE = 256 * 1024;

// The bytes of all answers of one fake, in the order they were scripted.
struct FAKE_POOL
{
    DWORD dwUsed;
    BYTE data[FAKE_POOL_SIZE];
};

struct FAKE_SCRIPT
{
    // cbData bytes of the pool at dwPoolOffset, written at dwOffset into argument dwArg.
    struct ANSWER
    {
        DWORD dwArg;
        DWORD dwOffset;
        DWORD cbData;
        DWORD dwPoolOffset;
    };

    int statuses[FAKE_MAX_STATUSES];
    DWORD dwStatusCount;
    DWORD dwStatusNext;
    ANSWER answers[FAKE_MAX_ANSWERS];
    DWORD dwAnswerCount;

    // The statuses answered in turn, the last one repeating; the first FAKE_MAX_STATUSES.
    void SetStatuses(const int* pStatuses, DWORD dwCount)
    {
        if (dwCount > FAKE_MAX_STATUSES)
            dwCount = FAKE_MAX_STATUSES;
        memcpy(statuses, pStatuses, dwCount * sizeof(int));
        dwStatusCount = dwCount;
        dwStatusNext = 0;
    }

    // One more answer, kept in pool; dropped when the answers or the pool are full.
    void AddAnswer(FAKE_POOL& pool, DWORD dwArg, DWORD dwOffset, const void* pData, DWORD cbData)
    {
        if (dwAnswerCount >= FAKE_MAX_ANSWERS || cbData > FAKE_POOL_SIZE - pool.dwUsed)
            return;
        ANSWER& answer = answers[dwAnswerCount++];
        answer.dwArg = dwArg;
        answer.dwOffset = dwOffset;
        answer.cbData = cbData;
        answer.dwPoolOffset = pool.dwUsed;
        memcpy(pool.data + pool.dwUsed, pData, cbData);
        pool.dwUsed += cbData;
    }

    // Answers one call: the next status (0, success, when none is scripted) and, on
    // success, the answers written into the arguments that are given.
    int Answer(const FAKE_POOL& pool, const UINT_PTR* args, DWORD dwArgCount)
    {
        int nStatus = 0;
        if (dwStatusCount)
        {
            nStatus = statuses[dwStatusNext];
            if (dwStatusNext + 1 < dwStatusCount)
                dwStatusNext++;
        }
        if (nStatus != 0)
            return nStatus;
        for (DWORD i = 0; i < dwAnswerCount; i++)
        {
            const ANSWER& answer = answers[i];
            if (answer.dwArg < dwArgCount && args[answer.dwArg])
                memcpy((BYTE*)args[answer.dwArg] + answer.dwOffset, pool.data + answer.dwPoolOffset, answer.cbData);
        }
        return nStatus;
    }
};
