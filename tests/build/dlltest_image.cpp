// The shipped modules are 32-bit x86 Windows DLLs that need no MinGW runtime DLL.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace
{

// Builds the path of a module in the directory of the test executable, so the working directory
// plays no part. The separator is kept: "C:\t\a.exe" gives "C:\t\" plus the name. Without a
// separator find_last_of gives npos, npos + 1 wraps to 0, and the bare name is returned.
std::string ModulePath(const char* pszName)
{
    char szPath[MAX_PATH] = { 0 };
    GetModuleFileNameA(NULL, szPath, sizeof(szPath));
    std::string path(szPath);
    size_t slash = path.find_last_of("\\/");
    return path.substr(0, slash + 1) + pszName;
}

// Returns the whole file, or an empty vector when opening, sizing or reading fails, when the read
// is short, or when the file has 64 MB or more. The caller's size assertion turns the empty result
// into a test failure.
std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD dwSize = GetFileSize(hFile, NULL);
    if (dwSize != INVALID_FILE_SIZE && dwSize < 64u * 1024u * 1024u)
    {
        bytes.resize(dwSize);
        DWORD dwRead = 0;
        if (!ReadFile(hFile, bytes.data(), dwSize, &dwRead, NULL) || dwRead != dwSize)
            bytes.clear();
    }
    CloseHandle(hFile);
    return bytes;
}

class ModuleImage : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ModuleImage, IsA32BitX86DllWithoutMinGWRuntimeImports)
{
    std::vector<unsigned char> image = ReadFileBytes(ModulePath(GetParam()));
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    // Must precede the cast to size_t below, where a negative offset would wrap around and could
    // pass the upper bound.
    ASSERT_GT(dos->e_lfanew, 0);
    ASSERT_LT((size_t)dos->e_lfanew + sizeof(IMAGE_NT_HEADERS32), image.size());
    const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
    EXPECT_EQ(nt->Signature, (DWORD)IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);

    // The MinGW runtime DLLs must not be needed: they are not on a user's machine.
    HMODULE hModule = LoadLibraryExA(ModulePath(GetParam()).c_str(), NULL, DONT_RESOLVE_DLL_REFERENCES);
    // DONT_RESOLVE_DLL_REFERENCES maps the image without running DllMain or loading its imports,
    // so an absent imported DLL does not stop the test before its name is checked.
    ASSERT_NE(hModule, (HMODULE)NULL);
    const BYTE* base = reinterpret_cast<const BYTE*>(hModule);
    const IMAGE_NT_HEADERS32* loaded =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    // Directory addresses are relative to the mapped image, so they can be added to base directly.
    // In the raw file bytes they would first need translating through the section table.
    const IMAGE_DATA_DIRECTORY& dir = loaded->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    // The import table carries no count here; a descriptor whose Name is zero ends it.
    for (const IMAGE_IMPORT_DESCRIPTOR* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         imp->Name; imp++)
    {
        std::string name(reinterpret_cast<const char*>(base + imp->Name));
        // Import names may be spelled in either case, while the searched names are lower case.
        for (char& c : name)
            c = (char)tolower((unsigned char)c);
        EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
        EXPECT_EQ(name.find("libgcc"), std::string::npos) << name;
        EXPECT_EQ(name.find("libwinpthread"), std::string::npos) << name;
    }
    FreeLibrary(hModule);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModuleImage, ::testing::Values("gpuhal.dll", "Veltra.dll", "VREX.dll"));

}  // namespace
