// gpuhal.dll exports the control library's loader functions under their own names.
#include <windows.h>

#include <gtest/gtest.h>

#include "igcl/IgclApi.h"

TEST(IgclExports, LoaderFunctionsAreExportedByName)
{
    HMODULE hLibrary = GetModuleHandleA("gpuhal.dll");
    ASSERT_NE(nullptr, hLibrary);
    for (const char* pszName : {"ctlInit", "ctlClose", "ctlEnumerateDevices", "ctlGetDeviceProperties",
                                "ctlPciGetProperties", "ctlPowerTelemetryGet"})
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(hLibrary, pszName))) << pszName;
    // Without an open library the calls fail cleanly.
    uint32_t nCount = 0;
    EXPECT_EQ(CTL_RESULT_ERROR_NOT_INITIALIZED, ctlEnumerateDevices(NULL, &nCount, NULL));
}
