// CD3DKMTWrapper: the kernel graphics statistics object (first version: binding and
// device list come next).
#pragma once

#include <windows.h>

class CD3DKMTWrapper
{
public:
    CD3DKMTWrapper();
    virtual ~CD3DKMTWrapper();

    int Init();
};
