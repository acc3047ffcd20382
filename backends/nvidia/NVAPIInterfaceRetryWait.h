// The pause of CNVAPIInterface's own-lookup retries, behind a replaceable function so
// that tests can count the pauses instead of sleeping through them.
#pragma once

#include <windows.h>

typedef void (*PFN_NVAPI_RETRY_WAIT)(DWORD dwMilliseconds);

// The function the retries call; Sleep until replaced. Assign NULL to restore Sleep.
PFN_NVAPI_RETRY_WAIT& NVAPIRetryWait();

// Pause count and delay of the own-lookup retries.
#define NVAPI_RETRY_ATTEMPTS 5
#define NVAPI_RETRY_WAIT_MS 1000
