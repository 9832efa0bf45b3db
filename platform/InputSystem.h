#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

class cInputDevice;

enum InputDeviceKind : int32_t {
    INPUT_SYSTEM_KEYBOARD = 1,
    INPUT_SYSTEM_MOUSE = 2,
};

constexpr uint32_t INPUT_VERSION = 0x0800;

// The input system, from which the keyboard and mouse devices are made.
class cInputSystem : public cUnknown {
public:
    virtual Result CreateDevice(InputDeviceKind kind, cInputDevice** device) = 0;
};
