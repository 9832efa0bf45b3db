/*
 * Builds WAV files as byte strings that the tests write to disk or damage first. WaveFile turns a
 * WaveSpec into the header, appending each number low byte first with PutLittle, and then adds the
 * samples.
 */
#pragma once

// Small WAV files written by the sound tests.

#include <cstdint>
#include <string>

struct WaveSpec {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    std::string samples;
};

inline void PutLittle(std::string* bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        *bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The canonical 44-byte header with the given size field, then the samples.
inline std::string WaveFile(const WaveSpec& spec, uint32_t sizeField) {
    const uint32_t align = spec.channels * spec.bits / 8;
    std::string bytes = "RIFF";
    // Uses the true length even when sizeField doesn't: 36 header bytes follow this field, so 8
    // bytes of samples give 44.
    PutLittle(&bytes, 36 + static_cast<uint32_t>(spec.samples.size()), 4);
    bytes += "WAVEfmt ";
    PutLittle(&bytes, 16, 4);
    PutLittle(&bytes, 1, 2);
    PutLittle(&bytes, spec.channels, 2);
    PutLittle(&bytes, spec.rate, 4);
    PutLittle(&bytes, align * spec.rate, 4);
    PutLittle(&bytes, align, 2);
    PutLittle(&bytes, spec.bits, 2);
    bytes += "data";
    PutLittle(&bytes, sizeField, 4);
    return bytes + spec.samples;
}

inline std::string WaveFile(const WaveSpec& spec) {
    return WaveFile(spec, static_cast<uint32_t>(spec.samples.size()));
}
