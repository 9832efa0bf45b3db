/*
 * Holds the shared input state and passes it to each keyboard or mouse device it makes.
 */
#pragma once

#include <memory>

#include "platform/InputSystem.h"

class cSdlInputState;

class cSdlInputSystem : public cInputSystem {
public:
    explicit cSdlInputSystem(std::shared_ptr<cSdlInputState> state);

    Result CreateDevice(InputDeviceKind kind, cInputDevice** device) override;

private:
    std::shared_ptr<cSdlInputState> state;
};
