// The MFC subset used by the library and its hosts: one include for all of it.
#pragma once

#include <windows.h>

#include "MfcObject.h"
#include "MfcString.h"
#include "MfcList.h"
#include "MfcStringList.h"
#include "MfcPoint.h"
#include "MfcSize.h"
#include "MfcRect.h"
#include "MfcStdioFile.h"
#include "MfcGdiObjects.h"
#include "MfcDC.h"
#include "MfcWnd.h"
