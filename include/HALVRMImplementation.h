// CHALVRMImplementation: the abstract driver of one voltage regulator rail of one GPU.
//
// A GPU object (CHALImplementation) creates one candidate of each chip class during its
// child detection, gives it its target, control slot and owner, lets the host configure
// it in CHAL::PreInitVRM and keeps the first one whose detection (the chip class's own
// non-virtual Init) succeeds. The driver reaches its chip only through the owner's four
// I2C operations.
//
// The base holds what every driver shares: the owner, the rail's target and control
// slot, the host's detection filter "[buses:]addresses" split into its two parts, the
// detected bus and address, a 256-byte register cache the host may persist, the
// restore-defaults script of (register, value) byte pairs and the host's default-voltage
// override. Voltages cross the interface as mV (DWORD), offsets as signed mV (LONG);
// drivers work in volts and convert with ConvertToMilli.
//
// The 21 virtual operations and the destructor keep a fixed slot order (hosts built
// against this header depend on it): never add, remove or reorder virtual members.
//
// Detection is one mechanism for every chip: the chip's Init fills a CVRMDetection
// (candidate addresses, identity registers or probe, cache size) and calls Detect.
//
// The family tree (an intermediate base holds behaviour that several chips share):
//
//   CHALVRMImplementation                  the rail, the detection scan, caches, script
//   +-- Generic                            no chip: the GPU's own voltage control
//   +-- Chip                               restore defaults of every I2C chip
//       +-- VIDRegister                    a voltage code in a VID register
//       |   +-- UP1637                     (UP6266 derives from it: smaller bank)
//       |   +-- L6788A                     (UP6204 derives from it: same chip)
//       |   +-- NCP4206, CHL8214, CHL8228, VT1165, VT1556
//       +-- Modal                          voltage or offset mode, auto voltage
//       |   +-- PMBus                      16-bit PMBus words: MP2888A, MP29816A, MP2988
//       |   +-- LoopCommand                commands 0xD1/0xD2: CHL8266, CHL8318,
//       |                                  IR3567B, IR3595A
//       +-- OverrideOffset                 absolute voltage = host override + offset
//       |   +-- CurrentInjection           current into the feedback: UP1816, UP6262
//       |   +-- VIDOffset                  VID offset table: UP6208, UP6218
//       +-- OffsetOnly                     offsets and live output only: NCP81022,
//                                          UP9512
//
// (Every name above is CHALVRMImplementation followed by it, in a header of that name.)
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationDetection.h"
#include "Mfc.h"

class CHALImplementation;

// Regulator targets (what a driver is asked to look for).
#define VRM_TARGET_VDDC 0
#define VRM_TARGET_MVDDC 1
#define VRM_TARGET_VDDCI 2
#define VRM_TARGET_MSVDD 3
#define VRM_TARGET_PEXVDD 4
#define VRM_TARGET_1V8 5
#define VRM_TARGET_1V2 6
#define VRM_TARGET_COUNT 7

// Regulator slots of the owner (the control number).
#define VRM_CONTROL_CORE 0
#define VRM_CONTROL_MEMORY 1
#define VRM_CONTROL_AUX 2
#define VRM_CONTROL_AUX2 3

// Size of the register cache, one byte per register.
#define VRM_CACHE_SIZE 256

class GPUHAL_API CHALVRMImplementation
{
public:
    CHALVRMImplementation();

    // ---------------------------------------------------------------------------------
    // Virtual operations, in slot order. Voltages mV; offsets signed mV unless
    // GetVoltageBoostUnits says percent (1).
    // ---------------------------------------------------------------------------------
    virtual DWORD GetVoltageMin();
    virtual DWORD GetVoltageMax();
    virtual LONG GetVoltageBoostMin();
    virtual LONG GetVoltageBoostMax();
    // SetVoltage programs an absolute voltage.
    virtual int IsVoltageControlSupported() = 0;
    // SetVoltage(0) hands the rail back to the chip's own voltage.
    virtual int IsAutoVoltageControlSupported();
    // The programmed target voltage.
    virtual DWORD GetVoltage() = 0;
    virtual DWORD GetDefaultVoltage() = 0;
    virtual void SetVoltage(DWORD dwVoltage) = 0;
    // SetVoltageBoost programs an offset.
    virtual int IsVoltageBoostControlSupported() = 0;
    virtual LONG GetVoltageBoost() = 0;
    // 0 = mV, 1 = percent.
    virtual DWORD GetVoltageBoostUnits();
    virtual LONG GetDefaultVoltageBoost() = 0;
    virtual void SetVoltageBoost(LONG nVoltageBoost) = 0;
    // GetCurrentVoltage reports the live output.
    virtual int IsVoltageReportingSupported() = 0;
    virtual DWORD GetCurrentVoltage() = 0;
    // The part name ("CHL8214", "uP1637", "Generic" ...).
    virtual CString GetName() = 0;
    virtual int IsRestoreDefaultsSupported() = 0;
    virtual void RestoreDefaults() = 0;
    // Records the chip's defaults in the restore-defaults script; the base does nothing.
    virtual void CaptureRestoreDefaultsScript();
    // Frees the script and the strings.
    virtual ~CHALVRMImplementation();

    // ---------------------------------------------------------------------------------
    // Identity and owner (set by the child detection before CHAL::PreInitVRM)
    // ---------------------------------------------------------------------------------
    void SetHALImplementation(CHALImplementation* pHALImplementation);
    CHALImplementation* GetHALImplementation();
    void SetTarget(DWORD dwTarget);
    DWORD GetTarget();
    void SetControl(DWORD dwControl);
    DWORD GetControl();

    // "VDDC", "MVDDC", "VDDCI", "MSVDD", "PEXVDD", "1V8", "1V2"; "" for any other number.
    static CString ConvertTargetName(DWORD dwTarget);
    // "Core", "Memory", "Aux", "Aux2"; "" for any other slot.
    CString GetControlName();
    // The target's name when bControl is 0, else the control slot's name.
    CString GetTargetName(int bControl);

    // ---------------------------------------------------------------------------------
    // Host settings
    // ---------------------------------------------------------------------------------
    void SetDefaultVoltageOverride(DWORD dwVoltage);
    DWORD GetDefaultVoltageOverride();

    // "[buses:]addresses", each list in the range syntax of CTextFile::IsInRange. A
    // candidate without a filter detects nothing.
    void SetDetectionFilter(const char* lpFilter);
    const char* GetDetectionFilter();

    // The detected bus and 7-bit address.
    BYTE GetBus();
    BYTE GetDev();

    // ---------------------------------------------------------------------------------
    // Register cache (filled by the host in CHAL::LoadVRMCache, never by the library)
    // ---------------------------------------------------------------------------------
    // The VRM_CACHE_SIZE bytes; byte n is the chip's register n. Writable by the host.
    BYTE* GetCache();
    BYTE GetCacheData(BYTE bRegister);
    int IsCacheValid();
    void SetCacheValid(int bValid);
    // "I2C_BUS_%02X_DEV_%02X" of the detected bus and address.
    CString GetCacheName();
    // Records the detection in the owner's detection cache, then offers the register
    // cache to the host: LoadVRMCache, else SaveVRMCache with nCount.
    int InitCache(int nCount);
    // Takes bus and address from the owner's detection cache; 1 on a hit.
    int InitFromCache();

    // ---------------------------------------------------------------------------------
    // Restore-defaults script: (register, value) byte pairs, register first
    // ---------------------------------------------------------------------------------
    // Keeps a copy of the data; NULL data or a zero size leaves the rail without script.
    void SetRestoreDefaultsScript(BYTE* pData, DWORD dwSize);
    BYTE* GetRestoreDefaultsScript();
    DWORD GetRestoreDefaultsScriptSize();
    void DestroyRestoreDefaultsScript();
    // Performs no transfer: restoring the defaults never writes to a chip.
    void ExecuteRestoreDefaultsScript(BYTE bBus, BYTE bAddress);

    // ---------------------------------------------------------------------------------
    // Conversions shared by the chip drivers
    // ---------------------------------------------------------------------------------
    // Volts to mV, to the nearest mV with halves upward (1.0625 V gives 1063 mV). Values
    // beyond the LONG range are limited to it; a value that is not a number gives 0.
    static LONG ConvertToMilli(float fVolts);
    // PMBus LINEAR11: bits 15-11 a signed exponent e, bits 10-0 a signed mantissa m;
    // m / 2^-e in single precision when e < 0, else m shifted left by e.
    static float ConvertLinearDataFormat(WORD wData);

protected:
    // Last-good rule: a reading replaces the stored one unless it is FLT_MAX ...
    static void StoreReading(float& fStored, float fValue);
    // ... and the getters answer ConvertToMilli of the stored value, or 0 while nothing
    // good was ever read (FLT_MAX).
    static DWORD StoredMilli(float fStored);
    static LONG StoredMilliSigned(float fStored);

    // The detection scan, the whole of every chip driver's Init: with an empty filter 0
    // at once; a hit in the owner's detection cache takes its bus and address (1);
    // otherwise every allowed bus and, on it, every allowed candidate address of the
    // description in its order until the chip is identified there. The winner is
    // recorded, InitCache runs with the description's register count and, when the
    // description says so, the chip's own default voltage becomes the override.
    // 1 = detected.
    int Detect(const CVRMDetection& detection);

    // The owner's I2C operations at the detected bus and address; 0 without an owner.
    int ReadChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    int WriteChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength);

    // Script lookups of the VID-register chips: the register the rail uses (bDefault,
    // replaced by every script register inside bFirst..bLast, the last one winning) and
    // the value of the first script pair naming bRegister (0 when none names it).
    BYTE GetScriptRegisterInUse(BYTE bDefault, BYTE bFirst, BYTE bLast);
    int GetScriptRegisterValue(BYTE bRegister, BYTE& bValue);

    CHALImplementation* m_pHALImplementation;  // the owner, not owned
    DWORD m_dwDefaultVoltageOverride;           // mV, 0 = none
    BYTE* m_pRestoreDefaultsScript;             // owned copy
    DWORD m_dwRestoreDefaultsScriptSize;
    DWORD m_dwTarget;                           // VRM_TARGET_*
    DWORD m_dwControl;                          // VRM_CONTROL_*
    CString m_strDetectionFilter;
    CString m_strBusFilter;
    CString m_strAddressFilter;
    BYTE m_nBus;
    BYTE m_nAddress;
    BYTE m_cache[VRM_CACHE_SIZE];
    int m_bCacheValid;

private:
    // The script is owned by exactly one object: regulators are never copied.
    CHALVRMImplementation(const CHALVRMImplementation&) = delete;
    CHALVRMImplementation& operator=(const CHALVRMImplementation&) = delete;
};
