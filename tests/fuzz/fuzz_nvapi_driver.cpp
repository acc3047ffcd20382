// Fuzzes what the NVIDIA driver answers: the fake nvapi.dll answers every call from the
// input, read as one stream of bytes. Per call, a byte picks the status (one in sixteen
// an error); a versioned record the call hands over (a first word of size and version,
// as the library sets it) is filled past its version word from the stream; the GPU
// enumeration's count is the stream's next word plus one. Then CHAL::Init and every
// GPU's readings through the facade: no more GPUs than the enumeration listed.
#include <cstring>

#include "FuzzDriver.h"
#include "FuzzFacade.h"
#include "VeltraOSVersion.h"
#include "nvapi/NvApiInterfaceIds.h"
#include "nvidia/NvApiTestSupport.h"

namespace
{
struct FUZZ_NVAPI_ENTRY
{
    DWORD dwId;
    DWORD dwArgs;
};
#define FAKE_ENTRY(name, args) {NVAPI_ID_##name, args}
const FUZZ_NVAPI_ENTRY g_entries[] = {
#include "fakes/nvapi/FakeNvApiTable.inc"
};
#undef FAKE_ENTRY

// The answers of one input.
struct ANSWER_STREAM : CFuzzAnswerStream
{
    DWORD dwListedGpus;
} g_stream;

void NoWait(DWORD) {}

int Answer(void*, DWORD dwId, const UINT_PTR* args, DWORD dwArgs)
{
    if ((g_stream.Next() & 0x0F) == 0x0F)
        return NVAPI_ERROR;
    if (dwId == NVAPI_ID_EnumPhysicalGPUs && dwArgs >= 2 && args[0] && args[1])
    {
        // The caller's array holds the most one enumeration lists; the count is free.
        NvPhysicalGpuHandle__** pHandles = reinterpret_cast<NvPhysicalGpuHandle__**>(args[0]);
        for (UINT_PTR i = 0; i < NVAPI_MAX_PHYSICAL_GPUS; i++)
            pHandles[i] = reinterpret_cast<NvPhysicalGpuHandle__*>(0x100 + i);
        DWORD dwCount = g_stream.NextWord() + 1;
        if (dwCount > g_stream.dwListedGpus || g_stream.dwListedGpus == 0xFFFFFFFF)
            g_stream.dwListedGpus = dwCount;
        *reinterpret_cast<DWORD*>(args[1]) = dwCount;
        return NVAPI_OK;
    }
    for (DWORD a = 0; a < dwArgs; a++)
    {
        // Handles are small numbers; a record is writable memory whose first word the
        // library set to its size and a version.
        if (args[a] < 0x10000 || IsBadReadPtr(reinterpret_cast<void*>(args[a]), 4))
            continue;
        BYTE* pRecord = reinterpret_cast<BYTE*>(args[a]);
        DWORD dwVersionWord = 0;
        memcpy(&dwVersionWord, pRecord, 4);
        DWORD dwSize = dwVersionWord & 0xFFFF, dwVersion = dwVersionWord >> 16;
        if (dwVersion < 1 || dwVersion > 15 || dwSize < 8 || IsBadWritePtr(pRecord, dwSize))
            continue;
        g_stream.Fill(pRecord + 4, dwSize - 4);
    }
    return NVAPI_OK;
}

int Run(const std::string& input)
{
    g_stream.Start(input);
    g_stream.dwListedGpus = 0xFFFFFFFF;
    CVeltraTestMode::Reset();
    CVeltraTestMode::Enable(1);
    CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
    g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    // One reference to the fake for the whole input: its control calls then do not load
    // and unload it each.
    HMODULE hFake = LoadLibraryA((FakesFolder() + "\\nvapi.dll").c_str());
    FakeNvApi::Reset();
    for (const FUZZ_NVAPI_ENTRY& entry : g_entries)
        if (entry.dwId != NVAPI_ID_Initialize && entry.dwId != NVAPI_ID_Unload)
            FakeNvApi::SetHandler(entry.dwId, Answer, NULL);
    NVAPIRetryWait() = NoWait;
    int nResult = 1;
    {
        CTestHost host;
        host.m_initWrappers = [](CTestHost& h) { h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper(); };
        host.Init(0, 0, 0);
        DWORD dwListed = g_stream.dwListedGpus == 0xFFFFFFFF ? 0 : g_stream.dwListedGpus;
        nResult = FuzzReadHostGpus(host, std::min<DWORD>(dwListed, NVAPI_MAX_PHYSICAL_GPUS), "listed GPUs");
        host.Uninit();
    }
    while (NvApiModuleLoaded() && NvAPI_Unload() == NVAPI_OK)
    {
    }
    FakeNvApi::Reset();
    if (hFake)
        FreeLibrary(hFake);
    NVAPIRetryWait() = nullptr;
    CVeltraTestMode::Reset();
    g_osVersion.ClearOverride();
    return nResult;
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"nvapi_driver", FUZZ_BINARY, Run});
}
