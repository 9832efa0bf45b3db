/*
 * Checks sound buffers made through the platform's device against what SDL_mixer itself reports,
 * using SDL's dummy audio driver so that no sound card is needed. The fixture opens a window, a
 * device and its cooperative level before each test. Its helpers create a buffer, lock it, copy
 * samples in and unlock it, which is the moment the samples are converted for the mixer. Buffers
 * kept in the fixture's list are released at teardown before the device that made them. The last
 * test stands apart from the fixture, because it needs device creation to fail.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "SdlTestSupport.h"
#include "platform/SoundBuffer.h"
#include "platform/SoundDevice.h"
#include "platform/VideoSystem.h"
#include "platform/sdl/SdlSoundBuffer.h"

namespace {

// The block is the size of one sample frame: 16 / 8 * 2 = 4 bytes for 16-bit stereo, hence 4 *
// 44100 = 176400 bytes a second. Nothing is validated, so the refusal tests can ask for 0 channels
// or 12 bits and still get a description to pass on.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t block = static_cast<uint16_t>(bits / 8 * channels);
    return {WAVE_FORMAT_PCM, channels, rate, block * rate, block, bits, 0};
}

class SdlSoundTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(env.platform.CreateSoundDevice(&sound), RESULT_OK);
        ASSERT_EQ(sound->SetCooperativeLevel(env.window, SOUND_COOP_PRIORITY), RESULT_OK);
    }

    // The null check matters when SetUp failed before a device existed.
    void TearDown() override {
        for (cSoundBuffer* b : buffers) {
            b->Release();
        }
        if (sound) {
            sound->Release();
        }
    }

    // A secondary buffer with volume control holding the given samples.
    cSdlSoundBuffer* Make(const WaveFormat& format, const std::vector<uint8_t>& samples) {
        // The descriptor only points at the format, which therefore has to live until
        // CreateSoundBuffer returns. A temporary from Pcm does, since it lasts until the end of
        // the caller's full expression.
        SoundBufferDesc desc = {36, SOUND_BUFFER_CTRLVOLUME, static_cast<uint32_t>(samples.size()),
                                0, &format};
        cSoundBuffer* buffer = nullptr;
        EXPECT_EQ(sound->CreateSoundBuffer(desc, &buffer), RESULT_OK);
        if (!buffer) {
            return nullptr;
        }
        // Listed before the lock, so the buffer is released at teardown even if a later check
        // fails.
        buffers.push_back(buffer);
        void* region = nullptr;
        uint32_t bytes = 0;
        EXPECT_EQ(buffer->Lock(0, desc.bufferBytes, &region, &bytes), RESULT_OK);
        EXPECT_EQ(bytes, desc.bufferBytes);
        std::memcpy(region, samples.data(), bytes);
        EXPECT_EQ(buffer->Unlock(region, bytes), RESULT_OK);
        // The downcast gives tests GetConverted, GetChannel and other members that the general
        // interface need not have.
        return static_cast<cSdlSoundBuffer*>(buffer);
    }

    // Silence of the given length at 44100 Hz, 16-bit stereo.
    cSdlSoundBuffer* MakeSeconds(double seconds) {
        // The cast cuts the length to whole frames before the multiplication by 4 bytes, so the
        // data never ends inside a frame: 0.01 s is 441 frames, or 1764 bytes.
        return Make(Pcm(2, 44100, 16),
                    std::vector<uint8_t>(static_cast<size_t>(seconds * 44100) * 4));
    }

    static uint32_t Status(cSoundBuffer* buffer) {
        // Starts at a value no test expects, so a GetStatus that writes nothing can't pass for a
        // stopped buffer, which reports 0.
        uint32_t status = 0xFFFF;
        EXPECT_EQ(buffer->GetStatus(&status), RESULT_OK);
        return status;
    }

    // Constructed before SetUp and destroyed after TearDown, so platform and window outlive the
    // device and the buffers.
    WindowedPlatform env;
    cSoundDevice* sound = nullptr;
    // Holds one reference to each entry. A test that releases a buffer itself must keep it out of
    // this list, or it would be released twice.
    std::vector<cSoundBuffer*> buffers;
};

TEST_F(SdlSoundTest, PrimaryBufferTakesTheOutputFormat) {
    // A primary buffer is asked for with no size and no format.
    SoundBufferDesc desc = {36, SOUND_BUFFER_PRIMARY | SOUND_BUFFER_CTRLVOLUME, 0, 0, nullptr};
    cSoundBuffer* primary = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(desc, &primary), RESULT_OK);
    EXPECT_EQ(primary->SetFormat(Pcm(2, 44100, 16)), RESULT_OK);
    EXPECT_EQ(primary->SetFormat(Pcm(2, 22050, 16)), ERROR_BAD_FORMAT);
    EXPECT_EQ(primary->SetFormat(Pcm(1, 44100, 16)), ERROR_BAD_FORMAT);
    void* region = nullptr;
    uint32_t bytes = 0;
    EXPECT_TRUE(Failed(primary->Lock(0, 4, &region, &bytes)));
    EXPECT_TRUE(Failed(primary->Play(0)));
    primary->Release();

    // A size alone or a format alone is enough to have a primary buffer refused.
    WaveFormat format = Pcm(2, 44100, 16);
    desc.bufferBytes = 4;
    EXPECT_EQ(sound->CreateSoundBuffer(desc, &primary), ERROR_INVALID_ARGUMENT);
    desc.bufferBytes = 0;
    desc.format = &format;
    EXPECT_EQ(sound->CreateSoundBuffer(desc, &primary), ERROR_INVALID_ARGUMENT);
    // The variable still held the released buffer's address before these calls, so null here
    // proves that a failed creation clears the result.
    EXPECT_EQ(primary, nullptr);

    // The format equals the output's, so the refusal is due to the kind of buffer and not to the
    // values.
    cSoundBuffer* secondary = MakeSeconds(0.01);
    EXPECT_EQ(secondary->SetFormat(Pcm(2, 44100, 16)), ERROR_INVALID_CALL);
}

TEST_F(SdlSoundTest, BuffersThatCannotBeMadeAreRefused) {
    struct Case {
        WaveFormat format;
        uint32_t bytes;
        Result expected;
    };
    // Everything but the tag describes valid PCM, which leaves the tag as the only ground for
    // refusal.
    WaveFormat notPcm = Pcm(2, 44100, 16);
    notPcm.formatTag = 3;
    // Each entry spoils one value of a good description. The last has a good format but no bytes,
    // and so expects a different error from the rest.
    const Case cases[] = {
        {Pcm(0, 44100, 16), 64, ERROR_BAD_FORMAT},      {Pcm(2, 0, 16), 64, ERROR_BAD_FORMAT},
        {Pcm(2, 44100, 0), 64, ERROR_BAD_FORMAT},       {Pcm(2, 44100, 12), 64, ERROR_BAD_FORMAT},
        {Pcm(2, 44100, 24), 64, ERROR_BAD_FORMAT},      {notPcm, 64, ERROR_BAD_FORMAT},
        {Pcm(2, 44100, 16), 0, ERROR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        SoundBufferDesc desc = {36, SOUND_BUFFER_CTRLVOLUME, c.bytes, 0, &c.format};
        // A non-null start shows that the failing call itself writes null.
        cSoundBuffer* buffer = reinterpret_cast<cSoundBuffer*>(1);
        EXPECT_EQ(sound->CreateSoundBuffer(desc, &buffer), c.expected)
            << c.format.channels << " channels, " << c.format.samplesPerSec << " Hz, "
            << c.format.bitsPerSample << " bits, " << c.bytes << " bytes";
        EXPECT_EQ(buffer, nullptr);
    }
    SoundBufferDesc noFormat = {36, SOUND_BUFFER_CTRLVOLUME, 64, 0, nullptr};
    cSoundBuffer* buffer = nullptr;
    EXPECT_EQ(sound->CreateSoundBuffer(noFormat, &buffer), ERROR_INVALID_ARGUMENT);
}

TEST_F(SdlSoundTest, SamplesAreConvertedToTheMixersFormatAtUnlock) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer returns how often the audio device has been opened, so 1 also rules out a second
    // opening. The byte counts and sample values below hold only for this output format.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(format, AUDIO_S16SYS);

    // 8-bit samples are unsigned, with silence at 0x80; SDL converts through
    // floats, which may cost one step.
    cSdlSoundBuffer* eight = Make(Pcm(1, 44100, 8), {0x80, 0xFF, 0x00, 0xC0});
    // Each value is (sample - 0x80) * 256: 0xFF gives 127 * 256 = 0x7F00, 0x00 gives -0x8000 and
    // 0xC0 gives 64 * 256 = 0x4000.
    const int16_t expected8[] = {0, 0x7F00, -0x8000, 0x4000};
    // Four mono samples become four stereo frames of 4 bytes, with each sample in both channels.
    ASSERT_EQ(eight->GetConverted().size(), 4u * 4);
    const auto* out = reinterpret_cast<const int16_t*>(eight->GetConverted().data());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], expected8[i], 1) << "sample " << i;
        EXPECT_NEAR(out[2 * i + 1], expected8[i], 1) << "sample " << i;
    }

    // 16-bit stereo at the output rate stays as it is.
    const std::vector<uint8_t> stereo = {0x34, 0x12, 0xCC, 0xED, 0x00, 0x80, 0xFF, 0x7F};
    EXPECT_EQ(Make(Pcm(2, 44100, 16), stereo)->GetConverted(), stereo);

    // Another rate is resampled: a second stays a second.
    cSdlSoundBuffer* slow = Make(Pcm(1, 22050, 16), std::vector<uint8_t>(22050 * 2));
    // 22050 mono frames should become 44100 stereo frames, or 176400 bytes. The tolerance of 64
    // bytes leaves the resampler 16 frames either way.
    EXPECT_NEAR(static_cast<double>(slow->GetConverted().size()), 44100.0 * 4, 64.0);
}

TEST_F(SdlSoundTest, LessThanOneSampleFrameIsASilentSound) {
    struct Case {
        WaveFormat format;
        size_t bytes;
    };
    // A stereo frame takes 4 bytes and a mono one 2, so every size here falls short of a single
    // frame.
    const Case cases[] = {
        {Pcm(2, 44100, 16), 1},
        {Pcm(2, 44100, 16), 3},
        {Pcm(1, 22050, 16), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.format.channels << " channels, " << c.format.bitsPerSample << " bits, "
                     << c.bytes << " bytes");
        cSdlSoundBuffer* buffer = Make(c.format, std::vector<uint8_t>(c.bytes, 0x7F));
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(buffer->GetConverted().empty());
        ASSERT_EQ(buffer->SetCurrentPosition(0), RESULT_OK);
        // Play succeeds without starting a channel, and even the looping flag leaves the status at
        // 0.
        EXPECT_EQ(buffer->Play(SOUND_PLAY_LOOPING), RESULT_OK);
        EXPECT_EQ(Status(buffer), 0u);
        EXPECT_FALSE(Mix_Playing(buffer->GetChannel()));
        EXPECT_EQ(buffer->Stop(), RESULT_OK);
    }
}

TEST_F(SdlSoundTest, PlayLoopAndStop) {
    // Long enough that the one-shot below is still running when its status is read.
    cSdlSoundBuffer* buffer = MakeSeconds(1.0);
    EXPECT_EQ(Status(buffer), 0u);
    ASSERT_EQ(buffer->SetCurrentPosition(0), RESULT_OK);
    ASSERT_EQ(buffer->Play(SOUND_PLAY_LOOPING), RESULT_OK);
    EXPECT_EQ(Status(buffer), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    EXPECT_EQ(buffer->Stop(), RESULT_OK);
    EXPECT_EQ(Status(buffer), 0u);
    // Looping belongs to a single Play call: after the stop, playing with 0 reports no looping
    // flag.
    ASSERT_EQ(buffer->Play(0), RESULT_OK);
    EXPECT_EQ(Status(buffer), SOUND_STATUS_PLAYING);
    EXPECT_EQ(buffer->Stop(), RESULT_OK);
    // Stopping a buffer that is already stopped counts as success.
    EXPECT_EQ(buffer->Stop(), RESULT_OK);
}

TEST_F(SdlSoundTest, OneShotEndsByItselfAndPlaysAgain) {
    cSdlSoundBuffer* buffer = MakeSeconds(0.01);
    ASSERT_EQ(buffer->Play(0), RESULT_OK);
    // Only an end that never comes fails this; how soon it comes is not tested.
    for (int i = 0; i < 500 && Status(buffer) != 0; ++i) {
        SDL_Delay(10);
    }
    EXPECT_EQ(Status(buffer), 0u);
    ASSERT_EQ(buffer->Play(0), RESULT_OK);
    EXPECT_EQ(Status(buffer), SOUND_STATUS_PLAYING);
}

TEST_F(SdlSoundTest, EachBufferHasAChannelOfItsOwnAndNeverOverlapsItself) {
    // More buffers than SDL_mixer starts with.
    std::set<int> channels;
    for (int i = 0; i < 12; ++i) {
        // The set drops duplicates, so a size of 12 means that no two buffers share a channel.
        channels.insert(MakeSeconds(1.0)->GetChannel());
    }
    EXPECT_EQ(channels.size(), 12u);
    // An argument of -1 asks for the number of channels without changing it.
    EXPECT_GE(Mix_AllocateChannels(-1), 12);
    auto* last = static_cast<cSdlSoundBuffer*>(buffers.back());
    auto* first = static_cast<cSdlSoundBuffer*>(buffers.front());
    // The second Play restarts the sound on the same channel. With the looping first buffer that
    // makes two busy channels, where an overlap would make three.
    ASSERT_EQ(last->Play(0), RESULT_OK);
    ASSERT_EQ(last->Play(0), RESULT_OK);
    ASSERT_EQ(first->Play(SOUND_PLAY_LOOPING), RESULT_OK);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(Mix_Playing(last->GetChannel()));
}

TEST_F(SdlSoundTest, VolumeInHundredthsOfADecibelBecomesTheMixersGain) {
    struct Case {
        int32_t volume;
        int mixVolume;
    };
    // The values follow 128 * 10^(volume / 2000), rounded: -500 gives 71.98, so 72, and -2000
    // gives 12.8, so 13. At -6000 the result is 0.13, which is already silence.
    const Case cases[] = {{0, 128}, {-500, 72}, {-1000, 40}, {-2000, 13}, {-6000, 0}, {-10000, 0}};
    cSdlSoundBuffer* buffer = MakeSeconds(0.1);
    for (const Case& c : cases) {
        EXPECT_EQ(cSdlSoundBuffer::MixVolume(c.volume), c.mixVolume) << c.volume;
        ASSERT_EQ(buffer->SetVolume(c.volume), RESULT_OK);
        // A volume of -1 reads the channel's setting and leaves it alone.
        EXPECT_EQ(Mix_Volume(buffer->GetChannel(), -1), c.mixVolume) << c.volume;
    }
    // The range is -10000 to 0 with both ends included; these two lie one step outside it.
    EXPECT_EQ(buffer->SetVolume(1), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(buffer->SetVolume(-10001), ERROR_INVALID_ARGUMENT);

    WaveFormat format = Pcm(1, 44100, 16);
    // Without the volume flag even a volume within the range is refused.
    SoundBufferDesc fixed = {36, 0, 64, 0, &format};
    cSoundBuffer* noControl = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(fixed, &noControl), RESULT_OK);
    EXPECT_EQ(noControl->SetVolume(-500), ERROR_INVALID_CALL);
    noControl->Release();
}

TEST_F(SdlSoundTest, LockHandsOutOneRegionInsideTheBuffer) {
    WaveFormat format = Pcm(1, 44100, 16);
    SoundBufferDesc desc = {36, SOUND_BUFFER_CTRLVOLUME, 64, 0, &format};
    cSoundBuffer* buffer = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(desc, &buffer), RESULT_OK);
    buffers.push_back(buffer);
    void* region = nullptr;
    uint32_t bytes = 0;
    // No bytes, one byte too many, a start at the end, and 60 + 8 = 68 in a buffer of 64. In the
    // last pair the 32-bit sum wraps round to 16, so a check on the sum alone would accept it.
    const uint32_t bad[][2] = {{0, 0}, {0, 65}, {64, 1}, {60, 8}, {0xFFFFFFF0, 32}};
    for (const auto& b : bad) {
        EXPECT_EQ(buffer->Lock(b[0], b[1], &region, &bytes), ERROR_INVALID_ARGUMENT)
            << b[0] << " + " << b[1];
    }
    EXPECT_EQ(buffer->Unlock(region, 0), ERROR_INVALID_CALL);
    ASSERT_EQ(buffer->Lock(16, 32, &region, &bytes), RESULT_OK);
    EXPECT_EQ(bytes, 32u);
    void* again = nullptr;
    // One lock at a time: bytes 0 to 7 are refused although they don't touch the locked 16 to 47.
    EXPECT_EQ(buffer->Lock(0, 8, &again, &bytes), ERROR_INVALID_CALL);
    // Unlock wants the very pointer that Lock gave out. The refusal keeps the lock in force, which
    // is why the correct call after it succeeds.
    EXPECT_EQ(buffer->Unlock(static_cast<uint8_t*>(region) + 2, 30), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(buffer->Unlock(region, 32), RESULT_OK);
    EXPECT_EQ(buffer->SetCurrentPosition(64), ERROR_INVALID_ARGUMENT);
    cSoundBuffer* buffer8 = nullptr;
    // The same object comes back with a reference of its own, so releasing it leaves the fixture's
    // reference intact.
    ASSERT_EQ(buffer->QueryBuffer8(&buffer8), RESULT_OK);
    EXPECT_EQ(buffer8, buffer);
    buffer8->Release();
}

TEST(SdlSoundDeviceTest, NoAudioDeviceLeavesVideoRunning) {
    WindowedPlatform env;
    // Has to follow the construction of env, which selects the dummy driver itself.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    cSoundDevice* sound = reinterpret_cast<cSoundDevice*>(1);
    Result result = env.platform.CreateSoundDevice(&sound);
    // The environment belongs to the whole process, so it is restored before any check and later
    // tests find the dummy driver again.
    UseTestDrivers();
    EXPECT_EQ(result, ERROR_NO_AUDIO_DEVICE);
    EXPECT_EQ(sound, nullptr);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
    // Creating a video system afterwards shows that the audio failure didn't take video down with
    // it.
    cVideoSystem* video = env.platform.CreateVideoSystem();
    EXPECT_NE(video, nullptr);
    if (video) {
        video->Release();
    }
}

}  // namespace
