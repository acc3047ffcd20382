// CFanSpeedCurveWnd: an owner-drawn child window that shows one of up to four fan
// speed curves (fan speed in percent over temperature in degrees C) and lets the user
// edit it: drag a node, click on the curve to add one, move the selected node with the
// arrow keys (Ctrl: to the next multiple of 10), Delete it, double click to toggle
// step mode. Buttons "Fan 1" to "Fan 4" above the graph choose the curve shown.
//
// The host creates the window (its class must enable double clicks; CWnd's own class
// does), copies curves in with SetCurve / SetDefaultCurve, and reads them back through
// GetCurve when OnEditCurve tells it of an edit. It derives to translate texts
// (LoadStringA), scale pixel sizes (Scale) and react to edits (OnEditCurve).
#pragma once

#include <windows.h>

#include "FanSpeedCurve.h"
#include "GpuHalApi.h"
#include "Mfc.h"

class GPUHAL_API CFanSpeedCurveWnd : public CWnd
{
public:
    enum { MAX_CURVES = 4, MAX_BUTTONS = 4 };

    CFanSpeedCurveWnd();
    ~CFanSpeedCurveWnd() override;

    // Every text shown passes through here; the default returns it unchanged.
    virtual CString LoadStringA(const char* text);
    // Called after every change the user makes to a curve.
    virtual void OnEditCurve();
    // Every fixed pixel size and the font height pass through here.
    virtual int Scale(int pixels);

    // Deep copies for fans 0 to 3 (NULL empties the fan's curve); other fans are
    // ignored. SetCurve lays out the fan buttons again and repaints at once.
    void SetCurve(int fan, CFanSpeedCurve* curve);
    void SetDefaultCurve(int fan, CFanSpeedCurve* curve);
    // The window's own curve of fan 0 to 3, else NULL.
    CFanSpeedCurve* GetCurve(int fan);

    // Shows curve 0 to 3; other values are ignored.
    void SetMode(DWORD mode);
    DWORD GetMode() const { return m_dwMode; }

    // labelFlag: the Y label may carry the firmware note; controlFlag: the edited
    // curves are capped at the node count of their default (firmware) curves.
    void SetFirmwareControl(int labelFlag, int controlFlag);

    void SetBgndColor(COLORREF color) { m_dwBgndColor = color; }
    void SetGridColor(COLORREF color) { m_dwGridColor = color; }
    void SetGraphColor(COLORREF color) { m_dwGraphColor = color; }
    void SetLimitColor(COLORREF color) { m_dwLimitColor = color; }
    void SetTextColor(COLORREF color) { m_dwTextColor = color; }

    void SetTemperatureMin(float value) { m_fTemperatureMin = value; }
    void SetTemperatureMax(float value) { m_fTemperatureMax = value; }
    void SetFanSpeedMin(float value) { m_fFanSpeedMin = value; }
    void SetFanSpeedMax(float value) { m_fFanSpeedMax = value; }
    void SetFanSpeedLimitMin(float value) { m_fFanSpeedLimitMin = value; }
    void SetFanSpeedLimitMax(float value) { m_fFanSpeedLimitMax = value; }

    void AddButton(const char* text, DWORD id);
    void AddButtons();
    void RemoveButtons();
    int TrackButtonFocus(CPoint pt);

    CFanSpeedCurveNode* HitTestOnNode(int x, int y);
    int HitTestOnCurve(int x, int y, int& temperature, int& fanSpeed);
    void Clip(int& temperature, int& fanSpeed);

    // Start / end dragging the selected node.
    void SetCapture(int x, int y);
    void ReleaseCapture();

    void Precalc();
    void PrepareMemDC(CDC* dc);
    void DestroyMemDC();
    void Draw(CDC* dc, CRect update);

    static COLORREF Blend(COLORREF a, COLORREF b, float t);

protected:
    void OnDestroy() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    // A drag ends when another window takes the mouse.
    void OnCaptureChanged(CWnd* pWnd) override;

    // The curve shown (entry m_dwMode of m_curves).
    CFanSpeedCurve& ShownCurve() { return m_curves[m_dwMode < MAX_CURVES ? m_dwMode : 0]; }
    // Repaints the whole window at once.
    void Redraw();
    // Lays the buttons out when they are not yet, in the window's font (needs the
    // off-screen surface); without buttons the bar is removed.
    void LayoutButtons();
    // Pixel offsets of axis values from the graph's left and bottom edges.
    int OffsetX(int temperature) const;
    int OffsetY(int fanSpeed) const;
    // Height of a client y above the graph's bottom pixel row.
    int HeightAbove(int y) const;
    int GraphWidth() const { return (int)m_dwGraphWidth; }
    int GraphHeight() const { return (int)m_dwGraphHeight; }
    int TemperatureMin() const;
    int TemperatureMax() const;
    int FanSpeedMin() const;
    int FanSpeedMax() const;

    CBitmap m_bitmap;
    CDC m_memDC;
    CPen m_gridPen;
    CPen m_graphPen;
    CPen m_limitPen;
    CFont m_font;
    CFanSpeedCurve m_curves[MAX_CURVES];
    CFanSpeedCurve m_defaultCurves[MAX_CURVES];
    CFanSpeedCurveNode* m_pSelectedNode;
    COLORREF m_dwBgndColor;
    COLORREF m_dwGridColor;
    COLORREF m_dwGraphColor;
    COLORREF m_dwLimitColor;
    COLORREF m_dwTextColor;
    float m_fTemperatureMin;
    float m_fTemperatureMax;
    float m_fFanSpeedMin;
    float m_fFanSpeedMax;
    float m_fFanSpeedLimitMin;
    float m_fFanSpeedLimitMax;
    int m_nMarginTop;
    int m_nMarginLeft;
    int m_nMarginBottom;
    int m_nMarginRight;
    DWORD m_dwGraphWidth;
    DWORD m_dwGraphHeight;
    float m_fScaleX;
    float m_fScaleY;
    int m_nNodeSize;
    int m_bCapture;
    int m_nCaptureOffsetX;
    int m_nCaptureOffsetY;
    CString m_strLabelX;
    CString m_strLabelY;
    DWORD m_dwMode;
    int m_nButtonsHeight;
    DWORD m_dwButtons;
    int m_nFocusButton;
    int m_bFirmwareControl;
    int m_bFirmwareLabel;
    CString m_strButtons[MAX_BUTTONS];
    DWORD m_dwButtonIDs[MAX_BUTTONS];
    RECT m_rcButtons[MAX_BUTTONS];
};
