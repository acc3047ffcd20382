// The undo/redo stack of voltage/frequency curve snapshots.
#include "VoltageFrequencyCurveStack.h"

// Keeps curve snapshots with the newest at the head. The stack owns them: each is a separate
// object filled through Init and deleted when popped, pushed out or destroyed. On an empty stack
// Pop and Peek return 0 and leave the caller's curve alone.
CVoltageFrequencyCurveStack::CVoltageFrequencyCurveStack()
    : CList<CVoltageFrequencyCurve*, CVoltageFrequencyCurve*>(10)
{
}

CVoltageFrequencyCurveStack::~CVoltageFrequencyCurveStack()
{
    Destroy();
}

void CVoltageFrequencyCurveStack::Push(CVoltageFrequencyCurve& curve)
{
    CVoltageFrequencyCurve* snapshot = new CVoltageFrequencyCurve;
    snapshot->Init(&curve);
    AddHead(snapshot);
    // The oldest snapshots sit at the tail and go first.
    while (GetCount() > MAX_SNAPSHOTS)
        delete RemoveTail();
}

int CVoltageFrequencyCurveStack::Pop(CVoltageFrequencyCurve& curve)
{
    if (IsEmpty())
        return 0;
    CVoltageFrequencyCurve* snapshot = RemoveHead();
    curve.Init(snapshot);
    delete snapshot;
    return 1;
}

int CVoltageFrequencyCurveStack::Peek(CVoltageFrequencyCurve& curve)
{
    if (IsEmpty())
        return 0;
    curve.Init(GetHead());
    return 1;
}

void CVoltageFrequencyCurveStack::Destroy()
{
    while (!IsEmpty())
        delete RemoveHead();
}
