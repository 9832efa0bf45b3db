/*
 * Keeps the current and the previous key states, so that a key can be tested for being held or for
 * having changed. SavePreviousState has to run before Read, or both arrays hold the same frame and
 * no change shows.
 */
#include "input/Keyboard.h"

#include <cstring>

#include "input/DeviceAccess.h"

namespace {

const DeviceWords kWords = {
    "Creating keyboard device!",           "Setting keyboard data format!",
    "Setting keyboard cooperative level!", "Acquiring keyboard!",
    "Getting keyboard device state",       "Unacquiring keyboard!",
};

// The array's size in bytes serves as the key count, which needs one byte per key.
bool InRange(int key) {
    return key >= 0 && key < static_cast<int>(sizeof(cKeyboard::keys));
}

}  // namespace

cKeyboard::cKeyboard(cInputSystem* directInput, cWindow* window) {
    device = SetUpDevice(directInput, INPUT_SYSTEM_KEYBOARD, INPUT_FORMAT_KEYBOARD, window,
                         INPUT_COOP_FOREGROUND | INPUT_COOP_NONEXCLUSIVE, kWords);
    if (device != nullptr) {
        Clear();
    }
}

cKeyboard::~cKeyboard() {
    if (device != nullptr) {
        Unacquire();
        ReleaseAndClear(&device);
    }
}

bool cKeyboard::Read() {
    return ReadDevice(device, sizeof keys, keys, kWords);
}

void cKeyboard::Clear() {
    std::memset(keys, 0, sizeof keys);
}

// Clearing comes first, so no key seems held even if the unacquire fails. prevKeys stays, so a key
// held before counts as changed.
bool cKeyboard::Unacquire() {
    Clear();
    return UnacquireDevice(device, kWords);
}

void cKeyboard::SavePreviousState() {
    std::memcpy(prevKeys, keys, sizeof keys);
}

bool cKeyboard::IsKeyDown(int key) const {
    return InRange(key) && (keys[key] & 0x80) != 0;
}

bool cKeyboard::IsKeyChanged(int key) const {
    return InRange(key) && keys[key] != prevKeys[key];
}
