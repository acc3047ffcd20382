// CNVAPIRecordVersions: for the driver records that are known under two version words,
// the word the driver accepted, per GPU and per record. The record is sent first under
// its usual word and, when the driver answers NVAPI_INCOMPATIBLE_STRUCT_VERSION, once
// more under the other one (Send); the word accepted is remembered for the GPU and used
// alone from then on. What was learnt under one driver version counts for nothing under
// another; the wrapper forgets everything at Uninit.
#pragma once

#include <windows.h>

#include "NVAPIWrapperState.h"
#include "nvapi/NvApi.h"

class CNVAPIRecordVersions
{
public:
    CNVAPIRecordVersions();

    void Forget();

    // The other version word of a record first sent as dwFirst; 0 when it has none.
    static DWORD GetAlternative(DWORD dwFirst);

    // Sends a record to hGpu through send(dwVersionWord), which prepares the record under
    // that word and returns the driver's status: under the word remembered for the GPU
    // when there is one, else under dwFirst and, on NVAPI_INCOMPATIBLE_STRUCT_VERSION,
    // once more under its alternative. Any other answer is returned as it is.
    template <class TSend>
    _NvAPI_Status Send(NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, DWORD dwFirst, TSend send)
    {
        const DWORD dwKnown = Find(hGpu, dwDriverVersion, dwFirst);
        DWORD dwVersionWord = dwKnown ? dwKnown : dwFirst;
        _NvAPI_Status status = send(dwVersionWord);
        const DWORD dwAlternative = GetAlternative(dwFirst);
        if (status == NVAPI_INCOMPATIBLE_STRUCT_VERSION && !dwKnown && dwAlternative)
        {
            dwVersionWord = dwAlternative;
            status = send(dwVersionWord);
        }
        if (status == NVAPI_OK && dwAlternative)
            Remember(hGpu, dwDriverVersion, dwFirst, dwVersionWord);
        return status;
    }

private:
    // The word hGpu accepted under dwDriverVersion for the record first sent as dwFirst;
    // 0 when none is known.
    DWORD Find(NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, DWORD dwFirst) const;
    void Remember(NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, DWORD dwFirst, DWORD dwAccepted);

    struct ENTRY
    {
        NvPhysicalGpuHandle__* hGpu;
        DWORD dwFirst;
        DWORD dwDriverVersion;
        DWORD dwAccepted;
    };
    // Two records for every GPU the wrapper's table holds; beyond that nothing is
    // remembered and each call is sent as for a GPU met for the first time.
    static const DWORD MAX_ENTRIES = 2 * NVAPI_WRAPPER_MAX_GPUS;

    ENTRY m_entries[MAX_ENTRIES];
    DWORD m_dwCount;
};
