// A fake chip that notes, for every read, whether "Global\Access_I2C_Sequence" exists at
// that moment: the sensor drivers create it only for the length of a sequence, so its
// existence shows that the read ran inside one.
#pragma once

#include <windows.h>

#include <vector>

#include "FakeI2CChip.h"

struct SENSOR_LOCK_PROBE_READ
{
    BYTE bRegister;
    int bLocked;
};

class CSensorLockProbeChip : public CFakeI2CChip
{
public:
    int Read(BYTE byReg, BYTE* pBuffer, DWORD dwLength) override
    {
        HANDLE hMutex = OpenMutexA(SYNCHRONIZE, FALSE, "Global\\Access_I2C_Sequence");
        m_reads.push_back({byReg, hMutex != NULL});
        if (hMutex)
            CloseHandle(hMutex);
        return CFakeI2CChip::Read(byReg, pBuffer, dwLength);
    }

    // Whether every read of the register so far ran under the mutex (0 when never read).
    int WasLockedAt(BYTE bRegister, int bLocked) const
    {
        int bSeen = 0;
        for (const SENSOR_LOCK_PROBE_READ& read : m_reads)
        {
            if (read.bRegister != bRegister)
                continue;
            if (read.bLocked != bLocked)
                return 0;
            bSeen = 1;
        }
        return bSeen;
    }

    std::vector<SENSOR_LOCK_PROBE_READ> m_reads;
};
