// Voltage/frequency curve nodes and the curve model: building, copying, comparing,
// lookups, P-states and the lock.
#include "VoltageFrequencyCurve.h"

#include <float.h>
#include <math.h>

#include "curves/CurveNodeList.h"

// ---------------------------------------------------------------------------------
// CVoltageFrequencyCurveNode
// ---------------------------------------------------------------------------------

CVoltageFrequencyCurveNode::CVoltageFrequencyCurveNode()
    : m_fVoltage(0.0f), m_fFrequency(0.0f), m_fVoltageOffset(0.0f), m_fFrequencyOffset(0.0f), m_dwIndex(0),
      m_fTemp(0.0f)
{
}

CVoltageFrequencyCurveNode::CVoltageFrequencyCurveNode(float voltage, float frequency, float voltageOffset,
                                                       float frequencyOffset)
    : m_fVoltage(voltage), m_fFrequency(frequency), m_fVoltageOffset(voltageOffset),
      m_fFrequencyOffset(frequencyOffset), m_dwIndex(0), m_fTemp(0.0f)
{
}

CVoltageFrequencyCurveNode::CVoltageFrequencyCurveNode(CVoltageFrequencyCurveNode* source)
    : CVoltageFrequencyCurveNode()
{
    if (source)
        *this = *source;
}

CVoltageFrequencyCurveNode::~CVoltageFrequencyCurveNode()
{
}

// Compares the floats exactly, with no tolerance, and counts the index; m_fTemp is left out.
int CVoltageFrequencyCurveNode::IsEqual(CVoltageFrequencyCurveNode* other)
{
    if (!other)
        return 0;
    return m_fVoltage == other->m_fVoltage && m_fFrequency == other->m_fFrequency &&
           m_fVoltageOffset == other->m_fVoltageOffset && m_fFrequencyOffset == other->m_fFrequencyOffset &&
           m_dwIndex == other->m_dwIndex;
}

// ---------------------------------------------------------------------------------
// CVoltageFrequencyCurve: building and emptying
// ---------------------------------------------------------------------------------

CVoltageFrequencyCurve::CVoltageFrequencyCurve()
    : CVoltageFrequencyCurveNodeList(10), m_bStepMode(0), m_nLockIndex(-1), m_powerTuples(10), m_thermalTuples(10),
      m_nPstatesCore(0), m_nPstatesMem(0), m_fTemperature(FLT_MAX)
{
}

CVoltageFrequencyCurve::~CVoltageFrequencyCurve()
{
    Uninit();
}

// Shared by the curve and both tuple lists; returns NULL without a list or when it already holds
// MAX_NODES nodes. With sorted set, voltages 800, 850 and 900 take a new 850 between the old 850
// and the 900; otherwise the node goes to the tail.
CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::AddNode(CVoltageFrequencyCurveNodeList* list, float voltage,
                                                            float frequency, float voltageOffset,
                                                            float frequencyOffset, int sorted)
{
    if (!list || list->GetCount() >= MAX_NODES)
        return NULL;

    POSITION before = NULL;
    if (sorted)
    {
        // Before the first node with a strictly greater voltage, after equal ones.
        POSITION pos = list->GetHeadPosition();
        while (pos)
        {
            POSITION current = pos;
            if (list->GetNext(pos)->GetVoltage() > voltage)
            {
                before = current;
                break;
            }
        }
    }
    return InsertNode(list, before, NULL, voltage, frequency, voltageOffset, frequencyOffset);
}

CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::AddNode(float voltage, float frequency, float voltageOffset,
                                                            float frequencyOffset, int sorted)
{
    return AddNode(this, voltage, frequency, voltageOffset, frequencyOffset, sorted);
}

CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::AddPowerTuple(float voltage, float frequency, float voltageOffset,
                                                                  float frequencyOffset)
{
    return AddNode(&m_powerTuples, voltage, frequency, voltageOffset, frequencyOffset, 1);
}

CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::AddThermalTuple(float voltage, float frequency,
                                                                    float voltageOffset, float frequencyOffset)
{
    return AddNode(&m_thermalTuples, voltage, frequency, voltageOffset, frequencyOffset, 1);
}

// Checks neither MAX_NODES nor the voltage order, so a direct caller answers for both. The list
// owns the new node.
CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::InsertNode(CVoltageFrequencyCurveNodeList* list,
                                                               POSITION before, POSITION after, float voltage,
                                                               float frequency, float voltageOffset,
                                                               float frequencyOffset)
{
    if (!list)
        return NULL;
    CVoltageFrequencyCurveNode* node =
        new CVoltageFrequencyCurveNode(voltage, frequency, voltageOffset, frequencyOffset);
    PlaceCurveNode(*list, before, after, node);
    return node;
}

// Searches the curve's own list, not the tuples. After a 1 the node is deleted and the pointer
// must not be used; the last remaining node is refused.
int CVoltageFrequencyCurve::RemoveNode(CVoltageFrequencyCurveNode* node)
{
    return RemoveCurveNode(*this, node);
}

void CVoltageFrequencyCurve::Uninit(CVoltageFrequencyCurveNodeList* list)
{
    if (!list)
        return;
    while (!list->IsEmpty())
        delete list->RemoveHead();
}

// Empties the three lists only: step mode, lock index, P-state counts, strings and temperature
// keep their values.
void CVoltageFrequencyCurve::Uninit()
{
    Uninit(this);
    Uninit(&m_powerTuples);
    Uninit(&m_thermalTuples);
}

static void CopyNodes(CVoltageFrequencyCurveNodeList& target, CVoltageFrequencyCurveNodeList& source)
{
    POSITION pos = source.GetHeadPosition();
    while (pos)
        target.AddTail(new CVoltageFrequencyCurveNode(source.GetNext(pos)));
}

void CVoltageFrequencyCurve::Init(CVoltageFrequencyCurve* source)
{
    // Copying a curve onto itself would delete the very nodes it copies.
    if (source == this)
        return;

    Uninit();
    if (!source)
        return;

    // The lists are empty by now, and each node is duplicated in source order, so the two curves
    // share no node and may be changed or deleted independently.
    CopyNodes(*this, *source);
    CopyNodes(m_powerTuples, source->m_powerTuples);
    CopyNodes(m_thermalTuples, source->m_thermalTuples);

    m_bStepMode = source->m_bStepMode;
    m_nLockIndex = source->m_nLockIndex;
    m_nPstatesCore = source->m_nPstatesCore;
    m_nPstatesMem = source->m_nPstatesMem;
    m_strHardware = source->m_strHardware;
    m_strDriver = source->m_strDriver;
    m_fTemperature = source->m_fTemperature;
}

static int AreNodeListsEqual(CVoltageFrequencyCurveNodeList& a, CVoltageFrequencyCurveNodeList& b)
{
    if (a.GetCount() != b.GetCount())
        return 0;
    POSITION posA = a.GetHeadPosition();
    POSITION posB = b.GetHeadPosition();
    while (posA && posB)
    {
        if (!a.GetNext(posA)->IsEqual(b.GetNext(posB)))
            return 0;
    }
    return 1;
}

// Equal means that the nodes of all three lists match in order and the settings compared below
// agree; hardware, driver and temperature do not count.
int CVoltageFrequencyCurve::IsEqual(CVoltageFrequencyCurve* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    return AreNodeListsEqual(*this, *other) && AreNodeListsEqual(m_powerTuples, other->m_powerTuples) &&
           AreNodeListsEqual(m_thermalTuples, other->m_thermalTuples) && m_bStepMode == other->m_bStepMode &&
           m_nLockIndex == other->m_nLockIndex && m_nPstatesCore == other->m_nPstatesCore &&
           m_nPstatesMem == other->m_nPstatesMem;
}

// ---------------------------------------------------------------------------------
// Points and lookups
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurve::GetIndex(CVoltageFrequencyCurveNode* node)
{
    // Counts from 0 and compares pointers, not values, so a copy of a node is not found and gives
    // -1.
    int index = 0;
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        if (GetNext(pos) == node)
            return index;
        index++;
    }
    return -1;
}

// Matches the base voltage exactly; a value between two points gives NULL, where
// FindNearestVoltage would pick a neighbour.
CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::FindVoltage(float voltage)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = GetNext(pos);
        if (node->GetVoltage() == voltage)
            return node;
    }
    return NULL;
}

// The first point whose key is at least the value, or the point before it when that one
// is strictly closer; NULL when no point reaches the value.
template <class KeyOf>
static CVoltageFrequencyCurveNode* FindNearest(CVoltageFrequencyCurveNodeList& list, float value, KeyOf key)
{
    CVoltageFrequencyCurveNode* prev = NULL;
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = list.GetNext(pos);
        if (key(node) >= value)
        {
            if (!prev)
                return node;
            double distPrev = fabs((double)value - (double)key(prev));
            double distFound = fabs((double)key(node) - (double)value);
            // For keys 800 and 850, a value of 810 has distances 10 and 40 and gives 800; 825 is a
            // tie and gives 850.
            return distFound > distPrev ? prev : node;
        }
        prev = node;
    }
    // A value above the last key ends here: with 900 as the highest, even 901 finds nothing.
    return NULL;
}

CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::FindNearestVoltage(float voltage)
{
    return FindNearest(*this, voltage, [](CVoltageFrequencyCurveNode* n) { return n->GetVoltage(); });
}

// Matches the frequency with its offset, whereas FindNearestVoltage uses the base voltage. If
// frequencies do not rise along the list, the first one in list order to reach the value decides.
CVoltageFrequencyCurveNode* CVoltageFrequencyCurve::FindNearestFrequency(float frequency)
{
    return FindNearest(*this, frequency, [](CVoltageFrequencyCurveNode* n) { return n->GetFrequencyWithOffset(); });
}

// Interpolation of a point value over the base voltage.
template <class ValueOf>
static float Interpolate(CVoltageFrequencyCurveNodeList& list, int stepMode, float voltage, ValueOf value)
{
    if (list.IsEmpty())
        return FLT_MAX;

    CVoltageFrequencyCurveNode* prev = NULL;
    CVoltageFrequencyCurveNode* next = NULL;
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = list.GetNext(pos);
        if (node->GetVoltage() > voltage)
        {
            next = node;
            break;
        }
        prev = node;
    }

    // Below the first or above the last point the end value holds, without extrapolation. The list
    // is not empty, so one of the two neighbours exists.
    if (!prev)
        return value(next);
    if (!next)
        return value(prev);

    // The search leaves v0 <= voltage < v1, so the divisor below is positive.
    float v0 = prev->GetVoltage();
    float v1 = next->GetVoltage();
    // Step mode holds the lower point's value until the next voltage is reached.
    if (stepMode || v0 == v1)
        return value(prev);
    float y0 = value(prev);
    float y1 = value(next);
    // Points 800/1500 and 900/1700 give 1500 + 200 * 25 / 100 = 1550 at 825.
    return y0 + (y1 - y0) * (voltage - v0) / (v1 - v0);
}

float CVoltageFrequencyCurve::GetFrequency(float voltage)
{
    return Interpolate(*this, m_bStepMode, voltage, [](CVoltageFrequencyCurveNode* n) { return n->GetFrequency(); });
}

float CVoltageFrequencyCurve::GetFrequencyOffset(float voltage)
{
    return Interpolate(*this, m_bStepMode, voltage,
                       [](CVoltageFrequencyCurveNode* n) { return n->GetFrequencyOffset(); });
}

// Interpolates base and offset separately over the same voltages and adds them; in step mode both
// come from the same lower point.
float CVoltageFrequencyCurve::GetFrequencyWithOffset(float voltage)
{
    float frequency = GetFrequency(voltage);
    float offset = GetFrequencyOffset(voltage);
    // The mark for no value is passed on untouched, because FLT_MAX + FLT_MAX would be infinite
    // and no longer equal to FLT_MAX.
    if (frequency == FLT_MAX || offset == FLT_MAX)
        return FLT_MAX;
    return frequency + offset;
}

// Reduces the curve to one offset, the one farthest from 0 with its sign kept: -75 and 50 give
// -75. On a tie the earlier node wins, and an empty curve gives 0.
float CVoltageFrequencyCurve::GetFrequencyOffset()
{
    float result = 0.0f;
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        float offset = GetNext(pos)->GetFrequencyOffset();
        if (fabsf(offset) > fabsf(result))
            result = offset;
    }
    return result;
}

// Tells whether each node has the same offset as the first, compared exactly; an empty curve
// counts as fixed.
int CVoltageFrequencyCurve::IsFixedFrequencyOffset()
{
    POSITION pos = GetHeadPosition();
    if (!pos)
        return 1;
    float first = GetNext(pos)->GetFrequencyOffset();
    while (pos)
    {
        if (GetNext(pos)->GetFrequencyOffset() != first)
            return 0;
    }
    return 1;
}

// Overwrites individual offsets of the curve's own nodes; the power and thermal tuples stay as
// they are.
void CVoltageFrequencyCurve::SetFrequencyOffset(float frequencyOffset)
{
    POSITION pos = GetHeadPosition();
    while (pos)
        GetNext(pos)->SetFrequencyOffset(frequencyOffset);
}

namespace
{
typedef float (CVoltageFrequencyCurveNode::*NodeReading)() const;

// The greatest (bMax) or the smallest node reading of the list; -FLT_MAX or FLT_MAX
// when it is empty.
float NodeReadingExtreme(CVoltageFrequencyCurveNodeList& list, NodeReading pfnRead, bool bMax)
{
    float result = bMax ? -FLT_MAX : FLT_MAX;
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        float value = (list.GetNext(pos)->*pfnRead)();
        if (bMax ? value > result : value < result)
            result = value;
    }
    return result;
}
}  // namespace

// Works on base frequencies without offsets. On an empty curve the maximum is -FLT_MAX, not the
// FLT_MAX that the interpolating lookups return.
float CVoltageFrequencyCurve::GetFrequencyMax()
{
    return NodeReadingExtreme(*this, &CVoltageFrequencyCurveNode::GetFrequency, true);
}

float CVoltageFrequencyCurve::GetFrequencyMin()
{
    return NodeReadingExtreme(*this, &CVoltageFrequencyCurveNode::GetFrequency, false);
}

float CVoltageFrequencyCurve::GetVoltageMax()
{
    return NodeReadingExtreme(*this, &CVoltageFrequencyCurveNode::GetVoltage, true);
}

float CVoltageFrequencyCurve::GetVoltageMin()
{
    return NodeReadingExtreme(*this, &CVoltageFrequencyCurveNode::GetVoltage, false);
}

// Rounds up to a voltage of the curve: with 800, 850 and 900, 810 gives 850. Beyond the last point
// it gives the last one, 900 for 950. An empty curve returns the argument.
float CVoltageFrequencyCurve::GetLowerVoltageCap(float voltage)
{
    if (IsEmpty())
        return voltage;
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        float value = GetNext(pos)->GetVoltage();
        if (value >= voltage)
            return value;
    }
    return GetTail()->GetVoltage();
}

// The mirror image, searched from the tail: it rounds down, so 810 gives 800, and below the first
// point it gives the first, 800 for 750. Both caps depend on ascending voltages.
float CVoltageFrequencyCurve::GetUpperVoltageCap(float voltage)
{
    if (IsEmpty())
        return voltage;
    POSITION pos = GetTailPosition();
    while (pos)
    {
        float value = GetPrev(pos)->GetVoltage();
        if (value <= voltage)
            return value;
    }
    return GetHead()->GetVoltage();
}

// ---------------------------------------------------------------------------------
// P-states
// ---------------------------------------------------------------------------------

float CVoltageFrequencyCurve::GetMaxCorePstateFrequency()
{
    // The core P-states are the first m_nPstatesCore nodes and the last of them is taken as the
    // highest, so 3 of them put it at index 2. Zero gives 0, and so does a count beyond the list,
    // for which FindIndex returns NULL.
    if (m_nPstatesCore <= 0)
        return 0.0f;
    POSITION pos = FindIndex(m_nPstatesCore - 1);
    return pos ? GetAt(pos)->GetFrequencyWithOffset() : 0.0f;
}

float CVoltageFrequencyCurve::GetMaxCorePstateVoltage()
{
    if (m_nPstatesCore <= 0)
        return 0.0f;
    POSITION pos = FindIndex(m_nPstatesCore - 1);
    return pos ? GetAt(pos)->GetVoltageWithOffset() : 0.0f;
}

// Leaves the base frequency alone and stores the difference as the offset: 1450 over a base of
// 1400 sets 50. Without P-states or without the node nothing happens.
void CVoltageFrequencyCurve::SetMaxCorePstateFrequency(float frequency)
{
    if (m_nPstatesCore <= 0)
        return;
    POSITION pos = FindIndex(m_nPstatesCore - 1);
    if (pos)
    {
        CVoltageFrequencyCurveNode* node = GetAt(pos);
        node->SetFrequencyOffset(frequency - node->GetFrequency());
    }
}

void CVoltageFrequencyCurve::SetMaxCorePstateVoltage(float voltage)
{
    if (m_nPstatesCore <= 0)
        return;
    POSITION pos = FindIndex(m_nPstatesCore - 1);
    if (pos)
    {
        CVoltageFrequencyCurveNode* node = GetAt(pos);
        node->SetVoltageOffset(voltage - node->GetVoltage());
    }
}

// Gives 1 when none of the core P-states below the highest has a frequency or voltage offset. The
// highest is not looked at, so a single P-state gives 1 whatever its offsets.
int CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl()
{
    if (m_nPstatesCore <= 0)
        return 0;
    int index = 0;
    POSITION pos = GetHeadPosition();
    while (pos && index < m_nPstatesCore - 1)
    {
        CVoltageFrequencyCurveNode* node = GetNext(pos);
        if (node->GetFrequencyOffset() != 0.0f || node->GetVoltageOffset() != 0.0f)
            return 0;
        index++;
    }
    return 1;
}

// ---------------------------------------------------------------------------------
// Lock
// ---------------------------------------------------------------------------------

float CVoltageFrequencyCurve::GetVoltageLock()
{
    // -1 means no lock, and a value with the flag pattern under the mask is not a node index, so
    // neither may reach FindIndex. The cast makes the mask work on the plain bits of the signed
    // index.
    if (m_nLockIndex == -1 || ((DWORD)m_nLockIndex & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG)
        return FLT_MAX;
    // The index counts from the head of the list, and the result is that node's base voltage
    // without offset; an index past the end gives FLT_MAX, like no lock at all.
    POSITION pos = FindIndex(m_nLockIndex);
    return pos ? GetAt(pos)->GetVoltage() : FLT_MAX;
}
