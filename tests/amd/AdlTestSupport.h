// Helpers of the AMD display library tests: the fake ADL library's control functions and
// a fixture that points the system folder at one of the fake's folders.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ATIADLInterface.h"
#include "VeltraTestMode.h"
#include "fakes/adl/FakeAdlControl.h"
#include "nvidia/NvApiTestSupport.h"  // WindowsPath, FakesFolder, TempDescriptionFile
#include "FakeExportCall.h"

// The fake's control functions. The full fake is loaded only for the duration of each
// call; its state is shared with whichever variant the code under test loaded.
class FakeAdl
{
public:
    static void Reset() { Call<PFN_FAKEADL_RESET>("FakeAdl_Reset"); }
    static void SetStatus(DWORD dwEntryPoint, int nStatus) { SetStatuses(dwEntryPoint, {nStatus}); }
    static void SetStatuses(DWORD dwEntryPoint, const std::vector<int>& statuses)
    {
        Call<PFN_FAKEADL_SET_STATUS>("FakeAdl_SetStatus", dwEntryPoint, statuses.data(), (DWORD)statuses.size());
    }
    static void SetAnswer(DWORD dwEntryPoint, DWORD dwArg, DWORD dwOffset, const void* pData, DWORD cbData)
    {
        Call<PFN_FAKEADL_SET_ANSWER>("FakeAdl_SetAnswer", dwEntryPoint, dwArg, dwOffset, pData, cbData);
    }
    template <class T>
    static void SetAnswerValue(DWORD dwEntryPoint, DWORD dwArg, const T& value, DWORD dwOffset = 0)
    {
        SetAnswer(dwEntryPoint, dwArg, dwOffset, &value, sizeof(value));
    }
    static void SetHandler(DWORD dwEntryPoint, PFN_FAKEADL_HANDLER pfnHandler, void* pContext)
    {
        Call<PFN_FAKEADL_SET_HANDLER>("FakeAdl_SetHandler", dwEntryPoint, pfnHandler, pContext);
    }
    static DWORD GetCallCount(DWORD dwEntryPoint)
    {
        return Call<PFN_FAKEADL_GET_COUNT>("FakeAdl_GetCallCount", dwEntryPoint);
    }
    static DWORD GetTotalCallCount() { return Call<PFN_FAKEADL_GET_TOTAL>("FakeAdl_GetTotalCallCount"); }
    static FAKEADL_CALL GetLastCall(DWORD dwEntryPoint)
    {
        FAKEADL_CALL call = {};
        Call<PFN_FAKEADL_GET_LAST_CALL>("FakeAdl_GetLastCall", dwEntryPoint, &call);
        return call;
    }

private:
    template <class PFN, class... TArgs>
    static FakeCallResult<PFN, TArgs...> Call(const char* pszName, TArgs... args)
    {
        return CallFakeExportOnce<PFN>(FakesFolder() + "\\atiadlxx.dll", "atiadlxx.dll", pszName, args...);
    }
};

inline bool AdlModuleLoaded()
{
    return GetModuleHandleA("atiadlxx.dll") != nullptr || GetModuleHandleA("atiadlxy.dll") != nullptr;
}

// The system folder points at the fakes (or one of the variant folders beneath them) and
// the fake is reset.
class AdlFakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        UseFolder("");
        FakeAdl::Reset();
    }
    void TearDown() override { CVeltraTestMode::Reset(); }

    // "" for the full fake, else a variant folder such as "adl_minimal".
    static void UseFolder(const char* pszVariant)
    {
        std::string strFolder = FakesFolder();
        if (*pszVariant)
            strFolder += std::string("\\") + pszVariant;
        CVeltraTestMode::SetSystemFolder(strFolder.c_str());
    }
};
