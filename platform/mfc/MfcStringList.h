// CStringList: MFC's list of CString, a CList whose elements are passed as text.
#pragma once

#include "MfcList.h"
#include "MfcString.h"

class CStringList : public CList<CString, const char*>
{
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const char*>(nBlockSize) {}
};
