#pragma once

#include <SDL.h>

#include "platform/Window.h"

// An icon held as an ARGB surface.
class cSdlIcon : public cIcon {
public:
    // Takes ownership of the surface.
    explicit cSdlIcon(SDL_Surface* surface);
    ~cSdlIcon() override;
    cSdlIcon(const cSdlIcon&) = delete;
    cSdlIcon& operator=(const cSdlIcon&) = delete;

    // The entry of the given size from an .ico file; null when the file cannot
    // be read, has no such entry or the entry cannot be decoded (only
    // PNG-compressed entries are decoded).
    static cSdlIcon* LoadIcoFile(const char* file, int width, int height);
    // A small application icon drawn here, so that there is always one.
    static cSdlIcon* MakeStock();

    SDL_Surface* GetSurface() const { return surface; }

private:
    SDL_Surface* surface;
};
