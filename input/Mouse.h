#pragma once

#include "platform/InputDevice.h"

class cInputSystem;
class cWindow;

// The system mouse: its state of the last read, and the cursor position
// summed from the relative motion of every successful read, never bounded
// here (the menus hold the cursor within the picture).
class cMouse {
public:
    // Sets the device up as the keyboard does, then reads a first state,
    // which does not move the cursor.
    cMouse(cInputSystem* directInput, cWindow* window, bool exclusive);
    ~cMouse();
    cMouse(const cMouse&) = delete;
    cMouse& operator=(const cMouse&) = delete;

    bool Read();
    bool Unacquire();
    // Left and top edges belong to the rectangle, right and bottom do not.
    bool IsInRect(int left, int top, int right, int bottom) const;
    bool IsButtonDown(int button) const;
    bool IsButtonUp(int button) const;
    void SetPosition(int x, int y);
    void GetPosition(int* x, int* y) const;

    int x = 0;
    int y = 0;
    cInputDevice* device = nullptr;
    MouseState state = {};
};
