// Voltage/frequency curves: the editable curve model (points, power and thermal
// tuples, P-state counts, lock, identity strings, reference temperature) and
// VOLTAGE_FREQUENCY_CURVE_DESC, its flat 3228-byte record.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

#include <stddef.h>

// ---------------------------------------------------------------------------------
// The flat record (little-endian, IEEE 32-bit floats, 3228 bytes)
// ---------------------------------------------------------------------------------

#define VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_1 0x00010000   // plain points, voltage lock
#define VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2 0x00020000   // + P-states, tuples, frequency lock
#define VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2_1 0x00020001 // + reference temperature

#define VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS 256        // plain curves
#define VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS 128 // P-state curves (split block)
#define VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES 4          // of each kind

#define VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_STEP_MODE 0x00000001
#define VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_LIMITS_ONLY 0x80000000 // set by hosts only

// Lock word and curve lock value: top byte 0x01 and F MHz in the low 24 bits caps the
// frequency at F. Otherwise the record holds point + 1 (0 = no lock) and the curve
// holds the point position (-1 = no lock).
#define MAX_FREQUENCY_LOCK_FLAG 0x01000000
#define MAX_FREQUENCY_LOCK_MASK 0xFF000000
#define MAX_FREQUENCY_LOCK_FREQUENCY_MASK 0x00FFFFFF

// A point entry. Plain curves: voltage, base frequency, frequency offset. P-state
// curves: entries 0 to 127 hold the voltage and frequency with offsets and 0, entries
// 128 to 255 (the default block) the base voltage and base frequency and 0.
struct VOLTAGE_FREQUENCY_CURVE_POINT_DESC
{
    float fVoltage;         // mV
    float fFrequency;       // MHz
    float fFrequencyOffset; // MHz
};

// A power or thermal limit tuple.
struct VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC
{
    float fFrequency;           // MHz
    float fLimit;               // power limit in percent, or temperature limit in degrees C
    float fFrequencyWithOffset; // MHz
    float fLimitWithOffset;
};

struct VOLTAGE_FREQUENCY_CURVE_DESC
{
    DWORD dwVersion;
    DWORD dwPoints;
    // Bit 0 step mode; bits 8-15 core P-states; bits 16-23 memory P-states; bit 31 limits only.
    DWORD dwFlags;
    VOLTAGE_FREQUENCY_CURVE_POINT_DESC points[VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS];
    DWORD dwLock;
    DWORD dwPowerTuples;
    VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC powerTuples[VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES];
    DWORD dwThermalTuples;
    VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC thermalTuples[VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES];
    LONG nTemperature; // whole degrees C, 0 = none (version 0x00020001 and later)
};

static_assert(sizeof(VOLTAGE_FREQUENCY_CURVE_POINT_DESC) == 12, "point entry is 12 bytes");
static_assert(sizeof(VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC) == 16, "tuple entry is 16 bytes");
static_assert(sizeof(VOLTAGE_FREQUENCY_CURVE_DESC) == 3228, "V/F curve record is 3228 bytes");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwVersion) == 0x000, "version at 0x000");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwPoints) == 0x004, "point count at 0x004");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwFlags) == 0x008, "flags at 0x008");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, points) == 0x00C, "point block at 0x00C");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, points) +
                      VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS * sizeof(VOLTAGE_FREQUENCY_CURVE_POINT_DESC) ==
                  0x60C,
              "P-state default block at 0x60C");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwLock) == 0xC0C, "lock word at 0xC0C");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwPowerTuples) == 0xC10, "power tuple count at 0xC10");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, powerTuples) == 0xC14, "power tuples at 0xC14");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, dwThermalTuples) == 0xC54, "thermal tuple count at 0xC54");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, thermalTuples) == 0xC58, "thermal tuples at 0xC58");
static_assert(offsetof(VOLTAGE_FREQUENCY_CURVE_DESC, nTemperature) == 0xC98, "temperature at 0xC98");

// ---------------------------------------------------------------------------------
// The curve model
// ---------------------------------------------------------------------------------

// One point of the curve, or one power or thermal tuple (whose "voltage" is the limit).
class GPUHAL_API CVoltageFrequencyCurveNode
{
public:
    CVoltageFrequencyCurveNode();
    CVoltageFrequencyCurveNode(float voltage, float frequency, float voltageOffset, float frequencyOffset);
    explicit CVoltageFrequencyCurveNode(CVoltageFrequencyCurveNode* source);
    CVoltageFrequencyCurveNode(const CVoltageFrequencyCurveNode& source) = default;
    CVoltageFrequencyCurveNode& operator=(const CVoltageFrequencyCurveNode& source) = default;
    virtual ~CVoltageFrequencyCurveNode();

    float GetVoltage() const { return m_fVoltage; }
    void SetVoltage(float voltage) { m_fVoltage = voltage; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetVoltageOffset() const { return m_fVoltageOffset; }
    void SetVoltageOffset(float voltageOffset) { m_fVoltageOffset = voltageOffset; }
    float GetFrequencyOffset() const { return m_fFrequencyOffset; }
    void SetFrequencyOffset(float frequencyOffset) { m_fFrequencyOffset = frequencyOffset; }
    DWORD GetIndex() const { return m_dwIndex; }
    void SetIndex(DWORD index) { m_dwIndex = index; }
    float GetTemp() const { return m_fTemp; }
    void SetTemp(float temp) { m_fTemp = temp; }

    float GetVoltageWithOffset() const { return m_fVoltage + m_fVoltageOffset; }
    float GetFrequencyWithOffset() const { return m_fFrequency + m_fFrequencyOffset; }

    // Voltages, frequencies, offsets and index equal; the temperature field is ignored.
    int IsEqual(CVoltageFrequencyCurveNode* other);

protected:
    float m_fVoltage;         // mV (tuples: the limit)
    float m_fFrequency;       // MHz
    float m_fVoltageOffset;   // mV
    float m_fFrequencyOffset; // MHz
    DWORD m_dwIndex;          // position in the record the point came from (P-state number)
    float m_fTemp;
};

typedef CList<CVoltageFrequencyCurveNode*, CVoltageFrequencyCurveNode*> CVoltageFrequencyCurveNodeList;

// The curve: the point list (the base list), the tuple lists and the curve's state.
// Every list owns its nodes and holds at most 256 of them when filled through AddNode.
// Curves are not copyable; Init makes a deep copy of another curve.
class GPUHAL_API CVoltageFrequencyCurve : public CVoltageFrequencyCurveNodeList
{
public:
    enum { MAX_NODES = 256 };

    CVoltageFrequencyCurve();
    ~CVoltageFrequencyCurve() override;

    // Building and emptying
    CVoltageFrequencyCurveNode* AddNode(CVoltageFrequencyCurveNodeList* list, float voltage, float frequency,
                                        float voltageOffset, float frequencyOffset, int sorted);
    CVoltageFrequencyCurveNode* AddNode(float voltage, float frequency, float voltageOffset, float frequencyOffset,
                                        int sorted);
    CVoltageFrequencyCurveNode* AddPowerTuple(float voltage, float frequency, float voltageOffset,
                                              float frequencyOffset);
    CVoltageFrequencyCurveNode* AddThermalTuple(float voltage, float frequency, float voltageOffset,
                                                float frequencyOffset);
    CVoltageFrequencyCurveNode* InsertNode(CVoltageFrequencyCurveNodeList* list, POSITION before, POSITION after,
                                           float voltage, float frequency, float voltageOffset,
                                           float frequencyOffset);
    int RemoveNode(CVoltageFrequencyCurveNode* node);
    void Uninit(CVoltageFrequencyCurveNodeList* list);
    void Uninit();
    void Init(CVoltageFrequencyCurve* source);
    int IsInitialized() const { return !IsEmpty(); }
    int IsEqual(CVoltageFrequencyCurve* other);

    // Points and lookups
    int GetIndex(CVoltageFrequencyCurveNode* node);
    CVoltageFrequencyCurveNode* FindVoltage(float voltage);
    CVoltageFrequencyCurveNode* FindNearestVoltage(float voltage);
    CVoltageFrequencyCurveNode* FindNearestFrequency(float frequency);
    float GetFrequency(float voltage);
    float GetFrequencyOffset(float voltage);
    float GetFrequencyWithOffset(float voltage);
    float GetFrequencyOffset();
    int IsFixedFrequencyOffset();
    void SetFrequencyOffset(float frequencyOffset);
    float GetFrequencyMax();
    float GetFrequencyMin();
    float GetVoltageMax();
    float GetVoltageMin();
    float GetLowerVoltageCap(float voltage);
    float GetUpperVoltageCap(float voltage);

    // P-states
    int GetPstatesCore() const { return m_nPstatesCore; }
    void SetPstatesCore(int count) { m_nPstatesCore = count; }
    int GetPstatesMem() const { return m_nPstatesMem; }
    void SetPstatesMem(int count) { m_nPstatesMem = count; }
    float GetMaxCorePstateFrequency();
    float GetMaxCorePstateVoltage();
    void SetMaxCorePstateFrequency(float frequency);
    void SetMaxCorePstateVoltage(float voltage);
    int IsMaxCorePstateFrequencyControl();
    int IsScannerSupported() const { return m_nPstatesCore == 0 && m_nPstatesMem == 0; }

    // Lock
    int GetLockIndex() const { return m_nLockIndex; }
    void SetLockIndex(int lock) { m_nLockIndex = lock; }
    int IsVoltageLocked() const { return m_nLockIndex != -1; }
    float GetVoltageLock();

    // Tuples and other state
    CVoltageFrequencyCurveNodeList* GetPowerTuples() { return &m_powerTuples; }
    CVoltageFrequencyCurveNodeList* GetThermalTuples() { return &m_thermalTuples; }
    int IsPower() const { return !m_powerTuples.IsEmpty(); }
    int IsThermal() const { return !m_thermalTuples.IsEmpty(); }
    int GetStepMode() const { return m_bStepMode; }
    void SetStepMode(int stepMode) { m_bStepMode = stepMode; }
    float GetTemperature() const { return m_fTemperature; }
    void SetTemperature(float temperature) { m_fTemperature = temperature; }
    CString GetHardwareString() const { return m_strHardware; }
    void SetHardwareString(const char* hardware) { m_strHardware = hardware ? hardware : ""; }
    CString GetDriverString() const { return m_strDriver; }
    void SetDriverString(const char* driver) { m_strDriver = driver ? driver : ""; }

    // The flat record
    void Export(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    // Import: 1 after importing a record of version 0x00010000 or 0x00020000 and later,
    // 0 (curve unchanged) for any other version.
    int Import(VOLTAGE_FREQUENCY_CURVE_DESC* record);

    // Operations on a record alone
    static int GetPstatesCore(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int GetPstatesMem(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsScannerSupported(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsPower(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsThermal(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsVoltageLocked(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsFixedFrequencyOffset(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static int IsMaxCorePstateFrequencyControl(VOLTAGE_FREQUENCY_CURVE_DESC* record);
    static void SetMaxCorePstateFrequency(VOLTAGE_FREQUENCY_CURVE_DESC* record, float frequency);
    static void SetMaxCorePstateVoltage(VOLTAGE_FREQUENCY_CURVE_DESC* record, float voltage);

    // The exchange file (".vfc") and the identity string
    // ExportToFile: nonzero when the whole file was written.
    int ExportToFile(const char* path);
    // ImportFromFile: applies a file to the existing points; 1 when every row found its
    // point and the hardware matched, 0 otherwise (also when the file cannot be opened).
    int ImportFromFile(const char* path);
    CString GetGUIDString();

protected:
    int m_bStepMode;
    int m_nLockIndex;
    CVoltageFrequencyCurveNodeList m_powerTuples;
    CVoltageFrequencyCurveNodeList m_thermalTuples;
    int m_nPstatesCore;
    int m_nPstatesMem;
    CString m_strHardware;
    CString m_strDriver;
    float m_fTemperature; // degrees C, FLT_MAX = none

private:
    CVoltageFrequencyCurve(const CVoltageFrequencyCurve&) = delete;
    CVoltageFrequencyCurve& operator=(const CVoltageFrequencyCurve&) = delete;
};
