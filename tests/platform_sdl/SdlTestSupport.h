#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"

// Points SDL at drivers that need no display and no sound card, and keeps
// message boxes from reaching a desktop.
void UseTestDrivers();

// A directory of its own, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// ARGB pixels, row by row, as a PNG file or as the bytes of one.
void WritePng(const std::string& file, int width, int height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& argb);
void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes);

// A window procedure that records what it is handed.
long RecordingProcedure(cWindow* window, const Message& message);
std::vector<Message>& RecordedMessages();

// A platform with the class "Tavorrin" and one 640 x 480 window at (0, 0).
struct WindowedPlatform {
    explicit WindowedPlatform(WindowStyle style = WINDOW_CAPTIONED);
    // Takes every waiting message off the queue.
    void Drain();

    cSdlPlatform platform;
    cWindow* window = nullptr;
};

// Pushes an SDL event of the window onto the queue.
void PushWindowEvent(cWindow* window, Uint8 windowEvent);
void PushKey(Uint32 type, SDL_Scancode scancode);
void PushMotion(cWindow* window, int x, int y, int xrel, int yrel);
void PushButton(Uint32 type, Uint8 button);
