/*
 * Connects the program's window, message and device calls to SDL. A window class must be
 * registered before CreateMainWindow can find it, and making the first window starts SDL video
 * together with the event queue. PeekMessage feeds each polled event to the shared input state,
 * which the input devices read, and translates it into a message that DispatchMessage hands to the
 * window's procedure. Icons and windows sit in owning lists, so the pointers handed out last until
 * the platform is destroyed.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlIcon.h"
#include "platform/sdl/SdlInputState.h"
#include "platform/sdl/SdlInputSystem.h"
#include "platform/sdl/SdlSoundDevice.h"
#include "platform/sdl/SdlVideoSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace {

SDL_Surface* SurfaceOf(cIcon* icon) {
    // A null icon, or one of another class, casts to null and so yields no surface.
    auto* sdlIcon = dynamic_cast<cSdlIcon*>(icon);
    return sdlIcon ? sdlIcon->GetSurface() : nullptr;
}

}  // namespace

cSdlPlatform::cSdlPlatform() : inputState(std::make_shared<cSdlInputState>()) {}

cSdlPlatform::~cSdlPlatform() {
    // Left to the member destructors, the windows would go only after this body, when video has
    // already been shut down.
    windows.clear();
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

cIcon* cSdlPlatform::LoadIconFile(const char* file, int width, int height) {
    cSdlIcon* icon = cSdlIcon::LoadIcoFile(file, width, height);
    if (icon) {
        icons.emplace_back(icon);
    }
    return icon;
}

cIcon* cSdlPlatform::LoadStockIcon() {
    if (!stockIcon) {
        stockIcon = cSdlIcon::MakeStock();
        // The list owns the icon; stockIcon only remembers it, so later calls return the same one.
        icons.emplace_back(stockIcon);
    }
    return stockIcon;
}

const cSdlPlatform::WindowClass* cSdlPlatform::FindClass(const char* name) const {
    for (const WindowClass& c : classes) {
        if (name && c.name == name) {
            // Points into the vector, so it holds only until the next class is registered.
            return &c;
        }
    }
    return nullptr;
}

bool cSdlPlatform::RegisterWindowClass(const WindowClassDesc& desc) {
    // A name can be registered once; a second attempt fails and the first class stays.
    if (!desc.procedure || !desc.className || !*desc.className || FindClass(desc.className)) {
        return false;
    }
    classes.push_back({desc.className, desc.procedure, desc.icon, desc.smallIcon});
    return true;
}

Answer cSdlPlatform::AskYesNo(const char* text, const char* caption) {
    // SDL shows a message box also before it is started.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "No"},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption ? caption : "";
    data.message = text ? text : "";
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) < 0) {
        ReportSdlError(std::string("Asking \"") + data.message + "\"");
        return ANSWER_ERROR;
    }
    // A box closed without a button counts as No.
    return pressed == ANSWER_YES ? ANSWER_YES : ANSWER_NO;
}

cWindow* cSdlPlatform::CreateMainWindow(const WindowDesc& desc) {
    const WindowClass* windowClass = FindClass(desc.className);
    if (!windowClass || desc.width <= 0 || desc.height <= 0 ||
        (desc.style != WINDOW_POPUP && desc.style != WINDOW_CAPTIONED)) {
        return nullptr;
    }
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ReportSdlError("Starting video");
            return nullptr;
        }
        // Set once, so the single start is matched by the single quit in the destructor, even if
        // creating the window then fails.
        videoStarted = true;
    }
    // SDL sizes the client area; the frame comes on top.
    Uint32 flags =
        desc.style == WINDOW_POPUP ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* sdlWindow = SDL_CreateWindow(desc.title ? desc.title : "", desc.x, desc.y,
                                             desc.width, desc.height, flags);
    if (!sdlWindow) {
        ReportSdlError("Creating the window");
        return nullptr;
    }
    SDL_Surface* icon = SurfaceOf(windowClass->icon);
    // The small icon serves only when the large one is absent or has no surface.
    if (!icon) {
        icon = SurfaceOf(windowClass->smallIcon);
    }
    if (icon) {
        SDL_SetWindowIcon(sdlWindow, icon);
    }
    windows.push_back(std::make_unique<cSdlWindow>(sdlWindow, windowClass->procedure));
    // The window may already have the focus; otherwise input would be dropped until the pump
    // handled a focus event.
    if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_INPUT_FOCUS) {
        inputState->SetFocus(true);
    }
    return windows.back().get();
}

cSdlWindow* cSdlPlatform::FindWindow(Uint32 id) const {
    for (const auto& w : windows) {
        if (w->GetId() == id) {
            return w.get();
        }
    }
    return nullptr;
}

cSdlWindow* cSdlPlatform::MainWindow() const {
    return windows.empty() ? nullptr : windows.front().get();
}

Message cSdlPlatform::Translate(const SDL_Event& event) const {
    if (event.type == SDL_QUIT) {
        // Also what SIGINT and SIGTERM become.
        cSdlWindow* window = MainWindow();
        // Without a window there is no procedure to receive a destroy message, so the quit message
        // is given directly.
        return window ? Message{MESSAGE_DESTROY, window} : Message{MESSAGE_QUIT, nullptr};
    }
    if (event.type == SDL_WINDOWEVENT) {
        cSdlWindow* window = FindWindow(event.window.windowID);
        if (window && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            return {MESSAGE_DESTROY, window};
        }
        // An event for an unknown window id falls back to the main window, which may be null.
        return {MESSAGE_OTHER, window ? window : MainWindow()};
    }
    return {MESSAGE_OTHER, MainWindow()};
}

bool cSdlPlatform::PeekMessage(Message* message) {
    if (!message) {
        return false;
    }
    // A posted quit comes ahead of waiting SDL events and is reported once, however often it was
    // posted before this call.
    if (quitPosted) {
        quitPosted = false;
        *message = {MESSAGE_QUIT, nullptr};
        return true;
    }
    SDL_Event event;
    if (!SDL_WasInit(SDL_INIT_EVENTS) || !SDL_PollEvent(&event)) {
        return false;
    }
    // Fed here, not in dispatch, so the devices see keys and motion even if the caller never
    // dispatches the message.
    inputState->HandleEvent(event);
    *message = Translate(event);
    return true;
}

void cSdlPlatform::DispatchMessage(const Message& message) {
    for (const auto& w : windows) {
        if (w.get() == message.window) {
            w->GetProcedure()(w.get(), message);
            // Returning at once matters: the procedure may create a window, and growing the list
            // would invalidate this loop's iterator. A message whose window is not in the list is
            // dropped.
            return;
        }
    }
}

long cSdlPlatform::DefaultWindowProcedure(cWindow*, const Message&) {
    return 0;
}

void cSdlPlatform::PostQuitMessage(int) {
    // Only raises a flag for the next PeekMessage; the exit code is not kept.
    quitPosted = true;
}

cVideoSystem* cSdlPlatform::CreateVideoSystem() {
    return cSdlVideoSystem::Create();
}

Result cSdlPlatform::CreateInputSystem(uint32_t version, cInputSystem** input) {
    if (!input) {
        return ERROR_INVALID_ARGUMENT;
    }
    *input = nullptr;
    if (version != INPUT_VERSION) {
        return ERROR_NOT_SUPPORTED;
    }
    *input = new cSdlInputSystem(inputState);
    return RESULT_OK;
}

Result cSdlPlatform::CreateSoundDevice(cSoundDevice** sound) {
    return cSdlSoundDevice::Create(sound);
}

std::string cSdlPlatform::ErrorText() const {
    return LastReportedSdlError();
}
