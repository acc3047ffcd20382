// The kernel graphics statistics of the running system (a smoke test: on Wine the entry
// points exist but report nothing, and SetupAPI gives no PCI locations).
#include <gtest/gtest.h>

#include "core/D3DKMTWrapper.h"

namespace
{
TEST(D3DKMTSystem, QueriesAnswerCleanly)
{
    CD3DKMTWrapper w;
    const int bound = w.Init();

    DISPLAY_DEVICEA dd = {};
    dd.cb = sizeof(dd);
    const char* name = EnumDisplayDevicesA(NULL, 0, &dd, 0) ? dd.DeviceName : "\\\\.\\DISPLAY1";

    ULONGLONG times[256] = {};
    DWORD count = 256;
    w.GetNodeRunningTime(name, 0, 0, 0, times, &count);
    EXPECT_LE(count, 256u);

    DWORD dedicated = 0, shared = 0;
    w.GetSegmentUsage(name, 0, 0, 0, &dedicated, &shared);
    w.GetSegmentSizeInfo(name, 0, 0, 0, &dedicated, &shared);

    // Every listed interface has a usable path; entries without a location never
    // answer a search by location.
    POSITION pos = w.GetDeviceList().GetHeadPosition();
    while (pos)
    {
        D3DKMTDEVICE_DESC* d = w.GetDeviceList().GetNext(pos);
        EXPECT_NE('\0', d->szDevicePath[0]);
        if (!d->bLocated)
        {
            EXPECT_NE(d, w.FindDevice(d->dwBus, d->dwDevice, d->dwFunction));
        }
    }
    if (!bound)
    {
        EXPECT_EQ(0, w.GetDeviceList().GetCount());
    }
}
}  // namespace
