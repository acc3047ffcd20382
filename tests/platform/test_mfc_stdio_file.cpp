/*
 * Runs the file classes against a real temporary file and compares their results with the raw
 * bytes on disk. The fixture creates the file before a test and deletes it afterwards, and its two
 * raw helpers go straight to Win32, so line-end translation in the classes under test cannot hide
 * a mistake. Tests either write through the class and read raw, or write raw and read through the
 * class. A file object has to be closed, by Close or by leaving its scope, before the bytes are
 * compared.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "Mfc.h"

namespace
{
// A file name of our own in %TEMP%, removed after each test.
class StdioFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[MAX_PATH];
        ASSERT_GT(GetTempPathA(sizeof(dir), dir), 0u);
        char name[MAX_PATH];
        // The 0 lets Windows pick a unique number and also create the file, empty.
        // ShareDenyWriteKeepsWritersOut relies on that, as it opens the file without modeCreate.
        ASSERT_NE(GetTempFileNameA(dir, "ghf", 0, name), 0u);
        m_path = name;
    }

    void TearDown() override { DeleteFileA(m_path.c_str()); }

    std::string ReadRaw()
    {
        std::string s;
        HANDLE h = CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return "<none>";
        char buffer[512];
        DWORD n;
        // At the end of the file ReadFile still succeeds but sets n to 0, so both conditions are
        // needed to stop the loop.
        while (ReadFile(h, buffer, sizeof(buffer), &n, NULL) && n)
            s.append(buffer, n);
        CloseHandle(h);
        return s;
    }

    // Replaces the whole content. The handle shares nothing, so this fails while the file is open
    // elsewhere, and a failed ASSERT leaves only this helper, not the calling test.
    void WriteRaw(const std::string& s)
    {
        HANDLE h = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n;
        WriteFile(h, s.data(), (DWORD)s.size(), &n, NULL);
        CloseHandle(h);
    }

    std::string m_path;
};
}

TEST_F(StdioFileTest, TextModeWritesCrLfAndReadsLinesWithoutEnds)
{
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        f.WriteString("#vfcurve\n");
        f.WriteString("800,1500\n");
        f.WriteString("last");
        f.Close();
        EXPECT_FALSE(f.HasError());
    }
    // Each "\n" became "\r\n" on disk, while "last" got no line end added.
    EXPECT_EQ(ReadRaw(), "#vfcurve\r\n800,1500\r\nlast");

    CStdioFile f;
    ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "#vfcurve");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "800,1500");
    // A last line without a line end still counts as a line; only the next call returns FALSE, and
    // it empties the string.
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(StdioFileTest, ReadsLfCrLfEmptyAndLongLines)
{
    std::string longLine(1000, 'x');
    // Five lines: "a", "b", an empty one ended by "\r\n", an empty one ended by "\n", and 1000
    // times 'x'. The long one would expose a read that returns only the first piece of a line.
    WriteRaw("a\nb\r\n\r\n\n" + longLine + "\r\n");
    for (UINT type : { (UINT)CFile::typeText, (UINT)CFile::typeBinary })
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeRead | type));
        CString line;
        const char* expected[] = { "a", "b", "", "" };
        for (const char* e : expected)
        {
            ASSERT_TRUE(f.ReadString(line));
            EXPECT_EQ(line, e);
        }
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(line.GetLength(), 1000);
        // The closing "\r\n" belongs to the long line and does not start an empty sixth one.
        EXPECT_FALSE(f.ReadString(line));
    }
}

TEST_F(StdioFileTest, BufferedReadStringIsBounded)
{
    WriteRaw("abcdefgh\nij\n");
    CStdioFile f;
    ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeRead));
    char buffer[8];
    memset(buffer, 'z', sizeof(buffer));
    // The size counts the terminator: 4 gives "abc" plus the zero in bytes 0 to 3, so byte 4 must
    // still hold the 'z' from memset.
    ASSERT_EQ(f.ReadString(buffer, 4), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'z');
    // Reading goes on where the short buffer stopped. This overload keeps the "\n", unlike the
    // CString one: "defgh\n" and its terminator take 7 of the 8 bytes.
    ASSERT_NE(f.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "defgh\n");
    ASSERT_NE(f.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "ij\n");
    EXPECT_EQ(f.ReadString(buffer, sizeof(buffer)), nullptr);
}

TEST_F(StdioFileTest, OpenModes)
{
    WriteRaw("old\n");
    {
        // modeCreate alone truncates; with modeNoTruncate it keeps and appends.
        CStdioFile f;
        ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
        f.WriteString("new\n");
    }
    // The old bare "\n" is left alone and the new line gets "\r\n", because text is the mode when
    // no type flag is given.
    EXPECT_EQ(ReadRaw(), "old\nnew\r\n");
    {
        CStdioFile f(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        ASSERT_TRUE(f.IsOpen());
        f.WriteString("bin\n");
    }
    EXPECT_EQ(ReadRaw(), "bin\n");

    CStdioFile f;
    EXPECT_FALSE(f.Open((m_path + ".missing").c_str(), CFile::modeRead));
    // The two access modes contradict each other, so the open is refused.
    EXPECT_FALSE(f.Open(m_path.c_str(), CFile::modeWrite | CFile::modeReadWrite));
    EXPECT_FALSE(f.Open(NULL, CFile::modeRead));
    EXPECT_FALSE(f.Open("", CFile::modeRead));
    CString line;
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(StdioFileTest, ShareDenyWriteKeepsWritersOut)
{
    CStdioFile reader;
    ASSERT_TRUE(reader.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CStdioFile writer;
    // Denying nothing does not help the writer: the share mode of the handle already open decides.
    EXPECT_FALSE(writer.Open(m_path.c_str(), CFile::modeWrite | CFile::shareDenyNone));
    CStdioFile other;
    EXPECT_TRUE(other.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    other.Close();
    reader.Close();
    // The object whose open failed can be used again. Its exclusive handle then shuts out even a
    // reader that would share everything.
    EXPECT_TRUE(writer.Open(m_path.c_str(), CFile::modeWrite | CFile::shareExclusive));
    EXPECT_FALSE(other.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone));
}

TEST_F(StdioFileTest, FailedWritesAreReported)
{
    CStdioFile f;
    // The test does not get a result from WriteString, so a failure shows only in the error flag.
    f.WriteString("nothing open\n");
    EXPECT_TRUE(f.HasError());
    f.ClearError();
    EXPECT_FALSE(f.HasError());

    WriteRaw("data\n");
    ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeRead));
    EXPECT_FALSE(f.HasError());  // Open starts clean
    f.WriteString("into a read-only file\n");
    f.Flush();
    f.Close();
    // The flag has to survive Close, since a caller may ask only after closing.
    EXPECT_TRUE(f.HasError());
    EXPECT_EQ(ReadRaw(), "data\n");
}

TEST_F(StdioFileTest, BinaryReadWriteSeekAndLength)
{
    CFile f;
    ASSERT_TRUE(f.Open(m_path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    const char data[] = "0123456789";
    f.Write(data, 10);
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.Seek(4, CFile::begin), 4u);
    char buffer[16] = {};
    // Asks for 16 bytes but only offsets 4 to 9 are left, so 6 come back. The zeroed buffer
    // supplies the terminator for the text comparison.
    EXPECT_EQ(f.Read(buffer, sizeof(buffer)), 6u);
    EXPECT_STREQ(buffer, "456789");
    EXPECT_EQ(f.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(f.GetPosition(), 10u);
    // 7 is no valid origin. The call answers with all bits set and does not raise the error flag.
    EXPECT_EQ(f.Seek(0, 7), (ULONGLONG)-1);
    EXPECT_FALSE(f.HasError());
    f.Close();
    EXPECT_EQ(ReadRaw(), "0123456789");
    EXPECT_EQ(f.Read(buffer, 1), 0u);  // closed

    CStdioFile s;
    ASSERT_TRUE(s.Open(m_path.c_str(), CFile::modeReadWrite | CFile::typeBinary));
    s.SeekToEnd();
    s.Write("AB", 2);
    EXPECT_EQ(s.GetLength(), 12u);
    s.SeekToBegin();
    EXPECT_EQ(s.Read(buffer, 3), 3u);
    // The length is given because Read adds no terminator and the older digits still follow in the
    // buffer.
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(s.GetFileName(), CString(m_path.c_str()).Mid(CString(m_path.c_str()).ReverseFind('\\') + 1));
}
