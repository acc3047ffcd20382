// CChildChipCandidates: the chip driver classes that a GPU object's child detection
// tries, in their fixed order - 22 regulator classes for every regulator target (the
// generic regulator driver follows them as the fallback) and 15 sensor classes for
// every sensor target - and the pause between two detection attempts.
//
// Each entry creates a candidate and runs its detection, the non-virtual Init of the
// concrete class. A chip class that is not part of the library yet leaves its place
// empty; the order of the others does not change.
//
// Both tables and the pause can be replaced (SetVRMCandidates, SetSensorCandidates,
// SetPause): the detection's own tests use this to try candidates of their own.
#pragma once

#include <windows.h>

class CHALVRMImplementation;
class CHALSensorImplementation;

typedef CHALVRMImplementation* (*PFN_CREATE_VRM_CANDIDATE)();
typedef int (*PFN_INIT_VRM_CANDIDATE)(CHALVRMImplementation* pCandidate);
typedef CHALSensorImplementation* (*PFN_CREATE_SENSOR_CANDIDATE)();
typedef int (*PFN_INIT_SENSOR_CANDIDATE)(CHALSensorImplementation* pCandidate);
typedef void (*PFN_DETECTION_PAUSE)(DWORD dwMilliseconds);

typedef struct VRM_CANDIDATE
{
    const char* lpClassName;
    PFN_CREATE_VRM_CANDIDATE pfnCreate;
    PFN_INIT_VRM_CANDIDATE pfnInit;
} VRM_CANDIDATE;

typedef struct SENSOR_CANDIDATE
{
    const char* lpClassName;
    PFN_CREATE_SENSOR_CANDIDATE pfnCreate;
    PFN_INIT_SENSOR_CANDIDATE pfnInit;
} SENSOR_CANDIDATE;

// An entry for chip class T (which has a default constructor and a non-virtual Init).
template <class T>
CHALVRMImplementation* CreateVRMCandidate()
{
    return new T;
}

template <class T>
int InitVRMCandidate(CHALVRMImplementation* pCandidate)
{
    return static_cast<T*>(pCandidate)->Init();
}

template <class T>
CHALSensorImplementation* CreateSensorCandidate()
{
    return new T;
}

template <class T>
int InitSensorCandidate(CHALSensorImplementation* pCandidate)
{
    return static_cast<T*>(pCandidate)->Init();
}

#define VRM_CANDIDATE_ENTRY(cls) {#cls, &CreateVRMCandidate<cls>, &InitVRMCandidate<cls>}
#define SENSOR_CANDIDATE_ENTRY(cls) {#cls, &CreateSensorCandidate<cls>, &InitSensorCandidate<cls>}

// Pause after a detection attempt in which some candidate had a filter.
#define CHILD_DETECTION_PAUSE_MS 1

class CChildChipCandidates
{
public:
    // The regulator candidates in detection order and their number.
    static const VRM_CANDIDATE* GetVRMCandidates(DWORD& dwCount);
    // The sensor candidates in detection order and their number.
    static const SENSOR_CANDIDATE* GetSensorCandidates(DWORD& dwCount);

    // Replace a table (not copied: it must outlive its use); NULL restores the library's.
    static void SetVRMCandidates(const VRM_CANDIDATE* pCandidates, DWORD dwCount);
    static void SetSensorCandidates(const SENSOR_CANDIDATE* pCandidates, DWORD dwCount);

    // The pause between attempts (Sleep); NULL restores it. Returns the previous one.
    static void Pause(DWORD dwMilliseconds);
    static PFN_DETECTION_PAUSE SetPause(PFN_DETECTION_PAUSE pfnPause);
};
