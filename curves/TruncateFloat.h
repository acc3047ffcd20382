// Float to integer truncation toward zero that stays defined for every input: values
// beyond the 32-bit range saturate, NaN gives 0.
#pragma once

#include <windows.h>

#include <limits.h>

inline LONG TruncateFloatToLong(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return LONG_MAX;
    if (value <= -2147483648.0f)
        return LONG_MIN;
    return (LONG)value;
}
