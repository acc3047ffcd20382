// The virtual slot order of CHAL and CHALImplementation is part of the binary interface
// that hosts and backends compile against: pin the slot of every operation.
#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "HAL.h"
#include "HALImplementation.h"

namespace
{

#if defined(__GNUC__) && !defined(_MSC_VER)
// Set to 1 for compilers that define __GNUC__, which Clang does as well as GCC, unless _MSC_VER is
// also defined, which marks Microsoft's object layout. It is always defined, as 1 or 0, so the
// tests can use it in an ordinary if statement and their tables are compiled either way.
#define HAL_SLOTS_KNOWN_ABI 1

// Under the Itanium C++ ABI a pointer to a virtual member function holds 1 plus the
// byte offset of its slot in the virtual table.
template <typename PMF>
long Slot(PMF pmf)
{
    // Mirrors the two machine words of a member function pointer so that they can be read as
    // integers. The order of the fields matters, because the bytes are copied over them as they
    // lie.
    struct
    {
        // For a virtual function this is an odd number, 1 plus the byte offset of the slot; for a
        // non-virtual one it is the address of the function itself. Because of the added 1, slot 0
        // gives the value 1 and cannot be confused with a null pointer, which is stored as 0.
        uintptr_t ptr;
        // The correction applied to the object pointer before the call. Slot never reads it, but
        // it must be declared so that the struct has the full size of the member pointer.
        ptrdiff_t adj;
    } rep;
    // The copy below uses the size of rep for both sides. If a compiler represented member
    // pointers with another size, it would read past pmf or miss part of it, so such a build stops
    // here instead of producing slot numbers that mean nothing.
    static_assert(sizeof(pmf) == sizeof(rep), "Itanium member function pointer");
    // C++ has no cast from a member function pointer to an integer, and reading pmf through a
    // pointer to another type would break the aliasing rules. Copying the bytes is the defined way
    // to get at the representation.
    memcpy(&rep, &pmf, sizeof(rep));
    // An even value is a plain function address. The result -1 cannot equal an expected position,
    // since the positions in the tables start at 0, so an operation that loses its virtual keyword
    // shows up as a failed row and not as some accidental slot.
    if ((rep.ptr & 1) == 0)
        return -1;  // not virtual
    // Removes the added 1 and turns bytes into slots. With 8-byte pointers, the operation in slot
    // 3 lies at byte offset 24 and is stored as 25, and (25 - 1) / 8 gives 3. Dividing by the
    // pointer size keeps the result the same on 32-bit builds, where the stored value would be 13.
    return (long)((rep.ptr - 1) / sizeof(void*));
}
#else
// This branch supplies the same two names, so the tests below build unchanged on other compilers.
// The casts in their tables are still checked there, which means that a changed signature is
// noticed even where slot numbers cannot be read.
#define HAL_SLOTS_KNOWN_ABI 0
template <typename PMF>
long Slot(PMF)
{
    // A placeholder that is never compared: both tests leave through the skip before they build
    // their tables. The parameter has no name because nothing about it can be read portably.
    return -1;
}
#endif

// Puts the expected position beside the measured one. The first is written by hand and is the
// contract; the last is computed by Slot when the table is built. A mismatch means that the class
// declaration has moved, so the usual answer is to restore the declaration order and not to edit
// the number.
struct SLOT_ROW
{
    // For CHALImplementation this equals the slot itself, as the class has no base. For CHAL it is
    // relative, and the test adds the number of slots the base occupies.
    long nIndex;  // position among the class's own operations
    // Used only in the failure message. Nothing ties this text to the member pointer in the same
    // row, so the two have to be changed together.
    const char* lpName;
    // Holds -1 if the member is not virtual.
    long nSlot;   // slot in the virtual table
};

// Reaches the protected processor hooks.
class CSlotProbe : public CHAL
{
public:
    using CHAL::InitAMDCpu;
    using CHAL::InitIntelCpu;
};

}  // namespace

// Callers built against this class reach an operation by its slot number and not by its name, so
// moving a declaration would make them call a different function without any link error. No object
// is needed for the check: the slot is part of the member pointer, so the class may just as well
// be abstract.
TEST(HalSlots, GpuObjectOperationsKeepTheirOrder)
{
    // The condition is a constant, but an ordinary if keeps the table below compiled on every
    // platform. GTEST_SKIP returns from the test body, so the -1 values of the fallback Slot never
    // reach a comparison, and the test is reported as skipped and not as passed.
    if (!HAL_SLOTS_KNOWN_ABI)
        GTEST_SKIP() << "slot positions are read for the Itanium ABI only";
    // Each cast names the full signature. It selects one overload where a name has several, and it
    // stops the build if a return type or parameter changes, which the slot number alone would not
    // show. The rows follow declaration order. If an operation were inserted before GetFanSpeed,
    // that row would measure 3 instead of 2 and every later row would be off by one as well. An
    // operation added after the last one moves none of these rows, so it needs a row of its own
    // and a higher count in the assertion below.
    const SLOT_ROW rows[] = {
    { 0, "GetGpuUsage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetGpuUsage)) },
    { 1, "GetVideomemoryUsage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetVideomemoryUsage)) },
    { 2, "GetFanSpeed", Slot(static_cast<int (CHALImplementation::*)(int, DWORD*)>(&CHALImplementation::GetFanSpeed)) },
    { 3, "GetFanSpeedRPM", Slot(static_cast<int (CHALImplementation::*)(int, DWORD*)>(&CHALImplementation::GetFanSpeedRPM)) },
    { 4, "IsDebugMode", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsDebugMode)) },
    { 5, "IsLost", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsLost)) },
    { 6, "GetVoltageFrequencyCurve", Slot(static_cast<int (CHALImplementation::*)(VOLTAGE_FREQUENCY_CURVE_DESC*)>(&CHALImplementation::GetVoltageFrequencyCurve)) },
    { 7, "SetVoltageFrequencyCurve", Slot(static_cast<int (CHALImplementation::*)(VOLTAGE_FREQUENCY_CURVE_DESC*)>(&CHALImplementation::SetVoltageFrequencyCurve)) },
    { 8, "IsMemoryClockReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsMemoryClockReportingSupported)) },
    { 9, "IsShaderClockReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsShaderClockReportingSupported)) },
    { 10, "IsCoreClockReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsCoreClockReportingSupported)) },
    { 11, "IsGpuTemperatureReportingSupportedImp", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsGpuTemperatureReportingSupportedImp)) },
    { 12, "IsPcbTemperatureReportingSupportedImp", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsPcbTemperatureReportingSupportedImp)) },
    { 13, "IsMemoryTemperatureReportingSupportedImp", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsMemoryTemperatureReportingSupportedImp)) },
    { 14, "IsPerfLimitSupported", Slot(static_cast<int (CHALImplementation::*)(DWORD)>(&CHALImplementation::IsPerfLimitSupported)) },
    { 15, "IsPerfLimitActive", Slot(static_cast<int (CHALImplementation::*)(DWORD)>(&CHALImplementation::IsPerfLimitActive)) },
    { 16, "GetActivePerfLimitsMask", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetActivePerfLimitsMask)) },
    { 17, "IsMobile", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsMobile)) },
    { 18, "IsIntegrated", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsIntegrated)) },
    { 19, "IsClockTestSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsClockTestSupported)) },
    { 20, "TestClocks", Slot(static_cast<int (CHALImplementation::*)(DWORD, DWORD, DWORD, DWORD, DWORD)>(&CHALImplementation::TestClocks)) },
    { 21, "SetClocks", Slot(static_cast<int (CHALImplementation::*)(DWORD, DWORD, DWORD)>(&CHALImplementation::SetClocks)) },
    { 22, "SetDefaultClocks", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::SetDefaultClocks)) },
    { 23, "IsSetDefaultClocksSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsSetDefaultClocksSupported)) },
    { 24, "SetClockLimits", Slot(static_cast<int (CHALImplementation::*)(DWORD, DWORD)>(&CHALImplementation::SetClockLimits)) },
    { 25, "GetClockLimits", Slot(static_cast<int (CHALImplementation::*)(DWORD*, DWORD*)>(&CHALImplementation::GetClockLimits)) },
    { 26, "GetFanCount", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetFanCount)) },
    { 27, "GetFanSpeedMin", Slot(static_cast<DWORD (CHALImplementation::*)(int)>(&CHALImplementation::GetFanSpeedMin)) },
    { 28, "GetFanSpeedMax", Slot(static_cast<DWORD (CHALImplementation::*)(int)>(&CHALImplementation::GetFanSpeedMax)) },
    { 29, "SetFanSpeed", Slot(static_cast<int (CHALImplementation::*)(int, int, DWORD, int)>(&CHALImplementation::SetFanSpeed)) },
    { 30, "IsAutoFanControlSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsAutoFanControlSupported)) },
    { 31, "IsAutoFanControlEnabled", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsAutoFanControlEnabled)) },
    { 32, "IsFanControlSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsFanControlSupported)) },
    { 33, "IsFirmwareFanSpeedCurveSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsFirmwareFanSpeedCurveSupported)) },
    { 34, "GetFirmwareFanSpeedCurve", Slot(static_cast<int (CHALImplementation::*)(int, CFanSpeedCurve*, int)>(&CHALImplementation::GetFirmwareFanSpeedCurve)) },
    { 35, "SetFirmwareFanSpeedCurve", Slot(static_cast<int (CHALImplementation::*)(int, CFanSpeedCurve*, int)>(&CHALImplementation::SetFirmwareFanSpeedCurve)) },
    { 36, "IsFanControlAffectedBySetClocks", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsFanControlAffectedBySetClocks)) },
    { 37, "IsClockControlAffectedBySetPowerLimit", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsClockControlAffectedBySetPowerLimit)) },
    { 38, "IsAccessible", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsAccessible)) },
    { 39, "GetRegistryKey", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetRegistryKey)) },
    { 40, "IsVoltageControlAppliedBySetClocks", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsVoltageControlAppliedBySetClocks)) },
    { 41, "IsVoltageControlAffectedBySetClocks", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsVoltageControlAffectedBySetClocks)) },
    { 42, "GetLocation", Slot(static_cast<int (CHALImplementation::*)(BYTE*, BYTE*, BYTE*)>(&CHALImplementation::GetLocation)) },
    { 43, "IsCoreClockControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsCoreClockControlSupported)) },
    { 44, "IsShaderClockControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsShaderClockControlSupported)) },
    { 45, "IsMemoryClockControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsMemoryClockControlSupported)) },
    { 46, "GetShaderClockRatio", Slot(static_cast<float (CHALImplementation::*)()>(&CHALImplementation::GetShaderClockRatio)) },
    { 47, "GetCoreClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetCoreClock)) },
    { 48, "GetShaderClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetShaderClock)) },
    { 49, "GetMemoryClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClock)) },
    { 50, "GetDefaultCoreClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetDefaultCoreClock)) },
    { 51, "GetDefaultShaderClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetDefaultShaderClock)) },
    { 52, "GetDefaultMemoryClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetDefaultMemoryClock)) },
    { 53, "GetCurrentCoreClock", Slot(static_cast<DWORD (CHALImplementation::*)(DWORD)>(&CHALImplementation::GetCurrentCoreClock)) },
    { 54, "GetCurrentShaderClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetCurrentShaderClock)) },
    { 55, "GetCurrentMemoryClock", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetCurrentMemoryClock)) },
    { 56, "GetCoreClockMin", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetCoreClockMin)) },
    { 57, "GetCoreClockMax", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetCoreClockMax)) },
    { 58, "GetShaderClockMin", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetShaderClockMin)) },
    { 59, "GetShaderClockMax", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetShaderClockMax)) },
    { 60, "GetMemoryClockMin", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClockMin)) },
    { 61, "GetMemoryClockMax", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClockMax)) },
    { 62, "GetMultiGpuMode", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetMultiGpuMode)) },
    { 63, "GetMultiGpuModeStr", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetMultiGpuModeStr)) },
    { 64, "GetMultiGpuModeName", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetMultiGpuModeName)) },
    { 65, "VDDC_IsVoltageControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::VDDC_IsVoltageControlSupported)) },
    { 66, "VDDC_GetVoltage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltage)) },
    { 67, "VDDC_GetDefaultVoltage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetDefaultVoltage)) },
    { 68, "VDDC_SetVoltage", Slot(static_cast<void (CHALImplementation::*)(DWORD)>(&CHALImplementation::VDDC_SetVoltage)) },
    { 69, "VDDC_IsVoltageBoostControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::VDDC_IsVoltageBoostControlSupported)) },
    { 70, "VDDC_GetVoltageBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageBoost)) },
    { 71, "VDDC_GetVoltageBoostUnits", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageBoostUnits)) },
    { 72, "VDDC_GetDefaultVoltageBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetDefaultVoltageBoost)) },
    { 73, "VDDC_SetVoltageBoost", Slot(static_cast<void (CHALImplementation::*)(LONG)>(&CHALImplementation::VDDC_SetVoltageBoost)) },
    { 74, "VDDC_IsVoltageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::VDDC_IsVoltageReportingSupported)) },
    { 75, "VDDC_GetCurrentVoltage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetCurrentVoltage)) },
    { 76, "VDDC_IsRestoreDefaultsSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::VDDC_IsRestoreDefaultsSupported)) },
    { 77, "VDDC_RestoreDefaults", Slot(static_cast<void (CHALImplementation::*)()>(&CHALImplementation::VDDC_RestoreDefaults)) },
    { 78, "VDDC_GetVoltageMin", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageMin)) },
    { 79, "VDDC_GetVoltageMax", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageMax)) },
    { 80, "VDDC_GetVoltageBoostMin", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageBoostMin)) },
    { 81, "VDDC_GetVoltageBoostMax", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::VDDC_GetVoltageBoostMax)) },
    { 82, "IsThermalLimitControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsThermalLimitControlSupported)) },
    { 83, "GetThermalLimit", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetThermalLimit)) },
    { 84, "GetThermalLimitMin", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetThermalLimitMin)) },
    { 85, "GetThermalLimitMax", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetThermalLimitMax)) },
    { 86, "GetDefaultThermalLimit", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetDefaultThermalLimit)) },
    { 87, "SetThermalLimit", Slot(static_cast<void (CHALImplementation::*)(LONG)>(&CHALImplementation::SetThermalLimit)) },
    { 88, "IsPowerLimitControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsPowerLimitControlSupported)) },
    { 89, "GetPowerLimit", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetPowerLimit)) },
    { 90, "GetPowerLimitMin", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetPowerLimitMin)) },
    { 91, "GetPowerLimitMax", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetPowerLimitMax)) },
    { 92, "GetDefaultPowerLimit", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetDefaultPowerLimit)) },
    { 93, "SetPowerLimit", Slot(static_cast<void (CHALImplementation::*)(LONG)>(&CHALImplementation::SetPowerLimit)) },
    { 94, "IsCoreClockBoostControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsCoreClockBoostControlSupported)) },
    { 95, "GetCoreClockBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetCoreClockBoost)) },
    { 96, "GetCoreClockBoostMin", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetCoreClockBoostMin)) },
    { 97, "GetCoreClockBoostMax", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetCoreClockBoostMax)) },
    { 98, "GetDefaultCoreClockBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetDefaultCoreClockBoost)) },
    { 99, "SetClockBoost", Slot(static_cast<void (CHALImplementation::*)(LONG, LONG)>(&CHALImplementation::SetClockBoost)) },
    { 100, "IsMemoryClockBoostControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsMemoryClockBoostControlSupported)) },
    { 101, "GetMemoryClockBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClockBoost)) },
    { 102, "GetMemoryClockBoostMin", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClockBoostMin)) },
    { 103, "GetMemoryClockBoostMax", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetMemoryClockBoostMax)) },
    { 104, "GetDefaultMemoryClockBoost", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetDefaultMemoryClockBoost)) },
    { 105, "IsRelPowerReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsRelPowerReportingSupported)) },
    { 106, "IsAbsPowerReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsAbsPowerReportingSupported)) },
    { 107, "GetCurrentRelPower", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetCurrentRelPower)) },
    { 108, "GetCurrentAbsPower", Slot(static_cast<LONG (CHALImplementation::*)()>(&CHALImplementation::GetCurrentAbsPower)) },
    { 109, "IsFramerateLimitControlSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsFramerateLimitControlSupported)) },
    { 110, "GetFramerateLimit", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetFramerateLimit)) },
    { 111, "SetFramerateLimit", Slot(static_cast<void (CHALImplementation::*)(DWORD)>(&CHALImplementation::SetFramerateLimit)) },
    { 112, "IsPixelClockControlSupported", Slot(static_cast<int (CHALImplementation::*)(DWORD)>(&CHALImplementation::IsPixelClockControlSupported)) },
    { 113, "GetPixelClock", Slot(static_cast<DWORD (CHALImplementation::*)(DWORD)>(&CHALImplementation::GetPixelClock)) },
    { 114, "GetDefaultPixelClock", Slot(static_cast<DWORD (CHALImplementation::*)(DWORD)>(&CHALImplementation::GetDefaultPixelClock)) },
    { 115, "SetPixelClock", Slot(static_cast<int (CHALImplementation::*)(DWORD, DWORD)>(&CHALImplementation::SetPixelClock)) },
    { 116, "CalcRefreshRate", Slot(static_cast<DWORD (CHALImplementation::*)(DWORD, DWORD)>(&CHALImplementation::CalcRefreshRate)) },
    { 117, "IsEmulated", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsEmulated)) },
    { 118, "GetTemperaturesCaps", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetTemperaturesCaps)) },
    { 119, "GetTemperatures", Slot(static_cast<int (CHALImplementation::*)(LONG*, LONG*, LONG*)>(&CHALImplementation::GetTemperatures)) },
    { 120, "GetDevice", Slot(static_cast<DWORD (CHALImplementation::*)(CDisplayDeviceManager*)>(&CHALImplementation::GetDevice)) },
    { 121, "GetHardwareString", Slot(static_cast<CString (CHALImplementation::*)(int)>(&CHALImplementation::GetHardwareString)) },
    { 122, "IsSimilarGpu", Slot(static_cast<int (CHALImplementation::*)(CHALImplementation*)>(&CHALImplementation::IsSimilarGpu)) },
    { 123, "GetGpuHandle", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetGpuHandle)) },
    { 124, "IsGpuUsageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsGpuUsageReportingSupported)) },
    { 125, "IsFbUsageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsFbUsageReportingSupported)) },
    { 126, "GetFbUsage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetFbUsage)) },
    { 127, "IsVidUsageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsVidUsageReportingSupported)) },
    { 128, "GetVidUsage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetVidUsage)) },
    { 129, "IsBusUsageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsBusUsageReportingSupported)) },
    { 130, "GetBusUsage", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetBusUsage)) },
    { 131, "IsUnifiedActivityMonitoring", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsUnifiedActivityMonitoring)) },
    { 132, "I2CRead", Slot(static_cast<int (CHALImplementation::*)(BYTE, BYTE, BYTE, BYTE*, DWORD)>(&CHALImplementation::I2CRead)) },
    { 133, "I2CWrite", Slot(static_cast<int (CHALImplementation::*)(BYTE, BYTE, BYTE, BYTE*, DWORD)>(&CHALImplementation::I2CWrite)) },
    { 134, "I2CWriteAndRead", Slot(static_cast<int (CHALImplementation::*)(BYTE, BYTE, BYTE*, DWORD, BYTE*, DWORD)>(&CHALImplementation::I2CWriteAndRead)) },
    { 135, "I2CGetBusNum", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::I2CGetBusNum)) },
    { 136, "IsVideomemoryUsageReportingSupported", Slot(static_cast<int (CHALImplementation::*)()>(&CHALImplementation::IsVideomemoryUsageReportingSupported)) },
    { 137, "GetDeviceStr", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetDeviceStr)) },
    { 138, "GetDriverStr", Slot(static_cast<CString (CHALImplementation::*)(int)>(&CHALImplementation::GetDriverStr)) },
    { 139, "GetCoreFamilyStr", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetCoreFamilyStr)) },
    { 140, "GetOnboardMemory", Slot(static_cast<DWORD (CHALImplementation::*)()>(&CHALImplementation::GetOnboardMemory)) },
    { 141, "GetVBIOSVersionStr", Slot(static_cast<CString (CHALImplementation::*)()>(&CHALImplementation::GetVBIOSVersionStr)) },
    { 142, "SetTimestamp", Slot(static_cast<void (CHALImplementation::*)(DWORD)>(&CHALImplementation::SetTimestamp)) },
    { 143, "GetGenericPcbTemperature", Slot(static_cast<LONG (CHALImplementation::*)(int)>(&CHALImplementation::GetGenericPcbTemperature)) },
    { 144, "GetGenericGpuTemperature", Slot(static_cast<LONG (CHALImplementation::*)(int)>(&CHALImplementation::GetGenericGpuTemperature)) },
    { 145, "GetGenericMemTemperature", Slot(static_cast<LONG (CHALImplementation::*)(int)>(&CHALImplementation::GetGenericMemTemperature)) },
    { 146, "GetGenericVrmTemperature", Slot(static_cast<LONG (CHALImplementation::*)(int)>(&CHALImplementation::GetGenericVrmTemperature)) },
    { 147, "IsGenericPcbTemperatureReportingSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsGenericPcbTemperatureReportingSupported)) },
    { 148, "IsGenericGpuTemperatureReportingSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsGenericGpuTemperatureReportingSupported)) },
    { 149, "IsGenericMemTemperatureReportingSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsGenericMemTemperatureReportingSupported)) },
    { 150, "IsGenericVrmTemperatureReportingSupported", Slot(static_cast<int (CHALImplementation::*)(int)>(&CHALImplementation::IsGenericVrmTemperatureReportingSupported)) },
    };
    // No base class: the operations start at slot 0; the destructor follows the last.
    ASSERT_EQ(151u, sizeof(rows) / sizeof(rows[0]));
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every displaced operation
    // by name. The pattern tells what happened: a run of failures to the end of the table starts
    // where something was inserted or removed, while two failing rows with exchanged numbers mean
    // that two declarations were swapped.
    for (const SLOT_ROW& row : rows)
        EXPECT_EQ(row.nIndex, row.nSlot) << row.lpName;
}

// CHAL inherits virtual functions, so its own hooks start behind those of its base. Their
// positions are checked relative to the end of the base, which separates a change in the hook
// order from a change underneath it. A host overrides these hooks, and the facade calls them by
// slot, so both sides must agree on the order.
TEST(HalSlots, FacadeHooksFollowTheListBase)
{
    // The same guard as in the test above, needed here as well because the base positions below
    // are measured through Slot too and would come out as -1.
    if (!HAL_SLOTS_KNOWN_ABI)
        GTEST_SKIP() << "slot positions are read for the Itanium ABI only";
    // The members are named through CSlotProbe because InitIntelCpu and InitAMDCpu cannot be named
    // from outside CHAL. The resulting pointers still belong to CHAL, where the functions are
    // declared, so the casts to CHAL members fit and the slots read are those of CHAL. A name
    // shared with the GPU object has an unrelated slot here: GetDriverStr is operation 138 there
    // but hook 5 in this table. As above, a hook added at the end needs its own row and a higher
    // count.
    const SLOT_ROW rows[] = {
    { 0, "OnCaptureGpuVoltageDefaults", Slot(static_cast<void (CHAL::*)(CHALVRMImplementation*)>(&CSlotProbe::OnCaptureGpuVoltageDefaults)) },
    { 1, "IsHwInterfaceEnabled", Slot(static_cast<int (CHAL::*)(CHALImplementation*)>(&CSlotProbe::IsHwInterfaceEnabled)) },
    { 2, "PreInitI2CDevices", Slot(static_cast<void (CHAL::*)(CHALImplementation*)>(&CSlotProbe::PreInitI2CDevices)) },
    { 3, "PreInitImplementation", Slot(static_cast<void (CHAL::*)(CHALImplementation*)>(&CSlotProbe::PreInitImplementation)) },
    { 4, "PostInitImplementations", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::PostInitImplementations)) },
    { 5, "GetDriverStr", Slot(static_cast<CString (CHAL::*)(int)>(&CSlotProbe::GetDriverStr)) },
    { 6, "GetDeviceStr", Slot(static_cast<CString (CHAL::*)()>(&CSlotProbe::GetDeviceStr)) },
    { 7, "GetCoreFamilyStr", Slot(static_cast<CString (CHAL::*)()>(&CSlotProbe::GetCoreFamilyStr)) },
    { 8, "PreInitCpu", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::PreInitCpu)) },
    { 9, "PreInitVRM", Slot(static_cast<void (CHAL::*)(CHALVRMImplementation*)>(&CSlotProbe::PreInitVRM)) },
    { 10, "PreInitSensor", Slot(static_cast<void (CHAL::*)(CHALSensorImplementation*)>(&CSlotProbe::PreInitSensor)) },
    { 11, "LoadVRMCache", Slot(static_cast<int (CHAL::*)(CHALVRMImplementation*)>(&CSlotProbe::LoadVRMCache)) },
    { 12, "SaveVRMCache", Slot(static_cast<int (CHAL::*)(CHALVRMImplementation*, int)>(&CSlotProbe::SaveVRMCache)) },
    { 13, "OnSelectGpu", Slot(static_cast<int (CHAL::*)(DWORD)>(&CSlotProbe::OnSelectGpu)) },
    { 14, "PreInitGpus", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::PreInitGpus)) },
    { 15, "PreInitHwInterface", Slot(static_cast<void (CHAL::*)(CLowLevelHwInterface*)>(&CSlotProbe::PreInitHwInterface)) },
    { 16, "ShowMessage", Slot(static_cast<int (CHAL::*)(const char*, UINT)>(&CSlotProbe::ShowMessage)) },
    { 17, "IsHardwareSupported", Slot(static_cast<int (CHAL::*)()>(&CSlotProbe::IsHardwareSupported)) },
    { 18, "GetNVAPIEmulatorPath", Slot(static_cast<CString (CHAL::*)()>(&CSlotProbe::GetNVAPIEmulatorPath)) },
    { 19, "GetATIADLEmulatorPath", Slot(static_cast<CString (CHAL::*)()>(&CSlotProbe::GetATIADLEmulatorPath)) },
    { 20, "InitWrappers", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::InitWrappers)) },
    { 21, "UninitWrappers", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::UninitWrappers)) },
    { 22, "InitIntelCpu", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::InitIntelCpu)) },
    { 23, "InitAMDCpu", Slot(static_cast<void (CHAL::*)()>(&CSlotProbe::InitAMDCpu)) },
    };
    // The list base has five operations; its destructor takes two slots in this ABI.
    const long nFirst = Slot(&CObject::Dump) + 1;
    // Fixes the start of the base's table. Together with the next check it shows that the base
    // begins at slot 0 and ends where the hooks are expected to begin, so a failure here points at
    // CObject and not at CHAL.
    EXPECT_EQ(0, Slot(&CObject::GetRuntimeClass));
    // nFirst - 1 is the slot of Dump, the last operation of the base. The five operations include
    // the destructor: four take one slot each and the destructor two, which fills slots 0 to 5.
    // The first hook therefore belongs in slot 6.
    EXPECT_EQ(5, nFirst - 1);
    // The indices run from 0 to 23. Counting the rows catches one that was dropped from the table,
    // which the loop below could not notice because it only looks at the rows that are there.
    // ASSERT stops the test, since comparing an incomplete table would say little.
    ASSERT_EQ(24u, sizeof(rows) / sizeof(rows[0]));
    // Adds the base's six slots to each position: OnCaptureGpuVoltageDefaults is expected in slot
    // 6, GetDriverStr in 6 + 5 = 11 and InitAMDCpu in 6 + 23 = 29. If every row is off by the same
    // amount, a class between CObject and CHAL has gained a virtual function of its own; if the
    // failures begin partway down, the hook order in CHAL has changed at that point.
    for (const SLOT_ROW& row : rows)
        EXPECT_EQ(nFirst + row.nIndex, row.nSlot) << row.lpName;
}
