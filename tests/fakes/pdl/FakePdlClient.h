// Test-side client of the fake atipdlxx.dll: keeps one copy of the fake loaded (so its
// state lives on while the code under test loads and frees it) and calls its FakePdl_
// control functions.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "fakes/pdl/FakePdlControl.h"
#include "FakeExportCall.h"

// Holds a module reference of its own, so the code under test can load and free the fake without
// the script and counters being lost. Each control method looks its export up by name through
// Call, so the type and the name given there must belong together.
class FakePdlClient
{
public:
    FakePdlClient() : m_hModule(NULL) {}
    ~FakePdlClient() { Unload(); }

    // Loads the fake at strPath and resets it; false (and a test failure) when missing.
    bool Load(const std::string& strPath)
    {
        // Gives back a module from an earlier Load, which would otherwise keep its reference for
        // good.
        Unload();
        m_hModule = LoadLibraryA(strPath.c_str());
        if (!m_hModule)
        {
            ADD_FAILURE() << "the fake atipdlxx.dll is missing: " << strPath;
            return false;
        }
        // If the module was already in the process, LoadLibraryA returns that same copy with its
        // old state, so it is cleared here.
        Reset();
        return true;
    }
    void Unload()
    {
        if (m_hModule)
            FreeLibrary(m_hModule);
        // Makes a second Unload harmless, as when a test unloads and the destructor follows.
        m_hModule = NULL;
    }
    HMODULE Module() const { return m_hModule; }

    void Reset() { Call<PFN_FAKEPDL_RESET>("FakePdl_Reset"); }
    void SetAdapterID(DWORD dwDisplayIndex, LONG nStatus, DWORD dwAdapterId)
    {
        Call<PFN_FAKEPDL_SET_ADAPTER_ID>("FakePdl_SetAdapterID", dwDisplayIndex, nStatus, dwAdapterId);
    }
    void AddPhysicalAdapter(DWORD dwDisplayIndex, DWORD dwBus, DWORD dwDevice, DWORD dwFunction)
    {
        Call<PFN_FAKEPDL_ADD_PHYSICAL_ADAPTER>("FakePdl_AddPhysicalAdapter", dwDisplayIndex, dwBus, dwDevice,
                                               dwFunction);
    }
    void SetMVPUStatus(DWORD dwDisplayIndex, LONG nStatus, const ATIDL_MVPU_STATUS& status)
    {
        // The fake copies the record during the call, so a temporary may be passed.
        Call<PFN_FAKEPDL_SET_MVPU_STATUS>("FakePdl_SetMVPUStatus", dwDisplayIndex, nStatus, &status);
    }
    // With the defaults only the status is scripted, and reads leave the caller's buffer alone.
    void SetI2C(LONG nStatus, const BYTE* pReadData = NULL, DWORD cbReadData = 0)
    {
        Call<PFN_FAKEPDL_SET_I2C>("FakePdl_SetI2C", nStatus, pReadData, cbReadData);
    }
    DWORD GetCallCount(DWORD dwEntryPoint) { return Call<PFN_FAKEPDL_GET_CALL_COUNT>("FakePdl_GetCallCount", dwEntryPoint); }
    bool GetLastI2CCall(FAKEPDL_I2C_CALL* pCall)
    {
        // False, with pCall unchanged, when no call has been logged since the last reset.
        return Call<PFN_FAKEPDL_GET_LAST_I2C_CALL>("FakePdl_GetLastI2CCall", pCall) != 0;
    }
    DWORD GetLastRecordSize(DWORD dwEntryPoint)
    {
        return Call<PFN_FAKEPDL_GET_LAST_RECORD_SIZE>("FakePdl_GetLastRecordSize", dwEntryPoint);
    }
    void SetEscapeHandler(PFN_FAKEPDL_ESCAPE_HANDLER pfnHandler, void* pContext)
    {
        Call<PFN_FAKEPDL_SET_ESCAPE_HANDLER>("FakePdl_SetEscapeHandler", pfnHandler, pContext);
    }
    void* GetLastMVPULocation() { return Call<PFN_FAKEPDL_GET_LAST_MVPU_LOCATION>("FakePdl_GetLastMVPULocation"); }

private:
    // A copy would hold the same module handle and free it a second time.
    FakePdlClient(const FakePdlClient&) = delete;
    FakePdlClient& operator=(const FakePdlClient&) = delete;

    // PFN is the export's function type and decides the result type through FakeCallResult; the
    // arguments are passed on by value.
    template <class PFN, class... TArgs>
    FakeCallResult<PFN, TArgs...> Call(const char* pszName, TArgs... args)
    {
        return CallFakeExport<PFN>(m_hModule, "atipdlxx.dll", pszName, args...);
    }

    HMODULE m_hModule;
};
