/*
 * Turns relative mouse reads into a running cursor position and answers button and rectangle
 * queries from it. The constructor opens the device and takes a first state; after that, each
 * successful Read adds its motion to x and y, while SetPosition overwrites the sum.
 */
#include "input/Mouse.h"

#include "core/Log.h"
#include "input/DeviceAccess.h"

namespace {

const DeviceWords kWords = {
    "Creating mouse device", "Setting mouse data format",  "Setting mouse cooperative level",
    "Acquiring mouse",       "Getting mouse device state", "Unacquiring mouse",
};

constexpr int kButtons = 4;

}  // namespace

cMouse::cMouse(cInputSystem* directInput, cWindow* window, bool exclusive) {
    uint32_t flags = exclusive ? INPUT_COOP_EXCLUSIVE | INPUT_COOP_FOREGROUND | INPUT_COOP_NOWINKEY
                               : INPUT_COOP_FOREGROUND | INPUT_COOP_NONEXCLUSIVE;
    device =
        SetUpDevice(directInput, INPUT_SYSTEM_MOUSE, INPUT_FORMAT_MOUSE, window, flags, kWords);
    if (device == nullptr) {
        return;
    }
    // The first state only primes the motion; the cursor stays put.
    Result result = device->GetDeviceState(sizeof state, &state);
    // Zeroing the record makes every button count as up until a later read fills it.
    if (Failed(result)) {
        state = MouseState{};
        cLog::WriteDXError(result, kWords.read);
    }
}

cMouse::~cMouse() {
    if (device != nullptr) {
        Unacquire();
        ReleaseAndClear(&device);
    }
}

bool cMouse::Read() {
    // Returning before the sums keeps a failed read from adding the previous motion a second time.
    if (!ReadDevice(device, sizeof state, &state, kWords)) {
        return false;
    }
    x += state.lX;
    y += state.lY;
    return true;
}

bool cMouse::Unacquire() {
    return UnacquireDevice(device, kWords);
}

bool cMouse::IsInRect(int left, int top, int right, int bottom) const {
    return left <= x && x < right && top <= y && y < bottom;
}

bool cMouse::IsButtonDown(int button) const {
    // The range test comes before the array access; button 4 is therefore never down, and
    // IsButtonUp reports it as up.
    return button >= 0 && button < kButtons && (state.buttons[button] & 0x80) != 0;
}

bool cMouse::IsButtonUp(int button) const {
    return !IsButtonDown(button);
}

void cMouse::SetPosition(int newX, int newY) {
    x = newX;
    y = newY;
}

void cMouse::GetPosition(int* outX, int* outY) const {
    *outX = x;
    *outY = y;
}
