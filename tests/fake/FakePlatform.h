#pragma once

// The fake platform for tests: every interface of platform/ without a screen,
// a keyboard or a sound card, recording what the game asks of it.
//
// Installing. A test holds one cFakePlatform (as a fixture member or a local);
// its constructor makes it the platform (SetPlatform) and gives the tick
// counter a clock of its own, its destructor puts both back (null platform,
// system clock). Objects that the game still holds when the fake goes keep
// working and may be released later.
//
//     cFakePlatform fake;
//     fake.FailNext("VideoSystem.CreateDevice", ERROR_NOT_AVAILABLE);
//     cGraphicsLayer layer;
//     EXPECT_FALSE(layer.Init(fake.TestWindow(), false));
//
// Recorded calls. Every call of every fake object is appended to Calls() as
// {name, args, result}. Names are "Object.Method"; the objects are
// VideoSystem, Device, Sprite, InputSystem, Keyboard, Mouse, Sound,
// PrimaryBuffer and Buffer (a secondary buffer); the calls of cPlatform
// itself carry the bare method name ("CreateVideoSystem", "AskYesNo"). An
// object's destruction is recorded as "<Object>.Destroyed" (Texture too).
// Calls that return a bool or a pointer record RESULT_OK, or the code of
// their failure (the injected one, or e.g. ERROR_FILE_NOT_FOUND). Arguments are written as text,
// e.g.
//     InputSystem.CreateDevice(keyboard)
//     Keyboard.SetCooperativeLevel(test-window, 0x06)
//     Device.CreateTextureFromFile(./resources/menu/mouse.png, 0x00FF00FF)
//     Buffer.Play(0x01)
// Sprite draws are also kept as FakeDraw records in Draws(), in call order;
// each sound buffer keeps its own calls, status, volume and bytes in its
// FakeSoundBufferRecord.
//
// Injected failures. A rule names a call ("Keyboard.Acquire"), or a call with
// its exact argument text ("InputSystem.CreateDevice(mouse)"). A matching call
// then does nothing and returns the rule's code (a bool call returns false, a
// pointer call null). FailAlways: every matching call; FailNext: the next
// `times` matching calls; FailOnCall: only the n-th matching call from now
// (1 = the next). Rules are tried in the order they were set. ErrorText()
// gives the last failed call as "<name>: <the description of its code>".
//
// Clock. GetTickCount() reads the fake's time, which starts at 0 and only
// moves when the test says (SetTime, AdvanceTime), or by a step after every
// read (SetTimeStep), so that code that waits on the clock ends.
//
// Files. Textures and icons "load" when their file exists: a file added with
// AddFile (no disk needed), else a file on disk relative to the working
// directory, unless it was hidden with HideFile. A missing file fails with
// ERROR_FILE_NOT_FOUND; a file on disk that is not a PNG with ERROR_BAD_FILE
// (its size comes from the PNG header). Paths compare as written.
//
// Input. Key bytes, mouse motion, wheel and buttons are set by the test and
// delivered by the next successful reads: keys and buttons stay as set,
// motion and wheel are consumed by the read that delivers them. Without the
// focus (SetFocus(false)) reads succeed with every key and button up and no
// motion, as the game's backend does while the window is in the background.
// LoseInputDevices() takes every device away: its next read fails with
// ERROR_INPUT_LOST until it is acquired again.
//
// Windows and messages. TestWindow() is a window to hand to the layers;
// CreateMainWindow makes more. QueueMessage scripts the message pump;
// PostQuitMessage queues MESSAGE_QUIT; DispatchMessage calls the procedure of
// the registered class. AskYesNo answers what SetAnswer says (ANSWER_NO at
// first).
//
// What the fake checks, as a real device would: a window argument must be one
// of the fake's windows; data formats must match their devices; a device must
// have its data format before it is acquired and be acquired to be read;
// sprite draws and scenes must be inside their begin and end; sound buffers
// must be PCM with 1 or 2 channels of 8 or 16 bits at 100 to 200000 Hz with a
// consistent block align and byte rate, of 1 byte up to the limit of
// SetMaxSoundBufferBytes (64 MiB unless set);
// SetVolume needs SOUND_BUFFER_CTRLVOLUME; the primary format needs the
// priority level. The fake does not rasterise: ReadPicture gives the last
// clear colour everywhere.
//
// Beside it: cScratchDir (tests/fake/ScratchDir.h), a temporary working
// directory for a test's own resource files and log, and cLogWatch
// (tests/fake/LogWatch.h), the lines a test appended to "log.txt".

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputDevice.h"
#include "platform/InputSystem.h"
#include "platform/Platform.h"
#include "platform/Rect.h"
#include "platform/SoundBuffer.h"
#include "platform/SoundDevice.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSystem.h"
#include "platform/Window.h"

class cFakeState;

struct FakeCall {
    std::string name;
    std::string args;
    Result result;

    // "name(args) -> result", for failure messages.
    std::string Text() const;
};

// One cSprite::Draw between Begin and End.
struct FakeDraw {
    cTexture* texture;  // null for a draw of a null texture
    std::string file;   // the texture's file; empty for a null texture
    bool hasSource;
    Rect source;  // valid when hasSource
    float x;
    float y;
    uint32_t color;
};

struct FakeTextureRecord {
    std::string file;
    uint32_t colorKey;
    int width;
    int height;
    const cTexture* object;  // null once destroyed
};

struct FakeVideoDeviceRecord {
    cWindow* window;
    PresentParams params;
    bool lightingSet;
    uint32_t lighting;
    bool viewportSet;
    Viewport viewport;
    uint32_t clearColor;
    int clears;
    int scenes;  // completed BeginScene/EndScene pairs
    int presents;
    bool inScene;
    const cVideoDevice* object;  // null once destroyed
};

struct FakeInputDeviceRecord {
    InputDeviceKind kind;
    bool formatSet;
    InputDataFormat format;
    cWindow* window;  // of the cooperative level
    uint32_t cooperativeFlags;
    bool acquired;
    bool lost;
    int reads;                   // successful GetDeviceState calls
    const cInputDevice* object;  // null once destroyed
};

struct FakeSoundBufferRecord {
    bool primary;
    uint32_t flags;
    uint32_t bytes;
    WaveFormat format;  // the secondary buffer's, or the primary's after SetFormat
    bool formatSet;
    std::vector<uint8_t> data;  // as the last Unlock left it
    bool locked;
    uint32_t position;
    int32_t volume;
    uint32_t status;
    int plays;
    int stops;
    // This buffer's calls in order without the object name: "SetVolume(-500)".
    std::vector<std::string> calls;
    const cSoundBuffer* object;  // null once destroyed
};

struct FakeWindowRecord {
    std::string name;  // "test-window", "window1", ...
    std::string className;
    std::string title;
    WindowStyle style;
    int x;
    int y;
    int width;
    int height;
    cWindow* window;
};

struct FakeIconRecord {
    bool stock;
    std::string file;
    int width;
    int height;
};

struct FakeWindowClassRecord {
    WindowProcedure procedure;
    cIcon* icon;
    cIcon* smallIcon;
    std::string className;
};

class cFakePlatform : public cPlatform {
public:
    cFakePlatform();
    ~cFakePlatform() override;
    cFakePlatform(const cFakePlatform&) = delete;
    cFakePlatform& operator=(const cFakePlatform&) = delete;

    // --- recorded calls
    const std::vector<FakeCall>& Calls() const;
    std::vector<std::string> CallNames() const;
    int CallCount(const std::string& name) const;
    // Forgets the calls, the draws and every buffer's call list (records of
    // objects stay).
    void ClearCalls();

    // --- injected failures
    void FailAlways(const std::string& call, Result code);
    void FailNext(const std::string& call, Result code, int times = 1);
    void FailOnCall(const std::string& call, int n, Result code);
    void ClearFailures();

    // --- clock
    void SetTime(uint32_t ms);
    void AdvanceTime(uint32_t ms);
    // Every GetTickCount() read moves the time on by step afterwards.
    void SetTimeStep(uint32_t step);
    uint32_t Time() const;

    // --- files
    void AddFile(const std::string& file, int width, int height);
    void HideFile(const std::string& file);

    // --- input
    void SetKey(int code, bool down);
    void SetKeyByte(int code, uint8_t value);
    void ReleaseAllKeys();
    void MoveMouse(int dx, int dy);
    void TurnWheel(int dz);
    void SetMouseButton(int button, bool down);
    void SetFocus(bool focused);
    void LoseInputDevices();

    // --- windows and messages
    cWindow* TestWindow();
    const std::deque<FakeWindowRecord>& Windows() const;
    // The class of the last successful RegisterWindowClass; null before.
    const FakeWindowClassRecord* RegisteredClass() const;
    const FakeIconRecord* Icon(const cIcon* icon) const;  // null for an unknown icon
    // The message becomes available once PeekMessage has found nothing
    // afterEmptyPeeks times since the message before it was taken; its window
    // is the last main window (or the test window when none was made).
    void QueueMessage(MessageKind kind, int afterEmptyPeeks = 0);
    void SetAnswer(Answer answer);

    // --- graphics
    const std::deque<FakeVideoDeviceRecord>& VideoDevices() const;
    FakeVideoDeviceRecord* VideoDevice();  // the last made; null before
    const std::vector<FakeDraw>& Draws() const;
    const std::deque<FakeTextureRecord>& Textures() const;            // in load order
    const FakeTextureRecord* Texture(const cTexture* texture) const;  // a live texture
    std::string TextureFile(const cTexture* texture) const;           // empty for null or unknown

    // --- input devices
    const std::deque<FakeInputDeviceRecord>& InputDevices() const;
    FakeInputDeviceRecord* Keyboard();  // the last made; null before
    FakeInputDeviceRecord* Mouse();

    // --- sound
    std::deque<FakeSoundBufferRecord>& SoundBuffers();               // in creation order
    FakeSoundBufferRecord* SoundBuffer(const cSoundBuffer* buffer);  // a live buffer
    // A buffer played once stops here; a looping one plays on.
    void FinishPlaying(const cSoundBuffer* buffer);
    void SetMaxSoundBufferBytes(uint32_t bytes);

    // --- objects
    // A description of every platform object not yet destroyed: what a test
    // expects empty after a shutdown.
    std::vector<std::string> LiveObjects() const;

    // --- cPlatform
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
    std::string ErrorText() const override;

private:
    std::shared_ptr<cFakeState> state;
};
