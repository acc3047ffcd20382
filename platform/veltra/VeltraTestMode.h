// CVeltraTestMode: the programmable test mode of the hardware-access library stand-in.
//
// While the test mode is on, the stand-in answers from what a test programmed here
// instead of the machine:
// - the display adapters (CDisplayDeviceManager::Init lists exactly the test adapters,
//   in the order they were added; Init answers the programmed result);
// - the kernel driver (g_driver: the result of Load, the name, the version check);
//   once Load succeeded, GetHandle answers a valid handle;
// - the MSRs (a table per CPU; ReadMSR and WriteMSR reach it only while the driver is
//   loaded; a register missing from the table fails as an unknown MSR does; every
//   WriteMSR is logged);
// - PCI configuration space (per location; reachable while the driver is loaded; absent
//   devices read 0xFFFFFFFF; every SetBusDataDWORD is logged);
// - per adapter, the low-level hardware interface (Init result, capability bits,
//   readings, core family alias, sensor object, register space, core voltage answers
//   and I2C buses holding fake chips); an adapter without one makes Init fail. The
//   interfaces do not need the driver to be loaded, so a test can leave it out;
// - the system folder of GetSystemFilePath.
// Reset returns everything to the empty state and switches the test mode off; tests
// call it in their set-up and tear-down. The sensor objects and bus sets a test hands
// over stay the test's: keep them alive until Reset or until they are replaced.
// Not thread-safe; programme it from the test's thread.
#pragma once

#include <windows.h>

#include "AbstractDeviceSensor.h"
#include "FakeI2CChip.h"
#include "PCIBusManager.h"
#include "VeltraApi.h"

// One test display adapter. NULL texts count as "". Zero-initialise and fill in.
typedef struct VELTRA_TEST_ADAPTER
{
    int bHasLocation;  // 0: GetPCILocation answers NULL
    DWORD dwBus;
    DWORD dwDevFn;  // (device << 3) | function
    DWORD dwVendorID;
    DWORD dwDeviceID;
    DWORD dwSubsysID;
    DWORD dwRevision;
    const char* pszDeviceString;  // adapter name
    const char* pszDeviceName;    // "\\.\DISPLAY1"
    const char* pszDeviceKey;     // adapter device registry key
    const char* pszDriverKey;     // driver registry key
    const char* pszDriverVersion;
    const char* pszDriverFamily;
    const char* pszCoreFamily;
    const char* pszCoreFamilyAlias;
    DWORD dwStateFlags;  // DISPLAY_DEVICE_* (0x4 = primary)
} VELTRA_TEST_ADAPTER;

// Answers of the sixteen VDDC_ members; the setters store into dwVoltage and
// nVoltageBoost, RestoreDefaults copies the defaults back and counts.
typedef struct VELTRA_TEST_VDDC
{
    DWORD dwVoltageMin;
    DWORD dwVoltageMax;
    LONG nVoltageBoostMin;
    LONG nVoltageBoostMax;
    int bVoltageControlSupported;
    DWORD dwVoltage;
    DWORD dwDefaultVoltage;
    int bVoltageBoostControlSupported;
    LONG nVoltageBoost;
    LONG nDefaultVoltageBoost;
    int bVoltageReportingSupported;
    DWORD dwCurrentVoltage;
    int bRestoreDefaultsSupported;
    DWORD dwSetVoltageCount;
    DWORD dwSetVoltageBoostCount;
    DWORD dwRestoreDefaultsCount;
} VELTRA_TEST_VDDC;

// One adapter's low-level hardware interface. Zero-initialise and fill in.
typedef struct VELTRA_TEST_HW_INTERFACE
{
    int nInitResult;  // what CLowLevelHwInterface::Init answers (negative = failure)
    DWORD dwCaps;     // LLHW_CAPS_*
    DWORD dwCoreClk;
    DWORD dwMemClk;
    DWORD dwShaderClk;
    DWORD dwGPUUsage;
    DWORD dwFBUsage;
    DWORD dwGPUPower;
    DWORD dwMemAmount;
    const char* pszCoreFamilyAlias;  // NULL: the adapter's core family alias
    CAbstractDeviceSensor* pSensor;  // NULL: no vendor part; not owned
    CFakeI2CBusSet* pI2C;            // NULL: no bus; not owned
    DWORD dwI2CReadSpeed;            // 0: 100
    VELTRA_TEST_VDDC vddc;
} VELTRA_TEST_HW_INTERFACE;

typedef struct VELTRA_TEST_MSR_WRITE
{
    DWORD dwCpu;
    DWORD dwIndex;
    DWORD dwHigh;
    DWORD dwLow;
    int bSucceeded;
} VELTRA_TEST_MSR_WRITE;

typedef struct VELTRA_TEST_PCI_WRITE
{
    DWORD dwBus;
    DWORD dwDevFn;
    DWORD dwOffset;
    DWORD dwValue;
    int bSucceeded;
} VELTRA_TEST_PCI_WRITE;

typedef struct VELTRA_TEST_REGISTER_WRITE
{
    DWORD dwAdapter;
    DWORD dwReg;
    DWORD dwSize;  // 1, 2 or 4 bytes
    DWORD dwValue;
} VELTRA_TEST_REGISTER_WRITE;

class VELTRA_API CVeltraTestMode
{
public:
    // Everything back to empty, the driver unloaded, the test mode off.
    static void Reset();
    static void Enable(int bEnable);
    static int IsEnabled();

    // Display adapters. AddAdapter answers the adapter's number (its index in the next
    // CDisplayDeviceManager::Init).
    static DWORD AddAdapter(const VELTRA_TEST_ADAPTER& adapter);
    static DWORD GetAdapterCount();
    static void RemoveAllAdapters();
    static void SetDisplayDeviceManagerInitResult(int nResult);  // 0 after Reset

    // Kernel driver. After Reset Load fails with -1, the name is "Veltra" ("VeltraLegacy"
    // when the legacy driver is selected) and the version check passes.
    static void SetDriverLoadResult(int nResult);
    static void SetDriverName(const char* pszName);  // NULL: the default names
    static void SetDriverVersionCorrect(int bCorrect);
    static DWORD GetDriverLoadCount();  // Load calls since Reset

    // MSRs of one CPU. Values stay readable and writable until marked failing.
    static void SetMSR(DWORD dwCpu, DWORD dwIndex, DWORD dwHigh, DWORD dwLow);
    static void SetMSRFailure(DWORD dwCpu, DWORD dwIndex, int bReadFails, int bWriteFails);
    static void RemoveMSR(DWORD dwCpu, DWORD dwIndex);
    static int GetMSR(DWORD dwCpu, DWORD dwIndex, DWORD* pHigh, DWORD* pLow);
    // The CPU the MSR calls address: 0xFFFFFFFF (after Reset) follows the processor the
    // calling thread runs on, as the real driver does; any other value fixes it.
    static void SetCurrentCpu(DWORD dwCpu);
    static DWORD GetMSRWriteCount();
    static int GetMSRWrite(DWORD dwIndex, VELTRA_TEST_MSR_WRITE* pWrite);
    static void ClearMSRWriteLog();

    // PCI configuration space. Setting a dword makes the device present (its other
    // dwords read 0); offsets are multiples of 4 below 0x1000.
    static void AddPCIDevice(DWORD dwBus, DWORD dwDevFn);
    static void SetPCIConfigDWORD(DWORD dwBus, DWORD dwDevFn, DWORD dwOffset, DWORD dwValue);
    static DWORD GetPCIConfigDWORD(DWORD dwBus, DWORD dwDevFn, DWORD dwOffset);
    static void RemovePCIDevice(DWORD dwBus, DWORD dwDevFn);
    static void SetPCIAvailable(int bAvailable);  // 1 after Reset (given a loaded driver)
    static DWORD GetPCIWriteCount();
    static int GetPCIWrite(DWORD dwIndex, VELTRA_TEST_PCI_WRITE* pWrite);
    static void ClearPCIWriteLog();

    // Low-level hardware interfaces, per adapter number. GetHwInterface reads back the
    // present state (the core voltage settings a test's code made, say).
    static void SetHwInterface(DWORD dwAdapter, const VELTRA_TEST_HW_INTERFACE& hw);
    static int GetHwInterface(DWORD dwAdapter, VELTRA_TEST_HW_INTERFACE* pHw);
    static void RemoveHwInterface(DWORD dwAdapter);
    // Register space of the adapter's interface (bytes, little-endian; unset bytes 0).
    static void SetHwRegister(DWORD dwAdapter, DWORD dwReg, DWORD dwValue, DWORD dwSize = 4);
    static DWORD GetHwRegister(DWORD dwAdapter, DWORD dwReg, DWORD dwSize = 4);
    static DWORD GetRegisterWriteCount();
    static int GetRegisterWrite(DWORD dwIndex, VELTRA_TEST_REGISTER_WRITE* pWrite);
    static void ClearRegisterWriteLog();

    // The folder GetSystemFilePath answers for; NULL or "" restores the real one.
    // Takes effect whether or not the test mode is on.
    static void SetSystemFolder(const char* pszFolder);
};
