#pragma once

// Inside the fake platform: the state that the fake and all its objects
// share. Objects hold it by shared pointer, so an object released after the
// fake is gone still has somewhere to record to. Tests use FakePlatform.h.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/fake/FakePlatform.h"

class cFakeWindow : public cWindow {};

class cFakeIcon : public cIcon {
public:
    FakeIconRecord record;
};

struct FakeRule {
    std::string call;
    Result code;
    int skip;       // matching calls that pass before the rule fires
    int remaining;  // fires left; -1 forever
};

struct FakeQueuedMessage {
    MessageKind kind;
    cWindow* window;
    int wait;
};

class cFakeState {
public:
    std::vector<FakeCall> calls;
    std::vector<FakeRule> rules;
    std::vector<FakeDraw> draws;
    std::deque<FakeTextureRecord> textures;
    std::deque<FakeVideoDeviceRecord> videoDevices;
    std::deque<FakeInputDeviceRecord> inputDevices;
    std::deque<FakeSoundBufferRecord> soundBuffers;
    std::map<const void*, std::string> live;

    uint32_t now = 0;
    uint32_t step = 0;

    std::map<std::string, std::pair<int, int>> addedFiles;
    std::vector<std::string> hiddenFiles;

    uint8_t keys[KEYBOARD_STATE_SIZE] = {};
    int32_t motionX = 0;
    int32_t motionY = 0;
    int32_t wheel = 0;
    uint8_t buttons[4] = {};
    bool focused = true;

    std::vector<std::unique_ptr<cFakeWindow>> windowObjects;
    std::deque<FakeWindowRecord> windows;
    std::vector<std::unique_ptr<cFakeIcon>> icons;
    cFakeIcon* stockIcon = nullptr;
    bool classRegistered = false;
    FakeWindowClassRecord windowClass{};
    std::deque<FakeQueuedMessage> messages;
    Answer answer = ANSWER_NO;

    std::string errorText;  // of the last failed call

    uint32_t soundCooperativeLevel = 0;
    uint32_t maxSoundBufferBytes = 64u << 20;

    // The code of the first rule that fires for this call, else RESULT_OK.
    Result Injected(const std::string& name, const std::string& args);
    // Appends the call and hands its result back.
    Result Record(const std::string& name, const std::string& args, Result result);

    void Born(const void* object, const std::string& what);
    void Died(const void* object, const std::string& name, const std::string& what);

    cFakeWindow* TestWindow();
    cWindow* LastWindow();
    bool IsWindow(const cWindow* window) const;
    std::string WindowName(const cWindow* window) const;
    const FakeIconRecord* IconRecord(const cIcon* icon) const;

    // Looks a file up as the texture and icon loads do: RESULT_OK with the
    // image's size, ERROR_FILE_NOT_FOUND or ERROR_BAD_FILE.
    Result FindImage(const std::string& file, int* width, int* height) const;
};

// Base of every fake platform object: registers it as live, records its
// calls under "<name>.<Method>" and its destruction.
template <class Interface>
class cFakeObject : public Interface {
protected:
    cFakeObject(std::shared_ptr<cFakeState> shared, std::string objectName, std::string what)
        : state(std::move(shared)), name(std::move(objectName)), description(std::move(what)) {
        state->Born(this, description.empty() ? name : name + " " + description);
    }
    ~cFakeObject() override { state->Died(this, name, description); }

    // An injected failure skips the body; otherwise the body's result counts.
    template <class Body>
    Result Call(const char* method, const std::string& args, Body body) {
        const std::string full = name + "." + method;
        Result r = state->Injected(full, args);
        if (Succeeded(r)) {
            r = body();
        }
        return state->Record(full, args, r);
    }

    std::shared_ptr<cFakeState> state;
    std::string name;
    std::string description;
};

// Hands a new object out: null unless the call succeeded.
template <class Out, class Make>
void HandOut(Out** out, Result result, Make make) {
    if (out != nullptr) {
        *out = Succeeded(result) ? make() : nullptr;
    }
}

// Text of arguments for the call log.
std::string FakeHex(uint32_t value, int digits = 8);
std::string FakeNumber(float value);

// The objects' factories, one per concern file.
cVideoSystem* MakeFakeVideoSystem(const std::shared_ptr<cFakeState>& state);
cInputSystem* MakeFakeInputSystem(const std::shared_ptr<cFakeState>& state);
cSoundDevice* MakeFakeSoundDevice(const std::shared_ptr<cFakeState>& state);
