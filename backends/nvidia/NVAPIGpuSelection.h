// CNVAPIGpuSelection: selects one GPU in the shared NVIDIA wrapper for the lifetime of the
// object and restores the wrapper's previous selection afterwards (on every path). A
// failed selection leaves no GPU selected; the calls made meanwhile then fail in the
// driver.
#pragma once

#include "NVAPIWrapper.h"
#include "core/GpuSelection.h"

typedef CGpuSelection<CNVAPIWrapper> CNVAPIGpuSelection;
