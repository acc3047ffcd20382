// Conversion between CVoltageFrequencyCurve and VOLTAGE_FREQUENCY_CURVE_DESC, and the
// operations that read and patch a record without building a curve.
//
// Counts in a record come from drivers and hosts: every one of them is bounded by the
// room the record has before it indexes anything.
#include "VoltageFrequencyCurve.h"
#include "curves/TruncateFloat.h"

#include <float.h>
#include <string.h>

namespace
{
// Converts a curve to and from a flat record and answers questions about a record, or patches it,
// with no curve built. The two P-state counts packed in the flags pick the layout: if both are 0,
// each point carries its own frequency offset; otherwise the values with offsets start at point 0,
// the defaults start at this constant, and an offset is the difference between the two. Export and
// Import must agree on this layout, on the lock encoding and on 0 as the mark for no temperature.
const DWORD kPstateDefaultBlock = VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS;

// The core count sits in bits 8 to 15 of the flags and the memory count in bits 16 to 23, so flags
// of 0x00020300 give 3 core and 2 memory P-states.
DWORD FlagsPstatesCore(DWORD flags)
{
    return (flags >> 8) & 0xFF;
}

DWORD FlagsPstatesMem(DWORD flags)
{
    return (flags >> 16) & 0xFF;
}

// The comparison is unsigned, so a negative count stored in the record shows up as a huge one and
// is cut to the capacity as well.
DWORD BoundedCount(DWORD count, DWORD capacity)
{
    return count < capacity ? count : capacity;
}

// Tells the two kinds of lock word apart: a tagged word carries a frequency, any other a point
// index. Export and Import both decide by it whether the word is shifted by one.
bool IsMaxFrequencyLockWord(DWORD word)
{
    return (word & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG;
}

// Writes the list in order and returns how many entries were stored; nodes beyond the record's
// room are left out. The node's voltage fields hold the tuple's limit.
DWORD ExportTuples(CVoltageFrequencyCurveNodeList& list, VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC* tuples)
{
    DWORD count = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos && count < VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES)
    {
        CVoltageFrequencyCurveNode* node = list.GetNext(pos);
        tuples[count].fFrequency = node->GetFrequency();
        tuples[count].fLimit = node->GetVoltage();
        tuples[count].fFrequencyWithOffset = node->GetFrequencyWithOffset();
        tuples[count].fLimitWithOffset = node->GetVoltageWithOffset();
        count++;
    }
    return count;
}
} // namespace

void CVoltageFrequencyCurve::Export(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    if (!record)
        return;

    // The code below relies on this zeroing: dwPoints is counted up from 0, the flags are only
    // OR-ed in, and unused points stay 0, so that the checksum GetGUIDString takes over the whole
    // point array does not depend on leftover memory.
    memset(record, 0, sizeof(*record));
    record->dwVersion = VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2_1;

    const bool pstates = m_nPstatesCore != 0 || m_nPstatesMem != 0;
    const DWORD capacity =
        pstates ? VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS : VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS;

    POSITION pos = GetHeadPosition();
    while (pos && record->dwPoints < capacity)
    {
        CVoltageFrequencyCurveNode* node = GetNext(pos);
        const DWORD i = record->dwPoints;
        if (pstates)
        {
            // The offset field is not filled in this layout. A point at 1800 with an offset of 100
            // is stored as 1900 here and 1800 in the default block.
            record->points[i].fVoltage = node->GetVoltageWithOffset();
            record->points[i].fFrequency = node->GetFrequencyWithOffset();
            record->points[kPstateDefaultBlock + i].fVoltage = node->GetVoltage();
            record->points[kPstateDefaultBlock + i].fFrequency = node->GetFrequency();
        }
        else
        {
            record->points[i].fVoltage = node->GetVoltage();
            record->points[i].fFrequency = node->GetFrequency();
            record->points[i].fFrequencyOffset = node->GetFrequencyOffset();
        }
        record->dwPoints++;
    }

    record->dwPowerTuples = ExportTuples(m_powerTuples, record->powerTuples);
    record->dwThermalTuples = ExportTuples(m_thermalTuples, record->thermalTuples);

    if (m_bStepMode)
        record->dwFlags |= VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_STEP_MODE;
    // The mask keeps a count from spilling into the neighbouring bits of the flags.
    record->dwFlags |= ((DWORD)m_nPstatesCore & 0xFF) << 8;
    record->dwFlags |= ((DWORD)m_nPstatesMem & 0xFF) << 16;

    const DWORD lock = (DWORD)m_nLockIndex;
    // A point index is stored plus one so that 0 can mean no lock: index 5 becomes 6, and -1 wraps
    // round to 0. A frequency lock word goes in unchanged.
    record->dwLock = IsMaxFrequencyLockWord(lock) ? lock : lock + 1;

    record->nTemperature = m_fTemperature == FLT_MAX ? 0 : TruncateFloatToLong(m_fTemperature);
}

// Returns 0 for a null record or an unknown version below 2, in both cases before the curve is
// touched; otherwise rebuilds the curve and returns 1.
int CVoltageFrequencyCurve::Import(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    if (!record)
        return 0;

    const DWORD version = record->dwVersion;
    if (version == VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_1)
    {
        // The first version carries the points, the step mode and a voltage lock only;
        // everything else of the curve stays.
        Uninit(this);
        const DWORD count = BoundedCount(record->dwPoints, VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS);
        for (DWORD i = 0; i < count; i++)
        {
            const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& entry = record->points[i];
            CVoltageFrequencyCurveNode* node =
                AddNode(entry.fVoltage, entry.fFrequency, 0.0f, entry.fFrequencyOffset, 1);
            if (node)
                node->SetIndex(i);
        }
        m_bStepMode = (record->dwFlags & VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_STEP_MODE) ? 1 : 0;
        // Undoes the plus one of Export: 6 gives index 5, and 0 gives -1, no lock.
        m_nLockIndex = (int)(record->dwLock - 1);
        return 1;
    }
    if (version < VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2)
        return 0;

    Uninit();

    const int pstatesCore = (int)FlagsPstatesCore(record->dwFlags);
    const int pstatesMem = (int)FlagsPstatesMem(record->dwFlags);
    const bool pstates = pstatesCore != 0 || pstatesMem != 0;
    const DWORD count = BoundedCount(record->dwPoints, pstates ? VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS
                                                               : VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS);
    for (DWORD i = 0; i < count; i++)
    {
        const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& entry = record->points[i];
        CVoltageFrequencyCurveNode* node;
        if (pstates)
        {
            const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& base = record->points[kPstateDefaultBlock + i];
            // Offsets are recovered by subtraction: 1900 against a default of 1800 yields an
            // offset of 100.
            node = AddNode(base.fVoltage, base.fFrequency, entry.fVoltage - base.fVoltage,
                           entry.fFrequency - base.fFrequency, 0);
        }
        else
        {
            node = AddNode(entry.fVoltage, entry.fFrequency, 0.0f, entry.fFrequencyOffset, 1);
        }
        // The index is the position in the record, so an entry for which no node came back leaves
        // a gap and does not shift the later ones.
        if (node)
            node->SetIndex(i);
    }

    m_bStepMode = (record->dwFlags & VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_STEP_MODE) ? 1 : 0;
    const DWORD lock = record->dwLock;
    m_nLockIndex = IsMaxFrequencyLockWord(lock) ? (int)lock : (int)(lock - 1);
    m_nPstatesCore = pstatesCore;
    m_nPstatesMem = pstatesMem;

    const DWORD powerTuples = BoundedCount(record->dwPowerTuples, VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES);
    for (DWORD k = 0; k < powerTuples; k++)
    {
        const VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC& t = record->powerTuples[k];
        // The record holds tuples with their offsets already added, while the curve takes the
        // offsets alone, hence the differences.
        AddPowerTuple(t.fLimit, t.fFrequency, t.fLimitWithOffset - t.fLimit, t.fFrequencyWithOffset - t.fFrequency);
    }
    const DWORD thermalTuples = BoundedCount(record->dwThermalTuples, VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES);
    for (DWORD k = 0; k < thermalTuples; k++)
    {
        const VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC& t = record->thermalTuples[k];
        AddThermalTuple(t.fLimit, t.fFrequency, t.fLimitWithOffset - t.fLimit,
                        t.fFrequencyWithOffset - t.fFrequency);
    }

    // Records older than 2.1 are not asked for a temperature. As 0 means none, it turns back into
    // FLT_MAX, the curve's own mark for that.
    if (version >= VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2_1 && record->nTemperature != 0)
        m_fTemperature = (float)record->nTemperature;
    else
        m_fTemperature = FLT_MAX;
    return 1;
}

// ---------------------------------------------------------------------------------
// Operations on a record alone
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurve::GetPstatesCore(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    return record ? (int)FlagsPstatesCore(record->dwFlags) : 0;
}

int CVoltageFrequencyCurve::GetPstatesMem(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    return record ? (int)FlagsPstatesMem(record->dwFlags) : 0;
}

int CVoltageFrequencyCurve::IsScannerSupported(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    // True just for the plain layout, where both P-state counts are 0.
    return record && FlagsPstatesCore(record->dwFlags) == 0 && FlagsPstatesMem(record->dwFlags) == 0;
}

int CVoltageFrequencyCurve::IsPower(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    // The raw count will do here, as it is compared with 0 and indexes nothing.
    return record && record->dwPowerTuples != 0;
}

int CVoltageFrequencyCurve::IsThermal(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    return record && record->dwThermalTuples != 0;
}

int CVoltageFrequencyCurve::IsVoltageLocked(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    return record && record->dwLock != 0;
}

// Compares every offset with that of the first point, exactly and without a tolerance. A record
// with no points or a single one counts as fixed.
int CVoltageFrequencyCurve::IsFixedFrequencyOffset(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    if (!record)
        return 0;
    const DWORD count = BoundedCount(record->dwPoints, VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS);
    for (DWORD i = 1; i < count; i++)
    {
        if (record->points[i].fFrequencyOffset != record->points[0].fFrequencyOffset)
            return 0;
    }
    return 1;
}

int CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(VOLTAGE_FREQUENCY_CURVE_DESC* record)
{
    if (!record)
        return 0;
    const DWORD core = FlagsPstatesCore(record->dwFlags);
    // More core P-states than the split point block holds: not a record we can judge.
    if (core == 0 || core > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS)
        return 0;
    // Every core P-state below the highest must equal its default. With 3 core P-states, points 0
    // and 1 are compared and point 2 may differ; with 1 there is nothing to compare and the answer
    // is 1.
    for (DWORD i = 0; i + 1 < core; i++)
    {
        const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& entry = record->points[i];
        const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& base = record->points[kPstateDefaultBlock + i];
        if (entry.fVoltage != base.fVoltage || entry.fFrequency != base.fFrequency)
            return 0;
    }
    return 1;
}

void CVoltageFrequencyCurve::SetMaxCorePstateFrequency(VOLTAGE_FREQUENCY_CURVE_DESC* record, float frequency)
{
    if (!record)
        return;
    const DWORD core = FlagsPstatesCore(record->dwFlags);
    if (core == 0 || core > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS)
        return;
    // The highest core P-state is the last of the core entries, point 2 of 3. Its default stays as
    // it is, so Import reads the change as an offset.
    record->points[core - 1].fFrequency = frequency;
}

void CVoltageFrequencyCurve::SetMaxCorePstateVoltage(VOLTAGE_FREQUENCY_CURVE_DESC* record, float voltage)
{
    if (!record)
        return;
    const DWORD core = FlagsPstatesCore(record->dwFlags);
    // A count of 0 would make the index below wrap round, and one above the block size would reach
    // past the values with offsets.
    if (core == 0 || core > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS)
        return;
    record->points[core - 1].fVoltage = voltage;
}
