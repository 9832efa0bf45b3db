// The fake input system and its keyboard and mouse devices.

#include <cstring>

#include "tests/fake/FakeState.h"

namespace {

const char* DeviceName(InputDeviceKind kind) {
    return kind == INPUT_SYSTEM_KEYBOARD ? "Keyboard" : "Mouse";
}

// Keeps its state in a record owned by the shared state, so a test can still read it when the
// device is gone. A device needs its data format before Acquire and has to be acquired before
// GetDeviceState gives data.
class cFakeInputDevice : public cFakeObject<cInputDevice> {
public:
    cFakeInputDevice(std::shared_ptr<cFakeState> shared, FakeInputDeviceRecord* record)
        : cFakeObject(std::move(shared), DeviceName(record->kind), ""), record(record) {
        // The record points back at the device only while the device exists; LoseInputDevices
        // passes over a record without one.
        record->object = this;
    }
    ~cFakeInputDevice() override { record->object = nullptr; }

    // The format cannot change while the device is acquired, and it has to fit the kind: the mouse
    // format on a keyboard is an invalid argument.
    Result SetDataFormat(InputDataFormat format) override {
        return Call("SetDataFormat", std::to_string(format), [&] {
            if (record->acquired) {
                return ERROR_INVALID_CALL;
            }
            bool fits =
                (record->kind == INPUT_SYSTEM_KEYBOARD && format == INPUT_FORMAT_KEYBOARD) ||
                (record->kind == INPUT_SYSTEM_MOUSE && format == INPUT_FORMAT_MOUSE);
            if (!fits) {
                return ERROR_INVALID_ARGUMENT;
            }
            record->formatSet = true;
            record->format = format;
            return RESULT_OK;
        });
    }

    Result SetCooperativeLevel(cWindow* window, uint32_t flags) override {
        return Call("SetCooperativeLevel", state->WindowName(window) + ", " + FakeHex(flags, 2),
                    [&] {
                        bool exclusive = (flags & INPUT_COOP_EXCLUSIVE) != 0;
                        bool nonExclusive = (flags & INPUT_COOP_NONEXCLUSIVE) != 0;
                        bool foreground = (flags & INPUT_COOP_FOREGROUND) != 0;
                        bool background = (flags & INPUT_COOP_BACKGROUND) != 0;
                        // Testing for equality refuses both flags of a pair as well as neither, so
                        // exactly one of exclusive and nonexclusive and exactly one of foreground
                        // and background must be set.
                        if (!state->IsWindow(window) || exclusive == nonExclusive ||
                            foreground == background) {
                            return ERROR_INVALID_ARGUMENT;
                        }
                        record->window = window;
                        record->cooperativeFlags = flags;
                        return RESULT_OK;
                    });
    }

    // Acquiring a device that is already held changes nothing. Acquiring a lost one clears the
    // loss, so it can be read again.
    Result Acquire() override {
        return Call("Acquire", "", [&] {
            if (!record->formatSet) {
                return ERROR_INVALID_CALL;
            }
            if (record->acquired) {
                return RESULT_NOTHING_TO_DO;
            }
            record->acquired = true;
            record->lost = false;
            return RESULT_OK;
        });
    }

    // A lost device is no longer acquired, so this finds nothing to do and leaves the loss in
    // place; only Acquire ends it.
    Result Unacquire() override {
        return Call("Unacquire", "", [&] {
            if (!record->acquired) {
                return RESULT_NOTHING_TO_DO;
            }
            record->acquired = false;
            return RESULT_OK;
        });
    }

    Result GetDeviceState(uint32_t size, void* data) override {
        return Call("GetDeviceState", std::to_string(size), [&] {
            // Asked first, because a lost device is not acquired either and would otherwise report
            // ERROR_NOT_ACQUIRED.
            if (record->lost) {
                return ERROR_INPUT_LOST;
            }
            if (!record->acquired) {
                return ERROR_NOT_ACQUIRED;
            }
            return record->kind == INPUT_SYSTEM_KEYBOARD ? ReadKeys(size, data)
                                                         : ReadMouse(size, data);
        });
    }

private:
    // Without the focus every key reads as up, yet the read succeeds and is counted.
    Result ReadKeys(uint32_t size, void* data) {
        if (data == nullptr || size != KEYBOARD_STATE_SIZE) {
            return ERROR_INVALID_ARGUMENT;
        }
        if (state->focused) {
            std::memcpy(data, state->keys, KEYBOARD_STATE_SIZE);
        } else {
            std::memset(data, 0, KEYBOARD_STATE_SIZE);
        }
        ++record->reads;
        return RESULT_OK;
    }

    // Buttons are a state and stay as set from one read to the next, while motion is used up:
    // moves of 3 and 4 before a read give 7, and the read after it gives 0.
    Result ReadMouse(uint32_t size, void* data) {
        if (data == nullptr || size != sizeof(MouseState)) {
            return ERROR_INVALID_ARGUMENT;
        }
        // Starts at zero, so without the focus the caller gets no motion and no buttons rather
        // than old data.
        MouseState mouse{};
        if (state->focused) {
            mouse.lX = state->motionX;
            mouse.lY = state->motionY;
            mouse.lZ = state->wheel;
            std::memcpy(mouse.buttons, state->buttons, sizeof mouse.buttons);
        }
        // Motion is since the previous read; in the background it is not seen at all.
        state->motionX = 0;
        state->motionY = 0;
        state->wheel = 0;
        std::memcpy(data, &mouse, sizeof mouse);
        ++record->reads;
        return RESULT_OK;
    }

    FakeInputDeviceRecord* record;
};

class cFakeInputSystem : public cFakeObject<cInputSystem> {
public:
    explicit cFakeInputSystem(std::shared_ptr<cFakeState> shared)
        : cFakeObject(std::move(shared), "InputSystem", "") {}

    Result CreateDevice(InputDeviceKind kind, cInputDevice** device) override {
        // An unknown kind appears in the call text as its number and is then refused.
        const bool known = kind == INPUT_SYSTEM_KEYBOARD || kind == INPUT_SYSTEM_MOUSE;
        const std::string args =
            known ? (kind == INPUT_SYSTEM_KEYBOARD ? "keyboard" : "mouse") : std::to_string(kind);
        Result r = Call("CreateDevice", args, [&] {
            return known && device != nullptr ? RESULT_OK : ERROR_INVALID_ARGUMENT;
        });
        HandOut(device, r, [&] {
            FakeInputDeviceRecord record{};
            record.kind = kind;
            state->inputDevices.push_back(record);
            // A deque does not move its elements when it grows at the end, so this pointer stays
            // valid when more devices are made.
            return new cFakeInputDevice(state, &state->inputDevices.back());
        });
        return r;
    }
};

}  // namespace

cInputSystem* MakeFakeInputSystem(const std::shared_ptr<cFakeState>& state) {
    return new cFakeInputSystem(state);
}
