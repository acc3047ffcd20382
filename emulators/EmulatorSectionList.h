// The lists of emulated objects that the emulators read from their description files -
// one object per numbered section, or one I2C device per register dump - and the
// lookups and single-byte transfers on the I2C device lists.
#pragma once

#include <windows.h>

#include "Mfc.h"
#include "emulators/EmulatorDescriptionFile.h"

// Deletes every object of the list and empties it.
template <class TObject>
void DeleteSectionObjects(CList<TObject*, TObject*>& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// Reads sections 0, 1, ... of the file into new objects from create () appended to the
// list, until a section does not load or nMaxSections are read. Answers whether the list
// holds any.
template <class TObject, class TCreate>
int LoadSectionObjects(CList<TObject*, TObject*>& list, const CEmulatorDescriptionFile& file, int nMaxSections,
                       TCreate create)
{
    for (int nSection = 0; nSection < nMaxSections; nSection++)
    {
        TObject* pObject = create();
        if (!pObject->Init(file, nSection))
        {
            delete pObject;
            break;
        }
        list.AddTail(pObject);
    }
    return !list.IsEmpty();
}

// The same for objects made by their default constructor.
template <class TObject>
int LoadSectionObjects(CList<TObject*, TObject*>& list, const CEmulatorDescriptionFile& file, int nMaxSections)
{
    return LoadSectionObjects(list, file, nMaxSections, [] { return new TObject; });
}

// Reads the register dumps of GPU section nGpu for every address below dwAddressCount on
// every bus below dwBusCount, appending a new device for each dump that loads, in the
// order of bus, then address. Only the dump sections the file holds are tried.
template <class TDevice>
void LoadI2CDeviceObjects(CList<TDevice*, TDevice*>& list, const CEmulatorDescriptionFile& file, int nGpu,
                          DWORD dwBusCount, DWORD dwAddressCount)
{
    for (const CEmulatorDescriptionFile::I2C_DUMP& dump : file.FindI2CDumps(nGpu, dwBusCount, dwAddressCount))
    {
        TDevice* pDevice = new TDevice;
        if (pDevice->Init(file, nGpu, (int)dump.dwBus, dump.dwAddress))
            list.AddTail(pDevice);
        else
            delete pDevice;
    }
}

// The device of the list at this bus and address; nullptr when none.
template <class TDevice>
TDevice* FindI2CDeviceObject(CList<TDevice*, TDevice*>& list, DWORD dwBus, DWORD dwAddress)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        TDevice* pDevice = list.GetNext(pos);
        if (pDevice->GetBus() == dwBus && pDevice->GetDev() == dwAddress)
            return pDevice;
    }
    return nullptr;
}

// The emulated single-byte transfers: one register of the file of the device at this
// bus and address is read into pData[0], or written from it. 0 without data or without a
// device there.
template <class TDevice>
TDevice* FindI2CTransferDevice(CList<TDevice*, TDevice*>& list, BYTE bus, BYTE address, const BYTE* pData,
                               DWORD dwLength)
{
    return pData && dwLength ? FindI2CDeviceObject(list, bus, address) : nullptr;
}

template <class TDevice>
int ReadI2CDeviceByte(CList<TDevice*, TDevice*>& list, BYTE bus, BYTE address, BYTE reg, BYTE* pData,
                      DWORD dwLength)
{
    TDevice* pDevice = FindI2CTransferDevice(list, bus, address, pData, dwLength);
    if (!pDevice)
        return 0;
    pData[0] = pDevice->GetData(reg);
    return 1;
}

template <class TDevice>
int WriteI2CDeviceByte(CList<TDevice*, TDevice*>& list, BYTE bus, BYTE address, BYTE reg, const BYTE* pData,
                       DWORD dwLength)
{
    TDevice* pDevice = FindI2CTransferDevice(list, bus, address, pData, dwLength);
    if (!pDevice)
        return 0;
    pDevice->SetData(reg, pData[0]);
    return 1;
}
