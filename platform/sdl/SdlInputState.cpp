/*
 * Keeps the current keys and buttons and gathers mouse motion from SDL events until a device reads
 * it. Focus changes are handled first, and other events are dropped while there is no focus.
 * Relative steps and absolute positions are both tracked, and the relative flag picks between them
 * at read time. ReadKeys changes nothing, while TakeMouse uses up the motion and wheel, so two
 * mouse devices sharing this state would split them.
 */
#include "platform/sdl/SdlInputState.h"

#include <cstring>

#include "platform/sdl/SdlKeyMap.h"

namespace {

constexpr uint8_t kDown = 0x80;
// One notch of the wheel, as the game's mouse record counts it.
constexpr int32_t kWheelNotch = 120;

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            // Further buttons have no slot in the four-entry array, and HandleEvent skips a
            // negative index.
            return -1;
    }
}

}  // namespace

void cSdlInputState::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SetFocus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SetFocus(false);
        }
        return;
    }
    if (!focus) {
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Code 0 means the key has no mapping, so such keys are ignored.
            if (uint8_t code = KeyCodeFromScancode(event.key.keysym.scancode)) {
                keys[code] = event.type == SDL_KEYDOWN ? kDown : 0;
            }
            break;
        case SDL_MOUSEMOTION:
            relativeX += event.motion.xrel;
            relativeY += event.motion.yrel;
            if (!havePosition) {
                // The first position seen gives no motion: where from is unknown.
                readX = event.motion.x;
                readY = event.motion.y;
                havePosition = true;
            }
            positionX = event.motion.x;
            positionY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int i = ButtonIndex(event.button.button); i >= 0) {
                buttons[i] = event.type == SDL_MOUSEBUTTONDOWN ? kDown : 0;
            }
            break;
        case SDL_MOUSEWHEEL: {
            int32_t notches = event.wheel.y;
            // A flipped wheel reports reversed signs; 2 notches flipped become -2, which adds
            // -240.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            wheel += notches * kWheelNotch;
            break;
        }
        default:
            break;
    }
}

void cSdlInputState::SetFocus(bool hasFocus) {
    focus = hasFocus;
    if (!focus) {
        // Keys let go in another window never send their release here.
        std::memset(keys, 0, sizeof(keys));
        std::memset(buttons, 0, sizeof(buttons));
    }
    // Done on gaining focus too: forgetting the position keeps the pointer's travel elsewhere from
    // being read as one big jump.
    ResetMotion();
}

void cSdlInputState::SetRelativeMotion(bool isRelative) {
    relative = isRelative;
    ResetMotion();
}

void cSdlInputState::ResetMotion() {
    relativeX = 0;
    relativeY = 0;
    wheel = 0;
    havePosition = false;
}

void cSdlInputState::ReadKeys(uint8_t* out) const {
    if (focus) {
        std::memcpy(out, keys, sizeof(keys));
    } else {
        std::memset(out, 0, sizeof(keys));
    }
}

void cSdlInputState::TakeMouse(MouseState* state) {
    // Clearing first means that a read without focus, or before any position is known, reports no
    // movement.
    std::memset(state, 0, sizeof(*state));
    if (focus) {
        if (relative) {
            state->lX = relativeX;
            state->lY = relativeY;
        } else if (havePosition) {
            // If the last read was at 100 and events moved to 110 and then 125, this gives 25.
            state->lX = positionX - readX;
            state->lY = positionY - readY;
        }
        state->lZ = wheel;
        std::memcpy(state->buttons, buttons, sizeof(buttons));
    }
    relativeX = 0;
    relativeY = 0;
    wheel = 0;
    // The next read measures from here. With no position known yet, the value is replaced by the
    // first motion event before it is used.
    readX = positionX;
    readY = positionY;
}
