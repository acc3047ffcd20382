// CVoltageFrequencyCurveStack: whole snapshots of a voltage/frequency curve, newest
// first (the head is the top), for undo and redo. Snapshots are deep copies owned by
// the stack; it keeps at most MAX_SNAPSHOTS of them and drops the oldest beyond that.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "VoltageFrequencyCurve.h"

class GPUHAL_API CVoltageFrequencyCurveStack : public CList<CVoltageFrequencyCurve*, CVoltageFrequencyCurve*>
{
public:
    enum { MAX_SNAPSHOTS = 1024 };

    CVoltageFrequencyCurveStack();
    ~CVoltageFrequencyCurveStack() override;

    // Puts a copy of the curve on top.
    void Push(CVoltageFrequencyCurve& curve);
    // The curve becomes a copy of the top snapshot, which is removed; 0 when empty.
    int Pop(CVoltageFrequencyCurve& curve);
    // The curve becomes a copy of the top snapshot, which stays; 0 when empty.
    int Peek(CVoltageFrequencyCurve& curve);
    // Deletes every snapshot.
    void Destroy();

private:
    CVoltageFrequencyCurveStack(const CVoltageFrequencyCurveStack&) = delete;
    CVoltageFrequencyCurveStack& operator=(const CVoltageFrequencyCurveStack&) = delete;
};
