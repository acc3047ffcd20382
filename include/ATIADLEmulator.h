// CATIADLEmulator: fake AMD GPUs described by a text file. While it is initialised and
// attached to a CATIADLInterface, it answers the adapter and Overdrive 5 calls (clock
// levels, activity, thermal controllers, fans) in place of the driver (the ANSWERED
// entry points of ATIADLInterfaceEntryPoints.h) and refuses the REFUSED ones with
// ADL_ERR_INVALID_PARAM.
// Build records such a file from the real driver.
//
// An ADL adapter index is the position of an adapter in the adapter list; an adapter's
// GPU is the GPU at the same PCI location.
#pragma once

#include <windows.h>

#include "ATIADLEmulatorAdapter.h"
#include "ATIADLEmulatorGPU.h"
#include "ATIADLInterfaceEntryPoints.h"
#include "GpuHalApi.h"
#include "Mfc.h"

class CATIADLInterface;
class CEmulatorDescriptionFile;

class GPUHAL_API CATIADLEmulator
{
public:
    enum
    {
        MAX_BUILD_ADAPTERS = 256  // adapters Build believes a driver reports
    };

    CATIADLEmulator();
    virtual ~CATIADLEmulator();

    // Reads the GPUs and, when there is one, the adapters; nonzero when a GPU was read.
    int Init(const char* lpFilePath);
    int IsInitialized();

    int InitGPUs(const char* lpFilePath);
    int InitAdapters(const char* lpFilePath);
    void UninitGPUs();
    void UninitAdapters();

    // The adapter at an ADL adapter index, and its GPU; NULL when there is none.
    CATIADLEmulatorAdapter* GetAdapter(int nIndex);
    CATIADLEmulatorGPU* GetGpu(int nAdapterIndex);

    // Records the description file from the driver reached through pAdl; 0 when the
    // driver reports no adapter or its adapter records cannot be read.
    static int Build(CATIADLInterface* pAdl, const char* lpFilePath);

#define ADL_EMULATOR_DECLARE_ANSWERED(name, params) int name params;
#define ADL_EMULATOR_DECLARE_REFUSED(name, params) int name params;
#define ADL_EMULATOR_DECLARE_CONTEXT(name, params)
#define ADL_EMULATOR_DECLARE_DRIVER_ONLY(name, params)
#define ADL_EMULATOR_DECLARE_MEMBER(kind, name, params, args) ADL_EMULATOR_DECLARE_##kind(name, params)
    ADL_INTERFACE_ENTRY_POINTS(ADL_EMULATOR_DECLARE_MEMBER)
#undef ADL_EMULATOR_DECLARE_MEMBER
#undef ADL_EMULATOR_DECLARE_ANSWERED
#undef ADL_EMULATOR_DECLARE_REFUSED
#undef ADL_EMULATOR_DECLARE_CONTEXT
#undef ADL_EMULATOR_DECLARE_DRIVER_ONLY

protected:
    // The same from a description file that Init reads once for both lists.
    int InitGPUs(const CEmulatorDescriptionFile& file);
    int InitAdapters(const CEmulatorDescriptionFile& file);

    // ADL_OK with the GPU of an adapter index (and a thermal controller index below the
    // count); else the call's failure status.
    int FindGpu(int nAdapterIndex, CATIADLEmulatorGPU*& pGpu);
    int FindController(int nAdapterIndex, int nController, CATIADLEmulatorGPU*& pGpu);
    // The same with a caller's record that must not be NULL; on ADL_OK the answer runs with
    // the GPU (and the controller index) and the record.
    template <class TRecord, class TAnswer>
    int AnswerGpu(int nAdapterIndex, TRecord* pRecord, TAnswer answer);
    template <class TRecord, class TAnswer>
    int AnswerController(int nAdapterIndex, int nController, TRecord* pRecord, TAnswer answer);
    // Answers an adapter's stored value (as 0 or 1 for a flag).
    int AnswerAdapterValue(int nAdapterIndex, int* pValue, DWORD (CATIADLEmulatorAdapter::*pfnGet)() const,
                           bool bFlag);

    CList<CATIADLEmulatorGPU*, CATIADLEmulatorGPU*> m_gpus;
    CList<CATIADLEmulatorAdapter*, CATIADLEmulatorAdapter*> m_adapters;
    int m_bInitialized;

private:
    CATIADLEmulator(const CATIADLEmulator&) = delete;
    CATIADLEmulator& operator=(const CATIADLEmulator&) = delete;
};
