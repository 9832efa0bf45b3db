/*
 * Opens the audio output and makes the buffers that play on it. Create starts SDL audio, then the
 * mixer, and keeps the format the mixer reports, which buffers convert their samples to. Channel
 * numbers are handed out from a list shared by the whole process: a secondary buffer takes one
 * when created and gives it back when destroyed. Each buffer holds a reference to its device, so
 * the mixer stays open as long as a buffer needs it.
 */
#include "platform/sdl/SdlSoundDevice.h"

#include <SDL_mixer.h>

#include <vector>

#include "platform/SoundBuffer.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlSoundBuffer.h"

namespace {

// Sample frames mixed at a time: 1024 at 44100 Hz is about 23 ms, which bounds how promptly a
// sound starts.
constexpr int kChunkSamples = 1024;
constexpr uint32_t kLevelNormal = 1;
constexpr uint32_t kLevelWritePrimary = 4;
// The largest buffer a sound may have; larger is a broken header.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// The mixer is one per process, and so are its channels.
std::vector<bool>& UsedChannels() {
    static std::vector<bool> used;
    return used;
}

Result CheckFormat(const WaveFormat& format) {
    if (format.formatTag != WAVE_FORMAT_PCM || format.channels == 0 || format.samplesPerSec == 0 ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        return ERROR_BAD_FORMAT;
    }
    return RESULT_OK;
}

}  // namespace

Result cSdlSoundDevice::Create(cSoundDevice** sound) {
    if (!sound) {
        return ERROR_INVALID_ARGUMENT;
    }
    *sound = nullptr;
    // Audio on its own: a failed start leaves video running.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportSdlError("Starting audio");
        return ERROR_NO_AUDIO_DEVICE;
    }
    if (Mix_OpenAudio(kSoundOutputRate, AUDIO_S16SYS, kSoundOutputChannels, kChunkSamples) != 0) {
        ReportSdlError("Opening the mixer");
        // Undoes the start above, since no device will exist whose destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return ERROR_NO_AUDIO_DEVICE;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The output may differ from what was asked for, so the real values are kept.
    Mix_QuerySpec(&rate, &format, &channels);
    *sound = new cSdlSoundDevice(rate, format, channels);
    return RESULT_OK;
}

cSdlSoundDevice::cSdlSoundDevice(int rate, SDL_AudioFormat format, int channels)
    : rate(rate), format(format), channels(channels) {}

// Closes in the reverse order of Create.
cSdlSoundDevice::~cSdlSoundDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result cSdlSoundDevice::SetCooperativeLevel(cWindow* window, uint32_t level) {
    // Every level plays the same here; the window only has to be there.
    if (!window || level < kLevelNormal || level > kLevelWritePrimary) {
        return ERROR_INVALID_ARGUMENT;
    }
    return RESULT_OK;
}

Result cSdlSoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc, cSoundBuffer** buffer) {
    if (!buffer) {
        return ERROR_INVALID_ARGUMENT;
    }
    *buffer = nullptr;
    if (desc.flags & SOUND_BUFFER_PRIMARY) {
        // The primary buffer has no samples of its own, so a size or a format is refused; its
        // format comes later through SetFormat.
        if (desc.bufferBytes != 0 || desc.format) {
            return ERROR_INVALID_ARGUMENT;
        }
        *buffer = new cSdlSoundBuffer(this, desc.flags);
        return RESULT_OK;
    }
    if (!desc.format || desc.bufferBytes == 0 || desc.bufferBytes > kMaxBufferBytes) {
        return ERROR_INVALID_ARGUMENT;
    }
    // Must come before the buffer is made, whose frame arithmetic divides by a size computed from
    // these fields.
    if (Result r = CheckFormat(*desc.format); Failed(r)) {
        return r;
    }
    return cSdlSoundBuffer::Create(this, desc, buffer);
}

// Takes the lowest free number. With 0 and 2 in use it gives 1; with 0, 1 and 2 in use it gives 3
// and the list grows.
int cSdlSoundDevice::TakeChannel() {
    std::vector<bool>& used = UsedChannels();
    size_t channel = 0;
    while (channel < used.size() && used[channel]) {
        ++channel;
    }
    int wanted = static_cast<int>(channel) + 1;
    // Playing on a channel beyond those allocated plays nothing and says nothing.
    if (Mix_AllocateChannels(-1) < wanted && Mix_AllocateChannels(wanted) < wanted) {
        return -1;
    }
    if (channel == used.size()) {
        used.push_back(true);
    } else {
        used[channel] = true;
    }
    return static_cast<int>(channel);
}

// The caller halts the channel first, as the next TakeChannel may hand it out at once.
void cSdlSoundDevice::GiveBackChannel(int channel) {
    std::vector<bool>& used = UsedChannels();
    if (channel >= 0 && static_cast<size_t>(channel) < used.size()) {
        used[channel] = false;
    }
}
