#pragma once

#include <cstdint>
#include <string>

#include "platform/Result.h"

class cIcon;
class cInputSystem;
class cSoundDevice;
class cVideoSystem;
class cWindow;

enum MessageKind : int32_t {
    MESSAGE_QUIT = 1,     // the loop ends
    MESSAGE_DESTROY = 2,  // the window is being destroyed (it was closed)
    MESSAGE_OTHER = 3,    // anything else: input, focus, exposure
};

struct Message {
    MessageKind kind;
    cWindow* window;
};

// The window procedure: handles the messages that DispatchMessage hands it.
using WindowProcedure = long (*)(cWindow* window, const Message& message);

struct WindowClassDesc {
    WindowProcedure procedure;
    cIcon* icon;       // the large icon (64 x 64)
    cIcon* smallIcon;  // the small icon (32 x 32)
    const char* className;
};

enum WindowStyle : int32_t {
    WINDOW_POPUP = 1,      // no caption, no border, not shown until the device needs it
    WINDOW_CAPTIONED = 2,  // visible, with a caption and a system menu, not resizable
};

struct WindowDesc {
    const char* className;
    const char* title;
    WindowStyle style;
    int x;
    int y;
    int width;   // outer size
    int height;  // outer size
};

enum Answer : int32_t {
    ANSWER_ERROR = -1,  // the question could not be shown
    ANSWER_YES = 6,
    ANSWER_NO = 7,
};

// What the game needs of the system it runs on: the window with its icon,
// the yes/no question and the message pump, and the three device systems.
// The SDL backend serves the game; a fake backend serves the tests.
class cPlatform {
public:
    virtual ~cPlatform() = default;

    // An icon of the given size from an icon file; null when it cannot be loaded.
    virtual cIcon* LoadIconFile(const char* file, int width, int height) = 0;
    // The stock application icon; never null.
    virtual cIcon* LoadStockIcon() = 0;
    virtual bool RegisterWindowClass(const WindowClassDesc& desc) = 0;
    // Asks a question with the buttons Yes and No before any window exists.
    virtual Answer AskYesNo(const char* text, const char* caption) = 0;
    // Null on failure.
    virtual cWindow* CreateMainWindow(const WindowDesc& desc) = 0;

    // Takes the next waiting message off the queue without waiting; false
    // when none waits.
    virtual bool PeekMessage(Message* message) = 0;
    // Hands a message to the procedure of the window's class.
    virtual void DispatchMessage(const Message& message) = 0;
    // The default handling of a message the procedure does not handle.
    virtual long DefaultWindowProcedure(cWindow* window, const Message& message) = 0;
    // Queues the quit message.
    virtual void PostQuitMessage(int exitCode) = 0;

    // Null on failure.
    virtual cVideoSystem* CreateVideoSystem() = 0;
    virtual Result CreateInputSystem(uint32_t version, cInputSystem** input) = 0;
    // The default sound output.
    virtual Result CreateSoundDevice(cSoundDevice** sound) = 0;

    // The platform's own words for why its last failed call failed, for the
    // user to read; empty when it gave none.
    virtual std::string ErrorText() const = 0;
};

// The platform in use; set once at start (the game's entry, or a test).
cPlatform* GetPlatform();
void SetPlatform(cPlatform* platform);
