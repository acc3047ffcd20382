// CHAL's whole-system members: emulator recording, the regulators' default capture and
// the GPUs' accessibility state.
#include "HAL.h"

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"

namespace
{
// Runs a member on every GPU object, in list order.
void ForEachGpu(CHAL& hal, void (CHALImplementation::*pfnMember)())
{
    POSITION pos = hal.GetHeadPosition();
    while (pos)
    {
        // GetNext advances pos before the member runs; NULL entries in the list are passed over.
        CHALImplementation* pImplementation = hal.GetNext(pos);
        if (pImplementation)
            (pImplementation->*pfnMember)();
    }
}
}  // namespace

void CHAL::EnableEmulator(int bEnable)
{
    m_bEmulator = bEnable;
}

// Records each vendor library whose wrapper and emulator objects both exist; one successful
// recording is enough for 1, so the result does not tell which of the two succeeded.
int CHAL::BuildEmulator()
{
    int bRecorded = 0;
    if (m_pNVAPIWrapper && m_pNVAPIEmulator)
    {
        CString strPath = GetNVAPIEmulatorPath();
        if (m_pNVAPIEmulator->Build(m_pNVAPIWrapper->GetInterface(), strPath))
            bRecorded = 1;
    }
    if (m_pATIADLWrapper && m_pATIADLEmulator)
    {
        CString strPath = GetATIADLEmulatorPath();
        if (CATIADLEmulator::Build(m_pATIADLWrapper->GetInterface(), strPath))
            bRecorded = 1;
    }
    return bRecorded;
}

// Goes to each GPU object, as SaveAccessibilityState does, regardless of the selection.
void CHAL::CaptureGpuVoltageDefaults()
{
    ForEachGpu(*this, &CHALImplementation::CaptureGpuVoltageDefaults);
}

void CHAL::SaveAccessibilityState()
{
    ForEachGpu(*this, &CHALImplementation::SaveAccessibilityState);
}

// Reads the selected GPU only, though saving covers all of them; 0 also stands for no selected
// object.
int CHAL::GetAccessibilityState()
{
    CHALImplementation* pImplementation = GetGpu(HAL_SELECTED_GPU);
    return pImplementation ? pImplementation->GetAccessibilityState() : 0;
}
