#pragma once

#include <cstdint>

class cInputDevice;
class cInputSystem;
class cWindow;

// The system keyboard, read once per frame: 256 key bytes by key code, bit 7
// set while the key is down, and the bytes as the last play update left them
// for key-press edges.
class cKeyboard {
public:
    // Sets the device up; each failed step is logged and the set-up goes on,
    // except a failed creation, which leaves the keyboard without a device.
    cKeyboard(cInputSystem* directInput, cWindow* window);
    // Unacquires and releases the device.
    ~cKeyboard();
    cKeyboard(const cKeyboard&) = delete;
    cKeyboard& operator=(const cKeyboard&) = delete;

    // The device state into keys; a failed read is logged, re-acquires once
    // and reads again. The keys keep their last values when it fails.
    bool Read();
    void Clear();
    bool Unacquire();
    void SavePreviousState();
    bool IsKeyDown(int key) const;
    // Whole bytes compared against the saved state.
    bool IsKeyChanged(int key) const;

    cInputDevice* device = nullptr;
    uint8_t keys[256] = {};
    uint8_t prevKeys[256] = {};
};
