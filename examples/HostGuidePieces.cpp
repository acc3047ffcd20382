// The code pieces of docs/host-guide.md that the example host does not hold itself:
// a polling pass, a profile load, software fan control and a curve round trip. They
// are compiled with the example host so that the guide's code keeps building; a test
// checks that every piece of the guide is found in the examples.
#include <windows.h>

#include <float.h>
#include <string.h>

#include "FanSpeedCurve.h"
#include "HAL.h"
#include "HALImplementation.h"
#include "VoltageFrequencyCurve.h"
#include "VoltageFrequencyCurveStack.h"

// One polling pass over every GPU: stamp the pass, then read. Readings of one pass
// share what the library asked the driver once for that stamp.
void PollGpus(CHAL& host, DWORD& dwPass)
{
    host.SetTimestamp(++dwPass);
    DWORD dwSelected = host.GetSelectedGpu();
    for (DWORD dwGpu = 0; dwGpu < host.GetGpuCount(); dwGpu++)
    {
        host.SelectGpuFast(dwGpu);  // no OnSelectGpu notification
        LONG nTemperature = host.IsGpuTemperatureReportingSupported(0) ? host.GetGpuTemperature(0) : 0;
        DWORD dwUsage = host.GetGpuUsage();           // 0xFFFFFFFF: not available
        DWORD dwCoreClock = host.GetCurrentCoreClock(0);  // kHz
        (void)nTemperature;
        (void)dwUsage;
        (void)dwCoreClock;
    }
    host.SelectGpuFast(dwSelected);
}

// Applying a stored profile to every GPU. With locking on, each control reaches each
// GPU once: a synchronised setter that already set the similar GPUs is skipped for
// them when the loop comes to them.
void LoadProfiles(CHAL& host, DWORD dwCoreClock, DWORD dwMemoryClock, LONG nPowerLimit)
{
    host.EnableMultiGpuControl(1);  // apply to all similar GPUs at once
    host.PreLoadMultiGpuProfiles();
    for (DWORD dwGpu = 0; dwGpu < host.GetGpuCount(); dwGpu++)
    {
        if (!host.SelectGpu(dwGpu))
            continue;
        host.SetMultiGpuClocks(dwCoreClock, dwMemoryClock, 0, 0);
        host.SetMultiGpuPowerLimit(nPowerLimit);
    }
    host.PostLoadMultiGpuProfiles();
}

// Software automatic fan control: a curve for fan 0 of every GPU, the fan of GPU 0
// handed to it, then one pass on each tick of the host's timer.
void StartSoftwareFanControl(CHAL& host)
{
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 30.0f);  // degrees C, percent
    curve.AddNode(60.0f, 50.0f);
    curve.AddNode(85.0f, 100.0f);
    host.SetSwAutoFanSpeedCurve(0, &curve, 0, 0);
    if (host.SelectGpu(0))
        host.SetFanSpeed(0, 1, 0);  // automatic: the software curve
}

void OnFanTimer(CHAL& host)
{
    host.OnSwAutoFanSpeedControl(2u << 24, 0);  // 2 degrees C of hysteresis
}

// A voltage/frequency curve from the selected GPU into the curve model and back, with
// the undo stack a host keeps beside an editor.
int RaiseCurve(CHAL& host, float fOffset, const char* lpExportPath)
{
    VOLTAGE_FREQUENCY_CURVE_DESC record;
    memset(&record, 0, sizeof(record));
    if (!host.GetVoltageFrequencyCurve(&record))
        return 0;  // the GPU has no curve

    CVoltageFrequencyCurve curve;
    curve.Import(&record);
    curve.SetHardwareString(host.GetGpu(HAL_SELECTED_GPU)->GetCachedHardwareString(0));
    CVoltageFrequencyCurveStack undo;
    undo.Push(curve);  // before the change: Pop(curve) undoes it

    curve.SetFrequencyOffset(fOffset);  // every point, MHz
    curve.ExportToFile(lpExportPath);  // the exchange file (.vfc)
    curve.Export(&record);
    return host.SetVoltageFrequencyCurve(&record);
}
