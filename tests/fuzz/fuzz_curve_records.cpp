// Fuzzes the curve records a host hands in: the fan speed curve record and the
// voltage/frequency curve record. An input is one record (its first word is the
// version): shorter inputs are the record's first bytes, zeros after them. The record
// kind follows from the size in the corpus: up to 256 bytes a fan curve, else a V/F
// curve.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "FanSpeedCurve.h"
#include "FuzzDriver.h"
#include "VoltageFrequencyCurve.h"

namespace
{
template <typename Record>
void Fill(Record& record, const std::string& input)
{
    memset(&record, 0, sizeof(record));
    memcpy(&record, input.data(), std::min(input.size(), sizeof(record)));
}

int RunFanCurve(const std::string& input)
{
    FAN_SPEED_CURVE_DESC record;
    Fill(record, input);
    CFanSpeedCurve curve;
    int nImported = curve.Import(&record);
    if (nImported && record.dwVersion != FAN_SPEED_CURVE_DESC_VERSION)
        return FuzzFail("a fan curve record of version %08lX imported", (unsigned long)record.dwVersion);
    if (curve.GetCount() > CFanSpeedCurve::MAX_NODES)
        return FuzzFail("a fan curve of %d nodes", (int)curve.GetCount());
    for (float t : {-FLT_MAX, -40.0f, 0.0f, 45.5f, 100.0f, 1e30f, NAN})
        curve.GetFanSpeed(t);
    for (int i = -1; i <= (int)curve.GetCount(); i++)
    {
        float t = 0, s = 0;
        curve.GetNode(i, t, s);
    }
    FAN_SPEED_CURVE_DESC out;
    memset(&out, 0xCD, sizeof(out));
    curve.Export(&out);
    if (out.dwNodes > (DWORD)curve.GetCount())
        return FuzzFail("a fan curve of %d nodes exported as %lu", (int)curve.GetCount(), (unsigned long)out.dwNodes);
    return 1;
}

int RunVoltageFrequencyCurve(const std::string& input)
{
    VOLTAGE_FREQUENCY_CURVE_DESC* pRecord = new VOLTAGE_FREQUENCY_CURVE_DESC;
    Fill(*pRecord, input);
    // The operations on a record alone.
    CVoltageFrequencyCurve::GetPstatesCore(pRecord);
    CVoltageFrequencyCurve::GetPstatesMem(pRecord);
    CVoltageFrequencyCurve::IsScannerSupported(pRecord);
    CVoltageFrequencyCurve::IsPower(pRecord);
    CVoltageFrequencyCurve::IsThermal(pRecord);
    CVoltageFrequencyCurve::IsVoltageLocked(pRecord);
    CVoltageFrequencyCurve::IsFixedFrequencyOffset(pRecord);
    CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(pRecord);

    int nResult = 1;
    CVoltageFrequencyCurve curve;
    DWORD dwVersion = pRecord->dwVersion;
    int nImported = curve.Import(pRecord);
    if (nImported && dwVersion != VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_1 &&
        dwVersion < VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2)
        nResult = FuzzFail("a V/F curve record of version %08lX imported", (unsigned long)dwVersion);
    else if (curve.GetCount() > CVoltageFrequencyCurve::MAX_NODES ||
             curve.GetPowerTuples()->GetCount() > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES ||
             curve.GetThermalTuples()->GetCount() > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES)
        nResult = FuzzFail("a V/F curve of %d points, %d power and %d thermal tuples", (int)curve.GetCount(),
                           (int)curve.GetPowerTuples()->GetCount(), (int)curve.GetThermalTuples()->GetCount());
    if (nResult)
    {
        // The curve's readings, as the editor and the backends make them.
        for (float v : {-FLT_MAX, 0.0f, 800.0f, 1050.0f, 1e30f, NAN})
        {
            curve.GetFrequency(v);
            curve.GetFrequencyOffset(v);
            curve.GetFrequencyWithOffset(v);
            curve.FindNearestVoltage(v);
            curve.FindNearestFrequency(v);
            curve.GetLowerVoltageCap(v);
            curve.GetUpperVoltageCap(v);
        }
        curve.GetFrequencyOffset();
        curve.IsFixedFrequencyOffset();
        curve.GetFrequencyMax();
        curve.GetFrequencyMin();
        curve.GetVoltageMax();
        curve.GetVoltageMin();
        curve.GetMaxCorePstateFrequency();
        curve.GetMaxCorePstateVoltage();
        curve.IsMaxCorePstateFrequencyControl();
        curve.GetVoltageLock();
        curve.GetGUIDString();

        // What it exports holds no more than it has, and imports again.
        memset(pRecord, 0xCD, sizeof(*pRecord));
        curve.Export(pRecord);
        if (pRecord->dwPoints > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS ||
            pRecord->dwPowerTuples > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES ||
            pRecord->dwThermalTuples > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES)
            nResult = FuzzFail("exported %lu points, %lu power and %lu thermal tuples", (unsigned long)pRecord->dwPoints,
                               (unsigned long)pRecord->dwPowerTuples, (unsigned long)pRecord->dwThermalTuples);
        CVoltageFrequencyCurve copy;
        copy.Import(pRecord);
    }
    delete pRecord;
    return nResult;
}

int Run(const std::string& input)
{
    // The corpus holds 256-byte fan records and 3228-byte V/F records; a mutated input
    // keeps its kind while it is within 64 bytes of its record's size.
    return input.size() <= sizeof(FAN_SPEED_CURVE_DESC) + 64 ? RunFanCurve(input) : RunVoltageFrequencyCurve(input);
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"curve_records", FUZZ_BINARY, Run});
}
