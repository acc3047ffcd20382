// CVRMSettlingWait: the pause a regulator chip needs after some control changes before
// the rail is used again (100 ms). Every such wait goes through one replaceable
// function, Sleep unless replaced, so that the chip drivers' own tests need not sleep.
#pragma once

#include <windows.h>

// The settling time of a regulator after its control mode changed.
#define VRM_SETTLING_WAIT_MS 100

typedef void (*PFN_VRM_SETTLING_WAIT)(DWORD dwMilliseconds);

class CVRMSettlingWait
{
public:
    // Waits dwMilliseconds through the present wait function.
    static void Wait(DWORD dwMilliseconds);
    // Replaces the wait function (NULL restores Sleep); returns the previous one.
    static PFN_VRM_SETTLING_WAIT SetWait(PFN_VRM_SETTLING_WAIT pfnWait);
};
