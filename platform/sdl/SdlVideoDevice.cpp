/*
 * Runs 2D drawing for one window. Everything is drawn into a texture of fixed size, the picture,
 * and Present copies that to the window, scaled by the renderer's logical size. The renderer's
 * target and viewport are shared state: UseTarget points them at the picture, and methods that
 * change them, such as Present and ReadPicture, call it again before returning. Sprites rely on
 * this and draw with the same renderer.
 */
#include "platform/sdl/SdlVideoDevice.h"

#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlSprite.h"
#include "platform/sdl/SdlTexture.h"
#include "platform/sdl/SdlVideoSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// Falls back to software drawing when no accelerated renderer can be had. Both must support target
// textures, as the picture is one.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | flags);
    }
    return renderer;
}

}  // namespace

Result cSdlVideoDevice::Create(cSdlVideoSystem* system, cSdlWindow* window,
                               const PresentParams& params, cVideoDevice** device) {
    // The parameters are checked before the window is touched, so a refused request leaves it as
    // it was.
    if (params.backBufferWidth != kPictureWidth || params.backBufferHeight != kPictureHeight) {
        return ERROR_NOT_SUPPORTED;
    }
    if (params.backBufferFormat != PIXEL_X8R8G8B8 && params.backBufferFormat != PIXEL_UNKNOWN) {
        return ERROR_BAD_FORMAT;
    }
    if (params.presentInterval != PRESENT_INTERVAL_DEFAULT &&
        params.presentInterval != PRESENT_INTERVAL_IMMEDIATE) {
        return ERROR_INVALID_ARGUMENT;
    }
    SDL_Window* sdlWindow = window->GetSdlWindow();
    if (SDL_GetRenderer(sdlWindow)) {
        return ERROR_INVALID_CALL;  // one device per window
    }
    if (!params.windowed) {
        // Full screen on the desktop is a window manager's doing; without one
        // the window keeps its size, so cover the display first.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdlWindow), &display) == 0) {
            SDL_SetWindowPosition(sdlWindow, display.x, display.y);
            SDL_SetWindowSize(sdlWindow, display.w, display.h);
        }
        if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP)) {
            ReportSdlError("Going full screen");
            return ERROR_NO_DISPLAY;
        }
    }
    // The popup window waits hidden for its device.
    SDL_ShowWindow(sdlWindow);

    // Mouse motion then arrives in picture pixels, also in relative mode.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "1");
    SDL_Renderer* renderer =
        MakeRenderer(sdlWindow, params.presentInterval == PRESENT_INTERVAL_DEFAULT);
    SDL_Texture* picture = nullptr;
    // The logical size makes SDL scale and centre the picture in whatever size the window has.
    if (renderer && SDL_RenderSetLogicalSize(renderer, kPictureWidth, kPictureHeight) == 0) {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kPictureWidth, kPictureHeight);
    }
    // Reached when any of the three steps above fails; picture is null in each case. Full screen
    // is left again so that the caller gets a desktop back.
    if (!picture) {
        ReportSdlError("Creating the renderer");
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (!params.windowed) {
            SDL_SetWindowFullscreen(sdlWindow, 0);
        }
        return ERROR_NOT_AVAILABLE;
    }
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    // Present then copies the picture as it is, whatever alpha drawing has left in it.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);

    auto* made = new cSdlVideoDevice(system, renderer, picture);
    // A new target texture has undefined contents, so it starts out black.
    made->Clear(kOpaque);
    *device = made;
    return RESULT_OK;
}

cSdlVideoDevice::cSdlVideoDevice(cSdlVideoSystem* system, SDL_Renderer* renderer,
                                 SDL_Texture* picture)
    : system(system), renderer(renderer), picture(picture) {
    system->AddRef();
}

// The picture belongs to the renderer and has to go first.
cSdlVideoDevice::~cSdlVideoDevice() {
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    system->Release();
}

// The target comes before the viewport, because SDL applies a viewport to the current target.
bool cSdlVideoDevice::UseTarget() {
    // Setting the target resets the viewport, and SDL sets it itself when the
    // window changes size.
    return SDL_SetRenderTarget(renderer, picture) == 0 &&
           SDL_RenderSetViewport(renderer, &viewport) == 0;
}

Result cSdlVideoDevice::SetRenderState(RenderState state, uint32_t) {
    // Nothing is lit in 2D: the only state there is holds already.
    return state == RENDERSTATE_LIGHTING ? RESULT_OK : ERROR_INVALID_ARGUMENT;
}

Result cSdlVideoDevice::SetViewport(const Viewport& v) {
    // Comparing with what is left beside x avoids an overflow in x + width: at x = 600 the width
    // may be at most 40. The depth test is a negated "all hold", so a NaN is refused as well. The
    // depths are checked but not kept.
    if (v.x < 0 || v.y < 0 || v.width <= 0 || v.height <= 0 || v.width > kPictureWidth - v.x ||
        v.height > kPictureHeight - v.y ||
        !(v.minZ >= 0.0f && v.minZ <= v.maxZ && v.maxZ <= 1.0f)) {
        return ERROR_INVALID_ARGUMENT;
    }
    viewport = {v.x, v.y, v.width, v.height};
    return UseTarget() ? RESULT_OK : ERROR_FAILED;
}

// SDL clears the whole target, not just the viewport, and the alpha in color is ignored.
Result cSdlVideoDevice::Clear(uint32_t color) {
    // The picture has no alpha of its own: it is always opaque.
    if (!UseTarget() || SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE) ||
        SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                               0xFF) ||
        SDL_RenderClear(renderer)) {
        return ERROR_FAILED;
    }
    return RESULT_OK;
}

// inScene only enforces that BeginScene and EndScene alternate; the other methods here don't ask
// for it.
Result cSdlVideoDevice::BeginScene() {
    if (inScene) {
        return ERROR_INVALID_CALL;
    }
    inScene = true;
    return UseTarget() ? RESULT_OK : ERROR_FAILED;
}

Result cSdlVideoDevice::EndScene() {
    if (!inScene) {
        return ERROR_INVALID_CALL;
    }
    inScene = false;
    return RESULT_OK;
}

Result cSdlVideoDevice::Present() {
    // Black bars where the window's shape differs from the picture's.
    bool ok = SDL_SetRenderTarget(renderer, nullptr) == 0 &&
              SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF) == 0 &&
              SDL_RenderClear(renderer) == 0 &&
              SDL_RenderCopy(renderer, picture, nullptr, nullptr) == 0;
    // A frame that could not be composed in full isn't shown.
    if (ok) {
        SDL_RenderPresent(renderer);
    }
    // UseTarget stands first so that it runs even after a failure; otherwise later drawing would
    // go to the window instead of the picture.
    ok = UseTarget() && ok;
    return ok ? RESULT_OK : ERROR_FAILED;
}

Result cSdlVideoDevice::CreateSprite(cSprite** sprite) {
    if (!sprite) {
        return ERROR_INVALID_ARGUMENT;
    }
    *sprite = new cSdlSprite(this);
    return RESULT_OK;
}

Result cSdlVideoDevice::CreateTextureFromFile(const char* file, uint32_t colorKey,
                                              cTexture** texture) {
    return cSdlTexture::Load(this, file, colorKey, texture);
}

// The caller supplies room for 640 * 480 = 307200 pixels, written row by row from the top without
// padding.
Result cSdlVideoDevice::ReadPicture(uint32_t* pixels) {
    if (!pixels) {
        return ERROR_INVALID_ARGUMENT;
    }
    // SDL reads within the viewport: widen it to the whole picture meanwhile.
    bool ok = SDL_SetRenderTarget(renderer, picture) == 0 &&
              SDL_RenderSetViewport(renderer, nullptr) == 0 &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                   kPictureWidth * static_cast<int>(sizeof(uint32_t))) == 0;
    // Restores the caller's viewport, also when reading failed.
    ok = UseTarget() && ok;
    if (!ok) {
        return ERROR_FAILED;
    }
    // Sprites drawn without blending copy their alpha into the picture, so it is forced to opaque
    // here.
    for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
        pixels[i] |= kOpaque;
    }
    return RESULT_OK;
}
