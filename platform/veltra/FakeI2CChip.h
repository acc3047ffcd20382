// Fake I2C chips for tests: CFakeI2CChip (one chip's registers) and CFakeI2CBusSet (the
// buses of one GPU with the chips on them, a transfer log and failure injection).
//
// The model, kept deliberately small:
// - A chip sits at one (bus, 7-bit address) and has 256 registers per page. A register
//   holds one byte, or a word (two bytes, low byte first as PMBus sends them) once it
//   was set with SetWord.
// - A transfer of n bytes starting at register r covers r's bytes (1 or 2), then those
//   of r + 1, and so on, wrapping from 0xFF to 0x00. A 2-byte read of a word register
//   therefore gives that word, low byte first, and a 2-byte read of a byte register
//   gives r and r + 1.
// - Pages (EnablePages): register 0x00 becomes the page selector, as PMBus PAGE. Reading
//   it gives the page, writing it selects a page (a page beyond the count is refused and
//   the write fails); every other register exists once per page.
// - Failure injection per register (any page): a read or write whose first register is
//   marked fails and changes nothing.
// - Write-and-read: the first byte sent is the register, further bytes sent are written
//   from it on, then the bytes asked for are read from the same register. With no byte
//   sent the read starts at the register last addressed. SetWriteAndReadSupported(0)
//   removes write-and-read altogether, as on a backend without it.
// - Transfers to a bus beyond the bus count, an address without a chip, an address
//   above 0x7F, a NULL buffer with a length, or longer than FAKE_I2C_MAX_TRANSFER bytes
//   fail.
// - Every transfer is logged, failed ones included (a probe of an empty address, say):
//   a write-and-read as a write entry (register = the first byte sent, data = the bytes
//   after it; no write entry when nothing was sent) and a read entry, both marked
//   combined. Only a write-and-read refused because it was removed is not logged.
// A derived chip may override Read, Write and WriteAndRead to model a chip protocol of
// its own; the bus set still applies the failure injection and the log around them.
// Not thread-safe: use one bus set from one thread.
#pragma once

#include <windows.h>

#include "VeltraApi.h"

const DWORD FAKE_I2C_MAX_TRANSFER = 256;
const DWORD FAKE_I2C_MAX_PAGES = 256;

enum FAKE_I2C_DIRECTION
{
    FAKE_I2C_READ = 0,
    FAKE_I2C_WRITE = 1,
};

// One logged transfer.
typedef struct FAKE_I2C_TRANSFER
{
    DWORD dwBus;
    BYTE byAddress;                       // 7-bit address
    BYTE byRegister;                      // first register
    FAKE_I2C_DIRECTION direction;
    int bCombined;                        // part of a write-and-read
    int bSucceeded;
    DWORD dwLength;                       // bytes asked to move
    BYTE abyData[FAKE_I2C_MAX_TRANSFER];  // bytes written, or bytes read on success
} FAKE_I2C_TRANSFER;

class VELTRA_API CFakeI2CChip
{
public:
    CFakeI2CChip();
    virtual ~CFakeI2CChip();

    // Register contents of a page (page 0 on a chip without pages).
    void SetRegister(BYTE byReg, BYTE byValue, DWORD dwPage = 0);
    BYTE GetRegister(BYTE byReg, DWORD dwPage = 0) const;
    // Makes the register a word register holding wValue (low byte first on the bus).
    void SetWord(BYTE byReg, WORD wValue, DWORD dwPage = 0);
    // The register's value: the word of a word register, else the byte.
    WORD GetWord(BYTE byReg, DWORD dwPage = 0) const;
    int IsWordRegister(BYTE byReg, DWORD dwPage = 0) const;
    // Sets every register of every page back to the byte 0.
    void ClearRegisters();

    // dwPageCount pages (1 .. FAKE_I2C_MAX_PAGES) with register 0x00 as page selector;
    // 0 switches pages off. The page becomes 0.
    void EnablePages(DWORD dwPageCount);
    DWORD GetPageCount() const;  // 0 without pages
    DWORD GetPage() const;

    void SetReadFailure(BYTE byReg, int bFail);
    void SetWriteFailure(BYTE byReg, int bFail);
    int IsReadFailing(BYTE byReg) const;
    int IsWriteFailing(BYTE byReg) const;

    // The transfers as the bus set hands them over (address and bus already checked,
    // the length below FAKE_I2C_MAX_TRANSFER). Nonzero = acknowledged.
    virtual int Read(BYTE byReg, BYTE* pBuffer, DWORD dwLength);
    virtual int Write(BYTE byReg, const BYTE* pBuffer, DWORD dwLength);
    virtual int WriteAndRead(const BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength);

    // The register last addressed by a transfer.
    BYTE GetRegisterPointer() const;

private:
    CFakeI2CChip(const CFakeI2CChip&) = delete;
    CFakeI2CChip& operator=(const CFakeI2CChip&) = delete;

    class CPages;
    CPages* m_pPages;
    DWORD m_dwPageCount;
    DWORD m_dwPage;
    BYTE m_byPointer;
    BYTE m_abyReadFail[256];
    BYTE m_abyWriteFail[256];
};

class VELTRA_API CFakeI2CBusSet
{
public:
    explicit CFakeI2CBusSet(DWORD dwBusCount = 1);
    virtual ~CFakeI2CBusSet();

    void SetBusCount(DWORD dwBusCount);
    DWORD GetBusCount() const;

    // Places a new chip at (bus, address) and returns it (owned by the bus set); a chip
    // already there is replaced. A bus beyond the count raises the count. NULL for an
    // address above 0x7F.
    CFakeI2CChip* AddChip(DWORD dwBus, BYTE byAddress);
    // The same with a chip of the caller's (a derived one, say); the bus set takes it
    // over and deletes it. Nonzero = placed (on failure the chip is deleted).
    int AddChip(DWORD dwBus, BYTE byAddress, CFakeI2CChip* pChip);
    void RemoveChip(DWORD dwBus, BYTE byAddress);
    CFakeI2CChip* GetChip(DWORD dwBus, BYTE byAddress) const;

    void SetWriteAndReadSupported(int bSupported);
    int IsWriteAndReadSupported() const;

    // The four I2C operations of a GPU object. Nonzero = success.
    int Read(DWORD dwBus, BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength);
    int Write(DWORD dwBus, BYTE byAddress, BYTE byReg, const BYTE* pBuffer, DWORD dwLength);
    int WriteAndRead(DWORD dwBus, BYTE byAddress, const BYTE* pOut, DWORD dwOutLength,
                     BYTE* pIn, DWORD dwInLength);

    // The transfer log.
    DWORD GetLogCount() const;
    int GetLogEntry(DWORD dwIndex, FAKE_I2C_TRANSFER* pEntry) const;  // 0 beyond the log
    // Logged transfers matching the bus, address, register and direction.
    DWORD CountTransfers(DWORD dwBus, BYTE byAddress, BYTE byReg,
                         FAKE_I2C_DIRECTION direction) const;
    void ClearLog();

private:
    CFakeI2CBusSet(const CFakeI2CBusSet&) = delete;
    CFakeI2CBusSet& operator=(const CFakeI2CBusSet&) = delete;

    class CState;
    CState* m_pState;
};
