/*
 * Checks the text format that carries a curve between machines, and the name derived from a
 * curve's offsets. Export writes headed sections for hardware, driver, optional temperature,
 * points and lock. Import goes the other way but creates no points: each row is matched by voltage
 * to a point the target already has, so a test must fill its curve before importing. The fixture
 * reads and writes raw bytes, which lets the tests fix the exact layout and feed in malformed
 * text. The identity tests at the end need no file.
 */
#include <gtest/gtest.h>

#include "VoltageFrequencyCurve.h"

#include <float.h>
#include <stdio.h>
#include <string>

namespace
{
// A scratch file in the temporary folder, deleted afterwards.
class ExchangeFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
        // Passing 0 makes Windows create an empty file of that name, so a test that needs a
        // missing file must delete it first.
        ASSERT_NE(GetTempFileNameA(folder, "vfc", 0, name), 0u);
        path = name;
    }
    void TearDown() override { DeleteFileA(path.c_str()); }

    std::string ReadBytes()
    {
        std::string bytes;
        // Binary mode keeps CR LF pairs as they are on disk; text mode would hide a wrong line
        // end. A file that cannot be opened reads as an empty string.
        FILE* f = fopen(path.c_str(), "rb");
        if (!f)
            return bytes;
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            bytes.append(buffer, n);
        fclose(f);
        return bytes;
    }

    void WriteBytes(const std::string& bytes)
    {
        FILE* f = fopen(path.c_str(), "wb");
        // A failed ASSERT leaves just this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }

    // Points (800 mV, 1500 MHz, +50) and (850 mV, 1600 MHz, +50) of an RTX-class id.
    static void MakeExampleCurve(CVoltageFrequencyCurve& curve)
    {
        curve.AddNode(800.0f, 1500.0f, 0.0f, 50.0f, 1);
        curve.AddNode(850.0f, 1600.0f, 0.0f, 50.0f, 1);
        curve.SetHardwareString("VEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1");
        curve.SetDriverString("457.30");
        curve.SetLockIndex(1);
    }

    static std::string Prefix()
    {
        return "#hardware\r\nVEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1\r\n#driver\r\n457.30\r\n";
    }

    // The third column is the frequency with its offset and the fourth the offset alone: 1500 + 50
    // is written as 1550.
    static std::string Rows()
    {
        return "#vfcurve\r\n"
               "  0,  800.000, 1550.000,   50.000\r\n"
               "  1,  850.000, 1650.000,   50.000\r\n";
    }

    std::string path;
};

// A curve with the example's points but other frequencies and no lock.
void MakeTarget(CVoltageFrequencyCurve& curve, const char* hardware)
{
    curve.AddNode(800.0f, 1400.0f, 0.0f, 0.0f, 1);
    curve.AddNode(850.0f, 1450.0f, 0.0f, 0.0f, 1);
    curve.SetHardwareString(hardware);
    // Starting with a lock on point 0 lets tests tell apart an import that clears the lock (-1),
    // sets another or changes nothing (0).
    curve.SetLockIndex(0);
}
} // namespace

TEST_F(ExchangeFile, ExactBytesWithVoltageLock)
{
    CVoltageFrequencyCurve curve;
    MakeExampleCurve(curve);
    ASSERT_EQ(curve.ExportToFile(path.c_str()), 1);
    EXPECT_EQ(ReadBytes(), Prefix() + Rows() + "#voltagelock\r\n1\r\n");
}

TEST_F(ExchangeFile, ExactBytesWithTemperatureAndFrequencyLock)
{
    CVoltageFrequencyCurve curve;
    MakeExampleCurve(curve);
    // The value above 0x01000000 is what gets written, so the file shows plain 1800 under its own
    // heading.
    curve.SetLockIndex(0x01000000 + 1800);
    // Export rounds to whole degrees: 64.6 becomes 65. Setting a temperature is what makes this
    // section appear.
    curve.SetTemperature(64.6f);
    ASSERT_EQ(curve.ExportToFile(path.c_str()), 1);
    EXPECT_EQ(ReadBytes(), Prefix() + "#temperature\r\n65\r\n" + Rows() + "#maxfrequencylock\r\n1800\r\n");
}

TEST_F(ExchangeFile, ExactBytesWithoutLockOrStrings)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(1000.0f, 2000.0f, 0.0f, -12.5f, 1);
    ASSERT_EQ(curve.ExportToFile(path.c_str()), 1);
    // Empty strings still get their headings and a blank line, whereas temperature and lock
    // sections are left out. The row shows 2000 - 12.5 = 1987.5, and numbers are padded to eight
    // characters.
    EXPECT_EQ(ReadBytes(), "#hardware\r\n\r\n#driver\r\n\r\n#vfcurve\r\n  0, 1000.000, 1987.500,  -12.500\r\n");
}

TEST_F(ExchangeFile, ExportReportsAFailedCreate)
{
    CVoltageFrequencyCurve curve;
    MakeExampleCurve(curve);
    // The path runs through a regular file as if it were a folder, so creating the file must fail.
    std::string bad = path + "\\no such folder\\curve.vfc";
    EXPECT_EQ(curve.ExportToFile(bad.c_str()), 0);
    EXPECT_EQ(curve.ExportToFile(NULL), 0);
}

TEST_F(ExchangeFile, RoundTripGivesAnEqualCurve)
{
    CVoltageFrequencyCurve curve;
    MakeExampleCurve(curve);
    // These fractions are exact in binary and fit three decimals, so the sum 1487.500 and the
    // offset -37.750 give back exactly 1525.25 on import.
    curve.AddNode(812.5f, 1525.25f, 0.0f, -37.75f, 1);
    curve.SetTemperature(61.0f);
    ASSERT_EQ(curve.ExportToFile(path.c_str()), 1);

    CVoltageFrequencyCurve copy;
    copy.Init(&curve);
    POSITION pos = copy.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = copy.GetNext(pos);
        // The voltages stay, because import needs them to find the points; the other values are
        // spoiled so that equality must come from the file.
        node->SetFrequency(1.0f);
        node->SetFrequencyOffset(0.0f);
    }
    copy.SetLockIndex(-1);
    copy.SetTemperature(FLT_MAX);
    ASSERT_EQ(copy.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(copy.IsEqual(&curve), 1);
    EXPECT_EQ(copy.GetTemperature(), 61.0f);

    // A frequency lock goes out as 1750 and has to come back with 0x01000000 added again,
    // replacing the point lock from the first import.
    curve.SetLockIndex(0x01000000 | 1750);
    ASSERT_EQ(curve.ExportToFile(path.c_str()), 1);
    ASSERT_EQ(copy.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(copy.GetLockIndex(), 0x01000000 | 1750);
}

TEST_F(ExchangeFile, HardwareMismatchStillAppliesRowsAndLock)
{
    WriteBytes(Prefix() + Rows() + "#voltagelock\r\n1\r\n");
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "VEN_10DE&DEV_2206&SUBSYS_00000000&REV_A1");
    // The result 0 reports the differing device, but the data is applied all the same: 1550 - 50 =
    // 1500 and lock 1. A caller must not read 0 as unchanged.
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 0);
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1500.0f);
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 50.0f);
    EXPECT_EQ(curve.GetLockIndex(), 1);

    // The same vendor and device with another subsystem and revision match.
    CVoltageFrequencyCurve same;
    // The lower-case "10de" shows that the match also ignores letter case.
    MakeTarget(same, "VEN_10de&DEV_2204&SUBSYS_12345678&REV_00");
    EXPECT_EQ(same.ImportFromFile(path.c_str()), 1);
}

TEST_F(ExchangeFile, ReadingRules)
{
    // LF line ends, headings in other cases, sections in any order, an ignored section.
    WriteBytes("#VoltageLock\n0\n"
               "#Hardware\nVEN_10DE&DEV_2204\n"
               "#notes\n  0,  800.000, 9999.000,   1.000\n"
               "#VFCurve\n  7,  850.000, 1700.000,  100.000\n"
               "#TEMPERATURE\n70\n");
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "VEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1");
    // The lock is moved off 0 first, since the file sets 0 and the target already starts there.
    curve.SetLockIndex(1);
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(curve.GetLockIndex(), 0);
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1400.0f); // the ignored section did nothing
    // The row is numbered 7 but finds the tail by its 850 mV: 1700 - 100 = 1600.
    EXPECT_EQ(curve.GetTail()->GetFrequency(), 1600.0f); // matched by voltage, not position
    EXPECT_EQ(curve.GetTail()->GetFrequencyOffset(), 100.0f);
    EXPECT_EQ(curve.GetTemperature(), 70.0f);
}

TEST_F(ExchangeFile, VoltageMustMatchExactly)
{
    WriteBytes("#vfcurve\r\n  0,  812.500, 1550.000,   50.000\r\n  1,  850.000, 1650.000,   50.000\r\n");
    CVoltageFrequencyCurve curve;
    curve.AddNode(812.4f, 1400.0f, 0.0f, 0.0f, 1);
    curve.AddNode(850.0f, 1450.0f, 0.0f, 0.0f, 1);
    // One row without a matching point turns the result to 0, but the other row is still applied.
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 0);
    EXPECT_EQ(curve.GetCount(), 2); // no point is created
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1400.0f);
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 0.0f);
    EXPECT_EQ(curve.GetTail()->GetFrequency(), 1600.0f);
}

TEST_F(ExchangeFile, NoLockSectionClearsTheLock)
{
    WriteBytes(Rows());
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "");
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 1);
    // A missing lock section means unlocked, so importing a file with rows alone drops the
    // target's former lock on point 0.
    EXPECT_EQ(curve.GetLockIndex(), -1);
}

TEST_F(ExchangeFile, MalformedLinesAreSkipped)
{
    WriteBytes("  0,  800.000, 1.000,   1.000\r\n" // before any heading
               "#vfcurve\r\n"
               "  0,  800.000,      nan,   50.000\r\n"
               "  0,  800.000,      inf,   50.000\r\n"
               "  0,  800.000,    1e300,   50.000\r\n"
               "  0,  800.000, 1550.000\r\n"
               "  0 ,  800.000, 1550.000,   50.000\r\n" // the comma must follow the position
               "  0,  800.000, 1550.000 ,   50.000\r\n"
               "99999999999,  800.000, 1550.000,   50.000\r\n"
               "abc\r\n"
               "\r\n"
               "  1,  850.000, 1650.000,   50.000\r\n"
               "#temperature\r\n"
               "hot\r\n"
               "99999999999\r\n");
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "");
    // Neither temperature line yields a number that fits, one being a word and the other too large
    // for a 32-bit integer, so this 40 must survive.
    curve.SetTemperature(40.0f);
    // Skipped lines do not count as failures, unlike a well-formed row whose voltage matches no
    // point. The one good row is applied after the bad ones.
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1400.0f);
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 0.0f);
    EXPECT_EQ(curve.GetTail()->GetFrequency(), 1600.0f);
    EXPECT_EQ(curve.GetTemperature(), 40.0f);
}

TEST_F(ExchangeFile, TextAfterTheValuesIsIgnored)
{
    WriteBytes("#vfcurve\r\n"
               "  0,  800.000, 1550.000,   50.000, 4\r\n"
               "1,850,1675.5,75.5x\r\n"
               "#temperature\r\n"
               "65.5\r\n"
               "#voltagelock\r\n"
               "1 (top point)\r\n");
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "");
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1500.0f);
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 50.0f);
    // The number ends at the "x", so the offset is 75.5 and the base is 1675.5 - 75.5 = 1600.
    EXPECT_EQ(curve.GetTail()->GetFrequency(), 1600.0f);
    EXPECT_EQ(curve.GetTail()->GetFrequencyOffset(), 75.5f);
    // Import reads an integer and stops at the point, so 65.5 gives 65, while export rounds.
    EXPECT_EQ(curve.GetTemperature(), 65.0f);
    EXPECT_EQ(curve.GetLockIndex(), 1);
}

TEST_F(ExchangeFile, LocksOutsideTheirRangeAreIgnored)
{
    // The target has two points, so 1 is the highest voltage lock. A frequency lock must lie from
    // 1 to 16777215 (0xFFFFFF), the largest value that fits below the 0x01000000 marker. A
    // rejected value leaves an earlier accepted lock in place, or -1 if there was none.
    struct
    {
        const char* text;
        int lock;
    } cases[] = {
        {"#voltagelock\r\n1\r\n", 1},
        {"#voltagelock\r\n2\r\n", -1},
        {"#voltagelock\r\n-1\r\n", -1},
        {"#voltagelock\r\n16777216\r\n", -1},
        {"#maxfrequencylock\r\n1800\r\n", 0x01000000 | 1800},
        {"#maxfrequencylock\r\n16777215\r\n", 0x01FFFFFF},
        {"#maxfrequencylock\r\n0\r\n", -1},
        {"#maxfrequencylock\r\n16777216\r\n", -1},
        {"#maxfrequencylock\r\n-5\r\n", -1},
        {"#maxfrequencylock\r\n1800\r\n#voltagelock\r\n0\r\n", 0}, // the last one wins
        {"#voltagelock\r\n0\r\n#maxfrequencylock\r\n99999999\r\n", 0},
    };
    for (auto& c : cases)
    {
        WriteBytes(c.text);
        CVoltageFrequencyCurve curve;
        MakeTarget(curve, "");
        // A lock out of range does not affect the result, so success alone does not say that a
        // lock was set.
        EXPECT_EQ(curve.ImportFromFile(path.c_str()), 1) << c.text;
        EXPECT_EQ(curve.GetLockIndex(), c.lock) << c.text;
    }
}

TEST_F(ExchangeFile, MissingFileAnswersZeroAndChangesNothing)
{
    DeleteFileA(path.c_str());
    CVoltageFrequencyCurve curve;
    MakeTarget(curve, "");
    EXPECT_EQ(curve.ImportFromFile(path.c_str()), 0);
    EXPECT_EQ(curve.ImportFromFile(NULL), 0);
    // The lock is still 0 and not -1, so it is not cleared when the file cannot be opened.
    EXPECT_EQ(curve.GetLockIndex(), 0);
    EXPECT_EQ(curve.GetHead()->GetFrequency(), 1400.0f);
}

TEST(CurveIdentity, OffsetNamesAndChecksum)
{
    CVoltageFrequencyCurve curve;
    EXPECT_EQ(curve.GetGUIDString(), "Default");
    curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
    curve.AddNode(850.0f, 1600.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(curve.GetGUIDString(), "Default");
    // The name uses whole megahertz with the fraction cut off: 75.9 becomes +75, and 0.5 further
    // down becomes zero and so "Default".
    curve.SetFrequencyOffset(75.9f);
    EXPECT_EQ(curve.GetGUIDString(), "+75MHz");
    curve.SetFrequencyOffset(-50.0f);
    EXPECT_EQ(curve.GetGUIDString(), "-50MHz");
    curve.SetFrequencyOffset(0.5f);
    EXPECT_EQ(curve.GetGUIDString(), "Default");

    // Once the offsets differ, no single number can name the curve, and a checksum in eight hex
    // digits takes over.
    curve.GetHead()->SetFrequencyOffset(50.0f);
    curve.GetTail()->SetFrequencyOffset(25.0f);
    // CRC-32 of the point block with the base frequencies cleared.
    EXPECT_EQ(curve.GetGUIDString(), "0AEEDDB1");

    // A plain curve's identity ignores base frequencies, lock, tuples and strings.
    curve.GetHead()->SetFrequency(1234.0f);
    curve.SetLockIndex(1);
    curve.SetHardwareString("VEN_1002&DEV_73BF");
    EXPECT_EQ(curve.GetGUIDString(), "0AEEDDB1");
    // One more megahertz on one point has to change the checksum, since the offsets are what it
    // identifies.
    curve.GetTail()->SetFrequencyOffset(26.0f);
    EXPECT_NE(curve.GetGUIDString(), "0AEEDDB1");
}

TEST(CurveIdentity, PstateCurveChecksumCoversFrequencies)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 0);
    // The offsets 0 and 25 differ, so the name is a checksum and not an offset.
    curve.AddNode(850.0f, 1600.0f, 0.0f, 25.0f, 0);
    // Setting a P-state count brings the base frequencies into the checksum, so changing 1500 to
    // 1400 below gives another name, unlike for a plain curve.
    curve.SetPstatesCore(2);
    CString first = curve.GetGUIDString();
    EXPECT_EQ(first.GetLength(), 8);
    curve.GetHead()->SetFrequency(1400.0f);
    EXPECT_NE(curve.GetGUIDString(), first);
}
