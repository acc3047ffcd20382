// Our declarations of the NVIDIA driver interface: status codes, handles, interface ids
// and every driver record the library builds or reads.
#pragma once

#include "NvApiStatus.h"
#include "NvApiHandles.h"
#include "NvApiInterfaceIds.h"
#include "NvApiRecordVersion.h"
#include "NvApiPerfRecords.h"
#include "NvApiVFCurveRecords.h"
#include "NvApiPowerRecords.h"
#include "NvApiCoolerRecords.h"
#include "NvApiDisplayRecords.h"
