// Keyboard and mouse commands of the voltage/frequency curve editor: keys, inline edit
// and prompts, import and export, interpolation, tail commands, drags, pan and zoom.
#include "VoltageFrequencyCurveWnd.h"

#include "ui/CurveWndCommon.h"
#include "ui/UiKeyState.h"

#include <float.h>
#include <stdio.h>
#include <stdlib.h>

namespace
{
// Filter pairs of description and pattern, split by bars, with a double bar ending the list, as
// CFileDialog expects. Export and import share it.
const char kExchangeFileFilter[] =
    "Voltage/frequency curve exchange files (*.vfc)|*.vfc|All files (*.*)|*.*||";

// The typed text as one decimal integer.
int ParseEdit(const CString& text, int& value)
{
    // The conversion count is the success flag. An empty text or a lone sign converts nothing, so
    // the result is 0 and value keeps what the caller put in it; "+20" gives 20 and "-15" gives
    // -15.
    return sscanf((const char*)text, "%d", &value) == 1;
}

// Offset that puts base + offset into [low, high] (the upper bound first).
float ClampOffset(float base, float offset, float low, float high)
{
    // Works on the sum but corrects the offset. With base 1800 and bounds 500 to 2000, an offset
    // of 500 becomes 200, and an offset of -1500 becomes -1300. The lower bound is tested last, so
    // it would win if the two bounds crossed.
    if (base + offset > high)
        offset = high - base;
    if (base + offset < low)
        offset = low - base;
    return offset;
}
} // namespace

// ---------------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // The modifiers are read once and hold for all the stages below. The stages run one after
    // another and are not alternatives: one Esc removes the help text and also cancels an open
    // edit. The keys that stage 1 handles are the exception, as they return early.
    const int ctrl = UiIsKeyDown(VK_CONTROL);
    const int shift = UiIsKeyDown(VK_SHIFT);

    // 1. Prompts and files of the voltage/frequency view.
    bool handled = false;
    if (m_dwMode == MODE_CURVE)
    {
        switch (nChar)
        {
        case 'R':
            // Set before DoGoto(), because DoEdit() looks at the stage to force a voltage prompt
            // whatever Shift says. Stage 1 asks for the start of the range, stage 2 for its end,
            // and Return moves from one to the next.
            m_dwGotoStage = 1;
            DoGoto();
            handled = true;
            break;
        case 'G':
            DoGoto();
            handled = true;
            break;
        case 'E':
            if (ctrl)
                ExportCurve();
            handled = true;
            break;
        case 'I':
            if (ctrl)
            {
                ImportCurve();
                handled = true;
            }
            break;
        default:
            break;
        }
    }
    if (handled)
    {
        Default();
        return;
    }

    // 2. View reset and interpolation.
    if (nChar == 'V')
    {
        m_nPanX = 0;
        m_nPanY = 0;
        ResetViewScale();
        Redraw();
    }
    else if (nChar == 'I' && !ctrl)
    {
        m_bInterpolate = !m_bInterpolate;
        if (m_bInterpolate)
            InitCursorTimer();
        else
            KillCursorTimer();
        Redraw();
    }

    // 3. Esc removes the help text.
    if (nChar == VK_ESCAPE && !m_helpLines.IsEmpty())
    {
        m_helpLines.RemoveAll();
        // Back to the first line, since the index would otherwise point into whatever help text is
        // loaded next.
        m_nHelpPage = 0;
        Redraw();
    }

    // 4. The inline edit.
    bool skipStage5 = false;
    if (m_bEdit)
    {
        if (nChar == VK_ESCAPE)
        {
            // The stage is cleared before EndEdit(), so a cancelled range prompt does not leave a
            // later G prompt asking for a range end.
            m_dwGotoStage = 0;
            EndEdit(0);
            Redraw();
        }
        else if ((nChar >= '0' && nChar <= '9') || (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9))
        {
            // The limit counts the sign too: "+1500" is full, as is "15000". It also keeps typed
            // numbers far below the int range that ParseEdit() reads into.
            if (m_strEdit.GetLength() < 5)
            {
                // Key codes of the digit row equal their characters, while the numeric pad has its
                // own block above them: VK_NUMPAD7 minus VK_NUMPAD0 is 7, which gives '7'.
                char digit = (char)((nChar >= VK_NUMPAD0) ? '0' + (nChar - VK_NUMPAD0) : nChar);
                m_strEdit += digit;
                Redraw();
            }
        }
        else if (!m_bEditAbsolute && m_strEdit.IsEmpty() && (nChar == VK_ADD || nChar == VK_OEM_PLUS))
        {
            // A sign is accepted just as the first character and not for absolute values. VK_ADD
            // is the numeric pad's key and VK_OEM_PLUS the main block's.
            m_strEdit += '+';
            Redraw();
        }
        else if (!m_bEditAbsolute && m_strEdit.IsEmpty() && (nChar == VK_SUBTRACT || nChar == VK_OEM_MINUS))
        {
            m_strEdit += '-';
            Redraw();
        }
        else if (nChar == VK_BACK)
        {
            if (!m_strEdit.IsEmpty())
            {
                m_strEdit = m_strEdit.Left(m_strEdit.GetLength() - 1);
                Redraw();
            }
            skipStage5 = true;
        }
    }

    // 5. Undo, redo and the lock.
    if (!skipStage5)
    {
        // Ctrl+Shift+Z and Ctrl+Y both redo. OnEditCurve() follows in each case because the
        // curve's content has changed, not just the view.
        if (nChar == 'Z' && ctrl)
        {
            if (shift)
                Redo();
            else
                Undo();
            Redraw();
            OnEditCurve();
        }
        else if (nChar == 'Y' && ctrl)
        {
            Redo();
            Redraw();
            OnEditCurve();
        }
        else if (nChar == 'L' && m_dwMode == MODE_CURVE)
        {
            CycleLock();
        }
    }

    // 6. Selection and edit keys, on the upper graph of the P-state views.
    if (IsPStateMode())
        SetGraph(0, 0, 0);
    switch (nChar)
    {
    case 'H':
        SelectHead();
        break;
    // Plain T selects from the node to the end of the curve, Shift+T levels the points above the
    // node, Ctrl+T lowers them by a fixed offset, and Ctrl+Shift+T does nothing.
    case 'T':
        if (!ctrl && !shift)
            SelectTail();
        else if (shift && !ctrl)
            FlattenTail(0);
        else if (ctrl && !shift)
            FlattenTail(1);
        break;
    case VK_HOME:
        SelectEndPoint(0);
        break;
    case VK_END:
        SelectEndPoint(1);
        break;
    case VK_RETURN:
        if (m_pSelectedNode)
        {
            if (m_bEdit)
            {
                // EndEdit() must run before the stage is looked at: it parses the text and stores
                // the voltage in m_gotoNode, from which the range ends are taken. The range
                // therefore gets the typed voltage, not that of the nearest point.
                EndEdit(1);
                if (m_dwGotoStage == 1)
                {
                    m_dwGotoStage = 2;
                    m_fSelectionFrom = m_gotoNode.GetVoltage();
                    // EndEdit() has just moved the selection to a curve point, so the second
                    // prompt has to select m_gotoNode again, which DoGoto() does.
                    DoGoto();
                }
                else if (m_dwGotoStage == 2)
                {
                    m_dwGotoStage = 0;
                    m_fSelectionTo = m_gotoNode.GetVoltage();
                    Redraw();
                }
            }
            else
            {
                DoEdit();
            }
        }
        break;
    case VK_TAB:
        if (m_pSelectedNode)
        {
            // Gives no position for a node outside the curve, such as m_gotoNode, and Tab then
            // does nothing.
            POSITION pos = m_curve.Find(m_pSelectedNode);
            if (pos)
            {
                if (shift)
                    m_curve.GetPrev(pos);
                else
                    m_curve.GetNext(pos);
                // Stepping past either end leaves pos null, so the selection stays on the first or
                // last point and does not wrap round.
                if (pos)
                    m_pSelectedNode = m_curve.GetAt(pos);
                OnSelectNode();
                Redraw();
            }
        }
        break;
    default:
        break;
    }

    // 7. Up and Down in the upper graph.
    if ((nChar == VK_UP || nChar == VK_DOWN) && m_dwKeyboardGraph == 0 && m_pSelectedNode)
        StepNode(0, nChar == VK_UP, ctrl);

    // 8. The P-state views' lower graph.
    if (IsPStateMode())
    {
        // VK_PRIOR is Page Up and VK_NEXT is Page Down; they choose which of the two graphs the
        // arrow keys act on.
        if (nChar == VK_PRIOR)
        {
            m_dwKeyboardGraph = 0;
            Redraw();
        }
        else if (nChar == VK_NEXT)
        {
            m_dwKeyboardGraph = 1;
            Redraw();
        }
        // StepNode() works on the current graph, so the lower one is made current first. Stage 7
        // needs the keyboard on graph 0 and this one needs it on graph 1, so one arrow press steps
        // the node once.
        SetGraph(1, 0, LowerGraphOriginY());
        if ((nChar == VK_UP || nChar == VK_DOWN) && m_dwKeyboardGraph == 1 && m_pSelectedNode)
            StepNode(0, nChar == VK_UP, ctrl);
    }

    // 9. Left and Right move a tuple's limit.
    if ((m_dwMode == MODE_POWER || m_dwMode == MODE_THERMAL) && (nChar == VK_LEFT || nChar == VK_RIGHT) &&
        m_pSelectedNode)
        StepNode(1, nChar == VK_RIGHT, ctrl);

    Default();
}

// Moves the displayed value, limits it, then turns it back into an offset from the base value:
// with a base of 1800 and a stepped value of 1860 the offset becomes 60. The callers check that a
// node is selected, since it is used here without a test.
void CVoltageFrequencyCurveWnd::StepNode(int horizontal, int up, int ctrl)
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    int x = ToInt(GetNodeXWithOffset(node));
    int y = ToInt(GetNodeYWithOffset(node));
    if (horizontal)
        x = CurveWndStep(x, up != 0, ctrl);
    else
        y = CurveWndStep(y, up != 0, ctrl);
    // Must come before the offsets are computed, so that a step cannot leave the axis range or
    // pass a neighbour that Clip() respects.
    Clip(x, y);
    if (horizontal)
    {
        // A tuple's power or temperature is its voltage field.
        node->SetVoltageOffset((float)x - node->GetVoltage());
    }
    else if (IsPStateMode() && m_dwGraph == 1)
    {
        float offset = (float)y - node->GetVoltage();
        if (IsNodeSelected(node))
            SetSelectionVoltageOffset(offset);
        else
            node->SetVoltageOffset(offset);
    }
    else
    {
        float offset = (float)y - node->GetFrequency();
        if (IsNodeSelected(node))
            SetSelectionFrequencyOffset(offset);
        else
            node->SetFrequencyOffset(offset);
    }
    Redraw();
    // A held key repeats its key-down message. The snapshot waits for OnKeyUp(), so a whole run of
    // steps becomes one undo entry.
    m_bSaveUndoOnKeyUp = 1;
    OnEditCurve();
}

void CVoltageFrequencyCurveWnd::SelectEndPoint(int last)
{
    if (m_curve.IsEmpty())
        return;
    if (!IsRangeSet())
    {
        m_pSelectedNode = last ? m_curve.GetTail() : m_curve.GetHead();
    }
    else
    {
        // From that end, the first point whose base voltage lies inside the range's
        // end on this side; when none does, the node stays.
        float low;
        float high;
        GetSelectionBounds(low, high);
        POSITION pos = last ? m_curve.GetTailPosition() : m_curve.GetHeadPosition();
        while (pos)
        {
            CVoltageFrequencyCurveNode* node = last ? m_curve.GetPrev(pos) : m_curve.GetNext(pos);
            // Just the bound on this side is tested, so a range that falls between two points
            // still finds one: with points at 780 and 850 and a range of 800 to 810, Home takes
            // 850 and End takes 780.
            if (last ? node->GetVoltage() <= high : node->GetVoltage() >= low)
            {
                m_pSelectedNode = node;
                break;
            }
        }
    }
    OnSelectNode();
    Redraw();
}

void CVoltageFrequencyCurveWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    // The flag comes from StepNode(). Clearing it after the snapshot keeps the release of other
    // keys from saving again.
    if (m_bSaveUndoOnKeyUp)
    {
        SaveUndo(0);
        m_bSaveUndoOnKeyUp = 0;
    }
    Default();
}

// ---------------------------------------------------------------------------------
// Import and export
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::ExportCurve()
{
    CString filter = LoadStringA(kExchangeFileFilter);
    CFileDialog dialog(FALSE, "vfc", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this, 0, TRUE);
    // The dialog is run through a replaceable function pointer. When it is null, or the user
    // cancels, nothing is written.
    INT_PTR (*doModal)(CFileDialog*) = VfCurveWndPlatformFunctions().pDoModalFileDialog;
    if (doModal && doModal(&dialog) == IDOK)
        m_curve.ExportToFile(dialog.GetPathName());
}

void CVoltageFrequencyCurveWnd::ImportCurve()
{
    CString filter = LoadStringA(kExchangeFileFilter);
    CFileDialog dialog(TRUE, "vfc", "", OFN_HIDEREADONLY, filter, this, 0, TRUE);
    INT_PTR (*doModal)(CFileDialog*) = VfCurveWndPlatformFunctions().pDoModalFileDialog;
    if (!doModal || doModal(&dialog) != IDOK)
        return;
    // Keeps the state before the import. The SaveUndo() at the end records the state after it, and
    // runs when the import fails as well.
    SaveUndo(0);
    CVoltageFrequencyCurve imported;
    // The file is read into a separate curve that starts from the present one, so a file that
    // fails to load leaves m_curve and the selection as they were.
    imported.Init(&m_curve);
    if (imported.ImportFromFile(dialog.GetPathName()))
    {
        // The selected node belongs to the curve about to be replaced.
        m_pSelectedNode = NULL;
        m_curve.Init(&imported);
        OnSelectNode();
        Redraw();
        OnEditCurve();
    }
    else
    {
        OnImportError();
    }
    SaveUndo(0);
}

// ---------------------------------------------------------------------------------
// Inline edit and prompts
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::DoEdit()
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    if (!node || m_bEdit)
        return;
    // Shift is sampled when the edit opens and decides its meaning to the end: an absolute value
    // with Shift, an offset without. For the go-to prompt the same flag chooses frequency or
    // voltage.
    m_bEditAbsolute = UiIsKeyDown(VK_SHIFT);
    // Range ends are voltages, so Shift has no say while a range prompt runs.
    if (IsGotoNode() && (m_dwGotoStage == 1 || m_dwGotoStage == 2))
        m_bEditAbsolute = 0;

    // The P-state views edit the graph the keyboard is on; the others the frequency.
    m_dwEditGraph = (IsPStateMode() && m_dwKeyboardGraph == 1) ? 1 : 0;
    // The text starts with the present value. For a node of base 1800 with an offset of 50, an
    // absolute edit opens with "1850" and an offset edit with "+50"; a go-to prompt opens with
    // what m_gotoNode last held.
    if (!IsPStateMode() && IsGotoNode())
        m_strEdit.Format("%d", ToInt(m_bEditAbsolute ? m_gotoNode.GetFrequency() : m_gotoNode.GetVoltage()));
    else if (m_bEditAbsolute)
        m_strEdit.Format("%d", ToInt(m_dwEditGraph ? node->GetVoltageWithOffset() : node->GetFrequencyWithOffset()));
    else
        m_strEdit.Format("%+d", ToInt(m_dwEditGraph ? node->GetVoltageOffset() : node->GetFrequencyOffset()));
    m_bEdit = 1;
    InitCursorTimer();
    Redraw();
}

void CVoltageFrequencyCurveWnd::DoGoto()
{
    // The go-to prompt is an ordinary inline edit on a stand-alone node: DoEdit() and EndEdit()
    // tell it apart by IsGotoNode(). The former selection is not remembered, so cancelling leaves
    // no node selected.
    m_pSelectedNode = &m_gotoNode;
    DoEdit();
}

void CVoltageFrequencyCurveWnd::EndEdit(int apply)
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    if (!node || !m_bEdit)
        return;

    if (apply)
    {
        int v = 0;
        // Text that does not parse changes no point, yet the edit is still closed below.
        if (ParseEdit(m_strEdit, v))
        {
            if (!IsPStateMode() && IsGotoNode())
            {
                if (m_bEditAbsolute)
                {
                    // The typed value is kept in m_gotoNode as well as looked up, so the next
                    // prompt can open with it.
                    m_gotoNode.SetFrequency((float)v);
                    m_pSelectedNode = m_curve.FindNearestFrequency((float)v);
                }
                else
                {
                    m_gotoNode.SetVoltage((float)v);
                    m_pSelectedNode = m_curve.FindNearestVoltage((float)v);
                }
                OnSelectNode();
                Redraw();
            }
            else
            {
                // The typed value goes to the node, or to every point of the range
                // when the node lies in it, kept within the axis range.
                const bool voltage = IsPStateMode() && m_dwEditGraph == 1;
                // An absolute value is turned into an offset for each point from that point's own
                // base, so a range ends up level. With a base of 1800 and a maximum of 2000, a
                // typed 1850 gives an offset of 50, and 2300 gives 500, which is cut to 200.
                auto applyTo = [&](CVoltageFrequencyCurveNode* point) {
                    float base = voltage ? point->GetVoltage() : point->GetFrequency();
                    float offset = (float)v;
                    if (m_bEditAbsolute)
                        offset -= (float)ToInt(base);
                    if (voltage)
                        point->SetVoltageOffset(ClampOffset(base, offset, m_fVoltageMin, m_fVoltageMax));
                    else
                        point->SetFrequencyOffset(ClampOffset(base, offset, m_fFrequencyMin, m_fFrequencyMax));
                };
                if (IsNodeSelected(node))
                {
                    POSITION pos = m_curve.GetHeadPosition();
                    while (pos)
                    {
                        CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
                        if (IsNodeSelected(point))
                            applyTo(point);
                    }
                }
                else
                {
                    applyTo(node);
                }
            }
        }
        SaveUndo(0);
        OnEditCurve();
    }
    else if (IsGotoNode())
    {
        // m_gotoNode is not a point of the curve, so it must not stay selected once its prompt is
        // gone.
        EndGoto();
    }
    m_bEdit = 0;
    KillCursorTimer();
    Redraw();
}

void CVoltageFrequencyCurveWnd::EndGoto()
{
    m_pSelectedNode = NULL;
    OnSelectNode();
    Redraw();
}

// ---------------------------------------------------------------------------------
// Curve commands
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::Interpolate(CVoltageFrequencyCurveNode* a, CVoltageFrequencyCurveNode* b)
{
    if (m_dwMode != MODE_CURVE || !a || !b)
        return;
    // The nodes may come in either order, since the user can click the lower one last; they are
    // sorted by base voltage.
    CVoltageFrequencyCurveNode* low = a->GetVoltage() <= b->GetVoltage() ? a : b;
    CVoltageFrequencyCurveNode* high = low == a ? b : a;
    float lo = low->GetVoltage();
    float hi = high->GetVoltage();
    float olo = low->GetFrequencyOffset();
    float ohi = high->GetFrequencyOffset();
    // Equal voltages would make the division below one by zero, so such a pair changes nothing.
    if (!(hi > lo))
        return;
    POSITION pos = m_curve.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
        // The offset runs in a straight line between the two ends. From +20 at 800 to +100 at
        // 1000, a point at 900 gets 80 * 0.5 + 20 = 60. Points outside the two voltages keep their
        // offsets.
        float v = point->GetVoltage();
        if (v >= lo && v <= hi)
            point->SetFrequencyOffset((float)ToInt((ohi - olo) * ((v - lo) / (hi - lo))) + olo);
    }
    SaveUndo(0);
}

void CVoltageFrequencyCurveWnd::FlattenTail(int mode)
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    if (m_dwMode != MODE_CURVE || !node)
        return;
    POSITION pos = m_curve.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
        // The strict comparison leaves the selected node itself alone. Mode 0 brings the higher
        // points to the node's base frequency: a node at 1800 gives a point at 1900 an offset of
        // -100. Mode 1 gives them all -1000.
        if (point->GetVoltage() > node->GetVoltage())
            point->SetFrequencyOffset(mode ? -1000.0f : node->GetFrequency() - point->GetFrequency());
    }
    SaveUndo(0);
    OnEditCurve();
    Redraw();
}

void CVoltageFrequencyCurveWnd::SelectHead()
{
    if (m_dwMode != MODE_CURVE || !m_pSelectedNode || m_curve.IsEmpty())
        return;
    // The range is stored as two values on the voltage axis and not as nodes, so it stays put when
    // points are moved or replaced.
    m_fSelectionFrom = GetNodeXWithOffset(m_curve.GetHead());
    m_fSelectionTo = GetNodeXWithOffset(m_pSelectedNode);
    Redraw();
}

void CVoltageFrequencyCurveWnd::SelectTail()
{
    if (m_dwMode != MODE_CURVE || !m_pSelectedNode || m_curve.IsEmpty())
        return;
    m_fSelectionFrom = GetNodeXWithOffset(m_pSelectedNode);
    m_fSelectionTo = GetNodeXWithOffset(m_curve.GetTail());
    Redraw();
}

// ---------------------------------------------------------------------------------
// Hit tests and geometry
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::Clip(int& x, int& y)
{
    // Limits a wanted position in two steps: to the axis range, then between the selected node's
    // neighbours so that the points keep their order. The P-state views, and a selected node that
    // is not in the list, get the first step alone.
    const int xmin = ToInt(GetXMin());
    const int xmax = ToInt(GetXMax());
    const int ymin = ToInt(GetYMin());
    const int ymax = ToInt(GetYMax());
    if (x < xmin)
        x = xmin;
    if (x > xmax)
        x = xmax;
    if (y < ymin)
        y = ymin;
    if (y > ymax)
        y = ymax;

    if (IsPStateMode() || !m_pSelectedNode)
        return;
    CVoltageFrequencyCurveNodeList* list = GetNodesList();
    POSITION pos = list->Find(m_pSelectedNode);
    if (!pos)
        return;
    // In the power and thermal views frequency must not rise from one point to the next, so it is
    // limited too. Between neighbours at (60, 1900) and (80, 1700), a wanted (85, 1950) becomes
    // (80, 1900). The voltage/frequency view limits just the horizontal value.
    const bool tuples = m_dwMode == MODE_POWER || m_dwMode == MODE_THERMAL;
    POSITION prev = pos;
    // GetPrev() moves the position it is given, hence the copy; it becomes null at the first
    // point, which then has no limit on that side.
    list->GetPrev(prev);
    if (prev)
    {
        CVoltageFrequencyCurveNode* node = list->GetAt(prev);
        int limit = ToInt(GetNodeXWithOffset(node));
        if (x < limit)
            x = limit;
        if (tuples)
        {
            limit = ToInt(GetNodeYWithOffset(node));
            if (y > limit)
                y = limit;
        }
    }
    POSITION next = pos;
    list->GetNext(next);
    if (next)
    {
        CVoltageFrequencyCurveNode* node = list->GetAt(next);
        int limit = ToInt(GetNodeXWithOffset(node));
        if (x > limit)
            x = limit;
        if (tuples)
        {
            limit = ToInt(GetNodeYWithOffset(node));
            if (y < limit)
                y = limit;
        }
    }
}

// Compares in pixels relative to the current graph, so the caller has to choose the graph with
// SetGraph() first. Positions are rounded the same way as when the squares are painted, so the hit
// area matches them. Where squares overlap, the earlier node in the list wins.
CVoltageFrequencyCurveNode* CVoltageFrequencyCurveWnd::HitTestOnNode(int x, int y)
{
    const int xmin = ToInt(GetXMin());
    const int ymin = ToInt(GetYMin());
    const int px = GraphPixelX(x);
    const int py = GraphPixelY(y);
    CVoltageFrequencyCurveNodeList* list = GetNodesList();
    POSITION pos = list->GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = list->GetNext(pos);
        int dx = ToInt((float)(ToInt(GetNodeXWithOffset(node)) - xmin) * m_fScaleX) - px;
        int dy = ToInt((float)(ToInt(GetNodeYWithOffset(node)) - ymin) * m_fScaleY) - py;
        // Strictly less: with a node size of 4, a click up to 3 pixels from the centre on both
        // axes hits.
        if (abs(dx) < m_nNodeSize && abs(dy) < m_nNodeSize)
            return node;
    }
    return NULL;
}

int CVoltageFrequencyCurveWnd::HitTestOnCurve(int x, int y, int& xValue, int& yValue)
{
    // A zero scale means there is no usable layout to divide by, so it counts as a miss.
    if (m_fScaleX == 0.0f)
        return 0;
    float voltage = (float)ToInt(GetVoltageMin()) + (float)(x - m_nMarginLeft) / m_fScaleX;
    float frequency = m_curve.GetFrequencyWithOffset(voltage);
    if (frequency == FLT_MAX)
        return 0;
    // The distance is measured straight up or down at the cursor's voltage, not to the closest
    // part of the curve. The output values are written on a hit and left alone on a miss.
    int d = ToInt((frequency - (float)ToInt(m_fFrequencyMin)) * m_fScaleY) - GraphPixelY(y);
    if (abs(d) >= m_nNodeSize)
        return 0;
    xValue = ToInt(voltage);
    yValue = ToInt(frequency);
    return 1;
}

float CVoltageFrequencyCurveWnd::GetX(int x)
{
    if (m_fScaleX == 0.0f)
        return FLT_MAX;
    // The reverse of the drawing formula. With a minimum of 700, a left margin of 40 and 2 pixels
    // per unit, pixel 240 is 700 + 200 / 2 = 800. The result is not limited to the axis range.
    return (float)ToInt(GetXMin()) + (float)(x - m_nMarginLeft) / m_fScaleX;
}

void CVoltageFrequencyCurveWnd::SetCapture(int x, int y, int range)
{
    if (range)
    {
        m_bCaptureRange = 1;
        // The class has a SetCapture() of its own that hides the CWnd one, so the base version
        // needs its full name.
        CWnd::SetCapture();
        return;
    }
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    if (!node)
        return;
    m_bCapture = 1;
    m_bCaptureMoved = 0;
    // Remembers how far from the node's centre it was grabbed. OnMouseMove() subtracts this again,
    // so a node at pixel 100 grabbed at 103 does not jump by 3 when the drag begins.
    m_nCaptureOffsetX =
        GraphPixelX(x) - ToInt((float)(ToInt(GetNodeXWithOffset(node)) - ToInt(GetXMin())) * m_fScaleX);
    m_nCaptureOffsetY =
        GraphPixelY(y) - ToInt((float)(ToInt(GetNodeYWithOffset(node)) - ToInt(GetYMin())) * m_fScaleY);
    // The drag stays tied to this graph even when the cursor crosses into the other one, and the
    // arrow keys follow to it.
    m_dwCaptureGraph = m_dwGraph;
    m_dwKeyboardGraph = m_dwGraph;
    CWnd::SetCapture();
}

void CVoltageFrequencyCurveWnd::EndDrag()
{
    // A click without movement saves nothing. As the flag is cleared below, a second call for the
    // same drag, through the capture-change notice, adds no further snapshot.
    if (m_bCaptureMoved)
        SaveUndo(0);
    m_bCapture = 0;
    m_bCaptureRange = 0;
    m_bCaptureMoved = 0;
    m_nCaptureOffsetX = 0;
    m_nCaptureOffsetY = 0;
    m_dwCaptureGraph = 0;
}

void CVoltageFrequencyCurveWnd::ReleaseCapture()
{
    // Ended before the capture goes, so that the capture-change notice finds no drag.
    EndDrag();
    CWnd::ReleaseCapture();
}

// ---------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // 1. Buttons, or the next help page.
    int button = TrackButtonFocus(point);
    // A button click does not return here: after the command the node test below still runs.
    // Turning a help page does return, so that click cannot grab a node hidden behind the box.
    if (button >= 0)
    {
        DWORD id = m_dwButtonIDs[button];
        if (id == BUTTON_HELP)
            Help();
        else if (id == BUTTON_SCANNER)
            SpawnScanner();
        else if (id != m_dwMode)
            SetMode(id);
    }
    else if (!m_helpLines.IsEmpty())
    {
        INT_PTR count = m_helpLines.GetCount();
        INT_PTR line = m_nHelpPage < 0 ? 0 : m_nHelpPage;
        POSITION pos = m_helpLines.FindIndex(line);
        while (pos)
        {
            const CString& text = m_helpLines.GetNext(pos);
            line++;
            if (text.Find("#page") >= 0)
                break;
        }
        if (line >= count)
            line = 0;
        m_nHelpPage = (int)line;
        Redraw();
        return;
    }

    // 2. The node under the cursor, in the upper graph first.
    SetGraph(0, 0, 0);
    CVoltageFrequencyCurveNode* node = HitTestOnNode(point.x, point.y);
    if (!node && IsPStateMode())
    {
        // When the hit is here, this graph stays current, and SetCapture() records it as the one
        // being dragged in.
        SetGraph(1, 0, LowerGraphOriginY());
        node = HitTestOnNode(point.x, point.y);
    }
    // P-states without voltage are painted without a square, so they cannot be grabbed either.
    if (node && IsZeroVoltagePState(node))
        node = NULL;

    if (!node)
    {
        // 3. Shift on empty graph area starts a range selection.
        if (UiIsKeyDown(VK_SHIFT) && (m_dwMode == MODE_CURVE || IsPStateMode()))
        {
            m_fSelectionFrom = GetX(point.x);
            // GetX() gives FLT_MAX when the graph has no scale; no drag is started then. The other
            // end of the range follows in OnMouseMove().
            if (m_fSelectionFrom != FLT_MAX)
            {
                SetCapture(point.x, point.y, 1);
                Redraw();
            }
        }
    }
    else
    {
        // 4. An armed interpolation ends at the clicked node.
        if (m_bInterpolate)
        {
            m_bInterpolate = 0;
            // Has to run before the selection moves to the clicked node, because the node selected
            // until now is the other end of the line.
            Interpolate(m_pSelectedNode, node);
            OnEditCurve();
            KillCursorTimer();
        }
        m_pSelectedNode = node;
        OnSelectNode();
        SetCapture(point.x, point.y, 0);
        Redraw();
    }
    Default();
}

void CVoltageFrequencyCurveWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // The class's own ReleaseCapture() ends the drag and takes the undo snapshot if the node was
    // moved.
    if (m_bCapture || m_bCaptureRange)
        ReleaseCapture();
    Default();
    SetFocus();
}

void CVoltageFrequencyCurveWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // FLT_MAX in both ends drops the range.
    m_fSelectionFrom = FLT_MAX;
    m_fSelectionTo = FLT_MAX;
    Redraw();
    OnEditCurve();
    Default();
}

void CVoltageFrequencyCurveWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // 1. The hovered button.
    int focus = TrackButtonFocus(point);
    // Repainting on a change of button alone avoids a redraw for each mouse message.
    if (focus != m_nFocusButton)
    {
        m_nFocusButton = focus;
        Redraw();
    }

    // 2. Range selection.
    if (m_bCaptureRange)
    {
        // Dragging to the left puts this end below the start, so the two stored ends are not in
        // order; users of the range get sorted bounds from GetSelectionBounds().
        m_fSelectionTo = GetX(point.x);
        Redraw();
    }

    // 3. Panning.
    if (m_bPan && m_fScaleX != 0.0f && m_fScaleY != 0.0f)
    {
        // Worked out from where the pan began and not from the last message, so rounding errors do
        // not add up. At 2 pixels per unit, a drag from 300 to 260 adds 20 to the starting pan.
        m_nPanX = ToInt((float)(m_nPanStartX - point.x) / m_fScaleX + (float)m_nPanStartPanX);
        m_nPanY = ToInt((float)(point.y - m_nPanStartY) / m_fScaleY + (float)m_nPanStartPanY);
        Redraw();
    }

    // 4. Node drag.
    if (m_bCapture)
    {
        // Any move during the drag counts, even if limits then keep the node where it is.
        m_bCaptureMoved = 1;
        // Painting the P-state views leaves the lower graph current, so the graph of the drag is
        // chosen again before its scales and limits are used.
        if (IsPStateMode())
            SetGraph(m_dwCaptureGraph, 0, m_dwCaptureGraph ? LowerGraphOriginY() : 0);
        if (m_fScaleX != 0.0f && m_fScaleY != 0.0f)
        {
            int xValue = ToInt((float)ToInt(GetXMin()) + (float)(GraphPixelX(point.x) - m_nCaptureOffsetX) / m_fScaleX);
            int yValue = ToInt((float)ToInt(GetYMin()) + (float)(GraphPixelY(point.y) - m_nCaptureOffsetY) / m_fScaleY);
            Clip(xValue, yValue);
            if (m_pSelectedNode)
            {
                DragNode(xValue, yValue);
                Redraw();
                OnEditCurve();
            }
        }
    }
    Default();
}

void CVoltageFrequencyCurveWnd::DragNode(int xValue, int yValue)
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    const int alt = UiIsKeyDown(VK_MENU);
    const int shift = UiIsKeyDown(VK_SHIFT);
    const int ctrl = UiIsKeyDown(VK_CONTROL);
    const bool voltage = IsPStateMode() && m_dwGraph == 1;
    const float base = voltage ? node->GetVoltage() : node->GetFrequency();
    // The offset that would put the dragged node exactly under the cursor's value. The node must
    // not be null; OnMouseMove() checks it.
    const float t = (float)yValue - base;

    if (IsPStateMode())
    {
        const bool range = IsNodeSelected(node) != 0;
        // The change since the last move, used for parallel shifts. With base 1800, offset 50 and
        // the node dragged to 1880, t is 80 and d is 30: a point at -20 goes to 10 with Alt and to
        // 80 with Shift. Taken before the loop, as the loop also changes the dragged node.
        const float d = t - (voltage ? node->GetVoltageOffset() : node->GetFrequencyOffset());
        if (!alt && !shift && !range)
        {
            if (voltage)
                node->SetVoltageOffset(t);
            else
                node->SetFrequencyOffset(t);
            return;
        }
        POSITION pos = m_curve.GetHeadPosition();
        while (pos)
        {
            CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
            // In these views Alt and Shift act on all points even when a range is set; without
            // them the range alone takes the new offset.
            if (!alt && !shift && !IsNodeSelected(point))
                continue;
            float offset = t;
            if (alt)
                offset = (voltage ? point->GetVoltageOffset() : point->GetFrequencyOffset()) + d;
            if (voltage)
                point->SetVoltageOffset(offset);
            else
                point->SetFrequencyOffset(offset);
        }
        return;
    }

    if (alt)
    {
        // The curve, or the range, moves in parallel.
        const float d = t - node->GetFrequencyOffset();
        // Unlike in the P-state views, a set range limits the parallel shift here.
        const bool range = IsRangeSet() != 0;
        POSITION pos = m_curve.GetHeadPosition();
        while (pos)
        {
            CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
            if (!range || IsNodeSelected(point))
                point->SetFrequencyOffset(point->GetFrequencyOffset() + d);
        }
    }
    else if (shift)
    {
        m_curve.SetFrequencyOffset(t);
    }
    else if (ctrl)
    {
        TiltCurve(t);
    }
    else
    {
        if (IsNodeSelected(node) && m_dwMode == MODE_CURVE)
            SetSelectionFrequencyOffset(t);
        else
            node->SetFrequencyOffset(t);
        // Points of these views also move sideways. Their power or temperature is kept in the
        // voltage field, so the horizontal value becomes a voltage offset.
        if (m_dwMode == MODE_POWER || m_dwMode == MODE_THERMAL)
            node->SetVoltageOffset((float)xValue - node->GetVoltage());
    }
}

// Swings the offsets about one end of the range so that the dragged node gets the offset t. The
// end farther from the node stays fixed, and the others change in proportion to their distance
// from it.
void CVoltageFrequencyCurveWnd::TiltCurve(float t)
{
    CVoltageFrequencyCurveNode* node = m_pSelectedNode;
    float lo;
    float hi;
    if (IsRangeSet())
    {
        float a;
        float b;
        GetSelectionBounds(a, b);
        lo = m_curve.GetLowerVoltageCap(a);
        hi = m_curve.GetUpperVoltageCap(b);
    }
    else
    {
        // Without a range, the voltage limits moved by the pan bound the tilt.
        lo = m_curve.GetLowerVoltageCap(m_fVoltageMin + (float)m_nPanX);
        hi = m_curve.GetUpperVoltageCap(m_fVoltageMax + (float)m_nPanX);
    }
    // Both end offsets are read before the loop starts to overwrite them, since one of them is the
    // fixed value for all points.
    float olo = m_curve.GetFrequencyOffset(lo);
    float ohi = m_curve.GetFrequencyOffset(hi);
    // An empty curve has no offsets to tilt.
    if (olo == FLT_MAX || ohi == FLT_MAX)
        return;
    float u = node->GetVoltage();
    float k = 1.0f;
    const bool upperHalf = u >= lo + (hi - lo) * 0.5f;
    // For 800 to 1000 with a fixed offset of 0 at 800, a node at 950 dragged to 30 gives k = 30 /
    // 150 = 0.2, so 900 gets 20 and 1000 gets 40. The test against the fixed end avoids a division
    // by zero; when both ends coincide the distance in the loop is 0 and k has no effect.
    if (upperHalf)
    {
        if (u > lo)
            k = (t - olo) / (u - lo);
    }
    else
    {
        if (u < hi)
            k = (t - ohi) / (hi - u);
    }
    POSITION pos = m_curve.GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* point = m_curve.GetNext(pos);
        float v = point->GetVoltage();
        if (v < lo || v > hi)
            continue;
        if (upperHalf)
            point->SetFrequencyOffset((float)ToInt((v - lo) * k) + olo);
        else
            point->SetFrequencyOffset((float)ToInt((hi - v) * k) + ohi);
    }
}

BOOL CVoltageFrequencyCurveWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    (void)nFlags;
    (void)point;
    // One wheel notch is 120, so it changes the scale by 50 and two notches back by -100.
    // Multiplying first keeps the small steps of fine wheels: 30 gives 12, where dividing first
    // would give 0.
    AdjustViewScale((int)zDelta * 50 / 120);
    return (BOOL)Default();
}

void CVoltageFrequencyCurveWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_dwMode == MODE_CURVE && !m_bPan)
    {
        // The cursor and the pan at the start are the fixed reference for OnMouseMove().
        m_nPanStartX = point.x;
        m_nPanStartY = point.y;
        m_nPanStartPanX = m_nPanX;
        m_nPanStartPanY = m_nPanY;
        m_bPan = 1;
        CWnd::SetCapture();
        Redraw();
    }
    Default();
}

void CVoltageFrequencyCurveWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    if (m_bPan)
    {
        m_bPan = 0;
        // Calls the CWnd version directly, as a pan has no undo snapshot to take. A left-button
        // drag still running is ended through OnCaptureChanged().
        CWnd::ReleaseCapture();
    }
    Default();
    SetFocus();
}

void CVoltageFrequencyCurveWnd::OnCaptureChanged(CWnd* pWnd)
{
    // A notice that names this window means it took the capture again itself, as when a pan starts
    // during a drag, so the drag goes on.
    if (pWnd != this)
    {
        // The drag ends where the mouse left it; a changed curve still gets its snapshot.
        EndDrag();
        m_bPan = 0;
    }
    CWnd::OnCaptureChanged(pWnd);
}
