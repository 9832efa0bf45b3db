#pragma once

class cInputSystem;
class cKeyboard;
class cMouse;
class cWindow;

// Bits of the devices argument of Init.
constexpr int INPUT_DEVICE_KEYBOARD = 1;
constexpr int INPUT_DEVICE_MOUSE = 2;

// The keyboard and the mouse, read once at the start of every frame.
class cInputLayer {
public:
    cInputLayer() = default;
    // Shuts down once more, which is harmless after Shutdown.
    virtual ~cInputLayer();
    cInputLayer(const cInputLayer&) = delete;
    cInputLayer& operator=(const cInputLayer&) = delete;

    // Makes the input system and the devices asked for (bit 0 keyboard, bit 1
    // mouse); the mouse is held exclusively when exclusive. False only when
    // the input system or a device object cannot be made.
    bool Init(cWindow* window, bool exclusive, int devices);
    // The keyboard, then the mouse; a failed keyboard read skips the mouse.
    bool Read();
    void UnacquireAll();
    // Always true; a second call finds nothing left.
    bool Shutdown();
    cKeyboard* GetKeyboard() const { return keyboard; }
    cMouse* GetMouse() const { return mouse; }
    void SetMousePosition(int x, int y);

    cKeyboard* keyboard = nullptr;
    cMouse* mouse = nullptr;
    cInputSystem* directInput = nullptr;
};
