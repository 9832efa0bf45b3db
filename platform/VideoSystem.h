#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

class cVideoDevice;
class cWindow;

enum PixelFormat : int32_t {
    PIXEL_UNKNOWN = 0,
    PIXEL_X8R8G8B8 = 22,
};

enum PresentInterval : int32_t {
    PRESENT_INTERVAL_DEFAULT = 0,  // wait for the vertical retrace where the driver offers it
    PRESENT_INTERVAL_IMMEDIATE = 1,
};

struct PresentParams {
    int backBufferWidth;
    int backBufferHeight;
    PixelFormat backBufferFormat;
    bool windowed;  // false: the picture fills the whole screen
    PresentInterval presentInterval;
};

// The video system, from which the device is made.
class cVideoSystem : public cUnknown {
public:
    virtual Result CreateDevice(cWindow* focusWindow, const PresentParams& params,
                                cVideoDevice** device) = 0;
};
