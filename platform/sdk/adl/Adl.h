// Our declarations of the AMD Display Library records, written for this library.
#pragma once

#include "adl/AdlDefines.h"
#include "adl/AdlAdapterRecords.h"
#include "adl/AdlOverdrive5Records.h"
#include "adl/AdlOverdrive6Records.h"
#include "adl/AdlOverdriveNRecords.h"
#include "adl/AdlOverdrive8Records.h"
