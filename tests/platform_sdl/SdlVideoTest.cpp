/*
 * Checks drawing by reading the 640 x 480 picture back and comparing its pixels with values worked
 * out by hand. The parameterised fixture runs each of its tests on two renderer choices, with a
 * video system, a device, a sprite and a cleared picture ready. A test typically loads a texture
 * from a PNG it has just written, draws it between the sprite's Begin and End, and looks at single
 * pixels. The separate tests at the end cover full screen, scaling to a larger window and refused
 * creation. Textures and sprites are released before their device, and the device before the video
 * system.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Fully opaque, because the picture reads back with an alpha of 0xFF and can then be compared
// directly. Its three colour channels differ, so swapped channels would show.
constexpr uint32_t kBackground = 0xFF204060;
constexpr PresentParams kWindowed = {kWidth, kHeight, PIXEL_X8R8G8B8, true,
                                     PRESENT_INTERVAL_DEFAULT};

// Shift 24 selects alpha, 16 red, 8 green and 0 blue.
int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

std::string Hex(uint32_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << value;
    return text.str();
}

// Renderers round blends their own way: a channel may be off by two.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual) {
    // Alpha is compared along with the three colours.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(Channel(expected, shift) - Channel(actual, shift)) > 2) {
            return ::testing::AssertionFailure()
                   << "expected " << Hex(expected) << ", got " << Hex(actual);
        }
    }
    return ::testing::AssertionSuccess();
}

// The sprite contract worked out by hand: texel times colour, blended by its
// alpha over the picture.
uint32_t Blend(uint32_t texel, uint32_t color, uint32_t under) {
    // The two alphas multiply: 0x80 in both texel and colour gives 0.502 * 0.502, about 0.25.
    double alpha = Channel(texel, 24) / 255.0 * Channel(color, 24) / 255.0;
    // Whatever is blended, the picture stays opaque.
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        double source = Channel(texel, shift) * Channel(color, shift) / 255.0;
        // Texel 0x80FF0000 in white over 0xFF204060 has alpha 0.502. Red becomes 255 * 0.502 + 32
        // * 0.498 = 143.9, so 144; green and blue keep about half of the background, 32 and 48.
        // The result is 0xFF902030.
        double value = source * alpha + Channel(under, shift) * (1.0 - alpha);
        out |= static_cast<uint32_t>(value + 0.5) << shift;
    }
    return out;
}

// One fixture per renderer: the software one and whatever SDL picks first.
class SdlVideoTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Set before the device is created, as SDL reads this hint when it makes a renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
        video = env.platform.CreateVideoSystem();
        ASSERT_NE(video, nullptr);
        ASSERT_EQ(video->CreateDevice(env.window, kWindowed, &device), RESULT_OK);
        ASSERT_EQ(device->CreateSprite(&sprite), RESULT_OK);
        ASSERT_EQ(device->Clear(kBackground), RESULT_OK);
    }

    // The null checks cover a SetUp that stopped halfway.
    void TearDown() override {
        for (cTexture* t : textures) {
            t->Release();
        }
        if (sprite) {
            sprite->Release();
        }
        if (device) {
            device->Release();
        }
        if (video) {
            video->Release();
        }
        // The hint outlives the fixture, so it is put back here and the next test doesn't inherit
        // this renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    }

    cTexture* Load(int width, int height, const std::vector<uint32_t>& argb,
                   uint32_t colorKey = 0) {
        // The number of textures loaded so far makes the name, so successive successful loads use
        // separate files.
        std::string file = dir.Path("image" + std::to_string(textures.size()) + ".png");
        WritePng(file, width, height, argb);
        cTexture* texture = nullptr;
        EXPECT_EQ(device->CreateTextureFromFile(file.c_str(), colorKey, &texture), RESULT_OK);
        if (texture) {
            textures.push_back(texture);
        }
        return texture;
    }

    void Draw(cTexture* texture, const Rect* source, float x, float y, uint32_t color,
              uint32_t flags = SPRITE_ALPHABLEND) {
        // Every call is a complete Begin and End pair and can't be used inside an open one. A
        // failed assertion leaves only this helper, not the test.
        ASSERT_EQ(sprite->Begin(flags), RESULT_OK);
        EXPECT_TRUE(Succeeded(sprite->Draw(texture, source, x, y, color)));
        ASSERT_EQ(sprite->End(), RESULT_OK);
    }

    std::vector<uint32_t> Picture() {
        // ReadPicture receives just a pointer, so the vector must already have room for all 640 *
        // 480 pixels.
        std::vector<uint32_t> pixels(kWidth * kHeight);
        EXPECT_EQ(device->ReadPicture(pixels.data()), RESULT_OK);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& picture, int x, int y) {
        // Rows lie one after another without padding. The coordinates aren't checked and must be
        // inside the picture.
        return picture[y * kWidth + x];
    }

    // Declared ahead of the other members and so destroyed last, after TearDown has released the
    // textures.
    TempDir dir;
    WindowedPlatform env;
    cVideoSystem* video = nullptr;
    cVideoDevice* device = nullptr;
    cSprite* sprite = nullptr;
    std::vector<cTexture*> textures;
};

TEST_P(SdlVideoTest, ClearFillsTheWholePictureOpaque) {
    // The clear colour has an alpha of 0, yet every pixel is expected to read back opaque.
    ASSERT_EQ(device->Clear(0x00336699), RESULT_OK);
    std::vector<uint32_t> picture = Picture();
    for (uint32_t pixel : picture) {
        // Stops at the first wrong pixel, where an EXPECT could report 307200 of them.
        ASSERT_EQ(pixel, 0xFF336699u);
    }
}

TEST_P(SdlVideoTest, TexelsAreMultipliedByTheColourAndBlendedByAlpha) {
    // Opaque white, an opaque mixed colour, half-transparent red and fully transparent white, to
    // be combined with every colour below.
    const std::vector<uint32_t> texels = {0xFFFFFFFF, 0xFF10C080, 0x80FF0000, 0x00FFFFFF};
    cTexture* texture = Load(4, 1, texels);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 4);
    EXPECT_EQ(texture->GetHeight(), 1);
    const uint32_t colors[] = {0xFFFFFFFF, 0xFF808080, 0x80FFFFFF, 0xFF00FF00, 0x40FF8000};
    int y = 0;
    for (uint32_t color : colors) {
        Draw(texture, nullptr, 100, static_cast<float>(y), color);
        // An empty row between the draws keeps one colour's result from touching the next.
        y += 2;
    }
    std::vector<uint32_t> picture = Picture();
    y = 0;
    for (uint32_t color : colors) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(Near(Blend(texels[x], color, kBackground), At(picture, 100 + x, y)))
                << "texel " << x << " colour " << Hex(color);
        }
        // The texture ends at x = 103, so this pixel shows whether the draw ran too far to the
        // right.
        EXPECT_EQ(At(picture, 104, y), kBackground);
        y += 2;
    }
}

TEST_P(SdlVideoTest, SourceRectangleIsCopiedUnscaledToItsPosition) {
    cTexture* texture = Load(4, 2,
                             {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,  //
                              0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
    Rect source;
    // Right and bottom are exclusive: columns 1 and 2 of row 1 are taken, which are the texels
    // ending in 6 and 7.
    SetRect(&source, 1, 1, 3, 2);
    Draw(texture, &source, 10, 5, 0xFFFFFFFF);
    std::vector<uint32_t> picture = Picture();
    EXPECT_EQ(At(picture, 10, 5), 0xFF000006u);
    EXPECT_EQ(At(picture, 11, 5), 0xFF000007u);
    // The pixels on all four sides must be untouched, which rules out scaling and neighbouring
    // texels creeping in.
    EXPECT_EQ(At(picture, 9, 5), kBackground);
    EXPECT_EQ(At(picture, 12, 5), kBackground);
    EXPECT_EQ(At(picture, 10, 4), kBackground);
    EXPECT_EQ(At(picture, 10, 6), kBackground);
}

TEST_P(SdlVideoTest, DrawsAreCutOffAtThePictureEdge) {
    constexpr uint32_t kInk = 0xFFF0E0D0;
    cTexture* texture = Load(32, 32, std::vector<uint32_t>(32 * 32, kInk));
    struct Case {
        float x, y;
        Rect inked;  // what must be covered; nothing else may be
    };
    // At (-5, -7) the 32 x 32 sprite keeps 32 - 5 = 27 columns and 32 - 7 = 25 rows. At y = -30
    // only its last two rows are visible, and x = 700 lies wholly outside, so the expected
    // rectangle is empty.
    const Case cases[] = {
        {630, 470, {630, 470, 640, 480}},
        {-5, -7, {0, 0, 27, 25}},
        {620, -30, {620, 0, 640, 2}},
        {700, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's sprite, which would otherwise count as wrong pixels.
        ASSERT_EQ(device->Clear(kBackground), RESULT_OK);
        Draw(texture, nullptr, c.x, c.y, 0xFFFFFFFF);
        std::vector<uint32_t> picture = Picture();
        // Wrong pixels are counted so that a misplaced sprite gives one message per case and not
        // thousands.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool inside = x >= c.inked.left && x < c.inked.right && y >= c.inked.top &&
                              y < c.inked.bottom;
                wrong += At(picture, x, y) != (inside ? kInk : kBackground);
            }
        }
        EXPECT_EQ(wrong, 0) << "sprite at " << c.x << ", " << c.y;
    }
}

TEST_P(SdlVideoTest, NullTextureAndEmptyRectanglesDrawNothing) {
    cTexture* texture = Load(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    // No width, no height, left and right swapped, and a rectangle that starts at the right edge
    // of the 8-pixel texture.
    const Rect empty[] = {{2, 2, 2, 6}, {2, 2, 6, 2}, {6, 2, 2, 6}, {8, 0, 12, 4}};
    ASSERT_EQ(sprite->Begin(SPRITE_ALPHABLEND), RESULT_OK);
    // A missing texture is accepted as a draw of nothing, and the batch stays usable for the calls
    // after it.
    EXPECT_TRUE(Succeeded(sprite->Draw(nullptr, nullptr, 0, 0, 0xFFFFFFFF)));
    for (const Rect& r : empty) {
        EXPECT_TRUE(Succeeded(sprite->Draw(texture, &r, 0, 0, 0xFFFFFFFF)));
    }
    ASSERT_EQ(sprite->End(), RESULT_OK);
    for (uint32_t pixel : Picture()) {
        ASSERT_EQ(pixel, kBackground);
    }
}

TEST_P(SdlVideoTest, DrawsLandInCallOrder) {
    cTexture* red = Load(2, 2, std::vector<uint32_t>(4, 0xFFFF0000));
    cTexture* blue = Load(2, 2, std::vector<uint32_t>(4, 0xFF0000FF));
    // All three draws share one batch, and each overlaps the one before by a column. Grouping them
    // by texture would show: blue drawn last would cover pixel 2, and blue drawn first would lose
    // pixel 1 to red.
    ASSERT_EQ(sprite->Begin(SPRITE_ALPHABLEND), RESULT_OK);
    sprite->Draw(red, nullptr, 0, 0, 0xFFFFFFFF);
    sprite->Draw(blue, nullptr, 1, 0, 0xFFFFFFFF);
    sprite->Draw(red, nullptr, 2, 0, 0xFFFFFFFF);
    ASSERT_EQ(sprite->End(), RESULT_OK);
    std::vector<uint32_t> picture = Picture();
    EXPECT_EQ(At(picture, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(picture, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(At(picture, 2, 0), 0xFFFF0000u);
    EXPECT_EQ(At(picture, 3, 0), 0xFFFF0000u);
}

TEST_P(SdlVideoTest, ColourKeyClearsOnlyPixelsOfExactlyThatValue) {
    // Drawn without blending, so that what the texture holds shows as it is.
    const std::vector<uint32_t> texels = {0x00FF00FF, 0xFFFF00FF, 0x00FF00FE, 0x01FF00FF};
    // The key is compared with alpha included. Only the first texel equals 0x00FF00FF; the second
    // has the same colour but another alpha, and the third differs by one in blue.
    cTexture* keyed = Load(4, 1, texels, 0x00FF00FF);
    // The same texels with a key of 0 serve as the control: all four keep their colours.
    cTexture* plain = Load(4, 1, texels, 0);
    Draw(keyed, nullptr, 0, 0, 0xFFFFFFFF, 0);
    Draw(plain, nullptr, 0, 1, 0xFFFFFFFF, 0);
    std::vector<uint32_t> picture = Picture();
    // The matching texel has lost its colour as well as its alpha and shows as black. The others
    // keep their colour, and the picture supplies the opaque alpha.
    const uint32_t keyedRow[] = {0xFF000000, 0xFFFF00FF, 0xFFFF00FE, 0xFFFF00FF};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(picture, x, 0), keyedRow[x]) << "keyed texel " << x;
        EXPECT_EQ(At(picture, x, 1), texels[x] | 0xFF000000) << "plain texel " << x;
    }
}

TEST_P(SdlVideoTest, PictureSurvivesPresent) {
    cTexture* texture = Load(1, 1, {0xFF123456});
    Draw(texture, nullptr, 320, 240, 0xFFFFFFFF);
    // The drawing was done before the scene was opened, so the sprite doesn't depend on an open
    // scene.
    ASSERT_EQ(device->BeginScene(), RESULT_OK);
    ASSERT_EQ(device->EndScene(), RESULT_OK);
    ASSERT_EQ(device->Present(), RESULT_OK);
    // Reading after Present must still give the dot and the background around it, so a caller may
    // keep drawing on the old picture.
    std::vector<uint32_t> picture = Picture();
    EXPECT_EQ(At(picture, 320, 240), 0xFF123456u);
    EXPECT_EQ(At(picture, 321, 240), kBackground);
}

TEST_P(SdlVideoTest, CallsOutOfOrderAreRefused) {
    cTexture* texture = Load(1, 1, {0xFFFFFFFF});
    // Drawing and ending both need an open batch.
    EXPECT_EQ(sprite->Draw(texture, nullptr, 0, 0, 0xFFFFFFFF), ERROR_INVALID_CALL);
    EXPECT_EQ(sprite->End(), ERROR_INVALID_CALL);
    ASSERT_EQ(sprite->Begin(SPRITE_ALPHABLEND), RESULT_OK);
    // The refused second Begin leaves the first batch open, which is why the End after it
    // succeeds.
    EXPECT_EQ(sprite->Begin(SPRITE_ALPHABLEND), ERROR_INVALID_CALL);
    EXPECT_EQ(sprite->End(), RESULT_OK);
    // Scenes follow the same rule as batches: no end without a beginning, and no beginning inside
    // another.
    EXPECT_EQ(device->EndScene(), ERROR_INVALID_CALL);
    ASSERT_EQ(device->BeginScene(), RESULT_OK);
    EXPECT_EQ(device->BeginScene(), ERROR_INVALID_CALL);
    EXPECT_EQ(device->EndScene(), RESULT_OK);
}

TEST_P(SdlVideoTest, ImageFilesThatCannotBeLoadedGiveNoTexture) {
    std::string broken = dir.Path("broken.png");
    // The file begins like a PNG but breaks off after seven bytes. It can be found and opened,
    // which separates a bad file from a missing one.
    WriteFile(broken, {0x89, 'P', 'N', 'G', 1, 2, 3});
    struct Case {
        std::string file;
        Result expected;
    };
    const Case cases[] = {{dir.Path("missing.png"), ERROR_FILE_NOT_FOUND},
                          {broken, ERROR_BAD_FILE}};
    for (const Case& c : cases) {
        // The non-null start proves that a failed load clears the result.
        cTexture* texture = reinterpret_cast<cTexture*>(1);
        EXPECT_EQ(device->CreateTextureFromFile(c.file.c_str(), 0, &texture), c.expected);
        EXPECT_EQ(texture, nullptr);
    }
}

TEST_P(SdlVideoTest, ViewportMustLieInThePicture) {
    // In order: a negative start, one column too many, 100 + 600 = 700 columns in a picture of
    // 640, no width, and the last two values reversed.
    const Viewport bad[] = {{-1, 0, 640, 480, 0, 1},
                            {0, 0, 641, 480, 0, 1},
                            {100, 0, 600, 480, 0, 1},
                            {0, 0, 0, 480, 0, 1},
                            {0, 0, 640, 480, 1, 0}};
    for (const Viewport& v : bad) {
        EXPECT_EQ(device->SetViewport(v), ERROR_INVALID_ARGUMENT);
    }
    // A viewport covering exactly the whole picture is the largest one accepted.
    EXPECT_EQ(device->SetViewport({0, 0, 640, 480, 0, 1}), RESULT_OK);
    EXPECT_EQ(device->SetRenderState(RENDERSTATE_LIGHTING, 0), RESULT_OK);
}

// GoogleTest puts the returned text into the test's name and accepts no empty one, so the empty
// parameter is called "first".
INSTANTIATE_TEST_SUITE_P(Renderers, SdlVideoTest, ::testing::Values("software", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "first");
                         });

TEST(SdlVideoDeviceTest, FullScreenShowsThePopupOnTheWholeDisplay) {
    // A popup window starts hidden; the full-screen device is what brings it up.
    WindowedPlatform env(WINDOW_POPUP);
    SDL_Window* window = static_cast<cSdlWindow*>(env.window)->GetSdlWindow();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    cVideoSystem* video = env.platform.CreateVideoSystem();
    ASSERT_NE(video, nullptr);
    cVideoDevice* device = nullptr;
    PresentParams params = kWindowed;
    params.windowed = false;
    ASSERT_EQ(video->CreateDevice(env.window, params, &device), RESULT_OK);
    Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    // This SDL constant consists of more than one bit, so the masked value is compared with all of
    // it. A nonzero test would also accept ordinary full screen.
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    // The picture stays 640 x 480 whatever the screen.
    ASSERT_EQ(device->Clear(0xFF0000FF), RESULT_OK);
    ASSERT_EQ(device->Present(), RESULT_OK);
    std::vector<uint32_t> picture(kWidth * kHeight);
    ASSERT_EQ(device->ReadPicture(picture.data()), RESULT_OK);
    // The last element is the bottom right pixel, (639, 479), so the readback reaches the full
    // size of the picture.
    EXPECT_EQ(picture.back(), 0xFF0000FFu);
    device->Release();
    video->Release();
}

TEST(SdlVideoDeviceTest, PresentScalesThePictureByWholePixelsAndCentresIt) {
    // A window twice the picture's height and wider still: bars left and right.
    UseTestDrivers();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");  // its window surface can be read back
    // Set up by hand because WindowedPlatform always opens a 640 x 480 window.
    cSdlPlatform platform;
    ASSERT_TRUE(platform.RegisterWindowClass({RecordingProcedure, nullptr, nullptr, "Tavorrin"}));
    // The width would allow a factor of 2.5 and the height 2, so the whole factor that fits is 2.
    // The picture becomes 1280 pixels wide, which leaves (1600 - 1280) / 2 = 160 on either side.
    cWindow* window =
        platform.CreateMainWindow({"Tavorrin", "Tavorrin", WINDOW_CAPTIONED, 0, 0, 1600, 960});
    ASSERT_NE(window, nullptr);
    cVideoSystem* video = platform.CreateVideoSystem();
    cVideoDevice* device = nullptr;
    ASSERT_EQ(video->CreateDevice(window, kWindowed, &device), RESULT_OK);
    TempDir dir;
    std::string file = dir.Path("dot.png");
    WritePng(file, 1, 1, {0xFFFFFFFF});
    cTexture* dot = nullptr;
    cSprite* sprite = nullptr;
    ASSERT_EQ(device->CreateTextureFromFile(file.c_str(), 0, &dot), RESULT_OK);
    ASSERT_EQ(device->CreateSprite(&sprite), RESULT_OK);
    ASSERT_EQ(device->Clear(0xFF0000FF), RESULT_OK);
    sprite->Begin(SPRITE_ALPHABLEND);
    // Picture pixel (320, 240) lands at x = 160 + 2 * 320 = 800 and y = 2 * 240 = 480, and covers
    // 800 to 801 by 480 to 481 in the window.
    sprite->Draw(dot, nullptr, 320, 240, 0xFFFFFFFF);
    sprite->End();
    ASSERT_EQ(device->Present(), RESULT_OK);

    SDL_Surface* screen = SDL_GetWindowSurface(static_cast<cSdlWindow*>(window)->GetSdlWindow());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, 1600);
    ASSERT_EQ(screen->h, 960);
    // Reads one window pixel as 0xRRGGBB. SDL_GetRGB follows the surface's own channel layout, but
    // the indexing assumes four bytes per pixel.
    auto pixel = [screen](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) +
                                                     y * screen->pitch)[x],
                   screen->format, &r, &g, &b);
        return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    };
    // The picture is 1280 x 960 from x = 160; each picture pixel is a 2 x 2
    // block, unblurred.
    const struct {
        int x, y;
        uint32_t rgb;
    } expected[] = {{159, 480, 0x000000},  {160, 480, 0x0000FF}, {1439, 480, 0x0000FF},
                    {1440, 480, 0x000000}, {800, 480, 0xFFFFFF}, {801, 481, 0xFFFFFF},
                    {799, 480, 0x0000FF},  {802, 480, 0x0000FF}, {800, 479, 0x0000FF},
                    {800, 482, 0x0000FF},  {160, 0, 0x0000FF},   {1439, 959, 0x0000FF}};
    // The points come in pairs on both sides of an edge: of the black bars, of the white dot, and
    // of the picture's top and bottom rows. A blurred or shifted picture would fail at one of
    // them.
    for (const auto& e : expected) {
        EXPECT_EQ(pixel(e.x, e.y), e.rgb) << "at " << e.x << ", " << e.y;
    }
    sprite->Release();
    dot->Release();
    device->Release();
    video->Release();
    // Restores the process-wide hint for the tests that follow.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}

TEST(SdlVideoDeviceTest, DeviceCreationRefusesWhatItCannotDo) {
    WindowedPlatform env;
    cVideoSystem* video = env.platform.CreateVideoSystem();
    ASSERT_NE(video, nullptr);
    cVideoDevice* device = nullptr;
    // Only the width differs from the accepted parameters, so the refusal is about the picture
    // size.
    PresentParams large = kWindowed;
    large.backBufferWidth = 800;
    EXPECT_EQ(video->CreateDevice(env.window, large, &device), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(video->CreateDevice(nullptr, kWindowed, &device), ERROR_INVALID_ARGUMENT);
    // Neither refusal may leave a device behind.
    EXPECT_EQ(device, nullptr);
    // Succeeds after two refusals, so they didn't use up the one device the video system allows at
    // a time.
    ASSERT_EQ(video->CreateDevice(env.window, kWindowed, &device), RESULT_OK);
    cVideoDevice* second = nullptr;
    // The parameters are the ones just accepted; the existing device is the only reason to refuse.
    EXPECT_EQ(video->CreateDevice(env.window, kWindowed, &second), ERROR_INVALID_CALL);
    EXPECT_EQ(second, nullptr);
    device->Release();
    video->Release();
}

TEST(SdlVideoDeviceTest, NoVideoSystemWhenVideoCannotStart) {
    UseTestDrivers();
    // Comes after UseTestDrivers, which would overwrite it, and before the platform is built, so
    // no video is running yet with a working driver.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    cSdlPlatform platform;
    cVideoSystem* video = platform.CreateVideoSystem();
    // Restored at once, so that the tests after this one start with a driver that exists.
    UseTestDrivers();
    EXPECT_EQ(video, nullptr);
    // Reached with a video system only when the check above has failed; the release then keeps
    // that failure from leaking one.
    if (video) {
        video->Release();
    }
}

}  // namespace
