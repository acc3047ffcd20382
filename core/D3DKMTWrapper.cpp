#include "D3DKMTWrapper.h"

CD3DKMTWrapper::CD3DKMTWrapper()
{
}

CD3DKMTWrapper::~CD3DKMTWrapper()
{
}

int CD3DKMTWrapper::Init()
{
    return 0;
}
