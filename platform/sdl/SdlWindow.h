/*
 * Ties an SDL window to its id and to the procedure that goes with it.
 */
#pragma once

#include <SDL.h>

#include "platform/Platform.h"
#include "platform/Window.h"

// The game window on an SDL window; the platform owns it.
class cSdlWindow : public cWindow {
public:
    cSdlWindow(SDL_Window* window, WindowProcedure procedure);
    ~cSdlWindow() override;
    // A copy would destroy the same SDL window a second time.
    cSdlWindow(const cSdlWindow&) = delete;
    cSdlWindow& operator=(const cSdlWindow&) = delete;

    SDL_Window* GetSdlWindow() const { return window; }
    Uint32 GetId() const { return id; }
    WindowProcedure GetProcedure() const { return procedure; }

private:
    SDL_Window* window;
    Uint32 id;
    WindowProcedure procedure;
};
