// Clock and performance records of the NVIDIA driver interface: the legacy performance
// clock table, the performance-state tables, live clock readings, performance policies
// and engine utilisation.
#pragma once

#include "NvApiRecordVersion.h"

// Clock domain ids used by the clock records.
#define NVAPI_CLOCK_DOMAIN_GRAPHICS 0
// These ids are also the indexes into NV_GPU_CLOCK_FREQUENCIES_V2::domain, so changing one moves
// the offset that is read there; the asserts after that record would then fail.
#define NVAPI_CLOCK_DOMAIN_MEMORY 4
#define NVAPI_CLOCK_DOMAIN_PROCESSOR 7
// Ids some drivers report in the clock table in place of 0, 4 and 7.
#define NVAPI_CLOCK_DOMAIN_GRAPHICS_ALT 8
// The alternative ids have no constant distance from the usual ones: 8 stands for 0, but 9 stands
// for 4 and 10 for 7. They must be matched one by one, not by subtracting 8.
#define NVAPI_CLOCK_DOMAIN_MEMORY_ALT 9
#define NVAPI_CLOCK_DOMAIN_PROCESSOR_ALT 10

// ---------------------------------------------------------------------------------------
// Legacy performance clock table
#define NV_PERF_CLOCK_MAX_LEVELS 12
#define NV_PERF_CLOCK_MAX_DOMAINS 32

// Tested in NV_GPU_PERF_CLOCK_TABLE::flags, not in the flags of a level or a domain entry; the
// three flag words have separate meanings.
#define NV_PERF_CLOCK_TABLE_FLAG_TEST_SUPPORTED 0x200  // table flags
// Set by the caller in a level before the table is sent. The answer comes back in a different bit
// of the same word, so request and result can be told apart.
#define NV_PERF_CLOCK_LEVEL_FLAG_TEST_ONLY 0x8         // level flags, in
#define NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED 0x10      // level flags, out
#define NV_PERF_CLOCK_DOMAIN_FLAG_APPLY 0x1            // domain entry flags

// Look an entry up by its domainId rather than by its position, and accept the alternative ids as
// well.
struct NV_GPU_PERF_CLOCK_DOMAIN
{
    DWORD domainId;
    DWORD reserved;
    DWORD clock;         // kHz
    DWORD defaultClock;  // kHz
    DWORD minClock;      // kHz
    DWORD maxClock;      // kHz
    DWORD flags;
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_CLOCK_DOMAIN, 28);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_DOMAIN, clock, 8);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_DOMAIN, flags, 24);

// The domain array is always full size, so a level takes 8 + 32 x 28 = 904 bytes however many
// domains are in use.
struct NV_GPU_PERF_CLOCK_LEVEL
{
    DWORD level;
    DWORD flags;
    NV_GPU_PERF_CLOCK_DOMAIN domain[NV_PERF_CLOCK_MAX_DOMAINS];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_CLOCK_LEVEL, 904);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_LEVEL, domain, 8);

struct NV_GPU_PERF_CLOCK_TABLE
{
    DWORD version;
    // Number of levels in use. The array has room for NV_PERF_CLOCK_MAX_LEVELS, so a loop must
    // respect both limits.
    DWORD levelCount;
    DWORD currentLevel;
    // One domain count serves every level of the table.
    DWORD domainCount;
    DWORD flags;
    NV_GPU_PERF_CLOCK_LEVEL entry[NV_PERF_CLOCK_MAX_LEVELS];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_CLOCK_TABLE, 10868);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_TABLE, domainCount, 12);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_TABLE, flags, 16);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLOCK_TABLE, entry, 20);
// The low 16 bits are the record size and the bits above are the version: 20 + 12 x 904 = 10868 =
// 0x2A74, version 1, giving 0x12A74. Adding a field changes the size and breaks the assert below.
#define NV_GPU_PERF_CLOCK_TABLE_VER 0x12A74u
static_assert(NV_GPU_PERF_CLOCK_TABLE_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_CLOCK_TABLE), 1), "");

// ---------------------------------------------------------------------------------------
// Performance states
#define NV_PSTATES_MAX_PSTATES 16
#define NV_PSTATES_MAX_CLOCKS 32
#define NV_PSTATES_MAX_VOLTAGES 16

struct NV_GPU_PSTATE_CLOCK
{
    DWORD domainId;
    DWORD flags;
    DWORD freq;  // kHz
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE_CLOCK, 12);

// Voltages here are in millivolts, but the P-state 2.0 records use microvolts: 1050 here equals
// 1050000 there.
struct NV_GPU_PSTATE_VOLTAGE
{
    DWORD domainId;  // 0 = core
    DWORD flags;
    DWORD mvolt;     // mV
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE_VOLTAGE, 12);

// The voltages start after all 32 clock slots, used or not: 8 + 32 x 12 = 392. The 16 voltage
// slots bring the size to 584.
struct NV_GPU_PSTATE
{
    DWORD pstateId;
    DWORD flags;
    NV_GPU_PSTATE_CLOCK clocks[NV_PSTATES_MAX_CLOCKS];
    NV_GPU_PSTATE_VOLTAGE voltages[NV_PSTATES_MAX_VOLTAGES];
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE, 584);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE, clocks, 8);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE, voltages, 392);

struct NV_GPU_PERF_PSTATES_INFO_V2
{
    DWORD version;
    DWORD flags;
    DWORD numPstates;
    // The clock and voltage counts appear only here and apply to every state in pstates; a state
    // has no counts of its own.
    DWORD numClocks;
    DWORD numVoltages;
    NV_GPU_PSTATE pstates[NV_PSTATES_MAX_PSTATES];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_PSTATES_INFO_V2, 9364);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_PSTATES_INFO_V2, pstates, 20);
#define NV_GPU_PERF_PSTATES_INFO_V2_VER 0x22494u
static_assert(NV_GPU_PERF_PSTATES_INFO_V2_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_PSTATES_INFO_V2), 2), "");
#define NV_GPU_PSTATES_INFO_FLAG_DEFAULTS 1  // GpuGetPstatesInfoEx: answer the default values

// ---------------------------------------------------------------------------------------
// P-state 2.0 (clock and voltage offsets)
#define NV_PSTATES20_MAX_PSTATES 16
#define NV_PSTATES20_MAX_CLOCKS 8
#define NV_PSTATES20_MAX_BASE_VOLTAGES 4
#define NV_PSTATES20_MAX_OVER_VOLTAGES 4

#define NV_PSTATE20_CLOCK_TYPE_SINGLE 0
// For a range entry freq is the lowest frequency and rangeData holds the rest of the range; for a
// single entry freq is the only frequency.
#define NV_PSTATE20_CLOCK_TYPE_RANGE 1

struct NV_GPU_PSTATE20_CLOCK_ENTRY
{
    DWORD domainId;
    DWORD typeId;    // NV_PSTATE20_CLOCK_TYPE_...
    DWORD editable;
    // Must stay signed. An offset of -50000 (50 MHz down) read as a DWORD would become 4294917296.
    LONG freqDelta;  // kHz, signed
    LONG freqDeltaMin;
    LONG freqDeltaMax;
    DWORD freq;      // kHz (the minimum of a range entry)
    DWORD rangeData[4];
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE20_CLOCK_ENTRY, 44);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE20_CLOCK_ENTRY, freqDelta, 12);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE20_CLOCK_ENTRY, freq, 24);

struct NV_GPU_PSTATE20_VOLTAGE_ENTRY
{
    DWORD domainId;
    DWORD editable;
    DWORD volt;       // µV
    LONG voltDelta;   // µV, signed
    LONG voltDeltaMin;
    LONG voltDeltaMax;
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE20_VOLTAGE_ENTRY, 24);

// Size: 8 + 8 x 44 = 360 bytes up to the base voltages, then 4 x 24 = 96 more, 456 in all.
struct NV_GPU_PSTATE20
{
    DWORD pstateId;
    DWORD editable;
    NV_GPU_PSTATE20_CLOCK_ENTRY clocks[NV_PSTATES20_MAX_CLOCKS];
    NV_GPU_PSTATE20_VOLTAGE_ENTRY baseVoltages[NV_PSTATES20_MAX_BASE_VOLTAGES];
};
NVAPI_CHECK_SIZE(NV_GPU_PSTATE20, 456);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE20, clocks, 8);
NVAPI_CHECK_OFFSET(NV_GPU_PSTATE20, baseVoltages, 360);

struct NV_GPU_PERF_PSTATES20_INFO_V1
{
    DWORD version;
    DWORD flags;
    DWORD numPstates;
    DWORD numClocks;
    // Counts the baseVoltages entries of each state, which has room for
    // NV_PSTATES20_MAX_BASE_VOLTAGES.
    DWORD numBaseVoltages;
    NV_GPU_PSTATE20 pstates[NV_PSTATES20_MAX_PSTATES];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_PSTATES20_INFO_V1, 7316);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_PSTATES20_INFO_V1, pstates, 20);
#define NV_GPU_PERF_PSTATES20_INFO_V1_VER 0x11C94u
static_assert(NV_GPU_PERF_PSTATES20_INFO_V1_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_PSTATES20_INFO_V1), 1), "");

// Version 2 adds the over-voltage entries (relative core voltage offsets).
struct _NV_GPU_PERF_PSTATES20_INFO_V2
{
    DWORD version;
    DWORD flags;
    DWORD numPstates;
    DWORD numClocks;
    DWORD numBaseVoltages;
    NV_GPU_PSTATE20 pstates[NV_PSTATES20_MAX_PSTATES];
    // Starts at 7316, exactly where version 1 ends. Everything before it has the version 1 layout,
    // so only the version word and these trailing fields differ.
    DWORD numOverVoltages;
    NV_GPU_PSTATE20_VOLTAGE_ENTRY overVoltages[NV_PSTATES20_MAX_OVER_VOLTAGES];
};
NVAPI_CHECK_SIZE(_NV_GPU_PERF_PSTATES20_INFO_V2, 7416);
NVAPI_CHECK_OFFSET(_NV_GPU_PERF_PSTATES20_INFO_V2, numOverVoltages, 7316);
NVAPI_CHECK_OFFSET(_NV_GPU_PERF_PSTATES20_INFO_V2, overVoltages, 7320);
// 7316 + 4 + 4 x 24 = 7416 = 0x1CF8, version 2. A buffer of the version 1 type is 100 bytes too
// small for this word.
#define NV_GPU_PERF_PSTATES20_INFO_V2_VER 0x21CF8u
static_assert(NV_GPU_PERF_PSTATES20_INFO_V2_VER == NvApiMakeVersion(sizeof(_NV_GPU_PERF_PSTATES20_INFO_V2), 2), "");

// ---------------------------------------------------------------------------------------
// Live clocks
#define NV_CLOCK_FREQUENCIES_MAX_DOMAINS 32
#define NV_CLOCK_TYPE_CURRENT 0
#define NV_CLOCK_TYPE_BASE 1
#define NV_CLOCK_TYPE_BOOST 2

// An entry's position in the array is its domain id; the entry itself carries no id. Its frequency
// counts only when bit 0 of present is set.
struct NV_GPU_CLOCK_FREQUENCY_DOMAIN
{
    DWORD present;  // bit 0
    DWORD frequency;  // kHz
};
NVAPI_CHECK_SIZE(NV_GPU_CLOCK_FREQUENCY_DOMAIN, 8);

struct NV_GPU_CLOCK_FREQUENCIES_V2
{
    DWORD version;
    // Set before the call to choose which clocks are answered, so reading current, base and boost
    // clocks takes three calls.
    DWORD clockType;  // bits 0 to 3: NV_CLOCK_TYPE_...
    NV_GPU_CLOCK_FREQUENCY_DOMAIN domain[NV_CLOCK_FREQUENCIES_MAX_DOMAINS];
};
NVAPI_CHECK_SIZE(NV_GPU_CLOCK_FREQUENCIES_V2, 264);
static_assert(offsetof(NV_GPU_CLOCK_FREQUENCIES_V2, domain) + NVAPI_CLOCK_DOMAIN_GRAPHICS * 8 + 4 == 12, "");
// Worked offset for memory: 8-byte header + 4 entries x 8 + 4 to skip present = 44. These asserts
// tie the domain ids to the positions the driver fills.
static_assert(offsetof(NV_GPU_CLOCK_FREQUENCIES_V2, domain) + NVAPI_CLOCK_DOMAIN_MEMORY * 8 + 4 == 44, "");
static_assert(offsetof(NV_GPU_CLOCK_FREQUENCIES_V2, domain) + NVAPI_CLOCK_DOMAIN_PROCESSOR * 8 + 4 == 68, "");
#define NV_GPU_CLOCK_FREQUENCIES_V2_VER 0x20108u
static_assert(NV_GPU_CLOCK_FREQUENCIES_V2_VER == NvApiMakeVersion(sizeof(NV_GPU_CLOCK_FREQUENCIES_V2), 2), "");

// PLL clock readings.
struct NV_GPU_CLOCK_INFO_V2
{
    DWORD version;
    // The reserved blocks place the three clocks: 4 + 256 = 260, 260 + 4 + 108 = 372, and 372 + 4
    // + 80 = 456. Resizing one block shifts every clock after it.
    BYTE reserved0[256];
    DWORD graphicsClock;  // kHz, offset 260
    BYTE reserved1[108];
    DWORD memoryClock;  // kHz, offset 372
    BYTE reserved2[80];
    DWORD processorClock;  // kHz, offset 456
    BYTE reserved3[696];
};
NVAPI_CHECK_SIZE(NV_GPU_CLOCK_INFO_V2, 1156);
NVAPI_CHECK_OFFSET(NV_GPU_CLOCK_INFO_V2, graphicsClock, 260);
NVAPI_CHECK_OFFSET(NV_GPU_CLOCK_INFO_V2, memoryClock, 372);
NVAPI_CHECK_OFFSET(NV_GPU_CLOCK_INFO_V2, processorClock, 456);
#define NV_GPU_CLOCK_INFO_V2_VER 0x20484u
static_assert(NV_GPU_CLOCK_INFO_V2_VER == NvApiMakeVersion(sizeof(NV_GPU_CLOCK_INFO_V2), 2), "");

// ---------------------------------------------------------------------------------------
// Performance policies (the reasons the GPU is limited); bit n = performance limit n
struct NV_GPU_PERF_POLICIES_INFO_PARAMS_V1
{
    DWORD version;
    DWORD reserved0;
    // A set bit means the GPU can report that limit. The value is copied into the status record
    // before the status is requested.
    DWORD supportedMask;  // offset 8
    BYTE reserved1[64];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_POLICIES_INFO_PARAMS_V1, 76);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_POLICIES_INFO_PARAMS_V1, supportedMask, 8);
#define NV_GPU_PERF_POLICIES_INFO_PARAMS_V1_VER 0x1004Cu
static_assert(NV_GPU_PERF_POLICIES_INFO_PARAMS_V1_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_POLICIES_INFO_PARAMS_V1), 1), "");

struct NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1
{
    DWORD version;
    DWORD supportedMask;  // in: copied from the information record
    DWORD reserved0[2];
    // Several bits can be set at once: 0x5, for example, means limits 0 and 2 are both active.
    DWORD activeMask;  // out, offset 16
    BYTE reserved1[1340];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1, 1360);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1, activeMask, 16);
#define NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1_VER 0x10550u
static_assert(NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1), 1), "");

// ---------------------------------------------------------------------------------------
// Engine utilisation
#define NV_UTILIZATION_GRAPHICS 0
#define NV_UTILIZATION_FRAME_BUFFER 1
#define NV_UTILIZATION_VIDEO 2
#define NV_UTILIZATION_BUS 3
// The four engine numbers above index the utilization array; the record has eight slots, of which
// 4 to 7 have no name here.
#define NV_UTILIZATION_MAX_ENGINES 8

struct NV_GPU_UTILIZATION_ENTRY
{
    // Test this bit before using percentage, so that an engine that is not reported is not
    // mistaken for an idle one.
    DWORD present;  // bit 0
    DWORD percentage;
};
NVAPI_CHECK_SIZE(NV_GPU_UTILIZATION_ENTRY, 8);

struct NV_GPU_DYNAMIC_PSTATES_INFO_EX
{
    DWORD version;
    DWORD flags;
    NV_GPU_UTILIZATION_ENTRY utilization[NV_UTILIZATION_MAX_ENGINES];
};
NVAPI_CHECK_SIZE(NV_GPU_DYNAMIC_PSTATES_INFO_EX, 72);
NVAPI_CHECK_OFFSET(NV_GPU_DYNAMIC_PSTATES_INFO_EX, utilization, 8);
#define NV_GPU_DYNAMIC_PSTATES_INFO_EX_VER 0x10048u
static_assert(NV_GPU_DYNAMIC_PSTATES_INFO_EX_VER == NvApiMakeVersion(sizeof(NV_GPU_DYNAMIC_PSTATES_INFO_EX), 1), "");

// ---------------------------------------------------------------------------------------
// Performance client limits (voltage and frequency locks of the curve)
#define NV_PERF_CLIENT_LIMIT_ID_GRAPHICS_CLOCK 0
#define NV_PERF_CLIENT_LIMIT_ID_VOLTAGE 6
#define NV_PERF_CLIENT_LIMIT_TYPE_NONE 0
#define NV_PERF_CLIENT_LIMIT_TYPE_FREQUENCY 2
// The type decides how value is read: 900000 is 900 MHz in a frequency lock but 0.9 V in a voltage
// lock. Type and limitId therefore have to be set together.
#define NV_PERF_CLIENT_LIMIT_TYPE_VOLTAGE 3
#define NV_PERF_CLIENT_MAX_LIMITS 32

struct NV_GPU_PERF_CLIENT_LIMIT
{
    DWORD limitId;
    DWORD reserved0;
    DWORD type;
    DWORD reserved1;
    DWORD value;  // µV for a voltage lock, kHz for a frequency lock
    DWORD reserved2;  // written 0
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_CLIENT_LIMIT, 24);

struct NV_GPU_PERF_CLIENT_LIMITS
{
    DWORD version;
    DWORD reserved;
    // Although the array holds 32 limits, each record carries one in limits[0], so a clock lock
    // and a voltage lock travel in separate records.
    DWORD numLimits;  // always 1
    NV_GPU_PERF_CLIENT_LIMIT limits[NV_PERF_CLIENT_MAX_LIMITS];
};
NVAPI_CHECK_SIZE(NV_GPU_PERF_CLIENT_LIMITS, 780);
NVAPI_CHECK_OFFSET(NV_GPU_PERF_CLIENT_LIMITS, numLimits, 8);
static_assert(offsetof(NV_GPU_PERF_CLIENT_LIMITS, limits) + offsetof(NV_GPU_PERF_CLIENT_LIMIT, type) == 20, "");
// 12-byte header + 16 bytes into the first limit = 28. The neighbouring asserts fix type at 20 and
// reserved2 at 32 in the same way.
static_assert(offsetof(NV_GPU_PERF_CLIENT_LIMITS, limits) + offsetof(NV_GPU_PERF_CLIENT_LIMIT, value) == 28, "");
static_assert(offsetof(NV_GPU_PERF_CLIENT_LIMITS, limits) + offsetof(NV_GPU_PERF_CLIENT_LIMIT, reserved2) == 32, "");
// The size part covers the whole array, 12 + 32 x 24 = 780 = 0x30C, so the full record must be
// allocated even though one limit is used.
#define NV_GPU_PERF_CLIENT_LIMITS_VER 0x2030Cu
static_assert(NV_GPU_PERF_CLIENT_LIMITS_VER == NvApiMakeVersion(sizeof(NV_GPU_PERF_CLIENT_LIMITS), 2), "");
