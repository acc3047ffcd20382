#include "D3DKMTGPUUsage.h"

CD3DKMTGPUUsage::CD3DKMTGPUUsage()
{
}

CD3DKMTGPUUsage::~CD3DKMTGPUUsage()
{
}
