// Helpers of the NVIDIA control tests: a wrapper whose GPU table, capabilities and driver
// version a test sets directly, and driver functions of the fake nvapi.dll answered by
// test lambdas (with every record they are handed kept for inspection).
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "NVAPIWrapper.h"
#include "NvApiTestSupport.h"

// A wrapper with one (or more) GPUs whose table the test fills.
class CControlsTestWrapper : public CNVAPIWrapper
{
public:
    void PostInit() override {}

    void SetUpGpus(DWORD dwCount, DWORD dwCaps, DWORD dwVersion)
    {
        m_state.Reset();
        for (DWORD i = 0; i < dwCount; i++)
        {
            m_state.m_hGpus[i] = Handle(i);
            m_state.m_dwCaps[i] = dwCaps;
        }
        m_state.m_dwGpuCount = dwCount;
        m_dwVersion = dwVersion;
        SelectGpu(0);
    }
    void SetCaps(DWORD dwCaps)
    {
        for (DWORD i = 0; i < m_state.m_dwGpuCount; i++)
            m_state.m_dwCaps[i] = dwCaps;
        m_state.m_dwSelectedCaps = dwCaps;
    }
    void SetVersion(DWORD dwVersion) { m_dwVersion = dwVersion; }
    void SetAutoRestore(int bAutoRestore) { m_bAutoRestore = bAutoRestore; }

    static NvPhysicalGpuHandle__* Handle(DWORD i)
    {
        return reinterpret_cast<NvPhysicalGpuHandle__*>((UINT_PTR)(0x4000 + 0x10 * i));
    }
};

// Records handed to the fake by one driver function: a copy of argument dwArg at each call.
struct CapturedCalls
{
    std::vector<std::vector<BYTE>> records;
    template <class T>
    const T& At(size_t nCall) const
    {
        return *reinterpret_cast<const T*>(records.at(nCall).data());
    }
    size_t Count() const { return records.size(); }
};

// The fake nvapi.dll with test lambdas behind chosen driver functions.
class NvApiControlsTest : public NvApiFakeTest
{
protected:
    typedef std::function<int(const UINT_PTR* args)> Handler;

    void SetUp() override
    {
        NvApiFakeTest::SetUp();
        ASSERT_EQ(m_wrapper.Init(), 1);
        m_wrapper.SetUpGpus(1, 0, 50000);
    }
    void TearDown() override
    {
        m_wrapper.Uninit();
        NvApiFakeTest::TearDown();
    }

    // The driver function dwId answers through fn.
    void Handle(DWORD dwId, Handler fn)
    {
        m_handlers.push_back(Entry{fn});
        FakeNvApi::SetHandler(dwId, &NvApiControlsTest::Thunk, &m_handlers.back());
    }
    // The driver function dwId fills argument dwArg with record (all but its version word)
    // and answers nStatus; every record it is handed is kept in the returned log.
    template <class T>
    CapturedCalls& Answer(DWORD dwId, DWORD dwArg, const T& record, int nStatus = 0)
    {
        std::vector<BYTE> bytes(sizeof(T));
        memcpy(bytes.data(), &record, sizeof(T));
        CapturedCalls& calls = m_calls[dwId];
        Handle(dwId, [bytes, dwArg, nStatus, &calls](const UINT_PTR* args) -> int {
            BYTE* p = reinterpret_cast<BYTE*>(args[dwArg]);
            calls.records.push_back(std::vector<BYTE>(p, p + bytes.size()));
            if (nStatus == 0)
                memcpy(p + 4, bytes.data() + 4, bytes.size() - 4);
            return nStatus;
        });
        return calls;
    }
    // Every record argument dwArg the driver function dwId is handed (cbSize bytes), kept;
    // the function answers the statuses in turn (the last one repeats).
    CapturedCalls& Record(DWORD dwId, DWORD dwArg, DWORD cbSize, std::vector<int> statuses = {0})
    {
        CapturedCalls& calls = m_calls[dwId];
        std::shared_ptr<size_t> pNext(new size_t(0));
        Handle(dwId, [dwArg, cbSize, statuses, pNext, &calls](const UINT_PTR* args) -> int {
            BYTE* p = reinterpret_cast<BYTE*>(args[dwArg]);
            if (p)
                calls.records.push_back(std::vector<BYTE>(p, p + cbSize));
            int nStatus = statuses[*pNext < statuses.size() ? *pNext : statuses.size() - 1];
            (*pNext)++;
            return nStatus;
        });
        return calls;
    }

    CControlsTestWrapper m_wrapper;

private:
    struct Entry
    {
        Handler fn;
    };
    static int Thunk(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        return static_cast<Entry*>(pContext)->fn(args);
    }
    std::list<Entry> m_handlers;
    std::map<DWORD, CapturedCalls> m_calls;
};
