#include "platform/sdl/SdlError.h"

#include <SDL.h>

#include <cstdio>

namespace {
std::string lastReported;
}

void ReportSdlError(const std::string& what) {
    // Kept first: SDL's text belongs to this failure only until the next call.
    lastReported = SDL_GetError();
    std::fprintf(stderr, "tavorrin: %s: %s\n", what.c_str(), lastReported.c_str());
    std::fflush(stderr);
}

const std::string& LastReportedSdlError() {
    return lastReported;
}
