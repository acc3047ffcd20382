/*
 * Runs formulas through the translator in its two stages: Translate checks the text and keeps the
 * formula, then Calc evaluates it and GetFltValue gives the result, or FLT_MAX after a failure.
 * Variables are looked up through a provider during Calc, so unknown names and divisions by zero
 * appear there, while syntax errors appear in Translate. A table covers the language row by row.
 * Separate tests cover missing formulas or providers, repeated evaluation, size limits, copying
 * and the memory layout of the value record.
 */
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>
#include <string.h>

#include <map>
#include <string>

#include "FormulaTranslator.h"

namespace
{
// Answers a fixed set of variables, compared without regard to case, and counts the calls.
class CTestProvider : public CFormulaTranslatorVariableProvider
{
public:
    // Keys must be lower case, because GetVariable lowers the requested name before looking it up.
    CTestProvider()
    {
        m_values["temperature1"] = 42.5f;
        m_values["temperaturelocal"] = 30.0f;
        m_values["zero"] = 0.0f;
        // A float ends near 3.4e38, so this value is still finite but ten times it is not.
        m_values["huge"] = 3.0e38f;
        m_values["inf"] = INFINITY;
    }

    // The call is counted before the lookup, so requests that fail count too.
    BOOL GetVariable(const char* lpName, FORMULATRANSLATOR_VALUE_DESC* pValue) override
    {
        m_nCalls++;
        std::string key(lpName);
        // The cast to unsigned char is needed because tolower has undefined behaviour for negative
        // values other than EOF.
        for (char& c : key)
            c = (char)tolower((unsigned char)c);
        // This answers TRUE with a type other than float, so the translator has to check dwType
        // and not just the return value.
        if (key == "wrongtype")
        {
            pValue->dwType = 2;
            pValue->fltValue = 1.0f;
            return TRUE;
        }
        auto it = m_values.find(key);
        if (it == m_values.end())
            return FALSE;
        pValue->dwType = FORMULATRANSLATOR_VALUE_TYPE_FLOAT;
        pValue->fltValue = it->second;
        return TRUE;
    }

    std::map<std::string, float> m_values;
    int m_nCalls = 0;
};
}

// Case tables and their fixtures live outside the anonymous namespace: the parameterised
// test factories that hold them have external linkage.
struct FormulaCase
{
    const char* lpFormula;
    int nTranslate;  // Translate's result
    int nCalc;       // Calc's result
    // For failing rows this is not used; the test expects FLT_MAX instead.
    float fltValue;  // when nCalc is 0
};

// Rows where both stages return 0 fix precedence and grouping: 10-4-3 is 3 and not 9, and 64/4/2
// is 8 and not 32. With the provider's values, 42.5 * 2 - 30 gives 55 and (42.5 + 30) / 2 gives
// 36.25. Rows that fail only in Calc are well formed but lack a usable variable, divide by zero or
// leave the float range. Rows with a syntax error expect Calc to report that there is no formula,
// since a failed Translate keeps none.
static const FormulaCase kCases[] = {
    { "1", 0, 0, 1.0f },
    { "  7 ", 0, 0, 7.0f },
    { "0x1F", 0, 0, 31.0f },
    { "0XfF", 0, 0, 255.0f },
    { "0.5", 0, 0, 0.5f },
    { "1+2*3", 0, 0, 7.0f },
    { "(1+2)*3", 0, 0, 9.0f },
    { "10-4-3", 0, 0, 3.0f },
    { "64/4/2", 0, 0, 8.0f },
    { "-3+5", 0, 0, 2.0f },
    { "--3", 0, 0, 3.0f },
    { "+3", 0, 0, 3.0f },
    { "2*-3", 0, 0, -6.0f },
    { "-(2+3)*2", 0, 0, -10.0f },
    { "Temperature1", 0, 0, 42.5f },
    { "temperature1 * 2 - TEMPERATURELOCAL", 0, 0, 55.0f },
    { "(Temperature1 + TemperatureLocal) / 2", 0, 0, 36.25f },
    { "_x1", 0, FORMULATRANSLATOR_ERROR_VARIABLE, 0 },
    { "Unknown + 1", 0, FORMULATRANSLATOR_ERROR_VARIABLE, 0 },
    { "WrongType", 0, FORMULATRANSLATOR_ERROR_VARIABLE, 0 },
    { "1/0", 0, FORMULATRANSLATOR_ERROR_DIVISION_BY_ZERO, 0 },
    { "1/Zero", 0, FORMULATRANSLATOR_ERROR_DIVISION_BY_ZERO, 0 },
    { "1/(2-2)", 0, FORMULATRANSLATOR_ERROR_DIVISION_BY_ZERO, 0 },
    { "Huge*10", 0, FORMULATRANSLATOR_ERROR_NOT_FINITE, 0 },
    { "Inf", 0, FORMULATRANSLATOR_ERROR_NOT_FINITE, 0 },
    { "", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "   ", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1+", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "(1+2", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1+2)", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "()", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1 2", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "2**3", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "0x", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "0x1G", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "12abc", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1.", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1.2.3", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "2^3", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "abs(1)", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "system(\"x\")", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "1;2", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
    { "Temperature1 = 3", FORMULATRANSLATOR_ERROR_SYNTAX, FORMULATRANSLATOR_ERROR_NO_FORMULA, 0 },
};

class FormulaTable : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(FormulaTable, TranslatesAndEvaluates)
{
    const FormulaCase& c = GetParam();
    CTestProvider provider;
    CFormulaTranslator translator;
    translator.SetVariableProvider(&provider);
    EXPECT_EQ(translator.Translate(c.lpFormula), c.nTranslate) << c.lpFormula;
    // Calc runs even after a failed Translate, to show that nothing was left to evaluate.
    EXPECT_EQ(translator.Calc(), c.nCalc) << c.lpFormula;
    if (c.nCalc == 0)
        EXPECT_FLOAT_EQ(translator.GetFltValue(), c.fltValue) << c.lpFormula;
    else
        EXPECT_EQ(translator.GetFltValue(), FLT_MAX) << c.lpFormula;
}

// Each row becomes a test of its own, named by its index, which is why the assertions print the
// formula text.
INSTANTIATE_TEST_SUITE_P(Language, FormulaTable, ::testing::ValuesIn(kCases));

TEST(FormulaTranslator, FailsWithoutFormulaOrProvider)
{
    CFormulaTranslator translator;
    EXPECT_LT(translator.Calc(), 0);  // nothing translated yet
    EXPECT_LT(translator.Translate(NULL), 0);
    // A null text is refused like a syntax error and leaves no formula behind.
    EXPECT_LT(translator.Calc(), 0);

    ASSERT_EQ(translator.Translate("Temperature1 + 1"), 0);
    EXPECT_EQ(translator.Calc(), FORMULATRANSLATOR_ERROR_VARIABLE);  // no provider set
    ASSERT_EQ(translator.Translate("2 + 1"), 0);
    EXPECT_EQ(translator.Calc(), 0);  // constants need none
    EXPECT_FLOAT_EQ(translator.GetFltValue(), 3.0f);
}

TEST(FormulaTranslator, FailedTranslateDropsThePreviousFormula)
{
    CFormulaTranslator translator;
    ASSERT_EQ(translator.Translate("5"), 0);
    // The earlier "5" must not survive, or Calc would return a result for a text that was refused.
    EXPECT_LT(translator.Translate("5+"), 0);
    EXPECT_LT(translator.Calc(), 0);
}

TEST(FormulaTranslator, EveryCalcAsksTheProviderAgain)
{
    CTestProvider provider;
    CFormulaTranslator translator;
    translator.SetVariableProvider(&provider);
    ASSERT_EQ(translator.Translate("Temperature1"), 0);
    EXPECT_EQ(provider.m_nCalls, 0);  // translation reads no variable
    ASSERT_EQ(translator.Calc(), 0);
    EXPECT_FLOAT_EQ(translator.GetFltValue(), 42.5f);
    provider.m_values["temperature1"] = 50.0f;
    ASSERT_EQ(translator.Calc(), 0);
    EXPECT_FLOAT_EQ(translator.GetFltValue(), 50.0f);
    // There is one provider call per Calc, since the formula names one variable; a cached value
    // would leave the count at 1.
    EXPECT_EQ(provider.m_nCalls, 2);

    // A variable that loses its value makes the formula fail, not keep the old result.
    provider.m_values.erase("temperature1");
    EXPECT_LT(translator.Calc(), 0);
    EXPECT_EQ(translator.GetFltValue(), FLT_MAX);
}

TEST(FormulaTranslator, NestingIsBounded)
{
    CFormulaTranslator translator;
    // Exactly the permitted number of brackets must pass; the extra pair added below is one too
    // many.
    std::string ok = std::string(FORMULATRANSLATOR_MAX_DEPTH, '(') + "1" + std::string(FORMULATRANSLATOR_MAX_DEPTH, ')');
    EXPECT_EQ(translator.Translate(ok.c_str()), 0);
    EXPECT_EQ(translator.Calc(), 0);

    std::string deep = "(" + ok + ")";
    EXPECT_EQ(translator.Translate(deep.c_str()), FORMULATRANSLATOR_ERROR_TOO_DEEP);

    // Signs nest too, and a huge input must not exhaust the stack.
    std::string minus(100000, '-');
    EXPECT_EQ(translator.Translate((minus + "1").c_str()), FORMULATRANSLATOR_ERROR_TOO_DEEP);
    // These brackets are never closed. Getting the depth error and not a syntax error shows that
    // the limit applies on the way in, before the end of the text is reached.
    std::string parens(100000, '(');
    EXPECT_EQ(translator.Translate(parens.c_str()), FORMULATRANSLATOR_ERROR_TOO_DEEP);
}

TEST(FormulaTranslator, OverlongNamesAndNumbersAreRejected)
{
    CTestProvider provider;
    CFormulaTranslator translator;
    translator.SetVariableProvider(&provider);
    // The name is made of valid letters, so its length alone causes the refusal, and the provider
    // is not asked.
    std::string name(300, 'a');
    EXPECT_EQ(translator.Translate(name.c_str()), FORMULATRANSLATOR_ERROR_SYNTAX);
    EXPECT_EQ(provider.m_nCalls, 0);

    // 400 nines are close to 1e400, while a double ends near 1.8e308. Translate accepts the digits
    // and Calc then reports the value as not finite.
    std::string digits(400, '9');  // beyond double range
    ASSERT_EQ(translator.Translate(digits.c_str()), 0);
    EXPECT_EQ(translator.Calc(), FORMULATRANSLATOR_ERROR_NOT_FINITE);
}

TEST(FormulaTranslator, CopiesAreIndependent)
{
    CTestProvider provider;
    CFormulaTranslator a;
    a.SetVariableProvider(&provider);
    ASSERT_EQ(a.Translate("Temperature1 + 1"), 0);
    // The copy is made before a gets a new formula, so b must hold its own: 42.5 + 1 gives 43.5,
    // while a now stands for 2.
    CFormulaTranslator b(a);
    ASSERT_EQ(a.Translate("2"), 0);
    ASSERT_EQ(b.Calc(), 0);
    EXPECT_FLOAT_EQ(b.GetFltValue(), 43.5f);
    // Only the pointer to the provider is copied, so the provider must live as long as any copy
    // that evaluates variables.
    EXPECT_EQ(b.GetVariableProvider(), &provider);

    CFormulaTranslator c;
    c = b;
    // An assignment that released its own formula before copying would leave b empty here.
    b = b;  // self-assignment keeps the formula
    ASSERT_EQ(b.Calc(), 0);
    ASSERT_EQ(c.Calc(), 0);
    EXPECT_FLOAT_EQ(c.GetFltValue(), 43.5f);
}

TEST(FormulaTranslator, ValueRecordLayout)
{
    // Type word first, value word second, both 32 bits.
    FORMULATRANSLATOR_VALUE_DESC desc;
    // Eight bytes leave no room for padding, and fltValue and dwValue share the second word.
    EXPECT_EQ(sizeof(desc), 8u);
    desc.dwType = 1;
    desc.fltValue = 1.0f;
    DWORD words[2];
    // Copying the bytes avoids reading the record through a pointer of another type.
    memcpy(words, &desc, sizeof(words));
    EXPECT_EQ(words[0], 1u);
    // 0x3F800000 is the bit pattern of 1.0f in IEEE 754 single precision.
    EXPECT_EQ(words[1], 0x3F800000u);
    EXPECT_EQ(desc.dwValue, 0x3F800000u);
}
