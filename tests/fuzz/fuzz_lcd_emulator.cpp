// Fuzzes the keyboard LCD emulator's description file: Init over a mutated file, the
// devices it lists and the connection-based calls on each (the windows that show the
// devices are the window tests' part).

#include "FuzzDriver.h"
#include "LogitechLCDEmulator.h"
#include "LogitechLCDEmulatorDevice.h"

namespace
{
// The host's part: the two window notifications.
class CFuzzLCDEmulator : public CLogitechLCDEmulator
{
public:
    void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd*) override {}
    void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd*) override {}
};

// Returns nonzero when the device passes; Run stops at the first zero.
int ReadDevice(CLogitechLCDEmulator& emulator, int nDevice)
{
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(nDevice);
    if (!pDevice)
        return FuzzFail("device %d of %d is missing", nDevice, emulator.GetDeviceCount());
    if (!pDevice->GetWidth() || !pDevice->GetHeight() || !pDevice->GetBpp())
        return FuzzFail("device %d listed with a size of %lu x %lu x %lu", nDevice, (unsigned long)pDevice->GetWidth(),
                        (unsigned long)pDevice->GetHeight(), (unsigned long)pDevice->GetBpp());
    // Both loops start one below the first index and, through <=, end one past the last. The
    // returned values are ignored: the calls only have to survive an index out of range.
    for (int i = -1; i <= CLogitechLCDEmulatorDevice::MAX_COLORS; i++)
        pDevice->GetColor(i);
    for (int i = -1; i <= CLogitechLCDEmulatorDevice::MAX_SOFT_BUTTONS; i++)
        pDevice->GetSoftButton(i);
    lgLcdDeviceDesc desc = {};
    // A failed enumeration is accepted here. Only a successful one that disagrees with the device
    // object about width or height counts as an error.
    if (emulator.lgLcdEnumerate(0, nDevice, &desc) == 0 &&
        (desc.Width != pDevice->GetWidth() || desc.Height != pDevice->GetHeight()))
        return FuzzFail("device %d enumerated as %lu x %lu", nDevice, (unsigned long)desc.Width,
                        (unsigned long)desc.Height);
    return 1;
}

int Run(const std::string& input)
{
    // Declared before the emulator, so it is destroyed after it and the path stays valid for the
    // emulator's whole life.
    CFuzzInputFile file(input);
    CFuzzLCDEmulator emulator;
    emulator.Init(file.Path());
    int nDevices = emulator.GetDeviceCount();
    // Counted from the raw text, independently of the parser. It is an upper limit: Init may list
    // fewer devices than there are sections, never more.
    unsigned nSections = FuzzCountNumberedSections(input, "Device");
    if (nDevices < 0 || (unsigned)nDevices > nSections)
        return FuzzFail("%d devices from %u device sections", nDevices, nSections);
    // An input that leaves the emulator uninitialized passes, but only after its device count was
    // checked.
    if (!emulator.IsInitialized())
        return 1;
    emulator.lgLcdInit();
    lgLcdConnectContextA connect = {};
    connect.appFriendlyName = "fuzz";
    emulator.lgLcdConnectA(&connect);
    for (int i = 0; i < nDevices; i++)
        if (!ReadDevice(emulator, i))
            return 0;
    lgLcdDeviceDesc desc = {};
    // Valid indices end at nDevices - 1, so with two devices this asks for index 2, and with an
    // empty list for index 0. The result is not checked.
    emulator.lgLcdEnumerate(0, nDevices, &desc);  // one past the last

    emulator.lgLcdDisconnect(0);
    emulator.lgLcdDeInit();
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"lcd_emulator", FUZZ_TEXT, Run});
}
