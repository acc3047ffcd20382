// Fan speed curves: a temperature (degrees C) to fan speed (percent) mapping of at
// most eight nodes, and FAN_SPEED_CURVE_DESC, its flat 256-byte record.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

#include <stddef.h>

// The flat record of a fan speed curve (little-endian, 256 bytes).
#define FAN_SPEED_CURVE_DESC_VERSION 0x00010000
#define FAN_SPEED_CURVE_DESC_MAX_NODES 30
#define FAN_SPEED_CURVE_DESC_FLAG_STEP_MODE 0x00000001

struct FAN_SPEED_CURVE_NODE_DESC
{
    float fTemperature; // degrees C
    float fFanSpeed;    // percent
};

struct FAN_SPEED_CURVE_DESC
{
    DWORD dwVersion; // FAN_SPEED_CURVE_DESC_VERSION
    DWORD dwNodes;   // number of valid pairs in nodes
    DWORD dwFlags;   // bit 0: step mode
    FAN_SPEED_CURVE_NODE_DESC nodes[FAN_SPEED_CURVE_DESC_MAX_NODES];
    DWORD dwReserved; // always 0
};

static_assert(sizeof(FAN_SPEED_CURVE_NODE_DESC) == 8, "fan curve record pair is 8 bytes");
static_assert(sizeof(FAN_SPEED_CURVE_DESC) == 256, "fan curve record is 256 bytes");
static_assert(offsetof(FAN_SPEED_CURVE_DESC, dwVersion) == 0, "version at 0");
static_assert(offsetof(FAN_SPEED_CURVE_DESC, dwNodes) == 4, "node count at 4");
static_assert(offsetof(FAN_SPEED_CURVE_DESC, dwFlags) == 8, "flags at 8");
static_assert(offsetof(FAN_SPEED_CURVE_DESC, nodes) == 12, "node pairs from 12");
static_assert(offsetof(FAN_SPEED_CURVE_DESC, dwReserved) == 252, "reserved word at 252");

// One (temperature, fan speed) node, owned by the curve that lists it.
class GPUHAL_API CFanSpeedCurveNode
{
public:
    CFanSpeedCurveNode(float temperature, float fanSpeed);
    explicit CFanSpeedCurveNode(CFanSpeedCurveNode* source);
    CFanSpeedCurveNode(const CFanSpeedCurveNode& source) = default;
    CFanSpeedCurveNode& operator=(const CFanSpeedCurveNode& source) = default;
    virtual ~CFanSpeedCurveNode();

    float GetTemperature() const { return m_fTemperature; }
    void SetTemperature(float temperature) { m_fTemperature = temperature; }
    float GetFanSpeed() const { return m_fFanSpeed; }
    void SetFanSpeed(float fanSpeed) { m_fFanSpeed = fanSpeed; }

protected:
    float m_fTemperature; // degrees C
    float m_fFanSpeed;    // percent
};

// A fan speed curve: its nodes in ascending temperature order (as long as they are
// added through AddNode), a step-mode flag and a node cap (1 to 8). The curve owns its
// nodes. Curves are not copyable; Init makes a deep copy of another curve.
class GPUHAL_API CFanSpeedCurve : public CList<CFanSpeedCurveNode*, CFanSpeedCurveNode*>
{
public:
    enum { MAX_NODES = 8 };

    CFanSpeedCurve();
    ~CFanSpeedCurve() override;

    CFanSpeedCurveNode* AddNode(float temperature, float fanSpeed);
    CFanSpeedCurveNode* InsertNode(POSITION before, POSITION after, float temperature, float fanSpeed);
    int RemoveNode(CFanSpeedCurveNode* node);
    int GetNode(int index, float& temperature, float& fanSpeed);

    // Fan speed (percent) at a temperature; FLT_MAX for an empty curve.
    float GetFanSpeed(float temperature);

    int GetStepMode() const { return m_bStepMode; }
    void SetStepMode(int stepMode) { m_bStepMode = stepMode; }

    unsigned long GetMaxNodes() const { return m_dwMaxNodes; }
    void SetMaxNodes(unsigned long maxNodes);

    int IsInitialized() const { return !IsEmpty(); }

    void Init(CFanSpeedCurve* source);
    void Uninit();

    void Export(FAN_SPEED_CURVE_DESC* record);
    int Import(FAN_SPEED_CURVE_DESC* record);

protected:
    int m_bStepMode;
    unsigned long m_dwMaxNodes;

private:
    CFanSpeedCurve(const CFanSpeedCurve&) = delete;
    CFanSpeedCurve& operator=(const CFanSpeedCurve&) = delete;
};
