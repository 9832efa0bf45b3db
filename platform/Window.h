#pragma once

#include "platform/Unknown.h"

// The game window, made by cPlatform::CreateMainWindow. It lives as long as
// the process: the program never destroys it.
class cWindow {
public:
    virtual ~cWindow() = default;
};

// An icon loaded from a file, or the stock application icon.
class cIcon {
public:
    virtual ~cIcon() = default;
};
