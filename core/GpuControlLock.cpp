/*
 * Keeps named lock flags, one per GPU control. CMultiGpuControlLock owns a list of heap-allocated
 * CGpuControlLock objects; Lock and IsLocked both go through FindLock, and Lock adds an entry the
 * first time an ID is used. The enable flag is only stored and returned here, so callers have to
 * ask for it themselves.
 */
#include "GpuControlLock.h"

#include "core/GpuControlLockID.h"

CGpuControlLock::CGpuControlLock(const char* lpID)
    : m_strID(lpID ? lpID : ""), m_bLocked(0)
{
}

CGpuControlLock::~CGpuControlLock()
{
}

const char* CGpuControlLock::GetID()
{
    return m_strID;
}

int CGpuControlLock::IsLocked()
{
    return m_bLocked;
}

void CGpuControlLock::Lock(int bLock)
{
    m_bLocked = bLock;
}

CMultiGpuControlLock::CMultiGpuControlLock()
    : CList<CGpuControlLock*, CGpuControlLock*>(10), m_bLockingEnabled(0)
{
}

CMultiGpuControlLock::~CMultiGpuControlLock()
{
    Reset();
}

void CMultiGpuControlLock::EnableLocking(int bEnable)
{
    // Enabling drops the existing locks just as disabling does, so each change starts with none
    // held.
    m_bLockingEnabled = bEnable;
    Reset();
}

int CMultiGpuControlLock::IsLockingEnabled()
{
    return m_bLockingEnabled;
}

CGpuControlLock* CMultiGpuControlLock::FindLock(const char* lpID)
{
    if (!lpID)
        lpID = "";
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CGpuControlLock* pLock = GetNext(pos);
        // IDs match without regard to case, and a NULL ID matches the empty one.
        if (pLock && CString(pLock->GetID()).CompareNoCase(lpID) == 0)
            return pLock;
    }
    return NULL;
}

int CMultiGpuControlLock::IsLocked(const char* lpID)
{
    CGpuControlLock* pLock = FindLock(lpID);
    // An ID never locked reads as unlocked and adds no entry.
    return pLock ? pLock->IsLocked() : 0;
}

void CMultiGpuControlLock::Lock(const char* lpID, int bLock)
{
    CGpuControlLock* pLock = FindLock(lpID);
    if (!pLock)
    {
        pLock = new CGpuControlLock(lpID);
        AddTail(pLock);
    }
    pLock->Lock(bLock);
}

void CMultiGpuControlLock::Reset()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        delete GetNext(pos);
    RemoveAll();
}

CString FormatGpuControlLockID(BYTE bBus, BYTE bDevice, BYTE bFunction, int nIndex)
{
    CString strID;
    strID.Format("%d&%d&%d&%d", (int)bBus, (int)bDevice, (int)bFunction, nIndex);
    return strID;
}
