// The host's detection filter of a chip driver, "[buses:]addresses", and the scan of the
// owner's I2C buses that the regulator and sensor drivers run with it.
#pragma once

#include <windows.h>

#include "Mfc.h"

// Splits the filter into its bus part ("" when the filter lists addresses only) and its
// address part; further ":" fields are ignored.
void SplitI2CDetectionFilter(const char* pszFilter, CString& strBusFilter, CString& strAddressFilter);

// Whether the bus passes the bus part (an empty part passes every bus).
int IsI2CBusAllowed(DWORD dwBus, const CString& strBusFilter);
// Whether the address passes the address part.
int IsI2CAddressAllowed(DWORD dwAddress, const CString& strAddressFilter);

// Tries the candidate addresses - pAddresses[0 .. dwAddressCount), or 0 to dwAllAddresses
// - 1 when pAddresses is NULL - that the filter allows on every allowed bus below
// dwBusCount, bus by bus, until identify (pChip, bus, address) passes (a function or any
// callable answering nonzero for the chip). Answers 1 with the winner in bBus and
// bAddress; 0, leaving both unchanged, when none passes.
template <class TChip, class TIdentify>
int ScanI2CBuses(TChip* pChip, TIdentify identify, DWORD dwBusCount,
                 const CString& strBusFilter, const CString& strAddressFilter, const BYTE* pAddresses,
                 DWORD dwAddressCount, DWORD dwAllAddresses, BYTE& bBus, BYTE& bAddress)
{
    // Bus numbers travel as BYTE through the I2C operations.
    if (dwBusCount > 0x100)
        dwBusCount = 0x100;

    const DWORD dwCount = pAddresses ? dwAddressCount : dwAllAddresses;
    for (DWORD dwBus = 0; dwBus < dwBusCount; dwBus++)
    {
        if (!IsI2CBusAllowed(dwBus, strBusFilter))
            continue;

        for (DWORD i = 0; i < dwCount; i++)
        {
            const BYTE bCandidate = pAddresses ? pAddresses[i] : (BYTE)i;
            if (!IsI2CAddressAllowed(bCandidate, strAddressFilter))
                continue;
            if (!identify(pChip, (BYTE)dwBus, bCandidate))
                continue;

            bBus = (BYTE)dwBus;
            bAddress = bCandidate;
            return 1;
        }
    }
    return 0;
}
