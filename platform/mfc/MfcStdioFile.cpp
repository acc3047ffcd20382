/*
 * Gives access to a disk file in two layers: CFile works straight on a Win32 handle, and
 * CStdioFile puts a C runtime stream over the same handle for buffered and line-wise use.
 * OpenHandle turns the open flags into CreateFileA arguments for both. CStdioFile::Open then
 * passes the handle on to a descriptor and a stream, and from there closing the stream closes the
 * handle. Failures of Write, Flush and Close are collected in m_bError, which OpenHandle clears,
 * so a caller can check once after a series of writes.
 */
#include "MfcStdioFile.h"

#include <fcntl.h>
#include <io.h>
#include <string.h>

// Marks a closed file. It is the value CreateFileA returns on failure, so tests must compare with
// it and not with NULL.
const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace
{
const UINT kAccessMask = CFile::modeRead | CFile::modeWrite | CFile::modeReadWrite;
const UINT kShareMask = 0x0070;
}

// ---------------------------------------------------------------------------- CFile

CFile::CFile() : m_hFile(hFileNull), m_bError(FALSE)
{
}

// A failed open shows in m_hFile staying hFileNull; m_bError remains FALSE.
CFile::CFile(const char* lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bError(FALSE)
{
    // Not Open: a virtual call from the constructor would not reach a derived class.
    OpenHandle(lpszFileName, nOpenFlags);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
}

// Does not close an earlier handle, so both Open methods call Abort first. The name is stored only
// on success.
BOOL CFile::OpenHandle(const char* lpszFileName, UINT nOpenFlags)
{
    m_bError = FALSE;
    m_strFileName.Empty();
    if (!lpszFileName || !*lpszFileName)
        return FALSE;

    DWORD dwAccess;
    switch (nOpenFlags & kAccessMask)
    {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    case modeReadWrite:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return FALSE;  // modeWrite | modeReadWrite
    }

    DWORD dwShare;
    // shareCompat is treated like shareDenyNone. The deny flags are turned round: denying writers
    // means granting FILE_SHARE_READ only.
    switch (nOpenFlags & kShareMask)
    {
    case shareExclusive:
        dwShare = 0;
        break;
    case shareDenyWrite:
        dwShare = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShare = FILE_SHARE_WRITE;
        break;
    case shareCompat:
    case shareDenyNone:
        dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        return FALSE;
    }

    DWORD dwCreation;
    // With modeCreate an existing file is emptied unless modeNoTruncate is given; without it a
    // missing file is an error.
    if (nOpenFlags & modeCreate)
        dwCreation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreation = OPEN_EXISTING;

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = NULL;
    // Child processes can inherit the handle unless modeNoInherit is set.
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) ? FALSE : TRUE;

    HANDLE h = CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreation, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hFile = h;
    m_strFileName = lpszFileName;
    return TRUE;
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags)
{
    Abort();
    return OpenHandle(lpszFileName, nOpenFlags);
}

// Records a failed close in m_bError, whereas Abort ignores it. Both may be called on a closed
// file.
void CFile::Close()
{
    if (m_hFile != hFileNull)
    {
        if (!CloseHandle(m_hFile))
            m_bError = TRUE;
        m_hFile = hFileNull;
    }
    m_strFileName.Empty();
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
    {
        CloseHandle(m_hFile);
        m_hFile = hFileNull;
    }
    m_strFileName.Empty();
}

// Returns 0 at the end of the file, on an error and without a file alike, and leaves m_bError
// alone. A short count is possible.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull || !lpBuf || !nCount)
        return 0;
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        return 0;
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (!nCount)
        return;
    if (m_hFile == hFileNull || !lpBuf)
    {
        m_bError = TRUE;
        return;
    }
    DWORD dwWritten = 0;
    // A partial write counts as a failure too. Writing 0 bytes does nothing, even without a file.
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL) || dwWritten != nCount)
        m_bError = TRUE;
}

// FlushFileBuffers needs write access, so on a handle opened for reading only it fails and sets
// m_bError.
void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        m_bError = TRUE;
}

// Returns the new position, or (ULONGLONG)-1 on failure. nFrom is passed on unchanged, so its
// values have to match FILE_BEGIN, FILE_CURRENT and FILE_END.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_hFile == hFileNull || nFrom > end)
        return (ULONGLONG)-1;
    LARGE_INTEGER li, liNew;
    li.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, li, &liNew, nFrom))
        return (ULONGLONG)-1;
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    if (m_hFile == hFileNull)
        return 0;
    LARGE_INTEGER li, liNew;
    li.QuadPart = 0;
    // Moving by 0 from the current place changes nothing but reports the position.
    if (!SetFilePointerEx(m_hFile, li, &liNew, FILE_CURRENT))
        return 0;
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    if (m_hFile == hFileNull)
        return 0;
    LARGE_INTEGER li;
    if (!GetFileSizeEx(m_hFile, &li))
        return 0;
    return (ULONGLONG)li.QuadPart;
}

// Scans back to the last separator: for C:\dir\a.txt n stops at 7 and the result is a.txt. Without
// a separator the whole name is returned.
CString CFile::GetFileName() const
{
    int n = m_strFileName.GetLength();
    while (n > 0 && m_strFileName[n - 1] != '\\' && m_strFileName[n - 1] != '/' && m_strFileName[n - 1] != ':')
        n--;
    return m_strFileName.Mid(n);
}

// ---------------------------------------------------------------------------- CStdioFile

CStdioFile::CStdioFile() : m_pStream(NULL)
{
}

CStdioFile::CStdioFile(const char* lpszFileName, UINT nOpenFlags) : m_pStream(NULL)
{
    CStdioFile::Open(lpszFileName, nOpenFlags);
}

// Closing here leaves m_hFile at hFileNull, so the base destructor does not close the handle a
// second time.
CStdioFile::~CStdioFile()
{
    Abort();
}

BOOL CStdioFile::Open(const char* lpszFileName, UINT nOpenFlags)
{
    Abort();
    // The stream keeps its own buffer; no separate handle access afterwards.
    if (!OpenHandle(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary)))
        return FALSE;

    // The C runtime mode, as MFC picks it: creating truncates ("w") or appends ("a"),
    // plain writing appends, reading reads; "+" where reading and writing are both asked for.
    char szMode[4];
    // modeCreate with modeWrite in text gives "wt", and modeReadWrite alone gives "r+t". The
    // longest form, such as "w+b", fills szMode with its terminator.
    int nMode = 0;
    if (nOpenFlags & modeCreate)
        szMode[nMode++] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
    else if (nOpenFlags & modeWrite)
        szMode[nMode++] = 'a';
    else
        szMode[nMode++] = 'r';
    if ((szMode[0] == 'r' && (nOpenFlags & modeReadWrite)) || (szMode[0] != 'r' && !(nOpenFlags & modeWrite)))
        szMode[nMode++] = '+';
    bool bBinary = (nOpenFlags & typeBinary) != 0;
    szMode[nMode++] = bBinary ? 'b' : 't';
    szMode[nMode] = 0;

    int nFlags = bBinary ? _O_BINARY : _O_TEXT;
    if ((nOpenFlags & kAccessMask) == modeRead)
        nFlags |= _O_RDONLY;
    else if (szMode[0] == 'a')
        nFlags |= _O_APPEND;
    // On success the descriptor owns the handle, and m_hFile is only a copy that must not be
    // closed by itself. On failure the handle is still ours, hence CFile::Abort below.
    int fd = _open_osfhandle((intptr_t)m_hFile, nFlags);
    if (fd == -1)
    {
        CFile::Abort();
        return FALSE;
    }
    m_pStream = _fdopen(fd, szMode);
    if (!m_pStream)
    {
        _close(fd);  // closes the handle too
        // Reset by hand, since CFile::Abort would close the handle again.
        m_hFile = hFileNull;
        m_strFileName.Empty();
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::Close()
{
    if (m_pStream)
    {
        // fclose flushes and closes the handle underneath.
        if (fclose(m_pStream) != 0)
            m_bError = TRUE;
        m_pStream = NULL;
        m_hFile = hFileNull;
    }
    // With m_hFile already reset, this only clears the name.
    CFile::Close();
}

void CStdioFile::Abort()
{
    if (m_pStream)
    {
        // Buffered data is still written out here, but a failure is not recorded.
        fclose(m_pStream);
        m_pStream = NULL;
        m_hFile = hFileNull;
    }
    CFile::Abort();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_pStream || !lpBuf || !nCount)
        return 0;
    return (UINT)fread(lpBuf, 1, nCount, m_pStream);
}

// Success means the stream took the data; a disk error may show up only in Flush or Close. On a
// stream open for both directions, the C library needs a Flush or Seek between writing and
// reading.
void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (!nCount)
        return;
    if (!m_pStream || !lpBuf || fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        m_bError = TRUE;
}

void CStdioFile::Flush()
{
    if (m_pStream && fflush(m_pStream) != 0)
        m_bError = TRUE;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Indexed by nFrom, so the order must follow the values of the seek constants; the check
    // against end keeps the index in range.
    static const int kOrigin[] = { SEEK_SET, SEEK_CUR, SEEK_END };
    if (!m_pStream || nFrom > end)
        return (ULONGLONG)-1;
    if (_fseeki64(m_pStream, lOff, kOrigin[nFrom]) != 0)
        return (ULONGLONG)-1;
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    if (!m_pStream)
        return 0;
    long long pos = _ftelli64(m_pStream);
    return pos < 0 ? 0 : (ULONGLONG)pos;
}

ULONGLONG CStdioFile::GetLength() const
{
    if (!m_pStream)
        return 0;
    // Buffered writes count too.
    fflush(m_pStream);
    // Gives the size in bytes on disk, where a text-mode line end counts as two.
    return CFile::GetLength();
}

// Reads one line without its line end. An empty line gives TRUE and an empty string; FALSE means
// that no character was left or no file is open. A last line without a line feed is still
// returned.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    if (!m_pStream)
        return FALSE;
    char chunk[256];
    int n = 0;
    bool bAny = false;
    for (;;)
    {
        // Kept as int so that a 0xFF byte is not mistaken for EOF.
        int c = getc(m_pStream);
        if (c == EOF)
            break;
        bAny = true;
        if (c == '\n')
            break;
        chunk[n++] = (char)c;
        // Full chunks are moved out at once, so line length is not limited by the buffer: 300
        // characters go over as 256 and then 44.
        if (n == (int)sizeof(chunk))
        {
            rString.Append(chunk, n);
            n = 0;
        }
    }
    rString.Append(chunk, n);
    // Binary mode (or a stray CR before the LF in text mode) leaves the CR of "\r\n".
    int len = rString.GetLength();
    if (len && rString[len - 1] == '\r')
        rString.Delete(len - 1);
    return bAny ? TRUE : FALSE;
}

// Unlike the CString form, this keeps the line feed. nMax includes the terminator, so 10 reads at
// most 9 characters, and a longer line continues in the next call.
char* CStdioFile::ReadString(char* lpsz, UINT nMax)
{
    if (!m_pStream || !lpsz || !nMax)
        return NULL;
    // fgets takes an int, and a larger value would turn negative.
    if (nMax > 0x7FFFFFFF)
        nMax = 0x7FFFFFFF;
    return fgets(lpsz, (int)nMax, m_pStream);
}

// Adds no line end of its own. NULL is ignored without setting m_bError.
void CStdioFile::WriteString(const char* lpsz)
{
    if (!lpsz)
        return;
    if (!m_pStream || fputs(lpsz, m_pStream) < 0)
        m_bError = TRUE;
}
