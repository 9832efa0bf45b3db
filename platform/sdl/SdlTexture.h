#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Result.h"
#include "platform/Texture.h"

class cSdlVideoDevice;

// An image in the renderer of its device, which it keeps alive.
class cSdlTexture : public cTexture {
public:
    // Loads an image file at its own size; a colorKey other than 0 turns the
    // pixels of exactly that ARGB value into transparent black.
    static Result Load(cSdlVideoDevice* device, const char* file, uint32_t colorKey,
                       cTexture** texture);

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }

    SDL_Texture* GetSdlTexture() const { return texture; }
    const cSdlVideoDevice* GetDevice() const { return device; }

protected:
    ~cSdlTexture() override;

private:
    cSdlTexture(cSdlVideoDevice* device, SDL_Texture* texture, int width, int height);

    cSdlVideoDevice* device;
    SDL_Texture* texture;
    int width;
    int height;
};
