/*
 * Draws textures, or parts of them, unscaled into the device's picture. Begin directs the renderer
 * at the picture and fixes whether alpha blends until End; Draw is refused outside that pair. Draw
 * clips the source rectangle to the image, shifts the destination to match, and copies it with a
 * colour and alpha tint.
 */
#include "platform/sdl/SdlSprite.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlTexture.h"
#include "platform/sdl/SdlVideoDevice.h"

cSdlSprite::cSdlSprite(cSdlVideoDevice* device) : device(device) {
    device->AddRef();
}

cSdlSprite::~cSdlSprite() {
    device->Release();
}

Result cSdlSprite::Begin(uint32_t flags) {
    if (drawing) {
        return ERROR_INVALID_CALL;
    }
    drawing = true;
    blend = (flags & SPRITE_ALPHABLEND) != 0;
    return device->UseTarget() ? RESULT_OK : ERROR_FAILED;
}

Result cSdlSprite::End() {
    if (!drawing) {
        return ERROR_INVALID_CALL;
    }
    drawing = false;
    return RESULT_OK;
}

Result cSdlSprite::Draw(cTexture* texture, const Rect* source, float x, float y, uint32_t color) {
    if (!drawing) {
        return ERROR_INVALID_CALL;
    }
    if (!texture) {
        return RESULT_NOTHING_TO_DO;
    }
    auto* sdlTexture = dynamic_cast<cSdlTexture*>(texture);
    // An SDL texture works only with the renderer that made it, so one from another device is
    // refused.
    if (!sdlTexture || sdlTexture->GetDevice() != device) {
        return ERROR_INVALID_ARGUMENT;
    }
    Rect wanted = {0, 0, sdlTexture->GetWidth(), sdlTexture->GetHeight()};
    if (source) {
        wanted = *source;
    }
    // Only the part of the rectangle inside the image is drawn, where it
    // would have been drawn.
    int left = std::max(wanted.left, 0);
    int top = std::max(wanted.top, 0);
    int right = std::min(wanted.right, sdlTexture->GetWidth());
    int bottom = std::min(wanted.bottom, sdlTexture->GetHeight());
    if (right <= left || bottom <= top) {
        return RESULT_NOTHING_TO_DO;
    }
    SDL_Rect from = {left, top, right - left, bottom - top};
    SDL_FRect to = {x + static_cast<float>(left - wanted.left),
                    y + static_cast<float>(top - wanted.top), static_cast<float>(from.w),
                    static_cast<float>(from.h)};
    SDL_Texture* t = sdlTexture->GetSdlTexture();
    // Tint and blend mode stay with the texture, so they are set anew for each draw. The colour is
    // ARGB: 0x80FF0000 keeps the red alone, at about half opacity.
    bool ok =
        SDL_SetTextureColorMod(t, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF) == 0 &&
        SDL_SetTextureAlphaMod(t, (color >> 24) & 0xFF) == 0 &&
        SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE) == 0 &&
        SDL_RenderCopyF(device->GetRenderer(), t, &from, &to) == 0;
    return ok ? RESULT_OK : ERROR_FAILED;
}
