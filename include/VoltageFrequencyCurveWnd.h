// CVoltageFrequencyCurveWnd: an owner-drawn child window in which the user edits a
// GPU's voltage/frequency curve: its point offsets, and where the GPU has them its
// power-limit and thermal-limit tuples and its core and memory P-state tables. It shows
// one of six views (modes) chosen by a row of buttons, keeps undo and redo stacks of
// curve snapshots, zooms and pans the voltage/frequency view and shows the GPU's live
// operating point and limits that the host passes in.
//
// Modes: 0 voltage/frequency curve, 1 power-limit tuples, 2 thermal-limit tuples,
// 3 help, 4 core P-states, 5 memory P-states (4 and 5 show two graphs: frequency above,
// voltage below).
//
// Keys: Up/Down step the selected node's frequency (lower P-state graph: voltage; Ctrl
// to multiples of 10), Left/Right a tuple's limit; Enter opens and commits an inline
// numeric edit (Shift: absolute); G / Shift+G go to a voltage / frequency, R selects a
// voltage range; Home, End, Tab select points; H and T select to the head / tail,
// Shift+T and Ctrl+T flatten the tail; I interpolates to the next clicked node; L cycles
// the lock; Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y undo and redo; Ctrl+E / Ctrl+I export and
// import an exchange file; V resets pan and zoom; Esc closes help and prompts.
// Mouse: drag a node (Alt: shift the curve, Shift: set every point, Ctrl: tilt),
// Shift+drag selects a range, double click clears it, right drag pans, the wheel zooms.
#pragma once

#include <windows.h>

#include <float.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "MfcFileDialog.h"
#include "VoltageFrequencyCurve.h"
#include "VoltageFrequencyCurveStack.h"

// Where the window asks whether the process runs under WOW64 (the scanner button is
// offered only there) and runs its import / export file dialog. Tests replace them.
struct VF_CURVE_WND_PLATFORM_FUNCTIONS
{
    BOOL (*pIsWow64Process)(HANDLE hProcess, int* pbWow64);
    // IDOK when a file was chosen (dialog->GetPathName() names it).
    INT_PTR (*pDoModalFileDialog)(CFileDialog* dialog);
};

// The table in use; it starts with CWOW64::IsWow64Process and CFileDialog::DoModal.
VF_CURVE_WND_PLATFORM_FUNCTIONS& VfCurveWndPlatformFunctions();

class GPUHAL_API CVoltageFrequencyCurveWnd : public CWnd
{
public:
    enum
    {
        MAX_BUTTONS = 4,
        DUMP_SIZE = 1024,
        CURSOR_TIMER_ID = 753464,
        CURSOR_TIMER_PERIOD = 500,
        VIEW_SCALE_MIN = 100,
        VIEW_SCALE_MAX = 500
    };
    enum
    {
        MODE_CURVE = 0,
        MODE_POWER = 1,
        MODE_THERMAL = 2,
        MODE_HELP = 3,
        MODE_PSTATES_CORE = 4,
        MODE_PSTATES_MEM = 5
    };
    enum
    {
        BUTTON_VOLTAGE = 0,
        BUTTON_POWER = 1,
        BUTTON_TEMPERATURE = 2,
        BUTTON_HELP = 3,
        BUTTON_SCANNER = 4
    };

    CVoltageFrequencyCurveWnd();
    ~CVoltageFrequencyCurveWnd() override;

    // Host hooks
    virtual int OnConfirmWizard();
    // Called at every caret timer tick while dump mode is on.
    virtual void OnDumpEvent();
    // Called when importing an exchange file fails.
    virtual void OnImportError();
    // Called on creation and whenever the undo and redo stacks may have changed.
    virtual void UpdateStatus();
    // Every text shown passes through here; the default returns it unchanged.
    virtual CString LoadStringA(const char* text);
    // Called after every change the user makes to the curve.
    virtual void OnEditCurve();
    // Every fixed pixel size passes through here.
    virtual int Scale(int pixels);
    virtual void SpawnScanner();
    virtual void Help();
    // The zoom advances only when the host calls OnAnimationTimer, for instance from a
    // timer it starts in StartAnimationTimer.
    virtual void StartAnimationTimer();
    virtual void KillAnimationTimer();
    virtual void OnAnimationTimer();

    // The curve. SetCurve takes a deep copy, lays out the view buttons again and
    // repaints at once.
    void SetCurve(CVoltageFrequencyCurve* curve);
    CVoltageFrequencyCurve* GetCurve() { return &m_curve; }
    void SetMode(DWORD mode);
    DWORD GetMode() const { return m_dwMode; }
    void SetCurveFrequencyOffset(float frequencyOffset);
    void SetCurveMaxCorePstateFrequency(float frequency);
    void SetCurveMaxCorePstateVoltage(float voltage);
    void SetSelectionFrequencyOffset(float frequencyOffset);
    void SetSelectionVoltageOffset(float voltageOffset);
    // The selected node's index tag, -1 when none.
    int GetSelectedNode();
    // The point at that list position becomes the selected node when it exists.
    void SetSelectedNode(int index);

    // Live state from the host
    void SetCurrentHwState(float voltage, float frequency, DWORD state, float powerLimit, float thermalLimit,
                           float power, float temperature);
    void SetPowerLimit(float powerLimit);
    void SetThermalLimit(float thermalLimit);

    // Colours (0x00BBGGRR); pens take them when the off-screen surface is next prepared.
    void SetBgndColor(COLORREF color) { m_dwBgndColor = color; }
    void SetGridColor(COLORREF color) { m_dwGridColor = color; }
    void SetGraphColor(COLORREF color) { m_dwGraphColor = color; }
    void SetLimitColor(COLORREF color) { m_dwLimitColor = color; }
    void SetTextColor(COLORREF color) { m_dwTextColor = color; }
    void SetSelectionColor(COLORREF color) { m_dwSelectionColor = color; }

    // Ranges, effective at the next Precalc or draw
    void SetVoltageMin(float value) { m_fVoltageMin = value; }
    void SetVoltageMax(float value) { m_fVoltageMax = value; }
    void SetPowerMin(float value) { m_fPowerMin = value; }
    void SetPowerMax(float value) { m_fPowerMax = value; }
    void SetThermalMin(float value) { m_fThermalMin = value; }
    void SetThermalMax(float value) { m_fThermalMax = value; }
    void SetFrequencyMin(float value) { m_fFrequencyMin = value; }
    void SetFrequencyMax(float value) { m_fFrequencyMax = value; }
    void SetFrequencyLimitMin(float value) { m_fFrequencyLimitMin = value; }
    void SetFrequencyLimitMax(float value) { m_fFrequencyLimitMax = value; }

    void SetNodeSize(DWORD size) { m_dwNodeSizeSetting = size; }
    void SetFontSize(int size) { m_nFontSize = size; }
    // The host's scaling changed: margins, node size and button bar are laid out again.
    void OnSetScaleFactor(DWORD factor);
    void OnToggleDumpMode();

    // Zoom of the voltage/frequency view (percent, 100 to 500)
    void AdjustViewScale(int delta);
    void ResetViewScale();

    // Undo and redo
    void SaveUndo(int reset);
    void Undo();
    void Redo();

    // Queries
    CVoltageFrequencyCurveNodeList* GetNodesList();
    float GetNodeX(CVoltageFrequencyCurveNode* node);
    float GetNodeXWithOffset(CVoltageFrequencyCurveNode* node);
    float GetNodeY(CVoltageFrequencyCurveNode* node);
    float GetNodeYWithOffset(CVoltageFrequencyCurveNode* node);
    float GetVoltageMin();
    float GetVoltageMax();
    float GetXMin();
    float GetXMax();
    float GetYMin();
    float GetYMax();
    CString GetVoltageLabel();
    int ScaleView(int value);
    int IsNodeSelected(CVoltageFrequencyCurveNode* node);
    int IsZeroVoltagePState(CVoltageFrequencyCurveNode* node);
    int IsGotoNode() const { return m_pSelectedNode == &m_gotoNode; }
    int IsVisible(CVoltageFrequencyCurveNode* node);

    // Geometry and surface
    void SetGraph(DWORD graph, int originX, int originY);
    void Precalc();
    void PrepareMemDC(CDC* dc);
    void DestroyMemDC();
    static COLORREF Blend(COLORREF a, COLORREF b, float t);

    // Buttons
    void AddButton(const char* text, DWORD id);
    void AddButtons();
    void RemoveButtons();
    void RepositionButtons(int cx, int cy);
    int TrackButtonFocus(CPoint pt);

    // Called whenever the selected node changes: an open inline edit is dropped.
    void OnSelectNode();
    // The L key's lock cycle (voltage/frequency view only).
    void CycleLock();

    // Inline edit and the go-to / range prompts
    void DoEdit();
    void DoGoto();
    // apply nonzero: the typed value is applied (go-to: the nearest point is selected).
    void EndEdit(int apply);
    void EndGoto();

    // Curve commands (voltage/frequency view)
    void Interpolate(CVoltageFrequencyCurveNode* a, CVoltageFrequencyCurveNode* b);
    // mode 0: the points above the node get its base frequency; 1: they drop 1000 MHz.
    void FlattenTail(int mode);
    void SelectHead();
    void SelectTail();

    // Hit tests and geometry of the current graph
    void Clip(int& x, int& y);
    CVoltageFrequencyCurveNode* HitTestOnNode(int x, int y);
    int HitTestOnCurve(int x, int y, int& xValue, int& yValue);
    // The X value at a client x; FLT_MAX without a scale.
    float GetX(int x);
    // Start a node drag (range 0) or a range selection (range nonzero); end either.
    void SetCapture(int x, int y, int range);
    void ReleaseCapture();

    // Drawing and the caret timer
    void Draw(CDC* dc, CRect update);
    void DrawGraph();
    void InitCursorTimer();
    void KillCursorTimer();

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    UINT OnGetDlgCode() override;
    // A drag, range selection or pan ends when another window takes the mouse.
    void OnCaptureChanged(CWnd* pWnd) override;

    // Axis values and pixel offsets are truncated to int; values from outside are
    // bounded first so that the conversion is always defined.
    static int ToInt(float value);
    int IsPStateMode() const { return m_dwMode == MODE_PSTATES_CORE || m_dwMode == MODE_PSTATES_MEM; }
    // Vertical origin of the lower P-state graph.
    int LowerGraphOriginY() const;
    // Both ends of the selected range are set.
    int IsRangeSet() const { return m_fSelectionFrom != FLT_MAX && m_fSelectionTo != FLT_MAX; }
    // The lower and the upper end of the selected range (set in either order).
    void GetSelectionBounds(float& low, float& high) const;
    // The node size in pixels for the current setting, zoom and scaling.
    int NodeSize();
    // A client point as pixels from the current graph's bottom-left corner (y upward).
    int GraphPixelX(int x) const { return x - m_nGraphOriginX - m_nMarginLeft; }
    int GraphPixelY(int y) const { return m_nGraphOriginY + (int)m_dwGraphHeight + m_nMarginTop - y - 1; }
    // Ends a node drag or range selection (a moved node gets its undo snapshot).
    void EndDrag();

    // Repaints the whole window at once.
    void Redraw();
    // Lays the buttons out when they are not yet (needs the off-screen surface).
    void LayoutButtons();
    // Places "Help" and "OC Scanner" at the right edge of a client area cx wide.
    void PlaceRightButtons(int cx);
    void SelectPointAt(int position);
    // Home (last 0) / End (last 1): the curve's first / last point, within the range
    // when one is set.
    void SelectEndPoint(int last);

    // Keyboard helpers
    void ExportCurve();
    void ImportCurve();
    // Up / Down (horizontal 0) on the node's value in the upper (graph 0) or lower
    // (graph 1) graph; Left / Right (horizontal 1) on a tuple's power or temperature.
    void StepNode(int horizontal, int up, int ctrl);
    // The help lines of the page shown, from m_nHelpPage to the next "#page" line.
    void DrawHelp(const CRect& client);
    void DrawStatus(const CRect& client);

    // The current graph as DrawGraph's steps need it: its plotting area in client
    // pixels (origin ox, oy at the top-left, gw x gh), its value ranges and the values
    // at the area's right and top edges (a zoomed view shows a part of the range).
    struct GraphFrame
    {
        int ox;
        int oy;
        int gw;
        int gh;
        int xmin;
        int xmax;
        int ymin;
        int ymax;
        int vxmax;
        int vymax;
        float scaleX;
        float scaleY;
        bool pstates;  // one of the two P-state views
        COLORREF dim;  // unselected nodes, and the value box outside the keyboard's graph

        // Pixels from the area's left / bottom edge of a value, and its client pixel.
        int OffsetX(int value) const;
        int OffsetY(int value) const;
        int PixelX(int value) const;
        int PixelY(int value) const;
        // The client column / row of a value, kept inside the area.
        int ColumnAt(int value) const;
        int RowAt(int value) const;
    };
    GraphFrame CurrentGraphFrame();
    // DrawGraph's steps, in drawing order.
    void DrawSelectionBand(const GraphFrame& f);
    void SetAxisLabels(const GraphFrame& f);
    void DrawAxisLabels(const GraphFrame& f);
    void DrawReferenceTemperature(const GraphFrame& f);
    void DrawGrid(const GraphFrame& f);
    // One axis of the grid: vertical nonzero for the lines across the X axis.
    void DrawGridLines(const GraphFrame& f, int vertical, int step);
    void DrawSelectedNodeValues(const GraphFrame& f);
    void DrawOperatingPoint(const GraphFrame& f);
    void DrawFrequencyLimits(const GraphFrame& f);
    void DrawLocksAndLimits(const GraphFrame& f);
    void DrawCurve(const GraphFrame& f);
    void DrawNodes(const GraphFrame& f);
    void DrawValueBox(const GraphFrame& f);
    // The effect of a node drag to the values xValue, yValue.
    void DragNode(int xValue, int yValue);
    void TiltCurve(float target);

    CBitmap m_bitmap;
    CDC m_memDC;
    CPen m_gridPen;
    CPen m_graphPen;
    CPen m_dimGraphPen;
    CPen m_limitPen;
    CFont m_font;
    CVoltageFrequencyCurve m_curve;
    CVoltageFrequencyCurveNode* m_pSelectedNode;
    CVoltageFrequencyCurveNode m_gotoNode;
    CVoltageFrequencyCurveStack m_undoStack;
    CVoltageFrequencyCurveStack m_redoStack;
    COLORREF m_dwBgndColor;
    COLORREF m_dwGridColor;
    COLORREF m_dwGraphColor;
    COLORREF m_dwLimitColor;
    COLORREF m_dwTextColor;
    COLORREF m_dwSelectionColor;
    float m_fVoltageMin;
    float m_fVoltageMax;
    float m_fPowerMin;
    float m_fPowerMax;
    float m_fThermalMin;
    float m_fThermalMax;
    float m_fFrequencyMin;
    float m_fFrequencyMax;
    float m_fFrequencyLimitMin;
    float m_fFrequencyLimitMax;
    int m_nMarginTop;
    int m_nMarginLeft;
    int m_nMarginBottom;
    int m_nMarginRight;
    DWORD m_dwGraphWidth;
    DWORD m_dwGraphHeight;
    float m_fScaleX;
    float m_fScaleY;
    DWORD m_dwGraph;
    int m_nGraphOriginX;
    int m_nGraphOriginY;
    int m_nNodeSize;
    DWORD m_dwNodeSizeSetting;
    int m_bCapture;
    int m_bCaptureRange;
    int m_bCaptureMoved;
    int m_nCaptureOffsetX;
    int m_nCaptureOffsetY;
    DWORD m_dwCaptureGraph;
    DWORD m_dwKeyboardGraph;
    int m_bSaveUndoOnKeyUp;
    CString m_strLabelX;
    CString m_strLabelY;
    int m_nFontSize;
    float m_fHwVoltage;
    float m_fHwFrequency;
    DWORD m_dwHwState;
    float m_fPowerLimit;
    float m_fThermalLimit;
    float m_fHwPower;
    float m_fHwTemperature;
    DWORD m_dwMode;
    int m_nButtonsHeight;
    DWORD m_dwButtons;
    int m_nFocusButton;
    CString m_strButtons[MAX_BUTTONS];
    DWORD m_dwButtonIDs[MAX_BUTTONS];
    RECT m_rcButtons[MAX_BUTTONS];
    CString m_strEdit;
    DWORD m_dwEditGraph;
    int m_bEdit;
    int m_bEditAbsolute;
    int m_bInterpolate;
    UINT_PTR m_nCursorTimer;
    int m_bCursorBlink;
    float m_fSelectionFrom;
    float m_fSelectionTo;
    int m_nPanX;
    int m_nPanY;
    int m_nViewScale;
    int m_nViewScaleTarget;
    int m_nViewScaleStep;
    int m_bPan;
    int m_nPanStartX;
    int m_nPanStartY;
    int m_nPanStartPanX;
    int m_nPanStartPanY;
    int m_bDumpMode;
    char m_szDump[DUMP_SIZE];
    CString m_strDump;
    DWORD m_dwGotoStage;
    CStringList m_helpLines;
    int m_nHelpPage;
};
