// The state of the test mode, shared by the stand-in's classes (internal).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DisplayAdapterInfo.h"
#include "VeltraTestMode.h"

class CVeltraTestState
{
public:
    struct Msr
    {
        DWORD dwHigh = 0;
        DWORD dwLow = 0;
        bool bReadFails = false;
        bool bWriteFails = false;
    };
    struct HwInterface
    {
        bool bConfigured = false;  // SetHwInterface was called (registers alone are not)
        VELTRA_TEST_HW_INTERFACE desc{};
        std::string strCoreFamilyAlias;
        bool bHasAlias = false;
        std::map<DWORD, BYTE> registers;
    };

    CVeltraTestState();

    void Reset();

    bool bEnabled;
    std::string strSystemFolder;

    std::vector<CDisplayAdapterInfo> adapters;
    int nManagerInitResult;

    int nDriverLoadResult;
    bool bHasDriverName;
    std::string strDriverName;
    int bDriverVersionCorrect;
    DWORD dwDriverLoadCount;

    std::map<std::pair<DWORD, DWORD>, Msr> msrs;  // (cpu, index)
    DWORD dwCurrentCpu;
    std::vector<VELTRA_TEST_MSR_WRITE> msrWrites;

    std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> pciDevices;  // (bus, devfn)
    bool bPciAvailable;
    std::vector<VELTRA_TEST_PCI_WRITE> pciWrites;

    std::map<DWORD, HwInterface> hwInterfaces;  // by adapter number
    std::vector<VELTRA_TEST_REGISTER_WRITE> registerWrites;

    HwInterface* FindHwInterface(DWORD dwAdapter);
};

CVeltraTestState& VeltraTestState();
// The test mode is on.
bool VeltraTestModeOn();
