// CATIADLGpuSelection: selects one GPU in the shared AMD wrapper for the lifetime of the
// object and restores the wrapper's previous selection afterwards (on every path).
#pragma once

#include "ATIADLWrapper.h"
#include "core/GpuSelection.h"

typedef CGpuSelection<CATIADLWrapper> CATIADLGpuSelection;
