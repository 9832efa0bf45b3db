/*
 * Gates reads of the shared input state behind an acquire step. A caller sets the data format, may
 * set the cooperative level, and then acquires; both settings are refused while acquired, so
 * Unacquire sees the same level that Acquire did. For an exclusive mouse, acquiring also hides the
 * cursor and asks SDL for relative mode. GetDeviceState then copies the keys or takes the mouse
 * motion, depending on the kind.
 */
#include "platform/sdl/SdlInputDevice.h"

#include <SDL.h>

#include <utility>

#include "platform/sdl/SdlInputState.h"

namespace {

constexpr uint32_t kKnownLevelFlags = INPUT_COOP_EXCLUSIVE | INPUT_COOP_NONEXCLUSIVE |
                                      INPUT_COOP_FOREGROUND | INPUT_COOP_BACKGROUND |
                                      INPUT_COOP_NOWINKEY;

// Exactly one of the two flags.
bool OneOf(uint32_t flags, uint32_t a, uint32_t b) {
    // Both flags set or neither set gives false.
    return ((flags & a) != 0) != ((flags & b) != 0);
}

}  // namespace

cSdlInputDevice::cSdlInputDevice(InputDeviceKind kind, std::shared_ptr<cSdlInputState> state)
    : kind(kind), state(std::move(state)) {}

cSdlInputDevice::~cSdlInputDevice() {
    // Gives the cursor and relative mode back if the owner released the device while it was still
    // acquired.
    Unacquire();
}

bool cSdlInputDevice::IsExclusiveMouse() const {
    return kind == INPUT_SYSTEM_MOUSE && (level & INPUT_COOP_EXCLUSIVE);
}

Result cSdlInputDevice::SetDataFormat(InputDataFormat format) {
    if (acquired) {
        return ERROR_INVALID_CALL;
    }
    bool matches = (kind == INPUT_SYSTEM_KEYBOARD && format == INPUT_FORMAT_KEYBOARD) ||
                   (kind == INPUT_SYSTEM_MOUSE && format == INPUT_FORMAT_MOUSE);
    if (!matches) {
        return ERROR_INVALID_ARGUMENT;
    }
    formatSet = true;
    return RESULT_OK;
}

Result cSdlInputDevice::SetCooperativeLevel(cWindow* window, uint32_t flags) {
    if (acquired) {
        return ERROR_INVALID_CALL;
    }
    if (!window || (flags & ~kKnownLevelFlags) ||
        !OneOf(flags, INPUT_COOP_EXCLUSIVE, INPUT_COOP_NONEXCLUSIVE) ||
        !OneOf(flags, INPUT_COOP_FOREGROUND, INPUT_COOP_BACKGROUND)) {
        return ERROR_INVALID_ARGUMENT;
    }
    // The Windows key needs no blocking here: it opens no menu over the game.
    level = flags;
    return RESULT_OK;
}

Result cSdlInputDevice::Acquire() {
    if (!formatSet) {
        return ERROR_INVALID_CALL;
    }
    if (acquired) {
        return RESULT_NOTHING_TO_DO;
    }
    relative = false;
    if (IsExclusiveMouse() && SDL_WasInit(SDL_INIT_VIDEO)) {
        // The game draws its own cursor.
        SDL_ShowCursor(SDL_DISABLE);
        // SDL may refuse relative mode; the device is still acquired, and motion then comes from
        // absolute positions.
        relative = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    }
    if (kind == INPUT_SYSTEM_MOUSE) {
        // This also drops motion gathered earlier, so the first read does not report movement from
        // before the acquire.
        state->SetRelativeMotion(relative);
    }
    acquired = true;
    return RESULT_OK;
}

Result cSdlInputDevice::Unacquire() {
    if (!acquired) {
        return RESULT_NOTHING_TO_DO;
    }
    // Video may have been shut down before the device is released, and then there is no cursor to
    // restore.
    if (IsExclusiveMouse() && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (relative) {
            SDL_SetRelativeMouseMode(SDL_FALSE);
        }
        SDL_ShowCursor(SDL_ENABLE);
    }
    relative = false;
    acquired = false;
    return RESULT_OK;
}

Result cSdlInputDevice::GetDeviceState(uint32_t size, void* data) {
    if (!acquired) {
        return ERROR_NOT_ACQUIRED;
    }
    if (!data) {
        return ERROR_INVALID_ARGUMENT;
    }
    if (kind == INPUT_SYSTEM_KEYBOARD) {
        if (size != KEYBOARD_STATE_SIZE) {
            return ERROR_INVALID_ARGUMENT;
        }
        state->ReadKeys(static_cast<uint8_t*>(data));
    } else {
        if (size != sizeof(MouseState)) {
            return ERROR_INVALID_ARGUMENT;
        }
        // Taking empties the gathered motion, so a second read straight after returns none.
        state->TakeMouse(static_cast<MouseState*>(data));
    }
    return RESULT_OK;
}
