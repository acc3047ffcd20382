// The voltage/frequency curve exchange file (".vfc") and the curve identity string.
//
// The file is written byte by byte in binary mode with "\r\n" line ends, so that its
// bytes do not depend on a run-time library's text translation; the reader accepts
// "\r\n" and "\n". Files come from users: a line whose fields do not parse is skipped,
// and locks outside their range are dropped.
#include "VoltageFrequencyCurve.h"
#include "curves/TruncateFloat.h"

#include "CRC32.h"
#include "MfcStdioFile.h"

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <cmath>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
enum ExchangeSection
{
    SECTION_NONE,
    SECTION_IGNORED,
    SECTION_HARDWARE,
    SECTION_TEMPERATURE,
    SECTION_CURVE,
    SECTION_VOLTAGE_LOCK,
    SECTION_MAX_FREQUENCY_LOCK
};

ExchangeSection SectionOf(const CString& heading)
{
    if (heading.CompareNoCase("#hardware") == 0)
        return SECTION_HARDWARE;
    if (heading.CompareNoCase("#temperature") == 0)
        return SECTION_TEMPERATURE;
    if (heading.CompareNoCase("#vfcurve") == 0)
        return SECTION_CURVE;
    if (heading.CompareNoCase("#voltagelock") == 0)
        return SECTION_VOLTAGE_LOCK;
    if (heading.CompareNoCase("#maxfrequencylock") == 0)
        return SECTION_MAX_FREQUENCY_LOCK;
    return SECTION_IGNORED;
}

const char* SkipSpaces(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        p++;
    return p;
}

// The fields are read as by the scanf conversions "%d" and "%f": leading white space is
// skipped and whatever follows the last field is ignored. A number beyond its type's
// range, or one that is not finite, does not parse.

// A decimal integer in the range of int; p moves past it.
bool ParseInt(const char*& p, int& value)
{
    const char* start = SkipSpaces(p);
    char* stop = NULL;
    errno = 0;
    long parsed = strtol(start, &stop, 10);
    if (stop == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = (int)parsed;
    p = stop;
    return true;
}

// A finite single-precision number; p moves past it.
bool ParseFloat(const char*& p, float& value)
{
    const char* start = SkipSpaces(p);
    char* stop = NULL;
    errno = 0;
    double parsed = strtod(start, &stop);
    if (stop == start || errno == ERANGE || !std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
        return false;
    value = (float)parsed;
    p = stop;
    return true;
}

// ", " of a row format: the comma right after the previous field, then any white space.
bool ParseSeparator(const char*& p)
{
    if (*p != ',')
        return false;
    p = SkipSpaces(p + 1);
    return true;
}

// A line that starts with an integer.
bool ParseIntLine(const char* line, int& value)
{
    return ParseInt(line, value);
}

// A curve row "%d, %f, %f, %f": position, voltage, frequency with offset, frequency offset.
bool ParseCurveRow(const char* line, float& voltage, float& frequencyWithOffset, float& frequencyOffset)
{
    int position = 0;
    const char* p = line;
    return ParseInt(p, position) && ParseSeparator(p) && ParseFloat(p, voltage) && ParseSeparator(p) &&
           ParseFloat(p, frequencyWithOffset) && ParseSeparator(p) && ParseFloat(p, frequencyOffset);
}

// Vendor and device from "VEN_xxxx&DEV_xxxx..."; each stays 0 when it does not parse.
void ParseHardwareIds(const char* text, unsigned int& vendor, unsigned int& device)
{
    vendor = 0;
    device = 0;
    sscanf(text, "VEN_%04x&DEV_%04x", &vendor, &device);
}

class CExchangeFileWriter
{
public:
    CExchangeFileWriter() : m_ok(false) {}

    bool Open(const char* path)
    {
        m_ok = path && m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite |
                                             CFile::typeBinary) != FALSE;
        return m_ok;
    }

    void Line(const char* text)
    {
        if (!m_ok)
            return;
        m_file.WriteString(text);
        m_file.WriteString("\r\n");
        if (m_file.HasError())
            m_ok = false;
    }

    bool Close()
    {
        if (!m_file.IsOpen())
            return false;
        m_file.Close();
        return m_ok && !m_file.HasError();
    }

private:
    CStdioFile m_file;
    bool m_ok;
};
} // namespace

int CVoltageFrequencyCurve::ExportToFile(const char* path)
{
    CExchangeFileWriter writer;
    if (!writer.Open(path))
        return 0;

    CString text;
    writer.Line("#hardware");
    writer.Line(m_strHardware);
    writer.Line("#driver");
    writer.Line(m_strDriver);

    if (m_fTemperature != FLT_MAX)
    {
        writer.Line("#temperature");
        text.Format("%.0f", (double)m_fTemperature);
        writer.Line(text);
    }

    writer.Line("#vfcurve");
    int position = 0;
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = GetNext(pos);
        text.Format("%3d, %8.3f, %8.3f, %8.3f", position, (double)node->GetVoltage(),
                    (double)node->GetFrequencyWithOffset(), (double)node->GetFrequencyOffset());
        writer.Line(text);
        position++;
    }

    if (m_nLockIndex != -1)
    {
        const DWORD lock = (DWORD)m_nLockIndex;
        if ((lock & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG)
        {
            writer.Line("#maxfrequencylock");
            text.Format("%d", (int)(lock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK));
        }
        else
        {
            writer.Line("#voltagelock");
            text.Format("%d", m_nLockIndex);
        }
        writer.Line(text);
    }

    return writer.Close() ? 1 : 0;
}

int CVoltageFrequencyCurve::ImportFromFile(const char* path)
{
    CStdioFile file;
    // Binary mode: no end-of-file marker inside a text, and the line ends are ours to strip.
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return 0;

    int result = 1;
    m_nLockIndex = -1;

    ExchangeSection section = SECTION_NONE;
    CString line;
    while (file.ReadString(line))
    {
        // Whatever carriage returns are left of a "\r\n" line end.
        line.TrimRight('\r');

        if (!line.IsEmpty() && line[0] == '#')
        {
            section = SectionOf(line);
            continue;
        }

        switch (section)
        {
        case SECTION_HARDWARE:
        {
            unsigned int fileVendor, fileDevice, ownVendor, ownDevice;
            ParseHardwareIds(line, fileVendor, fileDevice);
            ParseHardwareIds(m_strHardware, ownVendor, ownDevice);
            if (fileVendor != ownVendor || fileDevice != ownDevice)
                result = 0;
            break;
        }
        case SECTION_TEMPERATURE:
        {
            int temperature = 0;
            if (ParseIntLine(line, temperature))
                m_fTemperature = (float)temperature;
            break;
        }
        case SECTION_CURVE:
        {
            float voltage, frequencyWithOffset, frequencyOffset;
            if (!ParseCurveRow(line, voltage, frequencyWithOffset, frequencyOffset))
                break;
            CVoltageFrequencyCurveNode* node = FindVoltage(voltage);
            if (!node)
            {
                result = 0;
                break;
            }
            node->SetFrequency(frequencyWithOffset - frequencyOffset);
            node->SetFrequencyOffset(frequencyOffset);
            break;
        }
        case SECTION_VOLTAGE_LOCK:
        {
            // Only a position in the point list locks the voltage.
            int point = 0;
            if (ParseIntLine(line, point) && point >= 0 && point < (int)GetCount())
                m_nLockIndex = point;
            break;
        }
        case SECTION_MAX_FREQUENCY_LOCK:
        {
            int frequency = 0;
            if (ParseIntLine(line, frequency) && frequency >= 1 &&
                frequency <= (int)MAX_FREQUENCY_LOCK_FREQUENCY_MASK)
                m_nLockIndex = (int)(MAX_FREQUENCY_LOCK_FLAG | (DWORD)frequency);
            break;
        }
        case SECTION_NONE:
        case SECTION_IGNORED:
            break;
        }
    }

    file.Close();
    return result;
}

CString CVoltageFrequencyCurve::GetGUIDString()
{
    CString text;
    if (IsFixedFrequencyOffset())
    {
        const LONG offset = TruncateFloatToLong(GetFrequencyOffset());
        if (offset != 0)
            text.Format("%+ldMHz", (long)offset);
        else
            text = "Default";
        return text;
    }

    VOLTAGE_FREQUENCY_CURVE_DESC record;
    Export(&record);
    if (m_nPstatesCore == 0)
    {
        for (int i = 0; i < VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS; i++)
            record.points[i].fFrequency = 0.0f;
    }

    CCRC32 crc;
    const DWORD value = crc.Calc(0, record.points, (DWORD)sizeof(record.points));
    text.Format("%08lX", (unsigned long)value);
    return text;
}
