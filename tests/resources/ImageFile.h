/*
 * Decodes an image in the constructor, converts it to one fixed pixel layout and keeps that copy
 * until destruction. The size, pixel and channel accessors all read the same surface. A failed
 * load or conversion leaves it null: the size then reads as 0, but pixels may be read only after
 * Loaded() returns true.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

// A PNG read into 32-bit ARGB pixels, for checking the committed images.
class cImageFile {
public:
    explicit cImageFile(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded != nullptr) {
            // The conversion makes a new surface, so the decoded one is freed right after it.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~cImageFile() { SDL_FreeSurface(surface); }
    cImageFile(const cImageFile&) = delete;
    cImageFile& operator=(const cImageFile&) = delete;

    bool Loaded() const { return surface != nullptr; }
    int Width() const { return surface != nullptr ? surface->w : 0; }
    int Height() const { return surface != nullptr ? surface->h : 0; }

    uint32_t Pixel(int x, int y) const {
        // The pitch is a row's length in bytes and may include padding, so the row is found in
        // bytes first and only then indexed in whole pixels. Callers keep x and y inside the
        // image.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    int Alpha(int x, int y) const { return static_cast<int>(Pixel(x, y) >> 24); }
    int Red(int x, int y) const { return static_cast<int>((Pixel(x, y) >> 16) & 0xFF); }
    int Green(int x, int y) const { return static_cast<int>((Pixel(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return static_cast<int>(Pixel(x, y) & 0xFF); }

    // Pixels with any opacity inside the rectangle [x0, x1) x [y0, y1).
    int CountVisible(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                count += Alpha(x, y) > 0 ? 1 : 0;
            }
        }
        return count;
    }

private:
    SDL_Surface* surface = nullptr;
};
