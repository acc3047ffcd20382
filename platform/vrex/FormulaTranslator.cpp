/*
 * Checks and evaluates arithmetic formulas with one recursive descent parser that runs in two
 * modes. Translate runs it without evaluation to check the syntax, then keeps its own copy of the
 * text; Calc parses that copy again, this time asking the provider for variables and computing as
 * it goes. Each precedence level calls the next tighter one: Expression, Term, Unary, Primary, and
 * Primary returns to Expression for parentheses. The levels share the text position, the nesting
 * depth and the first error, so a parser object serves a single Run.
 */
#include "FormulaTranslator.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Bounds the stack buffer in Variable, which adds one byte for the NUL.
const size_t kMaxNameLength = 255;

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Recursive descent over the formula text. With a NULL provider list (bEvaluate false)
// it only checks the syntax; otherwise it computes the value as it goes.
class CFormulaParser
{
public:
    CFormulaParser(const char* lpText, bool bEvaluate, CFormulaTranslatorVariableProvider* pProvider)
        : m_p(lpText), m_bEvaluate(bEvaluate), m_pProvider(pProvider), m_nDepth(0), m_nError(FORMULATRANSLATOR_OK)
    {
    }

    int Run(double& dblResult)
    {
        dblResult = 0.0;
        if (!Expression(dblResult))
            return m_nError;
        SkipSpace();
        if (*m_p)
        {
            Fail(FORMULATRANSLATOR_ERROR_SYNTAX);  // text left over
            return m_nError;
        }
        return FORMULATRANSLATOR_OK;
    }

private:
    // Keeps only the first error and returns false, so callers can report and unwind in a single
    // statement.
    bool Fail(int nError)
    {
        if (m_nError == FORMULATRANSLATOR_OK)
            m_nError = nError;
        return false;
    }

    // The negated range test also catches NaN, for which both comparisons are false. It passes
    // everything during the syntax check, where values mean nothing.
    bool Finite(double v)
    {
        if (m_bEvaluate && !(v >= -DBL_MAX && v <= DBL_MAX))
            return Fail(FORMULATRANSLATOR_ERROR_NOT_FINITE);
        return true;
    }

    void SkipSpace()
    {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n')
            m_p++;
    }

    // Looping rather than recursing on the right operand gives left associativity: 10 - 4 - 3
    // becomes 6, then 3.
    bool Expression(double& v)
    {
        if (!Term(v))
            return false;
        for (;;)
        {
            SkipSpace();
            char op = *m_p;
            if (op != '+' && op != '-')
                return true;
            m_p++;
            double rhs;
            if (!Term(rhs))
                return false;
            v = op == '+' ? v + rhs : v - rhs;
            if (!Finite(v))
                return false;
        }
    }

    bool Term(double& v)
    {
        if (!Unary(v))
            return false;
        for (;;)
        {
            SkipSpace();
            char op = *m_p;
            if (op != '*' && op != '/')
                return true;
            m_p++;
            double rhs;
            if (!Unary(rhs))
                return false;
            if (op == '*')
                v *= rhs;
            else
            {
                // During the syntax check variables read as 0, so testing there would reject a
                // valid "1/x". A literal "1/0" therefore passes Translate and fails in Calc.
                if (m_bEvaluate && rhs == 0.0)
                    return Fail(FORMULATRANSLATOR_ERROR_DIVISION_BY_ZERO);
                if (m_bEvaluate)
                    v /= rhs;
            }
            if (!Finite(v))
                return false;
        }
    }

    // Bounds the recursion, and with it the stack use, for parentheses and signs together: 32 open
    // levels pass, the 33rd fails. Callers lower the depth again only after a successful Enter;
    // after a failed one the whole parse ends, so the count no longer matters.
    bool Enter()
    {
        if (++m_nDepth > FORMULATRANSLATOR_MAX_DEPTH)
            return Fail(FORMULATRANSLATOR_ERROR_TOO_DEEP);
        return true;
    }

    // A sign binds tighter than * and /, so "-2*3" is (-2)*3. Each further sign recurses, which is
    // why "--5" takes two levels.
    bool Unary(double& v)
    {
        SkipSpace();
        if (*m_p == '-' || *m_p == '+')
        {
            char op = *m_p++;
            if (!Enter())
                return false;
            bool ok = Unary(v);
            m_nDepth--;
            if (ok && op == '-')
                v = -v;
            return ok;
        }
        return Primary(v);
    }

    bool Primary(double& v)
    {
        SkipSpace();
        char c = *m_p;
        if (c == '(')
        {
            m_p++;
            if (!Enter())
                return false;
            bool ok = Expression(v);
            m_nDepth--;
            if (!ok)
                return false;
            SkipSpace();
            if (*m_p != ')')
                return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
            m_p++;
            return true;
        }
        if (c >= '0' && c <= '9')
            return Number(v);
        if (IsNameStart(c))
            return Variable(v);
        return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
    }

    bool Number(double& v)
    {
        v = 0.0;
        if (m_p[0] == '0' && (m_p[1] == 'x' || m_p[1] == 'X'))
        {
            m_p += 2;
            if (HexDigit(*m_p) < 0)
                return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
            // Accumulates in a double, so "0x1F" gives 1, then 1 * 16 + 15 = 31, and a long
            // literal loses precision instead of wrapping.
            for (int d; (d = HexDigit(*m_p)) >= 0; m_p++)
                v = v * 16.0 + d;
        }
        else
        {
            for (; *m_p >= '0' && *m_p <= '9'; m_p++)
                v = v * 10.0 + (*m_p - '0');
            if (*m_p == '.')
            {
                m_p++;
                if (!(*m_p >= '0' && *m_p <= '9'))
                    return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
                // The weight of the next digit: "0.25" adds 2 * 0.1, then 5 * 0.01.
                double scale = 0.1;
                for (; *m_p >= '0' && *m_p <= '9'; m_p++, scale /= 10.0)
                    v += (*m_p - '0') * scale;
            }
        }
        // "12abc", "0x1G", "1.2.3" are not numbers.
        if (IsNameChar(*m_p) || *m_p == '.')
            return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
        return Finite(v);
    }

    bool Variable(double& v)
    {
        const char* pStart = m_p;
        while (IsNameChar(*m_p))
            m_p++;
        size_t n = (size_t)(m_p - pStart);
        if (n > kMaxNameLength)
            return Fail(FORMULATRANSLATOR_ERROR_SYNTAX);
        v = 0.0;
        // The syntax check stops here, so a name unknown to the provider shows up only in Calc.
        if (!m_bEvaluate)
            return true;

        char name[kMaxNameLength + 1];
        memcpy(name, pStart, n);
        name[n] = 0;
        FORMULATRANSLATOR_VALUE_DESC desc;
        // With the type cleared, a provider that returns nonzero but fills in nothing still fails
        // the type test below.
        memset(&desc, 0, sizeof(desc));
        if (!m_pProvider || !m_pProvider->GetVariable(name, &desc) || desc.dwType != FORMULATRANSLATOR_VALUE_TYPE_FLOAT)
            return Fail(FORMULATRANSLATOR_ERROR_VARIABLE);
        v = desc.fltValue;
        return Finite(v);
    }

    const char* m_p;
    bool m_bEvaluate;
    CFormulaTranslatorVariableProvider* m_pProvider;
    int m_nDepth;
    int m_nError;
};

// The copy comes from malloc and must be released with free. NULL means either NULL input or a
// failed allocation.
char* Duplicate(const char* psz)
{
    if (!psz)
        return NULL;
    size_t n = strlen(psz);
    char* p = static_cast<char*>(malloc(n + 1));
    if (p)
        memcpy(p, psz, n + 1);
    return p;
}
}

CFormulaTranslatorVariableProvider::CFormulaTranslatorVariableProvider()
{
}

CFormulaTranslatorVariableProvider::~CFormulaTranslatorVariableProvider()
{
}

BOOL CFormulaTranslatorVariableProvider::GetVariable(const char*, FORMULATRANSLATOR_VALUE_DESC*)
{
    return FALSE;
}

CFormulaTranslator::CFormulaTranslator() : m_lpFormula(NULL), m_pProvider(NULL), m_fltValue(FLT_MAX)
{
}

CFormulaTranslator::CFormulaTranslator(const CFormulaTranslator& src)
    : m_lpFormula(Duplicate(src.m_lpFormula)), m_pProvider(src.m_pProvider), m_fltValue(src.m_fltValue)
{
}

CFormulaTranslator& CFormulaTranslator::operator=(const CFormulaTranslator& src)
{
    if (this != &src)
    {
        // Copied before the old text is freed. If the allocation fails, this object is left
        // without a formula and Calc reports that.
        char* copy = Duplicate(src.m_lpFormula);
        free(m_lpFormula);
        m_lpFormula = copy;
        m_pProvider = src.m_pProvider;
        m_fltValue = src.m_fltValue;
    }
    return *this;
}

CFormulaTranslator::~CFormulaTranslator()
{
    free(m_lpFormula);
}

int CFormulaTranslator::Translate(const char* lpFormula)
{
    free(m_lpFormula);
    m_lpFormula = NULL;
    m_fltValue = FLT_MAX;
    if (!lpFormula)
        return FORMULATRANSLATOR_ERROR_NO_FORMULA;

    double dbl;
    // Only the error code matters here; the number computed without evaluation is dropped.
    int nResult = CFormulaParser(lpFormula, false, NULL).Run(dbl);
    if (nResult == FORMULATRANSLATOR_OK)
    {
        m_lpFormula = Duplicate(lpFormula);
        if (!m_lpFormula)
            return FORMULATRANSLATOR_ERROR_NO_FORMULA;
    }
    return nResult;
}

void CFormulaTranslator::SetVariableProvider(CFormulaTranslatorVariableProvider* pProvider)
{
    m_pProvider = pProvider;
}

int CFormulaTranslator::Calc()
{
    m_fltValue = FLT_MAX;
    if (!m_lpFormula)
        return FORMULATRANSLATOR_ERROR_NO_FORMULA;

    double dbl;
    int nResult = CFormulaParser(m_lpFormula, true, m_pProvider).Run(dbl);
    if (nResult != FORMULATRANSLATOR_OK)
        return nResult;
    // A finite double can still exceed the float range, as 1e39 does, and converting it would be
    // undefined. A result of exactly FLT_MAX is accepted, so only the return code tells it from a
    // failure.
    if (!(dbl >= -FLT_MAX && dbl <= FLT_MAX))
        return FORMULATRANSLATOR_ERROR_NOT_FINITE;
    m_fltValue = (float)dbl;
    return FORMULATRANSLATOR_OK;
}
