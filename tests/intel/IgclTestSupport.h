// Helpers of the Intel backend tests: the fake ControlLib32.dll's control functions, a
// fixture that points the system folder at the fakes, and telemetry sample builders.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "VeltraTestMode.h"
#include "fakes/controllib/FakeControlLibControl.h"
#include "nvidia/NvApiTestSupport.h"  // FakesFolder
#include "FakeExportCall.h"

// Holds the fake loaded for the fixture's lifetime and reaches its control functions.
class FakeIgcl
{
public:
    // The handle is a function-local static, so this header needs no separate definition and every
    // source file that includes it shares one handle. It is NULL before Load and after Unload.
    static HMODULE& Module()
    {
        static HMODULE s_hModule = NULL;
        return s_hModule;
    }
    // Returns void because ASSERT_NE needs that. A failed assertion leaves only this function,
    // before the reset call could go through a NULL module; the caller carries on.
    static void Load()
    {
        Module() = LoadLibraryA((FakesFolder() + "\\ControlLib32.dll").c_str());
        ASSERT_NE(nullptr, Module()) << "the fake ControlLib32.dll is missing";
        Call<PFN_FAKEIGCL_RESET>("FakeIgcl_Reset");
    }
    static void Unload()
    {
        // The check and the clearing below let Unload run after a failed Load, or twice, without
        // releasing a reference that is not held.
        if (Module())
            FreeLibrary(Module());
        Module() = NULL;
    }

    static void SetInitResult(ctl_result_t result) { Call<PFN_FAKEIGCL_SET_INIT_RESULT>("FakeIgcl_SetInitResult", result); }
    static void SetEnumerate(ctl_result_t countResult, ctl_result_t fillResult, uint32_t nExtra = 0)
    {
        Call<PFN_FAKEIGCL_SET_ENUMERATE>("FakeIgcl_SetEnumerate", countResult, fillResult, nExtra);
    }
    static DWORD AddDevice(const FAKEIGCL_DEVICE& device) { return Call<PFN_FAKEIGCL_ADD_DEVICE>("FakeIgcl_AddDevice", &device); }
    // An Intel graphics device at bus:device.
    static DWORD AddIntelGpu(uint32_t bus, uint32_t device, const char* pszName = "Intel Arc", uint32_t version = 101)
    {
        FAKEIGCL_DEVICE d = Device(bus, device, pszName, version);
        return AddDevice(d);
    }
    static FAKEIGCL_DEVICE Device(uint32_t bus, uint32_t device, const char* pszName = "Intel Arc", uint32_t version = 101)
    {
        FAKEIGCL_DEVICE d;
        // Everything not set below stays zero, so a test that needs another property changes the
        // returned record and passes it to AddDevice or SetDevice.
        memset(&d, 0, sizeof(d));
        d.deviceType = CTL_DEVICE_TYPE_GRAPHICS;
        d.vendorId = 0x8086;
        d.driverVersionLow = version;
        strncpy(d.name, pszName, sizeof(d.name));
        d.bus = bus;
        d.device = device;
        return d;
    }
    static void SetDevice(DWORD dwDevice, const FAKEIGCL_DEVICE& device)
    {
        Call<PFN_FAKEIGCL_SET_DEVICE>("FakeIgcl_SetDevice", dwDevice, &device);
    }
    static void PushTelemetry(DWORD dwDevice, const ctl_power_telemetry_t& sample)
    {
        Call<PFN_FAKEIGCL_PUSH_TELEMETRY>("FakeIgcl_PushTelemetry", dwDevice, &sample);
    }
    static DWORD CallCount(DWORD dwFunction) { return Call<PFN_FAKEIGCL_GET_CALL_COUNT>("FakeIgcl_GetCallCount", dwFunction); }
    static ctl_init_args_t InitArgs()
    {
        ctl_init_args_t args;
        // Cleared first, so the caller never sees indeterminate bytes, whatever part of the record
        // the fake fills.
        memset(&args, 0, sizeof(args));
        Call<PFN_FAKEIGCL_GET_INIT_ARGS>("FakeIgcl_GetInitArgs", &args);
        return args;
    }
    static LONG OpenHandles() { return Call<PFN_FAKEIGCL_GET_OPEN_HANDLES>("FakeIgcl_GetOpenHandles"); }
    static DWORD BadRecords() { return Call<PFN_FAKEIGCL_GET_BAD_RECORDS>("FakeIgcl_GetBadRecords"); }
    static DWORD TelemetryDevice(DWORD dwIndex)
    {
        return Call<PFN_FAKEIGCL_GET_TELEMETRY_DEVICE>("FakeIgcl_GetTelemetryDevice", dwIndex);
    }

private:
    // PFN is named by the caller and the argument types are deduced. Arguments are taken by value,
    // which is why the wrappers above pass records by address. The export is looked up by its text
    // name, so name and PFN type must be kept in step by hand.
    template <class PFN, class... TArgs>
    static FakeCallResult<PFN, TArgs...> Call(const char* pszName, TArgs... args)
    {
        return CallFakeExport<PFN>(Module(), "ControlLib32.dll", pszName, args...);
    }
};

// The system folder points at the fakes; the fake is loaded and reset.
class IgclFakeTest : public ::testing::Test
{
protected:
    // A derived fixture that changes the test mode must do so after calling this, since the reset
    // here would discard the change.
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
        FakeIgcl::Load();
    }
    void TearDown() override
    {
        // Checked for each test of the fixture without the test asking for it. It has to come
        // before Unload, because the count is read through the loaded module.
        EXPECT_EQ(0u, FakeIgcl::BadRecords());
        FakeIgcl::Unload();
        CVeltraTestMode::Reset();
    }
};

// Telemetry sample builders.
inline void SetItem(ctl_oc_telemetry_item_t& item, double dValue)
{
    item.bSupported = 1;
    item.type = CTL_DATA_TYPE_DOUBLE;
    // A double fills the item's 8 bytes, so nothing of an earlier value remains and no clearing is
    // needed, unlike in SetTypedItem.
    memcpy(item.value, &dValue, sizeof(dValue));
}

template <class T>
inline void SetTypedItem(ctl_oc_telemetry_item_t& item, uint32_t type, T value)
{
    static_assert(sizeof(T) <= 8, "an item holds 8 bytes");
    item.bSupported = 1;
    item.type = type;
    // A narrow value covers only the first bytes. Without the clearing, an int8_t written after a
    // double would leave seven bytes of the double behind it.
    memset(item.value, 0, sizeof(item.value));
    memcpy(item.value, &value, sizeof(value));
}

// Starts with every item unsupported, as bSupported is zero, except the timestamp in seconds. A
// test switches on just the items it sets, so all others exercise the unsupported path.
inline ctl_power_telemetry_t Sample(double dTime)
{
    ctl_power_telemetry_t sample;
    memset(&sample, 0, sizeof(sample));
    SetItem(sample.timeStamp, dTime);
    return sample;
}
