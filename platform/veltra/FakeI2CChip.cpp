// Fake I2C chips and bus sets for tests.
#include "FakeI2CChip.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------
// CFakeI2CChip

class CFakeI2CChip::CPages
{
public:
    struct Page
    {
        // Index 0 is the low byte, or the whole value of a byte register; index 1 is the high byte
        // and counts only while abyWord is set for that register.
        BYTE abyValue[256][2];
        BYTE abyWord[256];
    };
    std::vector<Page> pages;

    // Gives NULL beyond the last page. The pointer goes into the vector, so it must not be kept
    // across a Resize.
    Page* Get(DWORD dwPage)
    {
        return dwPage < pages.size() ? &pages[dwPage] : nullptr;
    }
    const Page* Get(DWORD dwPage) const
    {
        return dwPage < pages.size() ? &pages[dwPage] : nullptr;
    }
    // Pages that remain keep their contents, added ones start as zeroed byte registers, and
    // surplus ones are dropped.
    void Resize(DWORD dwCount)
    {
        Page empty;
        memset(&empty, 0, sizeof(empty));
        pages.resize(dwCount, empty);
    }
};

CFakeI2CChip::CFakeI2CChip() : m_pPages(new CPages), m_dwPageCount(0), m_dwPage(0), m_byPointer(0)
{
    // One page exists even with paging off, so page 0 is there for the register calls and
    // transfers of a plain chip.
    m_pPages->Resize(1);
    memset(m_abyReadFail, 0, sizeof(m_abyReadFail));
    memset(m_abyWriteFail, 0, sizeof(m_abyWriteFail));
}

CFakeI2CChip::~CFakeI2CChip()
{
    delete m_pPages;
}

// Also turns a word register back into a byte register, which shifts what later multi-byte
// transfers cover. A page that does not exist is ignored.
void CFakeI2CChip::SetRegister(BYTE byReg, BYTE byValue, DWORD dwPage)
{
    CPages::Page* p = m_pPages->Get(dwPage);
    if (!p)
        return;
    p->abyValue[byReg][0] = byValue;
    p->abyValue[byReg][1] = 0;
    p->abyWord[byReg] = 0;
}

BYTE CFakeI2CChip::GetRegister(BYTE byReg, DWORD dwPage) const
{
    const CPages::Page* p = m_pPages->Get(dwPage);
    return p ? p->abyValue[byReg][0] : 0;
}

void CFakeI2CChip::SetWord(BYTE byReg, WORD wValue, DWORD dwPage)
{
    CPages::Page* p = m_pPages->Get(dwPage);
    if (!p)
        return;
    // Split low byte first: 0x1234 is stored as 0x34, then 0x12, the order in which Read sends
    // them.
    p->abyValue[byReg][0] = (BYTE)(wValue & 0xFF);
    p->abyValue[byReg][1] = (BYTE)(wValue >> 8);
    p->abyWord[byReg] = 1;
}

WORD CFakeI2CChip::GetWord(BYTE byReg, DWORD dwPage) const
{
    const CPages::Page* p = m_pPages->Get(dwPage);
    if (!p)
        return 0;
    return (WORD)(p->abyValue[byReg][0] | (p->abyWord[byReg] ? p->abyValue[byReg][1] << 8 : 0));
}

int CFakeI2CChip::IsWordRegister(BYTE byReg, DWORD dwPage) const
{
    const CPages::Page* p = m_pPages->Get(dwPage);
    return p && p->abyWord[byReg] ? 1 : 0;
}

// The page count, the selected page, the register pointer and the failure marks stay as they are.
void CFakeI2CChip::ClearRegisters()
{
    DWORD dwCount = (DWORD)m_pPages->pages.size();
    // Resize fills only the pages it adds, so the old ones have to go first for all of them to
    // come back zeroed.
    m_pPages->pages.clear();
    m_pPages->Resize(dwCount);
}

void CFakeI2CChip::EnablePages(DWORD dwPageCount)
{
    // The page selector is a single byte, so pages 0 to 255 are the ones a transfer can select.
    if (dwPageCount > FAKE_I2C_MAX_PAGES)
        dwPageCount = FAKE_I2C_MAX_PAGES;
    m_dwPageCount = dwPageCount;
    m_dwPage = 0;
    // A count of 0 still keeps page 0 with its contents. Going from 4 pages to 2 drops pages 2 and
    // 3 with what they held.
    m_pPages->Resize(dwPageCount ? dwPageCount : 1);
}

DWORD CFakeI2CChip::GetPageCount() const
{
    return m_dwPageCount;
}

DWORD CFakeI2CChip::GetPage() const
{
    return m_dwPage;
}

// The mark is only stored here. CFakeI2CBusSet checks it before it calls the chip, so a direct
// call to the chip's Read or Write is not stopped by it.
void CFakeI2CChip::SetReadFailure(BYTE byReg, int bFail)
{
    m_abyReadFail[byReg] = bFail ? 1 : 0;
}

void CFakeI2CChip::SetWriteFailure(BYTE byReg, int bFail)
{
    m_abyWriteFail[byReg] = bFail ? 1 : 0;
}

int CFakeI2CChip::IsReadFailing(BYTE byReg) const
{
    return m_abyReadFail[byReg];
}

int CFakeI2CChip::IsWriteFailing(BYTE byReg) const
{
    return m_abyWriteFail[byReg];
}

BYTE CFakeI2CChip::GetRegisterPointer() const
{
    return m_byPointer;
}

// Walks the registers from byReg on. If 0x10 holds the word 0x1234 and 0x11 the byte 0x56, a
// 3-byte read at 0x10 gives 0x34, 0x12, 0x56.
int CFakeI2CChip::Read(BYTE byReg, BYTE* pBuffer, DWORD dwLength)
{
    if (dwLength && !pBuffer)
        return 0;
    m_byPointer = byReg;
    BYTE r = byReg;
    DWORD i = 0;
    while (i < dwLength)
    {
        // With pages on, register 0 answers with the selected page; a value stored there through
        // SetRegister is not seen by transfers.
        if (m_dwPageCount && r == 0)
        {
            pBuffer[i++] = (BYTE)m_dwPage;
        }
        else
        {
            const CPages::Page* p = m_pPages->Get(m_dwPageCount ? m_dwPage : 0);
            pBuffer[i++] = p ? p->abyValue[r][0] : 0;
            // When only one byte is left to read, a word register gives just its low byte.
            if (p && p->abyWord[r] && i < dwLength)
                pBuffer[i++] = p->abyValue[r][1];
        }
        // The cast makes the register wrap from 0xFF to 0x00, which with pages on lands on the
        // page selector.
        r = (BYTE)(r + 1);
    }
    return 1;
}

int CFakeI2CChip::Write(BYTE byReg, const BYTE* pBuffer, DWORD dwLength)
{
    if (dwLength && !pBuffer)
        return 0;
    m_byPointer = byReg;
    // A page selection beyond the pages refuses the whole write; so look first.
    if (m_dwPageCount)
    {
        // This dry run steps through the registers exactly as the writing loop below does and must
        // stay in step with it. With 2 pages, writing 0x12, 0x05 from 0xFF on reaches the selector
        // with 5, so the write is refused and 0xFF keeps its old value.
        BYTE r = byReg;
        DWORD i = 0;
        DWORD dwPage = m_dwPage;
        while (i < dwLength)
        {
            if (r == 0)
            {
                if (pBuffer[i] >= m_dwPageCount)
                    return 0;
                // Follows the selection locally, since registers after it belong to the new page
                // and may be words there while they are bytes on the old one.
                dwPage = pBuffer[i++];
            }
            else
            {
                const CPages::Page* p = m_pPages->Get(dwPage);
                // The step of 2 may pass the end by one when a word gets only its low byte; the
                // loop condition still ends the walk.
                i += p && p->abyWord[r] ? 2 : 1;
            }
            r = (BYTE)(r + 1);
        }
    }
    BYTE r = byReg;
    DWORD i = 0;
    while (i < dwLength)
    {
        if (m_dwPageCount && r == 0)
        {
            // Takes effect at once, so the bytes that follow in the same write go to the new page.
            m_dwPage = pBuffer[i++];
        }
        else
        {
            CPages::Page* p = m_pPages->Get(m_dwPageCount ? m_dwPage : 0);
            if (!p)
                return 0;
            p->abyValue[r][0] = pBuffer[i++];
            // A write that ends after the low byte leaves the word's high byte unchanged.
            if (p->abyWord[r] && i < dwLength)
                p->abyValue[r][1] = pBuffer[i++];
        }
        r = (BYTE)(r + 1);
    }
    return 1;
}

int CFakeI2CChip::WriteAndRead(const BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength)
{
    if ((dwOutLength && !pOut) || (dwInLength && !pIn))
        return 0;
    // Has to be taken before Write or Read, as both set the register pointer. With nothing sent,
    // the read repeats from the register last addressed.
    BYTE byReg = dwOutLength ? pOut[0] : m_byPointer;
    // A single byte sent only names the register, so nothing is written. Sending 0x20, 0xAA and
    // asking for one byte stores 0xAA in byte register 0x20 and reads it back.
    if (dwOutLength > 1 && !Write(byReg, pOut + 1, dwOutLength - 1))
        return 0;
    return Read(byReg, pIn, dwInLength);
}

// ---------------------------------------------------------------------------------------
// CFakeI2CBusSet

class CFakeI2CBusSet::CState
{
public:
    DWORD dwBusCount = 0;
    bool bWriteAndRead = true;
    // Keyed by bus and 7-bit address; the map owns its chips and the destructor deletes them.
    std::map<std::pair<DWORD, BYTE>, CFakeI2CChip*> chips;
    // Oldest transfer first; it grows until ClearLog.
    std::vector<FAKE_I2C_TRANSFER> log;

    ~CState()
    {
        for (auto& entry : chips)
            delete entry.second;
    }

    // Looks at the map alone, without the bus count, so a chip on a bus cut off by SetBusCount is
    // still found here although transfers no longer reach it.
    CFakeI2CChip* Find(DWORD dwBus, BYTE byAddress) const
    {
        auto it = chips.find(std::make_pair(dwBus, byAddress));
        return it == chips.end() ? nullptr : it->second;
    }

    // The chip a transfer reaches, NULL when it is not acknowledged.
    CFakeI2CChip* Target(DWORD dwBus, BYTE byAddress) const
    {
        if (dwBus >= dwBusCount || byAddress > 0x7F)
            return nullptr;
        return Find(dwBus, byAddress);
    }

    void Log(DWORD dwBus, BYTE byAddress, BYTE byReg, FAKE_I2C_DIRECTION direction, bool bCombined,
             int bSucceeded, const BYTE* pData, DWORD dwLength)
    {
        FAKE_I2C_TRANSFER entry;
        // Clears the data bytes too, so those beyond the transferred length, or of a failed read,
        // show as 0.
        memset(&entry, 0, sizeof(entry));
        entry.dwBus = dwBus;
        entry.byAddress = byAddress;
        entry.byRegister = byReg;
        entry.direction = direction;
        entry.bCombined = bCombined ? 1 : 0;
        entry.bSucceeded = bSucceeded ? 1 : 0;
        // Keeps the length asked for, even when it exceeds what abyData can hold.
        entry.dwLength = dwLength;
        // Bytes read count only when the read succeeded; written bytes always.
        if (pData && (direction == FAKE_I2C_WRITE || bSucceeded))
            memcpy(entry.abyData, pData,
                   dwLength < FAKE_I2C_MAX_TRANSFER ? dwLength : FAKE_I2C_MAX_TRANSFER);
        log.push_back(entry);
    }
};

namespace
{
bool ValidBuffer(const BYTE* pBuffer, DWORD dwLength)
{
    // A NULL buffer is fine when no bytes are to move.
    return dwLength <= FAKE_I2C_MAX_TRANSFER && (pBuffer || dwLength == 0);
}
}  // namespace

CFakeI2CBusSet::CFakeI2CBusSet(DWORD dwBusCount) : m_pState(new CState)
{
    m_pState->dwBusCount = dwBusCount;
}

CFakeI2CBusSet::~CFakeI2CBusSet()
{
    delete m_pState;
}

void CFakeI2CBusSet::SetBusCount(DWORD dwBusCount)
{
    // Lowering the count keeps the chips on the buses cut off; raising it again makes them
    // reachable once more.
    m_pState->dwBusCount = dwBusCount;
}

DWORD CFakeI2CBusSet::GetBusCount() const
{
    return m_pState->dwBusCount;
}

CFakeI2CChip* CFakeI2CBusSet::AddChip(DWORD dwBus, BYTE byAddress)
{
    if (byAddress > 0x7F)
        return nullptr;
    CFakeI2CChip* pChip = new CFakeI2CChip;
    AddChip(dwBus, byAddress, pChip);
    return pChip;
}

int CFakeI2CBusSet::AddChip(DWORD dwBus, BYTE byAddress, CFakeI2CChip* pChip)
{
    if (!pChip)
        return 0;
    // The highest bus number is refused because the count has to become dwBus + 1, which would
    // overflow to 0.
    if (byAddress > 0x7F || dwBus == 0xFFFFFFFF)
    {
        delete pChip;
        return 0;
    }
    // For a free place this inserts a NULL entry, which the delete below accepts. As a reference,
    // the slot can be refilled without a second lookup.
    CFakeI2CChip*& slot = m_pState->chips[std::make_pair(dwBus, byAddress)];
    // Placing the same chip again at its own address must not delete it.
    if (slot != pChip)
        delete slot;
    slot = pChip;
    // Adding a chip on bus 3 to a set with one bus raises the count to 4, so the new chip can be
    // reached at once.
    if (dwBus >= m_pState->dwBusCount)
        m_pState->dwBusCount = dwBus + 1;
    return 1;
}

void CFakeI2CBusSet::RemoveChip(DWORD dwBus, BYTE byAddress)
{
    auto it = m_pState->chips.find(std::make_pair(dwBus, byAddress));
    if (it == m_pState->chips.end())
        return;
    // The bus set owns the chip, so pointers from AddChip or GetChip to it end here.
    delete it->second;
    m_pState->chips.erase(it);
}

CFakeI2CChip* CFakeI2CBusSet::GetChip(DWORD dwBus, BYTE byAddress) const
{
    return m_pState->Find(dwBus, byAddress);
}

void CFakeI2CBusSet::SetWriteAndReadSupported(int bSupported)
{
    m_pState->bWriteAndRead = bSupported != 0;
}

int CFakeI2CBusSet::IsWriteAndReadSupported() const
{
    return m_pState->bWriteAndRead ? 1 : 0;
}

int CFakeI2CBusSet::Read(DWORD dwBus, BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength)
{
    int bOk = 0;
    CFakeI2CChip* pChip = m_pState->Target(dwBus, byAddress);
    // Only the starting register's mark counts: with 0x10 marked, a 2-byte read from 0x0F still
    // succeeds.
    if (pChip && ValidBuffer(pBuffer, dwLength) && !pChip->IsReadFailing(byReg))
    {
        // The chip works on a buffer of its own so that a refused read leaves the
        // caller's untouched.
        BYTE abyData[FAKE_I2C_MAX_TRANSFER];
        bOk = pChip->Read(byReg, abyData, dwLength) ? 1 : 0;
        if (bOk && dwLength)
            memcpy(pBuffer, abyData, dwLength);
    }
    // Logged last, when the outcome is known and the caller's buffer holds the bytes read.
    m_pState->Log(dwBus, byAddress, byReg, FAKE_I2C_READ, false, bOk, pBuffer, dwLength);
    return bOk;
}

int CFakeI2CBusSet::Write(DWORD dwBus, BYTE byAddress, BYTE byReg, const BYTE* pBuffer,
                          DWORD dwLength)
{
    int bOk = 0;
    CFakeI2CChip* pChip = m_pState->Target(dwBus, byAddress);
    if (pChip && ValidBuffer(pBuffer, dwLength) && !pChip->IsWriteFailing(byReg))
        bOk = pChip->Write(byReg, pBuffer, dwLength) ? 1 : 0;
    // An invalid buffer must not be copied from, so its entry carries the length but no data.
    m_pState->Log(dwBus, byAddress, byReg, FAKE_I2C_WRITE, false, bOk,
                  ValidBuffer(pBuffer, dwLength) ? pBuffer : nullptr, dwLength);
    return bOk;
}

int CFakeI2CBusSet::WriteAndRead(DWORD dwBus, BYTE byAddress, const BYTE* pOut, DWORD dwOutLength,
                                 BYTE* pIn, DWORD dwInLength)
{
    if (!m_pState->bWriteAndRead)
        return 0;
    bool bValid = ValidBuffer(pOut, dwOutLength) && ValidBuffer(pIn, dwInLength);
    CFakeI2CChip* pChip = m_pState->Target(dwBus, byAddress);
    // Fetched before the transfer, which moves the chip's register pointer; the marks and both log
    // entries use this register. Without a chip it is 0.
    BYTE byReg = bValid && dwOutLength ? pOut[0] : (pChip ? pChip->GetRegisterPointer() : 0);
    int bOk = 0;
    // Both marks are checked before the chip is called, so a marked read also keeps the write part
    // from happening. The write mark matters only when data follows the register byte.
    if (pChip && bValid && !(dwOutLength > 1 && pChip->IsWriteFailing(byReg)) &&
        !(dwInLength && pChip->IsReadFailing(byReg)))
    {
        BYTE abyData[FAKE_I2C_MAX_TRANSFER];
        bOk = pChip->WriteAndRead(pOut, dwOutLength, abyData, dwInLength) ? 1 : 0;
        if (bOk && dwInLength)
            memcpy(pIn, abyData, dwInLength);
    }
    // Both halves share one outcome. Sending 0x20, 0xAA and asking for 2 bytes logs a write of
    // length 1 at 0x20, then a read of length 2 at 0x20.
    if (dwOutLength)
        m_pState->Log(dwBus, byAddress, byReg, FAKE_I2C_WRITE, true, bOk,
                      bValid ? pOut + 1 : nullptr, dwOutLength - 1);
    m_pState->Log(dwBus, byAddress, byReg, FAKE_I2C_READ, true, bOk, bValid ? pIn : nullptr,
                  dwInLength);
    return bOk;
}

DWORD CFakeI2CBusSet::GetLogCount() const
{
    return (DWORD)m_pState->log.size();
}

// Index 0 is the oldest entry. The caller gets a copy, which stays valid after ClearLog.
int CFakeI2CBusSet::GetLogEntry(DWORD dwIndex, FAKE_I2C_TRANSFER* pEntry) const
{
    if (!pEntry || dwIndex >= m_pState->log.size())
        return 0;
    *pEntry = m_pState->log[dwIndex];
    return 1;
}

// Counts failed and combined transfers too, and compares only the first register: a 4-byte read
// from 0x20 does not count for 0x21.
DWORD CFakeI2CBusSet::CountTransfers(DWORD dwBus, BYTE byAddress, BYTE byReg,
                                     FAKE_I2C_DIRECTION direction) const
{
    DWORD dwCount = 0;
    for (const FAKE_I2C_TRANSFER& e : m_pState->log)
        if (e.dwBus == dwBus && e.byAddress == byAddress && e.byRegister == byReg &&
            e.direction == direction)
            dwCount++;
    return dwCount;
}

void CFakeI2CBusSet::ClearLog()
{
    m_pState->log.clear();
}
