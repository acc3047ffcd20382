// CATIADLInterface: the binding of the AMD Display Library (ADL). It loads
// "atiadlxx.dll", else "atiadlxy.dll", from the Windows system folder, looks up the 77
// entry points of ATIADLInterfaceEntryPoints.h by name and offers one member per entry
// point, named and typed like it, that returns ADL's status unchanged (0 success,
// negative failure). A member whose entry point is missing answers
// ADL_ERR_NOT_SUPPORTED (-8). Records pass through untouched: a host that calls the
// three Overdrive 8 record members itself hands the driver its own buffer, which should
// have the room of the full driver record (ADLOD8DriverRecord, 77 entries), as the
// library's own calls do.
//
// While an initialised CATIADLEmulator is attached, the adapter, display and Overdrive
// members are answered by the emulator, the context members succeed without any call,
// and the driver registry members still go to the driver (see the kinds in
// ATIADLInterfaceEntryPoints.h). The emulator is not owned.
#pragma once

#include <windows.h>

#include "ATIADLInterfaceEntryPoints.h"
#include "GpuHalApi.h"

class CATIADLEmulator;

class GPUHAL_API CATIADLInterface
{
public:
    CATIADLInterface();
    virtual ~CATIADLInterface();

    // Binds the library; 1 on success. With an initialised emulator attached it answers
    // 1 at once and loads nothing. Fails (and stays unloaded) without a library or
    // without ADL_Main_Control_Create and ADL_Main_Control_Destroy.
    int Init();
    // Frees the library and forgets every entry point; the emulator stays attached.
    void Uninit();
    // 1 with an initialised emulator attached or a library loaded.
    int IsInitialized();

    void SetEmulator(CATIADLEmulator* pEmulator);
    CATIADLEmulator* GetEmulator();

    // 1 when all four X2 clock entry points are bound (the emulator is not consulted).
    int ADL2_OverdriveN_IsClockControlX2Supported();

#define ADL_INTERFACE_DECLARE_MEMBER(kind, name, params, args) int name params;
    ADL_INTERFACE_ENTRY_POINTS(ADL_INTERFACE_DECLARE_MEMBER)
#undef ADL_INTERFACE_DECLARE_MEMBER

private:
    CATIADLInterface(const CATIADLInterface&) = delete;
    CATIADLInterface& operator=(const CATIADLInterface&) = delete;

    int IsEmulated();

    HMODULE m_hModule;
    void* m_pEntryPoints[ADL_EP_COUNT];  // in binding order; NULL when missing
    CATIADLEmulator* m_pEmulator;
};
