// CHALSensorImplementation: the abstract driver of one external temperature reading of
// one GPU (sensor targets 0 to 19: kind = target mod 4 - TGPU, TPCB, TMEM, TVRM - and
// index = target div 4).
//
// Each chip class offers a few named variables ("Temperature1", "TemperatureLocal" ...),
// each a live read of chip registers over the owner's I2C operations. The host gives a
// formula over them (CHAL::PreInitSensor, or later through SetFormula); GetData
// evaluates it with this object as the formula translator's variable provider and
// answers FLT_MAX when the formula has no value. Chip classes keep the last good value
// of every variable (FLT_MAX until the first good read).
//
// The virtual slot order is fixed (GetVariable, destructor, GetVariableValue, GetName):
// never add, remove or reorder virtual members.
#pragma once

#include <windows.h>

#include "FormulaTranslator.h"
#include "GpuHalApi.h"
#include "Mfc.h"

class CHALImplementation;

// Sensor targets: kind and index.
#define SENSOR_TARGET_COUNT 20
#define SENSOR_KIND_TGPU 0
#define SENSOR_KIND_TPCB 1
#define SENSOR_KIND_TMEM 2
#define SENSOR_KIND_TVRM 3
#define SENSOR_KIND_COUNT 4

class GPUHAL_API CHALSensorImplementation : public CFormulaTranslatorVariableProvider
{
public:
    CHALSensorImplementation();

    // The translator's callback: the chip's value of lpName as a float; FALSE (the
    // record untouched) when the variable has no value.
    BOOL GetVariable(const char* lpName, FORMULATRANSLATOR_VALUE_DESC* pValue) override;
    ~CHALSensorImplementation() override;
    // The chip class's variable, compared without regard to case; FLT_MAX for a name
    // it does not have or a variable never read successfully.
    virtual float GetVariableValue(const char* lpName) = 0;
    // The part name ("LM96163" ...), shared with the regulator driver of the same part.
    virtual CString GetName() = 0;

    void SetHALImplementation(CHALImplementation* pHALImplementation);
    CHALImplementation* GetHALImplementation();
    void SetTarget(DWORD dwTarget);
    DWORD GetTarget();
    // "TGPU", "TPCB2" ... (short) or "Core", "PCB 2" ... (long); "" outside 0 to 19.
    CString GetTargetName(int bLongName);

    // "[buses:]addresses", each list in the range syntax of CTextFile::IsInRange. A
    // candidate without a filter detects nothing.
    void SetDetectionFilter(const char* lpFilter);
    const char* GetDetectionFilter();

    // Stores and translates the formula (the translation's result is not examined).
    void SetFormula(const char* lpFormula);
    // The formula's value, FLT_MAX when it has none.
    float GetData();

    // Records the detected bus and address in the owner's detection cache.
    void InitCache();
    // Takes bus and address from the owner's detection cache; 1 on a hit.
    int InitFromCache();

    // The detected bus and 7-bit address.
    BYTE GetBus();
    BYTE GetDev();

protected:
    // Identification test of one candidate address; nonzero = the chip answers there.
    typedef int (*PFN_SENSOR_IDENTIFY)(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);
    // The detection skeleton every chip's Init runs: filter, detection cache, owner and
    // buses, then every allowed bus and, on it, every allowed address of pAddresses in
    // their order (NULL: 0x00 to 0x7F) until pfnIdentify passes; the winner is recorded
    // and InitCache runs. 1 = detected.
    int DetectionScan(const BYTE* pAddresses, DWORD dwAddressCount, PFN_SENSOR_IDENTIFY pfnIdentify);

    // The owner's I2C read at the detected bus and address; 0 without an owner.
    int ReadChip(BYTE bRegister, BYTE* pBuffer, DWORD dwLength);
    // Last good value rule: a value replaces the stored one unless it is FLT_MAX; the
    // stored value is the answer.
    static float StoreValue(float& fStored, float fValue);

    CHALImplementation* m_pHALImplementation;  // the owner, not owned
    DWORD m_dwTarget;
    CString m_strDetectionFilter;
    CString m_strBusFilter;
    CString m_strAddressFilter;
    CFormulaTranslator m_formulaTranslator;    // its variable provider is this object
    CString m_strFormula;
    BYTE m_nBus;
    BYTE m_nAddress;

private:
    // The translator points back at this object: sensors are never copied.
    CHALSensorImplementation(const CHALSensorImplementation&) = delete;
    CHALSensorImplementation& operator=(const CHALSensorImplementation&) = delete;
};
