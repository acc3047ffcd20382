// Conversions of float readings (sensor formulas, the low-level sensor object, fan
// curves) to the integers the monitoring members hand out. A float that is NaN,
// infinite, FLT_MAX or beyond the target type is no value; a conversion never leaves
// the target's range.
#pragma once

#include <windows.h>

#include <float.h>

#include <cmath>

// Truncation toward zero to LONG; 0 (and *pValue untouched) when the float is no value.
inline int MonitoringFloatToLong(float fValue, LONG* pValue)
{
    if (!std::isfinite(fValue) || fValue == FLT_MAX)
        return 0;
    // Both bounds are exact floats (-2^31 and 2^31).
    if (!(fValue >= -2147483648.0f && fValue < 2147483648.0f))
        return 0;
    *pValue = (LONG)fValue;
    return 1;
}

// Truncation toward zero to DWORD; 0 (and *pValue untouched) when the float is no
// value, negative beyond -1 included.
inline int MonitoringFloatToDword(float fValue, DWORD* pValue)
{
    if (!std::isfinite(fValue) || fValue == FLT_MAX)
        return 0;
    if (!(fValue > -1.0f && fValue < 4294967296.0f))
        return 0;
    *pValue = (DWORD)fValue;
    return 1;
}

// Truncation toward zero to DWORD, clamped to 0 and 0xFFFFFFFF; 0 when the float is NaN,
// infinite or FLT_MAX.
inline int MonitoringFloatToClampedDword(float fValue, DWORD* pValue)
{
    if (!std::isfinite(fValue) || fValue == FLT_MAX)
        return 0;
    if (fValue <= 0.0f)
        *pValue = 0;
    else if (fValue >= 4294967296.0f)
        *pValue = 0xFFFFFFFF;
    else
        *pValue = (DWORD)fValue;
    return 1;
}
