// CFakeGpuHost: the test host of the chip driver tests. On top of CTestHost's recording
// it logs every regulator and sensor candidate that the child detection offers (class
// part name, target, control slot, the filter it came with) and hands out detection
// filters and formulas by part name:
//
//     CFakeGpuHost host;
//     host.m_vrmFilters["uP1637"] = "0x46";       // this part looks at 0x46 on every bus
//     host.m_strGenericFilter = "1";              // the generic driver at driver level
//     host.m_sensorFilters["LM96163"] = "0:0x4C";
//     host.m_sensorFormulas["LM96163"] = "TemperatureRemote";
//
// A part without an entry gets m_strDefaultVRMFilter or m_strDefaultSensorFilter ("" at
// first: it detects nothing). Filters are given only for the targets in the target
// masks (all at first).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "TestHost.h"

struct FAKE_GPU_CANDIDATE
{
    int bSensor;            // 0 regulator, 1 sensor
    std::string strName;    // GetName
    DWORD dwTarget;
    DWORD dwControl;        // regulators only
    std::string strFilter;  // the filter the host gave
};

class CFakeGpuHost : public CTestHost
{
public:
    CFakeGpuHost();
    ~CFakeGpuHost() override;

    void PreInitVRM(CHALVRMImplementation* pVRMImplementation) override;
    void PreInitSensor(CHALSensorImplementation* pSensorImplementation) override;

    // Candidates in the order offered.
    std::vector<FAKE_GPU_CANDIDATE> m_candidates;
    // "name@target" of the regulator (sensor) candidates, in order.
    std::vector<std::string> VRMCandidates() const;
    std::vector<std::string> SensorCandidates() const;

    std::map<std::string, std::string> m_vrmFilters;
    std::string m_strDefaultVRMFilter;
    std::string m_strGenericFilter;   // the generic regulator's level text
    std::map<std::string, std::string> m_sensorFilters;
    std::map<std::string, std::string> m_sensorFormulas;
    std::string m_strDefaultSensorFilter;
    std::string m_strDefaultSensorFormula;
    DWORD m_dwVRMTargetMask;     // bit t: regulator target t gets a filter
    DWORD m_dwSensorTargetMask;  // bit t: sensor target t gets a filter
};
