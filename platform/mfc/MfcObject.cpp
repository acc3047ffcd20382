/*
 * Defines the root class's run-time record and its do-nothing serialisation and dump defaults.
 */
#include "MfcObject.h"

CRuntimeClass CObject::classCObject = { "CObject", sizeof(CObject), 0xFFFF };

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&)
{
}

void CObject::Dump(CDumpContext&) const
{
}
