// The few DirectDraw declarations this library needs to read the video memory in use
// before Windows Vista: the DirectDraw and DirectDraw 4 interfaces (slots in their COM
// order; only Release, QueryInterface and GetAvailableVidMem are ever called), the
// surface capability words and the creation entry point of ddraw.dll, reached through a
// replaceable table.
#pragma once

#include <windows.h>
#include <objbase.h>

// Surface capabilities handed to GetAvailableVidMem (four capability words).
struct DIRECTDRAW_SURFACE_CAPS
{
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

constexpr DWORD DIRECTDRAW_CAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DIRECTDRAW_CAPS_LOCALVIDMEM = 0x10000000;

// {9C59509A-39BD-11D1-8C4A-00C04FD930C5}
extern const IID IID_DirectDraw4Interface;

// The interfaces, slot for slot. The slots this library does not call take no
// arguments here; they are never called through these declarations. DirectDraw 4 keeps
// the slots of the first interface in the same order and adds its own after them.
struct IDirectDrawSlots : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateClipper() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePalette() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateSurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE DuplicateSurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDisplayModes() = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumSurfaces() = 0;
    virtual HRESULT STDMETHODCALLTYPE FlipToGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFourCCCodes() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMonitorFrequency() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScanLine() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus() = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize() = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForVerticalBlank() = 0;
};

struct IDirectDraw : public IDirectDrawSlots
{
};

struct IDirectDraw4 : public IDirectDrawSlots
{
    virtual HRESULT STDMETHODCALLTYPE GetAvailableVidMem(DIRECTDRAW_SURFACE_CAPS* pCaps, DWORD* pdwTotal,
                                                         DWORD* pdwFree) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceFromDC() = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreAllSurfaces() = 0;
    virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceIdentifier() = 0;
};

// How a DirectDraw object is created: the default entry binds DirectDrawCreate from
// ddraw.dll (loaded once, kept for the life of the process); tests replace it.
struct DIRECTDRAW_ENTRY_POINTS
{
    HRESULT(WINAPI* pfnDirectDrawCreate)(GUID* pDriverGuid, IDirectDraw** ppDirectDraw, IUnknown* pUnkOuter);
};

extern DIRECTDRAW_ENTRY_POINTS g_directDrawEntryPoints;
extern const DIRECTDRAW_ENTRY_POINTS g_directDrawSystemEntryPoints;
