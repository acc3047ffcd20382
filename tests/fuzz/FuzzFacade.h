// Starting a host over an emulator description file and reading every GPU it lists
// through the facade, with the bounds the description allows.
#pragma once

#include <string>

#include "TestHost.h"

enum FUZZ_VENDOR
{
    FUZZ_NVIDIA,
    FUZZ_AMD
};

// Runs CHAL::Init with emulation over the input and reads each GPU. 1 when the host
// lists no more GPUs than the input has GPU sections and every GPU's answers are
// within bounds; 0 (after saying why) otherwise.
int FuzzEmulatedHost(const std::string& input, FUZZ_VENDOR vendor);

// Reads every GPU of a started host through the facade: 1 when the host lists at most
// dwMaxGpus GPUs and each one's answers are within bounds, 0 (after saying why) otherwise.
int FuzzReadHostGpus(CTestHost& host, DWORD dwMaxGpus, const char* lpWhat);
