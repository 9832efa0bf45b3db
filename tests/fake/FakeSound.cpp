// The fake sound device and its buffers.

#include <cstring>

#include "tests/fake/FakeState.h"

namespace {

// Checks and records sound calls without playing anything. The device must be given a cooperative
// level before it makes buffers; each buffer made gets a record in the shared state and an object
// that writes to that record. Buffer methods go through Own, which runs the injected-failure check
// and the method's own checks, then logs the result both globally and in the buffer's record.
// Sample data travels from Lock through a staging copy to Unlock, which commits it to the record.
bool Playable(const WaveFormat& f) {
    if (f.formatTag != WAVE_FORMAT_PCM || f.channels < 1 || f.channels > 2 ||
        (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec < 100 ||
        f.samplesPerSec > 200000) {
        return false;
    }
    // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes per sample frame, so at 44100 Hz the byte
    // rate must be 176400.
    uint32_t align = f.channels * f.bitsPerSample / 8;
    return f.blockAlign == align && f.avgBytesPerSec == align * f.samplesPerSec;
}

std::string FormatText(const WaveFormat& f) {
    return "tag=" + std::to_string(f.formatTag) + " channels=" + std::to_string(f.channels) +
           " rate=" + std::to_string(f.samplesPerSec) + " avg=" + std::to_string(f.avgBytesPerSec) +
           " align=" + std::to_string(f.blockAlign) + " bits=" + std::to_string(f.bitsPerSample) +
           " extra=" + std::to_string(f.extraSize);
}

// The record belongs to the shared state, which the base class keeps alive, so the raw pointer to
// it stays valid for this object's whole life.
class cFakeSoundBuffer : public cFakeObject<cSoundBuffer> {
public:
    cFakeSoundBuffer(std::shared_ptr<cFakeState> shared, FakeSoundBufferRecord* record)
        : cFakeObject(std::move(shared), record->primary ? "PrimaryBuffer" : "Buffer",
                      "bytes=" + std::to_string(record->bytes)),
          record(record) {
        record->object = this;
    }
    ~cFakeSoundBuffer() override { record->object = nullptr; }

    Result QueryBuffer8(cSoundBuffer** buffer8) override {
        Result r = Own("QueryBuffer8", "",
                       [&] { return buffer8 != nullptr ? RESULT_OK : ERROR_INVALID_ARGUMENT; });
        // Hands out this same object with one more reference, so no second record or live entry
        // appears.
        HandOut(buffer8, r, [&] {
            AddRef();
            return this;
        });
        return r;
    }

    Result SetFormat(const WaveFormat& format) override {
        return Own("SetFormat", FormatText(format), [&] {
            // The level is read from the shared state, where the device's SetCooperativeLevel put
            // it. It is tested before the format, so a bad format at too low a level reports
            // ERROR_INVALID_CALL.
            if (!record->primary || state->soundCooperativeLevel < SOUND_COOP_PRIORITY) {
                return ERROR_INVALID_CALL;
            }
            if (!Playable(format)) {
                return ERROR_BAD_FORMAT;
            }
            record->format = format;
            record->formatSet = true;
            return RESULT_OK;
        });
    }

    Result Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) override {
        Result r = Own("Lock", std::to_string(offset) + ", " + std::to_string(bytes), [&] {
            if (record->primary || record->locked) {
                return ERROR_INVALID_CALL;
            }
            // The offset is tested first so that the subtraction cannot wrap, as offset + bytes
            // could. In a buffer of 100 bytes, offset 60 allows at most 40 bytes, and the range
            // never wraps round to the start.
            if (region == nullptr || regionBytes == nullptr || bytes == 0 ||
                offset >= record->bytes || bytes > record->bytes - offset) {
                return ERROR_INVALID_ARGUMENT;
            }
            return RESULT_OK;
        });
        // An injected failure ends here too, leaving the buffer unlocked and the caller's outputs
        // cleared.
        if (Failed(r)) {
            if (region != nullptr) {
                *region = nullptr;
            }
            if (regionBytes != nullptr) {
                *regionBytes = 0;
            }
            return r;
        }
        // Writes land in a copy and count only once unlocked.
        staging = record->data;
        lockOffset = offset;
        lockBytes = bytes;
        record->locked = true;
        *region = staging.data() + offset;
        *regionBytes = bytes;
        return r;
    }

    Result Unlock(void* region, uint32_t regionBytes) override {
        return Own("Unlock", std::to_string(regionBytes), [&] {
            if (!record->locked) {
                return ERROR_INVALID_CALL;
            }
            // The pointer must be the one Lock returned, but fewer bytes may be given back than
            // were locked. A refused Unlock leaves the buffer locked, so Play and another Lock
            // keep failing.
            if (region != staging.data() + lockOffset || regionBytes > lockBytes) {
                return ERROR_INVALID_ARGUMENT;
            }
            // Only regionBytes are committed: after locking 40 bytes at offset 60, an Unlock of 10
            // changes bytes 60 to 69 and the other staged writes are lost.
            std::memcpy(record->data.data() + lockOffset, region, regionBytes);
            record->locked = false;
            return RESULT_OK;
        });
    }

    Result SetCurrentPosition(uint32_t position) override {
        return Own("SetCurrentPosition", std::to_string(position), [&] {
            if (record->primary) {
                return ERROR_INVALID_CALL;
            }
            // The end itself is out of range: 99 is the last position in a buffer of 100 bytes.
            if (position >= record->bytes) {
                return ERROR_INVALID_ARGUMENT;
            }
            record->position = position;
            return RESULT_OK;
        });
    }

    Result SetVolume(int32_t volume) override {
        return Own("SetVolume", std::to_string(volume), [&] {
            if ((record->flags & SOUND_BUFFER_CTRLVOLUME) == 0) {
                return ERROR_INVALID_CALL;
            }
            if (volume < SOUND_VOLUME_MIN || volume > SOUND_VOLUME_MAX) {
                return ERROR_INVALID_ARGUMENT;
            }
            record->volume = volume;
            return RESULT_OK;
        });
    }

    Result Play(uint32_t flags) override {
        return Own("Play", FakeHex(flags, 2), [&] {
            if (record->primary || record->locked) {
                return ERROR_INVALID_CALL;
            }
            // The status is replaced, not merged, so playing a looping buffer again without the
            // flag ends its looping.
            record->status = SOUND_STATUS_PLAYING |
                             ((flags & SOUND_PLAY_LOOPING) != 0 ? SOUND_STATUS_LOOPING : 0);
            ++record->plays;
            return RESULT_OK;
        });
    }

    Result Stop() override {
        // Succeeds on a buffer that is already stopped, still counts the stop, and leaves the
        // position where it was.
        return Own("Stop", "", [&] {
            record->status = 0;
            ++record->stops;
            return RESULT_OK;
        });
    }

    Result GetStatus(uint32_t* status) override {
        return Own("GetStatus", "", [&] {
            if (status == nullptr) {
                return ERROR_INVALID_ARGUMENT;
            }
            *status = record->status;
            return RESULT_OK;
        });
    }

private:
    // A call of this buffer: into the fake's log and into the buffer's own.
    template <class Body>
    Result Own(const char* method, const std::string& args, Body body) {
        // Runs first so that injected failures, which skip the body, also reach the buffer's own
        // list.
        Result r = Call(method, args, body);
        std::string text = std::string(method) + "(" + args + ")";
        if (Failed(r)) {
            text += " -> " + std::to_string(r);
        }
        record->calls.push_back(text);
        return r;
    }

    FakeSoundBufferRecord* record;
    std::vector<uint8_t> staging;
    uint32_t lockOffset = 0;
    uint32_t lockBytes = 0;
};

class cFakeSoundDevice : public cFakeObject<cSoundDevice> {
public:
    explicit cFakeSoundDevice(std::shared_ptr<cFakeState> shared)
        : cFakeObject(std::move(shared), "Sound", "") {}

    Result SetCooperativeLevel(cWindow* window, uint32_t level) override {
        return Call("SetCooperativeLevel", state->WindowName(window) + ", " + std::to_string(level),
                    [&] {
                        // Level 0 is refused because a stored 0 means that no level has been set,
                        // which CreateSoundBuffer tests for.
                        if (!state->IsWindow(window) || level == 0) {
                            return ERROR_INVALID_ARGUMENT;
                        }
                        state->soundCooperativeLevel = level;
                        return RESULT_OK;
                    });
    }

    Result CreateSoundBuffer(const SoundBufferDesc& desc, cSoundBuffer** buffer) override {
        const bool primary = (desc.flags & SOUND_BUFFER_PRIMARY) != 0;
        std::string args = "size=" + std::to_string(desc.size) +
                           " flags=" + FakeHex(desc.flags, 2) +
                           " bytes=" + std::to_string(desc.bufferBytes) +
                           " reserved=" + std::to_string(desc.reserved);
        args += desc.format != nullptr ? ", " + FormatText(*desc.format) : ", no format";
        // The checks run in a fixed order, so a request with several faults reports the first. The
        // object is made only afterwards, so a failed call adds no record.
        Result r = Call("CreateSoundBuffer", args, [&] {
            if (buffer == nullptr || desc.size != 36 || desc.reserved != 0) {
                return ERROR_INVALID_ARGUMENT;
            }
            if (state->soundCooperativeLevel == 0) {
                return ERROR_INVALID_CALL;
            }
            if (primary) {
                return desc.bufferBytes == 0 && desc.format == nullptr ? RESULT_OK
                                                                       : ERROR_INVALID_ARGUMENT;
            }
            if (desc.format == nullptr || desc.bufferBytes == 0) {
                return ERROR_INVALID_ARGUMENT;
            }
            if (!Playable(*desc.format)) {
                return ERROR_BAD_FORMAT;
            }
            // A buffer of exactly the limit still passes.
            if (desc.bufferBytes > state->maxSoundBufferBytes) {
                return ERROR_OUT_OF_MEMORY;
            }
            return RESULT_OK;
        });
        HandOut(buffer, r, [&] {
            FakeSoundBufferRecord record{};
            record.primary = primary;
            record.flags = desc.flags;
            record.bytes = desc.bufferBytes;
            if (desc.format != nullptr) {
                record.format = *desc.format;
                // A secondary buffer has its format from the start; a primary one stays unset
                // until SetFormat succeeds.
                record.formatSet = true;
            }
            // Sized once to the full buffer, which Unlock relies on when it copies into place; a
            // primary buffer's data stays empty.
            record.data.assign(desc.bufferBytes, 0);
            state->soundBuffers.push_back(record);
            // Appending to a deque does not move its elements, so this address survives later
            // buffers; in a vector it could dangle.
            return new cFakeSoundBuffer(state, &state->soundBuffers.back());
        });
        return r;
    }
};

}  // namespace

cSoundDevice* MakeFakeSoundDevice(const std::shared_ptr<cFakeState>& state) {
    return new cFakeSoundDevice(state);
}
