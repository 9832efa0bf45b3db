/*
 * Exercises the SDL platform layer: icon loading, window classes and styles, the message pump, the
 * question box and the creation of the input system. The icon tests build ICO files byte by byte
 * in a temporary directory and compare the decoded pixels. The pump tests queue SDL events, then
 * check both the messages peeked and those a recording window procedure received through dispatch.
 * A window class has to be registered before a window can be made from it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "platform/InputSystem.h"
#include "platform/sdl/SdlIcon.h"
#include "platform/sdl/SdlWindow.h"

namespace {

struct IcoEntry {
    int width;  // 256 is stored as 0
    int height;
    std::vector<uint8_t> data;
};

// Writes the low byte first, as the ICO format requires, whatever the byte order of the machine.
void PutU16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(v & 0xFF);
    out->push_back((v >> 8) & 0xFF);
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Lays out a 6-byte header, a 16-byte directory record for each entry, then the images. The sizes
// are written as given and not checked against the image data, which lets a test build a file that
// lies.
std::vector<uint8_t> MakeIco(const std::vector<IcoEntry>& entries) {
    std::vector<uint8_t> out;
    PutU16(&out, 0);
    // Type 1 marks an icon file; 2 would be a cursor.
    PutU16(&out, 1);
    PutU16(&out, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the file. With three entries the first image starts at 6 +
    // 48 = 54.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const IcoEntry& e : entries) {
        out.push_back(static_cast<uint8_t>(e.width & 0xFF));
        out.push_back(static_cast<uint8_t>(e.height & 0xFF));
        out.push_back(0);
        out.push_back(0);
        PutU16(&out, 1);
        PutU16(&out, 32);
        PutU32(&out, static_cast<uint32_t>(e.data.size()));
        PutU32(&out, offset);
        offset += static_cast<uint32_t>(e.data.size());
    }
    // The images have to follow in directory order, because the offsets were added up that way.
    for (const IcoEntry& e : entries) {
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

uint32_t PixelOf(const cIcon* icon, int x, int y) {
    SDL_Surface* s = static_cast<const cSdlIcon*>(icon)->GetSurface();
    // The 32-bit read below matches the colour constants of the tests only in this format.
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    // pitch is in bytes and may include padding, so the row is found on a byte pointer before the
    // cast to pixels.
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

class SdlIconTest : public ::testing::Test {
protected:
    // Runs after the platform member is constructed and before the test body loads any icon.
    void SetUp() override { UseTestDrivers(); }

    TempDir dir;
    cSdlPlatform platform;
};

TEST_F(SdlIconTest, IcoFileGivesTheEntryOfTheAskedSize) {
    std::vector<uint8_t> small = EncodePng(16, 16, std::vector<uint32_t>(16 * 16, 0xFFFF0000));
    // Half-transparent blue: an alpha that was dropped or multiplied into the colour would change
    // the value read back.
    std::vector<uint8_t> large = EncodePng(32, 32, std::vector<uint32_t>(32 * 32, 0x800000FF));
    // A BMP entry (a bitmap header, not a PNG) is skipped.
    std::vector<uint8_t> bitmap(40 + 48 * 48 * 4, 0);
    bitmap[0] = 40;
    std::string file = dir.Path("two.ico");
    WriteFile(file, MakeIco({{48, 48, bitmap}, {16, 16, small}, {32, 32, large}}));

    struct Case {
        int size;
        bool found;
        uint32_t pixel;
    };
    // Only an exact size matches. 48 exists just as a bitmap and 64 not at all, and neither is
    // made by scaling another entry.
    const Case cases[] = {
        {16, true, 0xFFFF0000}, {32, true, 0x800000FF}, {48, false, 0}, {64, false, 0}};
    for (const Case& c : cases) {
        cIcon* icon = platform.LoadIconFile(file.c_str(), c.size, c.size);
        ASSERT_EQ(icon != nullptr, c.found) << "size " << c.size;
        if (icon) {
            SDL_Surface* s = static_cast<cSdlIcon*>(icon)->GetSurface();
            EXPECT_EQ(s->w, c.size);
            EXPECT_EQ(s->h, c.size);
            EXPECT_EQ(PixelOf(icon, c.size - 1, c.size - 1), c.pixel);
        }
    }
}

TEST_F(SdlIconTest, BrokenIcoFilesGiveNoIcon) {
    std::vector<uint8_t> png = EncodePng(32, 32, std::vector<uint32_t>(32 * 32, 0xFF00FF00));
    std::vector<uint8_t> good = MakeIco({{32, 32, png}});
    // The directory still gives the full length, so the image now runs past the end of the file.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> manyEntries = good;
    // Byte 4 is the low byte of the entry count; 50 entries would need 6 + 800 bytes.
    manyEntries[4] = 50;  // a directory longer than the file
    std::vector<uint8_t> farOffset = good;
    // Byte 21 is the top byte of the first entry's offset, which moves the image to 0x7F000000 or
    // beyond.
    farOffset[6 + 12 + 3] = 0x7F;  // data beyond the end
    std::vector<uint8_t> cursor = good;
    cursor[2] = 2;                                              // a cursor file, not an icon file
    std::vector<uint8_t> lyingSize = MakeIco({{16, 16, png}});  // says 16, holds 32
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"truncated", truncated},     {"entries", manyEntries},
                          {"offset", farOffset},        {"cursor", cursor},
                          {"size", lyingSize},          {"empty", {}},
                          {"header only", {0, 0, 1, 0}}};
    // Both sizes are asked for, because the entry with the false size could be matched by its
    // directory record (16) or by its image (32).
    for (const Case& c : cases) {
        std::string file = dir.Path(std::string(c.name) + ".ico");
        WriteFile(file, c.bytes);
        EXPECT_EQ(platform.LoadIconFile(file.c_str(), 32, 32), nullptr) << c.name;
        EXPECT_EQ(platform.LoadIconFile(file.c_str(), 16, 16), nullptr) << c.name;
    }
    EXPECT_EQ(platform.LoadIconFile(dir.Path("missing.ico").c_str(), 32, 32), nullptr);
    std::string file = dir.Path("good.ico");
    WriteFile(file, good);
    // The unchanged bytes load, so the failures above come from the damage and not from the way
    // the file is built.
    EXPECT_NE(platform.LoadIconFile(file.c_str(), 32, 32), nullptr);
}

TEST_F(SdlIconTest, StockIconIsAlwaysThere) {
    cIcon* icon = platform.LoadStockIcon();
    ASSERT_NE(icon, nullptr);
    // The same object comes back on each of the two calls, so its users share one icon.
    EXPECT_EQ(platform.LoadStockIcon(), icon);
    SDL_Surface* s = static_cast<cSdlIcon*>(icon)->GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 32);
    // The top byte is alpha, so the corner pixel has to be opaque.
    EXPECT_EQ(PixelOf(icon, 0, 0) >> 24, 0xFFu);
}

TEST(SdlWindowTest, WindowClassesMustBeCompleteAndUnique) {
    UseTestDrivers();
    cSdlPlatform platform;
    // A class needs a procedure and a name. The refused attempts leave nothing behind, so the
    // complete one with the same name still succeeds.
    EXPECT_FALSE(platform.RegisterWindowClass({nullptr, nullptr, nullptr, "Tavorrin"}));
    EXPECT_FALSE(platform.RegisterWindowClass({RecordingProcedure, nullptr, nullptr, nullptr}));
    EXPECT_FALSE(platform.RegisterWindowClass({RecordingProcedure, nullptr, nullptr, ""}));
    EXPECT_TRUE(platform.RegisterWindowClass({RecordingProcedure, nullptr, nullptr, "Tavorrin"}));
    EXPECT_FALSE(platform.RegisterWindowClass({RecordingProcedure, nullptr, nullptr, "Tavorrin"}));
    // The class name comes first, the title second; no class called "Other" was registered.
    EXPECT_EQ(platform.CreateMainWindow({"Other", "Tavorrin", WINDOW_CAPTIONED, 0, 0, 640, 480}),
              nullptr);
}

TEST(SdlWindowTest, StylesGiveTheirWindows) {
    struct Case {
        WindowStyle style;
        Uint32 set;
        Uint32 clear;
    };
    // A captioned window is visible at once, while a popup starts hidden and has no border.
    // Neither can be resized.
    const Case cases[] = {
        {WINDOW_CAPTIONED, SDL_WINDOW_SHOWN,
         SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN},
        {WINDOW_POPUP, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN,
         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE},
    };
    for (const Case& c : cases) {
        UseTestDrivers();
        cSdlPlatform platform;
        cIcon* icon = platform.LoadStockIcon();
        ASSERT_TRUE(platform.RegisterWindowClass({RecordingProcedure, icon, icon, "Tavorrin"}));
        cWindow* window =
            platform.CreateMainWindow({"Tavorrin", "Tavorrin", c.style, 0, 0, 640, 480});
        ASSERT_NE(window, nullptr);
        SDL_Window* sdlWindow = static_cast<cSdlWindow*>(window)->GetSdlWindow();
        Uint32 flags = SDL_GetWindowFlags(sdlWindow);
        // Several bits are tested together, so the result is compared with the whole mask; a
        // non-zero check would pass with just one of them set.
        EXPECT_EQ(flags & c.set, c.set) << "style " << c.style;
        EXPECT_EQ(flags & c.clear, 0u) << "style " << c.style;
        EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Tavorrin");
        // The position starts at -1 because 0 is the expected answer and would hide a call that
        // wrote nothing.
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        SDL_GetWindowSize(sdlWindow, &w, &h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
}

TEST(SdlPumpTest, QuitAndCloseDestroyTheWindowAndPostedQuitEndsTheLoop) {
    WindowedPlatform env;
    Message message = {MESSAGE_OTHER, nullptr};
    EXPECT_FALSE(env.platform.PeekMessage(&message));

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushWindowEvent(env.window, SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    // A quit request and a closed window both arrive as a destroy message. The key press becomes
    // MESSAGE_OTHER, yet it is still delivered with its window.
    const MessageKind expected[] = {MESSAGE_DESTROY, MESSAGE_DESTROY, MESSAGE_OTHER};
    for (MessageKind kind : expected) {
        ASSERT_TRUE(env.platform.PeekMessage(&message));
        EXPECT_EQ(message.kind, kind);
        EXPECT_EQ(message.window, env.window);
        // Dispatch is what calls the window procedure, so three dispatches leave three records.
        env.platform.DispatchMessage(message);
    }
    EXPECT_FALSE(env.platform.PeekMessage(&message));
    ASSERT_EQ(RecordedMessages().size(), 3u);
    EXPECT_EQ(RecordedMessages()[0].kind, MESSAGE_DESTROY);
    EXPECT_EQ(RecordedMessages()[0].window, env.window);

    // The posted quit comes first, once.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    // Posted after the key press but delivered before it: the quit does not wait behind SDL
    // events.
    env.platform.PostQuitMessage(0);
    ASSERT_TRUE(env.platform.PeekMessage(&message));
    EXPECT_EQ(message.kind, MESSAGE_QUIT);
    ASSERT_TRUE(env.platform.PeekMessage(&message));
    EXPECT_EQ(message.kind, MESSAGE_OTHER);
    EXPECT_FALSE(env.platform.PeekMessage(&message));
    EXPECT_EQ(env.platform.DefaultWindowProcedure(env.window, message), 0);
}

TEST(SdlPumpTest, NothingWaitsBeforeAnyWindow) {
    UseTestDrivers();
    cSdlPlatform platform;
    Message message;
    EXPECT_FALSE(platform.PeekMessage(&message));
    // A posted quit needs no window, so a loop can end even if none was created.
    platform.PostQuitMessage(0);
    ASSERT_TRUE(platform.PeekMessage(&message));
    EXPECT_EQ(message.kind, MESSAGE_QUIT);
}

TEST(SdlQuestionTest, NoDisplayMeansNoAnswer) {
    UseTestDrivers();  // no display to show a box on
    cSdlPlatform platform;
    // The failure has its own answer, so a caller can tell it from a yes or a no.
    EXPECT_EQ(platform.AskYesNo("Would you like fullscreen mode?", "Tavorrin"), ANSWER_ERROR);
}

TEST(SdlPlatformTest, InputSystemIsOfOneVersion) {
    UseTestDrivers();
    cSdlPlatform platform;
    // A non-null dummy, never dereferenced, makes it visible that the refused call sets the
    // pointer to null.
    cInputSystem* input = reinterpret_cast<cInputSystem*>(1);
    EXPECT_EQ(platform.CreateInputSystem(0x0700, &input), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(platform.CreateInputSystem(INPUT_VERSION, nullptr), ERROR_INVALID_ARGUMENT);
}

}  // namespace
