// Loading of AMD's older display library "atipdlxx.dll", shared by CATIPDLInterface and
// the private driver escapes of CCatalystInterface.
#pragma once

#include <windows.h>

// Loads "atipdlxx.dll" from the Windows system folder, else "Redist\atipdlxx.dll" beside
// the host program; NULL when neither loads. The caller frees the module.
HMODULE LoadATIPDLLibrary();
