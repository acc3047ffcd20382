/*
 * Ties restore support to the presence of a script and passes restoring on to
 * ExecuteRestoreDefaultsScript with the detected address.
 */
#include "HALVRMImplementationChip.h"

CHALVRMImplementationChip::CHALVRMImplementationChip()
{
}

CHALVRMImplementationChip::~CHALVRMImplementationChip()
{
}

int CHALVRMImplementationChip::IsRestoreDefaultsSupported()
{
    return GetRestoreDefaultsScript() != NULL;
}

void CHALVRMImplementationChip::RestoreDefaults()
{
    ExecuteRestoreDefaultsScript(m_nBus, m_nAddress);
}
