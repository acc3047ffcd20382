/*
 * Keeps the state behind a curve editor window: the curve, the selection, the visible range and
 * zoom, the undo history and the button bar. The mode decides which node list and which axis
 * ranges apply. Precalc turns client size, margins, mode, pan and zoom into the graph's pixel size
 * and scales, so it has to run again after one of them changes. Text is measured on a memory DC
 * that PrepareMemDC creates and DestroyMemDC drops, and button layout waits until that DC exists.
 * Several hooks have empty bodies here or return a plain default.
 */
#include "VoltageFrequencyCurveWnd.h"

#include "WOW64.h"
#include "ui/CurveWndCommon.h"

#include <float.h>
#include <string.h>

namespace
{
// Values from outside (node values, ranges) are bounded before any conversion to int,
// so that the conversion is always defined.
const float kValueBound = 1000000.0f;

BOOL DefaultIsWow64Process(HANDLE hProcess, int* pbWow64)
{
    return CWOW64::IsWow64Process(hProcess, pbWow64);
}

// A null dialog counts as cancelled, so a caller that tests for IDOK needs no check of its own.
INT_PTR DefaultDoModalFileDialog(CFileDialog* dialog)
{
    return dialog ? dialog->DoModal() : IDCANCEL;
}

const char kLabelVoltage[] = "Voltage, mV";
const char kLabelPower[] = "Power, %";
// The literal is in two parts because a hex escape takes in every hex digit after it: joined up,
// the C would become part of the escape instead of the letter after the degree sign.
const char kLabelTemperature[] = "Temperature, \xB0" "C";
} // namespace

// The table is a local static handed out by reference, so an entry replaced by a caller stays in
// force for all later calls in the process.
VF_CURVE_WND_PLATFORM_FUNCTIONS& VfCurveWndPlatformFunctions()
{
    static VF_CURVE_WND_PLATFORM_FUNCTIONS functions = {&DefaultIsWow64Process, &DefaultDoModalFileDialog};
    return functions;
}

int CVoltageFrequencyCurveWnd::ToInt(float value)
{
    return CurveWndTrunc(value, kValueBound);
}

// The qualified Scale calls run this class's own version, which returns its argument, so the
// margins start at 32, 32, 40 and 32 and the node size at 3. OnSetScaleFactor works them out again
// later. The graph's size stays 0 and both scales stay 1 until Precalc runs with a window.
CVoltageFrequencyCurveWnd::CVoltageFrequencyCurveWnd()
    : m_pSelectedNode(NULL),
      m_gotoNode(0.0f, 0.0f, 0.0f, 0.0f),
      m_dwBgndColor(0x000000),
      m_dwGridColor(0x008000),
      m_dwGraphColor(0x00FF00),
      m_dwLimitColor(0x008080),
      m_dwTextColor(0xFFFFFF),
      m_dwSelectionColor(0x400010),
      m_fVoltageMin(800.0f),
      m_fVoltageMax(1200.0f),
      m_fPowerMin(0.0f),
      m_fPowerMax(150.0f),
      m_fThermalMin(50.0f),
      m_fThermalMax(100.0f),
      m_fFrequencyMin(1000.0f),
      m_fFrequencyMax(2500.0f),
      m_fFrequencyLimitMin(0.0f),
      m_fFrequencyLimitMax(0.0f),
      m_nMarginTop(CVoltageFrequencyCurveWnd::Scale(32)),
      m_nMarginLeft(CVoltageFrequencyCurveWnd::Scale(32)),
      m_nMarginBottom(CVoltageFrequencyCurveWnd::Scale(40)),
      m_nMarginRight(CVoltageFrequencyCurveWnd::Scale(32)),
      m_dwGraphWidth(0),
      m_dwGraphHeight(0),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_dwGraph(0),
      m_nGraphOriginX(0),
      m_nGraphOriginY(0),
      m_nNodeSize(CVoltageFrequencyCurveWnd::Scale(3) < 3 ? 3 : CVoltageFrequencyCurveWnd::Scale(3)),
      m_dwNodeSizeSetting(3),
      m_bCapture(0),
      m_bCaptureRange(0),
      m_bCaptureMoved(0),
      m_nCaptureOffsetX(0),
      m_nCaptureOffsetY(0),
      m_dwCaptureGraph(0),
      m_dwKeyboardGraph(0),
      m_bSaveUndoOnKeyUp(0),
      m_nFontSize(-11),
      m_fHwVoltage(0.0f),
      m_fHwFrequency(0.0f),
      m_dwHwState(0),
      m_fPowerLimit(0.0f),
      m_fThermalLimit(0.0f),
      m_fHwPower(0.0f),
      m_fHwTemperature(0.0f),
      m_dwMode(0),
      m_nButtonsHeight(0),
      m_dwButtons(0),
      m_nFocusButton(-1),
      m_dwEditGraph(0),
      m_bEdit(0),
      m_bEditAbsolute(0),
      m_bInterpolate(0),
      m_nCursorTimer(0),
      m_bCursorBlink(0),
      m_fSelectionFrom(FLT_MAX),
      m_fSelectionTo(FLT_MAX),
      m_nPanX(0),
      m_nPanY(0),
      m_nViewScale(100),
      m_nViewScaleTarget(100),
      m_nViewScaleStep(1),
      m_bPan(0),
      m_nPanStartX(0),
      m_nPanStartY(0),
      m_nPanStartPanX(0),
      m_nPanStartPanY(0),
      m_bDumpMode(0),
      m_dwGotoStage(0),
      m_helpLines(10),
      m_nHelpPage(0)
{
    m_gotoNode.SetIndex(0);
    m_gotoNode.SetTemp(0.0f);
    memset(m_szDump, 0, sizeof(m_szDump));
    for (int i = 0; i < MAX_BUTTONS; i++)
    {
        m_dwButtonIDs[i] = 0;
        ::SetRectEmpty(&m_rcButtons[i]);
    }
}

CVoltageFrequencyCurveWnd::~CVoltageFrequencyCurveWnd()
{
    // Destroyed here, so that this class's WM_DESTROY handling still runs.
    if (m_hWnd)
        DestroyWindow();
    m_helpLines.RemoveAll();
    m_undoStack.Destroy();
    m_redoStack.Destroy();
    // Cleared before Uninit, since it may point at a node of the curve.
    m_pSelectedNode = NULL;
    m_curve.Uninit();
    // Covers an object whose OnDestroy did not run. After a normal destroy the handles are already
    // gone and the calls have nothing left to delete.
    DestroyMemDC();
}

// ---------------------------------------------------------------------------------
// Host hooks
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurveWnd::OnConfirmWizard()
{
    return 0;
}

void CVoltageFrequencyCurveWnd::OnDumpEvent()
{
}

void CVoltageFrequencyCurveWnd::OnImportError()
{
}

void CVoltageFrequencyCurveWnd::UpdateStatus()
{
}

// Button captions and axis labels pass through here before use. This version hands the text back
// unchanged and turns null into an empty string.
CString CVoltageFrequencyCurveWnd::LoadStringA(const char* text)
{
    return CString(text ? text : "");
}

void CVoltageFrequencyCurveWnd::OnEditCurve()
{
}

// Margins, node size and font size all go through this call; here the value comes back unchanged,
// so 32 stays 32.
int CVoltageFrequencyCurveWnd::Scale(int pixels)
{
    return pixels;
}

void CVoltageFrequencyCurveWnd::SpawnScanner()
{
}

void CVoltageFrequencyCurveWnd::Help()
{
}

void CVoltageFrequencyCurveWnd::StartAnimationTimer()
{
}

void CVoltageFrequencyCurveWnd::KillAnimationTimer()
{
}

// Moves the zoom one step towards its target and never past it: from 199 towards 200 with a step
// of 3, the sum 202 is cut back to 200 and the timer stops.
void CVoltageFrequencyCurveWnd::OnAnimationTimer()
{
    int step = m_nViewScaleStep < 1 ? 1 : m_nViewScaleStep;
    // Also reached after a step that landed exactly on the target. The branches below stop the
    // timer only when they overshoot, so in that case it ends one tick later.
    if (m_nViewScale == m_nViewScaleTarget)
    {
        KillAnimationTimer();
    }
    else if (m_nViewScale < m_nViewScaleTarget)
    {
        m_nViewScale += step;
        if (m_nViewScale > m_nViewScaleTarget)
        {
            m_nViewScale = m_nViewScaleTarget;
            KillAnimationTimer();
        }
    }
    else
    {
        m_nViewScale -= step;
        if (m_nViewScale < m_nViewScaleTarget)
        {
            m_nViewScale = m_nViewScaleTarget;
            KillAnimationTimer();
        }
    }
    // The geometry follows at once, so that hit tests between two paints agree with
    // what the next paint shows.
    Precalc();
    Redraw();
}

// ---------------------------------------------------------------------------------
// The curve and the selection
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::SetCurve(CVoltageFrequencyCurve* curve)
{
    // The selected node may belong to the curve being replaced.
    m_pSelectedNode = NULL;
    // Passing the window's own curve skips the Init; the buttons, the undo history and the layout
    // are still renewed for it.
    if (curve != &m_curve)
        m_curve.Init(curve);
    OnSelectNode();
    // Depends on what the new curve supports, so it follows Init. It may also switch the mode back
    // to MODE_CURVE.
    AddButtons();
    // Empties both stacks and makes the new curve the bottom undo entry, which Undo does not
    // remove.
    SaveUndo(1);
    // The bar is laid out at once: it moves the graph down, and hit tests until the
    // next paint must match what the repaint shows.
    LayoutButtons();
    Redraw();
}

void CVoltageFrequencyCurveWnd::SetMode(DWORD mode)
{
    if (mode == m_dwMode)
        return;
    m_dwMode = mode;
    m_strLabelX.Empty();
    m_strLabelY.Empty();
    // The node may belong to a list that the new mode does not use.
    m_pSelectedNode = NULL;
    Precalc();
    Redraw();
}

void CVoltageFrequencyCurveWnd::SetCurveFrequencyOffset(float frequencyOffset)
{
    m_curve.SetFrequencyOffset(frequencyOffset);
    Redraw();
}

void CVoltageFrequencyCurveWnd::SetCurveMaxCorePstateFrequency(float frequency)
{
    m_curve.SetMaxCorePstateFrequency(frequency);
}

void CVoltageFrequencyCurveWnd::SetCurveMaxCorePstateVoltage(float voltage)
{
    m_curve.SetMaxCorePstateVoltage(voltage);
}

// Walks the nodes of m_curve in every mode and changes those inside the selected range; with no
// range set, nothing changes. It neither redraws nor saves an undo step.
void CVoltageFrequencyCurveWnd::SetSelectionFrequencyOffset(float frequencyOffset)
{
    POSITION pos = m_curve.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = m_curve.GetNext(pos);
        if (node && IsNodeSelected(node))
            node->SetFrequencyOffset(frequencyOffset);
    }
}

// Outside the P-state modes the range test reads the voltage with its offset, so a node can leave
// the selected range through this very change and be passed over by the next call.
void CVoltageFrequencyCurveWnd::SetSelectionVoltageOffset(float voltageOffset)
{
    POSITION pos = m_curve.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = m_curve.GetNext(pos);
        if (node && IsNodeSelected(node))
            node->SetVoltageOffset(voltageOffset);
    }
}

// Here -1 means no selection; SetSelectedNode, Undo and Redo test for it before they select
// anything.
int CVoltageFrequencyCurveWnd::GetSelectedNode()
{
    if (!m_pSelectedNode)
        return -1;
    return (int)m_pSelectedNode->GetIndex();
}

// Counts positions in m_curve, not in the list of the current mode. A position out of range leaves
// the selection as it was; after Undo or Redo, which clear it first, that means no selection.
void CVoltageFrequencyCurveWnd::SelectPointAt(int position)
{
    if (position < 0 || position >= (int)m_curve.GetCount())
        return;
    POSITION pos = m_curve.FindIndex(position);
    if (!pos)
        return;
    m_pSelectedNode = m_curve.GetAt(pos);
    OnSelectNode();
}

void CVoltageFrequencyCurveWnd::SetSelectedNode(int index)
{
    if (index == -1)
        return;
    SelectPointAt(index);
}

void CVoltageFrequencyCurveWnd::OnSelectNode()
{
    // With a node selected, an inline edit left open is closed without being applied.
    EndEdit(0);
}

void CVoltageFrequencyCurveWnd::CycleLock()
{
    if (m_dwMode != MODE_CURVE)
        return;
    // The go-to prompt's scratch node is no point of the curve: no lock is taken from it.
    CVoltageFrequencyCurveNode* selected = IsGotoNode() ? NULL : m_pSelectedNode;
    // The lock is either a position in the curve or MAX_FREQUENCY_LOCK_FLAG combined with a whole
    // frequency. Repeated calls for one node go from its position to its frequency and then to -1.
    // With the node at position 5 selected, a position lock of 3 becomes 5, then the flag with the
    // node's frequency, then -1. Without a selected node the result is -1.
    int lock = m_curve.GetLockIndex();
    int newLock = -1;
    if (((DWORD)lock & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG)
    {
        int frequency = (int)((DWORD)lock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK);
        // A frequency lock that differs from this node's frequency moves to it instead of being
        // released. Both sides are compared as whole numbers because the lock stores no fraction.
        if (selected && ToInt(selected->GetFrequencyWithOffset()) != frequency)
            newLock = (int)(MAX_FREQUENCY_LOCK_FLAG |
                            ((DWORD)ToInt(selected->GetFrequencyWithOffset()) & MAX_FREQUENCY_LOCK_FREQUENCY_MASK));
    }
    else
    {
        int position = selected ? m_curve.GetIndex(selected) : -1;
        if (position != lock)
            newLock = position;
        else if (selected)
            newLock = (int)(MAX_FREQUENCY_LOCK_FLAG |
                            ((DWORD)ToInt(selected->GetFrequencyWithOffset()) & MAX_FREQUENCY_LOCK_FREQUENCY_MASK));
    }
    m_curve.SetLockIndex(newLock);
    Redraw();
    m_bSaveUndoOnKeyUp = 1;
    OnEditCurve();
}

// ---------------------------------------------------------------------------------
// Live state
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::SetCurrentHwState(float voltage, float frequency, DWORD state, float powerLimit,
                                                  float thermalLimit, float power, float temperature)
{
    m_fHwVoltage = voltage;
    m_fHwFrequency = frequency;
    m_dwHwState = state;
    m_fPowerLimit = powerLimit;
    m_fThermalLimit = thermalLimit;
    m_fHwPower = power;
    m_fHwTemperature = temperature;
    // The focus is taken from where the cursor is now, so it is right even if no mouse message has
    // come since the last call. Without a window there are no client coordinates to convert to.
    if (m_hWnd)
    {
        POINT cursor = {0, 0};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        m_nFocusButton = TrackButtonFocus(CPoint(cursor.x, cursor.y));
    }
    Redraw();
}

void CVoltageFrequencyCurveWnd::SetPowerLimit(float powerLimit)
{
    m_fPowerLimit = powerLimit;
    if (m_dwMode == MODE_POWER)
        Redraw();
}

void CVoltageFrequencyCurveWnd::SetThermalLimit(float thermalLimit)
{
    m_fThermalLimit = thermalLimit;
    if (m_dwMode == MODE_THERMAL)
        Redraw();
}

void CVoltageFrequencyCurveWnd::OnSetScaleFactor(DWORD factor)
{
    (void)factor;
    m_nMarginTop = Scale(32);
    m_nMarginLeft = Scale(32);
    m_nMarginBottom = Scale(40);
    m_nMarginRight = Scale(32);
    m_nNodeSize = NodeSize();
    // Zero marks the bar as not laid out. The next LayoutButtons measures it again and adds its
    // height back to the top margin, which was just set without it.
    m_nButtonsHeight = 0;
    Precalc();
}

void CVoltageFrequencyCurveWnd::OnToggleDumpMode()
{
    m_bDumpMode = !m_bDumpMode;
    // Cleared in both directions, so that text from an earlier dump mode does not carry over into
    // the next.
    memset(m_szDump, 0, sizeof(m_szDump));
    m_strDump.Empty();
    if (m_bDumpMode)
        InitCursorTimer();
    else
        KillCursorTimer();
}

// ---------------------------------------------------------------------------------
// Zoom
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurveWnd::ScaleView(int value)
{
    if (m_dwMode != MODE_CURVE)
        return value;
    // Worked out in 64 bits because the product can pass the int range: 30000000 at 100 % is
    // 3000000000 before the division. A normal width of 800 at 150 % gives 1200. The limits below
    // keep the result within int.
    long long scaled = (long long)value * m_nViewScale / 100;
    if (scaled > 0x3FFFFFFF)
        scaled = 0x3FFFFFFF;
    if (scaled < -0x3FFFFFFF)
        scaled = -0x3FFFFFFF;
    return (int)scaled;
}

void CVoltageFrequencyCurveWnd::AdjustViewScale(int delta)
{
    if (m_dwMode != MODE_CURVE)
        return;
    // Added to the target and not to the current scale, so that calls made during a running zoom
    // add up: two calls with 20 starting from a target of 100 give 140, limits permitting.
    long long target = (long long)m_nViewScaleTarget + delta;
    if (target < VIEW_SCALE_MIN)
        target = VIEW_SCALE_MIN;
    if (target > VIEW_SCALE_MAX)
        target = VIEW_SCALE_MAX;
    m_nViewScaleTarget = (int)target;
    int distance = m_nViewScaleTarget - m_nViewScale;
    if (distance < 0)
        distance = -distance;
    // Spreads the zoom over about 30 timer ticks: a distance of 100 gives a step of 3 and takes 34
    // ticks. A distance below 30 divides to 0, which would never arrive, so the step is raised to
    // 1.
    m_nViewScaleStep = distance / 30;
    if (m_nViewScaleStep < 1)
        m_nViewScaleStep = 1;
    StartAnimationTimer();
    Redraw();
}

void CVoltageFrequencyCurveWnd::ResetViewScale()
{
    // Measured from the target, so that a reset during a running zoom still ends at
    // 100 % (from the current scale it would stop where the zoom had got to).
    AdjustViewScale(VIEW_SCALE_MIN - m_nViewScaleTarget);
}

// ---------------------------------------------------------------------------------
// Undo and redo
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::SaveUndo(int reset)
{
    // Redo entries follow on from a state that a new edit has left behind. They are dropped even
    // when the curve turns out to be unchanged below.
    m_redoStack.Destroy();
    if (reset)
        m_undoStack.Destroy();
    // The top undo entry stands for the current curve, so saving the same curve twice adds only
    // one entry.
    CVoltageFrequencyCurve* top = m_undoStack.IsEmpty() ? NULL : m_undoStack.GetHead();
    if (!top || !top->IsEqual(&m_curve))
        m_undoStack.Push(m_curve);
    UpdateStatus();
}

void CVoltageFrequencyCurveWnd::Undo()
{
    // The top entry is the current state and the one below it is the state to return to, so at
    // least two are needed. From A, B, C with C current, C moves to the redo stack, A and B stay,
    // and B is loaded without being removed.
    if (m_undoStack.GetCount() > 1)
    {
        int selected = GetSelectedNode();
        // The old nodes are about to be deleted.
        m_pSelectedNode = NULL;
        m_undoStack.Pop(m_curve);
        m_redoStack.Push(m_curve);
        m_undoStack.Peek(m_curve);
        if (selected != -1)
            SelectPointAt(selected);
    }
    UpdateStatus();
}

void CVoltageFrequencyCurveWnd::Redo()
{
    int selected = GetSelectedNode();
    if (!m_redoStack.IsEmpty())
    {
        m_pSelectedNode = NULL;
        m_redoStack.Pop(m_curve);
        // Puts the restored curve back on top of the undo stack, so that the top again matches the
        // current curve as Undo and SaveUndo expect.
        m_undoStack.Push(m_curve);
        if (selected != -1)
            SelectPointAt(selected);
    }
    UpdateStatus();
}

// ---------------------------------------------------------------------------------
// Axes and node values
// ---------------------------------------------------------------------------------

CVoltageFrequencyCurveNodeList* CVoltageFrequencyCurveWnd::GetNodesList()
{
    if (m_dwMode == MODE_POWER)
        return m_curve.GetPowerTuples();
    if (m_dwMode == MODE_THERMAL)
        return m_curve.GetThermalTuples();
    // The P-state modes use the curve's own nodes too, just as MODE_CURVE does.
    return &m_curve;
}

float CVoltageFrequencyCurveWnd::GetNodeX(CVoltageFrequencyCurveNode* node)
{
    if (!node)
        return 0.0f;
    // In the P-state modes x is the node's index, to which no offset applies, so
    // GetNodeXWithOffset returns the same value there.
    if (IsPStateMode())
        return (float)node->GetIndex();
    return node->GetVoltage();
}

float CVoltageFrequencyCurveWnd::GetNodeXWithOffset(CVoltageFrequencyCurveNode* node)
{
    if (!node)
        return 0.0f;
    if (IsPStateMode())
        return (float)node->GetIndex();
    return node->GetVoltageWithOffset();
}

// The P-state modes have two graphs, and m_dwGraph picks the value for y: voltage for graph 1,
// frequency otherwise. SetGraph therefore has to select the graph before y values are read.
// GetYMin and GetYMax choose by the same test and must stay in step with it.
float CVoltageFrequencyCurveWnd::GetNodeY(CVoltageFrequencyCurveNode* node)
{
    if (!node)
        return 0.0f;
    if (IsPStateMode() && m_dwGraph == 1)
        return node->GetVoltage();
    return node->GetFrequency();
}

float CVoltageFrequencyCurveWnd::GetNodeYWithOffset(CVoltageFrequencyCurveNode* node)
{
    if (!node)
        return 0.0f;
    if (IsPStateMode() && m_dwGraph == 1)
        return node->GetVoltageWithOffset();
    return node->GetFrequencyWithOffset();
}

// Gives the lower end of the x axis for the mode, which is a power or temperature value in those
// two modes despite the name.
float CVoltageFrequencyCurveWnd::GetVoltageMin()
{
    if (m_dwMode == MODE_POWER)
        return m_fPowerMin;
    if (m_dwMode == MODE_THERMAL)
        return m_fThermalMin;
    return m_fVoltageMin;
}

float CVoltageFrequencyCurveWnd::GetVoltageMax()
{
    if (m_dwMode == MODE_POWER)
        return m_fPowerMax;
    if (m_dwMode == MODE_THERMAL)
        return m_fThermalMax;
    return m_fVoltageMax;
}

float CVoltageFrequencyCurveWnd::GetXMin()
{
    if (IsPStateMode())
        return 0.0f;
    // The pan is in axis units, not pixels. GetXMax adds the same amount, so panning shifts the
    // range without changing its width: 800 to 1200 with a pan of 50 becomes 850 to 1250.
    if (m_dwMode == MODE_CURVE)
        return m_fVoltageMin + (float)m_nPanX;
    return GetVoltageMin();
}

float CVoltageFrequencyCurveWnd::GetXMax()
{
    // Indexes start at 0, so four states span 0 to 3. A single state gives the empty range 0 to 0,
    // which Precalc passes to CurveWndSafeScale instead of dividing by it.
    if (m_dwMode == MODE_PSTATES_CORE)
        return (float)(m_curve.GetPstatesCore() - 1);
    if (m_dwMode == MODE_PSTATES_MEM)
        return (float)(m_curve.GetPstatesMem() - 1);
    if (m_dwMode == MODE_CURVE)
        return m_fVoltageMax + (float)m_nPanX;
    return GetVoltageMax();
}

float CVoltageFrequencyCurveWnd::GetYMin()
{
    if (IsPStateMode())
        return m_dwGraph == 1 ? m_fVoltageMin : m_fFrequencyMin;
    if (m_dwMode == MODE_CURVE)
        return m_fFrequencyMin + (float)m_nPanY;
    return m_fFrequencyMin;
}

float CVoltageFrequencyCurveWnd::GetYMax()
{
    if (IsPStateMode())
        return m_dwGraph == 1 ? m_fVoltageMax : m_fFrequencyMax;
    if (m_dwMode == MODE_CURVE)
        return m_fFrequencyMax + (float)m_nPanY;
    return m_fFrequencyMax;
}

CString CVoltageFrequencyCurveWnd::GetVoltageLabel()
{
    if (m_dwMode == MODE_POWER)
        return LoadStringA(kLabelPower);
    if (m_dwMode == MODE_THERMAL)
        return LoadStringA(kLabelTemperature);
    return LoadStringA(kLabelVoltage);
}

int CVoltageFrequencyCurveWnd::IsNodeSelected(CVoltageFrequencyCurveNode* node)
{
    if (!node || !IsRangeSet())
        return 0;
    float low;
    float high;
    GetSelectionBounds(low, high);
    // Both ends of the range count as inside, and the node is judged by its x with the offset
    // applied.
    float x = GetNodeXWithOffset(node);
    return x >= low && x <= high;
}

// The range may have been set from right to left: from 1000 to 900 gives a low of 900 and a high
// of 1000.
void CVoltageFrequencyCurveWnd::GetSelectionBounds(float& low, float& high) const
{
    low = m_fSelectionFrom < m_fSelectionTo ? m_fSelectionFrom : m_fSelectionTo;
    high = m_fSelectionFrom < m_fSelectionTo ? m_fSelectionTo : m_fSelectionFrom;
}

// Looks at the voltage without its offset, so changing the offset does not change the answer.
int CVoltageFrequencyCurveWnd::IsZeroVoltagePState(CVoltageFrequencyCurveNode* node)
{
    return node && IsPStateMode() && m_dwGraph == 1 && node->GetVoltage() == 0.0f;
}

// Tests the node's values without offsets against the unpanned ranges, so neither an offset nor
// the pan changes the result. The limits themselves count as visible.
int CVoltageFrequencyCurveWnd::IsVisible(CVoltageFrequencyCurveNode* node)
{
    if (!node)
        return 0;
    float frequency = node->GetFrequency();
    float voltage = node->GetVoltage();
    return frequency >= m_fFrequencyMin && frequency <= m_fFrequencyMax && voltage >= m_fVoltageMin &&
           voltage <= m_fVoltageMax;
}

// ---------------------------------------------------------------------------------
// Geometry and the off-screen surface
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurveWnd::LowerGraphOriginY() const
{
    // In the P-state modes the upper graph and its margins take half the client height. The top
    // margin includes the button bar, which the lower graph does not have, so the bar's height
    // comes off. With a half of 300, a bar of 20 and margins of 52 and 40, the graph is 208 high
    // and the origin is 280.
    return (int)m_dwGraphHeight + m_nMarginBottom + m_nMarginTop - m_nButtonsHeight;
}

void CVoltageFrequencyCurveWnd::SetGraph(DWORD graph, int originX, int originY)
{
    m_dwGraph = graph;
    m_nGraphOriginX = originX;
    m_nGraphOriginY = originY;
    // In the P-state modes the y range depends on the graph, so m_fScaleY holds only for the graph
    // selected last.
    Precalc();
}

void CVoltageFrequencyCurveWnd::Precalc()
{
    if (!IsWindow())
        return;
    CRect rc;
    GetClientRect(&rc);
    // Two graphs share the height in these modes, so all sizes below are for one half.
    if (IsPStateMode())
        rc.bottom = rc.top + rc.Height() / 2;
    // A client area smaller than the margins leaves an empty plotting area.
    int width = rc.right - m_nMarginRight - m_nMarginLeft - rc.left;
    int height = rc.bottom - m_nMarginBottom - m_nMarginTop - rc.top;
    m_dwGraphWidth = width > 0 ? (DWORD)width : 0;
    m_dwGraphHeight = height > 0 ? (DWORD)height : 0;
    // Zoom enlarges the pixel length and leaves the axis range alone: an area 800 pixels wide
    // counts as 1200 at 150 %. The length is 0 when the window is smaller than its margins.
    m_fScaleX = CurveWndSafeScale((float)ScaleView((int)m_dwGraphWidth), GetXMax() - GetXMin());
    m_fScaleY = CurveWndSafeScale((float)ScaleView((int)m_dwGraphHeight), GetYMax() - GetYMin());
    m_nNodeSize = NodeSize();
}

int CVoltageFrequencyCurveWnd::NodeSize()
{
    // Bounded while still unsigned, so that a huge setting cannot turn negative in the conversion
    // to int.
    int setting = m_dwNodeSizeSetting > 1000 ? 1000 : (int)m_dwNodeSizeSetting;
    int viewSize = ScaleView(setting);
    int scaledSize = Scale(viewSize);
    // The larger of the two is taken, so a Scale that shrinks its argument cannot make the nodes
    // smaller than the zoomed setting.
    return scaledSize > viewSize ? scaledSize : viewSize;
}

void CVoltageFrequencyCurveWnd::PrepareMemDC(CDC* dc)
{
    // An existing surface is kept as it is. A new size, colour or font size takes effect only
    // after DestroyMemDC has removed the old one.
    if (m_memDC.GetSafeHdc() || !dc || !dc->GetSafeHdc())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_memDC.CreateCompatibleDC(dc);
    // Made compatible with the window's DC and not with the new memory DC, which starts with a
    // monochrome bitmap and would pass that format on.
    m_bitmap.CreateCompatibleBitmap(dc, rc.Width(), rc.Height());
    m_gridPen.CreatePen(PS_SOLID, 0, m_dwGridColor);
    m_graphPen.CreatePen(PS_SOLID, 0, m_dwGraphColor);
    m_dimGraphPen.CreatePen(PS_SOLID, 0, Blend(m_dwGraphColor, m_dwBgndColor, 0.75f));
    m_limitPen.CreatePen(PS_SOLID, 0, m_dwLimitColor);
    CurveWndCreateFont(m_font, Scale(m_nFontSize));
    // Every measurement on the memory DC (button layout after a resize as well as in a
    // paint) is made in the window's font.
    m_memDC.SelectObject(&m_font);
    SetFont(&m_font, TRUE);
    Precalc();
}

void CVoltageFrequencyCurveWnd::DestroyMemDC()
{
    // The DC goes first because the font is still selected into it, and a GDI object should not be
    // deleted while a DC holds it.
    m_memDC.DeleteDC();
    m_bitmap.DeleteObject();
    m_gridPen.DeleteObject();
    m_graphPen.DeleteObject();
    m_dimGraphPen.DeleteObject();
    m_limitPen.DeleteObject();
    m_font.DeleteObject();
}

COLORREF CVoltageFrequencyCurveWnd::Blend(COLORREF a, COLORREF b, float t)
{
    return CurveWndBlend(a, b, t);
}

void CVoltageFrequencyCurveWnd::Redraw()
{
    // RDW_UPDATENOW paints before this call returns, so whatever a paint reads must be set before
    // calling.
    if (m_hWnd)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::AddButton(const char* text, DWORD id)
{
    // With the bar full, a further button is dropped without notice.
    if (m_dwButtons >= MAX_BUTTONS)
        return;
    m_strButtons[m_dwButtons] = text ? text : "";
    m_dwButtonIDs[m_dwButtons] = id;
    ::SetRectEmpty(&m_rcButtons[m_dwButtons]);
    m_dwButtons++;
}

void CVoltageFrequencyCurveWnd::RemoveButtons()
{
    m_dwButtons = 0;
    m_nButtonsHeight = 0;
    m_nMarginTop = Scale(32);
    // The old index could otherwise point at a button that no longer exists or is now a different
    // one.
    m_nFocusButton = -1;
    for (int i = 0; i < MAX_BUTTONS; i++)
    {
        m_strButtons[i].Empty();
        m_dwButtonIDs[i] = 0;
        ::SetRectEmpty(&m_rcButtons[i]);
    }
    Precalc();
}

void CVoltageFrequencyCurveWnd::AddButtons()
{
    RemoveButtons();
    AddButton("Help", BUTTON_HELP);
    // The voltage view gets a button only when there is another view to come back from.
    if (m_curve.IsPower() || m_curve.IsThermal())
        AddButton("Voltage", BUTTON_VOLTAGE);
    if (m_curve.IsPower())
        AddButton("Power", BUTTON_POWER);
    if (m_curve.IsThermal())
        AddButton("Temperature", BUTTON_TEMPERATURE);
    if (m_curve.IsScannerSupported())
    {
        int wow64 = 0;
        VF_CURVE_WND_PLATFORM_FUNCTIONS& platform = VfCurveWndPlatformFunctions();
        // The flag is set only for a 32-bit process on 64-bit Windows, so the button appears only
        // there. A null function pointer or a failed call leaves it out.
        if (platform.pIsWow64Process && platform.pIsWow64Process(::GetCurrentProcess(), &wow64) && wow64)
            AddButton("OC Scanner", BUTTON_SCANNER);
    }

    if (!m_dwButtons || m_dwMode == MODE_CURVE)
        return;
    for (DWORD i = 0; i < m_dwButtons; i++)
    {
        // Button ids are compared with the mode directly, so the id of a view's button must equal
        // that view's MODE_ value.
        if (m_dwButtonIDs[i] == m_dwMode)
            return;
    }
    // The old view has no button any more: back to the voltage/frequency view, and
    // prepare the surface again for it at the next paint.
    m_dwMode = MODE_CURVE;
    m_strLabelX.Empty();
    m_strLabelY.Empty();
    m_pSelectedNode = NULL;
    Precalc();
    if (IsWindow())
    {
        DestroyMemDC();
        Redraw();
    }
}

void CVoltageFrequencyCurveWnd::PlaceRightButtons(int cx)
{
    if (!m_memDC.GetSafeHdc())
        return;
    // Without a Help button the scanner button takes the right edge itself. With a width of 500, a
    // Help text 30 wide gives 462 to 500, and a scanner text 70 wide then gives 384 to 462. Help
    // is placed in a first pass, so the order in which the buttons were added does not matter.
    int helpLeft = cx;
    for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
    {
        if (m_dwButtonIDs[i] != BUTTON_HELP)
            continue;
        CSize size = m_memDC.GetTextExtent(LoadStringA(m_strButtons[i]));
        ::SetRect(&m_rcButtons[i], cx - size.cx - 8, 0, cx, size.cy + 8);
        helpLeft = m_rcButtons[i].left;
    }
    for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
    {
        if (m_dwButtonIDs[i] != BUTTON_SCANNER)
            continue;
        CSize size = m_memDC.GetTextExtent(LoadStringA(m_strButtons[i]));
        ::SetRect(&m_rcButtons[i], helpLeft - size.cx - 8, 0, helpLeft, size.cy + 8);
    }
}

void CVoltageFrequencyCurveWnd::LayoutButtons()
{
    // A height of 0 means the bar still has to be measured, so repeated calls do the work once
    // until something resets it.
    if (m_dwButtons && !m_nButtonsHeight)
    {
        // The height stays 0 here, so a later call with a memory DC does the layout.
        if (!m_memDC.GetSafeHdc())
            return;
        CRect rc;
        GetClientRect(&rc);
        int x = 0;
        int barHeight = 0;
        for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
        {
            CSize size = m_memDC.GetTextExtent(LoadStringA(m_strButtons[i]));
            if (size.cy + 8 > barHeight)
                barHeight = size.cy + 8;
            // The right-hand buttons count towards the bar's height above but take no room in the
            // row from the left.
            if (m_dwButtonIDs[i] == BUTTON_HELP || m_dwButtonIDs[i] == BUTTON_SCANNER)
                continue;
            ::SetRect(&m_rcButtons[i], x, 0, x + size.cx + 8, size.cy + 8);
            x = m_rcButtons[i].right;
        }
        PlaceRightButtons(rc.Width());
        m_nButtonsHeight = barHeight;
        // The graph moves down by the bar's height, so the sizes and scales have to be worked out
        // again right after.
        m_nMarginTop = Scale(32) + m_nButtonsHeight;
        Precalc();
    }
    else if (!m_dwButtons && m_nButtonsHeight)
    {
        m_nButtonsHeight = 0;
        m_nMarginTop = Scale(32);
        Precalc();
    }
}

// Only the right-aligned buttons depend on the window's width; the others keep their places from
// LayoutButtons.
void CVoltageFrequencyCurveWnd::RepositionButtons(int cx, int cy)
{
    (void)cy;
    PlaceRightButtons(cx);
}

int CVoltageFrequencyCurveWnd::TrackButtonFocus(CPoint pt)
{
    return CurveWndButtonAt(m_rcButtons, m_dwButtons, pt);
}

// ---------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurveWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    // Returning -1 makes Windows give up creating the window, so a refusal by the base class is
    // passed on.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    UpdateStatus();
    return 0;
}

void CVoltageFrequencyCurveWnd::OnDestroy()
{
    m_bDumpMode = 0;
    memset(m_szDump, 0, sizeof(m_szDump));
    m_strDump.Empty();
    // Stopped while the window handle is still valid.
    KillCursorTimer();
    Default();
    DestroyMemDC();
}

void CVoltageFrequencyCurveWnd::OnPaint()
{
    // The second argument is evaluated before any painting, so it tells whether the surface
    // already existed when this paint began.
    CurveWndPaint(*this, m_memDC.GetSafeHdc() != NULL);
}

void CVoltageFrequencyCurveWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_hWnd)
        return;
    // The bitmap has the client size from when it was made, so a resize needs a new surface.
    CurveWndRenewSurface(*this);
    Redraw();
    // Comes after the surface is renewed and the window repainted, because placing the buttons
    // needs a memory DC to measure their text and does nothing without one.
    RepositionButtons(cx, cy);
}

UINT CVoltageFrequencyCurveWnd::OnGetDlgCode()
{
    // Keeps a parent dialog from taking arrow keys, Tab, Enter and Esc for its own navigation, so
    // that they reach this window.
    return DLGC_WANTALLKEYS;
}
