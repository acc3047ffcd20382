/*
 * Stands in for a graphics card in driver tests by passing I2C transfers to a set of simulated
 * buses and answering voltage calls from plain fields. A test places chips on the buses, sets the
 * fields, runs a driver against the object and then looks at what was recorded. The two paths keep
 * separate records: transfers are logged by the bus set, voltage calls by name in m_vddcCalls. The
 * voltage fields are independent of each other, so a test has to set a support flag and the
 * matching value itself.
 */
#include "FakeGpu.h"

// With every support flag at 0, a new object reports no voltage feature until the test turns one
// on.
CFakeGpu::CFakeGpu(DWORD dwBusCount, const char* lpName)
    : CTestHostGpu(lpName),
      m_bVDDCVoltageControl(0),
      m_dwVoltage(0),
      m_dwDefaultVoltage(0),
      m_bVDDCVoltageBoostControl(0),
      m_nVoltageBoost(0),
      m_dwVoltageBoostUnits(0),
      m_nDefaultVoltageBoost(0),
      m_bVDDCVoltageReporting(0),
      m_dwCurrentVoltage(0),
      m_bVDDCRestoreDefaults(0),
      m_dwVoltageMin(0),
      m_dwVoltageMax(0),
      m_nVoltageBoostMin(0),
      m_nVoltageBoostMax(0),
      m_buses(dwBusCount)
{
}

// Members are destroyed before the base class destructor runs, so children left to the base would
// outlive m_buses. They have to go in this body.
CFakeGpu::~CFakeGpu()
{
    // The children may still talk to the buses while they are deleted.
    UninitChildren();
}

CFakeI2CBusSet& CFakeGpu::Buses()
{
    return m_buses;
}

// The returned chip is the one on the bus, so the test can fill in its registers before a driver
// looks for it.
CFakeI2CChip* CFakeGpu::AddChip(DWORD dwBus, BYTE bAddress)
{
    return m_buses.AddChip(dwBus, bAddress);
}

DWORD CFakeGpu::GetTransferCount() const
{
    return m_buses.GetLogCount();
}

// Empties the transfer log only; names already in m_vddcCalls stay, and a test that wants a fresh
// start there clears that vector itself.
void CFakeGpu::ClearLog()
{
    m_buses.ClearLog();
}

// The bus set's result is handed back unchanged, so a failure injected there reaches the driver as
// a failed transfer.
int CFakeGpu::I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    return m_buses.Read(bBus, bAddress, bRegister, pBuffer, dwLength);
}

int CFakeGpu::I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    return m_buses.Write(bBus, bAddress, bRegister, pBuffer, dwLength);
}

int CFakeGpu::I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength)
{
    return m_buses.WriteAndRead(bBus, bAddress, pOut, dwOutLength, pIn, dwInLength);
}

DWORD CFakeGpu::I2CGetBusNum()
{
    return m_buses.GetBusCount();
}

// Like the other VDDC_ operations, it records its name before answering, so a query that is
// answered with 0 shows up in the log too.
int CFakeGpu::VDDC_IsVoltageControlSupported()
{
    m_vddcCalls.push_back("VDDC_IsVoltageControlSupported");
    return m_bVDDCVoltageControl;
}

DWORD CFakeGpu::VDDC_GetVoltage()
{
    m_vddcCalls.push_back("VDDC_GetVoltage");
    return m_dwVoltage;
}

DWORD CFakeGpu::VDDC_GetDefaultVoltage()
{
    m_vddcCalls.push_back("VDDC_GetDefaultVoltage");
    return m_dwDefaultVoltage;
}

// Stores the value as given, without holding it to m_dwVoltageMin and m_dwVoltageMax, so a test
// sees exactly what the caller sent. VDDC_GetVoltage then returns it.
void CFakeGpu::VDDC_SetVoltage(DWORD dwVoltage)
{
    m_vddcCalls.push_back("VDDC_SetVoltage");
    m_dwVoltage = dwVoltage;
}

int CFakeGpu::VDDC_IsVoltageBoostControlSupported()
{
    m_vddcCalls.push_back("VDDC_IsVoltageBoostControlSupported");
    return m_bVDDCVoltageBoostControl;
}

LONG CFakeGpu::VDDC_GetVoltageBoost()
{
    m_vddcCalls.push_back("VDDC_GetVoltageBoost");
    return m_nVoltageBoost;
}

DWORD CFakeGpu::VDDC_GetVoltageBoostUnits()
{
    m_vddcCalls.push_back("VDDC_GetVoltageBoostUnits");
    return m_dwVoltageBoostUnits;
}

LONG CFakeGpu::VDDC_GetDefaultVoltageBoost()
{
    m_vddcCalls.push_back("VDDC_GetDefaultVoltageBoost");
    return m_nDefaultVoltageBoost;
}

void CFakeGpu::VDDC_SetVoltageBoost(LONG nVoltageBoost)
{
    m_vddcCalls.push_back("VDDC_SetVoltageBoost");
    m_nVoltageBoost = nVoltageBoost;
}

int CFakeGpu::VDDC_IsVoltageReportingSupported()
{
    m_vddcCalls.push_back("VDDC_IsVoltageReportingSupported");
    return m_bVDDCVoltageReporting;
}

// Reads its own field, which VDDC_SetVoltage leaves alone: after setting a voltage, this answer
// changes only if the test changes m_dwCurrentVoltage.
DWORD CFakeGpu::VDDC_GetCurrentVoltage()
{
    m_vddcCalls.push_back("VDDC_GetCurrentVoltage");
    return m_dwCurrentVoltage;
}

int CFakeGpu::VDDC_IsRestoreDefaultsSupported()
{
    m_vddcCalls.push_back("VDDC_IsRestoreDefaultsSupported");
    return m_bVDDCRestoreDefaults;
}

// Leaves a trace in the log and nothing else; the voltage and the boost keep the values set
// before.
void CFakeGpu::VDDC_RestoreDefaults()
{
    m_vddcCalls.push_back("VDDC_RestoreDefaults");
}

DWORD CFakeGpu::VDDC_GetVoltageMin()
{
    m_vddcCalls.push_back("VDDC_GetVoltageMin");
    return m_dwVoltageMin;
}

DWORD CFakeGpu::VDDC_GetVoltageMax()
{
    m_vddcCalls.push_back("VDDC_GetVoltageMax");
    return m_dwVoltageMax;
}

LONG CFakeGpu::VDDC_GetVoltageBoostMin()
{
    m_vddcCalls.push_back("VDDC_GetVoltageBoostMin");
    return m_nVoltageBoostMin;
}

LONG CFakeGpu::VDDC_GetVoltageBoostMax()
{
    m_vddcCalls.push_back("VDDC_GetVoltageBoostMax");
    return m_nVoltageBoostMax;
}
