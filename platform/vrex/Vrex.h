// The framework library stand-in (VREX.dll): one include for all of it.
#pragma once

#include "VrexApi.h"
#include "StringLite.h"
#include "OSVersion.h"
#include "RegValue.h"
#include "FormulaTranslator.h"
#include "CRC32.h"
#include "TextFile.h"
#include "TokenString.h"
#include "WOW64.h"
