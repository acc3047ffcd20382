// CATIADLInterface: loading, binding, the member rule and the emulator hand-over.
#include "AdlTestSupport.h"

#include "ATIADLEmulator.h"
#include "core/CallCounters.h"

#include <functional>
#include <string>

namespace
{
// An emulator file with one GPU and one adapter at 1:0.0.
const char* const kOneGpu =
    "[GPU0]\r\nBusNumber=1\r\nPerfLevel0EngineClock=30000\r\n"
    "[ADAPTER0]\r\nUDID=PCI_VEN_1002&DEV_1234\r\nBusNumber=1\r\nVendorID=00001002\r\n";
}  // namespace

// Holds an interface that is not yet initialised. A test first picks the library folder or
// attaches an emulator, as its case needs, and then calls Init, because that is when the library
// is loaded and its functions are bound.
class AdlInterfaceTest : public AdlFakeTest
{
protected:
    CATIADLInterface adl;
};

TEST_F(AdlInterfaceTest, WithoutLibraryInitFailsAndMembersAreUnsupported)
{
    // Has to come before Init, which looks for the library in the chosen folder.
    UseFolder("adl_missing");
    EXPECT_EQ(0, adl.Init());
    EXPECT_EQ(0, adl.IsInitialized());
    // A value no answer would give: a member that is not supported returns its status and leaves
    // the output as it was.
    int nCount = 7;
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(7, nCount);
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Main_Control_Create(nullptr, 1));
}

TEST_F(AdlInterfaceTest, BindsTheFullLibraryAndPassesCallsThrough)
{
    ASSERT_EQ(1, adl.Init());
    EXPECT_EQ(1, adl.IsInitialized());
    EXPECT_TRUE(GetModuleHandleA("atiadlxx.dll") != nullptr);
    EXPECT_EQ(1, adl.ADL2_OverdriveN_IsClockControlX2Supported());

    // Arguments reach the driver unchanged; the driver's status and answer come back.
    ADLTemperature temperature = {sizeof(ADLTemperature), 0};
    // Only iTemperature is written, in the structure that argument 2 points to.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_Temperature_Get, 2, 65000, offsetof(ADLTemperature, iTemperature));
    EXPECT_EQ(ADL_OK, adl.ADL_Overdrive5_Temperature_Get(3, 1, &temperature));
    EXPECT_EQ(65000, temperature.iTemperature);
    FAKEADL_CALL call = FakeAdl::GetLastCall(ADL_EP_ADL_Overdrive5_Temperature_Get);
    EXPECT_EQ(3u, call.dwArgCount);
    EXPECT_EQ(3u, call.args[0]);
    EXPECT_EQ(1u, call.args[1]);
    // The driver gets the caller's own pointer, not one to a copy.
    EXPECT_EQ((UINT_PTR)&temperature, call.args[2]);

    // A status the driver returns comes back as it is, not turned into a general error.
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Setting_Set, -5);
    EXPECT_EQ(-5, adl.ADL2_Overdrive8_Setting_Set(nullptr, 0, nullptr, nullptr));

    int nValue = 0;
    FakeAdl::SetAnswerValue(ADL_EP_ADL2_Adapter_RegValueInt_Get, 5, 42);
    EXPECT_EQ(ADL_OK, adl.ADL2_Adapter_RegValueInt_Get(nullptr, 0, 1, nullptr, "IsAutoDefault", &nValue));
    EXPECT_EQ(42, nValue);
}

TEST_F(AdlInterfaceTest, AfterUninitEveryMemberIsUnsupported)
{
    ASSERT_EQ(1, adl.Init());
    adl.Uninit();
    EXPECT_EQ(0, adl.IsInitialized());
    // Uninit also releases the library, so the members must no longer go through the pointers
    // bound by Init.
    EXPECT_FALSE(AdlModuleLoaded());
    ADLPMLogDataOutput log = {};
    int nValue = 0;
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Overdrive8_Init_Setting_Get(nullptr, 0, nullptr));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_New_QueryPMLogData_Get(nullptr, 0, &log));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Adapter_RegValueInt_Set(nullptr, 0, 1, nullptr, "IsAutoDefault", 0));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Adapter_Active_Get(0, &nValue));
    EXPECT_EQ(0, adl.ADL2_OverdriveN_IsClockControlX2Supported());
    EXPECT_EQ(0u, FakeAdl::GetTotalCallCount());
}

// With this folder the module that ends up loaded is atiadlxy.dll, and calls work through it just
// as through the first name.
TEST_F(AdlInterfaceTest, FallsBackToTheSecondLibraryName)
{
    UseFolder("adl_fallback");
    ASSERT_EQ(1, adl.Init());
    EXPECT_TRUE(GetModuleHandleA("atiadlxy.dll") != nullptr);
    int nCount = 0;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 2);
    EXPECT_EQ(ADL_OK, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(2, nCount);
}

// Missing exports do not make Init fail. Each member answers for itself: the bound one reaches the
// driver, the others return ADL_ERR_NOT_SUPPORTED.
TEST_F(AdlInterfaceTest, LibraryWithOnlyTheContextFunctionsInitialises)
{
    UseFolder("adl_minimal");
    ASSERT_EQ(1, adl.Init());
    EXPECT_EQ(ADL_OK, adl.ADL_Main_Control_Create(nullptr, 1));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Create));
    int nValue = 0;
    ADL_CONTEXT_HANDLE hContext = nullptr;
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Main_Control_Refresh());
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Main_Control_Create(nullptr, 1, &hContext));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Overdrive_Caps(0, &nValue, &nValue, &nValue));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Overdrive8_Current_SettingX2_Get(nullptr, 0, &nValue, nullptr));
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Adapter_RegValueString_Get(nullptr, 0, 1, nullptr, "x", 0, nullptr));
    EXPECT_EQ(0, adl.ADL2_OverdriveN_IsClockControlX2Supported());
}

// Init still succeeds here; only the X2 query says no, since clock control needs the system and
// memory clocks both read and written.
TEST_F(AdlInterfaceTest, ThreeOfTheFourX2ClockCallsAreNotEnough)
{
    UseFolder("adl_partial_x2");
    ASSERT_EQ(1, adl.Init());
    EXPECT_EQ(0, adl.ADL2_OverdriveN_IsClockControlX2Supported());
}

TEST_F(AdlInterfaceTest, LibraryWithoutTheDestroyFunctionIsRefused)
{
    UseFolder("adl_no_destroy");
    EXPECT_EQ(0, adl.Init());
    EXPECT_EQ(0, adl.IsInitialized());
    // The refused library is released again, not left loaded behind an interface that reports
    // itself uninitialised.
    EXPECT_FALSE(AdlModuleLoaded());
    int nCount = 0;
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
}

TEST_F(AdlInterfaceTest, InitialisedEmulatorAnswersInPlaceOfTheDriver)
{
    TempDescriptionFile file(kOneGpu);
    CATIADLEmulator emulator;
    // The emulator has to be initialised itself, or the interface ignores it and goes to the
    // driver.
    ASSERT_EQ(1, emulator.Init(file.Path()));
    adl.SetEmulator(&emulator);
    EXPECT_EQ(&emulator, adl.GetEmulator());

    // With the emulator attached first, Init succeeds without loading a library.
    EXPECT_EQ(1, adl.Init());
    EXPECT_EQ(1, adl.IsInitialized());
    EXPECT_FALSE(AdlModuleLoaded());

    ADL_CONTEXT_HANDLE hContext = reinterpret_cast<ADL_CONTEXT_HANDLE>(0x1234);
    EXPECT_EQ(ADL_OK, adl.ADL2_Main_Control_Create(nullptr, 1, &hContext));
    // Context members succeed under emulation without writing a handle, so the caller's value is
    // still there.
    EXPECT_EQ(reinterpret_cast<ADL_CONTEXT_HANDLE>(0x1234), hContext);
    EXPECT_EQ(ADL_OK, adl.ADL_Main_Control_Destroy());

    int nCount = 0;
    EXPECT_EQ(ADL_OK, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(1, nCount);
    int nValue = 0;
    // The status tells who answered: this one is the emulator's refusal, whereas a member without
    // a function would give ADL_ERR_NOT_SUPPORTED.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, adl.ADL_Overdrive_Caps(0, &nValue, &nValue, &nValue));
    // The driver registry calls never reach the emulator; no library is loaded.
    EXPECT_EQ(ADL_ERR_NOT_SUPPORTED, adl.ADL2_Adapter_RegValueInt_Set(nullptr, 0, 1, nullptr, "IsAutoDefault", 0));
    EXPECT_EQ(0u, FakeAdl::GetTotalCallCount());

    // Detached, the interface is unloaded again.
    adl.SetEmulator(nullptr);
    // No library was loaded, so the interface counted as initialised only through the emulator.
    EXPECT_EQ(0, adl.IsInitialized());
}

TEST_F(AdlInterfaceTest, DriverOnlyMembersReachTheLoadedLibraryWhileEmulated)
{
    // The order is the point: Init runs before the emulator is attached, so the library is loaded
    // and stays bound for the members that bypass the emulator.
    ASSERT_EQ(1, adl.Init());
    TempDescriptionFile file(kOneGpu);
    CATIADLEmulator emulator;
    ASSERT_EQ(1, emulator.Init(file.Path()));
    adl.SetEmulator(&emulator);

    EXPECT_EQ(ADL_OK, adl.ADL2_Adapter_RegValueInt_Set(nullptr, 0, 1, nullptr, "IsAutoDefault", 0));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set));
    int nCount = 0;
    EXPECT_EQ(ADL_OK, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    // The adapter count came from the emulator and the loaded driver saw no call.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_NumberOfAdapters_Get));
    EXPECT_EQ(ADL_OK, adl.ADL_Main_Control_Create(nullptr, 1));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Create));
}

// Attaching is not enough: with an emulator that has read no file, Init loads the library and the
// answer 4 comes from the driver.
TEST_F(AdlInterfaceTest, EmulatorThatIsNotInitialisedIsIgnored)
{
    CATIADLEmulator emulator;
    adl.SetEmulator(&emulator);
    ASSERT_EQ(1, adl.Init());
    EXPECT_TRUE(AdlModuleLoaded());
    int nCount = 0;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 4);
    EXPECT_EQ(ADL_OK, adl.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(4, nCount);
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_NumberOfAdapters_Get));
}

// The benchmark counts the calls an emulator answers: each hand-over member counts once
// while an initialised emulator is attached; context members (answered without a call),
// driver-only members and every member without an initialised emulator not at all.
TEST_F(AdlInterfaceTest, EachHandOverToTheEmulatorIsCountedOnce)
{
    TempDescriptionFile file(kOneGpu);
    // The second emulator is never initialised, to show that its attachment alone counts nothing.
    CATIADLEmulator initialised, empty;
    ASSERT_EQ(1, initialised.Init(file.Path()));
    int nValue = 0;
    ADLPMActivity activity = {};
    activity.iSize = sizeof(activity);

    struct CASE
    {
        const char* pszName;
        // Whether the member belongs to those passed on to the emulator. A refusal by the emulator
        // still counts, since the call was made.
        bool bHandedOver;
        std::function<void()> call;
    };
    const CASE cases[] = {
        {"ADL_Adapter_NumberOfAdapters_Get", true, [&] { adl.ADL_Adapter_NumberOfAdapters_Get(&nValue); }},
        {"ADL_Overdrive5_CurrentActivity_Get", true, [&] { adl.ADL_Overdrive5_CurrentActivity_Get(0, &activity); }},
        {"ADL_Overdrive_Caps (refused by the emulator)", true,
         [&] { adl.ADL_Overdrive_Caps(0, &nValue, &nValue, &nValue); }},
        {"ADL_Main_Control_Create", false, [&] { adl.ADL_Main_Control_Create(nullptr, 1); }},
        {"ADL2_Adapter_RegValueInt_Set", false,
         [&] { adl.ADL2_Adapter_RegValueInt_Set(nullptr, 0, 1, nullptr, "IsAutoDefault", 0); }},
    };
    // The interface itself is never initialised here, so in the last two rounds no library is
    // behind the members.
    for (CATIADLEmulator* pEmulator : {&initialised, &empty, static_cast<CATIADLEmulator*>(nullptr)})
    {
        adl.SetEmulator(pEmulator);
        for (const CASE& c : cases)
        {
            SCOPED_TRACE(std::string(c.pszName) + (pEmulator == &initialised ? " emulated" : " on the driver"));
            // The counter keeps running across cases, so only its difference around the one call
            // is compared.
            unsigned long ulBefore = GetCallCounts().ulEmulatorCalls;
            c.call();
            EXPECT_EQ(GetCallCounts().ulEmulatorCalls - ulBefore, pEmulator == &initialised && c.bHandedOver ? 1u : 0u);
        }
    }
    adl.SetEmulator(nullptr);
}
