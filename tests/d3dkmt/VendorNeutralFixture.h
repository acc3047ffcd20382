// Fixture for the operating-system readings and the vendor-neutral GPU: a test host
// whose display adapters come from the hardware-access stand-in's test mode and whose
// kernel graphics statistics come from FakeKernelGraphics.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HALImplementationUnified.h"
#include "TestHost.h"
#include "VeltraTestMode.h"
#include "d3dkmt/FakeKernelGraphics.h"

// A vendor-neutral GPU object that lets a test reach its usage sampler.
class CUnifiedProbe : public CHALImplementationUnified
{
public:
    using CHALImplementationUnified::m_dwGpuUsageNodeMask;
    using CHALImplementationUnified::m_dwVidUsageNodeMask;
    using CHALImplementationUnified::m_gpuUsage;
    using CHALImplementationUnified::m_pDirectDraw;
    using CHALImplementationUnified::m_pDirectDraw4;

    // Primes the sampler as if the last sample had been taken dwAgoMs ago.
    void PrimeSampler(DWORD dwAgoMs, const std::vector<ULONGLONG>& times)
    {
        m_gpuUsage.Update(GetTickCount() - dwAgoMs, times.data(), (DWORD)times.size());
    }
};

class VendorNeutralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        FakeKernelGraphics::Get().Install();
        m_host.reset(new CTestHost);
    }

    void TearDown() override
    {
        m_host.reset();
        FakeKernelGraphics::Get().Uninstall();
        CVeltraTestMode::Reset();
    }

    FakeKernelGraphics& Fake() { return FakeKernelGraphics::Get(); }

    // A test adapter at bus:device.function with its display name.
    static DWORD AddAdapter(DWORD bus, DWORD device, DWORD function, DWORD vendor, DWORD deviceId,
                            const char* name, DWORD stateFlags = 0, int bHasLocation = 1)
    {
        VELTRA_TEST_ADAPTER a = {};
        a.bHasLocation = bHasLocation;
        a.dwBus = bus;
        a.dwDevFn = (device << 3) | function;
        a.dwVendorID = vendor;
        a.dwDeviceID = deviceId;
        a.dwSubsysID = 0x12345678;
        a.dwRevision = 0xA1;
        a.pszDeviceString = "Test Display Adapter";
        a.pszDeviceName = name;
        a.pszDeviceKey = "";
        a.pszDriverKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0000";
        a.dwStateFlags = stateFlags;
        return CVeltraTestMode::AddAdapter(a);
    }

    // Runs CHAL::Init with the vendor-neutral GPUs enabled and no vendor wrapper: the
    // result is 0 ("Failed to initialize display driver wrapper!") but the vendor-neutral
    // objects are there.
    void InitHost()
    {
        m_host->m_bEnableUnifiedImplementations = TRUE;
        m_host->Init(0, 0, 0);
    }

    // A probe bound to display device dwDevice of the (initialised) host.
    std::unique_ptr<CUnifiedProbe> MakeProbe(DWORD dwDevice)
    {
        std::unique_ptr<CUnifiedProbe> p(new CUnifiedProbe);
        p->SetHAL(m_host.get());
        p->Init(dwDevice);
        return p;
    }

    std::unique_ptr<CTestHost> m_host;
};
