// Fixture of the wrapper's fan, temperature, power, limit, I2C and curve tests: the
// shared wrapper fixture plus records of what the wrapper hands to the driver's set
// calls, and ready-made Overdrive 8 and Overdrive N setting lists.
#pragma once

#include "amd/AdlWrapperTestSupport.h"
#include "RegValue.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// Overdrive 8 settings and capability bits the tests use.
enum
{
    OD8_GFXCLK_FMAX = 0,
    OD8_GFXCLK_FMIN = 1,
    OD8_GFXCLK_FREQ1 = 2,
    OD8_POWER_PERCENTAGE = 9,
    OD8_FAN_MIN_SPEED = 10,
    OD8_FAN_ZERO_RPM = 15,
    OD8_FAN_TEMPERATURE1 = 19,  // point k (0..4): temperature 19 + 2k, speed 20 + 2k
    OD8_FAN_SPEED1 = 20,
    OD8_TUNING_CONTROL = 36,
    OD8_VOLTAGE_OFFSET = 37,

    OD8_CAPS_GFXCLK_LIMITS = 0x1,
    OD8_CAPS_GFXCLK_CURVE = 0x2,
    OD8_CAPS_POWER_LIMIT = 0x8,
    OD8_CAPS_ZERO_RPM = 0x200,
    OD8_CAPS_FAN_CURVE = 0x2000,
    OD8_CAPS_TUNING_CONTROL = 0x10000,
    OD8_CAPS_VOLTAGE_OFFSET = 0x20000,

    ODN_EXT_ZERO_RPM = 1,
    ODN_EXT_FAN_TEMPERATURE1 = 5,  // point k (0..4): temperature 5 + 2k, speed 6 + 2k
    ODN_EXT_FAN_SPEED1 = 6,
    ODN_EXT_CAPS_ZERO_RPM = 0x2,
    ODN_EXT_CAPS_FAN_CURVE = 0x20,
};

class AdlWrapperFanTest : public AdlWrapperTest
{
protected:
    void TearDown() override
    {
        CRegValue reg;
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, SETTINGS_KEY);
        reg.DeleteValue("PP_EscapeInput");
        AdlWrapperTest::TearDown();
        m_captures.clear();
    }

    // From now on every call of the entry point answers nStatus, and the records its
    // arguments point to (cb bytes each; 0 takes the record's leading size word) are
    // kept from each call.
    void CaptureCalls(DWORD dwEntryPoint, const std::vector<std::pair<DWORD, DWORD>>& records, int nStatus = ADL_OK)
    {
        CAPTURE& capture = m_captures[dwEntryPoint];
        capture.records = records;
        capture.nStatus = nStatus;
        capture.calls.clear();
        FakeAdl::SetHandler(dwEntryPoint, &AdlWrapperFanTest::CaptureHandler, this);
    }
    // The records of call n (the last one by default) of a captured entry point.
    struct CAPTURED_CALL
    {
        std::vector<UINT_PTR> args;
        std::vector<std::vector<BYTE>> records;
    };
    size_t CapturedCount(DWORD dwEntryPoint) { return m_captures[dwEntryPoint].calls.size(); }
    const CAPTURED_CALL& Captured(DWORD dwEntryPoint, size_t n = (size_t)-1)
    {
        static const CAPTURED_CALL empty = {};
        std::vector<CAPTURED_CALL>& calls = m_captures[dwEntryPoint].calls;
        if (calls.empty())
        {
            ADD_FAILURE() << "entry point " << dwEntryPoint << " was not called";
            return empty;
        }
        return calls[n == (size_t)-1 ? calls.size() - 1 : n];
    }
    template <class T>
    T CapturedRecord(DWORD dwEntryPoint, size_t nRecord = 0, size_t n = (size_t)-1)
    {
        T value = {};
        const CAPTURED_CALL& call = Captured(dwEntryPoint, n);
        if (nRecord < call.records.size())
            memcpy(&value, call.records[nRecord].data(), std::min(sizeof(T), call.records[nRecord].size()));
        return value;
    }

    // An Overdrive 8 X2 init list of 39 settings: setting s ranges from s to 1000 + s
    // with default 100 + s, unless given in `special`.
    static std::vector<ADLOD8SingleInitSetting> MakeOD8Init(
        const std::map<int, ADLOD8SingleInitSetting>& special = {})
    {
        std::vector<ADLOD8SingleInitSetting> settings(ADL_OD8_COUNT);
        for (int s = 0; s < ADL_OD8_COUNT; s++)
        {
            auto it = special.find(s);
            settings[s] = it != special.end() ? it->second : ADLOD8SingleInitSetting{s, s, 1000 + s, 100 + s};
            settings[s].featureID = s;
        }
        return settings;
    }

    // A current-value list of nCount entries: all 0 except those given.
    static std::vector<int> MakeCurrentValues(const std::map<int, int>& values, int nCount)
    {
        std::vector<int> current(nCount, 0);
        for (const auto& value : values)
            if (value.first < nCount)
                current[value.first] = value.second;
        return current;
    }
    // Overdrive 8 current values.
    static std::vector<int> MakeOD8Current(const std::map<int, int>& values, int nCount = ADL_OD8_COUNT)
    {
        return MakeCurrentValues(values, nCount);
    }

    // A fan curve of five (temperature, speed) points into Overdrive 8 current values.
    static void SetOD8FanCurve(std::map<int, int>& values, const int (&temperatures)[5], const int (&speeds)[5])
    {
        for (int k = 0; k < 5; k++)
        {
            values[OD8_FAN_TEMPERATURE1 + 2 * k] = temperatures[k];
            values[OD8_FAN_SPEED1 + 2 * k] = speeds[k];
        }
    }

    // The set record requests the ten fan curve settings and the zero-RPM control, each
    // reset to its cached default of MakeOD8Init (100 + setting).
    static void ExpectOD8FanCurveReset(const ADLOD8SetSetting& set)
    {
        for (int s = OD8_FAN_ZERO_RPM; s <= OD8_FAN_SPEED1 + 8; s++)
        {
            if (s > OD8_FAN_ZERO_RPM && s < OD8_FAN_TEMPERATURE1)
                continue;
            SCOPED_TRACE(s);
            EXPECT_EQ(1, set.od8SettingTable[s].requested);
            EXPECT_EQ(1, set.od8SettingTable[s].reset);
            EXPECT_EQ(100 + s, set.od8SettingTable[s].value);
        }
    }

    // Overdrive N extended settings: 16 entries, entry i with default 200 + i; current
    // values all 0 except those given.
    static std::vector<ADLODNExtSingleInitSetting> MakeODNExtInit(int nCount = 16)
    {
        std::vector<ADLODNExtSingleInitSetting> init(nCount);
        for (int i = 0; i < nCount; i++)
            init[i] = ADLODNExtSingleInitSetting{0, 0, 1000, 1, 200 + i};
        return init;
    }
    static std::vector<int> MakeODNExtCurrent(const std::map<int, int>& values, int nCount = 16)
    {
        return MakeCurrentValues(values, nCount);
    }

    // Overdrive N capabilities (plain or X2: TCaps) of 8 levels with the given fan speed,
    // power and temperature ranges; every other range empty.
    template <class TCaps>
    static TCaps MakeODNCapsOf(ADLODNParameterRange fanSpeed, ADLODNParameterRange power,
                               ADLODNParameterRange temperature)
    {
        TCaps caps;
        memset(&caps, 0, sizeof(caps));
        caps.iMaximumNumberOfPerformanceLevels = 8;
        caps.fanSpeed = fanSpeed;
        caps.power = power;
        caps.powerTuneTemperature = temperature;
        return caps;
    }
    static ADLODNCapabilitiesX2 MakeODNCapsX2(ADLODNParameterRange fanSpeed, ADLODNParameterRange power = {},
                                              ADLODNParameterRange temperature = {})
    {
        return MakeODNCapsOf<ADLODNCapabilitiesX2>(fanSpeed, power, temperature);
    }
    static ADLODNCapabilities MakeODNCaps(ADLODNParameterRange fanSpeed, ADLODNParameterRange power = {},
                                          ADLODNParameterRange temperature = {})
    {
        return MakeODNCapsOf<ADLODNCapabilities>(fanSpeed, power, temperature);
    }
    // The adapter's Overdrive N capabilities: each record given is answered, the query of
    // a record not given fails.
    static void SetODNCaps(const ADLODNCapabilities* pCaps, const ADLODNCapabilitiesX2* pCapsX2)
    {
        if (pCaps)
            FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_Capabilities_Get, 2, *pCaps);
        else
            FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_Capabilities_Get, ADL_ERR);
        if (pCapsX2)
            FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_CapabilitiesX2_Get, 2, *pCapsX2);
        else
            FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_CapabilitiesX2_Get, ADL_ERR);
    }
    // No extended settings.
    static void SetNoODNSettingsExt() { FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_SettingsExt_Get, ADL_ERR); }

    // The start-up settings that OnSetHwSettings erases when asked: the selected adapter's
    // driver key becomes a test key holding "PP_EscapeInput", and erasing is switched on.
    void ArmStartupSettings()
    {
        AdapterInfo& info = m_pWrapper->m_adapterInfo[m_pWrapper->m_dwSelectedAdapter];
        snprintf(info.strDriverPath, sizeof(info.strDriverPath), "%s", SETTINGS_KEY);
        m_pWrapper->SetEraseStartupSettings(1);
        CRegValue reg;
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, SETTINGS_KEY);
        ASSERT_TRUE(reg.SetValueEx("PP_EscapeInput", "1", 2, REG_SZ));
    }
    // 1 when OnSetHwSettings ran since ArmStartupSettings (the value is gone).
    static bool StartupSettingsErased()
    {
        CRegValue reg;
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, SETTINGS_KEY);
        DWORD cb = 0;
        return reg.QueryValueEx("PP_EscapeInput", NULL, &cb, NULL) == FALSE;
    }
    static constexpr const char* SETTINGS_KEY = "SOFTWARE\\gpuhal-tests\\amd-wrapper-fans";

    // One Overdrive 8 GPU with the given capabilities, init list and current values.
    int InitOD8(int nCaps, const std::vector<int>& current,
                const std::vector<ADLOD8SingleInitSetting>& init = MakeOD8Init())
    {
        SetupGpus(1, 8);
        SetOD8InitSettingsX2(nCaps, init);
        SetOD8CurrentSettingsX2(current);
        return InitWrapper();
    }

    // One Overdrive N GPU with the given capabilities and extended settings (none when
    // nExtCaps is negative).
    int InitODN(const ADLODNCapabilities* pCaps, const ADLODNCapabilitiesX2* pCapsX2, int nExtCaps = -1,
                const std::vector<ADLODNExtSingleInitSetting>& extInit = {}, const std::vector<int>& extCurrent = {})
    {
        SetupGpus(1, 7);
        SetODNCaps(pCaps, pCapsX2);
        if (nExtCaps < 0)
            SetNoODNSettingsExt();
        else
            SetODNSettingsExt(nExtCaps, extInit, extCurrent);
        return InitWrapper();
    }

private:
    struct CAPTURE
    {
        std::vector<std::pair<DWORD, DWORD>> records;  // (argument, bytes)
        int nStatus;
        std::vector<CAPTURED_CALL> calls;
    };

    static int CaptureHandler(void* pContext, DWORD dwEntryPoint, const UINT_PTR* args, DWORD dwArgCount)
    {
        AdlWrapperFanTest* pTest = static_cast<AdlWrapperFanTest*>(pContext);
        CAPTURE& capture = pTest->m_captures[dwEntryPoint];
        CAPTURED_CALL call;
        call.args.assign(args, args + dwArgCount);
        for (const auto& record : capture.records)
        {
            std::vector<BYTE> bytes;
            if (record.first < dwArgCount && args[record.first])
            {
                const BYTE* p = reinterpret_cast<const BYTE*>(args[record.first]);
                DWORD cb = record.second ? record.second : *reinterpret_cast<const DWORD*>(p);
                bytes.assign(p, p + cb);
            }
            call.records.push_back(bytes);
        }
        capture.calls.push_back(call);
        return capture.nStatus;
    }

    std::map<DWORD, CAPTURE> m_captures;
};
