/*
 * Takes over an existing SDL window, reads its id, and destroys it at the end.
 */
#include "platform/sdl/SdlWindow.h"

cSdlWindow::cSdlWindow(SDL_Window* window, WindowProcedure procedure)
    : window(window), id(SDL_GetWindowID(window)), procedure(procedure) {}

cSdlWindow::~cSdlWindow() {
    SDL_DestroyWindow(window);
}
