/*
 * Loads wave files into one sound buffer each and plays them, logging failures. Init opens the
 * device and sets the output format, LoadSounds then fills the buffers through LoadWave, and
 * PlayMusic and PlaySound pick a volume and start a buffer through Play. The flag set by Init is
 * read by loading, playing and stopping: while it is off they return true without touching the
 * device, so a game without sound runs on.
 */
#include "sound/SoundLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/Log.h"
#include "platform/Platform.h"
#include "platform/SoundBuffer.h"
#include "platform/SoundDevice.h"

namespace {

// By id.
const char* const kSoundFiles[NUM_SOUNDS] = {
    "menu.wav",       "streets.wav",     "boss.wav",       "explosion.wav", "didrik_shot.wav",
    "kaira_shot.wav", "enemy_shot.wav",  "machinegun.wav", "skill.wav",     "item.wav",
    "heartbeat.wav",  "LvlComplete.wav", "GameOver.wav",   "open_box.wav",  "door_open.wav",
};

constexpr int32_t kMusicVolume = -1000;
constexpr int32_t kEffectVolume = -500;
constexpr int32_t kHeartbeatVolume = 0;

constexpr uint32_t kBufferDescSize = 36;
constexpr long kHeaderBytes = 44;

// Two channels at 44100 Hz and 16 bits give a block of (16 / 8) * 2 = 4 bytes and 4 * 44100 =
// 176400 bytes per second. Fewer than 8 bits per sample give a block of 0, which LoadWave refuses.
WaveFormat PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
    WaveFormat format{};
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = channels;
    format.samplesPerSec = samplesPerSec;
    format.blockAlign = static_cast<uint16_t>((bitsPerSample / 8) * channels);
    format.avgBytesPerSec = format.blockAlign * samplesPerSec;
    format.bitsPerSample = bitsPerSample;
    format.extraSize = 0;
    return format;
}

// The low byte comes first whatever the host's own order: 0x44 then 0xAC gives 0xAC44, which is
// 44100.
uint16_t Little16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t Little32(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) |
           (uint32_t{at[3]} << 24);
}

// The bytes that follow the header, or -1 when the file cannot tell.
long BytesAfterHeader(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    // A failed ftell gives -1, which is below the header size and so ends as -1 too. A file of 44
    // bytes gives 0, one of 1044 gives 1000.
    long end = std::ftell(stream);
    std::fseek(stream, kHeaderBytes, SEEK_SET);
    return end < kHeaderBytes ? -1 : end - kHeaderBytes;
}

// What one load holds; whatever it still holds when the load ends goes back,
// and a failed load empties the slot.
struct WaveLoad {
    // The slot belongs to the caller: the destructor leaves it alone, and only Fail empties it.
    explicit WaveLoad(cSoundBuffer** target) : slot(target) {}
    ~WaveLoad() {
        if (stream != nullptr) {
            std::fclose(stream);
        }
        delete[] block;
        ReleaseAndClear(&first);
    }
    WaveLoad(const WaveLoad&) = delete;
    WaveLoad& operator=(const WaveLoad&) = delete;

    bool Fail(const char* message) {
        cLog::Write(message);
        ReleaseAndClear(slot);
        return false;
    }

    cSoundBuffer** slot;
    std::FILE* stream = nullptr;
    uint8_t* block = nullptr;
    cSoundBuffer* first = nullptr;
};

}  // namespace

bool cSoundLayer::Init(cWindow* window) {
    enabled = true;
    heartbeatOn = false;
    // The first call in a process empties the log file, so it has to come before any write.
    cLog::GetInstance();

    const char* failure = nullptr;
    if (Failed(GetPlatform()->CreateSoundDevice(&directSound))) {
        directSound = nullptr;
        failure = "Error creating DirectSound object";
    } else if (Failed(directSound->SetCooperativeLevel(window, SOUND_COOP_PRIORITY))) {
        failure = "Error setting DirectSound cooperative level";
    } else {
        SoundBufferDesc desc{kBufferDescSize, SOUND_BUFFER_PRIMARY | SOUND_BUFFER_CTRLVOLUME, 0, 0,
                             nullptr};
        if (Failed(directSound->CreateSoundBuffer(desc, &primaryBuffer))) {
            primaryBuffer = nullptr;
            failure = "Error creating DirectSound primary buffer";
        } else if (Failed(primaryBuffer->SetFormat(PcmFormat(2, 44100, 16)))) {
            failure = "Error setting DirectSound primary buffer format";
        }
    }
    if (failure != nullptr) {
        cLog::Write(failure);
        enabled = false;
        return false;
    }
    return true;
}

bool cSoundLayer::LoadSounds() {
    if (!enabled) {
        return true;
    }
    cLog::GetInstance();
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        const std::string path = std::string("./resources/audio/") + kSoundFiles[id];
        // Buffers loaded before a failure stay in place and the later slots are not touched; Play
        // and Stop pass over a null one.
        if (!LoadWave(path.c_str(), &soundBuffers[id])) {
            cLog::Write((std::string("Error loading ") + kSoundFiles[id]).c_str());
            return false;
        }
    }
    return true;
}

// Goes from file to device in stages: header, checks, device buffer, file data in memory, then the
// copy under a lock. Once load exists, an early return leaves the clean-up to its destructor.
bool cSoundLayer::LoadWave(const char* file, cSoundBuffer** slot) {
    if (!enabled) {
        return true;
    }
    cLog::GetInstance();
    WaveLoad load(slot);

    load.stream = std::fopen(file, "rb");
    if (load.stream == nullptr) {
        return load.Fail("Error opening sound file");
    }
    uint8_t header[kHeaderBytes];
    // The header is read as one item of 44 bytes, so a shorter file counts as nothing read.
    if (std::fread(header, sizeof header, 1, load.stream) != 1) {
        return load.Fail("Error reading wave file header");
    }
    // These offsets hold only when the format chunk is 16 bytes long and the data chunk follows it
    // directly.
    const uint16_t channels = Little16(header + 22);
    const uint32_t samplesPerSec = Little32(header + 24);
    const uint16_t bitsPerSample = Little16(header + 34);
    const uint32_t size = Little32(header + 40);
    const WaveFormat format = PcmFormat(channels, samplesPerSec, bitsPerSample);

    // The header is trusted only as far as it can describe a buffer, and its
    // size only as far as the file holds that many bytes: nothing of that
    // size is made before both are known.
    if (size == 0 || channels == 0 || samplesPerSec == 0 || format.blockAlign == 0) {
        return load.Fail("Error creating DirectSound temporary buffer");
    }
    const long available = BytesAfterHeader(load.stream);
    // With 1000 bytes after the header a size of 1000 passes and 1001 is refused. Bytes beyond the
    // stated size are ignored.
    if (available < 0 || size > static_cast<unsigned long>(available)) {
        return load.Fail("Error dumping the wave file into the temporary buffer");
    }

    SoundBufferDesc desc{kBufferDescSize, SOUND_BUFFER_CTRLVOLUME, size, 0, &format};
    if (Failed(directSound->CreateSoundBuffer(desc, &load.first))) {
        load.first = nullptr;
        return load.Fail("Error creating DirectSound temporary buffer");
    }
    if (Failed(load.first->QueryBuffer8(slot))) {
        *slot = nullptr;
        return load.Fail("Error querying DirectSound temporary buffer interface");
    }
    ReleaseAndClear(&load.first);

    std::fseek(load.stream, kHeaderBytes, SEEK_SET);
    // A plain new would throw; this one gives null, so a lack of memory ends as an ordinary failed
    // load.
    load.block = new (std::nothrow) uint8_t[size];
    if (load.block == nullptr) {
        return load.Fail("Error creating a temporary buffer to hold wave file data");
    }
    if (std::fread(load.block, 1, size, load.stream) != size) {
        return load.Fail("Error dumping the wave file into the temporary buffer");
    }
    const int closed = std::fclose(load.stream);
    // Cleared before the result is looked at, because the stream is gone even when fclose fails
    // and the destructor must not close it again.
    load.stream = nullptr;
    if (closed != 0) {
        return load.Fail("Error closing the wave file");
    }

    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (Failed((*slot)->Lock(0, size, &region, &regionBytes)) || region == nullptr) {
        return load.Fail("Error locking DirectSound secondary buffer");
    }
    // The lock may cover fewer bytes than were asked for, and the copy must not run past what it
    // covers.
    std::memcpy(region, load.block, std::min(size, regionBytes));
    if (Failed((*slot)->Unlock(region, regionBytes))) {
        return load.Fail("Error unlocking DirectSound secondary buffer");
    }
    return true;
}

// Rewinds before it starts, so a second call restarts the sound. An id out of range, or one with
// no buffer, counts as success and plays nothing.
bool cSoundLayer::Play(int id, bool loop, int32_t volume) {
    if (!enabled || id < 0 || id >= NUM_SOUNDS || soundBuffers[id] == nullptr) {
        return true;
    }
    cLog::GetInstance();
    cSoundBuffer* buffer = soundBuffers[id];
    if (Failed(buffer->SetCurrentPosition(0))) {
        cLog::Write("Error setting DirectSound secondary buffer position");
        return false;
    }
    if (Failed(buffer->SetVolume(volume))) {
        cLog::Write("Error setting DirectSound secondary buffer volume");
        return false;
    }
    if (Failed(buffer->Play(loop ? SOUND_PLAY_LOOPING : 0))) {
        cLog::Write("Error playing DirectSound secondary buffer");
        return false;
    }
    return true;
}

bool cSoundLayer::PlayMusic(int id) {
    if (!enabled) {
        return true;
    }
    cLog::GetInstance();
    if (id == currentMusic) {
        return true;
    }
    if (currentMusic != -1) {
        Stop(currentMusic);
    }
    if (!Play(id, true, kMusicVolume)) {
        cLog::Write("Error playing music");
        return false;
    }
    // Set only once Play has succeeded, so a failed request for new music can be made again.
    currentMusic = id;
    return true;
}

bool cSoundLayer::PlaySound(int id, bool loop) {
    if (!enabled) {
        return true;
    }
    cLog::GetInstance();
    if (!Play(id, loop, id == SOUND_HEARTBEAT ? kHeartbeatVolume : kEffectVolume)) {
        cLog::Write("Error playing sound");
        return false;
    }
    return true;
}

bool cSoundLayer::Stop(int id) {
    if (!enabled || id < 0 || id >= NUM_SOUNDS || soundBuffers[id] == nullptr) {
        return true;
    }
    cLog::GetInstance();
    if (Failed(soundBuffers[id]->Stop())) {
        cLog::Write("Error stopping DirectSound secondary buffer");
        return false;
    }
    return true;
}

// Runs even when the layer is disabled, because Init can fail with the device and the primary
// buffer already made. The buffers go before the device that made them.
void cSoundLayer::Shutdown() {
    for (cSoundBuffer*& buffer : soundBuffers) {
        ReleaseBuffer(&buffer);
    }
    ReleaseAndClear(&primaryBuffer);
    ReleaseAndClear(&directSound);
}

void cSoundLayer::ReleaseBuffer(cSoundBuffer** slot) {
    ReleaseAndClear(slot);
}
