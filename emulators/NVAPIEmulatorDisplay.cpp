// CNVAPIEmulatorDisplay: reading and recording a "DISPLAY%d" section.
#include "NVAPIEmulatorDisplay.h"

#include <cstring>

#include "NVAPIEmulator.h"
#include "NVAPIInterface.h"
#include "emulators/EmulatorDescriptionFile.h"

CNVAPIEmulatorDisplay::CNVAPIEmulatorDisplay()
    : m_dwDriverVersion(0), m_dwGpuCount(0)
{
    memset(m_hGpus, 0, sizeof(m_hGpus));
}

CNVAPIEmulatorDisplay::~CNVAPIEmulatorDisplay()
{
}

int CNVAPIEmulatorDisplay::Init(const char* lpFilePath, int nSection)
{
    return Init(CEmulatorDescriptionFile(lpFilePath), nSection);
}

// Loads one display. The result depends on the name alone: a section without one counts as not
// loaded, whereas an empty GPU list is accepted.
int CNVAPIEmulatorDisplay::Init(const CEmulatorDescriptionFile& file, int nSection)
{
    CString strSection = CEmulatorDescriptionFile::Name("DISPLAY%d", nSection);
    m_strName = file.ReadString(strSection, "Name");
    file.ReadDec(strSection, "DriverVersion", m_dwDriverVersion);

    DWORD numbers[MAX_GPUS];
    // The list holds positions of GPU sections: "0,2" becomes the handles base + 0 and base + 2,
    // the same ones GetPhysicalGPUHandles gives out.
    m_dwGpuCount = file.ReadNumberList(strSection, "GPU", numbers, MAX_GPUS);
    // A number outside the handle range gives a handle that names no GPU.
    for (DWORD i = 0; i < m_dwGpuCount; i++)
        m_hGpus[i] = (NvPhysicalGpuHandle__*)(UINT_PTR)(NVAPI_EMULATOR_GPU_HANDLE_BASE + numbers[i]);
    return !m_strName.IsEmpty();
}

NvPhysicalGpuHandle__* CNVAPIEmulatorDisplay::GetGpuHandle(DWORD dwIndex) const
{
    // Bounded by the count and not by the array, since entries past the count may be left from an
    // earlier Init.
    return dwIndex < m_dwGpuCount ? m_hGpus[dwIndex] : nullptr;
}

// Each key is written only when its query succeeds, and the result is still 1; just a missing
// pNvApi gives 0.
int CNVAPIEmulatorDisplay::Build(CNVAPIInterface* pNvApi, NvDisplayHandle__* hDisplay, const char* lpFilePath,
                                 int nSection, NvPhysicalGpuHandle__* const* phGpus, DWORD dwGpuCount)
{
    if (!pNvApi)
        return 0;
    CEmulatorDescriptionFile file(lpFilePath);
    CString strSection = CEmulatorDescriptionFile::Name("DISPLAY%d", nSection);

    char szName[NVAPI_SHORT_STRING_MAX] = {0};
    if (pNvApi->GetAssociatedNvidiaDisplayName(hDisplay, szName) == NVAPI_OK)
    {
        // The name comes from the driver, so the terminator is enforced before it is used as a
        // string.
        szName[NVAPI_SHORT_STRING_MAX - 1] = '\0';
        file.WriteString(strSection, "Name", szName);
    }

    NV_DISPLAY_DRIVER_VERSION version;
    // NVAPI records carry a version word that the driver checks, so the record has to be prepared
    // before the call.
    NvApiPrepareRecord(version, NV_DISPLAY_DRIVER_VERSION_VER);
    if (pNvApi->GetDisplayDriverVersion(hDisplay, &version) == NVAPI_OK)
        file.WriteDec(strSection, "DriverVersion", version.drvVersion);

    NvPhysicalGpuHandle__* hDisplayGpus[NVAPI_MAX_PHYSICAL_GPUS];
    memset(hDisplayGpus, 0, sizeof(hDisplayGpus));
    DWORD dwCount = 0;
    if (pNvApi->GetPhysicalGPUFromDisplay(hDisplay, hDisplayGpus, &dwCount) == NVAPI_OK)
    {
        if (dwCount > NVAPI_MAX_PHYSICAL_GPUS)
            dwCount = NVAPI_MAX_PHYSICAL_GPUS;
        CString strList;
        for (DWORD i = 0; i < dwCount; i++)
        {
            // A driver's handle means nothing in a later run, so its position in phGpus is stored
            // instead. Matches at 0 and 2 give "0,2"; a handle that is not in phGpus is left out.
            for (DWORD n = 0; n < dwGpuCount; n++)
            {
                if (phGpus[n] == hDisplayGpus[i])
                {
                    if (!strList.IsEmpty())
                        strList += ",";
                    strList.AppendFormat("%u", (unsigned)n);
                    break;
                }
            }
        }
        if (!strList.IsEmpty())
            file.WriteString(strSection, "GPU", strList);
    }
    return 1;
}
