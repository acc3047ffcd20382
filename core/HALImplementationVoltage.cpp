#include "HALImplementation.h"

#include "HALVRMImplementation.h"

// The voltage families of the four regulator rails: each member goes unchanged to the
// regulator child of its rail; an empty rail answers 0 and ignores settings.

// A rail getter: asks the regulator in slot Slot (VDDC, MVDDC, AUX, AUX2), 0 without one.
#define HAL_RAIL_GETTER(Type, Member, Slot, Operation) \
    Type CHALImplementation::Member() \
    { \
        return m_pVRMImplementation##Slot ? m_pVRMImplementation##Slot->Operation() : 0; \
    }

// A setter of a rail: nothing happens without a regulator.
#define HAL_RAIL_SETTER(Type, Member, Slot, Operation) \
    void CHALImplementation::Member(Type value) \
    { \
        if (m_pVRMImplementation##Slot) \
            m_pVRMImplementation##Slot->Operation(value); \
    }

// The fifteen members every rail has.
#define HAL_RAIL_FAMILY(Rail, Slot) \
    HAL_RAIL_GETTER(DWORD, Get##Rail##VoltageMin, Slot, GetVoltageMin) \
    HAL_RAIL_GETTER(DWORD, Get##Rail##VoltageMax, Slot, GetVoltageMax) \
    HAL_RAIL_GETTER(LONG, Get##Rail##VoltageBoostMin, Slot, GetVoltageBoostMin) \
    HAL_RAIL_GETTER(LONG, Get##Rail##VoltageBoostMax, Slot, GetVoltageBoostMax) \
    HAL_RAIL_GETTER(int, Is##Rail##VoltageControlSupported, Slot, IsVoltageControlSupported) \
    HAL_RAIL_GETTER(int, Is##Rail##AutoVoltageControlSupported, Slot, IsAutoVoltageControlSupported) \
    HAL_RAIL_GETTER(DWORD, Get##Rail##Voltage, Slot, GetVoltage) \
    HAL_RAIL_GETTER(DWORD, GetDefault##Rail##Voltage, Slot, GetDefaultVoltage) \
    HAL_RAIL_SETTER(DWORD, Set##Rail##Voltage, Slot, SetVoltage) \
    HAL_RAIL_GETTER(int, Is##Rail##VoltageBoostControlSupported, Slot, IsVoltageBoostControlSupported) \
    HAL_RAIL_GETTER(LONG, Get##Rail##VoltageBoost, Slot, GetVoltageBoost) \
    HAL_RAIL_GETTER(LONG, GetDefault##Rail##VoltageBoost, Slot, GetDefaultVoltageBoost) \
    HAL_RAIL_SETTER(LONG, Set##Rail##VoltageBoost, Slot, SetVoltageBoost) \
    HAL_RAIL_GETTER(int, Is##Rail##VoltageReportingSupported, Slot, IsVoltageReportingSupported) \
    HAL_RAIL_GETTER(DWORD, GetCurrent##Rail##Voltage, Slot, GetCurrentVoltage)

HAL_RAIL_FAMILY(Gpu, VDDC)
HAL_RAIL_FAMILY(Memory, MVDDC)
HAL_RAIL_FAMILY(Aux, AUX)
HAL_RAIL_FAMILY(Aux2, AUX2)

// The core rail alone tells the unit of its offsets (1: percent instead of mV).
HAL_RAIL_GETTER(DWORD, GetGpuVoltageBoostUnits, VDDC, GetVoltageBoostUnits)
