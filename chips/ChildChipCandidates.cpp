/*
 * Supplies child detection with the ordered lists of chip driver classes to try, and with the wait
 * between attempts. Each list has a built-in table closed by a null entry, plus an optional
 * replacement held in file-level pointers. A getter hands out the replacement while one is set and
 * otherwise counts and returns the built-in table. This state is shared by the whole process, so a
 * replaced table or pause reaches each later caller until it is set back.
 */
#include "ChildChipCandidates.h"

#include "HALSensorImplementation.h"
#include "HALVRMImplementation.h"
#include "HALVRMImplementationCHL8266.h"
#include "HALVRMImplementationCHL8318.h"
#include "HALVRMImplementationIR3567B.h"
#include "HALVRMImplementationIR3595A.h"
#include "HALVRMImplementationMP2888A.h"
#include "HALVRMImplementationMP29816A.h"
#include "HALVRMImplementationMP2988.h"
#include "HALVRMImplementationNCP81022.h"
#include "HALVRMImplementationUP1816.h"
#include "HALVRMImplementationUP6208.h"
#include "HALVRMImplementationUP6218.h"
#include "HALVRMImplementationUP6262.h"
#include "HALVRMImplementationUP9512.h"
#include "HALVRMImplementationCHL8214.h"
#include "HALVRMImplementationCHL8228.h"
#include "HALVRMImplementationL6788A.h"
#include "HALVRMImplementationNCP4206.h"
#include "HALVRMImplementationUP1637.h"
#include "HALVRMImplementationUP6204.h"
#include "HALVRMImplementationUP6266.h"
#include "HALVRMImplementationVT1165.h"
#include "HALVRMImplementationVT1556.h"
#include "sensors/HALSensorImplementationCHL.h"
#include "sensors/HALSensorImplementationICX.h"
#include "sensors/HALSensorImplementationIR.h"
#include "sensors/HALSensorImplementationLM96163.h"
#include "sensors/HALSensorImplementationMP.h"
#include "sensors/HALSensorImplementationNCT.h"
#include "sensors/HALSensorImplementationVT1556.h"

namespace
{

// Regulator classes, in detection order. Every chip class has its place here; a place
// whose class is not part of the library yet stays a comment.
const VRM_CANDIDATE g_vrmCandidates[] = {
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP6208),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP6218),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP6262),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP1816),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP6266),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP1637),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP9512),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationL6788A),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationUP6204),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationVT1165),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationVT1556),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationCHL8266),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationCHL8214),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationCHL8228),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationCHL8318),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationNCP4206),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationNCP81022),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationIR3567B),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationIR3595A),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationMP2888A),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationMP2988),
    VRM_CANDIDATE_ENTRY(CHALVRMImplementationMP29816A),
    {NULL, NULL, NULL},  // end of the table
};

// Sensor classes, in detection order, kept the same way.
const SENSOR_CANDIDATE g_sensorCandidates[] = {
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationLM96163),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationNCT7718W),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationNCT7511Y),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationNCT7802Y),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationICX),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationICX2),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationIR3567B),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationIR3595A),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationMP2888A),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationMP29816A),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationCHL8214),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationCHL8228),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationCHL8266),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationCHL8318),
    SENSOR_CANDIDATE_ENTRY(CHALSensorImplementationVT1556),
    {NULL, NULL, NULL},  // end of the table
};

// Serves both tables, because both entry types have a pfnCreate. The count stops at the first
// entry whose pfnCreate is null and leaves that entry out, so the regulator table's 22 classes
// plus its terminator give 22. Without the terminator the loop would run past the array, and a
// null entry in the middle would hide the ones after it.
template <class T>
DWORD CountEntries(const T* pTable)
{
    DWORD dwCount = 0;
    while (pTable[dwCount].pfnCreate)
        dwCount++;
    return dwCount;
}

// Sleep uses the Windows API calling convention, which on 32-bit x86 differs from that of
// PFN_DETECTION_PAUSE, so its address cannot be stored directly and this wrapper stands in.
void SleepPause(DWORD dwMilliseconds)
{
    Sleep(dwMilliseconds);
}

// A null pointer means the built-in table is in use; the count beside it matters only while the
// pointer is set.
const VRM_CANDIDATE* g_pVRMCandidates = NULL;
DWORD g_dwVRMCandidateCount = 0;
const SENSOR_CANDIDATE* g_pSensorCandidates = NULL;
DWORD g_dwSensorCandidateCount = 0;
// Kept non-null: it starts at the default, and SetPause turns null into the default. Pause relies
// on this and calls through it without a check.
PFN_DETECTION_PAUSE g_pfnPause = &SleepPause;

}  // namespace

const VRM_CANDIDATE* CChildChipCandidates::GetVRMCandidates(DWORD& dwCount)
{
    // The pointer alone decides, not the count: a non-null replacement with count 0 gives an empty
    // list rather than the built-in table. A replacement needs no closing null entry, since its
    // count is passed on as given.
    if (g_pVRMCandidates)
    {
        dwCount = g_dwVRMCandidateCount;
        return g_pVRMCandidates;
    }
    dwCount = CountEntries(g_vrmCandidates);
    return g_vrmCandidates;
}

// Follows the same choice as the regulator getter but on separate state, so replacing one table
// leaves the other as it was.
const SENSOR_CANDIDATE* CChildChipCandidates::GetSensorCandidates(DWORD& dwCount)
{
    if (g_pSensorCandidates)
    {
        dwCount = g_dwSensorCandidateCount;
        return g_pSensorCandidates;
    }
    dwCount = CountEntries(g_sensorCandidates);
    return g_sensorCandidates;
}

void CChildChipCandidates::SetVRMCandidates(const VRM_CANDIDATE* pCandidates, DWORD dwCount)
{
    g_pVRMCandidates = pCandidates;
    // Null drops the caller's count too: (NULL, 5) stores 0, and the getter then returns to the
    // built-in table with its own count.
    g_dwVRMCandidateCount = pCandidates ? dwCount : 0;
}

void CChildChipCandidates::SetSensorCandidates(const SENSOR_CANDIDATE* pCandidates, DWORD dwCount)
{
    g_pSensorCandidates = pCandidates;
    g_dwSensorCandidateCount = pCandidates ? dwCount : 0;
}

void CChildChipCandidates::Pause(DWORD dwMilliseconds)
{
    g_pfnPause(dwMilliseconds);
}

// The previous function is handed back so that a caller can install its own pause and later
// restore what was there, even when calls are nested. The result is non-null, the default
// included.
PFN_DETECTION_PAUSE CChildChipCandidates::SetPause(PFN_DETECTION_PAUSE pfnPause)
{
    PFN_DETECTION_PAUSE pfnPrevious = g_pfnPause;
    g_pfnPause = pfnPause ? pfnPause : &SleepPause;
    return pfnPrevious;
}
