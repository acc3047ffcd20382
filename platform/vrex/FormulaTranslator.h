// CFormulaTranslator: evaluates host-supplied arithmetic formulas over named variables.
//
// The language: decimal numbers (with an optional fraction, "12", "0.5") and hex numbers
// ("0x1F"), variable names (a letter or '_' followed by letters, digits or '_'; looked up
// without regard to case by the provider), the binary operators + - * / with the usual
// precedence and left associativity, unary minus and plus, and parentheses. Nothing
// beyond arithmetic is ever evaluated. Nesting (parentheses and unary signs) is limited
// to FORMULATRANSLATOR_MAX_DEPTH levels.
#pragma once

#include <windows.h>

#include "VrexApi.h"

#define FORMULATRANSLATOR_VALUE_TYPE_FLOAT 1

#define FORMULATRANSLATOR_MAX_DEPTH 32

// Results of Translate and Calc: 0 = success, negative = failure.
#define FORMULATRANSLATOR_OK 0
#define FORMULATRANSLATOR_ERROR_SYNTAX (-1)
#define FORMULATRANSLATOR_ERROR_VARIABLE (-2)
#define FORMULATRANSLATOR_ERROR_DIVISION_BY_ZERO (-3)
#define FORMULATRANSLATOR_ERROR_NOT_FINITE (-4)
#define FORMULATRANSLATOR_ERROR_TOO_DEEP (-5)
#define FORMULATRANSLATOR_ERROR_NO_FORMULA (-6)

// A variable's value as the provider hands it back: dwType 1 (float) and the value.
struct FORMULATRANSLATOR_VALUE_DESC
{
    DWORD dwType;
    union
    {
        float fltValue;
        DWORD dwValue;  // the float's bits
    };
};

class VREX_API CFormulaTranslatorVariableProvider
{
public:
    CFormulaTranslatorVariableProvider();
    virtual ~CFormulaTranslatorVariableProvider();

    // Fills pValue for the variable lpName and returns nonzero, or returns FALSE when
    // the variable has no value (the formula then has none either). The default has none.
    virtual BOOL GetVariable(const char* lpName, FORMULATRANSLATOR_VALUE_DESC* pValue);
};

class VREX_API CFormulaTranslator
{
public:
    CFormulaTranslator();
    CFormulaTranslator(const CFormulaTranslator& src);
    CFormulaTranslator& operator=(const CFormulaTranslator& src);
    virtual ~CFormulaTranslator();

    // Prepares lpFormula for evaluation and checks its syntax: 0, or a negative error.
    // A failed translation leaves no formula (Calc then fails).
    int Translate(const char* lpFormula);

    // The object asked for variable values during Calc (not owned; may be NULL).
    void SetVariableProvider(CFormulaTranslatorVariableProvider* pProvider);
    CFormulaTranslatorVariableProvider* GetVariableProvider() const { return m_pProvider; }

    // Evaluates the prepared formula: 0 and the result in GetFltValue, or a negative error
    // (syntax, a variable the provider declines, division by zero, a non-finite result).
    // A failed Calc leaves GetFltValue at FLT_MAX.
    int Calc();
    float GetFltValue() const { return m_fltValue; }

private:
    char* m_lpFormula;
    CFormulaTranslatorVariableProvider* m_pProvider;
    float m_fltValue;
};
