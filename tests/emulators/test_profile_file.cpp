// The in-memory profile against the system's profile functions: the same files, the same
// lookups, the same answers; and the description file's reading and writing around it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/ProfileFile.h"
#include "nvidia/NvApiTestSupport.h"  // TempDescriptionFile

namespace
{
const size_t kValueBuffer = CEmulatorDescriptionFile::VALUE_BUFFER_SIZE;

std::string Bytes(const char* pData, size_t nSize)
{
    return std::string(pData, nSize);
}

// Files with every oddity the profile functions have rules for.
struct PROFILE_CASE
{
    const char* pszName;
    std::string strContent;
};

std::vector<PROFILE_CASE> ProfileCases()
{
    const std::string strLong(40000, 'x');
    return {
        {"plain LF", "[S]\nK=1\nA=two words\n[T]\nK=3\n"},
        {"CRLF", "[S]\r\nK=1\r\nA=2\r\n\r\n[T]\r\nK=3\r\n"},
        {"CR only", "[S]\rK=1\r\rA=2\r[T]\rK=3"},
        {"no final line break", "[S]\nK=1\n[T]\nK=last"},
        {"empty file", ""},
        {"line breaks only", "\n\r\n\r\r\n"},
        {"duplicate keys", "[S]\nK=first\nk=second\nK=third\nA=\nA=later\n"},
        {"duplicate sections", "[S]\nK=1\n[T]\nK=2\n[s]\nK=3\nA=4\n[S]\nB=5\n"},
        {"blanks around =", "[S]\nK = 1\n  A\t=\t2  \nB =\nC= \t\nD=  spaced  value  \n"},
        {"blanks around lines", "  [S]  \n\tK=1\t\n \v\f[T]\x1A\nK=2\x1A\n"},
        {"quotes",
         "[S]\nA=\"q\"\nB='q'\nC=\"q'\nD=\"\nE=\"\"\nF= \" x \" \nG=\"a\"b\"\nH='\nI=x\"\nJ=\"'\"\n"},
        {"long value", "[S]\nLong=" + strLong + "\nK=after\n"},
        {"long quoted value", "[S]\nLong=\"" + std::string(32766, 'q') + "\"\nK=after\n"},
        {"long quoted value cut", "[S]\nLong=\"" + std::string(32768, 'q') + "\"\nK=after\n"},
        {"long key line", "[S]\n" + strLong + "=1\nK=2\n"},
        {"long section line", "[" + strLong + "]\nK=1\n[S]\nK=2\n"},
        {"comments", "; head\n[S]\n;K=hidden\nK=1\n#A=2\n;C=3\n//B=4\nE=5 ; not a comment\n[T]\n; only\n"},
        {"blank lines", "\n\n[S]\n\n\nK=1\n\n[T]\n\n\n[U]\n   \n\t\nK=2\n"},
        {"keys without =", "[S]\nK\nK=2\nA\n[T]\nonly a line\n[U]\nB\n=x\n"},
        {"case", "[s]\nk=lower\n[T]\nKEY WITH SPACE=1\nK=2\n"},
        {"sections with blanks", "[ S ]\nK=1\n[My Section]\nK=2\n[  my section ]\nK=3\n[\tT\t]\nK=4\n"},
        {"odd headers", "[S\nK=1\n[V]]\nK=2\n[]\nK=3\n[T] ; note\nK=4\n[U]x]\nK=5\n[ ]\nA=6\n"},
        {"keys before the first section", "K=0\nA=1\n[S]\nK=2\n[]\nB=3\n"},
        {"= in values and names", "[S]\nK=a=b\nA==c\n==d\n[T]\n=\nK=\n"},
        {"NUL bytes", Bytes("[S]\nK\0x=1\nA=a\0b\n[T\0U]\nK=2\n[V \0]\nK=3\nB=\"\0\"\n", 42)},
        {"bytes above ASCII", "[S]\nK=\xE9\xB0\x43\n[\xC9T]\nK=2\n\xE9=3\nA=\xA0 nbsp\xA0\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF[S]\nK=\xC3\xA9\nA=\xE2\x82\xAC\n"},
        {"UTF-16 mark", Bytes("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0\n\0A\0=\0\xAC\x20\n\0", 24)},
        {"UTF-16 big-endian mark", Bytes("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE9", 17)},
        {"numbers",
         "[S]\nK=-1\nA=0x10\nB=0X10\nC= 7\nD=12abc\nE=\nF=+5\nG=\"9\"\nH=4294967297\nI=0b101\nJ=0o17\n"
         "Long=-0x1f\nKEY WITH SPACE=000000000000000000000000000001\nK2=1e3\n"},
    };
}

const char* const g_sections[] = {"", "S", "s", " S ", "S\t", "T", "t", "U", "V", "V]", "My Section", "my section",
                                  "\xC9T", "\xE9t", "x"};
const char* const g_keys[] = {"", "K", "k", " K ", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "Long", ";K",
                              ";C", "#A", "//B", "KEY WITH SPACE", "key with space", "K2", "\xE9", "only a line"};

std::string SystemString(const char* pszSection, const char* pszKey, const char* pszPath, size_t nBuffer)
{
    std::vector<char> buffer(nBuffer + 1, '\0');
    GetPrivateProfileStringA(pszSection, pszKey, "", buffer.data(), (DWORD)nBuffer, pszPath);
    return buffer.data();
}

bool SystemHasEntries(const char* pszSection, const char* pszPath)
{
    char buffer[4] = {0};
    return GetPrivateProfileSectionA(pszSection, buffer, sizeof(buffer), pszPath) != 0;
}
}  // namespace

// Every lookup of every file answers as GetPrivateProfileStringA, GetPrivateProfileIntA
// and GetPrivateProfileSectionA answer it.
TEST(ProfileFile, AnswersAsTheProfileFunctions)
{
    std::vector<std::unique_ptr<TempDescriptionFile>> files;  // kept, so no name is reused
    for (const PROFILE_CASE& c : ProfileCases())
    {
        SCOPED_TRACE(c.pszName);
        files.emplace_back(new TempDescriptionFile(c.strContent));
        const char* pszPath = files.back()->Path();
        CProfileFile profile;
        ASSERT_EQ(1, profile.Load(pszPath));
        CEmulatorDescriptionFile file(pszPath);
        for (const char* pszSection : g_sections)
        {
            SCOPED_TRACE(std::string("section [") + pszSection + "]");
            EXPECT_EQ(SystemHasEntries(pszSection, pszPath), profile.HasEntries(pszSection));
            for (const char* pszKey : g_keys)
            {
                SCOPED_TRACE(std::string("key '") + pszKey + "'");
                std::string strExpected = SystemString(pszSection, pszKey, pszPath, kValueBuffer);
                EXPECT_EQ(strExpected, profile.GetString(pszSection, pszKey, kValueBuffer));
                EXPECT_EQ(strExpected, (const char*)file.ReadString(pszSection, pszKey));
                // A small buffer cuts values. (Three characters: with four, Wine's own cut
                // of the three-character quoted values differs from the documented one,
                // which QuotesAreRemovedBeforeTheValueIsCut tests.)
                EXPECT_EQ(SystemString(pszSection, pszKey, pszPath, 3), profile.GetString(pszSection, pszKey, 3));
                EXPECT_EQ(GetPrivateProfileIntA(pszSection, pszKey, 77, pszPath), profile.GetInt(pszSection, pszKey, 77));
            }
        }
    }
}

// A file that cannot be opened reads as empty, as it does for the profile functions; so
// does one too large to be a description file (over 4 MiB), rather than filling the
// process's memory.
TEST(ProfileFile, MissingOrOversizedFileReadsAsEmpty)
{
    TempDescriptionFile oversized("[S]\nK=1\n" + std::string(4 * 1024 * 1024, ';'));
    CProfileFile big;
    EXPECT_EQ(0, big.Load(oversized.Path()));
    EXPECT_EQ("", big.GetString("S", "K", kValueBuffer));
    TempDescriptionFile large("[S]\nK=1\n" + std::string(4 * 1024 * 1024 - 16, ';'));
    EXPECT_EQ(1, big.Load(large.Path()));
    EXPECT_EQ("1", big.GetString("S", "K", kValueBuffer));

    TempDescriptionFile folder;
    std::string strPath = std::string(folder.Path()) + ".missing\\nowhere.ini";
    CProfileFile profile;
    EXPECT_EQ(0, profile.Load(strPath.c_str()));
    EXPECT_EQ(0, profile.Load(nullptr));
    EXPECT_EQ("", profile.GetString("S", "K", kValueBuffer));
    EXPECT_EQ(5u, profile.GetInt("S", "K", 5));
    EXPECT_FALSE(profile.HasEntries("S"));
    CEmulatorDescriptionFile file(strPath.c_str());
    DWORD dwValue = 9;
    EXPECT_EQ(0, file.ReadDec("S", "K", dwValue));
    EXPECT_EQ(9u, dwValue);
}

// Quotes go before the value is cut to the buffer, as documented: a quoted value that
// fits once its quotes are gone is read whole. (Wine's functions lose its last character
// when only the closing quote does not fit, hence no comparison with them here.)
TEST(ProfileFile, QuotesAreRemovedBeforeTheValueIsCut)
{
    CProfileFile profile;
    std::string strText = "[S]\nA=\"abcd\"\nLong=\"" + std::string(32767, 'q') + "\"\n";
    profile.Parse(strText.data(), strText.size());
    struct CASE
    {
        size_t nBuffer;
        const char* pszValue;
    } cases[] = {{6, "abcd"}, {5, "abcd"}, {4, "abc"}, {1, ""}, {0, ""}};
    for (const CASE& c : cases)
        EXPECT_EQ(c.pszValue, profile.GetString("S", "A", c.nBuffer)) << c.nBuffer;
    EXPECT_EQ(std::string(32767, 'q'), profile.GetString("S", "Long", kValueBuffer));
}

// A bare file name is the profile functions' file in the Windows folder, for reading and
// for Delete (which recording relies on to start from an empty file).
TEST(EmulatorDescriptionFile, BareFileNameIsTheOneInTheWindowsFolder)
{
    const char* pszName = "gpuhal_profile_file_test.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "1", pszName));
    CProfileFile profile;
    ASSERT_EQ(1, profile.Load(pszName));
    EXPECT_EQ("1", profile.GetString("S", "K", kValueBuffer));

    CEmulatorDescriptionFile file(pszName);
    EXPECT_EQ("1", std::string(file.ReadString("S", "K")));
    EXPECT_EQ(1, file.Delete());
    EXPECT_EQ("", SystemString("S", "K", pszName, kValueBuffer));
    EXPECT_EQ("", std::string(file.ReadString("S", "K")));
    EXPECT_EQ(1, file.Delete());  // a missing file is no error
}

// The file is read at the first lookup and not again for later ones; a write through the
// object (or Delete) makes the next lookup read it anew.
TEST(EmulatorDescriptionFile, ReadsTheFileOnceUntilItWritesToIt)
{
    TempDescriptionFile temp("[S]\nK=1\n");
    CEmulatorDescriptionFile file(temp.Path());
    EXPECT_EQ("1", std::string(file.ReadString("S", "K")));
    temp.Write("[S]\nK=2\n");
    EXPECT_EQ("1", std::string(file.ReadString("S", "K")));  // answered from memory

    EXPECT_EQ(1, file.WriteString("S", "A", "3"));
    EXPECT_EQ("2", std::string(file.ReadString("S", "K")));
    EXPECT_EQ("3", std::string(file.ReadString("S", "A")));
    EXPECT_EQ(1, file.WriteNumber("T", "B", "%08X", 0x1F));
    DWORD dwValue = 0;
    EXPECT_EQ(1, file.ReadHex("T", "B", dwValue));
    EXPECT_EQ(0x1Fu, dwValue);

    EXPECT_EQ(1, file.Delete());
    EXPECT_EQ("", std::string(file.ReadString("S", "K")));
}
