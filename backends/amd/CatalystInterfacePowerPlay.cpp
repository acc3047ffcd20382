// CCatalystInterface: reading, patching and writing the driver's PowerPlay table, and the
// soft PowerPlay table in the driver's registry key.
//
// The table follows AMD's ATOM PowerPlay layouts (byte 2 is the format revision):
// - below revision 7, a state array, a clock-info array and a non-clock-info array;
//   revision 6 prefixes the arrays with their entry count (and the two info arrays with
//   their entry size), and its states carry their own level count;
// - revision 7, a state array and the engine and memory clock dependency tables.
// Every field is read through bounds-checked accessors: a table whose offsets, counts
// or indexes point outside it yields no state or no clock rather than a stray read.
#include "CatalystInterface.h"

#include <cstring>

#include "RegValue.h"

using namespace CatalystBytes;

namespace
{
// Offsets of the table header.
const DWORD kRevision = 2;
// Below revision 7.
const DWORD kStateCount = 5;
const DWORD kStateEntrySize = 6;
const DWORD kClockInfoEntrySize = 7;
const DWORD kNonClockInfoEntrySize = 8;
// The array offsets at 9, 11 and 13 are 16-bit fields that count from the start of the table.
const DWORD kStateArrayOffset = 9;
const DWORD kClockInfoArrayOffset = 11;
const DWORD kNonClockInfoArrayOffset = 13;
const DWORD kExtendedHeaderOffset = 44;  // revision 3 and later
// These two count from the extended header, whose own position is the 16-bit field at 44: a header
// at 100 has its limits at 102 and 106.
const DWORD kExtendedMaxEngineClock = 2;
const DWORD kExtendedMaxMemoryClock = 6;
// Revision 7.
const DWORD kV7MaxEngineClock = 23;
const DWORD kV7MaxMemoryClock = 27;
const DWORD kV7StateArrayOffset = 35;
const DWORD kV7MemoryClockTableOffset = 43;
const DWORD kV7EngineClockTableOffset = 45;
const DWORD kV7StateSize = 20;
// Bytes 0 to 3 of a state are entry indexes into the engine and memory clock tables, not clocks.
const DWORD kV7StateEngineIndexHigh = 0;
const DWORD kV7StateEngineIndexLow = 1;
const DWORD kV7StateMemoryIndexHigh = 2;
const DWORD kV7StateMemoryIndexLow = 3;
const DWORD kV7StateClassification = 8;
const DWORD kV7EngineClock = 3;
const DWORD kV7MemoryClock = 7;
const DWORD kV7MemoryEntrySize = 13;

// Classification bits.
const DWORD kClassUiMask = 0x7;
// A value of the three-bit field, not a flag, so it is compared after masking: 0x000D & 0x7 is 5
// and matches, 0x0007 does not.
const DWORD kClassUiPerformance = 5;
const DWORD kClassBoot = 0x8;
const DWORD kClassOverdriveTemplate = 0x200;
const DWORD kV7ClassPerformance = 0x4;

// Bounds-checked access to a table.
class CTable
{
public:
    // Keeps a reference, so a patch made through At changes the caller's vector, which is what
    // WritePowerPlayTable later sends. The vector must outlive this object and must not be resized
    // while a pointer from At is in use.
    explicit CTable(std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    DWORD Size() const { return (DWORD)m_bytes.size(); }
    // Subtracting only after the first test keeps the sum from wrapping. With 100 bytes, offset 98
    // and cb 4 fail because only 2 bytes remain.
    bool Has(DWORD dwOffset, DWORD cb) const { return dwOffset <= Size() && cb <= Size() - dwOffset; }
    // Reads outside the table give 0, which the parsers take as a missing offset or an empty
    // array.
    DWORD U8(DWORD dwOffset) const { return Has(dwOffset, 1) ? m_bytes[dwOffset] : 0; }
    DWORD U16(DWORD dwOffset) const { return Has(dwOffset, 2) ? Read16(&m_bytes[dwOffset]) : 0; }
    DWORD U32(DWORD dwOffset) const { return Has(dwOffset, 4) ? Read32(&m_bytes[dwOffset]) : 0; }
    BYTE* At(DWORD dwOffset, DWORD cb) { return Has(dwOffset, cb) ? &m_bytes[dwOffset] : NULL; }
    DWORD Revision() const { return U8(kRevision); }

private:
    std::vector<BYTE>& m_bytes;
};

// The offset of entry nIndex of an array of cbEntry-byte entries at dwBase.
DWORD EntryOffset(DWORD dwBase, DWORD dwIndex, DWORD cbEntry)
{
    // Computed in 64 bits and capped at 0xFFFFFFFF, an offset at which Has refuses even one byte.
    // Base 100, index 3 and size 20 give 160.
    ULONGLONG qwOffset = (ULONGLONG)dwBase + (ULONGLONG)dwIndex * cbEntry;
    return qwOffset > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)qwOffset;
}

// One power state of a table below revision 7.
struct PP_STATE
{
    DWORD dwClassification;
    // Tells a classification of 0 from one that lies outside the table, since U16 returns 0 for
    // both.
    bool bHasClassification;
    // In level order, so back() is the top level; empty when even one level's entry lies outside
    // the table.
    std::vector<DWORD> clockEntries;  // offsets of the clock-info entries of its levels
};

// The layout of a table below revision 7.
struct PP_LAYOUT
{
    DWORD dwClockInfoEntrySize;
    std::vector<PP_STATE> states;
};

// Walks the states in table order and stops at the first one that does not fit, keeping those
// before it. GetTableClocks and SetTableClocks both search this result, so they agree on what
// counts as a state.
PP_LAYOUT ParseLegacyTable(const CTable& table)
{
    PP_LAYOUT layout;
    DWORD dwRevision = table.Revision();
    DWORD dwStateArray = table.U16(kStateArrayOffset);
    DWORD dwClockArray = table.U16(kClockInfoArrayOffset);
    DWORD dwNonClockArray = table.U16(kNonClockInfoArrayOffset);

    DWORD dwStateCount;
    DWORD dwClockSize;
    DWORD dwNonClockSize;
    DWORD dwClockBase;
    DWORD dwNonClockBase;
    if (dwRevision == 6)
    {
        // Here the count is the first byte of the state array, and each info array has its entry
        // size in byte 1 and its entries from byte 2.
        dwStateCount = table.U8(dwStateArray);
        dwClockSize = table.U8(dwClockArray + 1);
        dwNonClockSize = table.U8(dwNonClockArray + 1);
        dwClockBase = dwClockArray + 2;
        dwNonClockBase = dwNonClockArray + 2;
    }
    else
    {
        // Before revision 6 the count and both entry sizes sit in the table header and the arrays
        // start directly with their entries.
        dwStateCount = table.U8(kStateCount);
        dwClockSize = table.U8(kClockInfoEntrySize);
        dwNonClockSize = table.U8(kNonClockInfoEntrySize);
        dwClockBase = dwClockArray;
        dwNonClockBase = dwNonClockArray;
    }
    layout.dwClockInfoEntrySize = dwClockSize;

    DWORD dwStateSize = table.U8(kStateEntrySize);
    DWORD dwState = dwRevision == 6 ? dwStateArray + 1 : dwStateArray;
    for (DWORD i = 0; i < dwStateCount; i++)
    {
        DWORD dwNonClockIndex;
        DWORD dwFirstClockIndex;
        DWORD dwLevels;
        DWORD dwNext;
        if (dwRevision == 6)
        {
            // The level count and the non-clock index must both be present before the state's
            // length can be worked out.
            if (!table.Has(dwState, 2))
                break;
            dwLevels = table.U8(dwState);
            dwNonClockIndex = table.U8(dwState + 1);
            dwFirstClockIndex = dwState + 2;
            // States vary in length here: one at 50 with 3 levels has its clock indexes at 52 to
            // 54, and the next state starts at 55.
            dwNext = dwState + dwLevels + 2;
        }
        else
        {
            // A size of 0 would make the level count below wrap around and would never move on to
            // the next state.
            if (dwStateSize == 0 || !table.Has(dwState, dwStateSize))
                break;
            // All states share one size: with 4 bytes at 50, byte 50 is the non-clock index, 51 to
            // 53 are three levels, and the next state is at 54.
            dwLevels = dwStateSize - 1;
            dwNonClockIndex = table.U8(dwState);
            dwFirstClockIndex = dwState + 1;
            dwNext = dwState + dwStateSize;
        }
        if (!table.Has(dwFirstClockIndex, dwLevels))
            break;

        PP_STATE state;
        DWORD dwNonClock = EntryOffset(dwNonClockBase, dwNonClockIndex, dwNonClockSize);
        // The classification is the first 16-bit field of the non-clock entry that the state
        // points to.
        state.bHasClassification = table.Has(dwNonClock, 2);
        state.dwClassification = table.U16(dwNonClock);
        bool bClocksInTable = true;
        for (DWORD j = 0; j < dwLevels; j++)
        {
            // Each level holds a one-byte index, not a clock: index 4 with 8-byte entries from 200
            // leads to offset 232.
            DWORD dwEntry = EntryOffset(dwClockBase, table.U8(dwFirstClockIndex + j), dwClockSize);
            // An entry must at least hold the engine and memory clocks.
            if (!table.Has(dwEntry, 6) || !table.Has(dwEntry, dwClockSize))
                bClocksInTable = false;
            state.clockEntries.push_back(dwEntry);
        }
        // One bad level drops all clocks of the state, so a patch never works on part of it. The
        // state stays in the list, but IsUsable rejects it.
        if (!bClocksInTable)
            state.clockEntries.clear();
        layout.states.push_back(state);
        dwState = dwNext;
    }
    return layout;
}

// A state takes part in a search only with its classification and its clocks in the table.
bool IsUsable(const PP_STATE& state)
{
    return state.bHasClassification && !state.clockEntries.empty();
}

bool IsOverdriveTemplate(const PP_STATE& state)
{
    return IsUsable(state) && (state.dwClassification & kClassOverdriveTemplate);
}

bool IsPerformance(const PP_STATE& state)
{
    return IsUsable(state) && (state.dwClassification & kClassUiMask) == kClassUiPerformance;
}

// A clock of a revision 7 dependency table: the offset of its 32-bit field, or 0.
DWORD FindV7EngineClock(const CTable& table, DWORD dwIndex)
{
    DWORD dwTable = table.U16(kV7EngineClockTableOffset);
    // Index 255 is refused like a missing table. Returning 0 for "none" is unambiguous because a
    // real field lies behind the table header.
    if (!dwTable || dwIndex == 255 || !table.Has(dwTable, 2))
        return 0;
    DWORD dwRevision = table.U8(dwTable);
    if (dwRevision > 1 || dwIndex >= table.U8(dwTable + 1))
        return 0;
    // The table's revision byte selects the entry size. For a revision 1 table at 300, index 2
    // gives the entry 302 + 2 * 15 = 332 and the clock field 335.
    DWORD dwEntry = EntryOffset(dwTable + 2, dwIndex, dwRevision == 0 ? 11 : 15);
    DWORD dwField = dwEntry + kV7EngineClock;
    // The first test catches a capped entry offset: 0xFFFFFFFF + 3 wraps to 2, which would
    // otherwise pass as a valid position.
    return dwField > dwEntry && table.Has(dwField, 4) ? dwField : 0;
}

DWORD FindV7MemoryClock(const CTable& table, DWORD dwIndex)
{
    DWORD dwTable = table.U16(kV7MemoryClockTableOffset);
    if (!dwTable || dwIndex == 255 || !table.Has(dwTable, 2) || dwIndex >= table.U8(dwTable + 1))
        return 0;
    // For a table at 400, index 1 gives the entry 402 + 13 = 415 and the clock field 422.
    DWORD dwEntry = EntryOffset(dwTable + 2, dwIndex, kV7MemoryEntrySize);
    DWORD dwField = dwEntry + kV7MemoryClock;
    return dwField > dwEntry && table.Has(dwField, 4) ? dwField : 0;
}

// The first revision 7 state of the performance class: its offset, or 0.
DWORD FindV7State(const CTable& table)
{
    DWORD dwArray = table.U16(kV7StateArrayOffset);
    if (!dwArray || !table.Has(dwArray, 2))
        return 0;
    DWORD dwCount = table.U8(dwArray + 1);
    for (DWORD i = 0; i < dwCount; i++)
    {
        DWORD dwState = EntryOffset(dwArray + 2, i, kV7StateSize);
        // States have a fixed size, so once one does not fit, no later one can. Callers may
        // therefore use all 20 bytes of the state returned.
        if (!table.Has(dwState, kV7StateSize))
            return 0;
        if (table.U16(dwState + kV7StateClassification) & kV7ClassPerformance)
            return dwState;
    }
    return 0;
}

// Writes the clocks (10 kHz units, 24 bits) into a clock-info entry; 0 keeps a clock.
void PatchClockInfo(BYTE* pEntry, DWORD dwEngineClock, DWORD dwMemoryClock)
{
    // The engine clock fills bytes 0 to 2 and the memory clock bytes 3 to 5, low byte first.
    // 1000000 kHz becomes 100000, stored as A0 86 01; a remainder below 10 kHz is dropped.
    if (dwEngineClock)
        Write24(pEntry, dwEngineClock / 10);
    if (dwMemoryClock)
        Write24(pEntry + 3, dwMemoryClock / 10);
}

// Replaces the low 24 bits of a 32-bit clock field.
void PatchClock24(BYTE* pField, DWORD dwClock)
{
    // The top byte of the field keeps its value; GetTableClocks masks it off when reading.
    Write24(pField, dwClock / 10);
}

// The fields that carry the overdrive clock limits: offsets of the two 32-bit fields, or
// false when the table has none.
bool FindClockLimitFields(const CTable& table, DWORD* pEngine, DWORD* pMemory)
{
    DWORD dwRevision = table.Revision();
    DWORD dwEngine;
    DWORD dwMemory;
    if (dwRevision < 7)
    {
        // The limits are reached through the extended header, so callers first turn away revisions
        // up to 2, which have none.
        DWORD dwExtended = table.U16(kExtendedHeaderOffset);
        if (!dwExtended)
            return false;
        dwEngine = dwExtended + kExtendedMaxEngineClock;
        dwMemory = dwExtended + kExtendedMaxMemoryClock;
    }
    else
    {
        dwEngine = kV7MaxEngineClock;
        dwMemory = kV7MaxMemoryClock;
    }
    // Both fields must fit before either output is set, so on false the caller's variables are
    // unchanged.
    if (!table.Has(dwEngine, 4) || !table.Has(dwMemory, 4))
        return false;
    *pEngine = dwEngine;
    *pMemory = dwMemory;
    return true;
}
}  // namespace

// ---- table escapes ----

int CCatalystInterface::ReadPowerPlayTable(std::vector<BYTE>& table)
{
    table.clear();
    DWORD dwSize = GetPowerPlayTableSize();
    if (!dwSize)
        return 0;
    DWORD request[4] = {16, CATALYST_ESCAPE_GET_PP_TABLE, 0, 0};
    // The table starts at byte 12 of the reply: for 1000 bytes the buffer is 1016 and bytes 12 to
    // 1011 are copied. The zero fill gives defined values to bytes the driver leaves unwritten.
    std::vector<BYTE> reply(dwSize + 16, 0);
    EscapeOrStatus(m_strDeviceName, sizeof(request), request, (int)reply.size(), reply.data());
    table.assign(reply.begin() + 12, reply.begin() + 12 + dwSize);
    return 1;
}

void CCatalystInterface::WritePowerPlayTable(const std::vector<BYTE>& table, DWORD dwApply)
{
    DWORD dwSize = (DWORD)table.size();
    // The table follows a 28-byte header, whose fields at 8 and 12 stay 0.
    std::vector<BYTE> request(dwSize + 28, 0);
    Write32(&request[0], dwSize + 28);
    Write32(&request[4], CATALYST_ESCAPE_SET_PP_TABLE);
    // Counts everything from this field on: three 4-byte fields plus the table. A table of 1000
    // bytes gives 1028 at 0, 1012 here and 1000 at 24.
    Write32(&request[16], dwSize + 12);
    // SetTableClocks passes 1, RestoreDefaultTable 0.
    Write32(&request[20], dwApply);
    Write32(&request[24], dwSize);
    if (dwSize)
        memcpy(&request[28], table.data(), dwSize);
    EscapeOrStatus(m_strDeviceName, (int)request.size(), request.data(), 0, NULL);
}

// ---- clocks ----

int CCatalystInterface::GetTableClocks(DWORD* pEngineClock, DWORD* pMemoryClock)
{
    std::vector<BYTE> bytes;
    if (!ReadPowerPlayTable(bytes))
        return 0;
    CTable table(bytes);
    DWORD dwRevision = table.Revision();

    if (dwRevision < 7)
    {
        PP_LAYOUT layout = ParseLegacyTable(table);
        const PP_STATE* pFound = NULL;
        // There is no break, so the last overdrive template wins. Only without a template does the
        // search below take the first performance state.
        for (const PP_STATE& state : layout.states)
        {
            if (IsOverdriveTemplate(state))
                pFound = &state;
        }
        if (!pFound)
        {
            for (const PP_STATE& state : layout.states)
            {
                if (IsPerformance(state))
                {
                    pFound = &state;
                    break;
                }
            }
        }
        if (!pFound)
            return 0;
        // The top level stands for the state. At cannot return NULL here, because ParseLegacyTable
        // keeps only entries with at least 6 bytes in the table.
        const BYTE* pEntry = table.At(pFound->clockEntries.back(), 6);
        if (pEngineClock)
            *pEngineClock = Read24(pEntry) * 10;
        if (pMemoryClock)
            *pMemoryClock = Read24(pEntry + 3) * 10;
        return 1;
    }

    if (dwRevision == 7)
    {
        DWORD dwState = FindV7State(table);
        if (!dwState)
            return 0;
        // The two clocks are looked up independently: one that is missing leaves its output
        // untouched, and the call still succeeds with the other.
        DWORD dwEngine = FindV7EngineClock(table, table.U8(dwState + kV7StateEngineIndexHigh));
        DWORD dwMemory = FindV7MemoryClock(table, table.U8(dwState + kV7StateMemoryIndexHigh));
        // Only the low 24 bits are the clock, in 10 kHz units: 100000 is reported as 1000000 kHz.
        if (dwEngine && pEngineClock)
            *pEngineClock = (table.U32(dwEngine) & 0xFFFFFF) * 10;
        if (dwMemory && pMemoryClock)
            *pMemoryClock = (table.U32(dwMemory) & 0xFFFFFF) * 10;
        return dwEngine || dwMemory ? 1 : 0;
    }
    return 0;
}

int CCatalystInterface::SetTableClocks(DWORD dwEngineClock, DWORD dwMemoryClock)
{
    int bWritten = 0;
    std::vector<BYTE> bytes;
    if (ReadPowerPlayTable(bytes))
    {
        CTable table(bytes);
        DWORD dwRevision = table.Revision();

        if (dwRevision == 7)
        {
            DWORD dwState = FindV7State(table);
            int bPatched = 0;
            if (dwState)
            {
                DWORD dwEngine = FindV7EngineClock(table, table.U8(dwState + kV7StateEngineIndexHigh));
                DWORD dwMemory = FindV7MemoryClock(table, table.U8(dwState + kV7StateMemoryIndexHigh));
                // A requested clock of 0 means "keep", as in PatchClockInfo.
                if (dwEngine && dwEngineClock)
                {
                    PatchClock24(table.At(dwEngine, 4), dwEngineClock);
                    bPatched = 1;
                }
                if (dwMemory && dwMemoryClock)
                {
                    PatchClock24(table.At(dwMemory, 4), dwMemoryClock);
                    bPatched = 1;
                }
                // Pointing the low indexes at the high entries gives the state the same clocks at
                // both ends. With m_bPowerPlay set, the low end keeps its own entries.
                if (!m_bPowerPlay)
                {
                    BYTE* pState = table.At(dwState, kV7StateSize);
                    pState[kV7StateEngineIndexLow] = pState[kV7StateEngineIndexHigh];
                    pState[kV7StateMemoryIndexLow] = pState[kV7StateMemoryIndexHigh];
                }
            }
            WritePowerPlayTable(bytes, 1);
            // The commit follows the write, and the reset comes last, so that the driver restarts
            // with the new table.
            if (bPatched)
                CommitPowerPlayTable();
            if (m_bDrvReset)
                ResetDisplayDriver();
            return 1;
        }
        if (dwRevision > 7)
            return 0;

        PP_LAYOUT layout = ParseLegacyTable(table);
        int bCommit = 0;
        // The first pass accepts only overdrive templates, the second only performance states. The
        // second runs only if the first wrote nothing, and one state at most is patched as the
        // target.
        for (int nPass = 0; nPass < 2 && !bWritten; nPass++)
        {
            for (const PP_STATE& state : layout.states)
            {
                if (nPass == 0 ? !IsOverdriveTemplate(state) : !IsPerformance(state))
                    continue;
                DWORD dwTop = state.clockEntries.back();
                PatchClockInfo(table.At(dwTop, 6), dwEngineClock, dwMemoryClock);
                // With m_bPowerPlay set, only the target's top entry changes. Otherwise the
                // copying below needs at least two levels per state: before revision 6 that is a
                // state size of 3, one non-clock index and two clock indexes.
                if (m_bPowerPlay)
                    bCommit = 1;
                else if ((dwRevision < 6 && table.U8(kStateEntrySize) >= 3) ||
                         (dwRevision == 6 && state.clockEntries.size() >= 2))
                {
                    // Every state but the boot state runs at the patched clocks on every level.
                    // A table may give its clock-info entries a size of 0: then there is
                    // nothing to copy (and memcpy from an empty entry's null data is
                    // undefined behaviour).
                    DWORD cbEntry = layout.dwClockInfoEntrySize;
                    // Copied out first because the target's own entry is usually among the
                    // destinations, and memcpy must not be given overlapping memory.
                    std::vector<BYTE> entry(table.At(dwTop, cbEntry), table.At(dwTop, cbEntry) + cbEntry);
                    for (const PP_STATE& other : layout.states)
                    {
                        if (!cbEntry || !other.bHasClassification || (other.dwClassification & kClassBoot))
                            continue;
                        // Whole entries are copied, so the other fields of the top level go along
                        // with its clocks. States that share an entry simply receive the same
                        // bytes again.
                        for (DWORD dwEntry : other.clockEntries)
                            memcpy(table.At(dwEntry, cbEntry), entry.data(), cbEntry);
                    }
                    bCommit = 1;
                }
                WritePowerPlayTable(bytes, 1);
                bWritten = 1;
                break;
            }
        }
        if (bCommit)
            CommitPowerPlayTable();
    }
    if (m_bDrvReset)
        ResetDisplayDriver();
    return bWritten;
}

int CCatalystInterface::RestoreDefaultTable()
{
    int nResult = 0;
    std::vector<BYTE> bytes;
    if (ReadPowerPlayTable(bytes))
    {
        // The bytes go back exactly as read; apart from the missing patch, the apply value 0 is
        // what sets this write apart from the one in SetTableClocks.
        WritePowerPlayTable(bytes, 0);
        nResult = 1;
        // The same limit as the ">= 3" test in SetTableClocks.
        if (CTable(bytes).U8(kStateEntrySize) > 2)
            CommitPowerPlayTable();
    }
    if (m_bDrvReset)
        ResetDisplayDriver();
    return nResult;
}

// ---- soft PowerPlay table ----

int CCatalystInterface::GetSoftPowerPlayTableClockLimits(DWORD* pEngineClock, DWORD* pMemoryClock,
                                                         const char* pszKey)
{
    CRegValue value;
    value.SetRegistryKey(HKEY_LOCAL_MACHINE, pszKey ? pszKey : "");
    std::vector<BYTE> bytes(CATALYST_SOFT_PP_TABLE_MAX_SIZE, 0);
    DWORD cb = (DWORD)bytes.size();
    DWORD dwType = REG_NONE;
    // On input cb is the buffer size and on return the stored length. A value of another type or a
    // longer one is refused.
    if (!value.QueryValueEx(CATALYST_SOFT_PP_TABLE_VALUE, bytes.data(), &cb, &dwType) || dwType != REG_BINARY ||
        cb > bytes.size())
        return 0;
    // Cut to the stored length so that bounds checks apply to real data and not to the zero fill
    // behind it.
    bytes.resize(cb);
    CTable table(bytes);
    if (table.Revision() <= 2)
        return 0;
    DWORD dwEngine;
    DWORD dwMemory;
    if (!FindClockLimitFields(table, &dwEngine, &dwMemory))
        return 0;
    DWORD dwEngineClock = table.U32(dwEngine);
    DWORD dwMemoryClock = table.U32(dwMemory);
    // Both limits must be set; the outputs are then filled together or not at all.
    if (!dwEngineClock || !dwMemoryClock)
        return 0;
    if (pEngineClock)
        *pEngineClock = dwEngineClock * 10;
    if (pMemoryClock)
        *pMemoryClock = dwMemoryClock * 10;
    return 1;
}

int CCatalystInterface::SetSoftPowerPlayTableClockLimits(DWORD dwEngineClock, DWORD dwMemoryClock,
                                                         const char* pszKey)
{
    std::vector<BYTE> bytes;
    // The starting point is the driver's table, not an earlier registry value, so the stored value
    // is a complete table.
    if (!ReadPowerPlayTable(bytes))
        return 0;
    CTable table(bytes);
    if (table.Revision() <= 2)
        return 0;
    DWORD dwEngine;
    DWORD dwMemory;
    if (FindClockLimitFields(table, &dwEngine, &dwMemory))
    {
        // The limits use the whole 32-bit field, unlike the 24-bit clocks: 1200000 kHz is stored
        // as 120000.
        Write32(table.At(dwEngine, 4), dwEngineClock / 10);
        Write32(table.At(dwMemory, 4), dwMemoryClock / 10);
    }

    CRegValue value;
    value.SetRegistryKey(HKEY_LOCAL_MACHINE, pszKey ? pszKey : "");
    // A 0 for either clock removes the soft table, and the patched copy is then discarded.
    if (!dwEngineClock || !dwMemoryClock)
        value.DeleteValue(CATALYST_SOFT_PP_TABLE_VALUE);
    else
        value.SetValueEx(CATALYST_SOFT_PP_TABLE_VALUE, bytes.data(), (DWORD)bytes.size(), REG_BINARY);
    return 1;
}
