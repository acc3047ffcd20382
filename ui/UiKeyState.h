// Where the editor windows read the keyboard's modifier state. Tests replace the
// function to hold or release keys without a real keyboard.
#pragma once

#include <windows.h>

struct UI_KEY_STATE_FUNCTIONS
{
    SHORT(WINAPI* pGetAsyncKeyState)(int vKey);
};

// The table in use; it starts with GetAsyncKeyState of user32.
UI_KEY_STATE_FUNCTIONS& UiKeyStateFunctions();

// Nonzero when the key is reported down now.
int UiIsKeyDown(int vKey);
