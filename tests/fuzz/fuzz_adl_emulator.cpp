// Fuzzes the AMD emulator's description file: CHAL::Init with emulation over a
// mutated file, then every GPU's readings through the facade.
#include "FuzzDriver.h"
#include "FuzzFacade.h"

namespace
{
int Run(const std::string& input)
{
    return FuzzEmulatedHost(input, FUZZ_AMD);
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"adl_emulator", FUZZ_TEXT, Run});
}
