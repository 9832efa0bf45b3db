#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

class cSprite;
class cTexture;

enum RenderState : int32_t {
    RENDERSTATE_LIGHTING = 137,
};

struct Viewport {
    int x;
    int y;
    int width;
    int height;
    float minZ;
    float maxZ;
};

// The device that draws the 640 x 480 picture and shows it in the window
// (scaled to its client area) or on the whole screen.
class cVideoDevice : public cUnknown {
public:
    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;

    // The whole picture becomes the ARGB colour.
    virtual Result Clear(uint32_t color) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Shows the whole picture.
    virtual Result Present() = 0;

    virtual Result CreateSprite(cSprite** sprite) = 0;

    // Loads a PNG file at its own size with its own alpha (opaque where the
    // file has none). A colorKey other than 0 names one ARGB value: exactly
    // the pixels of that value become transparent black (0x00000000).
    virtual Result CreateTextureFromFile(const char* file, uint32_t colorKey,
                                         cTexture** texture) = 0;

    // Copies the picture as drawn so far (640 x 480 ARGB values, row by row)
    // into pixels; for tests and screenshots.
    virtual Result ReadPicture(uint32_t* pixels) = 0;
};
