/*
 * Turns an image file into a texture of the device's renderer. Load decodes the file to a surface,
 * converts it to 32-bit ARGB, clears the pixels matching the colour key and uploads the result.
 * The surfaces are temporary; the finished texture belongs to the cSdlTexture, which also holds a
 * reference to the device.
 */
#include "platform/sdl/SdlTexture.h"

#include <SDL_image.h>

#include <string>

#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlVideoDevice.h"

namespace {

// Alpha is compared too: in an image without alpha, 0xFFFF00FF matches magenta but 0x00FF00FF
// matches nothing. Rows are found by pitch, since they may be padded beyond the width.
void ApplyColorKey(SDL_Surface* surface, uint32_t colorKey) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] == colorKey) {
                row[x] = 0;
            }
        }
    }
}

}  // namespace

Result cSdlTexture::Load(cSdlVideoDevice* device, const char* file, uint32_t colorKey,
                         cTexture** texture) {
    if (!texture) {
        return ERROR_INVALID_ARGUMENT;
    }
    *texture = nullptr;
    if (!file) {
        return ERROR_INVALID_ARGUMENT;
    }
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The 1 makes the loader close rw, whether or not decoding succeeds.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        ReportSdlError(std::string("Decoding ") + file);
        return ERROR_BAD_FILE;
    }
    // ARGB gives images without alpha an opaque one.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        return ERROR_OUT_OF_MEMORY;
    }
    Result result = RESULT_OK;
    SDL_Texture* sdlTexture = nullptr;
    if (SDL_LockSurface(argb) == 0) {
        if (colorKey != 0) {
            ApplyColorKey(argb, colorKey);
        }
        sdlTexture = SDL_CreateTexture(device->GetRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
        // A nonzero result is a failed upload; dropping the texture sends it down the same error
        // path as a failed creation.
        if (sdlTexture && SDL_UpdateTexture(sdlTexture, nullptr, argb->pixels, argb->pitch)) {
            SDL_DestroyTexture(sdlTexture);
            sdlTexture = nullptr;
        }
        SDL_UnlockSurface(argb);
    }
    if (sdlTexture) {
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeNearest);
        *texture = new cSdlTexture(device, sdlTexture, argb->w, argb->h);
    } else {
        ReportSdlError(std::string("Creating a texture for ") + file);
        result = ERROR_OUT_OF_MEMORY;
    }
    // Freed last, on success and failure alike, as its size is still needed above.
    SDL_FreeSurface(argb);
    return result;
}

cSdlTexture::cSdlTexture(cSdlVideoDevice* device, SDL_Texture* texture, int width, int height)
    : device(device), texture(texture), width(width), height(height) {
    device->AddRef();
}

// The texture goes before the device reference, because releasing that may destroy the renderer,
// and its textures with it.
cSdlTexture::~cSdlTexture() {
    SDL_DestroyTexture(texture);
    device->Release();
}
