#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

class cSoundBuffer;
class cWindow;
struct SoundBufferDesc;

constexpr uint32_t SOUND_COOP_PRIORITY = 2;

// The sound output device, from which the buffers are made.
class cSoundDevice : public cUnknown {
public:
    virtual Result SetCooperativeLevel(cWindow* window, uint32_t level) = 0;
    virtual Result CreateSoundBuffer(const SoundBufferDesc& desc, cSoundBuffer** buffer) = 0;
};
