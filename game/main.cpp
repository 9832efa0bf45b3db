/*
 * Lends a stack-owned platform to GameMain and clears the pointer afterwards.
 */
#include "game/Entry.h"
#include "platform/sdl/SdlPlatform.h"

int main() {
    cSdlPlatform platform;
    SetPlatform(&platform);
    const int result = GameMain();
    SetPlatform(nullptr);
    return result;
}
