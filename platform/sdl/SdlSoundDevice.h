#pragma once

#include <SDL.h>

#include "platform/SoundDevice.h"

// The output format, which the primary buffer is set to.
constexpr int kSoundOutputRate = 44100;
constexpr int kSoundOutputChannels = 2;
constexpr int kSoundOutputBits = 16;

// SDL_mixer opened at 44100 Hz, 16-bit stereo; every secondary buffer plays
// on a mixer channel of its own.
class cSdlSoundDevice : public cSoundDevice {
public:
    // ERROR_NO_AUDIO_DEVICE (and no device) when no output can be opened.
    static Result Create(cSoundDevice** sound);

    Result SetCooperativeLevel(cWindow* window, uint32_t level) override;
    Result CreateSoundBuffer(const SoundBufferDesc& desc, cSoundBuffer** buffer) override;

    // The format the mixer plays, which every buffer is converted to.
    int GetRate() const { return rate; }
    SDL_AudioFormat GetFormat() const { return format; }
    int GetChannels() const { return channels; }

    // A mixer channel that no other buffer uses; -1 when none can be had.
    static int TakeChannel();
    static void GiveBackChannel(int channel);

protected:
    ~cSdlSoundDevice() override;

private:
    cSdlSoundDevice(int rate, SDL_AudioFormat format, int channels);

    int rate;
    SDL_AudioFormat format;
    int channels;
};
