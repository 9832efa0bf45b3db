#pragma once

#include <cstdint>

#include "platform/Rect.h"
#include "platform/Result.h"
#include "platform/Unknown.h"

class cTexture;

// Sprite batch flags.
constexpr uint32_t SPRITE_ALPHABLEND = 0x10;
// The draw colour that leaves the image unchanged.
constexpr uint32_t SPRITE_OPAQUE = 0xFFFFFFFF;

// Draws textured rectangles into the picture, between Begin and End.
class cSprite : public cUnknown {
public:
    virtual Result Begin(uint32_t flags) = 0;

    // Copies the source rectangle of the texture (the whole texture when
    // source is null) unscaled, its top-left corner at (x, y) in picture
    // pixels. Each texel channel is multiplied by the matching channel of the
    // ARGB colour divided by 255, and the result is blended by its alpha over
    // the picture: picture = source * alpha + picture * (1 - alpha). What falls
    // outside the picture is cut off; an empty rectangle or a null texture
    // draws nothing. Draws land in call order.
    virtual Result Draw(cTexture* texture, const Rect* source, float x, float y,
                        uint32_t color) = 0;

    virtual Result End() = 0;
};
