/*
 * Exercises a registry value wrapper against the real registry, under a test key of the current
 * user. Values are mostly written and read back through the wrapper, and some are stored raw to
 * produce data it would not write itself. The checks centre on the size argument of QueryValueEx,
 * which holds the buffer size going in and the stored or needed size coming out, and so has to be
 * set again before each call.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "RegValue.h"

namespace
{
const char kTestKey[] = "Software\\gpuhal-tests\\RegValue";

// A key of our own under HKEY_CURRENT_USER, removed again after each test.
class RegValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A key left by an interrupted run would otherwise supply values that a test expects to be
        // absent.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
        m_reg.SetRegistryKey(HKEY_CURRENT_USER, kTestKey);
    }

    void TearDown() override
    {
        // The inner key goes first, because RegDeleteKeyA does not delete a key that still has
        // subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\gpuhal-tests");
    }

    // Stores raw bytes, bypassing CRegValue, e.g. text without its terminator.
    void StoreRaw(const char* lpName, DWORD dwType, const void* pData, DWORD cb)
    {
        HKEY h;
        // The call creates the key when it is missing, so tests may store raw data before anything
        // else.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(h, lpName, 0, dwType, static_cast<const BYTE*>(pData), cb), ERROR_SUCCESS);
        RegCloseKey(h);
    }

    CRegValue m_reg;
};
}

TEST_F(RegValueTest, RoundTripOfTextBinaryAndNumbers)
{
    EXPECT_STREQ(m_reg.GetValue("Edition", "none").GetText(), "none");  // key absent
    // The size 10 covers nine letters and the terminator.
    ASSERT_TRUE(m_reg.SetValueEx("Edition", "Adrenalin", 10, REG_SZ));
    EXPECT_STREQ(m_reg.GetValue("Edition", "").GetText(), "Adrenalin");
    EXPECT_STREQ(m_reg.GetValue("edition", "").GetText(), "Adrenalin");  // names ignore case

    // The zero in the middle shows that binary data is handled by length and not as text.
    const BYTE table[] = { 1, 2, 0, 3, 4 };
    ASSERT_TRUE(m_reg.SetValueEx("Table", table, sizeof(table), REG_BINARY));
    BYTE buffer[16] = {};
    DWORD cb = sizeof(buffer);
    DWORD dwType = 0;
    ASSERT_TRUE(m_reg.QueryValueEx("Table", buffer, &cb, &dwType));
    EXPECT_EQ(dwType, (DWORD)REG_BINARY);
    ASSERT_EQ(cb, sizeof(table));
    EXPECT_EQ(memcmp(buffer, table, sizeof(table)), 0);
    EXPECT_STREQ(m_reg.GetValue("Table", "dflt").GetText(), "dflt");  // not text

    // The number is above 2147483647, so formatting it as signed would give -294967296.
    DWORD dw = 4000000000u;
    ASSERT_TRUE(m_reg.SetValueEx("Number", &dw, sizeof(dw), REG_DWORD));
    EXPECT_STREQ(m_reg.GetValue("Number", "").GetText(), "4000000000");

    EXPECT_TRUE(m_reg.DeleteValue("Table"));
    EXPECT_FALSE(m_reg.DeleteValue("Table"));
    cb = sizeof(buffer);
    EXPECT_FALSE(m_reg.QueryValueEx("Table", buffer, &cb, &dwType));
}

TEST_F(RegValueTest, QueryHonoursTheBufferSize)
{
    const BYTE big[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_TRUE(m_reg.SetValueEx("Big", big, sizeof(big), REG_BINARY));
    BYTE buffer[8];
    // The fill pattern makes any byte written beyond the stated four visible.
    memset(buffer, 0xCC, sizeof(buffer));
    DWORD cb = 4;
    DWORD dwType = 0;
    EXPECT_FALSE(m_reg.QueryValueEx("Big", buffer, &cb, &dwType));
    EXPECT_EQ(cb, 8u);  // the size needed
    for (int i = 4; i < 8; i++)
        EXPECT_EQ(buffer[i], 0xCC) << "written past the given size at " << i;

    cb = 0;
    // A null buffer turns the call into a size query, which succeeds even though the size given is
    // 0.
    EXPECT_TRUE(m_reg.QueryValueEx("Big", NULL, &cb, &dwType));  // size only
    EXPECT_EQ(cb, 8u);
    EXPECT_FALSE(m_reg.QueryValueEx("Big", buffer, NULL, &dwType));
}

TEST_F(RegValueTest, TextComesBackTerminated)
{
    StoreRaw("Raw", REG_SZ, "ABCD", 4);  // stored without its NUL
    char buffer[8];
    memset(buffer, 'x', sizeof(buffer));
    DWORD cb = sizeof(buffer);
    DWORD dwType = 0;
    ASSERT_TRUE(m_reg.QueryValueEx("Raw", buffer, &cb, &dwType));
    EXPECT_EQ(dwType, (DWORD)REG_SZ);
    EXPECT_STREQ(buffer, "ABCD");
    // The size counts the terminator that was added: four stored bytes and one NUL.
    EXPECT_EQ(cb, 5u);

    // Exactly the text's size leaves no room for the terminator: refused, size reported.
    memset(buffer, 'x', sizeof(buffer));
    cb = 4;
    EXPECT_FALSE(m_reg.QueryValueEx("Raw", buffer, &cb, &dwType));
    // The needed size may be reported generously, so 5 is a lower bound here.
    EXPECT_GE(cb, 5u);
    EXPECT_EQ(buffer[4], 'x');

    cb = 0;
    ASSERT_TRUE(m_reg.QueryValueEx("Raw", NULL, &cb, &dwType));
    EXPECT_GE(cb, 5u);
    EXPECT_STREQ(m_reg.GetValue("Raw", "").GetText(), "ABCD");

    StoreRaw("Empty", REG_SZ, "", 0);
    // An existing empty value gives empty text; the default is for values that are absent or not
    // usable as text.
    EXPECT_STREQ(m_reg.GetValue("Empty", "dflt").GetText(), "");
}

TEST(RegValue, WithoutKeyEverythingFails)
{
    // SetRegistryKey is never called on this object, so each operation has no key to work on and
    // GetValue falls back to its default.
    CRegValue reg;
    DWORD cb = 4;
    char buffer[4];
    EXPECT_FALSE(reg.QueryValueEx("x", buffer, &cb, NULL));
    EXPECT_FALSE(reg.SetValueEx("x", "a", 2, REG_SZ));
    EXPECT_FALSE(reg.DeleteValue("x"));
    EXPECT_STREQ(reg.GetValue("x", "d").GetText(), "d");
}
