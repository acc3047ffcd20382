// CNVAPIEmulatorDisplay: one emulated NVIDIA display, section "DISPLAY%d" of the
// emulator description file.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "nvapi/NvApi.h"

class CEmulatorDescriptionFile;
class CNVAPIInterface;

class GPUHAL_API CNVAPIEmulatorDisplay
{
public:
    enum
    {
        MAX_GPUS = NVAPI_MAX_PHYSICAL_GPUS  // GPUs one display lists
    };

    CNVAPIEmulatorDisplay();
    virtual ~CNVAPIEmulatorDisplay();

    // Reads section "DISPLAY<nSection>"; the display exists when its name is not empty.
    int Init(const char* lpFilePath, int nSection);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nSection);

    // Records the display from the driver into section "DISPLAY<nSection>". phGpus holds
    // the recorded GPUs in section order, so that the display's GPUs are written as
    // their section numbers.
    static int Build(CNVAPIInterface* pNvApi, NvDisplayHandle__* hDisplay, const char* lpFilePath, int nSection,
                     NvPhysicalGpuHandle__* const* phGpus, DWORD dwGpuCount);

    const char* GetName() const { return m_strName; }
    DWORD GetDriverVersion() const { return m_dwDriverVersion; }
    DWORD GetGpuCount() const { return m_dwGpuCount; }
    NvPhysicalGpuHandle__* GetGpuHandle(DWORD dwIndex) const;

protected:
    CString m_strName;
    DWORD m_dwDriverVersion;
    DWORD m_dwGpuCount;
    NvPhysicalGpuHandle__* m_hGpus[MAX_GPUS];
};
