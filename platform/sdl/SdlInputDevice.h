#pragma once

#include <memory>

#include "platform/InputDevice.h"
#include "platform/InputSystem.h"

class cSdlInputState;

// The system keyboard or the system mouse, read from what the message pump
// took in. A window without the focus is no failure: it reads all up and still.
class cSdlInputDevice : public cInputDevice {
public:
    cSdlInputDevice(InputDeviceKind kind, std::shared_ptr<cSdlInputState> state);

    Result SetDataFormat(InputDataFormat format) override;
    Result SetCooperativeLevel(cWindow* window, uint32_t flags) override;
    Result Acquire() override;
    Result Unacquire() override;
    Result GetDeviceState(uint32_t size, void* data) override;

    // Whether the mouse moves by SDL's relative mouse mode (false: by its
    // absolute position).
    bool IsRelative() const { return relative; }

protected:
    ~cSdlInputDevice() override;

private:
    bool IsExclusiveMouse() const;

    InputDeviceKind kind;
    std::shared_ptr<cSdlInputState> state;
    bool formatSet = false;
    uint32_t level = INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_BACKGROUND;
    bool acquired = false;
    bool relative = false;
};
