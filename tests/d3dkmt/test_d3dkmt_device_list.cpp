// The device list's helpers: interface paths, instance ID matching, SetupAPI addresses
// and hardware IDs; and the real SetupAPI enumeration as a smoke test.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "core/D3DKMTDeviceList.h"

namespace
{
// The path spells the instance ID in lower case, with '#' in place of each backslash, between a
// prefix and an interface GUID. A plain substring search for kInstanceA would therefore find
// nothing.
const char kPathA[] =
    "\\\\?\\pci#ven_10de&dev_1b80&subsys_37301462&rev_a1#4&2a2f0c2&0&0008#{1ca05180-a699-450a-9a0c-de4fbe3ddd89}";
const char kInstanceA[] = "PCI\\VEN_10DE&DEV_1B80&SUBSYS_37301462&REV_A1\\4&2A2F0C2&0&0008";

TEST(D3DKMTDeviceList, InstanceIDIsFoundInTheInterfacePath)
{
    EXPECT_TRUE(CD3DKMTDeviceList::PathContainsInstanceID(kPathA, kInstanceA));
    EXPECT_FALSE(CD3DKMTDeviceList::PathContainsInstanceID(kPathA, "PCI\\VEN_1002&DEV_67DF\\4&1&0&0008"));
    // As a substring, an empty ID occurs in every path, so it has to be refused explicitly;
    // otherwise a device without an ID would match the first entry in the list.
    EXPECT_FALSE(CD3DKMTDeviceList::PathContainsInstanceID(kPathA, ""));
    EXPECT_FALSE(CD3DKMTDeviceList::PathContainsInstanceID(nullptr, kInstanceA));
}

TEST(D3DKMTDeviceList, FirstMatchingEntryWinsAndUnmatchedEntriesStayZero)
{
    CD3DKMTDeviceList list;
    D3DKMTDEVICE_DESC* first = list.AddDevicePath(kPathA);
    // This path carries the same instance ID as kPathA and differs just in its interface suffix,
    // so the lookup below has two candidates and insertion order decides.
    D3DKMTDEVICE_DESC* second = list.AddDevicePath(
        "\\\\?\\pci#ven_10de&dev_1b80&subsys_37301462&rev_a1#4&2a2f0c2&0&0008#{another-interface}");
    D3DKMTDEVICE_DESC* other = list.AddDevicePath("\\\\?\\root#display#0000#{x}");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(3, list.GetCount());

    EXPECT_EQ(first, list.FindByInstanceID(kInstanceA));
    EXPECT_EQ(nullptr, list.FindByInstanceID("PCI\\VEN_8086&DEV_3E92\\3&11583659&0&10"));

    // New entries are zeroed: no location, no IDs.
    EXPECT_FALSE(other->bLocated);
    EXPECT_EQ(0u, other->dwBus + other->dwDevice + other->dwFunction + other->dwVendorID + other->dwDeviceID);
    EXPECT_STREQ("", other->szHardwareID);

    list.Destroy();
    EXPECT_EQ(0, list.GetCount());
}

TEST(D3DKMTDeviceList, PathThatDoesNotFitIsLeftOut)
{
    CD3DKMTDeviceList list;
    // 259 characters plus the terminating zero make 260 bytes. One more character is refused with
    // nullptr instead of being cut short, and adds no entry to the list.
    std::string longest(259, 'a');
    std::string tooLong(260, 'a');
    EXPECT_NE(nullptr, list.AddDevicePath(longest.c_str()));
    EXPECT_EQ(nullptr, list.AddDevicePath(tooLong.c_str()));
    EXPECT_EQ(nullptr, list.AddDevicePath(nullptr));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(longest, list.GetHead()->szDevicePath);
}

TEST(D3DKMTDeviceList, AddressGivesDeviceAndFunction)
{
    // The high word picks the form. 0x20001 has high word 2, so it reads as device 2, function 1.
    // 0x11 has none and splits into 0x11 >> 3 = 2 and 0x11 & 7 = 1. 0xFFFF is the largest value of
    // the second form, 0x10000 the smallest of the first.
    struct
    {
        DWORD address, device, function;
    } cases[] = {
        {0x20001, 2, 1},  // (device << 16) | function
        {0x11, 2, 1},     // (device << 3) | function
        {0x0, 0, 0},
        {0x10000, 1, 0},
        {0xFFFF, 0x1FFF, 7},
        {0x1F0007, 0x1F, 7},
    };
    for (const auto& c : cases)
    {
        // Neither output expects 99, so one that DecodeAddress left unwritten shows up as a
        // mismatch.
        DWORD device = 99, function = 99;
        CD3DKMTDeviceList::DecodeAddress(c.address, &device, &function);
        EXPECT_EQ(c.device, device) << std::hex << c.address;
        EXPECT_EQ(c.function, function) << std::hex << c.address;
    }
}

TEST(D3DKMTDeviceList, HardwareIDGivesTheFourIDs)
{
    D3DKMTDEVICE_DESC d;
    memset(&d, 0, sizeof(d));
    CD3DKMTDeviceList::ParseHardwareID("PCI\\VEN_10DE&DEV_1B80&SUBSYS_37301462&REV_A1", &d);
    EXPECT_EQ(0x10DEu, d.dwVendorID);
    EXPECT_EQ(0x1B80u, d.dwDeviceID);
    EXPECT_EQ(0x37301462u, d.dwSubsysID);
    EXPECT_EQ(0xA1u, d.dwRevision);

    // A shorter ID fills what it has.
    memset(&d, 0, sizeof(d));
    // The lower-case hex digits in 3e92 must parse like upper-case ones.
    CD3DKMTDeviceList::ParseHardwareID("PCI\\VEN_8086&DEV_3e92", &d);
    EXPECT_EQ(0x8086u, d.dwVendorID);
    EXPECT_EQ(0x3E92u, d.dwDeviceID);
    EXPECT_EQ(0u, d.dwSubsysID);

    memset(&d, 0, sizeof(d));
    CD3DKMTDeviceList::ParseHardwareID("ROOT\\BasicDisplay", &d);
    EXPECT_EQ(0u, d.dwVendorID);
}

TEST(D3DKMTDeviceList, SystemEnumerationGivesUsablePaths)
{
    CD3DKMTDeviceList list;
    list.Init();
    // The number of interfaces depends on the machine, so no count is expected and the loop body
    // may not run at all.
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        D3DKMTDEVICE_DESC* d = list.GetNext(pos);
        EXPECT_LT(strlen(d->szDevicePath), sizeof(d->szDevicePath));
        EXPECT_NE('\0', d->szDevicePath[0]);
        if (!d->bLocated)
        {
            EXPECT_EQ(0u, d->dwBus + d->dwDevice + d->dwFunction);
        }
    }
    list.Init();  // rebuilding starts from an empty list
}
}  // namespace
