// Control interface of the fake atipdlxx.dll. The fake keeps its state in the module
// itself, so a test keeps the fake loaded (by the same path the code under test loads)
// for as long as it scripts and inspects it.
//
// Display devices are described per display index: GetAdapterID answers the scripted
// status and id (an unscripted index fails), EnumPhysicalAdapters answers the scripted
// records in order and fails past the last one, GetMVPUStatus answers the scripted
// status record. WriteAndReadI2CEx logs each call, copies the scripted read data into a
// read's buffer and answers the scripted status. Ati_ExtEscapeA and Ati_ExtEscapeExA
// (the driver's private escapes) are answered by the test's escape handler (-1 without
// one); Ati_ExtEscapeA passes a NULL location.
#pragma once

#include <windows.h>

#include "pdl/AtiPdlRecords.h"

#define FAKEPDL_MAX_DISPLAYS 128
#define FAKEPDL_MAX_PHYSICAL_ADAPTERS 24
#define FAKEPDL_MAX_I2C_DATA 64

enum FAKEPDL_ENTRY_POINT
{
    FAKEPDL_EP_GET_ADAPTER_ID,
    FAKEPDL_EP_ENUM_PHYSICAL_ADAPTERS,
    FAKEPDL_EP_GET_MVPU_STATUS,
    FAKEPDL_EP_WRITE_AND_READ_I2C_EX,
    FAKEPDL_EP_EXT_ESCAPE_A,
    FAKEPDL_EP_EXT_ESCAPE_EX_A,
    FAKEPDL_EP_COUNT
};

// The last WriteAndReadI2CEx call as the fake saw it.
typedef struct FAKEPDL_I2C_CALL
{
    DWORD dwDisplayIndex;
    ATI_I2C record;                   // the record as passed
    ATIDL_PCI_LOCATION* pLocation;    // the location pointer as passed
    BYTE data[FAKEPDL_MAX_I2C_DATA];  // the buffer's first bytes on entry
} FAKEPDL_I2C_CALL;

typedef void (*PFN_FAKEPDL_RESET)();
typedef void (*PFN_FAKEPDL_SET_ADAPTER_ID)(DWORD dwDisplayIndex, LONG nStatus, DWORD dwAdapterId);
typedef void (*PFN_FAKEPDL_ADD_PHYSICAL_ADAPTER)(DWORD dwDisplayIndex, DWORD dwBus, DWORD dwDevice, DWORD dwFunction);
typedef void (*PFN_FAKEPDL_SET_MVPU_STATUS)(DWORD dwDisplayIndex, LONG nStatus, const ATIDL_MVPU_STATUS* pStatus);
typedef void (*PFN_FAKEPDL_SET_I2C)(LONG nStatus, const BYTE* pReadData, DWORD cbReadData);
typedef DWORD (*PFN_FAKEPDL_GET_CALL_COUNT)(DWORD dwEntryPoint);
typedef int (*PFN_FAKEPDL_GET_LAST_I2C_CALL)(FAKEPDL_I2C_CALL* pCall);
// The size field of the last record passed to EnumPhysicalAdapters / GetMVPUStatus, and
// the location pointer passed to GetMVPUStatus.
typedef DWORD (*PFN_FAKEPDL_GET_LAST_RECORD_SIZE)(DWORD dwEntryPoint);
typedef void* (*PFN_FAKEPDL_GET_LAST_MVPU_LOCATION)();

// A test's answer to a private escape: the raw driver result.
typedef int (*PFN_FAKEPDL_ESCAPE_HANDLER)(void* pContext, const char* pszDevice, int cbInput, const void* pInput,
                                          int cbOutput, void* pOutput, const ATI_ESCAPE_LOCATION* pLocation);
typedef void (*PFN_FAKEPDL_SET_ESCAPE_HANDLER)(PFN_FAKEPDL_ESCAPE_HANDLER pfnHandler, void* pContext);
