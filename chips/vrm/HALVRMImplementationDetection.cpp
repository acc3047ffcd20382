/*
 * Collects the rules by which a driver recognises its chip and applies them to one candidate
 * address at a time. A driver fills the object in Init and passes it to
 * CHALVRMImplementation::Detect, whose scan calls Identify for the candidates. Matches runs the
 * register checks in the order they were added, then the probe.
 */
#include "HALVRMImplementationDetection.h"

#include "HALImplementation.h"
#include "HALVRMImplementation.h"
#include "chips/I2CSequenceLock.h"

// As constructed, the object has no address list, no checks and no probe, and Matches would accept
// everything; a driver has to add at least one rule.
CVRMDetection::CVRMDetection()
    : m_dwAddressCount(0),
      m_bAnyAddress(1),
      m_dwCheckCount(0),
      m_pfnProbe(NULL),
      m_bSequenceLock(0),
      m_nCacheCount(VRM_CACHE_SIZE),
      m_bOwnDefaultVoltage(0)
{
}

void CVRMDetection::SetAddresses(const BYTE* pAddresses, DWORD dwCount)
{
    m_bAnyAddress = 0;
    m_dwAddressCount = 0;
    for (DWORD i = 0; pAddresses && i < dwCount && m_dwAddressCount < VRM_DETECTION_MAX_ADDRESSES; i++)
    {
        // Values from VRM_DETECTION_MAX_ADDRESSES up are left out of the list.
        if (pAddresses[i] < VRM_DETECTION_MAX_ADDRESSES)
            m_addresses[m_dwAddressCount++] = pAddresses[i];
    }
}

void CVRMDetection::SetAddressRange(BYTE bFirst, BYTE bLast)
{
    m_bAnyAddress = 0;
    m_dwAddressCount = 0;
    // The DWORD counter lets the loop end even for a bLast of 0xFF, where a BYTE would wrap to 0.
    // A bFirst above bLast leaves the list empty.
    for (DWORD dwAddress = bFirst; dwAddress <= bLast && dwAddress < VRM_DETECTION_MAX_ADDRESSES; dwAddress++)
        m_addresses[m_dwAddressCount++] = (BYTE)dwAddress;
}

void CVRMDetection::ExpectRegister(BYTE bRegister, BYTE bValue)
{
    AddCheck(bRegister, 0xFF, bValue, bValue);
}

void CVRMDetection::ExpectRegisterInRange(BYTE bRegister, BYTE bMask, BYTE bLowest, BYTE bHighest)
{
    AddCheck(bRegister, bMask, bLowest, bHighest);
}

void CVRMDetection::ExpectReadable(BYTE bRegister)
{
    // With a mask of 0 every value becomes 0 and passes, so only a failed read rejects the chip.
    AddCheck(bRegister, 0x00, 0x00, 0x00);
}

void CVRMDetection::SetProbe(PFN_VRM_PROBE pfnProbe)
{
    m_pfnProbe = pfnProbe;
}

void CVRMDetection::SetSequenceLock()
{
    m_bSequenceLock = 1;
}

void CVRMDetection::SetCacheCount(int nCount)
{
    m_nCacheCount = nCount;
}

void CVRMDetection::SetOwnDefaultVoltage()
{
    m_bOwnDefaultVoltage = 1;
}

const BYTE* CVRMDetection::GetAddresses() const
{
    return m_bAnyAddress ? NULL : m_addresses;
}

DWORD CVRMDetection::GetAddressCount() const
{
    return m_bAnyAddress ? 0 : m_dwAddressCount;
}

int CVRMDetection::GetCacheCount() const
{
    return m_nCacheCount;
}

int CVRMDetection::IsOwnDefaultVoltage() const
{
    return m_bOwnDefaultVoltage;
}

int CVRMDetection::Identify(CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress) const
{
    // Matches and the probes use the owner without testing it again.
    if (!pChip || !pChip->GetHALImplementation())
        return 0;
    if (!m_bSequenceLock)
        return Matches(pChip, bBus, bAddress);
    // The whole identification of one candidate is one sequence on the bus.
    CI2CSequenceLock lock;
    return Matches(pChip, bBus, bAddress);
}

void CVRMDetection::AddCheck(BYTE bRegister, BYTE bMask, BYTE bLowest, BYTE bHighest)
{
    if (m_dwCheckCount >= VRM_DETECTION_MAX_CHECKS)
        return;
    CHECK& check = m_checks[m_dwCheckCount++];
    check.bRegister = bRegister;
    check.bMask = bMask;
    check.bLowest = bLowest;
    check.bHighest = bHighest;
}

int CVRMDetection::Matches(CHALVRMImplementation* pChip, BYTE bBus, BYTE bAddress) const
{
    CHALImplementation* pOwner = pChip->GetHALImplementation();
    for (DWORD i = 0; i < m_dwCheckCount; i++)
    {
        const CHECK& check = m_checks[i];
        BYTE bValue = 0;
        if (!pOwner->I2CRead(bBus, bAddress, check.bRegister, &bValue, 1))
            return 0;
        // The limits are compared with the masked value and must be given in that form: with mask
        // 0xF0 and limits 0x10 to 0x20, a register value of 0x2F becomes 0x20 and passes.
        BYTE bMasked = (BYTE)(bValue & check.bMask);
        if (bMasked < check.bLowest || bMasked > check.bHighest)
            return 0;
    }
    // The probe is reached only when every check has passed; without one, the checks decide.
    return !m_pfnProbe || m_pfnProbe(pChip, bBus, bAddress);
}
