/*
 * Keeps a non-owning pointer to the current platform, null until set.
 */
#include "platform/Platform.h"

namespace {
cPlatform* current = nullptr;
}

cPlatform* GetPlatform() {
    return current;
}

void SetPlatform(cPlatform* platform) {
    current = platform;
}
