#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

class cSdlIcon;
class cSdlInputState;
class cSdlWindow;

// The platform on SDL2: the window, its icon and the message pump, the
// yes/no question, and the video, input and sound systems. It owns the icons
// and windows it hands out; the devices made through it must be released
// before it goes.
class cSdlPlatform : public cPlatform {
public:
    cSdlPlatform();
    ~cSdlPlatform() override;
    cSdlPlatform(const cSdlPlatform&) = delete;
    cSdlPlatform& operator=(const cSdlPlatform&) = delete;

    cIcon* LoadIconFile(const char* file, int width, int height) override;
    cIcon* LoadStockIcon() override;
    bool RegisterWindowClass(const WindowClassDesc& desc) override;
    Answer AskYesNo(const char* text, const char* caption) override;
    cWindow* CreateMainWindow(const WindowDesc& desc) override;

    bool PeekMessage(Message* message) override;
    void DispatchMessage(const Message& message) override;
    long DefaultWindowProcedure(cWindow* window, const Message& message) override;
    void PostQuitMessage(int exitCode) override;

    cVideoSystem* CreateVideoSystem() override;
    Result CreateInputSystem(uint32_t version, cInputSystem** input) override;
    Result CreateSoundDevice(cSoundDevice** sound) override;
    // SDL's text for the backend's last reported failure.
    std::string ErrorText() const override;

    // What the pump has taken in for the input devices.
    cSdlInputState* GetInputState() const { return inputState.get(); }

private:
    struct WindowClass {
        std::string name;
        WindowProcedure procedure;
        cIcon* icon;
        cIcon* smallIcon;
    };

    const WindowClass* FindClass(const char* name) const;
    cSdlWindow* FindWindow(Uint32 id) const;
    cSdlWindow* MainWindow() const;
    Message Translate(const SDL_Event& event) const;

    std::vector<WindowClass> classes;
    std::vector<std::unique_ptr<cSdlIcon>> icons;
    cSdlIcon* stockIcon = nullptr;
    std::vector<std::unique_ptr<cSdlWindow>> windows;
    std::shared_ptr<cSdlInputState> inputState;
    bool videoStarted = false;
    bool quitPosted = false;
};
