// Helpers of the NVIDIA interface tests: the fake nvapi.dll's control functions, a
// fixture that points the system folder at the fakes and counts the retry pauses, and
// temporary description files.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VeltraTestMode.h"
#include "backends/nvidia/NVAPIInterfaceRetryWait.h"
#include "backends/nvidia/NvApiEntryPoints.h"
#include "fakes/nvapi/FakeNvApiControl.h"
#include "FakeExportCall.h"

// A path of the build machine as Windows sees it.
inline std::string WindowsPath(const char* pszPath)
{
    std::string strPath(pszPath);
    for (char& ch : strPath)
        if (ch == '/')
            ch = '\\';
    if (!strPath.empty() && strPath[0] == '\\')
        strPath = "Z:" + strPath;
    return strPath;
}

inline std::string FakesFolder()
{
    return WindowsPath(GPUHAL_FAKES_DIR);
}

// The fake's control functions. The fake is loaded only for the duration of each call,
// so that nvapi.dll is in the process only while the code under test holds it.
class FakeNvApi
{
public:
    static void Reset() { Call<PFN_FAKENVAPI_RESET>("FakeNvApi_Reset"); }
    static void SetResolvable(DWORD dwId, int bResolvable)
    {
        Call<PFN_FAKENVAPI_SET_RESOLVABLE>("FakeNvApi_SetResolvable", dwId, bResolvable);
    }
    static void SetStatus(DWORD dwId, int nStatus) { SetStatuses(dwId, {nStatus}); }
    static void SetStatuses(DWORD dwId, const std::vector<int>& statuses)
    {
        Call<PFN_FAKENVAPI_SET_STATUS>("FakeNvApi_SetStatus", dwId, statuses.data(), (DWORD)statuses.size());
    }
    static void SetAnswer(DWORD dwId, DWORD dwArg, DWORD dwOffset, const void* pData, DWORD cbData)
    {
        Call<PFN_FAKENVAPI_SET_ANSWER>("FakeNvApi_SetAnswer", dwId, dwArg, dwOffset, pData, cbData);
    }
    template <class T>
    static void SetAnswerValue(DWORD dwId, DWORD dwArg, const T& value, DWORD dwOffset = 0)
    {
        SetAnswer(dwId, dwArg, dwOffset, &value, sizeof(value));
    }
    static void SetHandler(DWORD dwId, PFN_FAKENVAPI_HANDLER pfnHandler, void* pContext)
    {
        Call<PFN_FAKENVAPI_SET_HANDLER>("FakeNvApi_SetHandler", dwId, pfnHandler, pContext);
    }
    // dwId accepts only records whose version word (argument dwArg) is dwVersionWord.
    static void SetAcceptedVersion(DWORD dwId, DWORD dwArg, DWORD dwVersionWord)
    {
        Call<PFN_FAKENVAPI_SET_ACCEPTED_VERSION>("FakeNvApi_SetAcceptedVersion", dwId, dwArg, dwVersionWord);
    }
    static void SetCapture(DWORD dwId, DWORD dwArg, DWORD cbSize)
    {
        Call<PFN_FAKENVAPI_SET_CAPTURE>("FakeNvApi_SetCapture", dwId, dwArg, cbSize);
    }
    static DWORD GetCapture(DWORD dwId, void* pBuffer, DWORD cbBuffer)
    {
        return Call<PFN_FAKENVAPI_GET_CAPTURE>("FakeNvApi_GetCapture", dwId, pBuffer, cbBuffer);
    }
    static DWORD GetCallCount(DWORD dwId) { return Call<PFN_FAKENVAPI_GET_COUNT>("FakeNvApi_GetCallCount", dwId); }
    static DWORD GetQueryCount(DWORD dwId) { return Call<PFN_FAKENVAPI_GET_COUNT>("FakeNvApi_GetQueryCount", dwId); }
    static DWORD GetTotalCallCount() { return Call<PFN_FAKENVAPI_GET_TOTAL>("FakeNvApi_GetTotalCallCount"); }
    static bool GetCall(DWORD dwIndex, FAKENVAPI_CALL* pCall)
    {
        return Call<PFN_FAKENVAPI_GET_LOG>("FakeNvApi_GetCall", dwIndex, pCall) != 0;
    }

private:
    template <class PFN, class... TArgs>
    static FakeCallResult<PFN, TArgs...> Call(const char* pszName, TArgs... args)
    {
        return CallFakeExportOnce<PFN>(FakesFolder() + "\\nvapi.dll", "nvapi.dll", pszName, args...);
    }
};

// A fake handler's argument n as the record or value it points to.
template <class T>
T* Arg(const UINT_PTR* args, DWORD n)
{
    return reinterpret_cast<T*>(args[n]);
}

inline bool NvApiModuleLoaded()
{
    return GetModuleHandleA("nvapi.dll") != nullptr;
}

// Counts the retry pauses in place of sleeping.
struct RetryWaitCounter
{
    static DWORD& Count()
    {
        static DWORD s_dwCount = 0;
        return s_dwCount;
    }
    static DWORD& Total()
    {
        static DWORD s_dwTotal = 0;
        return s_dwTotal;
    }
    static void Wait(DWORD dwMilliseconds)
    {
        Count()++;
        Total() += dwMilliseconds;
    }
};

// The system folder points at the fakes, the fake is reset, the retries do not sleep.
class NvApiFakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
        FakeNvApi::Reset();
        RetryWaitCounter::Count() = 0;
        RetryWaitCounter::Total() = 0;
        NVAPIRetryWait() = RetryWaitCounter::Wait;
    }
    void TearDown() override
    {
        while (NvApiModuleLoaded() && NvAPI_Unload() == NVAPI_OK)
        {
        }
        NVAPIRetryWait() = nullptr;
        CVeltraTestMode::Reset();
    }
};

// A description file in the temporary folder, removed at the end of the test.
class TempDescriptionFile
{
public:
    explicit TempDescriptionFile(const std::string& strContent = std::string())
    {
        char szFolder[MAX_PATH] = {0};
        GetTempPathA(MAX_PATH, szFolder);
        char szPath[MAX_PATH] = {0};
        GetTempFileNameA(szFolder, "nve", 0, szPath);
        m_strPath = szPath;
        Write(strContent);
    }
    ~TempDescriptionFile() { DeleteFileA(m_strPath.c_str()); }

    void Write(const std::string& strContent)
    {
        FILE* pFile = fopen(m_strPath.c_str(), "wb");
        if (pFile)
        {
            fwrite(strContent.data(), 1, strContent.size(), pFile);
            fclose(pFile);
        }
    }
    std::string Read(const char* pszSection, const char* pszKey) const
    {
        char szValue[4096] = {0};
        GetPrivateProfileStringA(pszSection, pszKey, "", szValue, sizeof(szValue), m_strPath.c_str());
        return szValue;
    }
    const char* Path() const { return m_strPath.c_str(); }

private:
    std::string m_strPath;
};
