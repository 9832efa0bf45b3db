#pragma once

#include <cstdint>

#include "platform/Result.h"
#include "platform/Unknown.h"

// PCM format of a sound buffer.
struct WaveFormat {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Buffer description flags.
constexpr uint32_t SOUND_BUFFER_PRIMARY = 0x01;
constexpr uint32_t SOUND_BUFFER_CTRLVOLUME = 0x80;

struct SoundBufferDesc {
    uint32_t size;  // 36, the size of the original record
    uint32_t flags;
    uint32_t bufferBytes;  // 0 for the primary buffer
    uint32_t reserved;
    const WaveFormat* format;  // null for the primary buffer
};

// Play flags and status bits.
constexpr uint32_t SOUND_PLAY_LOOPING = 0x01;
constexpr uint32_t SOUND_STATUS_PLAYING = 0x01;
constexpr uint32_t SOUND_STATUS_LOOPING = 0x04;

// Volumes are in hundredths of a decibel, 0 being full volume.
constexpr int32_t SOUND_VOLUME_MAX = 0;
constexpr int32_t SOUND_VOLUME_MIN = -10000;

// A sound buffer: the primary buffer (its format is the output's) or a
// secondary buffer holding one sound, which plays on a channel of its own.
class cSoundBuffer : public cUnknown {
public:
    // The buffer's second interface: the same buffer with one more reference.
    virtual Result QueryBuffer8(cSoundBuffer** buffer8) = 0;
    // Primary buffer only.
    virtual Result SetFormat(const WaveFormat& format) = 0;

    // One region from offset for bytes; the written samples take effect at
    // Unlock.
    virtual Result Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) = 0;
    virtual Result Unlock(void* region, uint32_t regionBytes) = 0;

    virtual Result SetCurrentPosition(uint32_t position) = 0;
    virtual Result SetVolume(int32_t volume) = 0;
    // Plays from the current position, once or looped until stopped.
    virtual Result Play(uint32_t flags) = 0;
    // Stops; the position stays where it stopped.
    virtual Result Stop() = 0;
    virtual Result GetStatus(uint32_t* status) = 0;
};
