// CHALVRMImplementationLoopCommand: the shared base of the regulator drivers that reach
// their chip through the loop-command protocol (CHL8266, CHL8318, IR3567B, IR3595A).
//
// Registers are read by sending the command 0xD1 with the register number in one
// combined write-and-read (a backend without write-and-read makes these reads fail); a
// rail voltage is programmed by writing the command 0xD2 with a selector byte and the low
// 8 bits of a voltage code, bit 8 of a 9-bit code riding in the selector's bit 0. Code n
// stands for (n + 1) x 6.25 mV. VID codes decode with the VR11 VID table.
//
// The base holds what the family shares besides the mode: the controller loop (0 or 1,
// for the classes with two), the last requested voltage and the last good offset.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationModal.h"

// Modes of the drivers that offer both.
#define VRM_LOOP_TYPE_VOLTAGE VRM_MODE_VOLTAGE
#define VRM_LOOP_TYPE_OFFSET VRM_MODE_OFFSET

// Voltage command and its selectors.
#define VRM_LOOP_VOLTAGE_COMMAND 0xD2
#define VRM_LOOP_SELECT_TARGET 0x38   // CHL8266 voltage, CHL8318 offset target
#define VRM_LOOP_SELECT_VOLTAGE 0x30  // absolute voltage
#define VRM_LOOP_SELECT_RESET 0x20    // back to the chip's own VID (data byte 0x00)

// The register whose successful read identifies CHL8266 and CHL8318.
#define VRM_LOOP_REG_ID 0x78

class GPUHAL_API CHALVRMImplementationLoopCommand : public CHALVRMImplementationModal
{
public:
    CHALVRMImplementationLoopCommand();
    ~CHALVRMImplementationLoopCommand() override;

    // Register read through the command 0xD1; 0 (value untouched) without an owner or
    // when the transfer fails.
    int ReadRegister(BYTE bRegister, BYTE* pValue);
    // VR11 VID table.
    float MapVID(BYTE bVID);

protected:
    // Host setting of the classes with two loops: 0 for 0, 1 for any other value.
    void SetOutput(DWORD dwOutput);
    // The PMBus address belonging to the detected address (0x28-0x2F: 0x40-0x47,
    // 0x30-0x37: 0x70-0x77), else 0.
    BYTE GetPMBusAddr();

    // The VID the chip runs at (register 0x40, 0 when the read fails), and the VID once
    // two readings 100 ms apart agree (at most 5 more readings).
    BYTE GetCurrentVID();
    BYTE GetCurrentStableVID();

    // The voltage command at bAddress on the detected bus: the code's bit 8 goes into
    // the selector. Nothing without an owner.
    void WriteVoltageCommand(BYTE bAddress, BYTE bSelector, DWORD dwCode);
    // The absolute voltage of the drivers with two modes, in mode 0 only (otherwise
    // nothing): the request is remembered and, with bSend, sent to bAddress - 0 as the
    // reset command (0x20, 0x00), any other request as the voltage command (selector
    // 0x30, codes up to dwMaxCode).
    void RequestVoltage(BYTE bAddress, int bSend, DWORD dwVoltage, DWORD dwMaxCode);
    // Mode 0: the last requested voltage (nothing is read); in any other mode 0.
    DWORD GetRequestedVoltage();
    // Live output from the LINEAR11 word of register 0x8B, kept within 0.5 V to 2.0 V.
    DWORD ReadLinearTelemetry();
    // The target programmed through the voltage command, from registers 0x6A (a) and
    // 0x69 (b), in volts.
    static float DecodeProgrammedTarget(BYTE bRegister6A, BYTE bRegister69);
    // The register cache's signed byte at bRegister in 6.25 mV steps, in mV; 0 while the
    // host filled no cache.
    LONG GetCachedOffset(BYTE bRegister);

    DWORD m_dwOutput;            // controller loop, 0 or 1
    DWORD m_dwRequestedVoltage;  // mV, the last value given to SetVoltage
    float m_fLastVoltageBoost;   // V, last good offset
};
