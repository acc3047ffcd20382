// The members of CHAL that forward unchanged to a GPU object, as one table.
//
// Each row names the result type, the member and its parameter types; the arity macro
// (F0 to F5, or I0, I1, I2 and I5 for the rows with a leading GPU index) decides how many
// parameters follow. HALForwarding.cpp expands the rows into the bodies; the
// declarations stand one by one in HAL.h, where the host sees them.
//
// A forwarder takes the GPU object (the selected one, or the one at the GPU index where
// 0xFFFFFFFF means the selected one), calls its member of the same name with the same
// arguments and returns the result. Without that GPU object it answers the result
// type's empty value: 0 for numbers and flags, NULL for pointers, "" for strings, 0.0
// for floats, and does nothing for void members.
#pragma once

// Members reaching virtual operations of the GPU object.
#define HAL_FORWARD_VIRTUAL(F0, F1, F2, F3, F4, F5) \
    /* identity and state */ \
    F0(CString, GetVBIOSVersionStr) \
    F0(CString, GetRegistryKey) \
    F0(DWORD, GetOnboardMemory) \
    F0(DWORD, GetMultiGpuMode) \
    F0(CString, GetMultiGpuModeStr) \
    F0(CString, GetMultiGpuModeName) \
    F0(int, IsEmulated) \
    F0(int, IsMobile) \
    F0(int, IsIntegrated) \
    F0(int, IsDebugMode) \
    F0(int, IsLost) \
    F0(int, IsAccessible) \
    /* usage and memory */ \
    F0(DWORD, GetGpuUsage) \
    F0(DWORD, GetVideomemoryUsage) \
    F0(DWORD, GetFbUsage) \
    F0(DWORD, GetVidUsage) \
    F0(DWORD, GetBusUsage) \
    F0(int, IsGpuUsageReportingSupported) \
    F0(int, IsVideomemoryUsageReportingSupported) \
    F0(int, IsFbUsageReportingSupported) \
    F0(int, IsVidUsageReportingSupported) \
    F0(int, IsBusUsageReportingSupported) \
    /* clocks */ \
    F0(DWORD, GetCoreClock) \
    F0(DWORD, GetShaderClock) \
    F0(DWORD, GetMemoryClock) \
    F0(DWORD, GetDefaultCoreClock) \
    F0(DWORD, GetDefaultShaderClock) \
    F0(DWORD, GetDefaultMemoryClock) \
    F1(DWORD, GetCurrentCoreClock, DWORD) \
    F0(DWORD, GetCurrentShaderClock) \
    F0(DWORD, GetCurrentMemoryClock) \
    F0(DWORD, GetCoreClockMin) \
    F0(DWORD, GetCoreClockMax) \
    F0(DWORD, GetShaderClockMin) \
    F0(DWORD, GetShaderClockMax) \
    F0(DWORD, GetMemoryClockMin) \
    F0(DWORD, GetMemoryClockMax) \
    F0(float, GetShaderClockRatio) \
    F0(int, IsCoreClockReportingSupported) \
    F0(int, IsShaderClockReportingSupported) \
    F0(int, IsMemoryClockReportingSupported) \
    F0(int, IsCoreClockControlSupported) \
    F0(int, IsShaderClockControlSupported) \
    F0(int, IsMemoryClockControlSupported) \
    F0(int, IsClockTestSupported) \
    F5(int, TestClocks, DWORD, DWORD, DWORD, DWORD, DWORD) \
    F2(int, GetClockLimits, DWORD*, DWORD*) \
    F2(int, SetClockLimits, DWORD, DWORD) \
    /* side effects and limits of controls */ \
    F0(int, IsVoltageControlAppliedBySetClocks) \
    F0(int, IsVoltageControlAffectedBySetClocks) \
    F0(int, IsFanControlAffectedBySetClocks) \
    F0(int, IsClockControlAffectedBySetPowerLimit) \
    F1(int, IsPerfLimitSupported, DWORD) \
    F1(int, IsPerfLimitActive, DWORD) \
    F0(DWORD, GetActivePerfLimitsMask) \
    /* clock offsets */ \
    F0(LONG, GetCoreClockBoost) \
    F0(LONG, GetCoreClockBoostMin) \
    F0(LONG, GetCoreClockBoostMax) \
    F0(LONG, GetDefaultCoreClockBoost) \
    F0(LONG, GetMemoryClockBoost) \
    F0(LONG, GetMemoryClockBoostMin) \
    F0(LONG, GetMemoryClockBoostMax) \
    F0(LONG, GetDefaultMemoryClockBoost) \
    F0(int, IsCoreClockBoostControlSupported) \
    F0(int, IsMemoryClockBoostControlSupported) \
    /* power and thermal limits, power readings */ \
    F0(LONG, GetPowerLimit) \
    F0(LONG, GetPowerLimitMin) \
    F0(LONG, GetPowerLimitMax) \
    F0(LONG, GetDefaultPowerLimit) \
    F0(int, IsPowerLimitControlSupported) \
    F0(LONG, GetThermalLimit) \
    F0(LONG, GetThermalLimitMin) \
    F0(LONG, GetThermalLimitMax) \
    F0(LONG, GetDefaultThermalLimit) \
    F0(int, IsThermalLimitControlSupported) \
    F0(int, IsRelPowerReportingSupported) \
    F0(int, IsAbsPowerReportingSupported) \
    F0(LONG, GetCurrentRelPower) \
    F0(LONG, GetCurrentAbsPower) \
    /* fans */ \
    F0(DWORD, GetFanCount) \
    F2(int, GetFanSpeed, int, DWORD*) \
    F2(int, GetFanSpeedRPM, int, DWORD*) \
    F1(DWORD, GetFanSpeedMin, int) \
    F1(DWORD, GetFanSpeedMax, int) \
    F1(int, IsAutoFanControlSupported, int) \
    F1(int, IsFirmwareFanSpeedCurveSupported, int) \
    F3(int, GetFirmwareFanSpeedCurve, int, CFanSpeedCurve*, int) \
    F3(int, SetFirmwareFanSpeedCurve, int, CFanSpeedCurve*, int) \
    /* temperatures */ \
    F3(int, GetTemperatures, LONG*, LONG*, LONG*) \
    /* display */ \
    F1(int, IsPixelClockControlSupported, DWORD) \
    F1(DWORD, GetPixelClock, DWORD) \
    F1(DWORD, GetDefaultPixelClock, DWORD) \
    F2(int, SetPixelClock, DWORD, DWORD) \
    F2(DWORD, CalcRefreshRate, DWORD, DWORD) \
    F0(int, IsFramerateLimitControlSupported) \
    F0(DWORD, GetFramerateLimit) \
    F1(void, SetFramerateLimit, DWORD) \
    /* curves */ \
    F1(int, GetVoltageFrequencyCurve, VOLTAGE_FREQUENCY_CURVE_DESC*) \
    F1(int, SetVoltageFrequencyCurve, VOLTAGE_FREQUENCY_CURVE_DESC*) \
    /* I2C */ \
    F5(int, I2CRead, BYTE, BYTE, BYTE, BYTE*, DWORD) \
    F5(int, I2CWrite, BYTE, BYTE, BYTE, BYTE*, DWORD) \
    F0(DWORD, I2CGetBusNum)

// Members reaching non-virtual members of the GPU object (vendor tests, the voltage rails
// routed to the regulator children, the children themselves, the GPU registers).
#define HAL_FORWARD_BASE(F0, F1, F2) \
    /* vendor tests */ \
    F0(int, IsATI) \
    F0(int, IsNVIDIA) \
    F0(int, IsIntel) \
    /* core rail */ \
    F0(DWORD, GetGpuVoltage) \
    F0(DWORD, GetGpuVoltageMin) \
    F0(DWORD, GetGpuVoltageMax) \
    F0(DWORD, GetDefaultGpuVoltage) \
    F0(DWORD, GetCurrentGpuVoltage) \
    F0(LONG, GetGpuVoltageBoost) \
    F0(LONG, GetGpuVoltageBoostMin) \
    F0(LONG, GetGpuVoltageBoostMax) \
    F0(LONG, GetDefaultGpuVoltageBoost) \
    F0(DWORD, GetGpuVoltageBoostUnits) \
    F0(int, IsGpuVoltageControlSupported) \
    F0(int, IsGpuVoltageBoostControlSupported) \
    F0(int, IsGpuVoltageReportingSupported) \
    F0(int, IsGpuAutoVoltageControlSupported) \
    /* memory rail */ \
    F0(DWORD, GetMemoryVoltage) \
    F0(DWORD, GetMemoryVoltageMin) \
    F0(DWORD, GetMemoryVoltageMax) \
    F0(DWORD, GetDefaultMemoryVoltage) \
    F0(DWORD, GetCurrentMemoryVoltage) \
    F0(LONG, GetMemoryVoltageBoost) \
    F0(LONG, GetMemoryVoltageBoostMin) \
    F0(LONG, GetMemoryVoltageBoostMax) \
    F0(LONG, GetDefaultMemoryVoltageBoost) \
    F0(int, IsMemoryVoltageControlSupported) \
    F0(int, IsMemoryVoltageBoostControlSupported) \
    F0(int, IsMemoryVoltageReportingSupported) \
    F0(int, IsMemoryAutoVoltageControlSupported) \
    /* auxiliary rail */ \
    F0(DWORD, GetAuxVoltage) \
    F0(DWORD, GetAuxVoltageMin) \
    F0(DWORD, GetAuxVoltageMax) \
    F0(DWORD, GetDefaultAuxVoltage) \
    F0(DWORD, GetCurrentAuxVoltage) \
    F0(LONG, GetAuxVoltageBoost) \
    F0(LONG, GetAuxVoltageBoostMin) \
    F0(LONG, GetAuxVoltageBoostMax) \
    F0(LONG, GetDefaultAuxVoltageBoost) \
    F0(int, IsAuxVoltageControlSupported) \
    F0(int, IsAuxVoltageBoostControlSupported) \
    F0(int, IsAuxVoltageReportingSupported) \
    F0(int, IsAuxAutoVoltageControlSupported) \
    /* second auxiliary rail */ \
    F0(DWORD, GetAux2Voltage) \
    F0(DWORD, GetAux2VoltageMin) \
    F0(DWORD, GetAux2VoltageMax) \
    F0(DWORD, GetDefaultAux2Voltage) \
    F0(DWORD, GetCurrentAux2Voltage) \
    F0(LONG, GetAux2VoltageBoost) \
    F0(LONG, GetAux2VoltageBoostMin) \
    F0(LONG, GetAux2VoltageBoostMax) \
    F0(LONG, GetDefaultAux2VoltageBoost) \
    F0(int, IsAux2VoltageControlSupported) \
    F0(int, IsAux2VoltageBoostControlSupported) \
    F0(int, IsAux2VoltageReportingSupported) \
    F0(int, IsAux2AutoVoltageControlSupported) \
    /* regulator and sensor children */ \
    F0(CHALVRMImplementation*, GetVRMImplementationVDDC) \
    F0(CHALVRMImplementation*, GetVRMImplementationMVDDC) \
    F0(CHALVRMImplementation*, GetVRMImplementationAUX) \
    F0(CHALVRMImplementation*, GetVRMImplementationAUX2) \
    F1(CHALSensorImplementation*, GetSensorImplementationTGPU, int) \
    F1(CHALSensorImplementation*, GetSensorImplementationTPCB, int) \
    F1(CHALSensorImplementation*, GetSensorImplementationTMEM, int) \
    F1(CHALSensorImplementation*, GetSensorImplementationTVRM, int) \
    /* registers through the low-level hardware interface */ \
    F1(BYTE, ReadRegisterUchar, DWORD) \
    F1(WORD, ReadRegisterUshort, DWORD) \
    F1(DWORD, ReadRegisterUlong, DWORD) \
    F2(void, WriteRegisterUchar, DWORD, BYTE) \
    F2(void, WriteRegisterUshort, DWORD, WORD) \
    F2(void, WriteRegisterUlong, DWORD, DWORD)

// Members reaching the layered readings of the GPU object (fan readings, temperatures,
// low-level readings); non-virtual as well.
#define HAL_FORWARD_MONITORING(F0, F1) \
    F1(DWORD, GetFanSpeed, int) \
    F1(DWORD, GetFanSpeedRPM, int) \
    F1(int, IsFanSpeedReportingSupported, int) \
    F1(int, IsFanSpeedRPMReportingSupported, int) \
    F1(LONG, GetGpuTemperature, int) \
    F1(LONG, GetPcbTemperature, int) \
    F1(LONG, GetMemTemperature, int) \
    F1(LONG, GetVrmTemperature, int) \
    F1(int, IsGpuTemperatureReportingSupported, int) \
    F1(int, IsPcbTemperatureReportingSupported, int) \
    F1(int, IsMemTemperatureReportingSupported, int) \
    F1(int, IsVrmTemperatureReportingSupported, int) \
    F0(DWORD, GetHwCaps) \
    F0(DWORD, GetHwCoreClock) \
    F0(DWORD, GetHwShaderClock) \
    F0(DWORD, GetHwMemoryClock) \
    F0(DWORD, GetHwGpuUsage) \
    F0(DWORD, GetHwFbUsage) \
    F0(DWORD, GetHwPower) \
    F0(DWORD, GetHwFanCount) \
    F1(DWORD, GetHwFanSpeed, int) \
    F1(DWORD, GetHwFanSpeedRPM, int) \
    F1(LONG, GetHwGpuTemperature, int) \
    F1(LONG, GetHwPcbTemperature, int) \
    F1(LONG, GetHwMemTemperature, int) \
    F0(int, IsHwCoreClockReportingSupported) \
    F0(int, IsHwShaderClockReportingSupported) \
    F0(int, IsHwMemoryClockReportingSupported) \
    F0(int, IsHwGpuUsageReportingSupported) \
    F0(int, IsHwFbUsageReportingSupported) \
    F0(int, IsHwPowerReportingSupported) \
    F1(int, IsHwFanSpeedReportingSupported, int) \
    F1(int, IsHwFanSpeedRPMReportingSupported, int) \
    F1(int, IsHwGpuTemperatureReportingSupported, int) \
    F1(int, IsHwPcbTemperatureReportingSupported, int) \
    F1(int, IsHwMemTemperatureReportingSupported, int)

// Members with a leading GPU index (DWORD, 0xFFFFFFFF = the selected GPU); the types
// listed are those of the arguments after it.
#define HAL_FORWARD_INDEXED(I0, I1, I2, I5) \
    I5(int, I2CRead, BYTE, BYTE, BYTE, BYTE*, DWORD) \
    I5(int, I2CWrite, BYTE, BYTE, BYTE, BYTE*, DWORD) \
    I0(DWORD, I2CGetBusNum) \
    I1(BYTE, ReadRegisterUchar, DWORD) \
    I1(WORD, ReadRegisterUshort, DWORD) \
    I1(DWORD, ReadRegisterUlong, DWORD) \
    I2(void, WriteRegisterUchar, DWORD, BYTE) \
    I2(void, WriteRegisterUshort, DWORD, WORD) \
    I2(void, WriteRegisterUlong, DWORD, DWORD) \
    I0(DWORD, GetGpuHandle) \
    I0(CLowLevelHwInterface*, GetHwInterface)
