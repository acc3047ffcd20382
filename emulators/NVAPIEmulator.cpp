#include "NVAPIEmulator.h"

CNVAPIEmulator::CNVAPIEmulator()
{
}

CNVAPIEmulator::~CNVAPIEmulator()
{
}

int CNVAPIEmulator::Init(const char*)
{
    return 0;
}
