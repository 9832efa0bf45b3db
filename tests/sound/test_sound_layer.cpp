/*
 * Drives cSoundLayer against a fake platform and checks the exact calls, log lines and live
 * objects that result. The fixture writes small WAV files, and most tests then run Init and
 * LoadSounds before they play or stop anything. Calls and log lines pile up in the fake and the
 * log watch, so a test clears them just before the step it wants to look at. Failures are armed
 * with FailNext ahead of the call that should fail. Shutdown has to leave no live object, however
 * far the start got.
 */
#include "sound/SoundLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"
#include "tests/fake/ScratchDir.h"
#include "tests/sound/test_wave_files.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Indexed by sound id, so the order must match the ids: skill.wav has to sit at SOUND_SKILL, for
// example.
const char* const kFiles[NUM_SOUNDS] = {
    "menu.wav",       "streets.wav",     "boss.wav",       "explosion.wav", "didrik_shot.wav",
    "kaira_shot.wav", "enemy_shot.wav",  "machinegun.wav", "skill.wav",     "item.wav",
    "heartbeat.wav",  "LvlComplete.wav", "GameOver.wav",   "open_box.wav",  "door_open.wav",
};

// A different file for every id: its own samples, and rates and sizes that vary.
WaveSpec SpecFor(int id) {
    std::string samples;
    // Lengths grow by 4 from 8 bytes, so each is a whole number of 4-byte stereo frames. The first
    // byte is id * 16, so id 3 has 20 bytes starting at 0x30; values above 255 just wrap.
    for (int i = 0; i < 8 + 4 * id; ++i) {
        samples += static_cast<char>(id * 16 + i);
    }
    // Even ids are 8-bit mono at one of three rates: id 2 gets 11025 * 3 = 33075 and id 4 gets
    // 22050. Odd ids are 16-bit stereo at 44100.
    return id % 2 == 0 ? WaveSpec{1, 11025u * (1 + id % 3), 8, samples}
                       : WaveSpec{2, 44100, 16, samples};
}

class SoundLayerTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has cut a test short. After a test's own Shutdown this second one
    // does nothing.
    void TearDown() override { layer.Shutdown(); }

    // Leaves out the file named by skip. A failed ASSERT in here returns from this helper only,
    // not from the test that called it.
    void WriteSounds(const std::string& skip = "") {
        for (int id = 0; id < NUM_SOUNDS; ++id) {
            if (kFiles[id] != skip) {
                ASSERT_TRUE(dir.WriteFile(std::string("resources/audio/") + kFiles[id],
                                          WaveFile(SpecFor(id))));
            }
        }
    }

    // The files must exist before LoadSounds, and the device before any buffer. Clearing comes
    // last so that a test sees only the calls and log lines it causes itself.
    void StartAndLoad() {
        WriteSounds();
        ASSERT_TRUE(layer.Init(fake.TestWindow()));
        ASSERT_TRUE(layer.LoadSounds());
        fake.ClearCalls();
        log.Restart();
    }

    // The calls of one sound's buffer since the last ClearCalls.
    std::vector<std::string> BufferCalls(int id) {
        // An empty slot gives a list that matches no expected calls, so the comparison fails with
        // a readable message instead of a null dereference.
        FakeSoundBufferRecord* record = fake.SoundBuffer(layer.soundBuffers[id]);
        return record != nullptr ? record->calls : std::vector<std::string>{"not loaded"};
    }

    // Members are destroyed in reverse order, so the layer goes first, while the fake platform it
    // uses still exists.
    cScratchDir dir;
    cFakePlatform fake;
    cLogWatch log;
    cSoundLayer layer;
};

TEST_F(SoundLayerTest, InitOpensTheDeviceWithA44100HzStereoPrimaryBuffer) {
    // Set beforehand to prove that Init resets it.
    layer.heartbeatOn = true;
    ASSERT_TRUE(layer.Init(fake.TestWindow()));
    EXPECT_TRUE(layer.enabled);
    EXPECT_FALSE(layer.heartbeatOn);
    std::vector<std::string> calls;
    for (const FakeCall& call : fake.Calls()) {
        calls.push_back(call.name + "(" + call.args + ")");
    }
    // ElementsAre fixes both order and number of calls. The primary buffer is created without a
    // format and gets it in a separate step: align is 2 * 16 / 8 = 4 and avg is 44100 * 4 =
    // 176400.
    EXPECT_THAT(calls,
                ElementsAre("CreateSoundDevice()", "Sound.SetCooperativeLevel(test-window, 2)",
                            "Sound.CreateSoundBuffer(size=36 flags=0x81 bytes=0 reserved=0, "
                            "no format)",
                            "PrimaryBuffer.SetFormat(tag=1 channels=2 rate=44100 avg=176400 "
                            "align=4 bits=16 extra=0)"));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SoundLayerTest, AFailedInitLeavesTheGameSilentAndShutdownReleasesWhatWasMade) {
    struct Row {
        const char* call;
        const char* line;
        // Whether directSound is still set after the failure. Only a failed first step leaves it
        // null; after the later ones the device stays until Shutdown.
        bool hasDevice;
    };
    const Row rows[] = {
        {"CreateSoundDevice", "Error creating DirectSound object", false},
        {"Sound.SetCooperativeLevel", "Error setting DirectSound cooperative level", true},
        {"Sound.CreateSoundBuffer", "Error creating DirectSound primary buffer", true},
        {"PrimaryBuffer.SetFormat", "Error setting DirectSound primary buffer format", true},
    };
    // With the files in place, the empty call list and log below show that a disabled layer
    // doesn't even try to load them.
    WriteSounds();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        fake.FailNext(row.call, ERROR_NO_AUDIO_DEVICE);
        log.Restart();

        EXPECT_FALSE(layer.Init(fake.TestWindow()));
        EXPECT_FALSE(layer.enabled);
        EXPECT_EQ(layer.directSound != nullptr, row.hasDevice);
        EXPECT_THAT(log.Lines(), ElementsAre(row.line));

        // Every later call succeeds doing nothing.
        fake.ClearCalls();
        log.Restart();
        EXPECT_TRUE(layer.LoadSounds());
        EXPECT_TRUE(layer.PlayMusic(SOUND_MENU_MUSIC));
        // A disabled layer accepts the request but doesn't record the music as current.
        EXPECT_EQ(layer.currentMusic, -1);
        EXPECT_TRUE(layer.PlaySound(SOUND_EXPLOSION, false));
        EXPECT_TRUE(layer.Stop(SOUND_EXPLOSION));
        EXPECT_THAT(fake.Calls(), IsEmpty());
        EXPECT_THAT(log.Lines(), IsEmpty());

        // The same layer goes on to the next row, so Shutdown must clean up a half-finished Init
        // well enough for another one.
        layer.Shutdown();
        EXPECT_EQ(layer.directSound, nullptr);
        EXPECT_EQ(layer.primaryBuffer, nullptr);
        EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    }
}

TEST_F(SoundLayerTest, LoadSoundsFillsEveryIdWithItsOwnFile) {
    StartAndLoad();
    ASSERT_EQ(fake.SoundBuffers().size(), 1u + NUM_SOUNDS);
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        SCOPED_TRACE(kFiles[id]);
        const FakeSoundBufferRecord* buffer = fake.SoundBuffer(layer.soundBuffers[id]);
        ASSERT_NE(buffer, nullptr);
        // Loaded in id order, after the primary buffer.
        EXPECT_EQ(buffer, &fake.SoundBuffers()[1 + id]);
        const WaveSpec spec = SpecFor(id);
        EXPECT_EQ(buffer->flags, SOUND_BUFFER_CTRLVOLUME);
        EXPECT_EQ(buffer->format.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(buffer->format.channels, spec.channels);
        EXPECT_EQ(buffer->format.samplesPerSec, spec.rate);
        EXPECT_EQ(buffer->format.bitsPerSample, spec.bits);
        // Derived from the file's channels and bits: id 1 gives 2 * 16 / 8 = 4, and the line below
        // 4 * 44100 = 176400.
        EXPECT_EQ(buffer->format.blockAlign, spec.channels * spec.bits / 8);
        EXPECT_EQ(buffer->format.avgBytesPerSec, spec.channels * spec.bits / 8 * spec.rate);
        EXPECT_EQ(std::string(buffer->data.begin(), buffer->data.end()), spec.samples);
        EXPECT_FALSE(buffer->locked);
    }
    // One reference per sound: the first interface of each went back.
    EXPECT_EQ(fake.LiveObjects().size(), 2u + NUM_SOUNDS);

    layer.Shutdown();
    for (cSoundBuffer* slot : layer.soundBuffers) {
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    fake.ClearCalls();
    // The pointers are already null, so a second Shutdown must not release anything again.
    layer.Shutdown();
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

TEST_F(SoundLayerTest, AMissingSkillSoundLeavesItAndEveryLaterSoundSilent) {
    WriteSounds("skill.wav");
    ASSERT_TRUE(layer.Init(fake.TestWindow()));
    EXPECT_FALSE(layer.LoadSounds());
    // The loader logs the step that failed, then LoadSounds adds the name of the file.
    EXPECT_THAT(log.Lines(), ElementsAre("Error opening sound file", "Error loading skill.wav"));
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        // Loading runs in id order and stops at the first failure, so sounds before SOUND_SKILL
        // are loaded and the rest stay null, although their files exist.
        EXPECT_EQ(layer.soundBuffers[id] != nullptr, id < SOUND_SKILL) << kFiles[id];
    }

    fake.ClearCalls();
    log.Restart();
    // An empty slot counts as success for both play and stop, so a missing file doesn't turn into
    // an error each time the sound is wanted.
    for (int id : {SOUND_SKILL, SOUND_ITEM, SOUND_OPEN_BOX, SOUND_DOOR_OPEN}) {
        EXPECT_TRUE(layer.PlaySound(id, false));
        EXPECT_TRUE(layer.Stop(id));
    }
    EXPECT_TRUE(layer.PlaySound(SOUND_HEARTBEAT, true));
    EXPECT_THAT(fake.Calls(), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());

    layer.Shutdown();
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

TEST_F(SoundLayerTest, EffectsPlayFromTheStartAtTheirVolume) {
    StartAndLoad();
    struct Row {
        int id;
        bool loop;
        std::vector<std::string> calls;
    };
    // DirectSound counts volume in hundredths of a decibel, so -500 is 5 dB below full and the
    // heartbeat's 0 is full volume. The argument of Play is 0x01 for a looping sound and 0x00 for
    // one that plays once.
    const Row rows[] = {
        {SOUND_EXPLOSION, false, {"SetCurrentPosition(0)", "SetVolume(-500)", "Play(0x00)"}},
        {SOUND_MACHINEGUN, true, {"SetCurrentPosition(0)", "SetVolume(-500)", "Play(0x01)"}},
        {SOUND_HEARTBEAT, true, {"SetCurrentPosition(0)", "SetVolume(0)", "Play(0x01)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kFiles[row.id]);
        fake.ClearCalls();
        EXPECT_TRUE(layer.PlaySound(row.id, row.loop));
        EXPECT_EQ(BufferCalls(row.id), row.calls);
        EXPECT_EQ(fake.SoundBuffer(layer.soundBuffers[row.id])->status,
                  SOUND_STATUS_PLAYING | (row.loop ? SOUND_STATUS_LOOPING : 0));
    }

    // A shot while its sound still plays starts it again rather than twice.
    fake.ClearCalls();
    ASSERT_TRUE(layer.PlaySound(SOUND_PLAYER_0_SHOT, false));
    // Pretends the shot is partly played, so that the rewind to 0 by the second PlaySound can be
    // seen.
    fake.SoundBuffer(layer.soundBuffers[SOUND_PLAYER_0_SHOT])->position = 6;
    ASSERT_TRUE(layer.PlaySound(SOUND_PLAYER_0_SHOT, false));
    EXPECT_THAT(BufferCalls(SOUND_PLAYER_0_SHOT),
                ElementsAre("SetCurrentPosition(0)", "SetVolume(-500)", "Play(0x00)",
                            "SetCurrentPosition(0)", "SetVolume(-500)", "Play(0x00)"));
    EXPECT_EQ(fake.SoundBuffer(layer.soundBuffers[SOUND_PLAYER_0_SHOT])->position, 0u);

    EXPECT_TRUE(layer.Stop(SOUND_HEARTBEAT));
    EXPECT_EQ(fake.SoundBuffer(layer.soundBuffers[SOUND_HEARTBEAT])->status, 0u);
    EXPECT_THAT(log.Lines(), IsEmpty());
    layer.Shutdown();
}

TEST_F(SoundLayerTest, PlayMusicLeavesTheCurrentMusicAloneAndSwitchesToAnother) {
    StartAndLoad();
    ASSERT_TRUE(layer.PlayMusic(SOUND_MENU_MUSIC));
    EXPECT_EQ(layer.currentMusic, SOUND_MENU_MUSIC);
    EXPECT_THAT(BufferCalls(SOUND_MENU_MUSIC),
                ElementsAre("SetCurrentPosition(0)", "SetVolume(-1000)", "Play(0x01)"));

    // Asked again every frame, even while something stopped it: nothing happens.
    ASSERT_TRUE(layer.Stop(SOUND_MENU_MUSIC));
    fake.ClearCalls();
    // PlayMusic compares the id with currentMusic and not with what the buffer is doing, so music
    // that was stopped stays stopped when asked for again.
    ASSERT_TRUE(layer.PlayMusic(SOUND_MENU_MUSIC));
    EXPECT_THAT(fake.Calls(), IsEmpty());
    EXPECT_EQ(layer.currentMusic, SOUND_MENU_MUSIC);

    ASSERT_TRUE(layer.PlayMusic(SOUND_STREETS_MUSIC));
    // The old music gets its Stop call on a switch even though it was already stopped above.
    EXPECT_THAT(BufferCalls(SOUND_MENU_MUSIC), ElementsAre("Stop()"));
    EXPECT_THAT(BufferCalls(SOUND_STREETS_MUSIC),
                ElementsAre("SetCurrentPosition(0)", "SetVolume(-1000)", "Play(0x01)"));
    EXPECT_EQ(layer.currentMusic, SOUND_STREETS_MUSIC);

    // A stop never changes which music is current.
    ASSERT_TRUE(layer.Stop(SOUND_STREETS_MUSIC));
    EXPECT_EQ(layer.currentMusic, SOUND_STREETS_MUSIC);
    EXPECT_THAT(log.Lines(), IsEmpty());
    layer.Shutdown();
}

TEST_F(SoundLayerTest, AFailedPlayOrStopLogsTheStepAndThenTheCaller) {
    StartAndLoad();
    struct Row {
        const char* call;
        bool music;
        std::vector<std::string> lines;
    };
    // The buffer step logs first and its caller second. Buffer.Play appears twice because the
    // second line depends on whether PlaySound or PlayMusic made the call.
    const Row rows[] = {
        {"Buffer.SetCurrentPosition",
         false,
         {"Error setting DirectSound secondary buffer position", "Error playing sound"}},
        {"Buffer.SetVolume",
         false,
         {"Error setting DirectSound secondary buffer volume", "Error playing sound"}},
        {"Buffer.Play",
         false,
         {"Error playing DirectSound secondary buffer", "Error playing sound"}},
        {"Buffer.Play",
         true,
         {"Error playing DirectSound secondary buffer", "Error playing music"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + (row.music ? " music" : " sound"));
        fake.FailNext(row.call, ERROR_BUFFER_LOST);
        log.Restart();
        EXPECT_FALSE(row.music ? layer.PlayMusic(SOUND_BOSS_MUSIC)
                               : layer.PlaySound(SOUND_ITEM, false));
        EXPECT_EQ(log.Lines(), row.lines);
    }

    // The music that failed did not become current, so the next frame tries again.
    EXPECT_EQ(layer.currentMusic, -1);
    fake.ClearCalls();
    EXPECT_TRUE(layer.PlayMusic(SOUND_BOSS_MUSIC));
    // The one armed failure is used up, so the retry gets through to Play, and only then does
    // currentMusic change.
    EXPECT_EQ(fake.CallCount("Buffer.Play"), 1);
    EXPECT_EQ(layer.currentMusic, SOUND_BOSS_MUSIC);

    fake.FailNext("Buffer.Stop", ERROR_BUFFER_LOST);
    log.Restart();
    // Stop adds no line of its own, unlike the two play methods.
    EXPECT_FALSE(layer.Stop(SOUND_BOSS_MUSIC));
    EXPECT_THAT(log.Lines(), ElementsAre("Error stopping DirectSound secondary buffer"));
    layer.Shutdown();
}

}  // namespace
