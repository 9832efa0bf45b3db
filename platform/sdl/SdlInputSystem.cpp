/*
 * Makes keyboard and mouse devices that share one input state, clearing the out pointer before the
 * kind check so that a refused kind leaves it null.
 */
#include "platform/sdl/SdlInputSystem.h"

#include <utility>

#include "platform/sdl/SdlInputDevice.h"

cSdlInputSystem::cSdlInputSystem(std::shared_ptr<cSdlInputState> state) : state(std::move(state)) {}

Result cSdlInputSystem::CreateDevice(InputDeviceKind kind, cInputDevice** device) {
    if (!device) {
        return ERROR_INVALID_ARGUMENT;
    }
    *device = nullptr;
    if (kind != INPUT_SYSTEM_KEYBOARD && kind != INPUT_SYSTEM_MOUSE) {
        return ERROR_INVALID_ARGUMENT;
    }
    *device = new cSdlInputDevice(kind, state);
    return RESULT_OK;
}
