#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// The key code (the keyboard's scan code, 0x80 added for the extended keys)
// of an SDL scancode.
struct KeyMapping {
    SDL_Scancode scancode;
    uint8_t keyCode;
};

// Every key of the standard keyboard, one entry per key.
const KeyMapping* GetKeyMappings(size_t* count);

// 0 for a key without a key code.
uint8_t KeyCodeFromScancode(SDL_Scancode scancode);
