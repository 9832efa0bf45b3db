#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/InputDevice.h"

// What the message pump has seen of the keyboard and the mouse, for the input
// devices to read. Without the focus nothing is taken in and everything reads
// up and still, as it does for a game in the background.
class cSdlInputState {
public:
    void HandleEvent(const SDL_Event& event);
    void SetFocus(bool focus);
    bool HasFocus() const { return focus; }

    // Motion from the events' relative motion (relative mouse mode), or from
    // the change of the absolute position where that mode is not available.
    void SetRelativeMotion(bool relative);
    // Forgets the motion not yet read.
    void ResetMotion();

    void ReadKeys(uint8_t* keys) const;
    // The motion since the previous read, the wheel and the buttons.
    void TakeMouse(MouseState* state);

private:
    uint8_t keys[KEYBOARD_STATE_SIZE] = {};
    uint8_t buttons[4] = {};
    bool focus = false;
    bool relative = false;
    int32_t relativeX = 0;
    int32_t relativeY = 0;
    int32_t wheel = 0;
    bool havePosition = false;
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t readX = 0;
    int32_t readY = 0;
};
