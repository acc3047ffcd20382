// CHALSensorImplementationChip and CHALSensorImplementationTable: the common ground of
// the sensor chip classes (internal).
//
// A chip class describes its chip with three small tables - candidate addresses, the
// register tests that identify it, and its variables with the registers they are read
// from - and keeps one float per variable, the last good value (FLT_MAX until the first
// good read). CHALSensorImplementationChip reads and converts the variables and runs the
// register tests; it adds no state and no virtual member to the sensor base.
// CHALSensorImplementationTable<TChip, N> answers the part name, the variables and the
// detection from the chip class's SENSOR_CHIP_DESC (TChip::Desc ()) and holds the N
// stored values; a chip class replaces GetVariableValue or its static Identify where its
// chip needs more than single transfers.
#pragma once

#include <windows.h>

#include "HALSensorImplementation.h"

// How a variable's register(s) are read (through the owner's I2CRead at the detected
// bus and address) and converted to degrees Celsius.
enum SENSOR_READING_KIND
{
    SENSOR_READING_U8 = 0,          // 1 byte, unsigned
    SENSOR_READING_S8,              // 1 byte, two's complement
    SENSOR_READING_S16_256,         // 1 byte of the high register, then 1 of the low one:
                                    // signed 16-bit high * 256 + low, divided by 256
    SENSOR_READING_U16_DIV10,       // 2 bytes, low byte first, divided by 10
    SENSOR_READING_LINEAR11_0_200,  // 2 bytes, low byte first, PMBus LINEAR11; a value
                                    // outside 0 to 200 counts as a failed read
    SENSOR_READING_U16_PLUS1_1792,  // 2 bytes, low byte first: (value + 1) / 1.792
};

struct SENSOR_VARIABLE_DESC
{
    const char* lpName;  // compared without regard to case
    BYTE bKind;          // SENSOR_READING_KIND
    BYTE bRegister;      // the register (the high byte for S16_256)
    BYTE bRegisterLow;   // the fraction register of S16_256, unused otherwise
};

// One register test of an identification: bLength bytes (1 to SENSOR_ID_MAX_LENGTH) read
// from bRegister; the first byte AND bMask must be one of the bValueCount values.
// bValueCount 0 accepts any byte: the read has to succeed only.
#define SENSOR_ID_MAX_VALUES 4
#define SENSOR_ID_MAX_LENGTH 8
struct SENSOR_ID_TEST
{
    BYTE bRegister;
    BYTE bLength;
    BYTE bMask;
    BYTE bValueCount;
    BYTE abValues[SENSOR_ID_MAX_VALUES];
};

// Everything a chip class is made of.
struct SENSOR_CHIP_DESC
{
    const char* lpName;             // the part name
    const BYTE* pAddresses;         // candidate addresses in ascending order, NULL: any
    DWORD dwAddressCount;
    const SENSOR_ID_TEST* pIdTests;  // the identification, in order
    DWORD dwIdTestCount;
    const SENSOR_VARIABLE_DESC* pVariables;  // the variables, in the order of the stored values
    DWORD dwVariableCount;
};

template <class T, DWORD N>
constexpr DWORD SensorTableSize(const T (&)[N])
{
    return N;
}

class CHALSensorImplementationChip : public CHALSensorImplementation
{
public:
    ~CHALSensorImplementationChip() override;

protected:
    CHALSensorImplementationChip();

    // Every stored value back to FLT_MAX (no good read yet).
    static void ClearValues(float* pValues, DWORD dwCount);
    // The index of the variable named lpName, -1 when the chip has none of that name.
    static int FindVariable(const SENSOR_VARIABLE_DESC* pVariables, DWORD dwCount, const char* lpName);
    // The last good value rule over a table: reads the named variable, keeps a good
    // reading in pValues and answers the stored value; FLT_MAX for an unknown name.
    float AnswerVariable(const SENSOR_VARIABLE_DESC* pVariables, DWORD dwCount, float* pValues, const char* lpName);
    // One reading of a variable: the converted value, FLT_MAX when a transfer failed.
    float ReadVariable(const SENSOR_VARIABLE_DESC& variable);

    // The register tests in order, stopping at the first failed read or mismatch;
    // nonzero when all pass.
    static int MatchIdTests(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress, const SENSOR_ID_TEST* pTests,
                            DWORD dwCount);

    // Conversions of the reading kinds.
    static float ConvertS16Div256(BYTE bHigh, BYTE bLow);
    static float ConvertU16Div10(WORD wValue);
    static float ConvertLinear11Temperature(WORD wValue);
    static float ConvertU16Plus1Div1792(WORD wValue);

private:
    int ReadByte(BYTE bRegister, BYTE& bValue);
    int ReadWord(BYTE bRegister, WORD& wValue);
};

template <class TChip, DWORD N>
class CHALSensorImplementationTable : public CHALSensorImplementationChip
{
public:
    static const DWORD VARIABLE_COUNT = N;

    ~CHALSensorImplementationTable() override {}

    float GetVariableValue(const char* lpName) override
    {
        const SENSOR_CHIP_DESC& desc = TChip::Desc();
        return AnswerVariable(desc.pVariables, desc.dwVariableCount < N ? desc.dwVariableCount : N, m_afValues,
                              lpName);
    }

    CString GetName() override { return CString(TChip::Desc().lpName); }

    // The detection skeleton over the chip's candidate addresses with TChip::Identify.
    // 1 = found.
    int Init()
    {
        const SENSOR_CHIP_DESC& desc = TChip::Desc();
        return DetectionScan(desc.pAddresses, desc.dwAddressCount, &TChip::Identify);
    }

    // The chip's register tests at one candidate address.
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
    {
        const SENSOR_CHIP_DESC& desc = TChip::Desc();
        return MatchIdTests(pThis, bBus, bAddress, desc.pIdTests, desc.dwIdTestCount);
    }

protected:
    CHALSensorImplementationTable() { ClearValues(m_afValues, N); }

    float m_afValues[N];  // last good values, in variable order
};
