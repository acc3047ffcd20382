// The hardware-access library stand-in (Veltra.dll): everything it offers.
#pragma once

#include "AbstractDeviceSensor.h"
#include "DisplayDeviceManager.h"
#include "I2CInterface.h"
#include "LowLevelHwInterface.h"
#include "PCIBusManager.h"
#include "SystemFilePath.h"
#include "VeltraDriver.h"
#include "VeltraOSVersion.h"
