/*
 * Owns the input system and the keyboard and mouse objects made from it, and passes reads,
 * unacquiring and mouse placement on to them. Either device may be absent, so each use tests its
 * pointer first.
 */
#include "input/InputLayer.h"

#include <new>

#include "core/Log.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/InputSystem.h"
#include "platform/Platform.h"

cInputLayer::~cInputLayer() {
    Shutdown();
}

bool cInputLayer::Init(cWindow* window, bool exclusive, int devices) {
    cLog::GetInstance();
    Result result = GetPlatform()->CreateInputSystem(INPUT_VERSION, &directInput);
    if (Failed(result)) {
        directInput = nullptr;
        cLog::WriteDXError(result, "Creating DI object");
        return false;
    }
    if ((devices & INPUT_DEVICE_KEYBOARD) != 0) {
        // Plain new would throw instead of giving the null tested below. A keyboard whose device
        // could not be created is still an object, so Init succeeds and the keyboard's Read then
        // returns false.
        keyboard = new (std::nothrow) cKeyboard(directInput, window);
        if (keyboard == nullptr) {
            cLog::Write("Error creating keyboard object!");
            return false;
        }
    }
    if ((devices & INPUT_DEVICE_MOUSE) != 0) {
        mouse = new (std::nothrow) cMouse(directInput, window, exclusive);
        if (mouse == nullptr) {
            cLog::Write("Error creating mouse object!");
            return false;
        }
    }
    return true;
}

bool cInputLayer::Read() {
    cLog::GetInstance();
    // An absent keyboard is skipped, but one that fails ends the call, and the mouse keeps its
    // earlier state.
    if (keyboard != nullptr && !keyboard->Read()) {
        cLog::Write("Error reading from keyboard device!");
        return false;
    }
    if (mouse != nullptr && !mouse->Read()) {
        cLog::Write("Error reading from mouse device!");
        return false;
    }
    return true;
}

void cInputLayer::UnacquireAll() {
    if (keyboard != nullptr) {
        keyboard->Unacquire();
    }
    if (mouse != nullptr) {
        mouse->Unacquire();
    }
}

bool cInputLayer::Shutdown() {
    UnacquireAll();
    delete keyboard;
    keyboard = nullptr;
    delete mouse;
    mouse = nullptr;
    // Goes last because both devices were created from it.
    ReleaseAndClear(&directInput);
    return true;
}

void cInputLayer::SetMousePosition(int x, int y) {
    if (mouse != nullptr) {
        mouse->SetPosition(x, y);
    }
}
