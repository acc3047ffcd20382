// Shared fixture of the voltage/frequency curve editor tests: a window with recording
// hooks, the WOW64, key state and file dialog stand-ins, and curve builders.
#pragma once

#include <gtest/gtest.h>

#include "VoltageFrequencyCurveWnd.h"
#include "ui/UiKeyState.h"

#include <float.h>
#include <set>
#include <string>
#include <vector>

namespace vfwnd
{
// Runs the real curve editor window under test control and lets a test see what it did. The window
// subclass makes base members public and turns virtual hooks into counters, while the platform and
// key state function tables point at fakes that answer from shared static state. VfCurveWndTest
// installs the fakes before a test and puts the old tables back afterwards; VfOpenCurveTest adds a
// window showing a known curve. Tests send messages through Key, Click and Hold, then read
// members, counters, Offsets or the pixels of a Canvas. The pixel helpers need an open, laid out
// window.
class TestVfWnd : public CVoltageFrequencyCurveWnd
{
public:
    using CVoltageFrequencyCurveWnd::ImportCurve;
    using CVoltageFrequencyCurveWnd::LayoutButtons;
    using CVoltageFrequencyCurveWnd::LowerGraphOriginY;
    using CVoltageFrequencyCurveWnd::m_bCapture;
    using CVoltageFrequencyCurveWnd::m_bCaptureRange;
    using CVoltageFrequencyCurveWnd::m_bCursorBlink;
    using CVoltageFrequencyCurveWnd::m_bDumpMode;
    using CVoltageFrequencyCurveWnd::m_bEdit;
    using CVoltageFrequencyCurveWnd::m_bEditAbsolute;
    using CVoltageFrequencyCurveWnd::m_bInterpolate;
    using CVoltageFrequencyCurveWnd::m_bPan;
    using CVoltageFrequencyCurveWnd::m_bSaveUndoOnKeyUp;
    using CVoltageFrequencyCurveWnd::m_dwButtonIDs;
    using CVoltageFrequencyCurveWnd::m_dwButtons;
    using CVoltageFrequencyCurveWnd::m_dwEditGraph;
    using CVoltageFrequencyCurveWnd::m_dwGotoStage;
    using CVoltageFrequencyCurveWnd::m_dwGraph;
    using CVoltageFrequencyCurveWnd::m_dwGraphHeight;
    using CVoltageFrequencyCurveWnd::m_dwGraphWidth;
    using CVoltageFrequencyCurveWnd::m_dwHwState;
    using CVoltageFrequencyCurveWnd::m_dwKeyboardGraph;
    using CVoltageFrequencyCurveWnd::m_dwSelectionColor;
    using CVoltageFrequencyCurveWnd::m_fHwFrequency;
    using CVoltageFrequencyCurveWnd::m_fHwPower;
    using CVoltageFrequencyCurveWnd::m_fHwTemperature;
    using CVoltageFrequencyCurveWnd::m_fHwVoltage;
    using CVoltageFrequencyCurveWnd::m_fPowerLimit;
    using CVoltageFrequencyCurveWnd::m_fScaleX;
    using CVoltageFrequencyCurveWnd::m_fScaleY;
    using CVoltageFrequencyCurveWnd::m_fSelectionFrom;
    using CVoltageFrequencyCurveWnd::m_fSelectionTo;
    using CVoltageFrequencyCurveWnd::m_fThermalLimit;
    using CVoltageFrequencyCurveWnd::m_fVoltageMin;
    using CVoltageFrequencyCurveWnd::m_gotoNode;
    using CVoltageFrequencyCurveWnd::m_helpLines;
    using CVoltageFrequencyCurveWnd::m_memDC;
    using CVoltageFrequencyCurveWnd::m_nButtonsHeight;
    using CVoltageFrequencyCurveWnd::m_nCursorTimer;
    using CVoltageFrequencyCurveWnd::m_nGraphOriginY;
    using CVoltageFrequencyCurveWnd::m_nHelpPage;
    using CVoltageFrequencyCurveWnd::m_nMarginBottom;
    using CVoltageFrequencyCurveWnd::m_nMarginLeft;
    using CVoltageFrequencyCurveWnd::m_nMarginRight;
    using CVoltageFrequencyCurveWnd::m_nMarginTop;
    using CVoltageFrequencyCurveWnd::m_nNodeSize;
    using CVoltageFrequencyCurveWnd::m_nPanX;
    using CVoltageFrequencyCurveWnd::m_nPanY;
    using CVoltageFrequencyCurveWnd::m_nViewScale;
    using CVoltageFrequencyCurveWnd::m_nViewScaleStep;
    using CVoltageFrequencyCurveWnd::m_nViewScaleTarget;
    using CVoltageFrequencyCurveWnd::m_pSelectedNode;
    using CVoltageFrequencyCurveWnd::m_rcButtons;
    using CVoltageFrequencyCurveWnd::m_strButtons;
    using CVoltageFrequencyCurveWnd::m_strDump;
    using CVoltageFrequencyCurveWnd::m_strEdit;
    using CVoltageFrequencyCurveWnd::m_strLabelX;
    using CVoltageFrequencyCurveWnd::m_strLabelY;
    using CVoltageFrequencyCurveWnd::m_undoStack;
    using CVoltageFrequencyCurveWnd::m_redoStack;

    // These hooks only count and do not call the base class, so a test notes a counter, acts, and
    // compares.
    void UpdateStatus() override { statusUpdates++; }
    void OnEditCurve() override { edits++; }
    void OnImportError() override { importErrors++; }
    void OnDumpEvent() override { dumpEvents++; }
    void Help() override { helps++; }
    void SpawnScanner() override { scanners++; }
    void StartAnimationTimer() override { animationStarts++; }
    void KillAnimationTimer() override { animationKills++; }
    int Scale(int pixels) override { return pixels * factor; }
    // Records the requested text and hands it back unchanged, except that translationOf yields
    // translation when that is not empty. The comparison is by content, since one side is a
    // std::string.
    CString LoadStringA(const char* text) override
    {
        loaded.insert(text);
        if (!translation.empty() && text == translationOf)
            return CString(translation.c_str());
        return CString(text);
    }

    bool Open(int width = 464, int height = 540)
    {
        // WS_POPUP alone has no border or caption, so width and height are also the client size.
        return Create(NULL, "vf", WS_POPUP, CRect(0, 0, width, height), NULL, 0) != FALSE;
    }
    void Prepare()
    {
        CClientDC dc(this);
        PrepareMemDC(&dc);
    }
    // Opens the window with the curve and lays it out as the first paint would.
    bool OpenWith(CVoltageFrequencyCurve& curve, int width = 464, int height = 540)
    {
        if (!Open(width, height))
            return false;
        SetCurve(&curve);
        Prepare();
        LayoutButtons();
        return true;
    }
    // As OpenWith, then sized for a plotting area of gw x gh pixels per graph (the
    // P-state views hold two graphs); in the voltage/frequency view the defaults give
    // exactly 1 pixel per mV and 0.25 pixels per MHz.
    bool OpenPlot(CVoltageFrequencyCurve& curve, int graphs = 1, int gw = 400, int gh = 375)
    {
        if (!OpenWith(curve))
            return false;
        // Reads m_nButtonsHeight, so the layout done by OpenWith has to come first. With the
        // defaults the window becomes 464 wide and 447 plus the button height high.
        MoveWindow(0, 0, gw + 64, graphs * (gh + 72 + m_nButtonsHeight), TRUE);
        SetGraph(0, 0, 0);
        // Only a single graph is checked against the requested size; with more graphs the result
        // is true whatever size came out.
        return graphs != 1 || ((int)m_dwGraphWidth == gw && (int)m_dwGraphHeight == gh);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // SendMessage returns after the window procedure has handled the message, so a test can
        // check the effect on its next line.
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // A key pressed and released.
    void Key(UINT vKey)
    {
        // An lParam of 1 is a repeat count of one. The 0xC0000001 of the release adds the
        // previous-state and transition bits that Windows sets in WM_KEYUP.
        Send(WM_KEYDOWN, vKey, 1);
        Send(WM_KEYUP, vKey, 0xC0000001);
    }
    // Each character is sent as a virtual key code, which matches ASCII only for digits and
    // capital letters. A lowercase 'a' is 0x61 and would arrive as VK_NUMPAD1.
    void Keys(const char* keys)
    {
        for (const char* c = keys; *c; c++)
            Key((UINT)(unsigned char)*c);
    }
    void Down(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // Reports the left button as held, so a move sent between Down and Up is a drag.
    void Move(int x, int y) { Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }

    // Client pixel of an X / Y value of the current graph.
    int PixelX(float x)
    {
        // Value and axis minimum are cut to whole units before scaling. At 1 pixel per mV with the
        // axis starting at 800, 1100 mV lies 300 pixels right of the left margin.
        return m_nMarginLeft + (int)((float)((int)x - (int)GetXMin()) * m_fScaleX);
    }
    int PixelY(float y)
    {
        // Rows count downwards, so the value is subtracted from the bottom row of the plot. At
        // 0.25 pixels per MHz above 1000, 1660 MHz lies 165 rows above that row.
        return m_nGraphOriginY + m_nMarginTop + (int)m_dwGraphHeight - 1 -
               (int)((float)((int)y - (int)GetYMin()) * m_fScaleY);
    }
    // NULL for a position past the end of the curve.
    CVoltageFrequencyCurveNode* Point(int position)
    {
        POSITION pos = GetCurve()->FindIndex(position);
        return pos ? GetCurve()->GetAt(pos) : NULL;
    }
    // The position must exist, as the node is used without a check.
    float Offset(int position) { return Point(position)->GetFrequencyOffset(); }

    int statusUpdates = 0;
    int edits = 0;
    int importErrors = 0;
    int dumpEvents = 0;
    int helps = 0;
    int scanners = 0;
    int animationStarts = 0;
    int animationKills = 0;
    // Multiplier for every Scale call; 1 leaves pixel sizes as they are.
    int factor = 1;
    std::set<std::string> loaded;
    std::string translationOf;
    std::string translation;
};

// The WOW64 answer the window sees.
inline int& Wow64()
{
    // A local static of an inline function is one object for all source files that include this
    // header, so the fake and the tests share it.
    static int wow64 = 0;
    return wow64;
}

// Ignores the process handle and reports success, so the window takes the answer from Wow64.
inline BOOL FakeIsWow64Process(HANDLE, int* pbWow64)
{
    *pbWow64 = Wow64();
    return TRUE;
}

// Keys held down, as the key state stand-in reports them.
inline std::set<int>& HeldKeys()
{
    static std::set<int> keys;
    return keys;
}

inline SHORT WINAPI FakeKeyState(int vKey)
{
    // GetAsyncKeyState signals a key that is down in the top bit. The low bit stays clear here.
    return HeldKeys().count(vKey) ? (SHORT)0x8000 : 0;
}

// What the last file dialog was asked, and how the stand-in answers.
struct FileDialogLog
{
    // Adds up over all dialogs of a test; SetUp starts it at zero again.
    int calls = 0;
    BOOL open = FALSE;
    DWORD flags = 0;
    std::string defExt;
    std::string filter;
    HWND owner = NULL;
    BOOL vista = FALSE;
    // The path the user "chooses"; empty cancels.
    std::string answer;
};

inline FileDialogLog& FileDialog()
{
    static FileDialogLog log;
    return log;
}

// Notes the request before deciding on the answer, so a cancelled dialog is logged as well.
// Strings are copied because the log outlives the dialog.
inline INT_PTR FakeDoModal(CFileDialog* dialog)
{
    FileDialogLog& log = FileDialog();
    log.calls++;
    log.open = dialog->IsOpenFileDialog();
    // OFN_EXPLORER is masked out so that tests compare the remaining flags only.
    log.flags = dialog->m_ofn.Flags & ~(DWORD)OFN_EXPLORER;
    log.defExt = (const char*)dialog->GetDefExt();
    log.filter = (const char*)dialog->GetFilter();
    log.owner = dialog->m_ofn.hwndOwner;
    log.vista = dialog->IsVistaStyle();
    if (log.answer.empty())
        return IDCANCEL;
    // Copies at most nMaxFile - 1 characters and always terminates, so a long answer is cut
    // instead of overrunning the dialog's buffer.
    lstrcpynA(dialog->m_ofn.lpstrFile, log.answer.c_str(), (int)dialog->m_ofn.nMaxFile);
    return IDOK;
}

class VfCurveWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are shared by the whole process, so both are saved before the first pointer
        // is replaced.
        saved = VfCurveWndPlatformFunctions();
        savedKeys = UiKeyStateFunctions();
        VfCurveWndPlatformFunctions().pIsWow64Process = &FakeIsWow64Process;
        VfCurveWndPlatformFunctions().pDoModalFileDialog = &FakeDoModal;
        UiKeyStateFunctions().pGetAsyncKeyState = &FakeKeyState;
        Wow64() = 0;
        HeldKeys().clear();
        FileDialog() = FileDialogLog();
    }
    void TearDown() override
    {
        VfCurveWndPlatformFunctions() = saved;
        UiKeyStateFunctions() = savedKeys;
        HeldKeys().clear();
    }

    VF_CURVE_WND_PLATFORM_FUNCTIONS saved = {};
    UI_KEY_STATE_FUNCTIONS savedKeys = {};
};

// Keys held for one scope.
class Hold
{
public:
    // Copies the keys into a vector, because the list's own storage ends with the declaration and
    // the destructor needs them. The object must be named: a temporary would release its keys at
    // once.
    explicit Hold(std::initializer_list<int> keys) : m_keys(keys)
    {
        for (int key : m_keys)
            HeldKeys().insert(key);
    }
    // The set stores a key once, so nested scopes should hold different keys; an inner release of
    // the same key would end the outer hold too.
    ~Hold()
    {
        for (int key : m_keys)
            HeldKeys().erase(key);
    }

private:
    std::vector<int> m_keys;
};

// Points at 800, 850, ... mV with 1000, 1100, ... MHz, index tags 0, 1, ...
inline void MakeCurve(CVoltageFrequencyCurve& curve, int points)
{
    // Clears the curve first, so one that already has points can be filled again with another
    // count.
    curve.Uninit();
    for (int i = 0; i < points; i++)
    {
        CVoltageFrequencyCurveNode* node = curve.AddNode(800.0f + 50.0f * i, 1000.0f + 100.0f * i, 0.0f, 0.0f, 1);
        node->SetIndex((DWORD)i);
    }
}

// A window with the eight-point curve of MakeCurve open: 800..1150 mV, 1000..1700 MHz.
class VfOpenCurveTest : public VfCurveWndTest
{
protected:
    void SetUp() override
    {
        VfCurveWndTest::SetUp();
        MakeCurve(curve, 8);
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still restores
        // the tables.
        ASSERT_TRUE(wnd.OpenPlot(curve));
    }

    // Declared before the window, so it is destroyed after it.
    CVoltageFrequencyCurve curve;
    TestVfWnd wnd;
};

inline std::vector<std::string> Buttons(TestVfWnd& wnd)
{
    std::vector<std::string> captions;
    // Goes by m_dwButtons, the number of buttons in use, not by the size of the caption array.
    for (DWORD i = 0; i < wnd.m_dwButtons; i++)
        captions.push_back((const char*)wnd.m_strButtons[i]);
    return captions;
}

// Offsets in list order, so a test can compare the whole curve at once and also notice points that
// should not have changed.
inline std::vector<float> Offsets(TestVfWnd& wnd)
{
    std::vector<float> offsets;
    POSITION pos = wnd.GetCurve()->GetHeadPosition();
    while (pos)
        offsets.push_back(wnd.GetCurve()->GetNext(pos)->GetFrequencyOffset());
    return offsets;
}

// Renders the window into a bitmap of its client size and reads pixels from it.
class Canvas
{
public:
    // Draws once, here. A later change of the window needs a new Canvas to be seen.
    explicit Canvas(TestVfWnd& wnd)
    {
        CRect rc;
        wnd.GetClientRect(&rc);
        CClientDC screen(&wnd);
        dc.CreateCompatibleDC(&screen);
        // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
        // compatible with it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
        previous = dc.SelectObject(&bitmap);
        wnd.Draw(&dc, rc);
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before the members are destroyed.
    ~Canvas() { dc.SelectObject(previous); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ previous = NULL;
};
} // namespace vfwnd
