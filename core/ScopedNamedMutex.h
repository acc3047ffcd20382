// CScopedNamedMutex: scoped hold of a cross-process mutex that the library shares with
// other programs touching the same hardware. The mutex is created (or opened) per use,
// waited for without time-out, released and closed when the hold ends. An abandoned mutex
// (its holder ended without releasing it) is taken all the same; a thread that already
// holds it gets in again at once (a Win32 mutex counts its owner's waits). When the mutex
// cannot be created the access runs without it. Every cycle that got a handle is counted
// for the benchmark (core/CallCounters.h).
#pragma once

#include <windows.h>

class CScopedNamedMutex
{
public:
    explicit CScopedNamedMutex(const char* lpName);
    ~CScopedNamedMutex();

    // Nonzero while the mutex is held.
    int IsHeld() const;

private:
    CScopedNamedMutex(const CScopedNamedMutex&) = delete;
    CScopedNamedMutex& operator=(const CScopedNamedMutex&) = delete;

    HANDLE m_hMutex;
    int m_bHeld;
};
