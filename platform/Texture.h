#pragma once

#include "platform/Unknown.h"

// An image loaded into the video device, at the file's own size.
class cTexture : public cUnknown {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};
