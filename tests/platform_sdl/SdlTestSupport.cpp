/*
 * Gives the SDL tests a desktop-free environment, temporary image files, a platform with a window,
 * and hand-made input events. WindowedPlatform selects the test drivers, registers a class whose
 * procedure appends to one shared message list, and opens its window, then empties the queue and
 * that list so each test starts clean. The push functions put raw SDL events on SDL's queue, where
 * they wait until the platform is asked for messages. PNG data is produced by writing a real file,
 * which EncodePng reads back from a temporary directory.
 */
#include "SdlTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sdl/SdlWindow.h"

void UseTestDrivers() {
    // These variables hold for the whole process and replace existing values. SDL looks at the
    // driver names when a subsystem starts, so a call after that changes nothing for the running
    // one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Software windows without GL underneath them.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL drivers leak, and once unloaded the leak checker cannot tell
    // that the leaks are theirs: the GL renderer is left to the plain run.
    setenv("SDL_RENDER_DRIVER", "software", 1);
#endif
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern itself becomes the directory's
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorrin-sdl-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing a filesystem error, as suits
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void WritePng(const std::string& file, int width, int height, const std::vector<uint32_t>& argb) {
    // A failed assertion returns from this function only: no file is written, and the caller
    // carries on.
    ASSERT_EQ(argb.size(), static_cast<size_t>(width * height));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the pitch in bytes, since a surface may pad its rows beyond width *
        // 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = argb[y * width + x];
        }
    }
    EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& argb) {
    TempDir dir;
    std::string file = dir.Path("entry.png");
    WritePng(file, width, height, argb);
    std::ifstream in(file, std::ios::binary);
    // The result is built before dir is destroyed, so the file still exists while it is read.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<Message>& RecordedMessages() {
    // One list serves every window in the process, so messages add up until somebody clears it.
    static std::vector<Message> messages;
    return messages;
}

long RecordingProcedure(cWindow*, const Message& message) {
    RecordedMessages().push_back(message);
    return 0;
}

WindowedPlatform::WindowedPlatform(WindowStyle style) {
    UseTestDrivers();
    WindowClassDesc windowClass = {RecordingProcedure, nullptr, nullptr, "Tavorrin"};
    EXPECT_TRUE(platform.RegisterWindowClass(windowClass));
    window = platform.CreateMainWindow({"Tavorrin", "Tavorrin", style, 0, 0, 640, 480});
    EXPECT_NE(window, nullptr) << SDL_GetError();
    // Opening the window may itself cause messages; a test should see only those it provokes.
    Drain();
    RecordedMessages().clear();
}

void WindowedPlatform::Drain() {
    Message message;
    // The messages are dropped, not dispatched to the window procedure.
    while (platform.PeekMessage(&message)) {
    }
}

namespace {

Uint32 IdOf(cWindow* window) {
    return static_cast<cSdlWindow*>(window)->GetId();
}

}  // namespace

void PushWindowEvent(cWindow* window, Uint8 windowEvent) {
    // Fields that aren't set below stay zero, here and in the other push functions.
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = IdOf(window);
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

void PushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event = {};
    event.type = type;
    // Only the scancode is filled in: the key code and the window ID remain 0.
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void PushMotion(cWindow* window, int x, int y, int xrel, int yrel) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = IdOf(window);
    event.motion.x = x;
    event.motion.y = y;
    // The relative motion is passed on as given and need not match the change in x and y.
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
}

void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event = {};
    event.type = type;
    // The event names no window and leaves the position at (0, 0).
    event.button.button = button;
    SDL_PushEvent(&event);
}
