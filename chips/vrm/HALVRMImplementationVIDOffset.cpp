/*
 * Works out and sets voltages for regulators whose output is a VID voltage plus an offset coded by
 * a table. The register numbers come from m_layout, which has to be filled before the chip is
 * used. The VID mode selects the table for the VID code, and the live voltage is the sum of that
 * result, the decoded offset and a fixed addend.
 */
#include "HALVRMImplementationVIDOffset.h"

#include <float.h>

#include "VIDTables.h"

CHALVRMImplementationVIDOffset::CHALVRMImplementationVIDOffset()
    : m_layout(), m_nVIDMode(VRM_VID_MODE_UNKNOWN), m_fLastCurrentVoltage(FLT_MAX)
{
}

CHALVRMImplementationVIDOffset::~CHALVRMImplementationVIDOffset()
{
}

BYTE CHALVRMImplementationVIDOffset::GetVIDMode()
{
    // The mode is kept after the first good read. A failed read leaves it unknown, so the next
    // call tries again.
    if (m_nVIDMode != VRM_VID_MODE_UNKNOWN)
        return m_nVIDMode;

    BYTE bMode = 0;
    // Bits 7-6 hold the mode: 0xC2 gives 3, the VR11 table.
    if (ReadChip(m_layout.bModeRegister, &bMode, 1))
        m_nVIDMode = (BYTE)(bMode >> 6);
    return m_nVIDMode;
}

float CHALVRMImplementationVIDOffset::MapVID(BYTE bVID)
{
    switch (GetVIDMode())
    {
    case 0:
        return CVIDTables::Map(VID_TABLE_MIXED_6BIT, bVID);
    case 1:
        return CVIDTables::Map(VID_TABLE_5BIT, bVID);
    case 2:
        return CVIDTables::Map(VID_TABLE_VRD10, bVID);
    case 3:
        return CVIDTables::Map(VID_TABLE_VR11, bVID);
    default:
        // The mode could not be read. GetCurrentVoltage checks for this value before adding to it.
        return FLT_MAX;
    }
}

float CHALVRMImplementationVIDOffset::MapVIDOffset(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_VID_OFFSET, bCode);
}

int CHALVRMImplementationVIDOffset::IsVoltageBoostControlSupported()
{
    return 1;
}

LONG CHALVRMImplementationVIDOffset::GetVoltageBoost()
{
    BYTE bCode = 0;
    if (ReadChip(m_layout.bOffsetRegister, &bCode, 1))
        StoreReading(m_fLastVoltageBoost, MapVIDOffset(bCode));
    return StoredMilliSigned(m_fLastVoltageBoost);
}

void CHALVRMImplementationVIDOffset::SetVoltageBoost(LONG nVoltageBoost)
{
    if (!m_pHALImplementation)
        return;

    DWORD dwCode = CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, nVoltageBoost);
    // Compare before narrowing to a byte, or the mark for no code could pass as a real one.
    if (dwCode == VID_CODE_NONE)
        return;
    BYTE bCode = (BYTE)dwCode;
    // The second limit keeps the index inside the array whatever count the layout gives.
    for (DWORD i = 0; i < m_layout.dwOffsetWriteCount && i < VRM_VID_OFFSET_MAX_WRITES; i++)
        WriteChip(m_layout.abOffsetWrites[i], &bCode, 1);
    BYTE bApply = m_layout.bApplyValue;
    // Comes last, when the offset registers have already been sent the new code.
    WriteChip(m_layout.bApplyRegister, &bApply, 1);
}

int CHALVRMImplementationVIDOffset::IsVoltageReportingSupported()
{
    return 1;
}

DWORD CHALVRMImplementationVIDOffset::GetCurrentVoltage()
{
    BYTE bVID = 0;
    if (ReadChip(m_layout.bVIDRegister, &bVID, 1))
    {
        float fVolts = MapVID(bVID);
        BYTE bOffset = 0;
        int bOffsetRead = ReadChip(m_layout.bOffsetRegister, &bOffset, 1);
        // While the VID mode is not known there is no output voltage to report.
        if (fVolts != FLT_MAX)
        {
            // A 1.2 V VID with an offset of -0.05 V and an addend of 0.0125 V gives 1.1625 V.
            if (bOffsetRead)
                fVolts = fVolts + MapVIDOffset(bOffset);
            fVolts = fVolts + m_layout.fOutputAddend;
            // A negative offset below an "off" VID is no voltage below zero.
            if (fVolts < 0.0f)
                fVolts = 0.0f;
            StoreReading(m_fLastCurrentVoltage, fVolts);
        }
    }
    return StoredMilli(m_fLastCurrentVoltage);
}
