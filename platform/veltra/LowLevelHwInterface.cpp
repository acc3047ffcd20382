// CLowLevelHwInterface: a GPU's low-level hardware interface, and its vendor part.
#include "LowLevelHwInterface.h"

#include "VeltraTestState.h"

namespace
{
// Serves one GPU's readings, registers, core voltage and I2C transfers out of the shared test
// state. Init binds the object to an adapter number; TestAdapter hands that number, or 0xFFFFFFFF
// before a successful Init, to the helpers here, which look the adapter's entry up afresh on each
// call. A lookup that finds nothing ends in a neutral result such as 0 or a write without effect,
// so a getter needs no check of its own. Values a test changes later therefore show up in the next
// reading. The vendor part is the one object built on demand and owned here.
CVeltraTestState::HwInterface* Entry(DWORD dwTestAdapter)
{
    if (dwTestAdapter == 0xFFFFFFFF || !VeltraTestModeOn())
        return nullptr;
    return VeltraTestState().FindHwInterface(dwTestAdapter);
}

DWORD ReadRegister(DWORD dwTestAdapter, DWORD dwReg, DWORD dwSize)
{
    CVeltraTestState::HwInterface* pEntry = Entry(dwTestAdapter);
    return pEntry ? pEntry->ReadRegisters(dwReg, dwSize) : 0;
}

// One field of what the test programmed for the adapter, 0 where no adapter answers.
template <class T>
T DescField(DWORD dwTestAdapter, T VELTRA_TEST_HW_INTERFACE::*field)
{
    CVeltraTestState::HwInterface* pEntry = Entry(dwTestAdapter);
    // The member pointer selects the field, so one template serves DWORD, LONG and int fields
    // alike, and the missing-entry case is handled in one place.
    return pEntry ? pEntry->desc.*field : 0;
}

// The same for its voltage controller.
template <class T>
T VddcField(DWORD dwTestAdapter, T VELTRA_TEST_VDDC::*field)
{
    CVeltraTestState::HwInterface* pEntry = Entry(dwTestAdapter);
    return pEntry ? pEntry->desc.vddc.*field : 0;
}

// Applies change to the adapter's voltage controller; nothing where no adapter answers.
template <class Change>
void ChangeVddc(DWORD dwTestAdapter, Change change)
{
    CVeltraTestState::HwInterface* pEntry = Entry(dwTestAdapter);
    if (pEntry)
        change(pEntry->desc.vddc);
}

// Stores the value first and then logs it with its adapter, register and size. Without an adapter
// entry it returns early, so the log holds just the writes that reached one.
void WriteRegister(DWORD dwTestAdapter, DWORD dwReg, DWORD dwValue, DWORD dwSize)
{
    CVeltraTestState::HwInterface* pEntry = Entry(dwTestAdapter);
    if (!pEntry)
        return;
    pEntry->StoreRegisters(dwReg, dwValue, dwSize);
    VELTRA_TEST_REGISTER_WRITE write = {dwTestAdapter, dwReg, dwSize, dwValue};
    VeltraTestState().registerWrites.push_back(write);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// CVendorDependentInterface

CVendorDependentInterface::CVendorDependentInterface(CAbstractDeviceSensor* pSensor)
    : m_pSensor(pSensor)
{
}

// Leaves the sensor object alone, since this part merely borrows it.
CVendorDependentInterface::~CVendorDependentInterface()
{
}

CAbstractDeviceSensor* CVendorDependentInterface::GetSensor() const
{
    return m_pSensor;
}

// ---------------------------------------------------------------------------------------
// CLowLevelHwInterface

CLowLevelHwInterface::CLowLevelHwInterface()
    : m_bInitialized(0), m_dwTestAdapter(0xFFFFFFFF), m_pVendorInterface(nullptr)
{
}

CLowLevelHwInterface::~CLowLevelHwInterface()
{
    // A virtual call in a destructor runs this class's own Uninit and not an override, so a
    // derived class has to release its own resources in its own destructor.
    Uninit();
}

int CLowLevelHwInterface::Init()
{
    // Dropping the old binding first means that a repeated Init which fails leaves the object
    // uninitialised instead of still serving the former adapter.
    Uninit();
    // The GPU is reached through the kernel driver only, which exists in the test mode
    // alone; there an adapter answers what the test programmed for it.
    DWORD dwAdapter = DDM_GetTestAdapter();
    CVeltraTestState::HwInterface* pEntry = Entry(dwAdapter);
    // Finding an entry is not enough: SetHwRegister can create one too, but SetHwInterface is what
    // sets bConfigured.
    if (!pEntry || !pEntry->bConfigured)
        return -1;
    // A programmed -3 is returned here with nothing bound, while 0 or 1 goes on to bind the
    // adapter and is then returned unchanged.
    if (pEntry->desc.nInitResult < 0)
        return pEntry->desc.nInitResult;
    m_bInitialized = 1;
    m_dwTestAdapter = dwAdapter;
    return pEntry->desc.nInitResult;
}

void CLowLevelHwInterface::Uninit()
{
    // Deleting a null pointer does nothing and the pointer is cleared next, so Uninit may run
    // before Init or several times in a row.
    delete m_pVendorInterface;
    m_pVendorInterface = nullptr;
    m_bInitialized = 0;
    m_dwTestAdapter = 0xFFFFFFFF;
}

int CLowLevelHwInterface::IsInitialized() const
{
    return m_bInitialized;
}

DWORD CLowLevelHwInterface::TestAdapter() const
{
    return m_bInitialized ? m_dwTestAdapter : 0xFFFFFFFF;
}

DWORD CLowLevelHwInterface::GetInterfaceCaps()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwCaps);
}

DWORD CLowLevelHwInterface::GetCoreClk()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwCoreClk);
}

DWORD CLowLevelHwInterface::GetMemClk()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwMemClk);
}

DWORD CLowLevelHwInterface::GetShaderClk()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwShaderClk);
}

DWORD CLowLevelHwInterface::GetGPUUsage()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwGPUUsage);
}

DWORD CLowLevelHwInterface::GetFBUsage()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwFBUsage);
}

DWORD CLowLevelHwInterface::GetGPUPower()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwGPUPower);
}

DWORD CLowLevelHwInterface::GetMemAmount()
{
    return DescField(TestAdapter(), &VELTRA_TEST_HW_INTERFACE::dwMemAmount);
}

CStringLite CLowLevelHwInterface::GetCoreFamilyAliasStr()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    // The flag decides, not the text: an alias programmed as "" is answered as empty, while an
    // adapter without one falls through to the display device manager's alias.
    if (p && p->bHasAlias)
        return CStringLite(p->strCoreFamilyAlias.c_str());
    return CStringLite(DDM_GetCoreFamilyAliasStr());
}

CVendorDependentInterface* CLowLevelHwInterface::GetVendorDependentInterface()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    CAbstractDeviceSensor* pSensor = p ? p->desc.pSensor : nullptr;
    // The answer is null without a sensor, but a part built earlier stays allocated until Uninit
    // or until a different sensor turns up.
    if (!pSensor)
        return nullptr;
    // The part is reused while the sensor stays the same, so repeated calls give the same pointer.
    // A different sensor or Uninit deletes it, so callers must not keep the pointer beyond either.
    if (!m_pVendorInterface || m_pVendorInterface->GetSensor() != pSensor)
    {
        delete m_pVendorInterface;
        m_pVendorInterface = new CVendorDependentInterface(pSensor);
    }
    return m_pVendorInterface;
}

BYTE CLowLevelHwInterface::ReadRegisterUchar(DWORD dwReg)
{
    return (BYTE)ReadRegister(TestAdapter(), dwReg, 1);
}

WORD CLowLevelHwInterface::ReadRegisterUshort(DWORD dwReg)
{
    return (WORD)ReadRegister(TestAdapter(), dwReg, 2);
}

DWORD CLowLevelHwInterface::ReadRegisterUlong(DWORD dwReg)
{
    return ReadRegister(TestAdapter(), dwReg, 4);
}

void CLowLevelHwInterface::WriteRegisterUchar(DWORD dwReg, BYTE byValue)
{
    // The unsigned byte widens without sign extension, so 0xFF is passed on and logged as
    // 0x000000FF with size 1.
    WriteRegister(TestAdapter(), dwReg, byValue, 1);
}

void CLowLevelHwInterface::WriteRegisterUshort(DWORD dwReg, WORD wValue)
{
    WriteRegister(TestAdapter(), dwReg, wValue, 2);
}

void CLowLevelHwInterface::WriteRegisterUlong(DWORD dwReg, DWORD dwValue)
{
    WriteRegister(TestAdapter(), dwReg, dwValue, 4);
}

DWORD CLowLevelHwInterface::VDDC_GetVoltageMin()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::dwVoltageMin);
}

DWORD CLowLevelHwInterface::VDDC_GetVoltageMax()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::dwVoltageMax);
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoostMin()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::nVoltageBoostMin);
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoostMax()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::nVoltageBoostMax);
}

int CLowLevelHwInterface::VDDC_IsVoltageControlSupported()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::bVoltageControlSupported);
}

DWORD CLowLevelHwInterface::VDDC_GetVoltage()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::dwVoltage);
}

DWORD CLowLevelHwInterface::VDDC_GetDefaultVoltage()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::dwDefaultVoltage);
}

// Takes the voltage as given. Neither the minimum and maximum nor the support flag is consulted
// here, so checking them is up to the caller.
void CLowLevelHwInterface::VDDC_SetVoltage(DWORD dwVoltage)
{
    ChangeVddc(TestAdapter(), [&](VELTRA_TEST_VDDC& vddc) {
        vddc.dwVoltage = dwVoltage;
        // Counts calls and not changes: setting the same voltage twice adds 2.
        vddc.dwSetVoltageCount++;
    });
}

int CLowLevelHwInterface::VDDC_IsVoltageBoostControlSupported()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::bVoltageBoostControlSupported);
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoost()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::nVoltageBoost);
}

LONG CLowLevelHwInterface::VDDC_GetDefaultVoltageBoost()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::nDefaultVoltageBoost);
}

void CLowLevelHwInterface::VDDC_SetVoltageBoost(LONG nVoltageBoost)
{
    ChangeVddc(TestAdapter(), [&](VELTRA_TEST_VDDC& vddc) {
        vddc.nVoltageBoost = nVoltageBoost;
        vddc.dwSetVoltageBoostCount++;
    });
}

int CLowLevelHwInterface::VDDC_IsVoltageReportingSupported()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::bVoltageReportingSupported);
}

// Reads a field of its own that VDDC_SetVoltage leaves alone. After setting 1100, VDDC_GetVoltage
// answers 1100 while this reading still gives what the test programmed.
DWORD CLowLevelHwInterface::VDDC_GetCurrentVoltage()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::dwCurrentVoltage);
}

int CLowLevelHwInterface::VDDC_IsRestoreDefaultsSupported()
{
    return VddcField(TestAdapter(), &VELTRA_TEST_VDDC::bRestoreDefaultsSupported);
}

void CLowLevelHwInterface::VDDC_RestoreDefaults()
{
    ChangeVddc(TestAdapter(), [&](VELTRA_TEST_VDDC& vddc) {
        // Voltage and offset go back together, and the call raises its own counter, so a restore
        // can be told apart from two set calls.
        vddc.dwVoltage = vddc.dwDefaultVoltage;
        vddc.nVoltageBoost = vddc.nDefaultVoltageBoost;
        vddc.dwRestoreDefaultsCount++;
    });
}

DWORD CLowLevelHwInterface::I2CGetReadSpeed()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    // A programmed speed of 0 counts as not chosen, so it falls back to the base class's 100 just
    // as a missing entry does; 400 is answered as 400.
    return p && p->desc.dwI2CReadSpeed ? p->desc.dwI2CReadSpeed : CI2CInterface::I2CGetReadSpeed();
}

DWORD CLowLevelHwInterface::I2CGetBusNum()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    // With a count of 0, a caller that loops over the bus numbers has nothing to visit.
    return p && p->desc.pI2C ? p->desc.pI2C->GetBusCount() : 0;
}

int CLowLevelHwInterface::I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                                  DWORD /*dwSpeed*/, DWORD dwBus)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    // The bus number moves to the front in this call and the speed is not passed on. Without an
    // I2C object the result is 0, meaning failure, and the buffer stays untouched.
    return p && p->desc.pI2C ? p->desc.pI2C->Read(dwBus, byAddress, byReg, pBuffer, dwLength) : 0;
}

int CLowLevelHwInterface::I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                                   DWORD /*dwSpeed*/, DWORD dwBus)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p && p->desc.pI2C ? p->desc.pI2C->Write(dwBus, byAddress, byReg, pBuffer, dwLength) : 0;
}
