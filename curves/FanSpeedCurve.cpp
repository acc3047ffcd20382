// Fan speed curve nodes, the curve model and its flat record.
#include "FanSpeedCurve.h"

#include <float.h>
#include <string.h>

#include "curves/CurveNodeList.h"

CFanSpeedCurveNode::CFanSpeedCurveNode(float temperature, float fanSpeed)
    : m_fTemperature(temperature), m_fFanSpeed(fanSpeed)
{
}

// A NULL source gives a node of 0 temperature and 0 speed.
CFanSpeedCurveNode::CFanSpeedCurveNode(CFanSpeedCurveNode* source)
    : m_fTemperature(source ? source->m_fTemperature : 0.0f), m_fFanSpeed(source ? source->m_fFanSpeed : 0.0f)
{
}

CFanSpeedCurveNode::~CFanSpeedCurveNode()
{
}

CFanSpeedCurve::CFanSpeedCurve() : CList<CFanSpeedCurveNode*, CFanSpeedCurveNode*>(10), m_bStepMode(0), m_dwMaxNodes(MAX_NODES)
{
}

CFanSpeedCurve::~CFanSpeedCurve()
{
    Uninit();
}

// The node limit is checked here and not in InsertNode; a full curve returns NULL and stays as it
// is.
CFanSpeedCurveNode* CFanSpeedCurve::AddNode(float temperature, float fanSpeed)
{
    if ((unsigned long)GetCount() >= m_dwMaxNodes)
        return NULL;

    // Before the first node that is strictly warmer, so equal temperatures keep their
    // insertion order.
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        POSITION current = pos;
        CFanSpeedCurveNode* node = GetNext(pos);
        if (node->GetTemperature() > temperature)
            return InsertNode(current, NULL, temperature, fanSpeed);
    }
    // No warmer node, or an empty curve: with both positions NULL the node goes to the tail.
    return InsertNode(NULL, NULL, temperature, fanSpeed);
}

// The position is taken as given, so keeping the temperatures ascending, which GetFanSpeed relies
// on, is up to the caller.
CFanSpeedCurveNode* CFanSpeedCurve::InsertNode(POSITION before, POSITION after, float temperature, float fanSpeed)
{
    CFanSpeedCurveNode* node = new CFanSpeedCurveNode(temperature, fanSpeed);
    PlaceCurveNode(*this, before, after, node);
    return node;
}

int CFanSpeedCurve::RemoveNode(CFanSpeedCurveNode* node)
{
    return RemoveCurveNode(*this, node);
}

int CFanSpeedCurve::GetNode(int index, float& temperature, float& fanSpeed)
{
    POSITION pos = FindIndex(index);
    if (!pos)
        return 0;
    CFanSpeedCurveNode* node = GetAt(pos);
    temperature = node->GetTemperature();
    fanSpeed = node->GetFanSpeed();
    return 1;
}

// Looks for the neighbours prev and next with prev <= temperature < next and interpolates between
// them; FLT_MAX means that the curve has no nodes.
float CFanSpeedCurve::GetFanSpeed(float temperature)
{
    if (IsEmpty())
        return FLT_MAX;

    CFanSpeedCurveNode* prev = NULL;
    CFanSpeedCurveNode* next = NULL;
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CFanSpeedCurveNode* node = GetNext(pos);
        if (node->GetTemperature() > temperature)
        {
            next = node;
            break;
        }
        prev = node;
    }

    // Outside the curve the end node's speed holds; no extrapolation takes place.
    if (!prev)
        return next->GetFanSpeed();
    if (!next)
        return prev->GetFanSpeed();

    float t0 = prev->GetTemperature();
    float t1 = next->GetTemperature();
    if (m_bStepMode || t0 == t1)
        return prev->GetFanSpeed();

    float s0 = prev->GetFanSpeed();
    float s1 = next->GetFanSpeed();
    // With nodes 40/30 and 60/50, a temperature of 50 gives 30 + 20 * 10 / 20 = 40; step mode has
    // already returned 30.
    return s0 + (s1 - s0) * (temperature - t0) / (t1 - t0);
}

void CFanSpeedCurve::SetMaxNodes(unsigned long maxNodes)
{
    // 0 stands for the full limit; lowering the limit does not remove nodes already present.
    if (maxNodes == 0 || maxNodes > MAX_NODES)
        maxNodes = MAX_NODES;
    m_dwMaxNodes = maxNodes;
}

void CFanSpeedCurve::Init(CFanSpeedCurve* source)
{
    // Copying a curve onto itself would delete the very nodes it copies.
    if (source == this)
        return;

    Uninit();
    if (!source)
        return;

    POSITION pos = source->GetHeadPosition();
    while (pos)
    {
        CFanSpeedCurveNode* node = source->GetNext(pos);
        // Appended straight to the tail, so the source's order is kept and the old node limit
        // plays no part.
        AddTail(new CFanSpeedCurveNode(node));
    }
    m_bStepMode = source->m_bStepMode;
    SetMaxNodes(source->m_dwMaxNodes);
}

void CFanSpeedCurve::Uninit()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CFanSpeedCurve::Export(FAN_SPEED_CURVE_DESC* record)
{
    if (!record)
        return;

    // Clearing also sets dwNodes to 0, which the loop below uses as its write index.
    memset((BYTE*)record + sizeof(record->dwVersion), 0, sizeof(*record) - sizeof(record->dwVersion));
    record->dwVersion = FAN_SPEED_CURVE_DESC_VERSION;

    POSITION pos = GetHeadPosition();
    while (pos && record->dwNodes < FAN_SPEED_CURVE_DESC_MAX_NODES)
    {
        CFanSpeedCurveNode* node = GetNext(pos);
        record->nodes[record->dwNodes].fTemperature = node->GetTemperature();
        record->nodes[record->dwNodes].fFanSpeed = node->GetFanSpeed();
        record->dwNodes++;
    }

    if (m_bStepMode)
        record->dwFlags |= FAN_SPEED_CURVE_DESC_FLAG_STEP_MODE;
}

int CFanSpeedCurve::Import(FAN_SPEED_CURVE_DESC* record)
{
    // The old nodes go first, so a rejected record leaves an empty curve.
    Uninit();
    if (!record || record->dwVersion != FAN_SPEED_CURVE_DESC_VERSION)
        return 0;

    // The count comes from the record and is capped so that the loop stays inside nodes.
    DWORD count = record->dwNodes;
    if (count > FAN_SPEED_CURVE_DESC_MAX_NODES)
        count = FAN_SPEED_CURVE_DESC_MAX_NODES;
    // AddNode sorts the points by temperature and applies this curve's own node limit.
    for (DWORD i = 0; i < count; i++)
        AddNode(record->nodes[i].fTemperature, record->nodes[i].fFanSpeed);

    m_bStepMode = (record->dwFlags & FAN_SPEED_CURVE_DESC_FLAG_STEP_MODE) ? 1 : 0;
    return 1;
}
