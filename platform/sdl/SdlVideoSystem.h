#pragma once

#include "platform/VideoSystem.h"

// Holds SDL's video subsystem started for as long as it lives.
class cSdlVideoSystem : public cVideoSystem {
public:
    // Null when the video subsystem cannot start.
    static cSdlVideoSystem* Create();

    Result CreateDevice(cWindow* focusWindow, const PresentParams& params,
                        cVideoDevice** device) override;

protected:
    ~cSdlVideoSystem() override;

private:
    cSdlVideoSystem() = default;
};
