#pragma once

#include <SDL.h>

#include "platform/VideoDevice.h"
#include "platform/VideoSystem.h"

class cSdlVideoSystem;
class cSdlWindow;

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// Draws into a 640 x 480 target texture, which Present shows scaled to the
// window (nearest neighbour, letterboxed where the shapes differ).
class cSdlVideoDevice : public cVideoDevice {
public:
    static Result Create(cSdlVideoSystem* system, cSdlWindow* window, const PresentParams& params,
                         cVideoDevice** device);

    Result SetRenderState(RenderState state, uint32_t value) override;
    Result SetViewport(const Viewport& viewport) override;
    Result Clear(uint32_t color) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Present() override;
    Result CreateSprite(cSprite** sprite) override;
    Result CreateTextureFromFile(const char* file, uint32_t colorKey, cTexture** texture) override;
    Result ReadPicture(uint32_t* pixels) override;

    SDL_Renderer* GetRenderer() const { return renderer; }
    // Directs drawing into the picture, within the viewport; false when SDL
    // refuses.
    bool UseTarget();

protected:
    ~cSdlVideoDevice() override;

private:
    cSdlVideoDevice(cSdlVideoSystem* system, SDL_Renderer* renderer, SDL_Texture* picture);

    cSdlVideoSystem* system;
    SDL_Renderer* renderer;
    SDL_Texture* picture;
    SDL_Rect viewport = {0, 0, kPictureWidth, kPictureHeight};
    bool inScene = false;
};
