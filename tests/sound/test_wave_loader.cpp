/*
 * Tests LoadWave by itself, one file into one slot, with damaged files, failing platform steps and
 * odd but loadable files. Each case builds its bytes in memory, writes them through Load and then
 * looks at the log and at the buffer the fake recorded. A failed load must log exactly one line
 * and leave the slot null, with only the device and the primary buffer alive. The cases share one
 * layer, so whatever one of them left behind would show up in the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/SoundLayer.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"
#include "tests/fake/ScratchDir.h"
#include "tests/sound/test_wave_files.h"

namespace {

using ::testing::ElementsAre;

const char* const kFile = "sound.wav";
// Two whole frames of 4 bytes each, so the correct data size is 8.
const WaveSpec kStereo = {2, 44100, 16, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)};

// Overwrites one header field in a copy, so the caller's file stays good. The new field has the
// same length, which keeps later offsets in place: 22 is channels, 24 rate and 34 bits.
std::string WithField(std::string file, int offset, uint32_t value, int size) {
    std::string field;
    PutLittle(&field, value, size);
    return file.replace(offset, size, field);
}

class WaveLoaderTest : public ::testing::Test {
protected:
    // Init makes calls of its own, which are cleared so that a test starts with empty records.
    void SetUp() override {
        ASSERT_TRUE(layer.Init(fake.TestWindow()));
        fake.ClearCalls();
        log.Restart();
    }
    void TearDown() override { layer.Shutdown(); }

    // Loads the file into one slot; the slot must end empty or loaded.
    bool Load(const std::string& bytes) {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dir.WriteFile(kFile, bytes));
        return layer.LoadWave(kFile, &layer.soundBuffers[0]);
    }

    // Only the device and the primary buffer are left: nothing of a failed
    // load stays behind.
    void ExpectNothingLeft() {
        EXPECT_EQ(layer.soundBuffers[0], nullptr);
        EXPECT_THAT(fake.LiveObjects(), ElementsAre("PrimaryBuffer bytes=0", "Sound"));
    }

    cScratchDir dir;
    cFakePlatform fake;
    cLogWatch log;
    cSoundLayer layer;
};

TEST_F(WaveLoaderTest, ABrokenFileGivesItsStepsMessageAndLoadsNothing) {
    const std::string good = WaveFile(kStereo);
    struct Row {
        const char* name;
        std::string bytes;
        const char* line;
    };
    // Each row reaches one step and fails there. A file under 44 bytes has no full header, and a
    // size of 9 asks for just one byte more than the 8 present. The rows about the format keep
    // their samples readable, so they get as far as creating the buffer. 65535 channels would need
    // a block of 65535 * 16 / 8 = 131070 bytes, more than a 16-bit field can hold.
    const Row rows[] = {
        {"empty file", "", "Error reading wave file header"},
        {"43 bytes", good.substr(0, 43), "Error reading wave file header"},
        {"size beyond the samples", WaveFile(kStereo, 9),
         "Error dumping the wave file into the temporary buffer"},
        {"size of 4 GiB in a tiny file", WaveFile(kStereo, 0xFFFFFFF0u),
         "Error dumping the wave file into the temporary buffer"},
        {"size 0", WaveFile(kStereo, 0), "Error creating DirectSound temporary buffer"},
        {"no channels", WithField(good, 22, 0, 2), "Error creating DirectSound temporary buffer"},
        {"rate 0", WithField(good, 24, 0, 4), "Error creating DirectSound temporary buffer"},
        {"no bits", WithField(good, 34, 0, 2), "Error creating DirectSound temporary buffer"},
        {"4 bits, block align 0", WithField(good, 34, 4, 2),
         "Error creating DirectSound temporary buffer"},
        {"24 bits", WithField(good, 34, 24, 2), "Error creating DirectSound temporary buffer"},
        {"six channels", WithField(good, 22, 6, 2), "Error creating DirectSound temporary buffer"},
        {"65535 channels", WithField(good, 22, 0xFFFF, 2),
         "Error creating DirectSound temporary buffer"},
        {"rate beyond the device", WithField(good, 24, 0xFFFFFFFFu, 4),
         "Error creating DirectSound temporary buffer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.Restart();
        EXPECT_FALSE(Load(row.bytes));
        EXPECT_THAT(log.Lines(), ElementsAre(row.line));
        ExpectNothingLeft();
        // No buffer is ever asked for more bytes than the file holds.
        for (const FakeSoundBufferRecord& buffer : fake.SoundBuffers()) {
            EXPECT_LE(buffer.bytes, row.bytes.size());
        }
    }
}

TEST_F(WaveLoaderTest, AMissingFileCannotBeOpened) {
    // Only the step is logged here; the line that names the file comes from LoadSounds.
    EXPECT_FALSE(layer.LoadWave("missing.wav", &layer.soundBuffers[0]));
    EXPECT_THAT(log.Lines(), ElementsAre("Error opening sound file"));
    ExpectNothingLeft();
}

TEST_F(WaveLoaderTest, AFailedPlatformStepGivesBackEverythingTheLoadHeld) {
    struct Row {
        const char* call;
        const char* line;
    };
    // The rows follow the order of the load, so each failure finds more to give back than the one
    // before, up to a filled buffer that can't be unlocked.
    const Row rows[] = {
        {"Sound.CreateSoundBuffer", "Error creating DirectSound temporary buffer"},
        {"Buffer.QueryBuffer8", "Error querying DirectSound temporary buffer interface"},
        {"Buffer.Lock", "Error locking DirectSound secondary buffer"},
        {"Buffer.Unlock", "Error unlocking DirectSound secondary buffer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        fake.FailNext(row.call, ERROR_OUT_OF_MEMORY);
        log.Restart();
        EXPECT_FALSE(Load(WaveFile(kStereo)));
        EXPECT_THAT(log.Lines(), ElementsAre(row.line));
        ExpectNothingLeft();
    }
}

TEST_F(WaveLoaderTest, OnlyTheFourFieldsCountAndTheSamplesAreCopiedUnchanged) {
    const std::string samples = "\x10\x20\x30\x40\x50\x60";
    struct Row {
        const char* name;
        std::string bytes;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint16_t align;
        uint32_t avg;
    };
    std::string wrongTags = WaveFile({1, 8000, 8, samples});
    // Each replacement is as long as the text it covers, so the fields stay at their offsets. The
    // next line sets the format tag to 3 and the format chunk's length to 40, yet the file must
    // still load as PCM with its samples at byte 44.
    wrongTags.replace(0, 4, "RIFX").replace(8, 8, "WAVXjunk").replace(36, 4, "note");
    wrongTags = WithField(WithField(wrongTags, 20, 3, 2), 16, 40, 4);
    // The stereo row takes only 4 bytes of the samples, since 6 isn't a whole number of 4-byte
    // frames. The last row says 6 in its size field, so the 7 bytes of trailer must not be loaded.
    const Row rows[] = {
        {"8-bit mono", WaveFile({1, 22050, 8, samples}), 1, 22050, 8, 1, 22050},
        {"16-bit stereo", WaveFile({2, 48000, 16, samples.substr(0, 4)}), 2, 48000, 16, 4, 192000},
        {"wrong tags and sizes", wrongTags, 1, 8000, 8, 1, 8000},
        {"bytes after the samples", WaveFile({1, 8000, 8, samples + "trailer"}, 6), 1, 8000, 8, 1,
         8000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Load(row.bytes));
        const FakeSoundBufferRecord* buffer = fake.SoundBuffer(layer.soundBuffers[0]);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->format.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(buffer->format.channels, row.channels);
        EXPECT_EQ(buffer->format.samplesPerSec, row.rate);
        EXPECT_EQ(buffer->format.bitsPerSample, row.bits);
        EXPECT_EQ(buffer->format.blockAlign, row.align);
        EXPECT_EQ(buffer->format.avgBytesPerSec, row.avg);
        EXPECT_EQ(buffer->format.extraSize, 0);
        EXPECT_EQ(std::string(buffer->data.begin(), buffer->data.end()),
                  row.bytes.substr(44, buffer->bytes));
        // The comparison above takes its length from the buffer itself, so this check is what
        // catches a load that is too short or too long. Wrapping the literal in std::string
        // compares the text and not the pointers.
        EXPECT_EQ(buffer->bytes, row.name == std::string("16-bit stereo") ? 4u : 6u);
        // The next row loads into the same slot, so the buffer is released and the slot must be
        // null again.
        layer.ReleaseBuffer(&layer.soundBuffers[0]);
        EXPECT_EQ(layer.soundBuffers[0], nullptr);
    }
    EXPECT_THAT(log.Lines(), ::testing::IsEmpty());
}

}  // namespace
