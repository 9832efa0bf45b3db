/*
 * Turns one entry of an .ico file, or a picture painted in code, into an ARGB surface that the
 * icon object then owns. LoadIcoFile reads the file into memory, checks its header, walks the
 * directory for entries of the wanted size and passes their bytes to DecodePng; the first that
 * decodes is used. Directory length, offsets and sizes are checked against the bytes read before
 * the decoder gets a pointer into them.
 */
#include "platform/sdl/SdlIcon.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An icon file is small; anything larger is not one and is not read whole.
constexpr Sint64 kMaxIconFileBytes = 16 * 1024 * 1024;
constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Low byte first, whatever the machine's own order: bytes 0x20 0x01 give 0x0120, which is 288.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadWholeFile(const char* file, std::vector<uint8_t>* bytes) {
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) {
        return false;
    }
    Sint64 size = SDL_RWsize(rw);
    // Turns away an empty file as well as the negative size SDL returns when it cannot tell the
    // length.
    bool ok = size > 0 && size <= kMaxIconFileBytes;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        ok = SDL_RWread(rw, bytes->data(), 1, bytes->size()) == bytes->size();
    }
    SDL_RWclose(rw);
    return ok;
}

SDL_Surface* DecodePng(const uint8_t* data, size_t size, int width, int height) {
    if (size < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature))) {
        return nullptr;  // a BMP entry: not decoded
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        return nullptr;
    }
    // The 1 makes SDL_image close rw, even when loading fails, so it must not be closed again
    // here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        return nullptr;
    }
    SDL_Surface* argb = nullptr;
    // The directory may lie about the size; the picture's own size decides.
    if (loaded->w == width && loaded->h == height) {
        argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_FreeSurface(loaded);
    return argb;
}

}  // namespace

cSdlIcon::cSdlIcon(SDL_Surface* surface) : surface(surface) {}

cSdlIcon::~cSdlIcon() {
    // May be null, when MakeStock got no surface; SDL ignores a null here.
    SDL_FreeSurface(surface);
}

cSdlIcon* cSdlIcon::LoadIcoFile(const char* file, int width, int height) {
    std::vector<uint8_t> bytes;
    if (!file || width <= 0 || height <= 0 || width > 256 || height > 256 ||
        !ReadWholeFile(file, &bytes) || bytes.size() < kHeaderBytes) {
        return nullptr;
    }
    const uint8_t* data = bytes.data();
    if (ReadU16(data) != 0 || ReadU16(data + 2) != 1) {
        return nullptr;  // not an icon file (type 2 is a cursor file)
    }
    size_t count = ReadU16(data + 4);
    // The whole directory must fit: 3 entries need 6 + 3 * 16 = 54 bytes.
    if (kHeaderBytes + count * kEntryBytes > bytes.size()) {
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kHeaderBytes + i * kEntryBytes;
        // A stored size of 0 means 256.
        int entryWidth = entry[0] ? entry[0] : 256;
        int entryHeight = entry[1] ? entry[1] : 256;
        if (entryWidth != width || entryHeight != height) {
            continue;
        }
        uint32_t size = ReadU32(entry + 8);
        uint32_t offset = ReadU32(entry + 12);
        // Subtracting after the offset check cannot wrap, as adding two 32-bit values could. In a
        // 100-byte file, offset 60 with size 50 is skipped because 50 > 40.
        if (offset > bytes.size() || size > bytes.size() - offset) {
            continue;
        }
        // An entry that fails to decode does not end the search; a later one of the same size may
        // still serve.
        if (SDL_Surface* surface = DecodePng(data + offset, size, width, height)) {
            return new cSdlIcon(surface);
        }
    }
    return nullptr;
}

cSdlIcon* cSdlIcon::MakeStock() {
    constexpr int kSize = 32;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return new cSdlIcon(nullptr);  // callers rely on getting an icon
    }
    // A small framed window: white frame, dark blue title bar, light body.
    for (int y = 0; y < kSize; ++y) {
        // The pitch is in bytes and may include padding, so the row is found by bytes before the
        // cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            // The frame is 2 pixels wide, which leaves rows 2 to 8 for the title bar and 9 to 29
            // for the body.
            bool frame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
            uint32_t colour = frame ? 0xFFFFFFFF : (y < 9 ? 0xFF1F3F8F : 0xFFC8D8F0);
            row[x] = colour;
        }
    }
    return new cSdlIcon(surface);
}
