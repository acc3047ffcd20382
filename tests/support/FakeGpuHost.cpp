/*
 * Decides, while a GPU object sets up its regulator and sensor drivers, which of them may search
 * for a chip and where, and records each one offered. Each driver passes through a pre-init hook
 * that reads its name and target, picks a filter from the test's maps, logs the candidate and then
 * calls the base host. The test therefore has to fill the maps and masks before detection starts,
 * and reads the log afterwards.
 */
#include "FakeGpuHost.h"

#include "HALSensorImplementation.h"
#include "HALVRMImplementation.h"

namespace
{

// An entry that is present but empty wins over the default, so a test can switch off one part
// while the default serves the others. find() also keeps the lookup from adding entries.
std::string Lookup(const std::map<std::string, std::string>& map, const std::string& strKey,
                   const std::string& strDefault)
{
    std::map<std::string, std::string>::const_iterator it = map.find(strKey);
    return it == map.end() ? strDefault : it->second;
}

}  // namespace

CFakeGpuHost::CFakeGpuHost() : m_dwVRMTargetMask(0xFFFFFFFF), m_dwSensorTargetMask(0xFFFFFFFF)
{
}

CFakeGpuHost::~CFakeGpuHost()
{
}

void CFakeGpuHost::PreInitVRM(CHALVRMImplementation* pVRMImplementation)
{
    FAKE_GPU_CANDIDATE candidate;
    candidate.bSensor = 0;
    candidate.strName = (const char*)pVRMImplementation->GetName();
    candidate.dwTarget = pVRMImplementation->GetTarget();
    candidate.dwControl = pVRMImplementation->GetControl();

    std::string strFilter;
    // The limit of 32 comes first because shifting a 32-bit value by 32 or more is undefined. A
    // target above 31 gets no filter, whatever the mask; a mask of 0x1 serves target 0 only.
    if (candidate.dwTarget < 32 && (m_dwVRMTargetMask & (1u << candidate.dwTarget)))
    {
        // The generic driver takes its text from its own field, so neither m_vrmFilters nor the
        // default filter affects it.
        strFilter = candidate.strName == "Generic" ? m_strGenericFilter
                                                   : Lookup(m_vrmFilters, candidate.strName, m_strDefaultVRMFilter);
    }
    candidate.strFilter = strFilter;
    // Candidates without a filter are logged as well, which lets a test check the order of
    // everything offered.
    m_candidates.push_back(candidate);

    if (!strFilter.empty())
        pVRMImplementation->SetDetectionFilter(strFilter.c_str());
    CTestHost::PreInitVRM(pVRMImplementation);
}

void CFakeGpuHost::PreInitSensor(CHALSensorImplementation* pSensorImplementation)
{
    FAKE_GPU_CANDIDATE candidate;
    candidate.bSensor = 1;
    // Copied into a std::string at once, because GetName may return a temporary string object.
    candidate.strName = (const char*)pSensorImplementation->GetName();
    candidate.dwTarget = pSensorImplementation->GetTarget();
    candidate.dwControl = 0;

    std::string strFilter;
    if (candidate.dwTarget < 32 && (m_dwSensorTargetMask & (1u << candidate.dwTarget)))
        strFilter = Lookup(m_sensorFilters, candidate.strName, m_strDefaultSensorFilter);
    candidate.strFilter = strFilter;
    m_candidates.push_back(candidate);

    if (!strFilter.empty())
    {
        pSensorImplementation->SetDetectionFilter(strFilter.c_str());
        // A formula is looked up only for a sensor that got a filter; for the others a formula
        // entry has no effect.
        std::string strFormula = Lookup(m_sensorFormulas, candidate.strName, m_strDefaultSensorFormula);
        if (!strFormula.empty())
            pSensorImplementation->SetFormula(strFormula.c_str());
    }
    CTestHost::PreInitSensor(pSensorImplementation);
}

// Builds entries such as "uP1637@0" from the shared log, skipping the sensors but keeping the
// order of the regulators.
std::vector<std::string> CFakeGpuHost::VRMCandidates() const
{
    std::vector<std::string> names;
    for (const FAKE_GPU_CANDIDATE& candidate : m_candidates)
    {
        if (!candidate.bSensor)
            names.push_back(candidate.strName + "@" + std::to_string(candidate.dwTarget));
    }
    return names;
}

std::vector<std::string> CFakeGpuHost::SensorCandidates() const
{
    std::vector<std::string> names;
    for (const FAKE_GPU_CANDIDATE& candidate : m_candidates)
    {
        if (candidate.bSensor)
            names.push_back(candidate.strName + "@" + std::to_string(candidate.dwTarget));
    }
    return names;
}
