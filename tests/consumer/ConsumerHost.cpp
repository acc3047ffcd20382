// A minimal host built against an installed gpuhal: it derives from CHAL, turns emulation
// on with the description files of the folder given as its argument (the installed
// share/gpuhal), starts the library and prints each GPU's name and core clock.
//
// Exit code: 0 when at least one GPU was found, 1 when none was, 2 on bad usage.
#include <windows.h>

#include <stdio.h>

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "HAL.h"
#include "HALImplementation.h"
#include "IGCLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"

namespace
{

class CConsumerNVAPIWrapper : public CNVAPIWrapper
{
public:
    void PostInit() override {}
};

class CConsumerHost : public CHAL
{
public:
    explicit CConsumerHost(const CString& strDataFolder)
        : m_strNVAPIEmulatorPath(strDataFolder + "\\NVAPIEmulator.ini"),
          m_strATIADLEmulatorPath(strDataFolder + "\\ATIADLEmulator.ini")
    {
        m_bEmulator = TRUE;
    }
    ~CConsumerHost() override { Uninit(); }

    void PreInitCpu() override {}
    void PreInitGpus() override {}
    void PreInitHwInterface(CLowLevelHwInterface* /*pHwInterface*/) override {}
    int OnSelectGpu(DWORD /*dwGpu*/) override { return 1; }
    int ShowMessage(const char* lpText, UINT /*uFlags*/) override
    {
        fprintf(stderr, "gpuhal: %s\n", lpText ? lpText : "");
        return 1;
    }
    int IsHardwareSupported() override { return 1; }
    CString GetNVAPIEmulatorPath() override { return m_strNVAPIEmulatorPath; }
    CString GetATIADLEmulatorPath() override { return m_strATIADLEmulatorPath; }
    void InitWrappers() override
    {
        m_pNVAPIWrapper = new CConsumerNVAPIWrapper();
        m_pATIADLWrapper = new CATIADLWrapper();
        m_pIGCLWrapper = new CIGCLWrapper();
        m_pNVAPIEmulator = new CNVAPIEmulator();
        m_pATIADLEmulator = new CATIADLEmulator();
    }

private:
    CString m_strNVAPIEmulatorPath;
    CString m_strATIADLEmulatorPath;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: consumer_host <folder with NVAPIEmulator.ini and ATIADLEmulator.ini>\n");
        return 2;
    }
    CConsumerHost host(argv[1]);
    host.Init(0, 1, 0);

    DWORD dwCount = host.GetGpuCount();
    for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
    {
        CHALImplementation* pGpu = host.GetGpu(dwGpu);
        if (pGpu)
            printf("GPU %lu: %s, core clock %lu kHz\n", (unsigned long)dwGpu, (const char*)pGpu->GetDeviceStr(),
                   (unsigned long)pGpu->GetCurrentCoreClock(0));
    }
    if (dwCount == 0)
    {
        printf("No GPU found.\n");
        return 1;
    }
    return 0;
}
