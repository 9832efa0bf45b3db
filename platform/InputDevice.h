#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

class cWindow;

enum InputDataFormat : int32_t {
    INPUT_FORMAT_KEYBOARD = 1,  // 256 key bytes by key code, bit 7 set when down
    INPUT_FORMAT_MOUSE = 2,     // a MouseState record
};

// Cooperative level flags; a level combines one of the first two with one
// of the next two.
constexpr uint32_t INPUT_COOP_EXCLUSIVE = 0x01;
constexpr uint32_t INPUT_COOP_NONEXCLUSIVE = 0x02;
constexpr uint32_t INPUT_COOP_FOREGROUND = 0x04;
constexpr uint32_t INPUT_COOP_BACKGROUND = 0x08;
constexpr uint32_t INPUT_COOP_NOWINKEY = 0x10;

constexpr uint32_t KEYBOARD_STATE_SIZE = 256;

// The mouse's state since the previous read: relative motion in picture
// pixels along x and y, the wheel, and four buttons (bit 7 set when pressed).
struct MouseState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t buttons[4];
};
static_assert(sizeof(MouseState) == 16, "the mouse record is 16 bytes");

// Key codes: the keyboard's scan codes, 0x80 added for the extended keys.
enum KeyCode : int32_t {
    KEY_ESCAPE = 0x01,
    KEY_W = 0x11,
    KEY_H = 0x23,
    KEY_J = 0x24,
    KEY_K = 0x25,
    KEY_A = 0x1E,
    KEY_S = 0x1F,
    KEY_D = 0x20,
    KEY_NUMPAD1 = 0x4F,
    KEY_NUMPAD2 = 0x50,
    KEY_NUMPAD3 = 0x51,
    KEY_UP = 0xC8,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_DOWN = 0xD0,
};

// One input device: the system keyboard or the system mouse, read in
// immediate mode.
class cInputDevice : public cUnknown {
public:
    virtual Result SetDataFormat(InputDataFormat format) = 0;
    virtual Result SetCooperativeLevel(cWindow* window, uint32_t flags) = 0;
    virtual Result Acquire() = 0;
    // Unacquiring a device that is not acquired is no failure.
    virtual Result Unacquire() = 0;
    // The immediate state: KEYBOARD_STATE_SIZE bytes for the keyboard,
    // sizeof(MouseState) for the mouse. Fails when the device is not acquired
    // or was lost.
    virtual Result GetDeviceState(uint32_t size, void* data) = 0;
};
