/*
 * Sets up, reads and unacquires an input device for keyboard and mouse alike, with the caller's
 * own log texts. Only a failed creation stops the set-up: a failed first acquire is logged and can
 * be made good later, because ReadDevice acquires again whenever a read fails.
 */
#include "input/DeviceAccess.h"

#include <cstring>

#include "core/Log.h"

namespace {

// Large enough for either state; a read lands here first so that a failed
// read leaves the caller's state as it was.
constexpr uint32_t kLargestState = KEYBOARD_STATE_SIZE;
static_assert(sizeof(MouseState) <= kLargestState, "the scratch state fits the mouse record");

// Lets a step be logged and tested in one expression; SetUpDevice ignores the answer for the steps
// it can go on without.
bool Logged(Result result, const char* what) {
    if (Failed(result)) {
        cLog::WriteDXError(result, what);
        return false;
    }
    return true;
}

}  // namespace

cInputDevice* SetUpDevice(cInputSystem* directInput, InputDeviceKind kind, InputDataFormat format,
                          cWindow* window, uint32_t flags, const DeviceWords& words) {
    cLog::GetInstance();
    cInputDevice* device = nullptr;
    if (!Logged(directInput->CreateDevice(kind, &device), words.create)) {
        return nullptr;
    }
    Logged(device->SetDataFormat(format), words.format);
    Logged(device->SetCooperativeLevel(window, flags), words.cooperative);
    Logged(device->Acquire(), words.acquire);
    return device;
}

bool ReadDevice(cInputDevice* device, uint32_t size, void* data, const DeviceWords& words) {
    // The size test keeps both the read and the copy within scratch.
    if (device == nullptr || size > kLargestState) {
        return false;
    }
    uint8_t scratch[kLargestState];
    Result result = device->GetDeviceState(size, scratch);
    if (Failed(result)) {
        cLog::GetInstance();
        cLog::WriteDXError(result, words.read);
        if (!Logged(device->Acquire(), words.acquire)) {
            return false;
        }
        // There is one retry per call; if it fails too, the next call starts again with a plain
        // read.
        if (!Logged(device->GetDeviceState(size, scratch), words.read)) {
            return false;
        }
    }
    std::memcpy(data, scratch, size);
    return true;
}

bool UnacquireDevice(cInputDevice* device, const DeviceWords& words) {
    if (device == nullptr) {
        return true;
    }
    cLog::GetInstance();
    return Logged(device->Unacquire(), words.unacquire);
}
