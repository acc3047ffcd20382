// Fixture of the AMD wrapper tests: the fake ADL library scripted with a set of adapters
// of a chosen Overdrive generation, and a heap-made CATIADLWrapper (it is too large for
// the stack) that the test initialises when its script is complete.
//
//   SetupGpus(2, 8);            // two GPUs (buses 1 and 2), one adapter each, Overdrive 8
//   ASSERT_TRUE(InitWrapper()); // Init, GPU 0 selected
//
// Adapter i of SetupGpus has the ADL adapter index 10 + i. Lists that the driver
// allocates (Overdrive 8 X2 settings, Overdrive N extended settings) are answered by
// handlers that allocate through the wrapper's allocation callback.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "ATIADLWrapper.h"
#include "amd/AdlTestSupport.h"

// Exposes the wrapper's protected members to the tests.
class CAdlTestWrapper : public CATIADLWrapper
{
public:
    using CATIADLWrapper::GetGpuControlLockID;
    using CATIADLWrapper::IsClockControlLocked;
    using CATIADLWrapper::IsFanControlLocked;
    using CATIADLWrapper::LockClockControl;
    using CATIADLWrapper::LockFanControl;
    using CATIADLWrapper::IsMultiGpuClockControlLockingEnabled;
    using CATIADLWrapper::IsMultiGpuFanControlLockingEnabled;
    using CATIADLWrapper::m_adapterInfo;
    using CATIADLWrapper::m_dwSelectedAdapter;
    using CATIADLWrapper::m_nOverdriveVersion;
    using CATIADLWrapper::m_bODNCapsValid;
    using CATIADLWrapper::m_bODNCapsX2Valid;
    using CATIADLWrapper::m_bODNClockControlX2;
    using CATIADLWrapper::m_dwODNExtCaps;
    using CATIADLWrapper::m_dwODNExtCount;
    using CATIADLWrapper::m_odnExtSettings;
    using CATIADLWrapper::m_bOD8InitSettingValid;
    using CATIADLWrapper::m_od8InitSetting;
    using CATIADLWrapper::m_dwOD8X2Caps;
    using CATIADLWrapper::m_dwOD8X2Count;
    using CATIADLWrapper::m_od8X2Settings;
    using CATIADLWrapper::m_bPMLogValid;
    using CATIADLWrapper::m_pmLogData;
    using CATIADLWrapper::m_hADL2Context;
};

inline AdapterInfo MakeAdlAdapter(int nAdapterIndex, int nBus, int nDevice = 0, int nFunction = 0,
                                  int nVendorID = 0x1002, const char* lpPNP = "PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1")
{
    AdapterInfo info;
    memset(&info, 0, sizeof(info));
    info.iSize = sizeof(info);
    info.iAdapterIndex = nAdapterIndex;
    info.iBusNumber = nBus;
    info.iDeviceNumber = nDevice;
    info.iFunctionNumber = nFunction;
    info.iVendorID = nVendorID;
    snprintf(info.strAdapterName, sizeof(info.strAdapterName), "AMD Radeon Test %d", nBus);
    snprintf(info.strDisplayName, sizeof(info.strDisplayName), "\\\\.\\DISPLAY%d", nAdapterIndex + 1);
    info.iPresent = 1;
    info.iExist = 1;
    snprintf(info.strDriverPath, sizeof(info.strDriverPath),
             "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\%04d", nBus);
    snprintf(info.strPNPString, sizeof(info.strPNPString), "%s", lpPNP);
    info.iOSDisplayIndex = nAdapterIndex;
    return info;
}

class AdlWrapperTest : public AdlFakeTest
{
protected:
    void SetUp() override
    {
        AdlFakeTest::SetUp();
        m_pWrapper.reset(new CAdlTestWrapper);
    }
    void TearDown() override
    {
        m_pWrapper.reset();
        AdlFakeTest::TearDown();
    }

    // The driver's adapter list (count and records).
    void SetAdapters(const std::vector<AdapterInfo>& adapters)
    {
        m_adapters = adapters;
        int nCount = (int)adapters.size();
        FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, nCount);
        if (!adapters.empty())
            FakeAdl::SetAnswer(ADL_EP_ADL_Adapter_AdapterInfo_Get, 0, 0, adapters.data(),
                               (DWORD)(adapters.size() * sizeof(AdapterInfo)));
    }

    // The Overdrive generation ADL_Overdrive_Caps reports for one ADL adapter index
    // (supported and enabled 1); adapters without an entry fail the query.
    void SetOverdriveVersion(int nAdapterIndex, int nVersion)
    {
        m_overdriveVersions[nAdapterIndex] = nVersion;
        FakeAdl::SetHandler(ADL_EP_ADL_Overdrive_Caps, &AdlWrapperTest::OverdriveCapsHandler, this);
    }

    // dwCount GPUs at buses 1..dwCount, one adapter each (ADL index 10 + i), all of
    // Overdrive generation nVersion.
    void SetupGpus(DWORD dwCount, int nVersion)
    {
        std::vector<AdapterInfo> adapters;
        for (DWORD i = 0; i < dwCount; i++)
            adapters.push_back(MakeAdlAdapter(10 + (int)i, 1 + (int)i));
        SetAdapters(adapters);
        for (DWORD i = 0; i < dwCount; i++)
            SetOverdriveVersion(10 + (int)i, nVersion);
    }

    int InitWrapper()
    {
        int nResult = m_pWrapper->Init();
        if (nResult)
            m_pWrapper->SelectGpu(0);
        return nResult;
    }

    // A sensor of the driver's sensor log (every adapter, every query).
    static void SetPMLogSensor(DWORD dwSensor, int nValue, int bSupported = 1)
    {
        ADLSingleSensorData sensor = {bSupported, nValue};
        FakeAdl::SetAnswerValue(ADL_EP_ADL2_New_QueryPMLogData_Get, 2, sensor,
                                (DWORD)(offsetof(ADLPMLogDataOutput, sensors) + dwSensor * sizeof(ADLSingleSensorData)));
    }

    // The Overdrive 8 X2 init list (ADL2_Overdrive8_Init_SettingX2_Get).
    void SetOD8InitSettingsX2(int nCaps, const std::vector<ADLOD8SingleInitSetting>& settings)
    {
        m_nOD8X2Caps = nCaps;
        m_od8InitX2 = settings;
        FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Init_SettingX2_Get, &AdlWrapperTest::OD8InitX2Handler, this);
    }

    // The Overdrive 8 current values (ADL2_Overdrive8_Current_SettingX2_Get).
    void SetOD8CurrentSettingsX2(const std::vector<int>& values)
    {
        m_od8CurrentX2 = values;
        FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, &AdlWrapperTest::OD8CurrentX2Handler, this);
    }

    // The Overdrive N extended settings (ADL2_OverdriveN_SettingsExt_Get).
    void SetODNSettingsExt(int nCaps, const std::vector<ADLODNExtSingleInitSetting>& init,
                           const std::vector<int>& current)
    {
        m_nODNExtCaps = nCaps;
        m_odnExtInit = init;
        m_odnExtCurrent = current;
        FakeAdl::SetHandler(ADL_EP_ADL2_OverdriveN_SettingsExt_Get, &AdlWrapperTest::ODNSettingsExtHandler, this);
    }

    template <class T>
    static T* AllocList(const std::vector<T>& items)
    {
        if (items.empty())
            return nullptr;
        T* p = static_cast<T*>(CATIADLWrapper::ADL_Main_Memory_Alloc((int)(items.size() * sizeof(T))));
        memcpy(p, items.data(), items.size() * sizeof(T));
        return p;
    }

    static int OverdriveCapsHandler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperTest* pTest = static_cast<AdlWrapperTest*>(pContext);
        auto it = pTest->m_overdriveVersions.find((int)args[0]);
        if (it == pTest->m_overdriveVersions.end())
            return ADL_ERR;
        *reinterpret_cast<int*>(args[1]) = 1;
        *reinterpret_cast<int*>(args[2]) = 1;
        *reinterpret_cast<int*>(args[3]) = it->second;
        return ADL_OK;
    }

    static int OD8InitX2Handler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperTest* pTest = static_cast<AdlWrapperTest*>(pContext);
        *reinterpret_cast<int*>(args[2]) = pTest->m_nOD8X2Caps;
        *reinterpret_cast<int*>(args[3]) = (int)pTest->m_od8InitX2.size();
        *reinterpret_cast<ADLOD8SingleInitSetting**>(args[4]) = AllocList(pTest->m_od8InitX2);
        return ADL_OK;
    }

    static int OD8CurrentX2Handler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperTest* pTest = static_cast<AdlWrapperTest*>(pContext);
        *reinterpret_cast<int*>(args[2]) = (int)pTest->m_od8CurrentX2.size();
        *reinterpret_cast<int**>(args[3]) = AllocList(pTest->m_od8CurrentX2);
        return ADL_OK;
    }

    static int ODNSettingsExtHandler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperTest* pTest = static_cast<AdlWrapperTest*>(pContext);
        *reinterpret_cast<int*>(args[2]) = pTest->m_nODNExtCaps;
        *reinterpret_cast<int*>(args[3]) = (int)pTest->m_odnExtInit.size();
        *reinterpret_cast<ADLODNExtSingleInitSetting**>(args[4]) = AllocList(pTest->m_odnExtInit);
        *reinterpret_cast<int**>(args[5]) = AllocList(pTest->m_odnExtCurrent);
        return ADL_OK;
    }

    std::unique_ptr<CAdlTestWrapper> m_pWrapper;
    std::vector<AdapterInfo> m_adapters;
    std::map<int, int> m_overdriveVersions;
    int m_nOD8X2Caps = 0;
    std::vector<ADLOD8SingleInitSetting> m_od8InitX2;
    std::vector<int> m_od8CurrentX2;
    int m_nODNExtCaps = 0;
    std::vector<ADLODNExtSingleInitSetting> m_odnExtInit;
    std::vector<int> m_odnExtCurrent;

    // ---- helpers added by other tests below ----
};
