// GetSystemFilePath of the hardware-access library stand-in.
#include "SystemFilePath.h"

#include <windows.h>

#include <string>
#include <vector>

#include "VeltraTestState.h"

// Joins the system folder and a file name, taking the folder from the test state when one is set
// there and from Windows otherwise.
CStringLite GetSystemFilePath(const char* pszFileName)
{
    std::string strFolder = VeltraTestState().strSystemFolder;
    if (strFolder.empty())
    {
        UINT nLength = GetSystemDirectoryA(nullptr, 0);  // size including the NUL
        if (nLength == 0)
            return CStringLite();
        // For a 19-character path the first call gives 20, the buffer gets 21, and the second call
        // returns 19, without the NUL.
        std::vector<char> buffer(nLength + 1, '\0');
        UINT nCopied = GetSystemDirectoryA(buffer.data(), (UINT)buffer.size());
        if (nCopied == 0 || nCopied >= buffer.size())
            return CStringLite();
        strFolder.assign(buffer.data(), nCopied);
    }
    if (strFolder.back() != '\\' && strFolder.back() != '/')
        strFolder += '\\';
    strFolder += pszFileName ? pszFileName : "";
    return CStringLite(strFolder.c_str());
}
