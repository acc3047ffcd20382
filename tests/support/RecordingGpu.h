// CRecordingGpu: a GPU object for facade tests that records every virtual call with its
// arguments ("SetClocks(1,2,3)") and answers from scripted values per member name.
//
//     CRecordingGpu* pGpu = new CRecordingGpu("gpu0", "modelA");
//     pGpu->SetAnswer("GetCoreClock", 1500000);
//     host.AddTail(pGpu);                   // CHAL deletes it
//     host.GetCoreClock();                  // 1500000, m_calls == {"GetCoreClock()"}
//
// Unscripted members answer 0 (or ""). Out-parameters are not written. IsSimilarGpu
// compares the model names of two recording GPUs; GetLocation answers the scripted
// location (or fails when none is set).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "HALImplementation.h"
#include "core/HALForwardingTable.h"

// The text of one recorded argument: pointers in hex, numbers in decimal.
template <class T>
std::string RecordingGpuArg(T value)
{
    if constexpr (std::is_pointer<T>::value)
    {
        char szText[32];
        snprintf(szText, sizeof(szText), "%p", (const void*)value);
        return szText;
    }
    else
    {
        return std::to_string((long long)value);
    }
}

// "Name(a,b,c)", as the recording GPU writes it.
template <class... Args>
std::string RecordingGpuCall(const char* lpName, Args... args)
{
    std::string strCall = lpName;
    strCall += "(";
    bool bFirst = true;
    ((strCall += (bFirst ? "" : ","), strCall += RecordingGpuArg(args), bFirst = false), ...);
    (void)bFirst;
    return strCall + ")";
}

// The other virtual operations the recording GPU records (besides the forwarded ones).
#define RECORDING_GPU_EXTRA(F0, F1, F2, F3, F4) \
    F0(CString, GetDeviceStr) \
    F1(CString, GetDriverStr, int) \
    F0(CString, GetCoreFamilyStr) \
    F0(int, IsSetDefaultClocksSupported) \
    F0(int, SetDefaultClocks) \
    F3(int, SetClocks, DWORD, DWORD, DWORD) \
    F2(void, SetClockBoost, LONG, LONG) \
    F1(void, SetPowerLimit, LONG) \
    F1(void, SetThermalLimit, LONG) \
    F4(int, SetFanSpeed, int, int, DWORD, int) \
    F1(int, IsAutoFanControlEnabled, int) \
    F1(int, IsFanControlSupported, int) \
    F0(int, VDDC_IsVoltageControlSupported) \
    F0(DWORD, VDDC_GetVoltage) \
    F0(DWORD, VDDC_GetDefaultVoltage) \
    F1(void, VDDC_SetVoltage, DWORD) \
    F0(int, VDDC_IsVoltageBoostControlSupported) \
    F0(LONG, VDDC_GetVoltageBoost) \
    F0(DWORD, VDDC_GetVoltageBoostUnits) \
    F0(LONG, VDDC_GetDefaultVoltageBoost) \
    F1(void, VDDC_SetVoltageBoost, LONG) \
    F0(int, VDDC_IsVoltageReportingSupported) \
    F0(DWORD, VDDC_GetCurrentVoltage) \
    F0(int, VDDC_IsRestoreDefaultsSupported) \
    F0(void, VDDC_RestoreDefaults) \
    F0(DWORD, VDDC_GetVoltageMin) \
    F0(DWORD, VDDC_GetVoltageMax) \
    F0(LONG, VDDC_GetVoltageBoostMin) \
    F0(LONG, VDDC_GetVoltageBoostMax) \
    F0(DWORD, GetTemperaturesCaps) \
    F1(DWORD, GetDevice, CDisplayDeviceManager*) \
    F0(DWORD, GetGpuHandle) \
    F0(int, IsUnifiedActivityMonitoring) \
    F1(void, SetTimestamp, DWORD) \
    F1(CString, GetHardwareString, int)

class CRecordingGpu : public CHALImplementation
{
public:
    explicit CRecordingGpu(const char* lpName = "gpu", const char* lpModel = "model");
    ~CRecordingGpu() override;

    using CHALImplementation::GetGpuUsage;
    using CHALImplementation::GetVideomemoryUsage;
    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;

    // The members that CHAL forwards by name.
#define RECORDING_GPU_F0(R, name) R name() override;
#define RECORDING_GPU_F1(R, name, T1) R name(T1) override;
#define RECORDING_GPU_F2(R, name, T1, T2) R name(T1, T2) override;
#define RECORDING_GPU_F3(R, name, T1, T2, T3) R name(T1, T2, T3) override;
#define RECORDING_GPU_F4(R, name, T1, T2, T3, T4) R name(T1, T2, T3, T4) override;
#define RECORDING_GPU_F5(R, name, T1, T2, T3, T4, T5) R name(T1, T2, T3, T4, T5) override;
    HAL_FORWARD_VIRTUAL(RECORDING_GPU_F0, RECORDING_GPU_F1, RECORDING_GPU_F2, RECORDING_GPU_F3,
                        RECORDING_GPU_F4, RECORDING_GPU_F5)
    RECORDING_GPU_EXTRA(RECORDING_GPU_F0, RECORDING_GPU_F1, RECORDING_GPU_F2, RECORDING_GPU_F3,
                        RECORDING_GPU_F4)

    int I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) override;
    int GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction) override;
    int IsSimilarGpu(CHALImplementation* pImplementation) override;

    // Scripting.
    void SetAnswer(const char* lpName, double value);
    void SetText(const char* lpName, const char* lpText);
    void SetLocation(BYTE bBus, BYTE bDevice, BYTE bFunction);

    // The recorded calls, "Name(args)" in order; CountCalls counts those of one member.
    std::vector<std::string> m_calls;
    int CountCalls(const char* lpName) const;
    void ClearCalls();

    std::string m_strName;
    std::string m_strModel;
    int m_bHasLocation;
    BYTE m_bBus;
    BYTE m_bDevice;
    BYTE m_bFunction;

    template <class R>
    R Answer(const char* lpName)
    {
        if constexpr (std::is_void<R>::value)
        {
            return;
        }
        else if constexpr (std::is_same<R, CString>::value)
        {
            auto it = m_strings.find(lpName);
            return it == m_strings.end() ? CString("") : CString(it->second.c_str());
        }
        else if constexpr (std::is_pointer<R>::value)
        {
            return reinterpret_cast<R>((uintptr_t)Number(lpName));
        }
        else
        {
            return (R)Number(lpName);
        }
    }

    template <class... Args>
    void Record(const char* lpName, Args... args)
    {
        m_calls.push_back(RecordingGpuCall(lpName, args...));
    }

private:
    double Number(const char* lpName) const;

    std::map<std::string, double> m_numbers;
    std::map<std::string, std::string> m_strings;
};
