/*
 * Splits a detection filter into its bus and address parts and tests single buses and addresses
 * against them, leaving the list syntax to CTextFile.
 */
#include "chips/I2CDetectionFilter.h"

#include "TextFile.h"

void SplitI2CDetectionFilter(const char* pszFilter, CString& strBusFilter, CString& strAddressFilter)
{
    CStringLite strField0;
    CStringLite strField1;
    CTextFile::GetParam(0, pszFilter, strField0, ":", 1);
    CTextFile::GetParam(1, pszFilter, strField1, ":", 1);

    if (strField1.IsEmpty())
    {
        // Addresses only.
        strBusFilter = "";
        strAddressFilter = strField0.GetText();
    }
    else
    {
        strBusFilter = strField0.GetText();
        strAddressFilter = strField1.GetText();
    }
}

int IsI2CBusAllowed(DWORD dwBus, const CString& strBusFilter)
{
    return strBusFilter.IsEmpty() || CTextFile::IsInRange(dwBus, strBusFilter);
}

// Unlike the bus test, this one has no shortcut for an empty part; IsInRange alone decides.
int IsI2CAddressAllowed(DWORD dwAddress, const CString& strAddressFilter)
{
    return CTextFile::IsInRange(dwAddress, strAddressFilter);
}
