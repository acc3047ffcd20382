// The programmable test mode of the hardware-access library stand-in.
#include "VeltraTestMode.h"

#include "VeltraDriver.h"
#include "VeltraTestState.h"

namespace
{
// Lets a test program the shared state that the driver, PCI, hardware interface and system folder
// code answer from, and read back what that code wrote. Setters fill tables keyed by processor,
// PCI location or adapter number, and the write logs collect register, MSR and PCI writes in call
// order. A test normally calls Reset, programs its values and calls Enable; programming works
// while the mode is off as well. The driver object lives outside this state, so Reset and Enable
// unload it separately.
const DWORD kPciConfigDwords = 0x1000 / 4;

// Turns null into "", because assigning a null pointer to a std::string is undefined behaviour.
const char* Text(const char* psz)
{
    return psz ? psz : "";
}

bool ValidPciOffset(DWORD dwOffset)
{
    return dwOffset < 0x1000 && (dwOffset & 3) == 0;
}

std::vector<DWORD>& PciDevice(DWORD dwBus, DWORD dwDevFn)
{
    std::vector<DWORD>& config = VeltraTestState().pciDevices[std::make_pair(dwBus, dwDevFn)];
    // A table just inserted by operator[] is empty and gets 0x1000 / 4 = 1024 zero entries. A full
    // one keeps its values, so adding a device twice does not wipe it.
    if (config.size() != kPciConfigDwords)
        config.assign(kPciConfigDwords, 0);
    return config;
}

// Entry dwIndex of a write log into *pWrite: 1, or 0 for no such entry or no pointer.
template <class Write>
int CopyLogEntry(const std::vector<Write>& log, DWORD dwIndex, Write* pWrite)
{
    if (!pWrite || dwIndex >= log.size())
        return 0;
    *pWrite = log[dwIndex];
    return 1;
}
}  // namespace

// The adapter number starts at 0xFFFFFFFF, the mark for no test adapter, because 0 is a valid
// index.
CDisplayAdapterInfo::CDisplayAdapterInfo()
    : bHasLocation(0),
      location(),
      dwVendorID(0),
      dwDeviceID(0),
      dwSubsysID(0),
      dwRevision(0),
      dwStateFlags(0),
      dwTestAdapter(0xFFFFFFFF)
{
}

CVeltraTestState::CVeltraTestState()
{
    Reset();
}

// Also serves the constructor, so the defaults stand in one place. A field added to the state must
// be set here too, or its value carries over from one test to the next.
void CVeltraTestState::Reset()
{
    bEnabled = false;
    strSystemFolder.clear();
    adapters.clear();
    nManagerInitResult = 0;
    // Load therefore fails until the test programs a result, even with the mode on.
    nDriverLoadResult = -1;
    bHasDriverName = false;
    strDriverName.clear();
    bDriverVersionCorrect = 1;
    dwDriverLoadCount = 0;
    msrs.clear();
    dwCurrentCpu = 0xFFFFFFFF;
    msrWrites.clear();
    pciDevices.clear();
    bPciAvailable = true;
    pciWrites.clear();
    hwInterfaces.clear();
    registerWrites.clear();
}

CVeltraTestState::HwInterface* CVeltraTestState::FindHwInterface(DWORD dwAdapter)
{
    // Uses find and not operator[], so asking about an unknown adapter does not create an entry.
    auto it = hwInterfaces.find(dwAdapter);
    return it == hwInterfaces.end() ? nullptr : &it->second;
}

CVeltraTestState& VeltraTestState()
{
    // A function-local static is built on first use, so the state is ready even when a static
    // initialiser in another source file asks for it.
    static CVeltraTestState state;
    return state;
}

bool VeltraTestModeOn()
{
    return VeltraTestState().bEnabled;
}

// Puts the driver object back too, since it keeps its handle and legacy flag itself. The test mode
// is off afterwards and must be enabled again.
void CVeltraTestMode::Reset()
{
    g_driver.Unload();
    g_driver.SetLegacy(0);
    VeltraTestState().Reset();
}

// Switching off keeps the programmed tables and logs. They answer again once the mode is back on,
// but the driver has to be loaded anew.
void CVeltraTestMode::Enable(int bEnable)
{
    if (!bEnable && VeltraTestState().bEnabled)
        g_driver.Unload();  // a test driver handle must not survive into the real mode
    VeltraTestState().bEnabled = bEnable != 0;
}

int CVeltraTestMode::IsEnabled()
{
    return VeltraTestState().bEnabled ? 1 : 0;
}

DWORD CVeltraTestMode::AddAdapter(const VELTRA_TEST_ADAPTER& adapter)
{
    CVeltraTestState& state = VeltraTestState();
    CDisplayAdapterInfo info;
    info.bHasLocation = adapter.bHasLocation ? 1 : 0;
    info.location.dwBus = adapter.dwBus;
    info.location.dwDevFn = adapter.dwDevFn;
    info.dwVendorID = adapter.dwVendorID;
    info.dwDeviceID = adapter.dwDeviceID;
    info.dwSubsysID = adapter.dwSubsysID;
    info.dwRevision = adapter.dwRevision;
    info.dwStateFlags = adapter.dwStateFlags;
    info.strDeviceString = Text(adapter.pszDeviceString);
    info.strDeviceName = Text(adapter.pszDeviceName);
    info.strDeviceKey = Text(adapter.pszDeviceKey);
    info.strDriverKey = Text(adapter.pszDriverKey);
    info.strDriverVersion = Text(adapter.pszDriverVersion);
    info.strDriverFamily = Text(adapter.pszDriverFamily);
    info.strCoreFamily = Text(adapter.pszCoreFamily);
    info.strCoreFamilyAlias = Text(adapter.pszCoreFamilyAlias);
    // Taken before push_back, so the number is the new entry's own index: 0 for the first adapter,
    // 1 for the second.
    info.dwTestAdapter = (DWORD)state.adapters.size();
    state.adapters.push_back(info);
    return info.dwTestAdapter;
}

DWORD CVeltraTestMode::GetAdapterCount()
{
    return (DWORD)VeltraTestState().adapters.size();
}

// Numbering starts again at 0 afterwards. Hardware interfaces are stored separately by adapter
// number and stay, so a new adapter 0 meets the interface programmed for the old one.
void CVeltraTestMode::RemoveAllAdapters()
{
    VeltraTestState().adapters.clear();
}

void CVeltraTestMode::SetDisplayDeviceManagerInitResult(int nResult)
{
    VeltraTestState().nManagerInitResult = nResult;
}

void CVeltraTestMode::SetDriverLoadResult(int nResult)
{
    VeltraTestState().nDriverLoadResult = nResult;
}

void CVeltraTestMode::SetDriverName(const char* pszName)
{
    CVeltraTestState& state = VeltraTestState();
    // Keeps null and "" apart: null brings back the built-in name, while "" makes GetName answer
    // an empty one.
    state.bHasDriverName = pszName != nullptr;
    state.strDriverName = Text(pszName);
}

void CVeltraTestMode::SetDriverVersionCorrect(int bCorrect)
{
    VeltraTestState().bDriverVersionCorrect = bCorrect;
}

DWORD CVeltraTestMode::GetDriverLoadCount()
{
    return VeltraTestState().dwDriverLoadCount;
}

void CVeltraTestMode::SetMSR(DWORD dwCpu, DWORD dwIndex, DWORD dwHigh, DWORD dwLow)
{
    // Creates the register when it is missing. An existing one keeps its failure flags, as just
    // the two value halves are written.
    CVeltraTestState::Msr& msr = VeltraTestState().msrs[std::make_pair(dwCpu, dwIndex)];
    msr.dwHigh = dwHigh;
    msr.dwLow = dwLow;
}

// Creates the register when it is missing, even if both flags are 0; RemoveMSR is the way to make
// it absent.
void CVeltraTestMode::SetMSRFailure(DWORD dwCpu, DWORD dwIndex, int bReadFails, int bWriteFails)
{
    CVeltraTestState::Msr& msr = VeltraTestState().msrs[std::make_pair(dwCpu, dwIndex)];
    msr.bReadFails = bReadFails != 0;
    msr.bWriteFails = bWriteFails != 0;
}

void CVeltraTestMode::RemoveMSR(DWORD dwCpu, DWORD dwIndex)
{
    VeltraTestState().msrs.erase(std::make_pair(dwCpu, dwIndex));
}

// Looks straight into the table, past the failure flags and the driver's load state, so a test can
// check what a WriteMSR left behind. Either output pointer may be null.
int CVeltraTestMode::GetMSR(DWORD dwCpu, DWORD dwIndex, DWORD* pHigh, DWORD* pLow)
{
    CVeltraTestState& state = VeltraTestState();
    auto it = state.msrs.find(std::make_pair(dwCpu, dwIndex));
    if (it == state.msrs.end())
        return 0;
    if (pHigh)
        *pHigh = it->second.dwHigh;
    if (pLow)
        *pLow = it->second.dwLow;
    return 1;
}

void CVeltraTestMode::SetCurrentCpu(DWORD dwCpu)
{
    VeltraTestState().dwCurrentCpu = dwCpu;
}

DWORD CVeltraTestMode::GetMSRWriteCount()
{
    return (DWORD)VeltraTestState().msrWrites.size();
}

int CVeltraTestMode::GetMSRWrite(DWORD dwIndex, VELTRA_TEST_MSR_WRITE* pWrite)
{
    return CopyLogEntry(VeltraTestState().msrWrites, dwIndex, pWrite);
}

void CVeltraTestMode::ClearMSRWriteLog()
{
    VeltraTestState().msrWrites.clear();
}

void CVeltraTestMode::AddPCIDevice(DWORD dwBus, DWORD dwDevFn)
{
    PciDevice(dwBus, dwDevFn);
}

void CVeltraTestMode::SetPCIConfigDWORD(DWORD dwBus, DWORD dwDevFn, DWORD dwOffset,
                                        DWORD dwValue)
{
    // The device is created before the offset is checked, so an invalid offset still adds the
    // device but stores nothing.
    std::vector<DWORD>& config = PciDevice(dwBus, dwDevFn);
    if (ValidPciOffset(dwOffset))
        config[dwOffset / 4] = dwValue;
}

DWORD CVeltraTestMode::GetPCIConfigDWORD(DWORD dwBus, DWORD dwDevFn, DWORD dwOffset)
{
    CVeltraTestState& state = VeltraTestState();
    auto it = state.pciDevices.find(std::make_pair(dwBus, dwDevFn));
    if (it == state.pciDevices.end() || !ValidPciOffset(dwOffset))
        return 0xFFFFFFFF;
    // The index stays inside the table: the highest valid offset, 0xFFC, gives 1023 of 1024
    // entries.
    return it->second[dwOffset / 4];
}

void CVeltraTestMode::RemovePCIDevice(DWORD dwBus, DWORD dwDevFn)
{
    VeltraTestState().pciDevices.erase(std::make_pair(dwBus, dwDevFn));
}

void CVeltraTestMode::SetPCIAvailable(int bAvailable)
{
    VeltraTestState().bPciAvailable = bAvailable != 0;
}

DWORD CVeltraTestMode::GetPCIWriteCount()
{
    return (DWORD)VeltraTestState().pciWrites.size();
}

int CVeltraTestMode::GetPCIWrite(DWORD dwIndex, VELTRA_TEST_PCI_WRITE* pWrite)
{
    return CopyLogEntry(VeltraTestState().pciWrites, dwIndex, pWrite);
}

void CVeltraTestMode::ClearPCIWriteLog()
{
    VeltraTestState().pciWrites.clear();
}

void CVeltraTestMode::SetHwInterface(DWORD dwAdapter, const VELTRA_TEST_HW_INTERFACE& hw)
{
    CVeltraTestState::HwInterface& entry = VeltraTestState().hwInterfaces[dwAdapter];
    entry.bConfigured = true;
    // Replaces the whole description, so the voltage call counters also restart from the values in
    // hw.
    entry.desc = hw;
    entry.bHasAlias = hw.pszCoreFamilyAlias != nullptr;
    entry.strCoreFamilyAlias = Text(hw.pszCoreFamilyAlias);
    entry.desc.pszCoreFamilyAlias = nullptr;  // the copy above is what counts
}

int CVeltraTestMode::GetHwInterface(DWORD dwAdapter, VELTRA_TEST_HW_INTERFACE* pHw)
{
    CVeltraTestState::HwInterface* pEntry = VeltraTestState().FindHwInterface(dwAdapter);
    if (!pEntry || !pEntry->bConfigured || !pHw)
        return 0;
    *pHw = pEntry->desc;
    // Points into the stored string, so the caller must copy the text before the interface is set
    // again, removed or reset.
    pHw->pszCoreFamilyAlias = pEntry->bHasAlias ? pEntry->strCoreFamilyAlias.c_str() : nullptr;
    return 1;
}

void CVeltraTestMode::RemoveHwInterface(DWORD dwAdapter)
{
    VeltraTestState().hwInterfaces.erase(dwAdapter);  // with its registers
}

void CVeltraTestMode::SetHwRegister(DWORD dwAdapter, DWORD dwReg, DWORD dwValue, DWORD dwSize)
{
    // Adds no record to the write log. It may create the entry but does not mark it configured, so
    // Init still needs SetHwInterface.
    VeltraTestState().hwInterfaces[dwAdapter].StoreRegisters(dwReg, dwValue, dwSize);
}

DWORD CVeltraTestMode::GetHwRegister(DWORD dwAdapter, DWORD dwReg, DWORD dwSize)
{
    CVeltraTestState::HwInterface* pEntry = VeltraTestState().FindHwInterface(dwAdapter);
    return pEntry ? pEntry->ReadRegisters(dwReg, dwSize) : 0;
}

DWORD CVeltraTestMode::GetRegisterWriteCount()
{
    return (DWORD)VeltraTestState().registerWrites.size();
}

int CVeltraTestMode::GetRegisterWrite(DWORD dwIndex, VELTRA_TEST_REGISTER_WRITE* pWrite)
{
    return CopyLogEntry(VeltraTestState().registerWrites, dwIndex, pWrite);
}

void CVeltraTestMode::ClearRegisterWriteLog()
{
    VeltraTestState().registerWrites.clear();
}

void CVeltraTestMode::SetSystemFolder(const char* pszFolder)
{
    // A null or empty folder ends the redirection, and GetSystemFilePath asks Windows again.
    VeltraTestState().strSystemFolder = Text(pszFolder);
}
