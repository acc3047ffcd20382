// Calls to the control functions that a fake driver library exports to its tests. A
// fake that is missing, or lacks the function, is a test failure and the call answers
// the zero of its result type, so that the test goes on to report what it sees.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

// What a call through PFN with these arguments answers.
template <class PFN, class... TArgs>
using FakeCallResult = decltype(std::declval<PFN>()(std::declval<TArgs>()...));

// Calls pszName of the loaded fake hModule (NULL when it is not loaded); pszModule names
// the fake in a failure.
template <class PFN, class... TArgs>
FakeCallResult<PFN, TArgs...> CallFakeExport(HMODULE hModule, const char* pszModule, const char* pszName,
                                             TArgs... args)
{
    if (!hModule)
    {
        ADD_FAILURE() << "the fake " << pszModule << " is not loaded to call " << pszName;
        return FakeCallResult<PFN, TArgs...>();
    }
    PFN pfn = reinterpret_cast<PFN>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
    if (!pfn)
    {
        ADD_FAILURE() << "the fake " << pszModule << " lacks " << pszName;
        return FakeCallResult<PFN, TArgs...>();
    }
    return pfn(args...);
}

// The same with the fake at strPath loaded for this one call only.
template <class PFN, class... TArgs>
FakeCallResult<PFN, TArgs...> CallFakeExportOnce(const std::string& strPath, const char* pszModule,
                                                 const char* pszName, TArgs... args)
{
    HMODULE hModule = LoadLibraryA(strPath.c_str());
    if (!hModule)
    {
        ADD_FAILURE() << "the fake " << pszModule << " is missing: " << strPath;
        return FakeCallResult<PFN, TArgs...>();
    }
    struct Unload
    {
        HMODULE h;
        ~Unload() { FreeLibrary(h); }
    } unload{hModule};
    return CallFakeExport<PFN>(hModule, pszModule, pszName, args...);
}
