// CBenchHost: the benchmark's host. It emulates the GPUs of one description file of one
// vendor, creates only that vendor's wrapper and emulator (no vendor-neutral GPU
// objects), and keeps Init's messages so that a failed start-up can say why.
#pragma once

#include <windows.h>

#include <string>

#include "HAL.h"

class CNVAPIEmulator;
class CATIADLEmulator;

enum BENCH_VENDOR
{
    BENCH_NVIDIA = 0,
    BENCH_AMD
};

class CBenchHost : public CHAL
{
public:
    CBenchHost(BENCH_VENDOR vendor, const char* lpDescriptionFile);
    ~CBenchHost() override;

    // Init (GPU 0 selected, messages on, no kernel driver) with the messages cleared first.
    int StartUp();
    // The messages of the last StartUp, one a line.
    const std::string& GetMessages() const { return m_messages; }
    // The emulator Init created; NULL before Init or for the other vendor.
    CNVAPIEmulator* GetNVAPIEmulator() { return m_pNVAPIEmulator; }
    CATIADLEmulator* GetATIADLEmulator() { return m_pATIADLEmulator; }

    void PreInitCpu() override {}
    void PreInitGpus() override {}
    void PreInitHwInterface(CLowLevelHwInterface* /*pHwInterface*/) override {}
    int OnSelectGpu(DWORD /*dwGpu*/) override { return 1; }
    int ShowMessage(const char* lpText, UINT uFlags) override;
    int IsHardwareSupported() override { return 1; }
    CString GetNVAPIEmulatorPath() override;
    CString GetATIADLEmulatorPath() override;
    void InitWrappers() override;

private:
    BENCH_VENDOR m_vendor;
    CString m_strDescriptionFile;
    std::string m_messages;
};
