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

        // dwSize bytes (at most 4) of the register space from dwReg, little endian;
        // bytes never set read 0.
        DWORD ReadRegisters(DWORD dwReg, DWORD dwSize) const
        {
            DWORD dwValue = 0;
            for (DWORD i = 0; i < dwSize && i < 4; i++)
            {
                auto it = registers.find(dwReg + i);
                if (it != registers.end())
                    dwValue |= (DWORD)it->second << (8 * i);
            }
            return dwValue;
        }
        void StoreRegisters(DWORD dwReg, DWORD dwValue, DWORD dwSize)
        {
            for (DWORD i = 0; i < dwSize && i < 4; i++)
                registers[dwReg + i] = (BYTE)(dwValue >> (8 * i));
        }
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
