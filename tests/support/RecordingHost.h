// CRecordingHost: the recording test host with CHAL's multi-GPU control groups in reach
// and a helper that appends recording GPUs to the GPU list (CHAL deletes them).
#pragma once

#include "RecordingGpu.h"
#include "TestHost.h"

class CRecordingHost : public CTestHost
{
public:
    using CHAL::m_dwMultiGpuClockControl;
    using CHAL::m_dwMultiGpuFanControl;
    using CHAL::m_dwMultiGpuVoltageControl;
    using CHAL::m_dwMultiGpuMemoryVoltageControl;
    using CHAL::m_dwMultiGpuAuxVoltageControl;
    using CHAL::m_dwMultiGpuAux2VoltageControl;
    using CHAL::m_dwMultiGpuPowerLimitControl;
    using CHAL::m_dwMultiGpuClockBoostControl;
    using CHAL::m_dwMultiGpuThermalLimitControl;
    using CHAL::m_pMultiGpuClockControlLock;
    using CHAL::m_pMultiGpuFanControlLock;
    using CHAL::m_pMultiGpuVoltageControlLock;
    using CHAL::m_pMultiGpuMemoryVoltageControlLock;
    using CHAL::m_pMultiGpuAuxVoltageControlLock;
    using CHAL::m_pMultiGpuAux2VoltageControlLock;
    using CHAL::m_pMultiGpuPowerLimitControlLock;
    using CHAL::m_pMultiGpuClockBoostControlLock;
    using CHAL::m_pMultiGpuThermalLimitControlLock;

    // A new recording GPU at the end of the list, located at (bus = list index, 0, 0).
    CRecordingGpu* AddGpu(const char* lpName = "gpu", const char* lpModel = "model")
    {
        CRecordingGpu* pGpu = new CRecordingGpu(lpName, lpModel);
        pGpu->SetHAL(this);
        pGpu->SetLocation((BYTE)GetCount(), 0, 0);
        AddTail(pGpu);
        return pGpu;
    }
};
