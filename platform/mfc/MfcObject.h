// CObject: the root of the MFC subset's class tree, with MFC's five virtual slots
// (run-time class, destructor, serialisation, validity check, diagnostic dump).
#pragma once

#include <windows.h>

class CArchive;
class CDumpContext;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
};

typedef struct __POSITION {} *POSITION;

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() {}
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const;

    static CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
