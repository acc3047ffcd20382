// CHALVRMImplementationPMBus: the shared base of the regulator drivers that program a
// rail through PMBus commands with 16-bit data words (MP2888A, MP29816A, MP2988).
//
// The drivers program an absolute voltage through their VOUT command register together
// with a chip-specific enable that makes the chip follow it, may raise the chip's upper
// voltage limit first (the host's Vmax override, put back to the host's Vmax default
// when the rail is handed back), hand the rail back to the chip's own voltage with
// SetVoltage (0) and, in offset mode, program a signed offset instead. Words travel as
// two bytes, low byte first. In offset mode the last good offset is kept where the
// voltage is kept otherwise (m_fLastVoltage).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationModal.h"

// Modes of the drivers that offer both.
#define VRM_PMBUS_TYPE_VOLTAGE VRM_MODE_VOLTAGE
#define VRM_PMBUS_TYPE_OFFSET VRM_MODE_OFFSET

// PMBus command codes the family uses.
#define PMBUS_PAGE 0x00
#define PMBUS_VOUT_COMMAND 0x21
#define PMBUS_VOUT_TRIM 0x22
#define PMBUS_VOUT_CAL_OFFSET 0x23
#define PMBUS_VOUT_MAX 0x24
#define PMBUS_READ_VOUT 0x8B
#define PMBUS_MFR_ID 0x99
#define PMBUS_MFR_MODEL 0x9A

// Highest VOUT code the drivers write.
#define VRM_PMBUS_MAX_VID 511
// Registers the family offers to the host's register cache.
#define VRM_PMBUS_CACHE_COUNT 2

// The identity registers of the MPS controllers (MP2888A, MP2988).
#define MPS_REG_VENDOR 0x27
#define MPS_VENDOR_ID 0x25
#define MPS_REG_MODEL 0x28

class GPUHAL_API CHALVRMImplementationPMBus : public CHALVRMImplementationModal
{
public:
    CHALVRMImplementationPMBus();
    ~CHALVRMImplementationPMBus() override;

    // Host settings (CHAL::PreInitVRM), mV; 0 = not set. The override is written to the
    // chip's Vmax register before every voltage; the default is written back when the
    // rail is handed back, and only when both are set.
    void SetVmaxDefault(DWORD dwVoltage);
    void SetVmaxOverride(DWORD dwVoltage);

protected:
    // Single transfers at the detected bus and address; 0 without an owner or on failure.
    int ReadByte(BYTE bRegister, BYTE& bValue);
    int ReadWord(BYTE bRegister, WORD& wValue);
    int WriteByte(BYTE bRegister, BYTE bValue);
    int WriteWord(BYTE bRegister, WORD wValue);
    // Reads a word, sets the bits of wSet, clears those of wClear and writes it back;
    // nothing is written when the read fails. 1 when the read succeeded.
    int UpdateWord(BYTE bRegister, WORD wSet, WORD wClear);

    // Last-good readings. A VOUT code word of bRegister: code x fVoltsPerCode (0 is 0 V)
    // becomes the programmed voltage.
    void ReadVoltageCode(BYTE bRegister, float fVoltsPerCode);
    // The programmed voltage of a chip that follows its VOUT register only while its
    // enable is on: the code of bRegister while bFollowing, else 0 V (the chip runs at
    // its own voltage).
    void ReadFollowedVoltage(int bFollowing, BYTE bRegister, float fVoltsPerCode);
    // An offset word of bRegister whose low byte counts signed steps of fVoltsPerStep
    // becomes the programmed offset (kept in m_fLastVoltage).
    void ReadOffsetCode(BYTE bRegister, float fVoltsPerStep);
    // A live output reading in volts; readings below 0.5 V are dropped as implausible.
    void StoreOutputVoltage(float fVolts);

    DWORD m_dwVmaxOverride;  // mV, 0 = none
    DWORD m_dwVmaxDefault;   // mV, 0 = none
};
