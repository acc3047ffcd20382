// An empty module: it exports one function that reports its own name.
#include <windows.h>

extern "C" __declspec(dllexport) const char* HalModuleName()
{
    return "halmodule";
}
