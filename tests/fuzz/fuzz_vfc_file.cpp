// Fuzzes the curve exchange file (".vfc") import: a mutated file applied to a curve of
// four points. The import changes points, never adds or removes them, and leaves a lock
// that is none, a position in the list or a frequency lock.
#include "FuzzDriver.h"
#include "VoltageFrequencyCurve.h"

namespace
{
int Run(const std::string& input)
{
    CFuzzInputFile file(input);
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
    curve.AddNode(850.0f, 1600.0f, 0.0f, 0.0f, 1);
    curve.AddNode(900.0f, 1700.0f, 0.0f, 0.0f, 1);
    curve.AddNode(1000.0f, 1800.0f, 0.0f, 0.0f, 1);
    curve.SetHardwareString("VEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1");
    curve.SetDriverString("457.30");
    curve.ImportFromFile(file.Path());
    if (curve.GetCount() != 4)
        return FuzzFail("the import left %d points of 4", (int)curve.GetCount());
    int nLock = curve.GetLockIndex();
    if (!(nLock == -1 || (nLock >= 0 && nLock < 4) ||
          ((DWORD)nLock & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG))
        return FuzzFail("the import left lock %08lX", (unsigned long)(DWORD)nLock);
    curve.GetVoltageLock();
    curve.GetFrequencyMax();
    curve.GetGUIDString();
    VOLTAGE_FREQUENCY_CURVE_DESC* pRecord = new VOLTAGE_FREQUENCY_CURVE_DESC;
    curve.Export(pRecord);
    DWORD dwPoints = pRecord->dwPoints;
    delete pRecord;
    if (dwPoints != 4)
        return FuzzFail("exported %lu points of 4", (unsigned long)dwPoints);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"vfc_file", FUZZ_TEXT, Run});
}
