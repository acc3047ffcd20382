// CHAL: the processor members (first version: the start-up step only).
#include "HAL.h"

void CHAL::InitCpu()
{
}

void CHAL::InitIntelCpu()
{
}

void CHAL::InitAMDCpu()
{
}
