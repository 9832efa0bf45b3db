/*
 * Starts SDL video and makes video devices for SDL windows; each system made takes one count on
 * the video subsystem and gives it back when destroyed.
 */
#include "platform/sdl/SdlVideoSystem.h"

#include <SDL.h>

#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlVideoDevice.h"
#include "platform/sdl/SdlWindow.h"

cSdlVideoSystem* cSdlVideoSystem::Create() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportSdlError("Starting video");
        return nullptr;
    }
    return new cSdlVideoSystem();
}

cSdlVideoSystem::~cSdlVideoSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result cSdlVideoSystem::CreateDevice(cWindow* focusWindow, const PresentParams& params,
                                     cVideoDevice** device) {
    if (!device) {
        return ERROR_INVALID_ARGUMENT;
    }
    *device = nullptr;
    // The cast gives null for a null window as well as for one of another class, so both are
    // refused.
    auto* window = dynamic_cast<cSdlWindow*>(focusWindow);
    if (!window) {
        return ERROR_INVALID_ARGUMENT;
    }
    return cSdlVideoDevice::Create(this, window, params, device);
}
