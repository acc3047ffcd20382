// Helpers of the regulator chip tests: the written bytes of the transfer log as text, a
// fake chip that speaks the loop-command register protocol, a stand-in for the
// settling pause and a probe of the I2C sequence mutex from another thread.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <stdio.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementation.h"
#include "chips/I2CSequenceLock.h"
#include "chips/vrm/RegulatorProtocol.h"
#include "NamedMutexProbe.h"

// Successful plain writes since the last ClearLog, as "RR=DD DD" (register, data), or
// "AA:RR=DD DD" with the address when bAddress is set.
inline std::vector<std::string> WrittenBytes(CFakeGpu& gpu, bool bAddress = false)
{
    std::vector<std::string> writes;
    FAKE_I2C_TRANSFER entry;
    for (DWORD i = 0; gpu.Buses().GetLogEntry(i, &entry); i++)
    {
        if (entry.direction != FAKE_I2C_WRITE || entry.bCombined || !entry.bSucceeded)
            continue;
        char text[16];
        std::string strEntry;
        if (bAddress)
        {
            snprintf(text, sizeof(text), "%02X:", entry.byAddress);
            strEntry += text;
        }
        snprintf(text, sizeof(text), "%02X=", entry.byRegister);
        strEntry += text;
        for (DWORD b = 0; b < entry.dwLength; b++)
        {
            snprintf(text, sizeof(text), b ? " %02X" : "%02X", entry.abyData[b]);
            strEntry += text;
        }
        writes.push_back(strEntry);
    }
    return writes;
}

// Attaches a driver to a GPU with a filter and runs its detection.
template <class T>
int DetectOn(T& vrm, CFakeGpu& gpu, const char* lpFilter)
{
    vrm.SetHALImplementation(&gpu);
    vrm.SetDetectionFilter(lpFilter);
    return vrm.Init();
}

// A chip answering the loop-command read: a write-and-read sending 0xD1, register,
// 0x00 reads the register's byte and a 0. The VID register 0x40 can also answer from a
// sequence (each read takes the next value; the last one stays).
class CLoopCommandChip : public CFakeI2CChip
{
public:
    int WriteAndRead(const BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) override
    {
        if (dwOutLength != 3 || pOut[0] != 0xD1 || pOut[2] != 0x00 || dwInLength != 2)
            return 0;
        BYTE bRegister = pOut[1];
        if (IsReadFailing(bRegister))
            return 0;
        m_reads.push_back(bRegister);
        BYTE bValue = GetRegister(bRegister);
        if (bRegister == 0x40 && !m_vidSequence.empty())
        {
            bValue = m_vidSequence.front();
            if (m_vidSequence.size() > 1)
                m_vidSequence.pop_front();
        }
        pIn[0] = bValue;
        pIn[1] = 0;
        return 1;
    }

    std::deque<BYTE> m_vidSequence;
    std::vector<BYTE> m_reads;  // registers read through the protocol
};

inline CLoopCommandChip* AddLoopCommandChip(CFakeGpu& gpu, DWORD dwBus, BYTE bAddress)
{
    CLoopCommandChip* pChip = new CLoopCommandChip;
    gpu.Buses().AddChip(dwBus, bAddress, pChip);
    return pChip;
}

// Replaces the settling pause while it lives and counts the pauses asked for.
class CSettleRecorder
{
public:
    CSettleRecorder()
    {
        Pauses().clear();
        m_pfnPrevious = CRegulatorProtocol::SetSettle(&Record);
    }
    ~CSettleRecorder() { CRegulatorProtocol::SetSettle(m_pfnPrevious); }

    static std::vector<DWORD>& Pauses()
    {
        static std::vector<DWORD> pauses;
        return pauses;
    }

private:
    static void Record(DWORD dwMilliseconds) { Pauses().push_back(dwMilliseconds); }
    PFN_REGULATOR_SETTLE m_pfnPrevious;
};

// Whether some other thread holds "Global\Access_I2C_Sequence".
inline bool IsSequenceMutexHeld()
{
    return IsNamedMutexHeldElsewhere(I2C_SEQUENCE_MUTEX_NAME);
}

// A chip that notes, at every transfer, whether the sequence mutex is held.
class CMutexProbeChip : public CFakeI2CChip
{
public:
    CMutexProbeChip() : m_nTransfers(0), m_nUnguarded(0) {}
    int Read(BYTE byReg, BYTE* pBuffer, DWORD dwLength) override
    {
        Probe();
        return CFakeI2CChip::Read(byReg, pBuffer, dwLength);
    }
    int Write(BYTE byReg, const BYTE* pBuffer, DWORD dwLength) override
    {
        Probe();
        return CFakeI2CChip::Write(byReg, pBuffer, dwLength);
    }
    int m_nTransfers;
    int m_nUnguarded;

private:
    void Probe()
    {
        m_nTransfers++;
        if (!IsSequenceMutexHeld())
            m_nUnguarded++;
    }
};

// Restoring the defaults writes nothing, the capture records nothing, and the support
// answer follows whether a script is stored.
inline void ExpectRestoreDefaultsWritesNothing(std::initializer_list<CHALVRMImplementation*> drivers)
{
    CFakeGpu gpu;
    for (CHALVRMImplementation* pDriver : drivers)
    {
        CHALVRMImplementation& vrm = *pDriver;
        vrm.SetHALImplementation(&gpu);
        gpu.ClearLog();
        vrm.CaptureRestoreDefaultsScript();
        EXPECT_EQ(nullptr, vrm.GetRestoreDefaultsScript()) << vrm.GetName();
        EXPECT_EQ(0, vrm.IsRestoreDefaultsSupported()) << vrm.GetName();

        BYTE script[2] = {0x21, 0x40};
        vrm.SetRestoreDefaultsScript(script, sizeof(script));
        EXPECT_NE(0, vrm.IsRestoreDefaultsSupported()) << vrm.GetName();
        vrm.RestoreDefaults();
        EXPECT_EQ(0u, gpu.GetTransferCount()) << vrm.GetName();
        vrm.SetHALImplementation(NULL);
    }
}

// The core rail's driver after the child detection of a GPU whose host gives lpFilter
// to each of the named parts (and no filter to any other): its part name, or "".
inline std::string ChildDetectionWinner(CFakeGpu& gpu, CFakeGpuHost& host, std::initializer_list<const char*> parts,
                                        const char* lpFilter)
{
    for (const char* lpPart : parts)
        host.m_vrmFilters[lpPart] = lpFilter;
    host.m_dwVRMTargetMask = 1;  // VDDC only
    gpu.InitChildren();
    CHALVRMImplementation* pVDDC = gpu.GetVRMImplementationVDDC();
    return pVDDC ? std::string(pVDDC->GetName()) : std::string();
}

// A fixture with one chip driver of class T detected on a fake GPU. The constructor of a
// test fixture calls Attach with the chip's identification registers (or AttachChip with
// a chip of its own).
template <class T, class TChip = CFakeI2CChip>
class ChipTest : public ::testing::Test
{
protected:
    ChipTest() : m_pChip(NULL) {}

    // The chip at bAddress on bus 0, found with the filter of that one address.
    void Attach(BYTE bAddress, std::initializer_list<std::pair<BYTE, BYTE> > registers)
    {
        char filter[8];
        snprintf(filter, sizeof(filter), "0x%02X", (unsigned)bAddress);
        m_pChip = new TChip;
        m_gpu.Buses().AddChip(0, bAddress, m_pChip);
        for (const std::pair<BYTE, BYTE>& r : registers)
            m_pChip->SetRegister(r.first, r.second);
        EXPECT_EQ(1, DetectOn(m_vrm, m_gpu, filter));
        m_gpu.ClearLog();
    }

    CFakeGpu m_gpu;
    TChip* m_pChip;  // owned by the GPU's buses
    T m_vrm;
};

// The answers that do not depend on the chip's registers.
inline void ExpectCapabilities(CHALVRMImplementation& vrm, const char* lpName, int bVoltage, int bAuto, int bBoost,
                               int bReporting)
{
    EXPECT_STREQ(lpName, vrm.GetName());
    EXPECT_EQ(bVoltage, vrm.IsVoltageControlSupported()) << lpName;
    EXPECT_EQ(bAuto, vrm.IsAutoVoltageControlSupported()) << lpName;
    EXPECT_EQ(bBoost, vrm.IsVoltageBoostControlSupported()) << lpName;
    EXPECT_EQ(bReporting, vrm.IsVoltageReportingSupported()) << lpName;
    EXPECT_EQ(0u, vrm.GetVoltageMin()) << lpName;
    EXPECT_EQ(0u, vrm.GetVoltageMax()) << lpName;
    EXPECT_EQ(0u, vrm.GetVoltageBoostUnits()) << lpName;
}

// One offset request: the write it makes ("RR=DD ..", the last write of the call) and
// what GetVoltageBoost reads back afterwards.
struct OFFSET_CASE
{
    LONG nOffset;
    const char* lpWrite;
    LONG nReadBack;
};

// Runs the requests in order; with bOnlyWrite the offset write must be the call's only
// write.
inline void ExpectOffsetCodes(CHALVRMImplementation& vrm, CFakeGpu& gpu, std::initializer_list<OFFSET_CASE> cases,
                              bool bOnlyWrite = true)
{
    for (const OFFSET_CASE& c : cases)
    {
        gpu.ClearLog();
        vrm.SetVoltageBoost(c.nOffset);
        std::vector<std::string> writes = WrittenBytes(gpu);
        ASSERT_FALSE(writes.empty()) << c.nOffset;
        if (bOnlyWrite)
        {
            EXPECT_EQ(1u, writes.size()) << c.nOffset;
        }
        EXPECT_EQ(c.lpWrite, writes.back()) << c.nOffset;
        EXPECT_EQ(c.nReadBack, vrm.GetVoltageBoost()) << c.nOffset;
    }
}
