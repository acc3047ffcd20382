// CNVAPIWrapper: raw I2C transfers on the selected GPU's five buses, the road by which
// regulator and sensor chips are reached. Buses 0 to 2 are display (DDC) buses, bus 3
// the GPU's own bus, bus 4 its port 1. Under emulation reads and writes go to the
// emulator's one-byte transfers.
#include "NVAPIWrapper.h"

#include "NVAPIEmulator.h"
#include "core/CallCounters.h"

namespace
{
const BYTE I2C_DISPLAY_BUSES = 3;  // buses 0 to 2
const BYTE I2C_PORT_BUS = 4;       // bus 4 and above: port 1

// The emulator answers 1 for a moved byte; 0 and its status codes are failures.
int EmulatorResult(int nResult)
{
    return nResult == 1 ? 1 : 0;
}
}  // namespace

DWORD CNVAPIWrapper::I2CGetBusNum()
{
    return NV_I2C_BUS_COUNT;
}

void CNVAPIWrapper::InitI2CSettings(NV_I2C_INFO_V3* pInfo, BYTE bBus)
{
    if (!pInfo)
        return;
    if (pInfo->version == NV_I2C_INFO_VER_OLD)
    {
        pInfo->i2cSpeed = NV_I2C_SPEED_OLD;
        pInfo->i2cSpeedKhz = 0;
        pInfo->portId = 0;
        pInfo->bIsPortIdSet = 0;
    }
    else
    {
        pInfo->i2cSpeed = NV_I2C_SPEED_DEPRECATED;
        pInfo->i2cSpeedKhz = 0;  // the default speed
        pInfo->portId = bBus >= I2C_PORT_BUS ? 1 : 0;
        pInfo->bIsPortIdSet = bBus >= I2C_PORT_BUS ? 1 : 0;
    }
}

namespace
{
// A transfer with the chip at bAddress on bBus: cbRegister register address bytes at
// pRegister (none: NULL, 0), then dwLength data bytes at pData. The speed and port
// settings come after, from InitI2CSettings.
void PrepareI2CInfo(NV_I2C_INFO_V3& info, DWORD dwDriverVersion, BYTE bBus, BYTE bAddress, BYTE* pRegister,
                    DWORD cbRegister, BYTE* pData, DWORD dwLength)
{
    NvApiPrepareRecord(info, dwDriverVersion < 30100 ? NV_I2C_INFO_VER_OLD : NV_I2C_INFO_VER);
    info.displayMask = bBus < I2C_DISPLAY_BUSES ? (1u << bBus) : 0;
    info.bIsDDCPort = bBus < I2C_DISPLAY_BUSES ? 1 : 0;
    info.i2cDevAddress = (BYTE)(bAddress << 1);
    info.pbI2cRegAddress = pRegister;
    info.regAddrSize = cbRegister;
    info.pbData = pData;
    info.cbSize = dwLength;
}

// One register transfer in a direction: the emulator's one-byte transfer, or the driver's.
struct I2C_DIRECTION
{
    int (CNVAPIEmulator::*pfnEmulated)(NvPhysicalGpuHandle__*, BYTE, BYTE, BYTE, BYTE*, DWORD);
    _NvAPI_Status (CNVAPIInterface::*pfnDriver)(NvPhysicalGpuHandle__*, NV_I2C_INFO_V3*, NV_I2C_INFO_EX*);
};

const I2C_DIRECTION I2C_READ = {&CNVAPIEmulator::GpuI2CRead, &CNVAPIInterface::I2CReadEx};
const I2C_DIRECTION I2C_WRITE = {&CNVAPIEmulator::GpuI2CWrite, &CNVAPIInterface::I2CWriteEx};

// A transfer of dwLength bytes at pData with register bRegister of the chip at bAddress on
// bBus of hGpu: under an initialised emulator its answer (1 for a moved byte), else the
// driver's on a record the wrapper's settings complete.
int RegisterTransfer(CNVAPIWrapper& wrapper, CNVAPIInterface& nvapi, const I2C_DIRECTION& direction,
                     NvPhysicalGpuHandle__* hGpu, DWORD dwDriverVersion, BYTE bBus, BYTE bAddress, BYTE bRegister,
                     BYTE* pData, DWORD dwLength)
{
    if (!pData && dwLength)
        return 0;
    CNVAPIEmulator* pEmulator = nvapi.GetEmulator();
    if (pEmulator && pEmulator->IsInitialized())
    {
        CountEmulatorCall();
        return EmulatorResult((pEmulator->*direction.pfnEmulated)(hGpu, bBus, bAddress, bRegister, pData, dwLength));
    }

    NV_I2C_INFO_V3 info;
    PrepareI2CInfo(info, dwDriverVersion, bBus, bAddress, &bRegister, 1, pData, dwLength);
    wrapper.InitI2CSettings(&info, bBus);
    NV_I2C_INFO_EX ex = {{0, 0}};
    return (nvapi.*direction.pfnDriver)(hGpu, &info, &ex) == NVAPI_OK;
}
}  // namespace

int CNVAPIWrapper::I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pData, DWORD dwLength)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    return RegisterTransfer(*this, m_interface, I2C_READ, m_state.m_hGpu, m_dwVersion, bBus, bAddress, bRegister,
                            pData, dwLength);
}

int CNVAPIWrapper::I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pData, DWORD dwLength)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    return RegisterTransfer(*this, m_interface, I2C_WRITE, m_state.m_hGpu, m_dwVersion, bBus, bAddress, bRegister,
                            pData, dwLength);
}

int CNVAPIWrapper::I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn,
                                   DWORD dwInLength)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    if ((!pOut && dwOutLength) || (!pIn && dwInLength))
        return 0;
    // No emulator road: the emulator moves register bytes only.
    NV_I2C_INFO_V3 info;
    PrepareI2CInfo(info, m_dwVersion, bBus, bAddress, NULL, 0, pOut, dwOutLength);
    InitI2CSettings(&info, bBus);
    NV_I2C_INFO_EX ex = {{0, 0}};
    if (m_interface.I2CWriteEx(m_state.m_hGpu, &info, &ex) != NVAPI_OK)
        return 0;
    info.pbData = pIn;
    info.cbSize = dwInLength;
    return m_interface.I2CReadEx(m_state.m_hGpu, &info, &ex) == NVAPI_OK;
}
