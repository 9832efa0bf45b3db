// The fifteen committed sounds: canonical 44-byte PCM headers whose sizes
// agree with the files, lengths that suit their use, and music that loops
// without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One row per sound file. Both length limits are inclusive, and loops picks the rows whose last
// sample is compared with their first.
struct Sound {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

const Sound kSounds[] = {
    {"menu.wav", 20, 40, true},         {"streets.wav", 20, 40, true},
    {"boss.wav", 20, 40, true},         {"explosion.wav", 0.1, 2, false},
    {"didrik_shot.wav", 0.1, 2, false}, {"kaira_shot.wav", 0.1, 2, false},
    {"enemy_shot.wav", 0.1, 2, false},  {"machinegun.wav", 0.1, 2, false},
    {"skill.wav", 0.1, 2, false},       {"item.wav", 0.1, 2, false},
    {"heartbeat.wav", 0.3, 2, true},    {"LvlComplete.wav", 0.5, 3, false},
    {"GameOver.wav", 0.5, 3, false},    {"open_box.wav", 0.1, 2, false},
    {"door_open.wav", 0.1, 2, false},
};

class cWaveFile {
public:
    // The path is relative to the working directory, so the tests must run where ./resources/audio
    // exists. A file that can't be opened leaves bytes empty rather than throwing, which the Size
    // checks in the tests then catch.
    explicit cWaveFile(const std::string& name) {
        std::ifstream in("./resources/audio/" + name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t Size() const { return bytes.size(); }
    // Tag, U16 and U32 don't check bounds, so a caller must know first that the file reaches past
    // the bytes it asks for.
    std::string Tag(size_t at) const {
        return std::string(reinterpret_cast<const char*>(bytes.data()) + at, 4);
    }
    // Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100.
    uint32_t U16(size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
    int Channels() const { return static_cast<int>(U16(22)); }
    int Rate() const { return static_cast<int>(U32(24)); }
    int Bits() const { return static_cast<int>(U16(34)); }
    uint32_t DataSize() const { return U32(40); }
    int Frames() const { return static_cast<int>(DataSize() / (Channels() * Bits() / 8)); }
    // The first channel of a frame, as a signed 16-bit value.
    int Sample(int frame) const {
        // The frame number is widened first so that the product can't overflow an int. Frame 10 of
        // a 16-bit stereo file starts at 44 + 10 * 2 * 16 / 8 = 84.
        size_t at = 44 + static_cast<size_t>(frame) * Channels() * Bits() / 8;
        // 8-bit PCM is unsigned around 128: byte 128 becomes 0 and byte 0 becomes -32768, which
        // puts it on the same scale as 16-bit samples.
        if (Bits() == 8) {
            return (bytes[at] - 128) * 256;
        }
        return static_cast<int16_t>(U16(at));
    }

private:
    std::vector<unsigned char> bytes;
};

TEST(SoundsTest, EveryFileHasACanonicalPcmHeader) {
    for (const Sound& sound : kSounds) {
        cWaveFile wave(sound.file);
        // ASSERT ends the whole test here, because the header reads below would run past the end
        // of a shorter file.
        ASSERT_GT(wave.Size(), 44u) << sound.file << " is missing or empty";
        EXPECT_EQ(wave.Tag(0), "RIFF") << sound.file;
        EXPECT_EQ(wave.U32(4), wave.Size() - 8) << sound.file;
        EXPECT_EQ(wave.Tag(8), "WAVE") << sound.file;
        EXPECT_EQ(wave.Tag(12), "fmt ") << sound.file;
        EXPECT_EQ(wave.U32(16), 16u) << sound.file << ": the format chunk must be 16 bytes";
        EXPECT_EQ(wave.U16(20), 1u) << sound.file << " is not PCM";
        ASSERT_TRUE(wave.Channels() == 1 || wave.Channels() == 2) << sound.file;
        ASSERT_TRUE(wave.Bits() == 8 || wave.Bits() == 16) << sound.file;
        EXPECT_GE(wave.Rate(), 8000) << sound.file;
        EXPECT_LE(wave.Rate(), 48000) << sound.file;
        uint32_t block = wave.Channels() * wave.Bits() / 8;
        EXPECT_EQ(wave.U16(32), block) << sound.file;
        EXPECT_EQ(wave.U32(28), block * wave.Rate()) << sound.file;
        EXPECT_EQ(wave.Tag(36), "data") << sound.file << ": the data must follow the format";
        // With the size check at offset 4 this rules out extra bytes after the samples: a
        // 1044-byte file must say 1036 there and 1000 here.
        EXPECT_EQ(wave.DataSize(), wave.Size() - 44) << sound.file;
        EXPECT_EQ(wave.DataSize() % block, 0u) << sound.file;
    }
}

TEST(SoundsTest, LengthsSuitTheirUseAndNoneIsSilent) {
    for (const Sound& sound : kSounds) {
        cWaveFile wave(sound.file);
        ASSERT_GT(wave.Size(), 44u) << sound.file;
        double seconds = static_cast<double>(wave.Frames()) / wave.Rate();
        EXPECT_GE(seconds, sound.minSeconds) << sound.file;
        EXPECT_LE(seconds, sound.maxSeconds) << sound.file;
        int peak = 0;
        for (int i = 0; i < wave.Frames(); i++) {
            peak = std::max(peak, std::abs(wave.Sample(i)));
        }
        EXPECT_GT(peak, 8000) << sound.file << " is nearly silent";
        // The largest positive 16-bit value is 32767, and a sample of -32768 gives a peak of
        // 32768, so touching either end fails.
        EXPECT_LT(peak, 32767) << sound.file << " clips";
    }
}

TEST(SoundsTest, LoopsMeetAtTheirEndsWithoutAClick) {
    for (const Sound& sound : kSounds) {
        if (!sound.loops) {
            continue;
        }
        cWaveFile wave(sound.file);
        ASSERT_GT(wave.Frames(), 1) << sound.file;
        int first = wave.Sample(0);
        int last = wave.Sample(wave.Frames() - 1);
        // A loop plays the last sample and then the first one again, so a large step between the
        // two would be heard as a click.
        EXPECT_LT(std::abs(first - last), 1000) << sound.file << ": " << last << " then " << first;
        EXPECT_LT(std::abs(first), 2000) << sound.file;
    }
}

}  // namespace
