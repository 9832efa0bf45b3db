#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "platform/SoundBuffer.h"

class cSdlSoundDevice;

// The primary buffer (only its format can be set), or one sound on a mixer
// channel of its own, so that playing it again restarts it. The samples are
// written in the buffer's own format and converted to the mixer's at Unlock.
class cSdlSoundBuffer : public cSoundBuffer {
public:
    // A secondary buffer of desc.bufferBytes bytes of silence in *desc.format.
    static Result Create(cSdlSoundDevice* device, const SoundBufferDesc& desc,
                         cSoundBuffer** buffer);
    // The primary buffer.
    cSdlSoundBuffer(cSdlSoundDevice* device, uint32_t flags);

    // A volume in hundredths of a decibel as a mixer volume (0..128).
    static int MixVolume(int32_t volume);

    Result QueryBuffer8(cSoundBuffer** buffer8) override;
    Result SetFormat(const WaveFormat& format) override;
    Result Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) override;
    Result Unlock(void* region, uint32_t regionBytes) override;
    Result SetCurrentPosition(uint32_t position) override;
    Result SetVolume(int32_t volume) override;
    Result Play(uint32_t flags) override;
    Result Stop() override;
    Result GetStatus(uint32_t* status) override;

    // The mixer channel (-1 for the primary buffer).
    int GetChannel() const { return channel; }
    // The samples in the mixer's format.
    const std::vector<uint8_t>& GetConverted() const { return converted; }

protected:
    ~cSdlSoundBuffer() override;

private:
    cSdlSoundBuffer(cSdlSoundDevice* device, uint32_t flags, const WaveFormat& format, int channel);

    uint32_t BlockBytes() const;
    Result Convert();
    bool IsPlaying() const;
    // Where the sound has got to since Play, as near as the clock tells.
    uint32_t PlayedPosition() const;
    // A one-shot sound that ended by itself starts again from the beginning.
    void NoteEnd();

    cSdlSoundDevice* device;
    uint32_t flags;
    bool primary;
    WaveFormat format = {};
    int channel = -1;
    std::vector<uint8_t> samples;
    std::vector<uint8_t> converted;
    bool convertedValid = false;
    Mix_Chunk chunk = {};
    bool locked = false;
    uint32_t lockOffset = 0;
    uint32_t lockBytes = 0;
    uint32_t position = 0;
    int32_t volume = SOUND_VOLUME_MAX;
    bool started = false;
    bool looping = false;
    Uint64 playStartTicks = 0;
    uint32_t playStartPosition = 0;
};
