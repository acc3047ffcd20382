// The replaceable pause of CNVAPIInterface's retries.
#include "NVAPIInterfaceRetryWait.h"

namespace
{
void SleepRetryWait(DWORD dwMilliseconds)
{
    Sleep(dwMilliseconds);
}
}  // namespace

PFN_NVAPI_RETRY_WAIT& NVAPIRetryWait()
{
    static PFN_NVAPI_RETRY_WAIT s_pfnWait = SleepRetryWait;
    if (!s_pfnWait)
        s_pfnWait = SleepRetryWait;
    return s_pfnWait;
}
