// CATIPDLWrapper: lists the machine's AMD display devices through atipdlxx.dll with their
// physical adapters and multi-GPU status, finds a GPU by PCI location and carries I2C
// transfers to it. Offered to the host; the library itself does not use it.
#pragma once

#include <windows.h>

#include "ATIPDLInterface.h"
#include "GpuHalApi.h"

static_assert(sizeof(DISPLAY_DEVICEA) == 424, "display device record");

#define ATIPDL_MAX_DEVICES 64
#define ATIPDL_MAX_PHYSICAL_ADAPTERS 16

// One listed display device.
typedef struct ATIPDL_DEVICE
{
    DISPLAY_DEVICEA displayDevice;  // as EnumDisplayDevicesA filled it
    DWORD dwDisplayIndex;           // the EnumDisplayDevicesA index, also the ATIDL index
    DWORD dwAdapterId;
    ATIDL_PHYSICAL_ADAPTER aPhysicalAdapters[ATIPDL_MAX_PHYSICAL_ADAPTERS];
    DWORD dwPhysicalAdapterCount;
    ATIDL_MVPU_STATUS mvpuStatus;
} ATIPDL_DEVICE;

// A GPU found by Find. pLocation points at its location inside a listed multi-GPU status
// record (valid until the next Init or Uninit), or is NULL when the GPU was found through
// a physical adapter record.
typedef struct ATIPDL_GPU
{
    DWORD dwDisplayIndex;
    ATIDL_PCI_LOCATION* pLocation;
} ATIPDL_GPU;

class GPUHAL_API CATIPDLWrapper
{
public:
    CATIPDLWrapper();
    virtual ~CATIPDLWrapper();

    // Lists the AMD display devices; 1 when at least one was listed.
    int Init();
    void Uninit();
    int IsInitialized();
    DWORD GetDeviceCount();
    // The listed device at dwIndex (below GetDeviceCount), else NULL.
    const ATIPDL_DEVICE* GetDevice(DWORD dwIndex);

    // 1 and *pGpu filled when a listed GPU sits at bus:device.function; 0 otherwise (or
    // when pGpu is NULL), *pGpu untouched.
    int Find(BYTE bus, BYTE device, BYTE function, ATIPDL_GPU* pGpu);

    // One I2C transfer of dwLength bytes at the 7-bit address and register; the library's
    // status (0 = success). A NULL GPU, an address above 0x7F or a NULL buffer with a
    // nonzero length answers ATIDL_STATUS_NOT_BOUND without a call.
    int I2CRead(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);
    int I2CWrite(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);

private:
    CATIPDLWrapper(const CATIPDLWrapper&) = delete;
    CATIPDLWrapper& operator=(const CATIPDLWrapper&) = delete;

    int I2CTransfer(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength, int bRead);

    CATIPDLInterface m_interface;
    ATIPDL_DEVICE m_devices[ATIPDL_MAX_DEVICES];
    DWORD m_dwDeviceCount;
    int m_bInitialized;
};
