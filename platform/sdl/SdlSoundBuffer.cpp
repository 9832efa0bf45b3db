/*
 * Plays one sound on one mixer channel, or stands for the primary buffer, which has no samples and
 * controls the master volume. A caller writes samples between Lock and Unlock; Unlock runs
 * Convert, which fills converted, and Play hands the mixer a chunk pointing straight into that
 * vector. The channel must therefore be halted before converted changes or goes away. Positions
 * are byte offsets into samples, in the buffer's own format, and during playback they are
 * estimated from the clock.
 */
#include "platform/sdl/SdlSoundBuffer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/sdl/SdlSoundDevice.h"

namespace {

SDL_AudioFormat SampleFormat(const WaveFormat& format) {
    // 8-bit PCM is unsigned, 16-bit signed little-endian.
    return format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// SDL answers 0 when the formats already match and 1 when there is work to do, so both count as
// success; a negative result means it can't convert.
bool BuildConversion(SDL_AudioCVT* cvt, const WaveFormat& format, const cSdlSoundDevice* device) {
    return SDL_BuildAudioCVT(cvt, SampleFormat(format), static_cast<Uint8>(format.channels),
                             static_cast<int>(format.samplesPerSec), device->GetFormat(),
                             static_cast<Uint8>(device->GetChannels()), device->GetRate()) >= 0;
}

}  // namespace

// Both ends of the range are exact, and between them 2000 units are a factor of ten in amplitude.
// For example, -600 gives 10^-0.3, about 0.501, and 0.501 * 128 rounds to 64.
int cSdlSoundBuffer::MixVolume(int32_t volume) {
    if (volume <= SOUND_VOLUME_MIN) {
        return 0;
    }
    if (volume >= SOUND_VOLUME_MAX) {
        return MIX_MAX_VOLUME;
    }
    double gain = std::pow(10.0, volume / 2000.0);
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

Result cSdlSoundBuffer::Create(cSdlSoundDevice* device, const SoundBufferDesc& desc,
                               cSoundBuffer** buffer) {
    SDL_AudioCVT cvt;
    // SDL takes the channel count as a Uint8: without the limit 257 channels would pass as 1.
    // Trying the conversion here refuses a bad format before a channel is taken.
    if (desc.format->channels > 0xFF || !BuildConversion(&cvt, *desc.format, device)) {
        return ERROR_BAD_FORMAT;
    }
    int channel = cSdlSoundDevice::TakeChannel();
    if (channel < 0) {
        return ERROR_OUT_OF_MEMORY;
    }
    auto* made = new cSdlSoundBuffer(device, desc.flags, *desc.format, channel);
    try {
        // Silence is the middle of the range: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit
        // ones.
        made->samples.assign(desc.bufferBytes, SampleFormat(*desc.format) == AUDIO_U8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
        // From here on the buffer owns the channel, so releasing it gives back both the channel
        // and the device reference.
        made->Release();
        return ERROR_OUT_OF_MEMORY;
    }
    *buffer = made;
    return RESULT_OK;
}

cSdlSoundBuffer::cSdlSoundBuffer(cSdlSoundDevice* device, uint32_t flags)
    : device(device), flags(flags), primary(true) {
    device->AddRef();
}

cSdlSoundBuffer::cSdlSoundBuffer(cSdlSoundDevice* device, uint32_t flags, const WaveFormat& format,
                                 int channel)
    : device(device), flags(flags), primary(false), format(format), channel(channel) {
    device->AddRef();
    // A channel keeps the volume its last user set, and this one may have been used before.
    Mix_Volume(channel, MIX_MAX_VOLUME);
}

// The order matters: the channel stops while the samples it reads still exist, is then free for
// another buffer, and the device goes last because its release may close the mixer. The master
// volume outlives the primary buffer, so a changed one is put back to full.
cSdlSoundBuffer::~cSdlSoundBuffer() {
    if (primary) {
        if (volume != SOUND_VOLUME_MAX) {
            Mix_MasterVolume(MIX_MAX_VOLUME);
        }
    } else {
        Mix_HaltChannel(channel);
        cSdlSoundDevice::GiveBackChannel(channel);
    }
    device->Release();
}

Result cSdlSoundBuffer::QueryBuffer8(cSoundBuffer** buffer8) {
    if (!buffer8) {
        return ERROR_INVALID_ARGUMENT;
    }
    AddRef();
    *buffer8 = this;
    return RESULT_OK;
}

Result cSdlSoundBuffer::SetFormat(const WaveFormat& wanted) {
    if (!primary) {
        return ERROR_INVALID_CALL;
    }
    // The mixer was opened in this format; the buffers are converted to it.
    if (wanted.formatTag != WAVE_FORMAT_PCM || wanted.channels != kSoundOutputChannels ||
        wanted.samplesPerSec != kSoundOutputRate || wanted.bitsPerSample != kSoundOutputBits) {
        return ERROR_BAD_FORMAT;
    }
    format = wanted;
    return RESULT_OK;
}

// Bytes in one frame, a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4. CheckFormat
// lets no secondary buffer through with zero here, which the remainders below rely on.
uint32_t cSdlSoundBuffer::BlockBytes() const {
    return format.bitsPerSample / 8 * format.channels;
}

// One region can be locked at a time, and it must lie within the buffer, without wrapping to the
// start. The pointer stays good because samples keeps its size after Create.
Result cSdlSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** region,
                             uint32_t* regionBytes) {
    if (primary) {
        return ERROR_NOT_SUPPORTED;
    }
    if (!region || !regionBytes) {
        return ERROR_INVALID_ARGUMENT;
    }
    *region = nullptr;
    *regionBytes = 0;
    if (locked) {
        return ERROR_INVALID_CALL;
    }
    // With offset known to be below the size, the subtraction can't wrap. In 1000 bytes, offset
    // 900 leaves room for 100.
    if (bytes == 0 || offset >= samples.size() || bytes > samples.size() - offset) {
        return ERROR_INVALID_ARGUMENT;
    }
    locked = true;
    lockOffset = offset;
    lockBytes = bytes;
    *region = samples.data() + offset;
    *regionBytes = bytes;
    return RESULT_OK;
}

// The caller may report fewer bytes than it locked, but the whole buffer is converted anyway.
// Wrong arguments leave the lock in place; a failed conversion doesn't.
Result cSdlSoundBuffer::Unlock(void* region, uint32_t regionBytes) {
    if (primary) {
        return ERROR_NOT_SUPPORTED;
    }
    if (!locked) {
        return ERROR_INVALID_CALL;
    }
    if (region != samples.data() + lockOffset || regionBytes > lockBytes) {
        return ERROR_INVALID_ARGUMENT;
    }
    locked = false;
    return Convert();
}

Result cSdlSoundBuffer::Convert() {
    // The mixer may be reading the old samples.
    Mix_HaltChannel(channel);
    started = false;
    // Cleared first, so that after a failure below Play tries the conversion again instead of
    // playing old samples.
    convertedValid = false;
    SDL_AudioCVT cvt;
    if (!BuildConversion(&cvt, format, device)) {
        return ERROR_BAD_FORMAT;
    }
    // Whole frames only.
    size_t length = samples.size() - samples.size() % BlockBytes();
    // SDL converts in place, so the buffer needs len_mult times the source length, and SDL counts
    // that length in an int.
    if (length * static_cast<size_t>(cvt.len_mult) > static_cast<size_t>(SDL_MAX_SINT32)) {
        return ERROR_OUT_OF_MEMORY;  // more than SDL converts at once
    }
    std::vector<uint8_t> out;
    try {
        out.resize(length * static_cast<size_t>(cvt.len_mult));
    } catch (const std::bad_alloc&) {
        return ERROR_OUT_OF_MEMORY;
    }
    // Less than one frame leaves nothing to copy, and an empty vector's data()
    // may be null, which memcpy must not get even for no bytes.
    if (length > 0) {
        std::memcpy(out.data(), samples.data(), length);
    }
    size_t convertedLength = length;
    if (cvt.needed && length > 0) {
        cvt.buf = out.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return ERROR_FAILED;
        }
        convertedLength = static_cast<size_t>(cvt.len_cvt);
    }
    out.resize(convertedLength);
    // Only a finished conversion replaces the old samples.
    converted.swap(out);
    convertedValid = true;
    return RESULT_OK;
}

bool cSdlSoundBuffer::IsPlaying() const {
    // The primary buffer is never started, so its channel of -1, which would ask about all
    // channels, doesn't reach Mix_Playing.
    return started && Mix_Playing(channel);
}

uint32_t cSdlSoundBuffer::PlayedPosition() const {
    uint64_t size = samples.size();
    uint64_t bytesPerSecond = static_cast<uint64_t>(format.samplesPerSec) * BlockBytes();
    // At 22050 Hz, 16-bit mono, a second is 44100 bytes, so 500 ms after a start at 0 the estimate
    // is 22050. The result is rounded down to a whole frame.
    uint64_t played = (SDL_GetTicks64() - playStartTicks) * bytesPerSecond / 1000;
    uint64_t at = playStartPosition + played;
    if (looping) {
        at %= size;
    } else if (at >= size) {
        at = 0;
    }
    return static_cast<uint32_t>(at - at % BlockBytes());
}

// The mixer isn't asked to report the end of a sound; Stop and GetStatus find it by polling.
void cSdlSoundBuffer::NoteEnd() {
    if (started && !Mix_Playing(channel)) {
        started = false;
        position = 0;
    }
}

Result cSdlSoundBuffer::SetCurrentPosition(uint32_t newPosition) {
    if (primary) {
        return ERROR_NOT_SUPPORTED;
    }
    if (newPosition >= samples.size()) {
        return ERROR_INVALID_ARGUMENT;
    }
    bool wasPlaying = IsPlaying();
    started = false;
    // Rounded down to a whole frame, so that playback can't start between the bytes of a sample:
    // with 4-byte frames, 1003 becomes 1000.
    position = newPosition - newPosition % BlockBytes();
    // A playing sound goes on from there.
    return wasPlaying ? Play(looping ? SOUND_PLAY_LOOPING : 0) : RESULT_OK;
}

Result cSdlSoundBuffer::SetVolume(int32_t newVolume) {
    if (!(flags & SOUND_BUFFER_CTRLVOLUME)) {
        return ERROR_INVALID_CALL;
    }
    if (newVolume < SOUND_VOLUME_MIN || newVolume > SOUND_VOLUME_MAX) {
        return ERROR_INVALID_ARGUMENT;
    }
    volume = newVolume;
    if (primary) {
        // The primary buffer's volume scales every channel, on top of each one's own.
        Mix_MasterVolume(MixVolume(volume));
    } else {
        Mix_Volume(channel, MixVolume(volume));
    }
    return RESULT_OK;
}

Result cSdlSoundBuffer::Play(uint32_t playFlags) {
    if (primary) {
        return ERROR_NOT_SUPPORTED;
    }
    if (!convertedValid) {
        if (Result r = Convert(); Failed(r)) {
            return r;
        }
    }
    // Playing again restarts: the channel is this sound's alone.
    Mix_HaltChannel(channel);
    started = false;
    if (converted.empty()) {
        return RESULT_OK;  // less than one sample: nothing to hear
    }
    // Now a frame in the mixer's format, which may differ from BlockBytes.
    size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(device->GetFormat()) / 8) *
                   static_cast<size_t>(device->GetChannels());
    // The same place in the converted samples, by proportion: 11025 of 22050 bytes becomes 88200
    // of 176400. The product is taken in 64 bits because it can exceed 32.
    size_t offset =
        static_cast<size_t>(static_cast<uint64_t>(position) * converted.size() / samples.size());
    offset -= offset % frame;
    if (offset >= converted.size()) {
        offset = 0;
    }
    bool loop = (playFlags & SOUND_PLAY_LOOPING) != 0;
    // The chunk borrows its memory from converted; 0 marks it as not the mixer's to free.
    chunk.allocated = 0;
    chunk.abuf = converted.data() + offset;
    chunk.alen = static_cast<Uint32>(converted.size() - offset);
    chunk.volume = MIX_MAX_VOLUME;
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, &chunk, loop ? -1 : 0) < 0) {
        return ERROR_FAILED;
    }
    // Set after the mixer has accepted the sound, so a failed Play leaves it stopped. The clock
    // and position noted here are what PlayedPosition counts from.
    started = true;
    looping = loop;
    playStartTicks = SDL_GetTicks64();
    playStartPosition = position;
    return RESULT_OK;
}

Result cSdlSoundBuffer::Stop() {
    if (primary) {
        return ERROR_NOT_SUPPORTED;
    }
    if (IsPlaying()) {
        // The position has to be read before the halt; a later Play resumes there.
        position = PlayedPosition();
        Mix_HaltChannel(channel);
        started = false;
    } else {
        NoteEnd();
    }
    return RESULT_OK;
}

Result cSdlSoundBuffer::GetStatus(uint32_t* status) {
    if (!status) {
        return ERROR_INVALID_ARGUMENT;
    }
    *status = 0;
    if (primary) {
        return RESULT_OK;
    }
    NoteEnd();
    if (IsPlaying()) {
        *status = SOUND_STATUS_PLAYING | (looping ? SOUND_STATUS_LOOPING : 0);
    }
    return RESULT_OK;
}
