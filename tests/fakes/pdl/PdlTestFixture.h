// Fixture of the atipdlxx.dll tests: the system folder points at the fakes, the full fake
// is loaded and reset, and the display devices CATIPDLWrapper enumerates are a number of
// made-up devices set by the test (none by default).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VeltraTestMode.h"
#include "backends/amd/ATIPDLDisplayDevices.h"
#include "fakes/pdl/FakePdlClient.h"
#include "nvidia/NvApiTestSupport.h"  // FakesFolder

class PdlFakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
        DisplayCount() = 0;
        SetATIPDLEnumDisplayDevices(EnumDisplayDevices);
        fake.Load(FakesFolder() + "\\atipdlxx.dll");
    }
    void TearDown() override
    {
        fake.Unload();
        SetATIPDLEnumDisplayDevices(NULL);
        CVeltraTestMode::Reset();
    }

    // The number of display devices the enumeration answers.
    static DWORD& DisplayCount()
    {
        static DWORD s_dwCount = 0;
        return s_dwCount;
    }

    // Display device i is "\\.\DISPLAY<i+1>" named "Display adapter <i>".
    static BOOL WINAPI EnumDisplayDevices(LPCSTR pszDevice, DWORD dwDevNum, PDISPLAY_DEVICEA pDevice, DWORD dwFlags)
    {
        if (pszDevice || dwFlags || !pDevice || pDevice->cb != sizeof(DISPLAY_DEVICEA) || dwDevNum >= DisplayCount())
            return FALSE;
        snprintf(pDevice->DeviceName, sizeof(pDevice->DeviceName), "\\\\.\\DISPLAY%lu", dwDevNum + 1);
        snprintf(pDevice->DeviceString, sizeof(pDevice->DeviceString), "Display adapter %lu", dwDevNum);
        pDevice->StateFlags = dwDevNum == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0;
        return TRUE;
    }

    static bool PdlModuleLoaded() { return GetModuleHandleA("atipdlxx.dll") != NULL; }

    FakePdlClient fake;
};
