/*
 * Turns a table row and a register transfer into one temperature. A name is looked up in the
 * chip's table, the row's reading kind picks a byte or word transfer and its conversion, and the
 * result passes through StoreValue into the slot of the same index. FLT_MAX stands for "no
 * reading" at each of these steps, so a failed transfer and an implausible value travel the same
 * way. The identification tests run apart from this path: they are static and take bus and address
 * as arguments.
 */
#include "HALSensorImplementationChip.h"

#include <float.h>

#include "HALImplementation.h"
#include "HALVRMImplementation.h"

// The plausible range of a LINEAR11 temperature, degrees Celsius.
#define SENSOR_LINEAR11_MIN 0.0f
#define SENSOR_LINEAR11_MAX 200.0f

CHALSensorImplementationChip::CHALSensorImplementationChip()
{
}

CHALSensorImplementationChip::~CHALSensorImplementationChip()
{
}

void CHALSensorImplementationChip::ClearValues(float* pValues, DWORD dwCount)
{
    for (DWORD i = 0; i < dwCount; i++)
        pValues[i] = FLT_MAX;
}

int CHALSensorImplementationChip::FindVariable(const SENSOR_VARIABLE_DESC* pVariables, DWORD dwCount,
                                               const char* lpName)
{
    if (!lpName)
        return -1;

    CString strName(lpName);
    // The first match wins, so of two rows with equal names the later one could not be reached.
    for (DWORD i = 0; i < dwCount; i++)
    {
        if (strName.CompareNoCase(pVariables[i].lpName) == 0)
            return (int)i;
    }
    return -1;
}

float CHALSensorImplementationChip::AnswerVariable(const SENSOR_VARIABLE_DESC* pVariables, DWORD dwCount,
                                                   float* pValues, const char* lpName)
{
    int nIndex = FindVariable(pVariables, dwCount, lpName);
    if (nIndex < 0)
        return FLT_MAX;
    // pVariables and pValues run in parallel: one index picks both the row to read and the slot to
    // keep it in.
    return StoreValue(pValues[nIndex], ReadVariable(pVariables[nIndex]));
}

float CHALSensorImplementationChip::ReadVariable(const SENSOR_VARIABLE_DESC& variable)
{
    BYTE bHigh = 0;
    BYTE bLow = 0;
    WORD wValue = 0;

    switch (variable.bKind)
    {
    case SENSOR_READING_U8:
        return ReadByte(variable.bRegister, bLow) ? (float)bLow : FLT_MAX;
    case SENSOR_READING_S8:
        // The cast brings in the sign: 0xF6 gives -10, where the unsigned kind would give 246.
        return ReadByte(variable.bRegister, bLow) ? (float)(signed char)bLow : FLT_MAX;
    case SENSOR_READING_S16_256:
        // The high register is read first, and a failure there skips the low one, so no value is
        // built from half a reading.
        if (!ReadByte(variable.bRegister, bHigh) || !ReadByte(variable.bRegisterLow, bLow))
            return FLT_MAX;
        return ConvertS16Div256(bHigh, bLow);
    case SENSOR_READING_U16_DIV10:
        return ReadWord(variable.bRegister, wValue) ? ConvertU16Div10(wValue) : FLT_MAX;
    case SENSOR_READING_LINEAR11_0_200:
        return ReadWord(variable.bRegister, wValue) ? ConvertLinear11Temperature(wValue) : FLT_MAX;
    case SENSOR_READING_U16_PLUS1_1792:
        return ReadWord(variable.bRegister, wValue) ? ConvertU16Plus1Div1792(wValue) : FLT_MAX;
    default:
        return FLT_MAX;
    }
}

int CHALSensorImplementationChip::MatchIdTests(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress,
                                               const SENSOR_ID_TEST* pTests, DWORD dwCount)
{
    CHALImplementation* pOwner = pThis ? pThis->GetHALImplementation() : NULL;
    if (!pOwner)
        return 0;

    for (DWORD i = 0; i < dwCount; i++)
    {
        const SENSOR_ID_TEST& test = pTests[i];
        BYTE abBuffer[SENSOR_ID_MAX_LENGTH] = {0};
        DWORD dwLength = test.bLength;
        // The length is checked before the read because abBuffer holds only SENSOR_ID_MAX_LENGTH
        // bytes; a row outside 1 to 8 fails the identification.
        if (dwLength < 1 || dwLength > SENSOR_ID_MAX_LENGTH)
            return 0;
        if (!pOwner->I2CRead(bBus, bAddress, test.bRegister, abBuffer, dwLength))
            return 0;
        if (!test.bValueCount)
            continue;

        BYTE bValue = abBuffer[0] & test.bMask;
        int bMatch = 0;
        for (DWORD v = 0; v < test.bValueCount && v < SENSOR_ID_MAX_VALUES; v++)
            bMatch |= bValue == test.abValues[v];
        if (!bMatch)
            return 0;
    }
    return 1;
}

float CHALSensorImplementationChip::ConvertS16Div256(BYTE bHigh, BYTE bLow)
{
    // The sum is cut to 16 bits and made signed before the division: 0x19 and 0x80 give 6528 / 256
    // = 25.5, 0xFF and 0x80 give -128 / 256 = -0.5.
    return (float)(short)(WORD)((bHigh << 8) | bLow) / 256.0f;
}

float CHALSensorImplementationChip::ConvertU16Div10(WORD wValue)
{
    return (float)wValue / 10.0f;
}

float CHALSensorImplementationChip::ConvertLinear11Temperature(WORD wValue)
{
    float fValue = CHALVRMImplementation::ConvertLinearDataFormat(wValue);
    // Both limits are themselves accepted.
    if (fValue < SENSOR_LINEAR11_MIN || fValue > SENSOR_LINEAR11_MAX)
        return FLT_MAX;
    return fValue;
}

float CHALSensorImplementationChip::ConvertU16Plus1Div1792(WORD wValue)
{
    // The addition is done in float, so 0xFFFF does not wrap to 0. Example: 111 gives 112 / 1.792
    // = 62.5.
    return ((float)wValue + 1.0f) / 1.792f;
}

int CHALSensorImplementationChip::ReadByte(BYTE bRegister, BYTE& bValue)
{
    return ReadChip(bRegister, &bValue, 1);
}

int CHALSensorImplementationChip::ReadWord(BYTE bRegister, WORD& wValue)
{
    BYTE abBuffer[2] = {0, 0};
    if (!ReadChip(bRegister, abBuffer, 2))
        return 0;
    // The first byte is the low one: 0xC5, 0x01 give 0x01C5 = 453. wValue is written only after a
    // successful read.
    wValue = (WORD)(abBuffer[0] | (abBuffer[1] << 8));
    return 1;
}
