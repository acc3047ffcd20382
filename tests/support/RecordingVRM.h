// CRecordingVRM: a regulator child for facade tests. It makes no I2C transfer; it writes
// each setting into the log of its GPU ("Memory.SetVoltage(1350)") and answers the
// control tests from two public flags.
//
// CRegulatedRecordingGpu: a recording GPU that gets one such regulator on each of its
// four rails (Core, Memory, Aux, Aux2), so that the voltage members that CHAL reaches
// through the rails show up in m_calls like the virtual ones.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "HALVRMImplementation.h"
#include "RecordingGpu.h"

class CRecordingVRM : public CHALVRMImplementation
{
public:
    CRecordingVRM(std::vector<std::string>* pLog, const char* lpRail)
        : m_bVoltageControl(1), m_bVoltageBoostControl(1), m_pLog(pLog), m_strRail(lpRail)
    {
    }

    int IsVoltageControlSupported() override { return m_bVoltageControl; }
    DWORD GetVoltage() override { return 0; }
    DWORD GetDefaultVoltage() override { return 0; }
    void SetVoltage(DWORD dwVoltage) override { Log("SetVoltage", (long long)dwVoltage); }
    int IsVoltageBoostControlSupported() override { return m_bVoltageBoostControl; }
    LONG GetVoltageBoost() override { return 0; }
    LONG GetDefaultVoltageBoost() override { return 0; }
    void SetVoltageBoost(LONG nVoltageBoost) override { Log("SetVoltageBoost", (long long)nVoltageBoost); }
    int IsVoltageReportingSupported() override { return 0; }
    DWORD GetCurrentVoltage() override { return 0; }
    CString GetName() override { return CString("Recording"); }
    int IsRestoreDefaultsSupported() override { return 0; }
    void RestoreDefaults() override {}

    int m_bVoltageControl;       // IsVoltageControlSupported, 1
    int m_bVoltageBoostControl;  // IsVoltageBoostControlSupported, 1

private:
    void Log(const char* lpName, long long nValue)
    {
        if (m_pLog)
            m_pLog->push_back(m_strRail + "." + lpName + "(" + std::to_string(nValue) + ")");
    }

    std::vector<std::string>* m_pLog;
    std::string m_strRail;
};

class CRegulatedRecordingGpu : public CRecordingGpu
{
public:
    explicit CRegulatedRecordingGpu(const char* lpName = "gpu", const char* lpModel = "model")
        : CRecordingGpu(lpName, lpModel)
    {
        m_pVRMImplementationVDDC = m_pCore = new CRecordingVRM(&m_calls, "Core");
        m_pVRMImplementationMVDDC = m_pMemory = new CRecordingVRM(&m_calls, "Memory");
        m_pVRMImplementationAUX = m_pAux = new CRecordingVRM(&m_calls, "Aux");
        m_pVRMImplementationAUX2 = m_pAux2 = new CRecordingVRM(&m_calls, "Aux2");
    }

    // The rail's regulator by its log name ("Core", "Memory", "Aux", "Aux2").
    CRecordingVRM* Rail(const std::string& strRail)
    {
        if (strRail == "Core")
            return m_pCore;
        if (strRail == "Memory")
            return m_pMemory;
        if (strRail == "Aux")
            return m_pAux;
        return m_pAux2;
    }

    // Deleted with the GPU object (its children).
    CRecordingVRM* m_pCore;
    CRecordingVRM* m_pMemory;
    CRecordingVRM* m_pAux;
    CRecordingVRM* m_pAux2;
};
