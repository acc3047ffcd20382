// CFileDialog: MFC's common file open / save dialog over GetOpenFileNameA and
// GetSaveFileNameA. The filter is MFC's "Text|pattern|...||" form.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "MfcObject.h"
#include "MfcString.h"

#include <vector>

class CWnd;

class CFileDialog : public CObject
{
public:
    // dwSize 0 takes the size of OPENFILENAMEA; the Vista style is recorded only (the
    // dialog is the system's explorer-style one either way).
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = NULL, const char* lpszFileName = NULL,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = NULL,
                CWnd* pParentWnd = NULL, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    // IDOK when the user chose a file, else IDCANCEL.
    virtual INT_PTR DoModal();

    // The chosen path ("" before a choice).
    CString GetPathName() const;

    BOOL IsOpenFileDialog() const { return m_bOpenFileDialog; }
    BOOL IsVistaStyle() const { return m_bVistaStyle; }
    // The filter as given to the constructor.
    const CString& GetFilter() const { return m_strFilter; }
    const CString& GetDefExt() const { return m_strDefExt; }

    OPENFILENAMEA m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bVistaStyle;
    CString m_strDefExt;
    CString m_strFilter;
    // The filter with '|' turned into the NUL separators the system expects.
    std::vector<char> m_filterBuffer;
    char m_szFileName[MAX_PATH];

private:
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
};
