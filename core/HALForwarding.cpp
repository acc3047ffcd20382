// CHAL: the members that forward unchanged to the selected GPU object or to the GPU
// object at a given index. The rows are in HALForwardingTable.h.
#include "HAL.h"

#include "HALForwardingTable.h"

// The empty answer of every result type: 0, NULL, "", 0.0f, or nothing for void.
template <class R>
static R NoGpu()
{
    return R();
}

#define HAL_FORWARD_BODY(R, name, params, args) \
    R CHAL::name params \
    { \
        CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU); \
        return pGpu ? pGpu->name args : NoGpu<R>(); \
    }

#define HAL_F0(R, name) HAL_FORWARD_BODY(R, name, (), ())
#define HAL_F1(R, name, T1) HAL_FORWARD_BODY(R, name, (T1 a1), (a1))
#define HAL_F2(R, name, T1, T2) HAL_FORWARD_BODY(R, name, (T1 a1, T2 a2), (a1, a2))
#define HAL_F3(R, name, T1, T2, T3) HAL_FORWARD_BODY(R, name, (T1 a1, T2 a2, T3 a3), (a1, a2, a3))
#define HAL_F4(R, name, T1, T2, T3, T4) \
    HAL_FORWARD_BODY(R, name, (T1 a1, T2 a2, T3 a3, T4 a4), (a1, a2, a3, a4))
#define HAL_F5(R, name, T1, T2, T3, T4, T5) \
    HAL_FORWARD_BODY(R, name, (T1 a1, T2 a2, T3 a3, T4 a4, T5 a5), (a1, a2, a3, a4, a5))

HAL_FORWARD_VIRTUAL(HAL_F0, HAL_F1, HAL_F2, HAL_F3, HAL_F4, HAL_F5)
HAL_FORWARD_BASE(HAL_F0, HAL_F1, HAL_F2)
HAL_FORWARD_MONITORING(HAL_F0, HAL_F1)

#define HAL_INDEXED_BODY(R, name, params, args) \
    R CHAL::name params \
    { \
        CHALImplementation* pGpu = GetGpu(dwGpu); \
        return pGpu ? pGpu->name args : NoGpu<R>(); \
    }

#define HAL_I0(R, name) HAL_INDEXED_BODY(R, name, (DWORD dwGpu), ())
#define HAL_I1(R, name, T1) HAL_INDEXED_BODY(R, name, (DWORD dwGpu, T1 a1), (a1))
#define HAL_I2(R, name, T1, T2) HAL_INDEXED_BODY(R, name, (DWORD dwGpu, T1 a1, T2 a2), (a1, a2))
#define HAL_I5(R, name, T1, T2, T3, T4, T5) \
    HAL_INDEXED_BODY(R, name, (DWORD dwGpu, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5), (a1, a2, a3, a4, a5))

HAL_FORWARD_INDEXED(HAL_I0, HAL_I1, HAL_I2, HAL_I5)

CString CHAL::GetHardwareString(DWORD dwGpu, int bLocation)
{
    CHALImplementation* pGpu = GetGpu(dwGpu);
    return pGpu ? pGpu->GetCachedHardwareString(bLocation) : CString("");
}
