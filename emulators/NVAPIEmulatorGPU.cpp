// CNVAPIEmulatorGPU: reading and recording a "GPU%d" section and the emulated answers
// of one GPU.
#include "NVAPIEmulatorGPU.h"

#include <cstring>
#include <memory>

#include "NVAPIInterface.h"
#include "NVAPIRecordVersions.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/EmulatorSectionList.h"

namespace
{
// Key names of the three clock domains and their ids in the clock table.
const char* const g_clockNames[CNVAPIEmulatorGPU::CLOCK_DOMAINS] = {"Core", "Shader", "Memory"};
// The position is the index into a domain's clock values. Init and RecordPerfLevel both build
// their keys from these, as in PerfLevel0CoreClk and PerfLevel0CoreClkDef, so a change here
// affects reading and recording alike.
const char* const g_valueSuffixes[CNVAPIEmulatorGPU::CLOCK_VALUES] = {"", "Def", "Min", "Max"};

// One domain's values as a caller of SetPerfClocks sends them. A dwClock of 0 means that the
// domain is not to be changed.
struct REQUESTED_CLOCK
{
    DWORD dwClock;
    DWORD dwDefault;
    DWORD dwMin;
    DWORD dwMax;
};

bool InRange(const REQUESTED_CLOCK& clock, DWORD dwValue)
{
    // Both limits belong to the range. A request that gives no limits has the range 0 to 0, which
    // refuses every nonzero clock.
    return dwValue >= clock.dwMin && dwValue <= clock.dwMax;
}

}  // namespace

CNVAPIEmulatorGPU::CNVAPIEmulatorGPU()
    : m_dwDeviceID(0), m_dwSubsysID(0), m_dwRevision(0), m_dwExtDevID(0), m_dwBusID(0), m_dwBusSlotID(0),
      m_dwGPUID(0), m_dwTemperatureGPU(0), m_dwTemperatureGPUMin(0), m_dwTemperatureGPUMax(0),
      m_dwTemperaturePCB(0), m_dwTemperaturePCBMin(0), m_dwTemperaturePCBMax(0), m_dwPerfFlags(0),
      m_dwPerfTestLimit(0), m_dwPerfLevel(0), m_dwPerfLevelCount(0), m_dwFanSpeed(0), m_dwFanSpeedDef(0),
      m_dwFanPolicy(0), m_dwFanPolicyDef(0), m_dwI2CBusNum(0)
{
    memset(m_clocks, 0, sizeof(m_clocks));
}

CNVAPIEmulatorGPU::~CNVAPIEmulatorGPU()
{
    // The list holds plain pointers to the I2C devices, so they have to be deleted explicitly.
    Uninit();
}

void CNVAPIEmulatorGPU::Uninit()
{
    DeleteSectionObjects(m_devices);
}

int CNVAPIEmulatorGPU::Init(const char* lpFilePath, int nSection)
{
    return Init(CEmulatorDescriptionFile(lpFilePath), nSection);
}

int CNVAPIEmulatorGPU::Init(const CEmulatorDescriptionFile& file, int nSection)
{
    // Drops the I2C devices of an earlier load, which would otherwise stay in the list beside the
    // new ones.
    Uninit();
    CString strSection = CEmulatorDescriptionFile::Name("GPU%d", nSection);

    // Identifiers are hexadecimal, bus numbers and temperatures decimal. The recording functions
    // below write each key in the same base; a key changed in one place must be changed in the
    // other.
    file.ReadHex(strSection, "DeviceID", m_dwDeviceID);
    file.ReadHex(strSection, "SubsysID", m_dwSubsysID);
    file.ReadHex(strSection, "Revision", m_dwRevision);
    file.ReadHex(strSection, "ExtDevID", m_dwExtDevID);
    file.ReadDec(strSection, "BusID", m_dwBusID);
    file.ReadDec(strSection, "BusSlotID", m_dwBusSlotID);
    file.ReadHex(strSection, "GPUID", m_dwGPUID);
    file.ReadDec(strSection, "TemperatureGPU", m_dwTemperatureGPU);
    file.ReadDec(strSection, "TemperatureGPUMin", m_dwTemperatureGPUMin);
    file.ReadDec(strSection, "TemperatureGPUMax", m_dwTemperatureGPUMax);
    file.ReadDec(strSection, "TemperaturePCB", m_dwTemperaturePCB);
    file.ReadDec(strSection, "TemperaturePCBMin", m_dwTemperaturePCBMin);
    file.ReadDec(strSection, "TemperaturePCBMax", m_dwTemperaturePCBMax);
    file.ReadHex(strSection, "PerfFlags", m_dwPerfFlags);
    file.ReadDec(strSection, "PerfTestLimit", m_dwPerfTestLimit);
    file.ReadDec(strSection, "PerfLevel", m_dwPerfLevel);

    // The number of levels is found from the clocks: levels count up to the first one whose core,
    // shader and memory clocks are all 0. With clocks for levels 0, 1 and 3 the count is 2, and
    // level 3 is never reached.
    m_dwPerfLevelCount = 0;
    for (DWORD dwLevel = 0; dwLevel < MAX_PERF_LEVELS; dwLevel++)
    {
        // A reference to the member's row, so the values read below land directly in m_clocks.
        DWORD(&level)[CLOCK_DOMAINS][CLOCK_VALUES] = m_clocks[dwLevel];
        for (int nDomain = 0; nDomain < CLOCK_DOMAINS; nDomain++)
        {
            for (int nValue = 0; nValue < CLOCK_VALUES; nValue++)
            {
                CString strKey = CEmulatorDescriptionFile::Name("PerfLevel%u%sClk%s", (unsigned)dwLevel,
                                                                g_clockNames[nDomain], g_valueSuffixes[nValue]);
                file.ReadDec(strSection, strKey, level[nDomain][nValue]);
            }
            // Done before the test for an empty level, so that the test sees the current clock
            // after the default was applied.
            CEmulatorDescriptionFile::ApplyDefault(level[nDomain][CLOCK_CURRENT], level[nDomain][CLOCK_DEFAULT]);
        }
        if (!level[CLOCK_CORE][CLOCK_CURRENT] && !level[CLOCK_SHADER][CLOCK_CURRENT] &&
            !level[CLOCK_MEMORY][CLOCK_CURRENT])
            break;
        m_dwPerfLevelCount = dwLevel + 1;
    }
    // Keeps the current level on a loaded one: PerfLevel 5 with three levels becomes 2. The count
    // is tested first because 0 - 1 would wrap to the largest DWORD and the comparison would mean
    // nothing.
    if (m_dwPerfLevelCount && m_dwPerfLevel > m_dwPerfLevelCount - 1)
        m_dwPerfLevel = m_dwPerfLevelCount - 1;

    file.ReadDec(strSection, "FanSpeed", m_dwFanSpeed);
    file.ReadDec(strSection, "FanSpeedDef", m_dwFanSpeedDef);
    file.ReadDec(strSection, "FanPolicy", m_dwFanPolicy);
    file.ReadDec(strSection, "FanPolicyDef", m_dwFanPolicyDef);
    CEmulatorDescriptionFile::ApplyDefault(m_dwFanSpeed, m_dwFanSpeedDef);
    CEmulatorDescriptionFile::ApplyDefault(m_dwFanPolicy, m_dwFanPolicyDef);
    m_strFullName = file.ReadString(strSection, "FullName");
    m_strShortName = file.ReadString(strSection, "ShortName");

    // The bus count comes from the file, bounded to the buses a transfer can name (its
    // bus number is a byte); the dumps of every counted bus are read.
    file.ReadHex(strSection, "I2CBusNum", m_dwI2CBusNum);
    if (m_dwI2CBusNum > MAX_I2C_BUSES)
        m_dwI2CBusNum = MAX_I2C_BUSES;
    LoadI2CDeviceObjects(m_devices, file, nSection, m_dwI2CBusNum, MAX_I2C_ADDRESSES);
    // The device ID decides whether the section counts as a GPU; all other keys may be missing.
    return m_dwDeviceID != 0;
}

// The limits come from the file too. GetThermalSettings takes an answer of 0 as a sensor that does
// not exist.
DWORD CNVAPIEmulatorGPU::GetTemperatureGPU()
{
    return CEmulatorDescriptionFile::ReadRandomWalk(m_dwTemperatureGPU, m_dwTemperatureGPUMin,
                                                    m_dwTemperatureGPUMax, 1);
}

DWORD CNVAPIEmulatorGPU::GetTemperaturePCB()
{
    return CEmulatorDescriptionFile::ReadRandomWalk(m_dwTemperaturePCB, m_dwTemperaturePCBMin,
                                                    m_dwTemperaturePCBMax, 1);
}

// Answers 0 for an unknown level, domain or value, the same as for a clock that is not there.
// SetPerfClocks relies on this for levels the caller made up.
DWORD CNVAPIEmulatorGPU::GetPerfLevelClock(DWORD dwLevel, int nDomain, int nValue) const
{
    if (dwLevel >= m_dwPerfLevelCount || nDomain < 0 || nDomain >= CLOCK_DOMAINS || nValue < 0 ||
        nValue >= CLOCK_VALUES)
        return 0;
    return m_clocks[dwLevel][nDomain][nValue];
}

void CNVAPIEmulatorGPU::SetPerfLevelClock(DWORD dwLevel, int nDomain, DWORD dwClock)
{
    if (dwLevel >= m_dwPerfLevelCount || nDomain < 0 || nDomain >= CLOCK_DOMAINS)
        return;
    // Just the current clock changes. The default stays as loaded, so the shader to core ratio in
    // SetPerfClocks keeps its base however often clocks are set. Requests for unknown levels are
    // dropped without a report.
    m_clocks[dwLevel][nDomain][CLOCK_CURRENT] = dwClock;
}

_NvAPI_Status CNVAPIEmulatorGPU::GetThermalSettings(NV_GPU_THERMAL_SETTINGS_V2* pSettings)
{
    // Each temperature is fetched once and kept, so that the test for 0 and the reported value
    // come from the same reading.
    const DWORD temperatures[2] = {GetTemperatureGPU(), GetTemperaturePCB()};
    const DWORD targets[2] = {NV_THERMAL_TARGET_GPU, NV_THERMAL_TARGET_BOARD};
    for (int i = 0; i < 2; i++)
    {
        if (!temperatures[i])
            continue;
        // The count is the caller's: append only while the record has room.
        if (pSettings->count >= NV_THERMAL_MAX_SENSORS)
            break;
        // New sensors go behind those the caller already has: a record that arrives with count 0
        // gets the GPU at 0 and the board at 1, or the board at 0 when the GPU temperature is 0.
        NV_GPU_THERMAL_SENSOR& sensor = pSettings->sensor[pSettings->count];
        sensor.currentTemp = (LONG)temperatures[i];
        sensor.target = targets[i];
        pSettings->count++;
    }
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulatorGPU::GetCoolerSettings(NV_GPU_GETCOOLER_SETTINGS_V4* pSettings)
{
    // The record is left untouched in this case, count included, so the caller has to pass it in
    // with a count of 0 to recognise a GPU without a cooler.
    if (!m_dwFanPolicy)
        return NVAPI_OK;  // no cooler
    pSettings->count = 1;
    NV_GPU_COOLER_SETTINGS_ENTRY& cooler = pSettings->cooler[0];
    // The default speed serves as the lower limit: with FanSpeedDef 40 the cooler reports a range
    // of 40 to 100.
    cooler.defaultMinLevel = m_dwFanSpeedDef;
    cooler.defaultMaxLevel = 100;
    cooler.currentMinLevel = m_dwFanSpeedDef;
    cooler.currentMaxLevel = 100;
    cooler.currentLevel = m_dwFanSpeed;
    cooler.defaultPolicy = m_dwFanPolicyDef;
    cooler.currentPolicy = m_dwFanPolicy;
    return NVAPI_OK;
}

// Takes over the first cooler entry, and GetCoolerSettings reports it from then on. The default
// policy decides whether there is a cooler to control, because the current policy changes with
// each call.
_NvAPI_Status CNVAPIEmulatorGPU::SetCoolerLevels(const NV_GPU_SETCOOLER_LEVEL_V2* pLevels)
{
    if (!m_dwFanPolicyDef)
        return NVAPI_INVALID_ARGUMENT;  // no controllable cooler
    m_dwFanPolicy = pLevels->cooler[0].currentPolicy;
    // The requested level counts only under the manual policy. With FanSpeedDef 40, a manual
    // request for 70 gives 70, while any other policy goes back to 40 whatever level the record
    // holds.
    m_dwFanSpeed = m_dwFanPolicy == NV_COOLER_POLICY_MANUAL ? pLevels->cooler[0].currentLevel : m_dwFanSpeedDef;
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIEmulatorGPU::GetPerfClocks(DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    // This array and domainOrder belong together position by position: they fix the order core,
    // memory, shader and report the shader clock under the processor domain's id.
    static const DWORD domainIds[CLOCK_DOMAINS] = {NVAPI_CLOCK_DOMAIN_GRAPHICS, NVAPI_CLOCK_DOMAIN_MEMORY,
                                                   NVAPI_CLOCK_DOMAIN_PROCESSOR};
    static const int domainOrder[CLOCK_DOMAINS] = {CLOCK_CORE, CLOCK_MEMORY, CLOCK_SHADER};

    // The header describes the whole GPU, whichever level was asked for.
    pTable->flags = m_dwPerfFlags;
    pTable->levelCount = m_dwPerfLevelCount;
    pTable->currentLevel = m_dwPerfLevel;

    DWORD dwEntry = 0;
    for (DWORD l = 0; l < m_dwPerfLevelCount && dwEntry < NV_PERF_CLOCK_MAX_LEVELS; l++)
    {
        // 0xFFFFFFFF asks for every level; any other value picks the one level with that number.
        if (dwLevel != 0xFFFFFFFF && dwLevel != l)
            continue;
        pTable->entry[l].level = l;
        NV_GPU_PERF_CLOCK_LEVEL& entry = pTable->entry[dwEntry++];
        DWORD dwDomains = 0;
        for (int i = 0; i < CLOCK_DOMAINS; i++)
        {
            const DWORD(&clock)[CLOCK_VALUES] = m_clocks[l][domainOrder[i]];
            // A domain without a clock takes no place and the later ones move up: without a core
            // clock, memory comes first. Readers therefore have to go by domainId, not by
            // position.
            if (!clock[CLOCK_CURRENT])
                continue;
            NV_GPU_PERF_CLOCK_DOMAIN& domain = entry.domain[dwDomains++];
            domain.domainId = domainIds[i];
            domain.clock = clock[CLOCK_CURRENT];
            domain.defaultClock = clock[CLOCK_DEFAULT];
            domain.minClock = clock[CLOCK_MIN];
            domain.maxClock = clock[CLOCK_MAX];
        }
        pTable->domainCount = dwDomains;
    }
    return NVAPI_OK;
}

// Handles each table entry in three steps: collect the requested clocks per domain, work out a
// missing shader clock, then either store the clocks or just judge them. The result is NVAPI_OK
// even when clocks are refused; a caller learns the verdict through a test-only entry or by
// reading the clocks back.
_NvAPI_Status CNVAPIEmulatorGPU::SetPerfClocks(DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    // Level and domain counts are the caller's: keep them within the table.
    DWORD dwEntries = pTable->levelCount;
    if (dwEntries > NV_PERF_CLOCK_MAX_LEVELS)
        dwEntries = NV_PERF_CLOCK_MAX_LEVELS;
    DWORD dwDomains = pTable->domainCount;
    if (dwDomains > NV_PERF_CLOCK_MAX_DOMAINS)
        dwDomains = NV_PERF_CLOCK_MAX_DOMAINS;

    for (DWORD e = 0; e < dwEntries; e++)
    {
        NV_GPU_PERF_CLOCK_LEVEL& entry = pTable->entry[e];
        // Core, memory and shader, in this order. Zeros mean "not requested", and later steps skip
        // a domain whose clock is still 0.
        REQUESTED_CLOCK c = {0, 0, 0, 0};
        REQUESTED_CLOCK m = {0, 0, 0, 0};
        REQUESTED_CLOCK s = {0, 0, 0, 0};
        for (DWORD d = 0; d < dwDomains; d++)
        {
            // Which domains apply, and what their ids are, is read from entry 0 for all entries;
            // the clock values come from the entry being handled.
            const NV_GPU_PERF_CLOCK_DOMAIN& applied = pTable->entry[0].domain[d];
            if (!(applied.flags & NV_PERF_CLOCK_DOMAIN_FLAG_APPLY))
                continue;
            const NV_GPU_PERF_CLOCK_DOMAIN& source = entry.domain[d];
            REQUESTED_CLOCK value = {source.clock, source.defaultClock, source.minClock, source.maxClock};
            if (applied.domainId == NVAPI_CLOCK_DOMAIN_GRAPHICS)
                c = value;
            else if (applied.domainId == NVAPI_CLOCK_DOMAIN_MEMORY)
                m = value;
            else if (applied.domainId == NVAPI_CLOCK_DOMAIN_PROCESSOR)
                s = value;
        }

        // A call for all levels lets each entry name its own level; otherwise dwLevel applies
        // whatever the entry says.
        DWORD dwTarget = dwLevel == 0xFFFFFFFF ? entry.level : dwLevel;
        bool bTest = (entry.flags & NV_PERF_CLOCK_LEVEL_FLAG_TEST_ONLY) != 0;

        // Without a shader clock, a core clock change carries the shader clock along in
        // the level's default ratio; the shader range stays the request's.
        DWORD dwDefShader = GetPerfLevelClock(dwTarget, CLOCK_SHADER, CLOCK_DEFAULT);
        DWORD dwDefCore = GetPerfLevelClock(dwTarget, CLOCK_CORE, CLOCK_DEFAULT);
        // Both defaults must be nonzero, which also rules out a division by zero. With defaults of
        // 600 core and 1500 shader the ratio is 2.5, so a core request of 700 gives a shader clock
        // of 1750. That clock must still pass the shader range from the request.
        if (c.dwClock && !s.dwClock && dwDefShader && dwDefCore)
        {
            float fRatio = (float)dwDefShader / (float)dwDefCore;
            s.dwClock = (DWORD)((float)c.dwClock * fRatio);
        }
        // Integer division, so the shader clock must be at least twice the core clock: 1200 to 600
        // gives 2 and passes, 1199 to 600 gives 1 and does not. The rule applies only when both
        // clocks are present.
        bool bRatioTooLow = c.dwClock && s.dwClock && s.dwClock / c.dwClock < 2;

        if (!bTest)
        {
            // Core and shader are both held back when their ratio is too low; memory does not
            // depend on them. Apart from that each clock is judged by itself, so one can be stored
            // while another is refused.
            if (c.dwClock && !bRatioTooLow && InRange(c, c.dwClock))
                SetPerfLevelClock(dwTarget, CLOCK_CORE, c.dwClock);
            if (m.dwClock && InRange(m, m.dwClock))
                SetPerfLevelClock(dwTarget, CLOCK_MEMORY, m.dwClock);
            if (s.dwClock && !bRatioTooLow && InRange(s, s.dwClock))
                SetPerfLevelClock(dwTarget, CLOCK_SHADER, s.dwClock);
            continue;
        }

        // A test stores no clock. One failed condition in any domain fails the whole entry.
        bool bFailed = bRatioTooLow;
        const REQUESTED_CLOCK* clocks[3] = {&c, &m, &s};
        for (const REQUESTED_CLOCK* pClock : clocks)
        {
            if (!pClock->dwClock)
                continue;
            if (!InRange(*pClock, pClock->dwClock))
                bFailed = true;
            // The limit is a percentage of the default clock sent in the request: a limit of 120
            // and a default of 600 allow up to 720. A limit of 0 switches this check off, and it
            // applies to tests only.
            if (m_dwPerfTestLimit && pClock->dwClock > m_dwPerfTestLimit * pClock->dwDefault / 100)
                bFailed = true;
        }
        // Success is shown by this flag alone; a failed test leaves the entry's flags as they
        // came.
        if (!bFailed)
            entry.flags |= NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED;
    }
    return NVAPI_OK;
}

CNVAPIEmulatorGPUI2CDevice* CNVAPIEmulatorGPU::GetI2CDevice(DWORD dwBus, DWORD dwAddress)
{
    return FindI2CDeviceObject(m_devices, dwBus, dwAddress);
}

int CNVAPIEmulatorGPU::I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    // Served from the device objects that Init loaded for this GPU; the status goes back through
    // GpuI2CRead unchanged.
    return ReadI2CDeviceByte(m_devices, bus, address, reg, pData, dwLength);
}

int CNVAPIEmulatorGPU::I2CWrite(BYTE bus, BYTE address, BYTE reg, const BYTE* pData, DWORD dwLength)
{
    return WriteI2CDeviceByte(m_devices, bus, address, reg, pData, dwLength);
}

// Recording: one function per part of the section, in the order Build writes them.
namespace
{
// Where one GPU's recording reads and writes: the driver, the GPU, the section.
struct GPU_RECORDING
{
    CNVAPIInterface* pNvApi;
    NvPhysicalGpuHandle__* hGpu;
    // A reference to the file object in Build, so a recording must not outlive that call.
    const CEmulatorDescriptionFile& file;
    CString strSection;
};

// 1. The driver version through the first display (0 when that fails); it decides the
// form of the cooler settings.
DWORD RecordedDriverVersion(CNVAPIInterface* pNvApi)
{
    NvDisplayHandle__* hDisplay = nullptr;
    // Without a display there is no handle to ask with. The 0 then makes RecordCooler leave out
    // the fan keys.
    if (pNvApi->EnumNvidiaDisplayHandle(0, &hDisplay) != NVAPI_OK)
        return 0;
    NV_DISPLAY_DRIVER_VERSION version;
    NvApiPrepareRecord(version, NV_DISPLAY_DRIVER_VERSION_VER);
    return pNvApi->GetDisplayDriverVersion(hDisplay, &version) == NVAPI_OK ? version.drvVersion : 0;
}

// 2. The PCI identifiers; without them the section stays empty.
bool RecordPciIdentifiers(const GPU_RECORDING& r)
{
    // Runs before the other parts because Build gives up on the GPU when this fails, and Init
    // would not accept a section without a device ID.
    DWORD dwDevice = 0, dwSubsystem = 0, dwRevision = 0, dwExtDevice = 0;
    if (r.pNvApi->GpuGetPCIIdentifiers(r.hGpu, &dwDevice, &dwSubsystem, &dwRevision, &dwExtDevice) != NVAPI_OK)
        return false;
    // The widths only pad with zeros, so "%04X" turns 0xA3 into 00A3; Init reads these keys as
    // hexadecimal numbers.
    r.file.WriteNumber(r.strSection, "DeviceID", "%08X", dwDevice);
    r.file.WriteNumber(r.strSection, "SubsysID", "%08X", dwSubsystem);
    r.file.WriteNumber(r.strSection, "Revision", "%02X", dwRevision);
    r.file.WriteNumber(r.strSection, "ExtDevID", "%04X", dwExtDevice);
    return true;
}

// 3. Bus, slot and GPU ID, each when its query succeeds.
void RecordLocation(const GPU_RECORDING& r)
{
    DWORD dwValue = 0;
    if (r.pNvApi->GpuGetBusId(r.hGpu, &dwValue) == NVAPI_OK)
        r.file.WriteDec(r.strSection, "BusID", dwValue);
    // Cleared before each query, so that a value from the previous one cannot end up under the
    // next key.
    dwValue = 0;
    if (r.pNvApi->GpuGetBusSlotId(r.hGpu, &dwValue) == NVAPI_OK)
        r.file.WriteDec(r.strSection, "BusSlotID", dwValue);
    dwValue = 0;
    if (r.pNvApi->GetGPUIDFromPhysicalGPU(r.hGpu, &dwValue) == NVAPI_OK)
        r.file.WriteNumber(r.strSection, "GPUID", "%X", dwValue);
}

// 4. The current temperature of every thermal sensor, named by its target.
void RecordTemperatures(const GPU_RECORDING& r)
{
    NV_GPU_THERMAL_SETTINGS_V2 thermal;
    NvApiPrepareRecord(thermal, NV_GPU_THERMAL_SETTINGS_V2_VER);
    if (r.pNvApi->GpuGetThermalSettings(r.hGpu, NV_THERMAL_ALL_SENSORS, &thermal) != NVAPI_OK)
        return;
    // The count is the driver's word; the loop must stay within the record's sensor array.
    DWORD dwSensors = thermal.count < NV_THERMAL_MAX_SENSORS ? thermal.count : NV_THERMAL_MAX_SENSORS;
    for (DWORD i = 0; i < dwSensors; i++)
    {
        const NV_GPU_THERMAL_SENSOR& sensor = thermal.sensor[i];
        CString strKey;
        if (sensor.target == NV_THERMAL_TARGET_GPU)
            strKey = "TemperatureGPU";
        else if (sensor.target == NV_THERMAL_TARGET_BOARD)
            strKey = "TemperaturePCB";
        else
            strKey = CEmulatorDescriptionFile::Name("TemperatureUnknownSensor%02X", (unsigned)sensor.target);
        r.file.WriteDec(r.strSection, strKey, (DWORD)sensor.currentTemp);
    }
}

// The key name of a clock domain.
CString ClockDomainName(DWORD dwDomainId)
{
    // The reverse of the mapping in GetPerfClocks. The three names must be spelled as in
    // g_clockNames, or Init will not find the recorded clocks; the processor domain is the one
    // called Shader there.
    if (dwDomainId == NVAPI_CLOCK_DOMAIN_GRAPHICS)
        return "Core";
    if (dwDomainId == NVAPI_CLOCK_DOMAIN_MEMORY)
        return "Memory";
    if (dwDomainId == NVAPI_CLOCK_DOMAIN_PROCESSOR)
        return "Shader";
    return CEmulatorDescriptionFile::Name("UnknownDomain%02X", (unsigned)dwDomainId);
}

// 5b. One level as the driver reports it in entry 0 of a clock table asked for that
// level: its flags and the four clock keys of every domain with a clock and a default.
void RecordPerfLevel(const GPU_RECORDING& r, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    // The table still holds the answer to the previous query, so it is prepared again for each
    // level.
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    // Entry 0 must name the level that was asked for; otherwise its clocks would be filed under
    // the wrong level, and nothing is written.
    if (r.pNvApi->GpuGetPerfClocks(r.hGpu, dwLevel, pTable) != NVAPI_OK || pTable->entry[0].level != dwLevel)
        return;
    const NV_GPU_PERF_CLOCK_LEVEL& entry = pTable->entry[0];
    r.file.WriteNumber(r.strSection, CEmulatorDescriptionFile::Name("PerfLevel%uFlags", (unsigned)dwLevel), "%X",
                       entry.flags);
    DWORD dwDomains = pTable->domainCount < NV_PERF_CLOCK_MAX_DOMAINS ? pTable->domainCount : NV_PERF_CLOCK_MAX_DOMAINS;
    for (DWORD d = 0; d < dwDomains; d++)
    {
        const NV_GPU_PERF_CLOCK_DOMAIN& domain = entry.domain[d];
        // Such a domain gets no keys at all, not even its limits.
        if (!domain.clock || !domain.defaultClock)
            continue;
        CString strName = ClockDomainName(domain.domainId);
        // The order has to match g_valueSuffixes: current, Def, Min, Max. Level 1 of the memory
        // domain thus gives PerfLevel1MemoryClk, PerfLevel1MemoryClkDef and so on.
        const DWORD values[CNVAPIEmulatorGPU::CLOCK_VALUES] = {domain.clock, domain.defaultClock, domain.minClock,
                                                              domain.maxClock};
        for (int nValue = 0; nValue < CNVAPIEmulatorGPU::CLOCK_VALUES; nValue++)
        {
            CString strKey = CEmulatorDescriptionFile::Name("PerfLevel%u%sClk%s", (unsigned)dwLevel,
                                                            (const char*)strName, g_valueSuffixes[nValue]);
            r.file.WriteDec(r.strSection, strKey, values[nValue]);
        }
    }
}

// 5a. The clock table's header from level 0 and, when it has levels, every level.
void RecordPerfLevels(const GPU_RECORDING& r)
{
    std::unique_ptr<NV_GPU_PERF_CLOCK_TABLE> pTable(new NV_GPU_PERF_CLOCK_TABLE);  // 10 KB: not on the stack
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    // Level 0 stands in for the whole table here, as the flags, the level count and the current
    // level are in the header.
    if (r.pNvApi->GpuGetPerfClocks(r.hGpu, 0, pTable.get()) != NVAPI_OK || pTable->levelCount < 1)
        return;
    r.file.WriteNumber(r.strSection, "PerfFlags", "%X", pTable->flags);
    r.file.WriteDec(r.strSection, "PerfLevels", pTable->levelCount);
    r.file.WriteDec(r.strSection, "PerfLevel", pTable->currentLevel);
    // The header is used up before the loop starts: RecordPerfLevel fills the same table again, so
    // levelCount must not be read from it afterwards.
    DWORD dwLevels = pTable->levelCount < NV_PERF_CLOCK_MAX_LEVELS ? pTable->levelCount : NV_PERF_CLOCK_MAX_LEVELS;
    for (DWORD l = 0; l < dwLevels; l++)
        RecordPerfLevel(r, l, pTable.get());
}

// 6. The first cooler's state, from drivers that report it in this form.
void RecordCooler(const GPU_RECORDING& r, DWORD dwDriverVersion)
{
    // A driver version that could not be found out is 0 and ends here as well.
    if (dwDriverVersion < 18000)
        return;
    // Drivers know this record under one of two version words: the recording asks the way
    // the wrapper does (the usual word, then the other one when the driver refuses it).
    NV_GPU_GETCOOLER_SETTINGS_V4 cooler;
    CNVAPIRecordVersions versions;
    _NvAPI_Status status =
        versions.Send(r.hGpu, dwDriverVersion, NV_GPU_GETCOOLER_SETTINGS_VER, [&](DWORD dwVersionWord) {
            // The record is prepared inside the callback because Send may call it a second time
            // with the other version word, and a refused attempt must not leave anything behind in
            // it.
            NvApiPrepareRecord(cooler, dwVersionWord);
            return r.pNvApi->GpuGetCoolerSettings(r.hGpu, NV_COOLER_TARGET_ALL, &cooler);
        });
    // A successful answer with no cooler in it writes no fan keys, so that the contents of an
    // unused entry are not recorded.
    if (status != NVAPI_OK || cooler.count < 1)
        return;
    r.file.WriteDec(r.strSection, "FanSpeed", cooler.cooler[0].currentLevel);
    r.file.WriteDec(r.strSection, "FanSpeedDef", cooler.cooler[0].currentLevel);
    r.file.WriteDec(r.strSection, "FanPolicy", cooler.cooler[0].currentPolicy);
    r.file.WriteDec(r.strSection, "FanPolicyDef", cooler.cooler[0].defaultPolicy);
}

// 7. The full and the short name, each when its query succeeds.
void RecordNames(const GPU_RECORDING& r)
{
    using GetName = _NvAPI_Status (CNVAPIInterface::*)(NvPhysicalGpuHandle__*, char*);
    // Pairs each query with its key, so that one loop serves both names. The keys are those Init
    // reads.
    const struct
    {
        GetName pGet;
        const char* pszKey;
    } names[] = {{&CNVAPIInterface::GpuGetFullName, "FullName"}, {&CNVAPIInterface::GpuGetShortName, "ShortName"}};
    for (const auto& name : names)
    {
        // Cleared for each query, so the short name cannot inherit the end of the full name.
        char szName[NVAPI_SHORT_STRING_MAX] = {0};
        if ((r.pNvApi->*name.pGet)(r.hGpu, szName) != NVAPI_OK)
            continue;
        // The text comes from the driver, so the terminator is enforced before it is written as a
        // string.
        szName[NVAPI_SHORT_STRING_MAX - 1] = '\0';
        r.file.WriteString(r.strSection, name.pszKey, szName);
    }
}
}  // namespace

// Records one GPU into section "GPU%d". It gives 0 when pNvApi is missing or the PCI identifiers
// cannot be read, and 1 in all other cases, even if later parts found nothing to write.
int CNVAPIEmulatorGPU::Build(CNVAPIInterface* pNvApi, NvPhysicalGpuHandle__* hGpu, const char* lpFilePath,
                             int nSection)
{
    if (!pNvApi)
        return 0;
    CEmulatorDescriptionFile file(lpFilePath);
    // Holds the file by reference and the section name as its own string; each step below gets
    // this one object.
    const GPU_RECORDING recording = {pNvApi, hGpu, file, CEmulatorDescriptionFile::Name("GPU%d", nSection)};
    DWORD dwDriverVersion = RecordedDriverVersion(pNvApi);
    if (!RecordPciIdentifiers(recording))
        return 0;
    // These steps write separate keys and do not depend on each other, so a query that fails in
    // one leaves the others unaffected.
    RecordLocation(recording);
    RecordTemperatures(recording);
    RecordPerfLevels(recording);
    RecordCooler(recording, dwDriverVersion);
    RecordNames(recording);
    return 1;
}
