// CLowLevelHwInterface: a GPU's low-level hardware interface, and its vendor part.
#include "LowLevelHwInterface.h"

#include "VeltraTestState.h"

namespace
{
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
    Uninit();
}

int CLowLevelHwInterface::Init()
{
    Uninit();
    // The GPU is reached through the kernel driver only, which exists in the test mode
    // alone; there an adapter answers what the test programmed for it.
    DWORD dwAdapter = DDM_GetTestAdapter();
    CVeltraTestState::HwInterface* pEntry = Entry(dwAdapter);
    if (!pEntry || !pEntry->bConfigured)
        return -1;
    if (pEntry->desc.nInitResult < 0)
        return pEntry->desc.nInitResult;
    m_bInitialized = 1;
    m_dwTestAdapter = dwAdapter;
    return pEntry->desc.nInitResult;
}

void CLowLevelHwInterface::Uninit()
{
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
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwCaps : 0;
}

DWORD CLowLevelHwInterface::GetCoreClk()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwCoreClk : 0;
}

DWORD CLowLevelHwInterface::GetMemClk()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwMemClk : 0;
}

DWORD CLowLevelHwInterface::GetShaderClk()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwShaderClk : 0;
}

DWORD CLowLevelHwInterface::GetGPUUsage()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwGPUUsage : 0;
}

DWORD CLowLevelHwInterface::GetFBUsage()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwFBUsage : 0;
}

DWORD CLowLevelHwInterface::GetGPUPower()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwGPUPower : 0;
}

DWORD CLowLevelHwInterface::GetMemAmount()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.dwMemAmount : 0;
}

CStringLite CLowLevelHwInterface::GetCoreFamilyAliasStr()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    if (p && p->bHasAlias)
        return CStringLite(p->strCoreFamilyAlias.c_str());
    return CStringLite(DDM_GetCoreFamilyAliasStr());
}

CVendorDependentInterface* CLowLevelHwInterface::GetVendorDependentInterface()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    CAbstractDeviceSensor* pSensor = p ? p->desc.pSensor : nullptr;
    if (!pSensor)
        return nullptr;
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
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.dwVoltageMin : 0;
}

DWORD CLowLevelHwInterface::VDDC_GetVoltageMax()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.dwVoltageMax : 0;
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoostMin()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.nVoltageBoostMin : 0;
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoostMax()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.nVoltageBoostMax : 0;
}

int CLowLevelHwInterface::VDDC_IsVoltageControlSupported()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.bVoltageControlSupported : 0;
}

DWORD CLowLevelHwInterface::VDDC_GetVoltage()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.dwVoltage : 0;
}

DWORD CLowLevelHwInterface::VDDC_GetDefaultVoltage()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.dwDefaultVoltage : 0;
}

void CLowLevelHwInterface::VDDC_SetVoltage(DWORD dwVoltage)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    if (!p)
        return;
    p->desc.vddc.dwVoltage = dwVoltage;
    p->desc.vddc.dwSetVoltageCount++;
}

int CLowLevelHwInterface::VDDC_IsVoltageBoostControlSupported()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.bVoltageBoostControlSupported : 0;
}

LONG CLowLevelHwInterface::VDDC_GetVoltageBoost()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.nVoltageBoost : 0;
}

LONG CLowLevelHwInterface::VDDC_GetDefaultVoltageBoost()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.nDefaultVoltageBoost : 0;
}

void CLowLevelHwInterface::VDDC_SetVoltageBoost(LONG nVoltageBoost)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    if (!p)
        return;
    p->desc.vddc.nVoltageBoost = nVoltageBoost;
    p->desc.vddc.dwSetVoltageBoostCount++;
}

int CLowLevelHwInterface::VDDC_IsVoltageReportingSupported()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.bVoltageReportingSupported : 0;
}

DWORD CLowLevelHwInterface::VDDC_GetCurrentVoltage()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.dwCurrentVoltage : 0;
}

int CLowLevelHwInterface::VDDC_IsRestoreDefaultsSupported()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p ? p->desc.vddc.bRestoreDefaultsSupported : 0;
}

void CLowLevelHwInterface::VDDC_RestoreDefaults()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    if (!p)
        return;
    p->desc.vddc.dwVoltage = p->desc.vddc.dwDefaultVoltage;
    p->desc.vddc.nVoltageBoost = p->desc.vddc.nDefaultVoltageBoost;
    p->desc.vddc.dwRestoreDefaultsCount++;
}

DWORD CLowLevelHwInterface::I2CGetReadSpeed()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p && p->desc.dwI2CReadSpeed ? p->desc.dwI2CReadSpeed : CI2CInterface::I2CGetReadSpeed();
}

DWORD CLowLevelHwInterface::I2CGetBusNum()
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p && p->desc.pI2C ? p->desc.pI2C->GetBusCount() : 0;
}

int CLowLevelHwInterface::I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                                  DWORD /*dwSpeed*/, DWORD dwBus)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p && p->desc.pI2C ? p->desc.pI2C->Read(dwBus, byAddress, byReg, pBuffer, dwLength) : 0;
}

int CLowLevelHwInterface::I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                                   DWORD /*dwSpeed*/, DWORD dwBus)
{
    CVeltraTestState::HwInterface* p = Entry(TestAdapter());
    return p && p->desc.pI2C ? p->desc.pI2C->Write(dwBus, byAddress, byReg, pBuffer, dwLength) : 0;
}
