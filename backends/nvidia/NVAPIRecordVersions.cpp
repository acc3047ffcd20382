/*
 * Remembers, per GPU and record, which of two version words was accepted. GetAlternative gives the
 * second word to try, Remember stores the outcome and Find returns it later, both keyed by GPU
 * handle and first word. Entries fill a fixed array from the front, with m_dwCount marking the
 * end.
 */
#include "NVAPIRecordVersions.h"

#include <cstring>

namespace
{
// The records known under two version words (see NvApiCoolerRecords.h for why).
const struct
{
    DWORD dwFirst;
    DWORD dwAlternative;
} g_alternativeVersions[] = {
    {NV_GPU_GETCOOLER_SETTINGS_VER, NV_GPU_GETCOOLER_SETTINGS_VER_ALT},
    {NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER_ALT},
};
}  // namespace

CNVAPIRecordVersions::CNVAPIRecordVersions()
{
    Forget();
}

void CNVAPIRecordVersions::Forget()
{
    memset(m_entries, 0, sizeof(m_entries));
    m_dwCount = 0;
}

DWORD CNVAPIRecordVersions::GetAlternative(DWORD dwFirst)
{
    for (const auto& forms : g_alternativeVersions)
        if (forms.dwFirst == dwFirst)
            return forms.dwAlternative;
    return 0;
}

DWORD CNVAPIRecordVersions::Find(NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, DWORD dwFirst) const
{
    for (DWORD i = 0; i < m_dwCount; i++)
    {
        const ENTRY& entry = m_entries[i];
        // A differing driver version ends the search with 0, since Remember keeps one entry per
        // GPU and word.
        if (entry.hGpu == hGpu && entry.dwFirst == dwFirst)
            return entry.dwDriverVersion == dwDriverVersion ? entry.dwAccepted : 0;
    }
    return 0;
}

void CNVAPIRecordVersions::Remember(NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, DWORD dwFirst,
                                    DWORD dwAccepted)
{
    ENTRY* pEntry = NULL;
    for (DWORD i = 0; i < m_dwCount && !pEntry; i++)
        if (m_entries[i].hGpu == hGpu && m_entries[i].dwFirst == dwFirst)
            pEntry = &m_entries[i];
    if (!pEntry)
    {
        // When the table is full a new pair is dropped, so Find keeps answering 0 for it.
        if (m_dwCount >= MAX_ENTRIES)
            return;
        pEntry = &m_entries[m_dwCount++];
    }
    pEntry->hGpu = hGpu;
    pEntry->dwFirst = dwFirst;
    pEntry->dwDriverVersion = dwDriverVersion;
    pEntry->dwAccepted = dwAccepted;
}
