// CFile and CStdioFile: MFC's file classes over Win32 file handles.
//
// CFile is binary and unbuffered; CStdioFile is a buffered C runtime stream opened on
// such a handle, in text mode unless typeBinary is given (text mode reads "\r\n" as "\n"
// and writes "\n" as "\r\n").
//
// The library throws nothing, so where MFC would throw a CFileException these classes
// record the failure instead: Open returns FALSE, Read returns 0, and a failed Write,
// WriteString, Flush or Close sets an error flag that stays set until ClearError or the
// next Open. Callers that write check HasError() after their last write (or after Close).
#pragma once

#include <windows.h>
#include <stdio.h>

#include "MfcObject.h"
#include "MfcString.h"

class CFile : public CObject
{
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };

    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    static const HANDLE hFileNull;

    CFile();
    // Opens lpszFileName at once; check m_hFile (hFileNull = failed).
    CFile(const char* lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // Opens (closing whatever was open first). FALSE on failure or on contradictory flags
    // (modeWrite together with modeReadWrite).
    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags);
    virtual void Close();
    // Closes without reporting anything; safe to call at any time.
    virtual void Abort();

    // Reads up to nCount bytes; the count read, 0 at the end of the file or on failure.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes nCount bytes; a short or failed write sets the error flag.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();

    // The new position from the start, or (ULONGLONG)-1 on failure.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    // The file's size in bytes (0 when nothing is open).
    virtual ULONGLONG GetLength() const;

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    const CString& GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    BOOL HasError() const { return m_bError; }
    void ClearError() { m_bError = FALSE; }

    HANDLE m_hFile;

protected:
    // Opens the Win32 handle; FALSE on failure.
    BOOL OpenHandle(const char* lpszFileName, UINT nOpenFlags);

    CString m_strFileName;
    BOOL m_bError;
};

class CStdioFile : public CFile
{
public:
    CStdioFile();
    CStdioFile(const char* lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(const char* lpszFileName, UINT nOpenFlags) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;

    // Reads the next line without its line end ("\r\n" or "\n"); FALSE at the end of the
    // file (when no character is left) or when nothing is open.
    BOOL ReadString(CString& rString);
    // MFC's buffer form: at most nMax - 1 characters, stopping after a "\n", which is
    // kept; the result is lpsz, or NULL at the end of the file.
    char* ReadString(char* lpsz, UINT nMax);
    // Writes the text as it is (text mode turns each "\n" into "\r\n").
    void WriteString(const char* lpsz);

    FILE* m_pStream;
};
