// CVRMDetection: how a regulator chip is found on its GPU's I2C buses, written down as
// data by the chip driver's Init and run by CHALVRMImplementation::Detect, the one
// detection scan of every chip driver.
//
// A description says
// - which addresses are candidates, in the order they are tried (every address 0x00 to
//   0x7F unless the chip names its own);
// - how the chip is identified at a candidate: up to VRM_DETECTION_MAX_CHECKS one-byte
//   register reads, each of which must succeed with the byte, masked, inside a range;
//   identities that are no register range (words, block reads, a list of models) add
//   one probe function, run after the register checks;
// - whether the identification runs under "Global\Access_I2C_Sequence";
// - how many registers the host's register cache is offered (CHAL::SaveVRMCache);
// - whether a chip found by the scan answers its own default voltage: the host's
//   default-voltage override is then replaced by GetDefaultVoltage ().
//
// Example (a chip at 0x20 to 0x27 whose register 0x99 reads 0x41):
//     CVRMDetection detection;
//     detection.SetAddressRange(0x20, 0x27);
//     detection.ExpectRegister(0x99, 0x41);
//     return Detect(detection);
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class CHALVRMImplementation;

// An identity probe that is no register range; nonzero = the chip answers there.
typedef int (*PFN_VRM_PROBE)(CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress);

// 7-bit addresses: every address a list can name.
#define VRM_DETECTION_MAX_ADDRESSES 0x80
#define VRM_DETECTION_MAX_CHECKS 3

class GPUHAL_API CVRMDetection
{
public:
    // Every address, no check, no probe, no lock, the full register cache, the host's
    // override kept.
    CVRMDetection();

    // ---------------------------------------------------------------------------------
    // The chip's description
    // ---------------------------------------------------------------------------------
    // Candidates in the order given; addresses from 0x80 on and entries beyond
    // VRM_DETECTION_MAX_ADDRESSES are left out.
    void SetAddresses(const BYTE* pAddresses, DWORD dwCount);
    template <DWORD N>
    void SetAddresses(const BYTE (&addresses)[N])
    {
        SetAddresses(addresses, N);
    }
    // bFirst to bLast in increasing order.
    void SetAddressRange(BYTE bFirst, BYTE bLast);

    // Identity checks, in the order the chip is asked; from the
    // (VRM_DETECTION_MAX_CHECKS + 1)th on they are ignored.
    // The register reads bValue.
    void ExpectRegister(BYTE bRegister, BYTE bValue);
    // The register's byte AND bMask lies within bLowest..bHighest.
    void ExpectRegisterInRange(BYTE bRegister, BYTE bMask, BYTE bLowest, BYTE bHighest);
    // The register can be read, whatever it holds.
    void ExpectReadable(BYTE bRegister);
    // The identity that checks cannot express, run after them.
    void SetProbe(PFN_VRM_PROBE pfnProbe);

    // The identification of each candidate runs under "Global\Access_I2C_Sequence".
    void SetSequenceLock();
    // Registers offered to the host's register cache by a scan (VRM_CACHE_SIZE unless
    // set; a detection taken from the detection cache always offers VRM_CACHE_SIZE).
    void SetCacheCount(int nCount);
    // A chip found by the scan (not taken from the detection cache) replaces the host's
    // default-voltage override by its own GetDefaultVoltage ().
    void SetOwnDefaultVoltage();

    // ---------------------------------------------------------------------------------
    // Read by the scan
    // ---------------------------------------------------------------------------------
    // The candidate list; NULL when every address is a candidate.
    const BYTE* GetAddresses() const;
    DWORD GetAddressCount() const;
    int GetCacheCount() const;
    int IsOwnDefaultVoltage() const;
    // Whether the chip answers at bBus, bAddress: every check passes, then the probe
    // (when there is one). 0 without an owner.
    int Identify(CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress) const;

private:
    struct CHECK
    {
        BYTE bRegister;
        BYTE bMask;
        BYTE bLowest;
        BYTE bHighest;
    };

    void AddCheck(BYTE bRegister, BYTE bMask, BYTE bLowest, BYTE bHighest);
    // The checks in order, then the probe.
    int Matches(CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress) const;

    BYTE m_addresses[VRM_DETECTION_MAX_ADDRESSES];
    DWORD m_dwAddressCount;
    int m_bAnyAddress;
    CHECK m_checks[VRM_DETECTION_MAX_CHECKS];
    DWORD m_dwCheckCount;
    PFN_VRM_PROBE m_pfnProbe;
    int m_bSequenceLock;
    int m_nCacheCount;
    int m_bOwnDefaultVoltage;
};
