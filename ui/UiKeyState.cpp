/*
 * Reads a key's down state through a replaceable function pointer, reporting not down when the
 * pointer is null.
 */
#include "ui/UiKeyState.h"

UI_KEY_STATE_FUNCTIONS& UiKeyStateFunctions()
{
    static UI_KEY_STATE_FUNCTIONS functions = { ::GetAsyncKeyState };
    return functions;
}

int UiIsKeyDown(int vKey)
{
    SHORT(WINAPI * pGetAsyncKeyState)(int) = UiKeyStateFunctions().pGetAsyncKeyState;
    if (!pGetAsyncKeyState)
        return 0;
    return (pGetAsyncKeyState(vKey) & 0x8000) ? 1 : 0;
}
