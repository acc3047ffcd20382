/*
 * Shows the system's open or save dialog from one prepared OPENFILENAMEA. The constructor fills
 * that structure with pointers into the object's own members, DoModal hands it to the system, and
 * GetPathName reads the path back from the same buffer. The filter buffer and the extension string
 * must therefore not be changed while m_ofn is in use.
 */
#include "MfcFileDialog.h"

#include "MfcWnd.h"

#include <string.h>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL bVistaStyle)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_bVistaStyle(bVistaStyle),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFilter(lpszFilter ? lpszFilter : "")
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    memset(m_szFileName, 0, sizeof(m_szFileName));
    // Names longer than MAX_PATH - 1 are cut; the zeroed last byte keeps the text terminated.
    if (lpszFileName)
        strncpy(m_szFileName, lpszFileName, sizeof(m_szFileName) - 1);

    // "Text|pattern|...||": every '|' becomes a NUL, and the list ends with two NULs.
    if (!m_strFilter.IsEmpty())
    {
        const char* filter = m_strFilter;
        m_filterBuffer.assign(filter, filter + m_strFilter.GetLength());
        for (char& c : m_filterBuffer)
        {
            if (c == '|')
                c = '\0';
        }
        // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL, so the list is closed even when the
        // filter lacks its final bars.
        m_filterBuffer.push_back('\0');
        m_filterBuffer.push_back('\0');
    }

    m_ofn.lStructSize = (dwSize && dwSize <= sizeof(m_ofn)) ? dwSize : (DWORD)sizeof(m_ofn);
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : NULL;
    m_ofn.lpstrFilter = m_filterBuffer.empty() ? NULL : &m_filterBuffer[0];
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = (DWORD)sizeof(m_szFileName);
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? NULL : (const char*)m_strDefExt;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

CFileDialog::~CFileDialog()
{
}

INT_PTR CFileDialog::DoModal()
{
    // The system calls return zero for a cancel and for an error alike, so both give IDCANCEL.
    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

// Until the dialog writes a choice, the buffer holds the name given to the constructor.
CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}
