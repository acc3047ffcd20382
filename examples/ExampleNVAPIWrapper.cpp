#include "ExampleNVAPIWrapper.h"

#include <stdio.h>

CExampleNVAPIWrapper::CExampleNVAPIWrapper()
{
    // Options without a setter belong to the host's class.
    m_bSortGpus = 1;
}

void CExampleNVAPIWrapper::PostInit()
{
    DWORD dwVersion = GetVersion();
    if (dwVersion)
        printf("NVIDIA driver %lu.%02lu\n", (unsigned long)(dwVersion / 100), (unsigned long)(dwVersion % 100));
    else
        printf("NVIDIA driver version unknown\n");
}
