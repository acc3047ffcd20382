// docs/host-guide.md stays true to the code: every code piece it shows is found, as it
// stands, in the example programs (which are compiled), and it names every start-up
// message and every cross-process mutex that the library's sources use.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "nvidia/NvApiTestSupport.h"

namespace
{
// Carriage returns are removed, so that searches for line breaks and comparisons between files do
// not depend on how each was checked out. A missing file gives an empty string.
std::string ReadSource(const char* pszRelative)
{
    std::string strPath = WindowsPath((std::string(GPUHAL_SOURCE_DIR) + "/" + pszRelative).c_str());
    std::ifstream in(strPath.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string strText = text.str();
    strText.erase(std::remove(strText.begin(), strText.end(), '\r'), strText.end());
    return strText;
}

// The bodies of the guide's ```cpp blocks.
std::vector<std::string> CodePieces(const std::string& strGuide)
{
    std::vector<std::string> pieces;
    const std::string strOpen = "```cpp\n";
    size_t nStart = strGuide.find(strOpen);
    while (nStart != std::string::npos)
    {
        // A piece starts after the opening line and runs up to the closing fence, with indentation
        // and last line break kept. It must therefore match the example's text exactly.
        nStart += strOpen.size();
        size_t nEnd = strGuide.find("```", nStart);
        // A block that is never closed is dropped.
        if (nEnd == std::string::npos)
            break;
        pieces.push_back(strGuide.substr(nStart, nEnd - nStart));
        nStart = strGuide.find(strOpen, nEnd + 3);
    }
    return pieces;
}

// The text of C string literals as written (escapes kept), adjacent ones joined.
std::string JoinLiterals(const std::string& strLiterals)
{
    // A backslash is always taken together with the character after it, so an escaped quote does
    // not end the literal. For example, "Can't " "start" gives Can't start.
    static const std::regex s_literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::string strText;
    for (std::sregex_iterator it(strLiterals.begin(), strLiterals.end(), s_literal), end; it != end; ++it)
        strText += (*it)[1].str();
    return strText;
}

// As the guide writes a C string: one backslash for "\\".
std::string Unescape(const std::string& strText)
{
    // The pattern is two literal backslashes after C++ and regex escaping, the replacement one.
    // Other escapes, such as \n, stay as they are written in the source.
    return std::regex_replace(strText, std::regex("\\\\\\\\"), "\\");
}

// The library's source files (headers and sources) under the folder, relative paths.
void CollectSources(const std::string& strFolder, std::vector<std::string>& files)
{
    WIN32_FIND_DATAA data;
    std::string strPattern = WindowsPath((std::string(GPUHAL_SOURCE_DIR) + "/" + strFolder + "/*").c_str());
    // A folder that cannot be listed adds nothing; the caller checks that the total is not empty.
    HANDLE hFind = FindFirstFileA(strPattern.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        std::string strName = data.cFileName;
        // Without this the recursion would enter the same folder again and never end.
        if (strName == "." || strName == "..")
            continue;
        std::string strPath = strFolder + "/" + strName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CollectSources(strPath, files);
        else if (strName.size() > 2 && (strName.compare(strName.size() - 2, 2, ".h") == 0 ||
                                        (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".cpp") == 0)))
            files.push_back(strPath);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
}

class HostGuideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strGuide = ReadSource("docs/host-guide.md");
        ASSERT_FALSE(m_strGuide.empty()) << "docs/host-guide.md is missing";
    }
    std::string m_strGuide;
};
}  // namespace

TEST_F(HostGuideTest, EveryCodePieceIsInTheCompiledExamples)
{
    const std::string strExamples = ReadSource("examples/ExampleHost.cpp") + ReadSource("examples/ExampleWindows.cpp") +
                                    ReadSource("examples/HostGuidePieces.cpp");
    ASSERT_FALSE(strExamples.empty());
    std::vector<std::string> pieces = CodePieces(m_strGuide);
    // Without this check a guide with no code blocks would pass, as the loop would have nothing to
    // compare.
    EXPECT_FALSE(pieces.empty());
    for (const std::string& strPiece : pieces)
        EXPECT_NE(strExamples.find(strPiece), std::string::npos) << "not in examples/:\n" << strPiece;
}

TEST_F(HostGuideTest, NamesEveryStartUpMessage)
{
    const std::string strStartUp = ReadSource("core/HAL.cpp");
    // Takes the run of literals that directly follows the opening bracket. Calls whose first
    // argument is not a literal are not matched.
    static const std::regex s_message("(?:ShowMessage|strMessage\\.Format)\\(((?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")+)");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(strStartUp.begin(), strStartUp.end(), s_message), end; it != end; ++it)
        messages.push_back(Unescape(JoinLiterals((*it)[1].str())));
    EXPECT_FALSE(messages.empty());
    // The message must stand in the guide in double quotes and in full, with format placeholders
    // such as %s as the source has them.
    for (const std::string& strMessage : messages)
        EXPECT_NE(m_strGuide.find("\"" + strMessage + "\""), std::string::npos) << "message not in the guide: " << strMessage;
}

TEST_F(HostGuideTest, NamesEveryNamedMutex)
{
    std::vector<std::string> files;
    // Subfolders are included, but a mutex named in a folder outside this list is not looked for.
    for (const char* pszFolder : {"core", "backends", "chips", "curves", "ui", "emulators"})
        CollectSources(pszFolder, files);
    ASSERT_FALSE(files.empty());
    // Matches the name as source code spells it, with two backslashes after Global; Unescape then
    // turns it into the guide's form with one.
    static const std::regex s_name("\"(Global\\\\\\\\[A-Za-z0-9_]+)\"");
    std::vector<std::string> names;
    for (const std::string& strFile : files)
    {
        const std::string strSource = ReadSource(strFile.c_str());
        // A name used in several files is kept several times, which merely repeats its check.
        for (std::sregex_iterator it(strSource.begin(), strSource.end(), s_name), end; it != end; ++it)
            names.push_back(Unescape((*it)[1].str()));
    }
    EXPECT_FALSE(names.empty());
    for (const std::string& strName : names)
        EXPECT_NE(m_strGuide.find("\"" + strName + "\""), std::string::npos) << "mutex not in the guide: " << strName;
}
