// CATIADLEmulatorGPU: reading, recording and serving an emulated GPU's section.
#include "ATIADLEmulatorGPU.h"

#include <cstring>
#include <vector>

#include "ATIADLInterface.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/EmulatorSectionList.h"

namespace
{
// Levels asked of the driver while recording; a larger count is not believed.
const int MAX_RECORDED_PERF_LEVELS = 256;

// A "PerfLevel%d..." or "ThermalController%d..." key.
CString Key(const char* pszPrefix, DWORD dwIndex, const char* pszName)
{
    // Prefix "PerfLevel", index 2 and name "Vddc" give "PerfLevel2Vddc". The cast is there because
    // %u expects an unsigned int, whereas DWORD is an unsigned long on Windows.
    return CEmulatorDescriptionFile::Name("%s%u%s", pszPrefix, (unsigned)dwIndex, pszName);
}
}  // namespace

// Both counts start at 0, so Level and Controller refuse every index and the indexed getters
// answer 0 until Init has filled the tables.
CATIADLEmulatorGPU::CATIADLEmulatorGPU()
    : m_dwBusNumber(0), m_dwDeviceNumber(0), m_dwFunctionNumber(0), m_dwActivityReportingSupported(0),
      m_dwDiscretePerformanceLevels(0), m_dwEngineClockMin(0), m_dwEngineClockMax(0), m_dwEngineClockStep(0),
      m_dwMemoryClockMin(0), m_dwMemoryClockMax(0), m_dwMemoryClockStep(0), m_dwVddcMin(0), m_dwVddcMax(0),
      m_dwVddcStep(0), m_dwActivityPercent(0), m_dwCurrentPerformanceLevel(0), m_dwPerfLevelCount(0),
      m_dwThermalControllerCount(0), m_dwI2CBusNum(0)
{
    // Clearing the tables bytewise requires both structures to stay plain data; a member such as a
    // CString would be corrupted by it.
    memset(m_levels, 0, sizeof(m_levels));
    memset(m_controllers, 0, sizeof(m_controllers));
}

CATIADLEmulatorGPU::~CATIADLEmulatorGPU()
{
    UninitI2CDevices();
}

// Shared by the destructor and Init, so that reading a section again replaces the I2C devices
// instead of adding to them. Pointers returned by GetI2CDevice do not survive it.
void CATIADLEmulatorGPU::UninitI2CDevices()
{
    DeleteSectionObjects(m_devices);
}

int CATIADLEmulatorGPU::Init(const char* lpFilePath, int nSection)
{
    return Init(CEmulatorDescriptionFile(lpFilePath), nSection);
}

// Fills the object from section GPU<n>: location, limits, performance levels, thermal controllers,
// activity and finally I2C devices. The order matters where one value bounds another: the current
// level needs the level count, and the device load needs the bus count.
int CATIADLEmulatorGPU::Init(const CEmulatorDescriptionFile& file, int nSection)
{
    CString strSection = CEmulatorDescriptionFile::Name("GPU%d", nSection);

    file.ReadDec(strSection, "BusNumber", m_dwBusNumber);
    file.ReadDec(strSection, "DeviceNumber", m_dwDeviceNumber);
    file.ReadDec(strSection, "FunctionNumber", m_dwFunctionNumber);
    file.ReadDec(strSection, "ActivityReportingSupported", m_dwActivityReportingSupported);
    file.ReadDec(strSection, "DiscretePerformanceLevels", m_dwDiscretePerformanceLevels);
    file.ReadDec(strSection, "EngineClockMin", m_dwEngineClockMin);
    file.ReadDec(strSection, "EngineClockMax", m_dwEngineClockMax);
    file.ReadDec(strSection, "EngineClockStep", m_dwEngineClockStep);
    file.ReadDec(strSection, "MemoryClockMin", m_dwMemoryClockMin);
    file.ReadDec(strSection, "MemoryClockMax", m_dwMemoryClockMax);
    file.ReadDec(strSection, "MemoryClockStep", m_dwMemoryClockStep);
    file.ReadDec(strSection, "VddcMin", m_dwVddcMin);
    file.ReadDec(strSection, "VddcMax", m_dwVddcMax);
    file.ReadDec(strSection, "VddcStep", m_dwVddcStep);

    // Restarted on each read, so a second Init does not count on top of the first.
    m_dwPerfLevelCount = 0;
    for (DWORD l = 0; l < MAX_PERF_LEVELS; l++)
    {
        PERF_LEVEL& level = m_levels[l];
        file.ReadDec(strSection, Key("PerfLevel", l, "EngineClock"), level.dwEngineClock);
        file.ReadDec(strSection, Key("PerfLevel", l, "MemoryClock"), level.dwMemoryClock);
        file.ReadDec(strSection, Key("PerfLevel", l, "Vddc"), level.dwVddc);
        file.ReadDec(strSection, Key("PerfLevel", l, "EngineClockDef"), level.dwEngineClockDef);
        file.ReadDec(strSection, Key("PerfLevel", l, "MemoryClockDef"), level.dwMemoryClockDef);
        file.ReadDec(strSection, Key("PerfLevel", l, "VddcDef"), level.dwVddcDef);
        // Defaults are applied before the test below, because they can change the values that
        // decide whether the level exists.
        CEmulatorDescriptionFile::ApplyDefault(level.dwEngineClock, level.dwEngineClockDef);
        CEmulatorDescriptionFile::ApplyDefault(level.dwMemoryClock, level.dwMemoryClockDef);
        CEmulatorDescriptionFile::ApplyDefault(level.dwVddc, level.dwVddcDef);
        // The first level whose three current values are all zero ends the list, and one nonzero
        // value is enough to keep a level. With levels 0, 1 and 3 filled and 2 all zero, the count
        // is 2 and level 3 is never reached.
        if (!level.dwEngineClock && !level.dwMemoryClock && !level.dwVddc)
            break;
        m_dwPerfLevelCount++;
    }

    for (DWORD t = 0; t < MAX_THERMAL_CONTROLLERS; t++)
    {
        THERMAL_CONTROLLER& c = m_controllers[t];
        const char* p = "ThermalController";
        file.ReadDec(strSection, Key(p, t, "Domain"), c.dwDomain);
        file.ReadDec(strSection, Key(p, t, "DomainIndex"), c.dwDomainIndex);
        file.ReadDec(strSection, Key(p, t, "Flags"), c.dwFlags);
        file.ReadDec(strSection, Key(p, t, "Temperature"), c.dwTemperature);
        file.ReadDec(strSection, Key(p, t, "TemperatureMin"), c.dwTemperatureMin);
        file.ReadDec(strSection, Key(p, t, "TemperatureMax"), c.dwTemperatureMax);
        file.ReadDec(strSection, Key(p, t, "FanSpeedFlags"), c.dwFanSpeedFlags);
        file.ReadDec(strSection, Key(p, t, "FanSpeedMinPercent"), c.dwFanSpeedMinPercent);
        file.ReadDec(strSection, Key(p, t, "FanSpeedMaxPercent"), c.dwFanSpeedMaxPercent);
        file.ReadDec(strSection, Key(p, t, "FanSpeedMinRPM"), c.dwFanSpeedMinRPM);
        file.ReadDec(strSection, Key(p, t, "FanSpeedMaxRPM"), c.dwFanSpeedMaxRPM);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueType"), c.dwFanSpeedValueType);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueFlags"), c.dwFanSpeedValueFlags);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValuePercent"), c.dwFanSpeedValuePercent);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueRPM"), c.dwFanSpeedValueRPM);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueTypeDef"), c.dwFanSpeedValueTypeDef);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueFlagsDef"), c.dwFanSpeedValueFlagsDef);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValuePercentDef"), c.dwFanSpeedValuePercentDef);
        file.ReadDec(strSection, Key(p, t, "FanSpeedValueRPMDef"), c.dwFanSpeedValueRPMDef);
        // Build records the speed type and flags under their Def keys only, so these calls are the
        // link between those keys and the current values.
        CEmulatorDescriptionFile::ApplyDefault(c.dwFanSpeedValueType, c.dwFanSpeedValueTypeDef);
        CEmulatorDescriptionFile::ApplyDefault(c.dwFanSpeedValuePercent, c.dwFanSpeedValuePercentDef);
        CEmulatorDescriptionFile::ApplyDefault(c.dwFanSpeedValueRPM, c.dwFanSpeedValueRPMDef);
        CEmulatorDescriptionFile::ApplyDefault(c.dwFanSpeedValueFlags, c.dwFanSpeedValueFlagsDef);
    }
    // The count is the size of the table, not the number of controllers found in the file. Every
    // slot can be queried, and on a newly created object one without keys answers zeros unless
    // ApplyDefault supplies something.
    m_dwThermalControllerCount = MAX_THERMAL_CONTROLLERS;

    file.ReadDec(strSection, "ActivityPercent", m_dwActivityPercent);
    file.ReadDec(strSection, "CurrentPerformanceLevel", m_dwCurrentPerformanceLevel);
    // Keeps the current level within the levels read: with three levels a stored 5 becomes 2. The
    // count is tested first because 0 - 1 wraps around to 4294967295. Without any levels the
    // stored number stays, and the level getters answer 0 for it.
    if (m_dwPerfLevelCount && m_dwCurrentPerformanceLevel > m_dwPerfLevelCount - 1)
        m_dwCurrentPerformanceLevel = m_dwPerfLevelCount - 1;

    // The bus count comes from the file, bounded to the buses a transfer can name (its
    // bus number is a byte); the dumps of every counted bus are read.
    UninitI2CDevices();
    // The bus count is hexadecimal, so "10" means 16 buses. It has to be capped before the load
    // below, which uses it as its limit.
    file.ReadHex(strSection, "I2CBusNum", m_dwI2CBusNum);
    if (m_dwI2CBusNum > MAX_I2C_BUSES)
        m_dwI2CBusNum = MAX_I2C_BUSES;
    LoadI2CDeviceObjects(m_devices, file, nSection, m_dwI2CBusNum, MAX_I2C_ADDRESSES);

    // A nonzero part of the PCI location marks the section as a GPU. Bus 0, device 2 qualifies,
    // while 0:0:0 is what a new object holds and counts as no GPU.
    return m_dwBusNumber || m_dwDeviceNumber || m_dwFunctionNumber;
}

// The bound is the number of levels read, not the size of the array, so unused entries are out of
// reach. Callers must test for null.
const CATIADLEmulatorGPU::PERF_LEVEL* CATIADLEmulatorGPU::Level(DWORD dwLevel) const
{
    return dwLevel < m_dwPerfLevelCount ? &m_levels[dwLevel] : nullptr;
}

// Read-only counterpart of Level for the controller table, with null for an index out of range.
const CATIADLEmulatorGPU::THERMAL_CONTROLLER* CATIADLEmulatorGPU::Controller(DWORD dwController) const
{
    return dwController < m_dwThermalControllerCount ? &m_controllers[dwController] : nullptr;
}

// Generates a getter that answers 0 for a level out of range. ADL_Overdrive5_CurrentActivity_Get
// relies on this and passes the current level without checking it.
#define ADL_EMULATOR_LEVEL_GETTER(name, field)                          \
    DWORD CATIADLEmulatorGPU::GetPerfLevel##name(DWORD dwLevel) const \
    {                                                                   \
        const PERF_LEVEL* pLevel = Level(dwLevel);                      \
        return pLevel ? pLevel->field : 0;                              \
    }
// A write to a level out of range is dropped without a report. The setter indexes the table itself
// because Level returns a pointer to const.
#define ADL_EMULATOR_LEVEL_SETTER(name, field)                                 \
    void CATIADLEmulatorGPU::SetPerfLevel##name(DWORD dwLevel, DWORD dwValue) \
    {                                                                          \
        if (dwLevel < m_dwPerfLevelCount)                                      \
            m_levels[dwLevel].field = dwValue;                                 \
    }
// An index out of range reads as 0, which a caller cannot tell from a stored 0; the emulator
// therefore checks the index in FindController first.
#define ADL_EMULATOR_CONTROLLER_GETTER(name, field)                                 \
    DWORD CATIADLEmulatorGPU::GetThermalController##name(DWORD dwController) const \
    {                                                                               \
        const THERMAL_CONTROLLER* pController = Controller(dwController);          \
        return pController ? pController->field : 0;                                \
    }
// Changes the loaded object only. The description file is not written, so reading the section
// again brings the recorded value back.
#define ADL_EMULATOR_CONTROLLER_SETTER(name, field)                                         \
    void CATIADLEmulatorGPU::SetThermalController##name(DWORD dwController, DWORD dwValue) \
    {                                                                                       \
        if (dwController < m_dwThermalControllerCount)                                      \
            m_controllers[dwController].field = dwValue;                                    \
    }

// Each line must match a member declared in the class. The Def fields get getters but no setters,
// so after Init they remain fixed and can serve as the values to restore. The controller
// temperature is absent because its getter is written out below.
ADL_EMULATOR_LEVEL_GETTER(EngineClock, dwEngineClock)
ADL_EMULATOR_LEVEL_GETTER(MemoryClock, dwMemoryClock)
ADL_EMULATOR_LEVEL_GETTER(Vddc, dwVddc)
ADL_EMULATOR_LEVEL_GETTER(EngineClockDef, dwEngineClockDef)
ADL_EMULATOR_LEVEL_GETTER(MemoryClockDef, dwMemoryClockDef)
ADL_EMULATOR_LEVEL_GETTER(VddcDef, dwVddcDef)
ADL_EMULATOR_LEVEL_SETTER(EngineClock, dwEngineClock)
ADL_EMULATOR_LEVEL_SETTER(MemoryClock, dwMemoryClock)
ADL_EMULATOR_LEVEL_SETTER(Vddc, dwVddc)

ADL_EMULATOR_CONTROLLER_GETTER(Domain, dwDomain)
ADL_EMULATOR_CONTROLLER_GETTER(DomainIndex, dwDomainIndex)
ADL_EMULATOR_CONTROLLER_GETTER(Flags, dwFlags)
ADL_EMULATOR_CONTROLLER_GETTER(TemperatureMin, dwTemperatureMin)
ADL_EMULATOR_CONTROLLER_GETTER(TemperatureMax, dwTemperatureMax)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedFlags, dwFanSpeedFlags)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedMinPercent, dwFanSpeedMinPercent)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedMaxPercent, dwFanSpeedMaxPercent)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedMinRPM, dwFanSpeedMinRPM)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedMaxRPM, dwFanSpeedMaxRPM)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueType, dwFanSpeedValueType)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueFlags, dwFanSpeedValueFlags)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValuePercent, dwFanSpeedValuePercent)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueRPM, dwFanSpeedValueRPM)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueTypeDef, dwFanSpeedValueTypeDef)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueFlagsDef, dwFanSpeedValueFlagsDef)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValuePercentDef, dwFanSpeedValuePercentDef)
ADL_EMULATOR_CONTROLLER_GETTER(FanSpeedValueRPMDef, dwFanSpeedValueRPMDef)
ADL_EMULATOR_CONTROLLER_SETTER(FanSpeedValueType, dwFanSpeedValueType)
ADL_EMULATOR_CONTROLLER_SETTER(FanSpeedValueFlags, dwFanSpeedValueFlags)
ADL_EMULATOR_CONTROLLER_SETTER(FanSpeedValuePercent, dwFanSpeedValuePercent)
ADL_EMULATOR_CONTROLLER_SETTER(FanSpeedValueRPM, dwFanSpeedValueRPM)

DWORD CATIADLEmulatorGPU::GetThermalControllerTemperature(DWORD dwController)
{
    // Checks the index itself instead of calling Controller, whose const pointer does not suit
    // this non-const method.
    if (dwController >= m_dwThermalControllerCount)
        return 0;
    THERMAL_CONTROLLER& c = m_controllers[dwController];
    // The section's minimum and maximum bound the walk, and TEMPERATURE_STEP is handed over as its
    // step, so a reading can vary like that of a live sensor.
    return CEmulatorDescriptionFile::ReadRandomWalk(c.dwTemperature, c.dwTemperatureMin, c.dwTemperatureMax,
                                                    TEMPERATURE_STEP);
}

// The device stays owned by m_devices. The pointer must not be deleted by the caller or kept
// across another Init.
CATIADLEmulatorGPUI2CDevice* CATIADLEmulatorGPU::GetI2CDevice(DWORD dwBus, DWORD dwAddress)
{
    return FindI2CDeviceObject(m_devices, dwBus, dwAddress);
}

// Answered from the devices Init loaded into m_devices, with no hardware access; bus and address
// together select the device.
int CATIADLEmulatorGPU::I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    return ReadI2CDeviceByte(m_devices, bus, address, reg, pData, dwLength);
}

// Works on the same device list as I2CRead and does not write to the description file.
int CATIADLEmulatorGPU::I2CWrite(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    return WriteI2CDeviceByte(m_devices, bus, address, reg, pData, dwLength);
}

// Records one GPU by querying the driver through the given adapter and writing the keys that Init
// reads. A refused query leaves its keys out, and only a null interface gives 0.
int CATIADLEmulatorGPU::Build(CATIADLInterface* pAdl, const char* lpFilePath, int nSection, const AdapterInfo& info)
{
    if (!pAdl)
        return 0;
    CEmulatorDescriptionFile file(lpFilePath);
    CString strSection = CEmulatorDescriptionFile::Name("GPU%d", nSection);
    const int nAdapter = info.iAdapterIndex;

    // The location is written before any driver query. Init accepts a section by its location, so
    // a GPU whose driver refuses the Overdrive queries can still be loaded.
    file.WriteDec(strSection, "BusNumber", (DWORD)info.iBusNumber);
    file.WriteDec(strSection, "DeviceNumber", (DWORD)info.iDeviceNumber);
    file.WriteDec(strSection, "FunctionNumber", (DWORD)info.iFunctionNumber);

    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    // The size word is set after the record is cleared, since clearing it afterwards would hand
    // the driver a size of 0. The other records below follow the same order.
    params.iSize = sizeof(params);
    // Without these parameters the recording ends here, before levels and thermal controllers, and
    // still counts as done because the location is in the file.
    if (pAdl->ADL_Overdrive5_ODParameters_Get(nAdapter, &params) != ADL_OK)
        return 1;
    file.WriteDec(strSection, "ActivityReportingSupported", (DWORD)params.iActivityReportingSupported);
    file.WriteDec(strSection, "DiscretePerformanceLevels", (DWORD)params.iDiscretePerformanceLevels);
    file.WriteDec(strSection, "EngineClockMin", (DWORD)params.sEngineClock.iMin);
    file.WriteDec(strSection, "EngineClockMax", (DWORD)params.sEngineClock.iMax);
    file.WriteDec(strSection, "MemoryClockMin", (DWORD)params.sMemoryClock.iMin);
    file.WriteDec(strSection, "MemoryClockMax", (DWORD)params.sMemoryClock.iMax);
    file.WriteDec(strSection, "VddcMin", (DWORD)params.sVddc.iMin);
    file.WriteDec(strSection, "VddcMax", (DWORD)params.sVddc.iMax);

    const int nLevels = params.iNumberOfPerformanceLevels;
    // The count comes from the driver and sizes a buffer, so zero, negative and very large values
    // skip the levels; the thermal controllers are still recorded.
    if (nLevels > 0 && nLevels <= MAX_RECORDED_PERF_LEVELS)
    {
        // The structure already contains one level, so only nLevels - 1 are added. With 12-byte
        // levels and a 20-byte structure, three levels need 2 * 12 + 20 = 44 bytes.
        const int nSize = (nLevels - 1) * (int)sizeof(ADLODPerformanceLevel) + (int)sizeof(ADLODPerformanceLevels);
        // A vector of int gives the record the alignment its int fields need, starts it zeroed and
        // frees it on every way out. 44 bytes become 11 elements.
        std::vector<int> buffer(nSize / sizeof(int), 0);
        ADLODPerformanceLevels* pLevels = reinterpret_cast<ADLODPerformanceLevels*>(buffer.data());
        // The row is chosen by nDefault, which is also the driver's default flag: row 0 names the
        // keys of the current values and row 1 those of the defaults.
        static const char* const s_suffixes[2][3] = {{"EngineClock", "MemoryClock", "Vddc"},
                                                     {"EngineClockDef", "MemoryClockDef", "VddcDef"}};
        for (int nDefault = 0; nDefault < 2; nDefault++)
        {
            // Set again on each pass, so the second query does not depend on what the first left
            // in the size word.
            pLevels->iSize = nSize;
            // A refused query skips just its own set of keys; the other set is still recorded.
            if (pAdl->ADL_Overdrive5_ODPerformanceLevels_Get(nAdapter, nDefault, pLevels) != ADL_OK)
                continue;
            // The file may receive more levels than Init reads back, since Init stops at
            // MAX_PERF_LEVELS.
            for (int l = 0; l < nLevels; l++)
            {
                const ADLODPerformanceLevel& level = pLevels->aLevels[l];
                file.WriteDec(strSection, Key("PerfLevel", l, s_suffixes[nDefault][0]), (DWORD)level.iEngineClock);
                file.WriteDec(strSection, Key("PerfLevel", l, s_suffixes[nDefault][1]), (DWORD)level.iMemoryClock);
                file.WriteDec(strSection, Key("PerfLevel", l, s_suffixes[nDefault][2]), (DWORD)level.iVddc);
            }
        }
    }

    // A description file holds MAX_THERMAL_CONTROLLERS controllers: the enumeration ends
    // there even when the driver would answer further indexes.
    for (DWORD t = 0; t < MAX_THERMAL_CONTROLLERS; t++)
    {
        const char* p = "ThermalController";
        ADLThermalControllerInfo controller;
        memset(&controller, 0, sizeof(controller));
        controller.iSize = sizeof(controller);
        // The first refused index ends the enumeration, so controllers must be numbered without
        // gaps. If 0 and 1 answer and 2 does not, two controllers are recorded.
        if (pAdl->ADL_Overdrive5_ThermalDevices_Enum(nAdapter, (int)t, &controller) != ADL_OK)
            break;
        file.WriteDec(strSection, Key(p, t, "Domain"), (DWORD)controller.iThermalDomain);
        file.WriteDec(strSection, Key(p, t, "DomainIndex"), (DWORD)controller.iDomainIndex);
        file.WriteDec(strSection, Key(p, t, "Flags"), (DWORD)controller.iFlags);

        ADLFanSpeedInfo fanInfo;
        memset(&fanInfo, 0, sizeof(fanInfo));
        fanInfo.iSize = sizeof(fanInfo);
        // The fan speeds are asked for only when the fan's limits could be read; a controller
        // without a fan still gets its temperature recorded below.
        if (pAdl->ADL_Overdrive5_FanSpeedInfo_Get(nAdapter, (int)t, &fanInfo) == ADL_OK)
        {
            file.WriteDec(strSection, Key(p, t, "FanSpeedFlags"), (DWORD)fanInfo.iFlags);
            file.WriteDec(strSection, Key(p, t, "FanSpeedMinPercent"), (DWORD)fanInfo.iMinPercent);
            file.WriteDec(strSection, Key(p, t, "FanSpeedMaxPercent"), (DWORD)fanInfo.iMaxPercent);
            file.WriteDec(strSection, Key(p, t, "FanSpeedMinRPM"), (DWORD)fanInfo.iMinRPM);
            file.WriteDec(strSection, Key(p, t, "FanSpeedMaxRPM"), (DWORD)fanInfo.iMaxRPM);

            ADLFanSpeedValue fan;
            memset(&fan, 0, sizeof(fan));
            fan.iSize = sizeof(fan);
            // The speed type selects the unit the driver is asked for, so percent and RPM take two
            // separate calls.
            fan.iSpeedType = ADL_DL_FANCTRL_SPEED_TYPE_PERCENT;
            if (pAdl->ADL_Overdrive5_FanSpeed_Get(nAdapter, (int)t, &fan) == ADL_OK)
            {
                file.WriteDec(strSection, Key(p, t, "FanSpeedValuePercent"), (DWORD)fan.iFanSpeed);
                // Type and flags come from the percent answer and are stored as defaults. Init
                // carries them over to the current values through ApplyDefault.
                file.WriteDec(strSection, Key(p, t, "FanSpeedValueTypeDef"), (DWORD)fan.iSpeedType);
                file.WriteDec(strSection, Key(p, t, "FanSpeedValueFlagsDef"), (DWORD)fan.iFlags);
            }
            // Cleared before it is used again, so that the flags and speed of the percent answer
            // do not go into the RPM request.
            memset(&fan, 0, sizeof(fan));
            fan.iSize = sizeof(fan);
            fan.iSpeedType = ADL_DL_FANCTRL_SPEED_TYPE_RPM;
            if (pAdl->ADL_Overdrive5_FanSpeed_Get(nAdapter, (int)t, &fan) == ADL_OK)
                file.WriteDec(strSection, Key(p, t, "FanSpeedValueRPM"), (DWORD)fan.iFanSpeed);
        }

        ADLTemperature temperature;
        memset(&temperature, 0, sizeof(temperature));
        temperature.iSize = sizeof(temperature);
        // A controller without a readable temperature gets no key, and the enumeration carries on
        // with the next one.
        if (pAdl->ADL_Overdrive5_Temperature_Get(nAdapter, (int)t, &temperature) == ADL_OK)
            file.WriteDec(strSection, Key(p, t, "Temperature"), (DWORD)temperature.iTemperature);
    }
    return 1;
}
