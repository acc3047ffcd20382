#include "CPUTopology.h"

CCPUTopology::CCPUTopology()
{
}

CCPUTopology::~CCPUTopology()
{
}

void CCPUTopology::Init()
{
}
