#include "game/Entry.h"

#include <cstdio>
#include <string>

#include "core/Log.h"
#include "game/Game.h"
#include "platform/Window.h"

namespace {
constexpr const char* ICON_FILE = "./resources/icon/tvrn.ico";
constexpr const char* GAME_NAME = "Tavorrin";

// Each size falls back on the stock icon by itself; a missing or broken icon
// file is logged once per size and the game runs on.
cIcon* LoadIconOrStock(cPlatform* platform, int size) {
    cIcon* icon = platform->LoadIconFile(ICON_FILE, size, size);
    if (icon != nullptr) {
        return icon;
    }
    cLog::GetInstance();
    cLog::Write((std::string("Error loading icon ") + ICON_FILE + " at " + std::to_string(size) +
                 " x " + std::to_string(size))
                    .c_str());
    return platform->LoadStockIcon();
}

void RunMessageLoop(cPlatform* platform) {
    Message message{};
    for (;;) {
        if (platform->PeekMessage(&message)) {
            if (message.kind == MESSAGE_QUIT) {
                return;
            }
            // Every waiting message is handled before the next frame.
            platform->DispatchMessage(message);
        } else if (!game.Frame()) {
            return;
        }
    }
}
}  // namespace

bool CreateMainWindow(cWindow** window, bool* fullscreen) {
    cPlatform* platform = GetPlatform();
    WindowClassDesc windowClass{};
    windowClass.procedure = WindowProc;
    windowClass.icon = LoadIconOrStock(platform, 64);
    windowClass.smallIcon = LoadIconOrStock(platform, 32);
    windowClass.className = GAME_NAME;
    if (!platform->RegisterWindowClass(windowClass)) {
        return false;
    }

    // Asked before the window exists; anything but Yes (also a box that could
    // not be shown) means a window.
    const Answer answer = platform->AskYesNo("Would you like fullscreen mode?", GAME_NAME);
    *fullscreen = answer == ANSWER_YES;

    WindowDesc desc{};
    desc.className = GAME_NAME;
    desc.title = GAME_NAME;
    desc.style = *fullscreen ? WINDOW_POPUP : WINDOW_CAPTIONED;
    desc.x = 0;
    desc.y = 0;
    desc.width = 640;
    desc.height = 480;
    *window = platform->CreateMainWindow(desc);
    return *window != nullptr;
}

long WindowProc(cWindow* window, const Message& message) {
    if (message.kind == MESSAGE_DESTROY) {
        GetPlatform()->PostQuitMessage(0);
        return 0;
    }
    return GetPlatform()->DefaultWindowProcedure(window, message);
}

int GameMain() {
    cWindow* window = nullptr;
    bool fullscreen = false;
    int status = 1;
    if (!CreateMainWindow(&window, &fullscreen)) {
        // Nothing else would tell: no window, and nothing in the log.
        std::string line = "tavorrin: cannot create the window";
        const std::string reason = GetPlatform()->ErrorText();
        if (!reason.empty()) {
            line += ": " + reason;
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    } else if (game.Init(window, fullscreen)) {  // a failed Init has logged why
        RunMessageLoop(GetPlatform());
        status = 0;
    }
    game.Shutdown();  // also after a failed start: it accepts what was never made
    return status;
}
