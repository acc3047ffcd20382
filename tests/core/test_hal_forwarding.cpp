// The facade's GPU list, selection and forwarding to the GPU objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ATIADLWrapper.h"
#include "FanSpeedCurve.h"
#include "HALImplementationATIADL.h"
#include "HALImplementationNVAPI.h"
#include "HALVRMImplementationGeneric.h"
#include "RecordingHost.h"

namespace
{

// Storage that pointer arguments point into; the recording GPU never writes there.
alignas(8) BYTE g_scratch[8 * 4096];

// Makes the n-th test argument, different for each position so that swapped arguments are noticed.
// Argument 2 is 22 as a number, or the address of g_scratch[8192] as a pointer. The buffer has
// eight such blocks, so n must stay below 8 for pointer types.
template <class T>
T TestArg(int n)
{
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<T>(&g_scratch[n * 4096]);
    else
        return (T)(n * 11);
}

// Turns a result of any forwarded type into text, so that results of different types can be
// compared in one loop. Strings get quotes, which makes an empty string appear as two quote marks
// rather than as nothing.
template <class R>
std::string ResultText(R value)
{
    if constexpr (std::is_same<R, CString>::value)
        return std::string("\"") + (const char*)value + "\"";
    else if constexpr (std::is_floating_point<R>::value)
        return std::to_string(value);
    else
        return RecordingGpuArg(value);
}

// Runs a call and gives its result as text. The constexpr branch is needed because a void call has
// no value to hand to ResultText; such a call yields the word "void", which shows no more than
// that it returned.
template <class R, class Call>
std::string Invoke(Call call)
{
    if constexpr (std::is_void<R>::value)
    {
        call();
        return "void";
    }
    else
    {
        return ResultText<R>(call());
    }
}

// The empty answer of a result type, as ResultText writes it.
template <class R>
std::string EmptyText()
{
    // R() is the zero value of the type: 0, a NULL pointer or an empty CString. This is what a
    // forwarder must return when there is no GPU to ask.
    if constexpr (std::is_void<R>::value)
        return "void";
    else
        return ResultText<R>(R());
}

// One forwarder under test with its types hidden behind text and std::function, so that members
// with different signatures fit in one vector and one loop can check them.
struct FORWARDER_CASE
{
    std::string strName;
    std::string strEmpty;  // the answer without a GPU
    // Scripts the GPU's answer, calls the facade and gives (result, expected result,
    // expected recorded call).
    std::function<std::string(CHAL&)> call;
    // Takes a number that varies from case to case, so an answer left over from another forwarder
    // does not pass for the right one.
    std::function<void(CRecordingGpu&, int)> script;
    // Reads the scripted answer straight from the GPU object, giving the text that the same answer
    // must have after passing through the facade.
    std::function<std::string(CRecordingGpu&)> expected;
    // Filled from the arguments given to MakeCase. The indexed cases give none, so for them this
    // text is incomplete and must not be compared.
    std::string strExpectedCall;
};

// For number 20 a CString member answers with its name followed by "-20" and a numeric one with
// 27. Adding 7 keeps the scripted number away from 0, so it cannot be mistaken for the empty
// answer. A void member has nothing to script.
template <class R>
void ScriptAnswer(CRecordingGpu& gpu, const char* lpName, int nValue)
{
    if constexpr (std::is_same<R, CString>::value)
        gpu.SetText(lpName, (std::string(lpName) + "-" + std::to_string(nValue)).c_str());
    else if constexpr (!std::is_void<R>::value)
        gpu.SetAnswer(lpName, 7.0 + nValue);
}

// Builds a case from a facade call and the arguments that call is expected to pass on. The lambda
// makes its own arguments, so args must repeat the same TestArg values. The lambdas keep lpName as
// a bare pointer, which is fine for string literals, as the macros pass, but not for a temporary
// string.
template <class R, class... Args>
FORWARDER_CASE MakeCase(const char* lpName, std::function<R(CHAL&)> call, Args... args)
{
    FORWARDER_CASE c;
    c.strName = lpName;
    c.strEmpty = EmptyText<R>();
    c.call = [call](CHAL& hal) { return Invoke<R>([&] { return call(hal); }); };
    c.script = [lpName](CRecordingGpu& gpu, int nValue) { ScriptAnswer<R>(gpu, lpName, nValue); };
    c.expected = [lpName](CRecordingGpu& gpu) { return Invoke<R>([&] { return gpu.Answer<R>(lpName); }); };
    c.strExpectedCall = RecordingGpuCall(lpName, args...);
    return c;
}

// The name is used twice, as the method called and as the text looked up in the recording GPU. The
// comma at the end belongs to the macro, so a list of these expands directly into the elements of
// a braced initializer.
#define CASE_F0(R, name) MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(); })),
// TestArg<T1>(1) appears once for the call and once for the expected record; the type and number
// must agree in both places.
#define CASE_F1(R, name, T1) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(TestArg<T1>(1)); }), TestArg<T1>(1)),
#define CASE_F2(R, name, T1, T2) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(TestArg<T1>(1), TestArg<T2>(2)); }), \
                TestArg<T1>(1), TestArg<T2>(2)),
#define CASE_F3(R, name, T1, T2, T3) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { \
                    return h.name(TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3)); \
                }), \
                TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3)),
#define CASE_F4(R, name, T1, T2, T3, T4) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { \
                    return h.name(TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3), TestArg<T4>(4)); \
                }), \
                TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3), TestArg<T4>(4)),
#define CASE_F5(R, name, T1, T2, T3, T4, T5) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { \
                    return h.name(TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3), TestArg<T4>(4), TestArg<T5>(5)); \
                }), \
                TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3), TestArg<T4>(4), TestArg<T5>(5)),

// The indexed members, called for GPU index 9 (beyond every list below).
#define CASE_I0(R, name) MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(9); })),
// Arguments go to the call but not to MakeCase, since the indexed cases are used just for the
// empty answer, where no GPU call is recorded.
#define CASE_I1(R, name, T1) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(9, TestArg<T1>(1)); })),
#define CASE_I2(R, name, T1, T2) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { return h.name(9, TestArg<T1>(1), TestArg<T2>(2)); })),
#define CASE_I5(R, name, T1, T2, T3, T4, T5) \
    MakeCase<R>(#name, std::function<R(CHAL&)>([](CHAL& h) { \
                    return h.name(9, TestArg<T1>(1), TestArg<T2>(2), TestArg<T3>(3), TestArg<T4>(4), TestArg<T5>(5)); \
                })),

// The cases come from the facade's own forwarder list, with one case macro for each number of
// arguments. A member added to that list is tested without a change here, as long as it takes no
// more than five arguments.
std::vector<FORWARDER_CASE> VirtualCases()
{
    return {HAL_FORWARD_VIRTUAL(CASE_F0, CASE_F1, CASE_F2, CASE_F3, CASE_F4, CASE_F5)};
}

std::vector<FORWARDER_CASE> AllSelectedGpuCases()
{
    std::vector<FORWARDER_CASE> cases = VirtualCases();
    // No comma stands between the two lists because each case already ends with one; adding
    // another would break the initializer.
    std::vector<FORWARDER_CASE> more = {HAL_FORWARD_BASE(CASE_F0, CASE_F1, CASE_F2)
                                            HAL_FORWARD_MONITORING(CASE_F0, CASE_F1)};
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

std::vector<FORWARDER_CASE> IndexedCases()
{
    std::vector<FORWARDER_CASE> cases = {HAL_FORWARD_INDEXED(CASE_I0, CASE_I1, CASE_I2, CASE_I5)};
    // Added by hand next to the list, with the same out-of-range index 9 and a second argument of
    // 1.
    cases.push_back(MakeCase<CString>(
        "GetHardwareString", std::function<CString(CHAL&)>([](CHAL& h) { return h.GetHardwareString(9, 1); })));
    return cases;
}

}  // namespace

TEST(HalForwarding, EveryForwarderGivesTheEmptyAnswerWithoutAGpu)
{
    CRecordingHost emptyHost;
    CRecordingHost shrunkHost;  // the stored index beyond the list, as after a re-Init
    CRecordingGpu* pGpu = shrunkHost.AddGpu("gpu0");
    // The list holds one GPU while the selected index is 3, so a forwarder that tests just for an
    // empty list would reach past the end.
    shrunkHost.m_dwSelectedGpu = 3;

    for (const FORWARDER_CASE& c : AllSelectedGpuCases())
    {
        EXPECT_EQ(c.strEmpty, c.call(emptyHost)) << c.strName;
        EXPECT_EQ(c.strEmpty, c.call(shrunkHost)) << c.strName;
    }
    for (const FORWARDER_CASE& c : IndexedCases())
    {
        EXPECT_EQ(c.strEmpty, c.call(emptyHost)) << c.strName;
        EXPECT_EQ(c.strEmpty, c.call(shrunkHost)) << c.strName;
    }
    // The one GPU present must not be asked in place of the missing one, and the next check shows
    // that the stored index is left at 3 rather than corrected.
    EXPECT_TRUE(pGpu->m_calls.empty());
    EXPECT_EQ(3u, shrunkHost.GetSelectedGpu());
    EXPECT_EQ("\"\"", ResultText<CString>(emptyHost.GetDeviceStr()));
}

TEST(HalForwarding, VirtualForwardersPassArgumentsAndResultsUnchanged)
{
    CRecordingHost host;
    CRecordingGpu* pOther = host.AddGpu("gpu0");
    CRecordingGpu* pSelected = host.AddGpu("gpu1");
    // The second of two GPUs is selected, so a forwarder that takes the first one is caught by the
    // check on pOther at the end.
    ASSERT_EQ(1, host.SelectGpuFast(1));

    std::vector<FORWARDER_CASE> cases = VirtualCases();
    // Guards against a list that expands to few or no cases, with which the loop would pass
    // without testing much.
    ASSERT_GT(cases.size(), 100u);
    for (size_t i = 0; i < cases.size(); i++)
    {
        const FORWARDER_CASE& c = cases[i];
        // Clearing comes first so that the count below covers this case alone. Reading the
        // expected answer must not be recorded either, or the count would be 2 instead of 1.
        pSelected->ClearCalls();
        c.script(*pSelected, (int)i);
        EXPECT_EQ(c.expected(*pSelected), c.call(host)) << c.strName;
        // Stops the test on a mismatch, because the next line reads element 0 and would be out of
        // range on an empty list.
        ASSERT_EQ(1u, pSelected->m_calls.size()) << c.strName;
        EXPECT_EQ(c.strExpectedCall, pSelected->m_calls[0]);
    }
    EXPECT_TRUE(pOther->m_calls.empty());
}

TEST(HalForwarding, NegativeAndLargeValuesPassThroughUnchanged)
{
    CRecordingHost host;
    CRecordingGpu* pGpu = host.AddGpu();
    pGpu->SetAnswer("GetCoreClockBoostMin", -1000000);
    pGpu->SetAnswer("GetGpuUsage", 0xFFFFFFFF);
    pGpu->SetAnswer("GetShaderClockRatio", 2.5);
    EXPECT_EQ(-1000000, host.GetCoreClockBoostMin());
    EXPECT_EQ(0xFFFFFFFFu, host.GetGpuUsage());
    EXPECT_FLOAT_EQ(2.5f, host.GetShaderClockRatio());

    // The largest DWORD goes in as the first argument and must be recorded as 4294967295, neither
    // negative nor cut short.
    host.TestClocks(0xFFFFFFFF, 0, 1, 2, 3);
    EXPECT_EQ("TestClocks(4294967295,0,1,2,3)", pGpu->m_calls.back());
}

TEST(HalForwarding, IndexedMembersReachTheNamedGpuWhateverTheSelection)
{
    CRecordingHost host;
    CRecordingGpu* pGpu0 = host.AddGpu("gpu0");
    CRecordingGpu* pGpu1 = host.AddGpu("gpu1");
    pGpu1->SetAnswer("I2CGetBusNum", 5);
    pGpu1->SetAnswer("GetGpuHandle", 0x1234);
    pGpu1->SetText("GetHardwareString", "VEN_10DE&DEV_1234&SUBSYS_00000000&REV_A1");
    pGpu0->SetAnswer("I2CGetBusNum", 2);

    EXPECT_EQ(5u, host.I2CGetBusNum(1));
    EXPECT_EQ(0x1234u, host.GetGpuHandle(1));
    EXPECT_STREQ("VEN_10DE&DEV_1234&SUBSYS_00000000&REV_A1", host.GetHardwareString(1, 0));
    // The facade uses up the GPU index: a call with (1, 0) reaches the GPU object as
    // GetHardwareString(0).
    EXPECT_EQ("GetHardwareString(0)", pGpu1->m_calls.back());
    // HAL_SELECTED_GPU stands for the current selection, here GPU 0 with its answer of 2, even
    // though the calls before it went to GPU 1.
    EXPECT_EQ(2u, host.I2CGetBusNum(HAL_SELECTED_GPU));

    BYTE buffer[4] = {0};
    host.I2CWrite(1, 3, 0x20, 0x8D, buffer, 4);
    // The casts give the expected text the argument types of the GPU's method. The buffer is
    // compared by pointer, so the facade has to hand on the caller's own buffer, not a copy.
    EXPECT_EQ(RecordingGpuCall("I2CWrite", (BYTE)3, (BYTE)0x20, (BYTE)0x8D, (BYTE*)buffer, (DWORD)4),
              pGpu1->m_calls.back());
    EXPECT_EQ(0, pGpu0->CountCalls("I2CWrite"));
    EXPECT_EQ(0u, host.GetSelectedGpu());

    // No low-level interface: the register readers answer 0.
    EXPECT_EQ(0u, host.ReadRegisterUlong(1, 0x100));
    EXPECT_EQ(NULL, host.GetHwInterface(1));
}

TEST(HalSelection, SelectGpuStaysWithinTheListAndNotifiesTheHost)
{
    CRecordingHost host;
    CRecordingGpu* pGpu0 = host.AddGpu("gpu0");
    CRecordingGpu* pGpu1 = host.AddGpu("gpu1");

    EXPECT_EQ(0, host.SelectGpu(2));
    // HAL_SELECTED_GPU is refused as a choice here, although GetGpu accepts it as an index. A
    // refused selection neither notifies the host nor changes the index.
    EXPECT_EQ(0, host.SelectGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(0u, host.GetSelectedGpu());

    EXPECT_EQ(1, host.SelectGpu(1));
    EXPECT_EQ(1, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(1u, host.m_calls.back().dwValue);
    EXPECT_EQ(pGpu1, host.GetGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(host.GetGpu(1), host.GetGpu(HAL_SELECTED_GPU));

    EXPECT_EQ(1, host.SelectGpuFast(0));
    // The fast form changes the selection but leaves the notification count at 1. It keeps the
    // same range check, as index 2 shows below.
    EXPECT_EQ(1, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(pGpu0, host.GetGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(0, host.SelectGpuFast(2));
    EXPECT_EQ(0u, host.GetSelectedGpu());
    EXPECT_EQ(2u, host.GetGpuCount());
}

TEST(HalSelection, TimestampReachesEveryGpu)
{
    CRecordingHost host;
    CRecordingGpu* pGpu0 = host.AddGpu("gpu0");
    CRecordingGpu* pGpu1 = host.AddGpu("gpu1");
    host.SetTimestamp(77);
    EXPECT_EQ(77u, host.GetTimestamp());
    EXPECT_EQ("SetTimestamp(77)", pGpu0->m_calls.back());
    EXPECT_EQ("SetTimestamp(77)", pGpu1->m_calls.back());
}

TEST(HalForwardingSpecial, SetDefaultClocksOnlyWhereSupported)
{
    CRecordingHost host;
    EXPECT_EQ(0, host.SetDefaultClocks());

    CRecordingGpu* pGpu = host.AddGpu();
    // The GPU would answer 1 if asked, so the 0 that follows must come from the support check. The
    // call count confirms that the setter itself was not reached.
    pGpu->SetAnswer("SetDefaultClocks", 1);
    EXPECT_EQ(0, host.SetDefaultClocks());
    EXPECT_EQ(0, pGpu->CountCalls("SetDefaultClocks"));

    pGpu->SetAnswer("IsSetDefaultClocksSupported", 1);
    EXPECT_EQ(1, host.SetDefaultClocks());
    EXPECT_EQ(1, pGpu->CountCalls("SetDefaultClocks"));
}

// The second argument picks the scope: 0 asks just the selected GPU, 1 goes through the list until
// one supports it. The first argument is passed on to each GPU asked.
TEST(HalForwardingSpecial, FanControlSupportForTheSelectedOrAnyGpu)
{
    CRecordingHost host;
    EXPECT_EQ(0, host.IsFanControlSupported(0, 0));
    EXPECT_EQ(0, host.IsFanControlSupported(0, 1));

    CRecordingGpu* pGpu0 = host.AddGpu("gpu0");
    CRecordingGpu* pGpu1 = host.AddGpu("gpu1");
    pGpu1->SetAnswer("IsFanControlSupported", 1);

    EXPECT_EQ(0, host.IsFanControlSupported(1, 0));
    EXPECT_EQ(1, host.IsFanControlSupported(1, 1));
    EXPECT_EQ("IsFanControlSupported(1)", pGpu0->m_calls.back());
    EXPECT_EQ("IsFanControlSupported(1)", pGpu1->m_calls.back());
    // Searching the list must leave the selection alone and must not notify the host.
    EXPECT_EQ(0u, host.GetSelectedGpu());
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));

    // The first GPU that answers ends the search.
    pGpu0->SetAnswer("IsFanControlSupported", 1);
    // Emptied because the earlier search did reach this GPU; an empty list afterwards shows that
    // the new search stopped at GPU 0.
    pGpu1->ClearCalls();
    EXPECT_EQ(1, host.IsFanControlSupported(2, 1));
    EXPECT_TRUE(pGpu1->m_calls.empty());
}

TEST(HalForwardingSpecial, AutoFanControlEnabledBySoftwareOrFirmware)
{
    CRecordingHost host;
    EXPECT_EQ(0, host.IsAutoFanControlEnabled(0));

    CRecordingGpu* pGpu = host.AddGpu();
    EXPECT_EQ(0, host.IsAutoFanControlEnabled(0));
    pGpu->SetAnswer("IsAutoFanControlEnabled", 1);
    EXPECT_EQ(1, host.IsAutoFanControlEnabled(0));

    // Under software control the firmware's manual mode does not matter.
    pGpu->SetAnswer("IsAutoFanControlEnabled", 0);
    // Turns software control on for index 1 and not for 0, which is why the last check, made for
    // 0, still follows the firmware's answer.
    pGpu->EnableSwAutoFanControl(1, 1);
    // The earlier checks have already recorded firmware queries, so without this the count of 0
    // below would fail.
    pGpu->ClearCalls();
    EXPECT_EQ(1, host.IsAutoFanControlEnabled(1));
    EXPECT_EQ(0, pGpu->CountCalls("IsAutoFanControlEnabled"));
    EXPECT_EQ(0, host.IsAutoFanControlEnabled(0));
}

namespace
{

// A regulator for the core rail with a free name and no chip.
class CNamedVRM : public CHALVRMImplementationGeneric
{
public:
    // Sets the level the way the driver normally gets it: dwLevel 2 becomes the filter "2", and
    // Init reads it back. The filter must therefore be set before Init. A dwLevel of 0 would make
    // Init fail, and the result is not checked here.
    CNamedVRM(const char* lpName, DWORD dwLevel) : m_strName(lpName)
    {
        SetDetectionFilter(std::to_string(dwLevel).c_str());
        Init();
    }
    // Replaces the fixed name "Generic", so that name and level can be varied independently.
    CString GetName() override { return m_strName; }
    CString m_strName;
};

// A GPU whose core-rail regulator child a test sets.
class CRegulatedGpu : public CRecordingGpu
{
public:
    void SetCoreRegulator(CHALVRMImplementation* pVRM) { m_pVRMImplementationVDDC = pVRM; }
};

}  // namespace

// Both the regulator's name and its level count. The name is compared without regard to case,
// level 1 means driver level and level 2 low level. "uP1637" at level 1 answers 0 because the name
// does not match, "generic" at 3 because the level fits neither.
TEST(HalForwardingSpecial, GenericRegulatorLevelsOfTheCoreRail)
{
    struct LEVEL_CASE
    {
        const char* lpName;
        DWORD dwLevel;
        int bDriverLevel;
        int bLowLevel;
    } cases[] = {
        {"Generic", 1, 1, 0},
        {"GENERIC", 2, 0, 1},
        {"generic", 3, 0, 0},
        {"uP1637", 1, 0, 0},
    };

    CRecordingHost host;
    EXPECT_EQ(0, host.IsGenericDriverLevelGpuVoltageControl());
    CRegulatedGpu* pGpu = new CRegulatedGpu;
    host.AddTail(pGpu);
    // A GPU without a core regulator must answer 0 just as an empty list does.
    EXPECT_EQ(0, host.IsGenericDriverLevelGpuVoltageControl());
    EXPECT_EQ(0, host.IsGenericLowLevelGpuVoltageControl());

    for (const LEVEL_CASE& c : cases)
    {
        pGpu->SetCoreRegulator(new CNamedVRM(c.lpName, c.dwLevel));
        EXPECT_EQ(c.bDriverLevel, host.IsGenericDriverLevelGpuVoltageControl()) << c.lpName << c.dwLevel;
        EXPECT_EQ(c.bLowLevel, host.IsGenericLowLevelGpuVoltageControl()) << c.lpName << c.dwLevel;
        // Clears the regulator before the next row sets a new one, since SetCoreRegulator just
        // overwrites the pointer.
        pGpu->UninitChildren();
    }
}

// No GPU is ever added here, so the change from 0 to 1 comes from the wrapper alone.
TEST(HalForwardingSpecial, UnofficialOverclockingNeedsTheAmdWrapper)
{
    CRecordingHost host;
    EXPECT_EQ(0, host.IsUnofficialOverclockingSupported());
    host.m_pATIADLWrapper = new CTestHostATIADLWrapper;
    // The wrapper's answer: a wrapper that has not run Init counts as supported.
    EXPECT_EQ(1, host.IsUnofficialOverclockingSupported());
}

TEST(HalGpuList, WholeListMembersWithoutGpus)
{
    CRecordingHost host;
    EXPECT_EQ(0u, host.GetATICount());
    EXPECT_EQ(0u, host.GetNVIDIACount());
    EXPECT_EQ(0, host.IsAtLeastOneATI());
    EXPECT_EQ(0, host.IsAtLeastOneNVIDIA());
    EXPECT_EQ(0, host.IsSimilarGpu(0));
    EXPECT_EQ(0, host.IsSimilarGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(0, host.HasSimilarGpus());

    // Recording GPUs belong to no vendor.
    host.AddGpu();
    EXPECT_EQ(0u, host.GetATICount());
    EXPECT_EQ(0, host.IsAtLeastOneNVIDIA());
}

TEST(HalGpuList, SimilarityIsAskedOfTheSelectedGpu)
{
    CRecordingHost host;
    // The second text decides similarity between recording GPUs: those sharing "A" count as
    // similar, "A" and "B" do not.
    CRecordingGpu* pGpu0 = host.AddGpu("gpu0", "A");
    // A GPU is similar to itself, but HasSimilarGpus needs another one, as the next line shows.
    EXPECT_EQ(1, host.IsSimilarGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(0, host.HasSimilarGpus());  // one GPU

    CRecordingGpu* pGpu1 = host.AddGpu("gpu1", "B");
    CRecordingGpu* pGpu2 = host.AddGpu("gpu2", "A");
    EXPECT_EQ(0, host.IsSimilarGpu(1));
    EXPECT_EQ(1, host.IsSimilarGpu(2));
    EXPECT_EQ(RecordingGpuCall("IsSimilarGpu", (CHALImplementation*)pGpu2), pGpu0->m_calls.back());
    // Beyond the list the GPU object is asked about NULL.
    EXPECT_EQ(0, host.IsSimilarGpu(3));
    EXPECT_EQ(RecordingGpuCall("IsSimilarGpu", (CHALImplementation*)NULL), pGpu0->m_calls.back());

    // GPU 0 finds its match in GPU 2. With GPU 1 selected, the only "B", the same list gives 0, so
    // the answer depends on the selection.
    EXPECT_EQ(1, host.HasSimilarGpus());
    host.SelectGpuFast(1);
    EXPECT_EQ(0, host.HasSimilarGpus());
    EXPECT_TRUE(pGpu1->CountCalls("IsSimilarGpu") > 0);
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
}

// The vendor counts look at every GPU object's vendor, whatever the selection.
TEST(HalGpuList, VendorCountsOverTheWholeList)
{
    CRecordingHost host;
    host.AddGpu("neutral");
    // Real vendor classes are used because recording GPUs have no vendor. The list becomes
    // neutral, ATI, NVIDIA, ATI, which gives the counts 2 and 1 and the rows below.
    host.AddTail(new CHALImplementationATIADL());
    host.AddTail(new CHALImplementationNVAPI());
    host.AddTail(new CHALImplementationATIADL());

    EXPECT_EQ(2u, host.GetATICount());
    EXPECT_EQ(1u, host.GetNVIDIACount());
    EXPECT_EQ(1, host.IsAtLeastOneATI());
    EXPECT_EQ(1, host.IsAtLeastOneNVIDIA());
    // Counting must not move the selection or notify the host on its way through the list.
    EXPECT_EQ(0u, host.GetSelectedGpu());
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));

    // The vendor tests of the selected GPU.
    const struct
    {
        DWORD dwGpu;
        int bATI;
        int bNVIDIA;
    } rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}};
    for (const auto& row : rows)
    {
        ASSERT_EQ(1, host.SelectGpuFast(row.dwGpu));
        EXPECT_EQ(row.bATI, host.IsATI()) << row.dwGpu;
        EXPECT_EQ(row.bNVIDIA, host.IsNVIDIA()) << row.dwGpu;
        EXPECT_EQ(0, host.IsIntel()) << row.dwGpu;
    }
}
