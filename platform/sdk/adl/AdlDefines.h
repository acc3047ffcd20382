// Basic definitions of the AMD Display Library: status codes, the context handle of the
// ADL2 calls, the allocation callback and the record limits this library relies on.
#pragma once

// Status of every ADL call: 0 success, negative a failure.
#define ADL_OK 0
#define ADL_ERR (-1)
#define ADL_ERR_NOT_INIT (-2)
#define ADL_ERR_INVALID_PARAM (-3)
#define ADL_ERR_INVALID_PARAM_SIZE (-4)
#define ADL_ERR_NOT_SUPPORTED (-8)

#define ADL_MAX_PATH 256
#define ADL_MAX_MVPU_ADAPTERS 4

// Fan speed value types and flags
#define ADL_DL_FANCTRL_SPEED_TYPE_PERCENT 1
#define ADL_DL_FANCTRL_SPEED_TYPE_RPM 2
#define ADL_DL_FANCTRL_FLAG_USER_DEFINED_SPEED 1

// I2C actions. Every read is sent as a read with a repeated start (3): the register
// address is written and the data read back in one transfer. (The plain read action,
// which the library never sends, is 1.)
#define ADL_DL_I2C_ACTIONWRITE 2
#define ADL_DL_I2C_ACTIONREAD_REPEATEDSTART 3

// Overdrive N record modes
#define ADL_ODN_MODE_CURRENT 0
#define ADL_ODN_MODE_DEFAULT 1
#define ADL_ODN_MODE_MANUAL 3

// Overdrive 8 settings table and sensor log sizes
#define ADL_OD8_COUNT 39
#define ADL_PMLOG_MAX_SENSORS 256

// The context of the ADL2 calls.
typedef void* ADL_CONTEXT_HANDLE;

// ADL allocates every list it returns through this callback of the caller.
typedef void*(__stdcall* ADL_MAIN_MALLOC_CALLBACK)(int iSize);
