/*
 * Generates the bodies of a scripted GPU object: a call goes into m_calls as text and is then
 * answered from m_numbers or m_strings, both keyed by the bare member name. One macro body serves
 * the two member lists expanded below, and three members are written by hand. A test fills the
 * maps before the call it wants answered.
 */
#include "RecordingGpu.h"

#include <algorithm>

CRecordingGpu::CRecordingGpu(const char* lpName, const char* lpModel)
    : m_strName(lpName), m_strModel(lpModel), m_bHasLocation(0), m_bBus(0), m_bDevice(0), m_bFunction(0)
{
}

CRecordingGpu::~CRecordingGpu()
{
}

// args arrives with its own parentheses, so "Record args" expands to a full call: SetClocks runs
// Record("SetClocks", a1, a2, a3). The return also compiles for void members, because Answer<void>
// is itself void.
#define RECORDING_GPU_BODY(R, name, params, args) \
    R CRecordingGpu::name params \
    { \
        Record args; \
        return Answer<R>(#name); \
    }

#define RECORDING_GPU_B0(R, name) RECORDING_GPU_BODY(R, name, (), (#name))
#define RECORDING_GPU_B1(R, name, T1) RECORDING_GPU_BODY(R, name, (T1 a1), (#name, a1))
#define RECORDING_GPU_B2(R, name, T1, T2) RECORDING_GPU_BODY(R, name, (T1 a1, T2 a2), (#name, a1, a2))
#define RECORDING_GPU_B3(R, name, T1, T2, T3) \
    RECORDING_GPU_BODY(R, name, (T1 a1, T2 a2, T3 a3), (#name, a1, a2, a3))
#define RECORDING_GPU_B4(R, name, T1, T2, T3, T4) \
    RECORDING_GPU_BODY(R, name, (T1 a1, T2 a2, T3 a3, T4 a4), (#name, a1, a2, a3, a4))
#define RECORDING_GPU_B5(R, name, T1, T2, T3, T4, T5) \
    RECORDING_GPU_BODY(R, name, (T1 a1, T2 a2, T3 a3, T4 a4, T5 a5), (#name, a1, a2, a3, a4, a5))

HAL_FORWARD_VIRTUAL(RECORDING_GPU_B0, RECORDING_GPU_B1, RECORDING_GPU_B2, RECORDING_GPU_B3, RECORDING_GPU_B4,
                    RECORDING_GPU_B5)
RECORDING_GPU_EXTRA(RECORDING_GPU_B0, RECORDING_GPU_B1, RECORDING_GPU_B2, RECORDING_GPU_B3, RECORDING_GPU_B4)

int CRecordingGpu::I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn,
                                   DWORD dwInLength)
{
    Record("I2CWriteAndRead", bBus, bAddress, pOut, dwOutLength, pIn, dwInLength);
    return Answer<int>("I2CWriteAndRead");
}

int CRecordingGpu::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    // Logged without its pointers, so the text is "GetLocation()" for any caller.
    Record("GetLocation");
    if (!m_bHasLocation)
        return 0;
    if (pBus)
        *pBus = m_bBus;
    if (pDevice)
        *pDevice = m_bDevice;
    if (pFunction)
        *pFunction = m_bFunction;
    return 1;
}

int CRecordingGpu::IsSimilarGpu(CHALImplementation* pImplementation)
{
    Record("IsSimilarGpu", pImplementation);
    // The cast gives null for a null pointer or another GPU class, and the answer is then 0.
    CRecordingGpu* pOther = dynamic_cast<CRecordingGpu*>(pImplementation);
    return pOther && pOther->m_strModel == m_strModel;
}

void CRecordingGpu::SetAnswer(const char* lpName, double value)
{
    m_numbers[lpName] = value;
}

void CRecordingGpu::SetText(const char* lpName, const char* lpText)
{
    m_strings[lpName] = lpText;
}

void CRecordingGpu::SetLocation(BYTE bBus, BYTE bDevice, BYTE bFunction)
{
    m_bHasLocation = 1;
    m_bBus = bBus;
    m_bDevice = bDevice;
    m_bFunction = bFunction;
}

int CRecordingGpu::CountCalls(const char* lpName) const
{
    // The parenthesis ends the name, so counting GetFanSpeed does not take in
    // GetFanSpeedRPM(0,...).
    std::string strPrefix = std::string(lpName) + "(";
    return (int)std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& strCall) {
        return strCall.compare(0, strPrefix.size(), strPrefix) == 0;
    });
}

void CRecordingGpu::ClearCalls()
{
    m_calls.clear();
}

double CRecordingGpu::Number(const char* lpName) const
{
    // find leaves the map unchanged, where operator[] would add an entry and not compile in a
    // const method.
    auto it = m_numbers.find(lpName);
    return it == m_numbers.end() ? 0.0 : it->second;
}
