/*
 * Declares a sprite that draws through a video device it keeps a reference to.
 */
#pragma once

#include "platform/Sprite.h"

class cSdlVideoDevice;

class cSdlSprite : public cSprite {
public:
    explicit cSdlSprite(cSdlVideoDevice* device);

    Result Begin(uint32_t flags) override;
    Result Draw(cTexture* texture, const Rect* source, float x, float y, uint32_t color) override;
    Result End() override;

protected:
    ~cSdlSprite() override;

private:
    cSdlVideoDevice* device;
    bool drawing = false;
    /* Chosen in Begin, used by Draw. */
    bool blend = false;
};
