#include "HALImplementation.h"

#include "HALVRMImplementation.h"

// The voltage families of the four regulator rails: each member goes unchanged to the
// regulator child of its rail; an empty rail answers 0 and ignores settings.

// Gpu rail (VDDC)
DWORD CHALImplementation::GetGpuVoltageMin()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageMin() : 0;
}

DWORD CHALImplementation::GetGpuVoltageMax()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageMax() : 0;
}

LONG CHALImplementation::GetGpuVoltageBoostMin()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageBoostMin() : 0;
}

LONG CHALImplementation::GetGpuVoltageBoostMax()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageBoostMax() : 0;
}

int CHALImplementation::IsGpuVoltageControlSupported()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->IsVoltageControlSupported() : 0;
}

int CHALImplementation::IsGpuAutoVoltageControlSupported()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->IsAutoVoltageControlSupported() : 0;
}

DWORD CHALImplementation::GetGpuVoltage()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltage() : 0;
}

DWORD CHALImplementation::GetDefaultGpuVoltage()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetDefaultVoltage() : 0;
}

void CHALImplementation::SetGpuVoltage(DWORD dwVoltage)
{
    if (m_pVRMImplementationVDDC)
        m_pVRMImplementationVDDC->SetVoltage(dwVoltage);
}

int CHALImplementation::IsGpuVoltageBoostControlSupported()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->IsVoltageBoostControlSupported() : 0;
}

LONG CHALImplementation::GetGpuVoltageBoost()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageBoost() : 0;
}

LONG CHALImplementation::GetDefaultGpuVoltageBoost()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetDefaultVoltageBoost() : 0;
}

void CHALImplementation::SetGpuVoltageBoost(LONG nVoltageBoost)
{
    if (m_pVRMImplementationVDDC)
        m_pVRMImplementationVDDC->SetVoltageBoost(nVoltageBoost);
}

int CHALImplementation::IsGpuVoltageReportingSupported()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->IsVoltageReportingSupported() : 0;
}

DWORD CHALImplementation::GetCurrentGpuVoltage()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetCurrentVoltage() : 0;
}

DWORD CHALImplementation::GetGpuVoltageBoostUnits()
{
    return m_pVRMImplementationVDDC ? m_pVRMImplementationVDDC->GetVoltageBoostUnits() : 0;
}


// Memory rail (MVDDC)
DWORD CHALImplementation::GetMemoryVoltageMin()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltageMin() : 0;
}

DWORD CHALImplementation::GetMemoryVoltageMax()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltageMax() : 0;
}

LONG CHALImplementation::GetMemoryVoltageBoostMin()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltageBoostMin() : 0;
}

LONG CHALImplementation::GetMemoryVoltageBoostMax()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltageBoostMax() : 0;
}

int CHALImplementation::IsMemoryVoltageControlSupported()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->IsVoltageControlSupported() : 0;
}

int CHALImplementation::IsMemoryAutoVoltageControlSupported()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->IsAutoVoltageControlSupported() : 0;
}

DWORD CHALImplementation::GetMemoryVoltage()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltage() : 0;
}

DWORD CHALImplementation::GetDefaultMemoryVoltage()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetDefaultVoltage() : 0;
}

void CHALImplementation::SetMemoryVoltage(DWORD dwVoltage)
{
    if (m_pVRMImplementationMVDDC)
        m_pVRMImplementationMVDDC->SetVoltage(dwVoltage);
}

int CHALImplementation::IsMemoryVoltageBoostControlSupported()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->IsVoltageBoostControlSupported() : 0;
}

LONG CHALImplementation::GetMemoryVoltageBoost()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetVoltageBoost() : 0;
}

LONG CHALImplementation::GetDefaultMemoryVoltageBoost()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetDefaultVoltageBoost() : 0;
}

void CHALImplementation::SetMemoryVoltageBoost(LONG nVoltageBoost)
{
    if (m_pVRMImplementationMVDDC)
        m_pVRMImplementationMVDDC->SetVoltageBoost(nVoltageBoost);
}

int CHALImplementation::IsMemoryVoltageReportingSupported()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->IsVoltageReportingSupported() : 0;
}

DWORD CHALImplementation::GetCurrentMemoryVoltage()
{
    return m_pVRMImplementationMVDDC ? m_pVRMImplementationMVDDC->GetCurrentVoltage() : 0;
}


// Aux rail (AUX)
DWORD CHALImplementation::GetAuxVoltageMin()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltageMin() : 0;
}

DWORD CHALImplementation::GetAuxVoltageMax()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltageMax() : 0;
}

LONG CHALImplementation::GetAuxVoltageBoostMin()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltageBoostMin() : 0;
}

LONG CHALImplementation::GetAuxVoltageBoostMax()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltageBoostMax() : 0;
}

int CHALImplementation::IsAuxVoltageControlSupported()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->IsVoltageControlSupported() : 0;
}

int CHALImplementation::IsAuxAutoVoltageControlSupported()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->IsAutoVoltageControlSupported() : 0;
}

DWORD CHALImplementation::GetAuxVoltage()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltage() : 0;
}

DWORD CHALImplementation::GetDefaultAuxVoltage()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetDefaultVoltage() : 0;
}

void CHALImplementation::SetAuxVoltage(DWORD dwVoltage)
{
    if (m_pVRMImplementationAUX)
        m_pVRMImplementationAUX->SetVoltage(dwVoltage);
}

int CHALImplementation::IsAuxVoltageBoostControlSupported()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->IsVoltageBoostControlSupported() : 0;
}

LONG CHALImplementation::GetAuxVoltageBoost()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetVoltageBoost() : 0;
}

LONG CHALImplementation::GetDefaultAuxVoltageBoost()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetDefaultVoltageBoost() : 0;
}

void CHALImplementation::SetAuxVoltageBoost(LONG nVoltageBoost)
{
    if (m_pVRMImplementationAUX)
        m_pVRMImplementationAUX->SetVoltageBoost(nVoltageBoost);
}

int CHALImplementation::IsAuxVoltageReportingSupported()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->IsVoltageReportingSupported() : 0;
}

DWORD CHALImplementation::GetCurrentAuxVoltage()
{
    return m_pVRMImplementationAUX ? m_pVRMImplementationAUX->GetCurrentVoltage() : 0;
}


// Aux2 rail (AUX2)
DWORD CHALImplementation::GetAux2VoltageMin()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltageMin() : 0;
}

DWORD CHALImplementation::GetAux2VoltageMax()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltageMax() : 0;
}

LONG CHALImplementation::GetAux2VoltageBoostMin()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltageBoostMin() : 0;
}

LONG CHALImplementation::GetAux2VoltageBoostMax()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltageBoostMax() : 0;
}

int CHALImplementation::IsAux2VoltageControlSupported()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->IsVoltageControlSupported() : 0;
}

int CHALImplementation::IsAux2AutoVoltageControlSupported()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->IsAutoVoltageControlSupported() : 0;
}

DWORD CHALImplementation::GetAux2Voltage()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltage() : 0;
}

DWORD CHALImplementation::GetDefaultAux2Voltage()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetDefaultVoltage() : 0;
}

void CHALImplementation::SetAux2Voltage(DWORD dwVoltage)
{
    if (m_pVRMImplementationAUX2)
        m_pVRMImplementationAUX2->SetVoltage(dwVoltage);
}

int CHALImplementation::IsAux2VoltageBoostControlSupported()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->IsVoltageBoostControlSupported() : 0;
}

LONG CHALImplementation::GetAux2VoltageBoost()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetVoltageBoost() : 0;
}

LONG CHALImplementation::GetDefaultAux2VoltageBoost()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetDefaultVoltageBoost() : 0;
}

void CHALImplementation::SetAux2VoltageBoost(LONG nVoltageBoost)
{
    if (m_pVRMImplementationAUX2)
        m_pVRMImplementationAUX2->SetVoltageBoost(nVoltageBoost);
}

int CHALImplementation::IsAux2VoltageReportingSupported()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->IsVoltageReportingSupported() : 0;
}

DWORD CHALImplementation::GetCurrentAux2Voltage()
{
    return m_pVRMImplementationAUX2 ? m_pVRMImplementationAUX2->GetCurrentVoltage() : 0;
}
