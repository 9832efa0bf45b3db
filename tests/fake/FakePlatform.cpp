/*
 * Plays the platform for tests, keeping everything in one state that the objects it makes share. A
 * call that can be made to fail first asks Injected whether a rule applies, then checks its own
 * arguments, and passes the outcome to Record, which adds it to the call list. Tests work from the
 * other side: they set failures, time, files, input and messages beforehand and read the records
 * afterwards. Construction installs the platform and its clock, and destruction takes them away.
 */
#include "tests/fake/FakePlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/TickCounter.h"
#include "tests/fake/FakeState.h"

// ---------------------------------------------------------------- helpers

std::string FakeHex(uint32_t value, int digits) {
    char text[16];
    // The digits are a least width: 5 with 2 digits gives 0x05, and a longer value is not cut.
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0f gives 1 and 0.5f gives 0.5.
std::string FakeNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string FakeCall::Text() const {
    return name + "(" + args + ") -> " + std::to_string(result);
}

// ---------------------------------------------------------------- state

Result cFakeState::Injected(const std::string& name, const std::string& args) {
    // A rule may name the call alone, as AskYesNo, and match whatever the arguments are, or give
    // the full text with arguments and match only that call.
    const std::string full = name + "(" + args + ")";
    Result code = RESULT_OK;
    bool fired = false;
    // The first rule that is ready decides the code. The walk still goes on, so that later rules
    // count this call off their skip, but they spend none of their remaining uses on it.
    for (FakeRule& rule : rules) {
        if (rule.call != name && rule.call != full) {
            continue;
        }
        // A rule from FailOnCall for the third call starts with a skip of 2: two matching calls
        // bring it to 1 and 0, and the third one fires.
        if (rule.skip > 0) {
            --rule.skip;
            continue;
        }
        if (rule.remaining == 0 || fired) {
            continue;
        }
        fired = true;
        code = rule.code;
        // A negative count is left alone and so never runs out.
        if (rule.remaining > 0) {
            --rule.remaining;
        }
    }
    return code;
}

// Gives the result back, so a caller can record and return in one statement. The error text keeps
// the last failure, and a later success does not clear it.
Result cFakeState::Record(const std::string& name, const std::string& args, Result result) {
    calls.push_back({name, args, result});
    if (Failed(result)) {
        const char* description = ResultDescription(result);
        // A code without a description is shown as its number.
        errorText = name + ": " + (description != nullptr ? description : std::to_string(result));
    }
    return result;
}

void cFakeState::Born(const void* object, const std::string& what) {
    live[object] = what;
}

// The end of an object also goes into the call list, so a test can check the order in which things
// were released.
void cFakeState::Died(const void* object, const std::string& name, const std::string& what) {
    live.erase(object);
    Record(name + ".Destroyed", what, RESULT_OK);
}

// Made on first use and found again by its name, so later calls give the same window. The record
// holds a plain pointer; windowObjects owns the window.
cFakeWindow* cFakeState::TestWindow() {
    for (const FakeWindowRecord& record : windows) {
        if (record.name == "test-window") {
            return static_cast<cFakeWindow*>(record.window);
        }
    }
    windowObjects.push_back(std::make_unique<cFakeWindow>());
    cFakeWindow* window = windowObjects.back().get();
    windows.push_back(
        {"test-window", "", "", WINDOW_CAPTIONED, 0, 0, 640, 480, static_cast<cWindow*>(window)});
    return window;
}

// Gives the newest window that is not the test window, and falls back on the test window, making
// it if need be.
cWindow* cFakeState::LastWindow() {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->name != "test-window") {
            return it->window;
        }
    }
    return TestWindow();
}

// Compares addresses without following the pointer, so a window this state does not know simply
// gives false.
bool cFakeState::IsWindow(const cWindow* window) const {
    return window != nullptr && std::any_of(windows.begin(), windows.end(),
                                            [&](const auto& w) { return w.window == window; });
}

std::string cFakeState::WindowName(const cWindow* window) const {
    if (window == nullptr) {
        return "null";
    }
    for (const FakeWindowRecord& record : windows) {
        if (record.window == window) {
            return record.name;
        }
    }
    return "unknown-window";
}

const FakeIconRecord* cFakeState::IconRecord(const cIcon* icon) const {
    for (const auto& owned : icons) {
        if (owned.get() == icon) {
            return &owned->record;
        }
    }
    return nullptr;
}

// Asks the hidden files first, then the ones added with a size, and the disk last, where only the
// first 24 bytes are read.
Result cFakeState::FindImage(const std::string& file, int* width, int* height) const {
    if (std::find(hiddenFiles.begin(), hiddenFiles.end(), file) != hiddenFiles.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto added = addedFiles.find(file);
    if (added != addedFiles.end()) {
        *width = added->second.first;
        *height = added->second.second;
        return RESULT_OK;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The signature, then the IHDR chunk: length, type, width, height.
    uint8_t head[24] = {};
    size_t got = std::fread(head, 1, sizeof head, stream);
    std::fclose(stream);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A short file is refused before the zeros that fill the rest of head can pass for data. The
    // chunk type sits at 12, after 8 bytes of signature and 4 of length.
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return ERROR_BAD_FILE;
    }
    // PNG stores its numbers with the high byte first: 00 00 02 80 gives 640.
    auto big = [&](int at) {
        return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                                (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]});
    };
    *width = big(16);
    *height = big(20);
    // A top byte of 0x80 or more makes the int negative, so such a size is refused along with
    // zero.
    return *width > 0 && *height > 0 ? RESULT_OK : ERROR_BAD_FILE;
}

// ---------------------------------------------------------------- platform

cFakePlatform::cFakePlatform() : state(std::make_shared<cFakeState>()) {
    SetPlatform(this);
    // Held weakly, so the tick source does not keep the state alive; once the state is gone the
    // time reads 0.
    std::weak_ptr<cFakeState> clock = state;
    SetTickSource([clock]() -> uint32_t {
        auto s = clock.lock();
        if (!s) {
            return 0;
        }
        // The time moves after it is read: at 100 with a step of 16 the reads give 100, 116 and
        // 132. With a step of 0 it stands still until a test moves it.
        uint32_t now = s->now;
        s->now += s->step;
        return now;
    });
}

cFakePlatform::~cFakePlatform() {
    // Another platform may have been set in the meantime, and that one has to stay.
    if (GetPlatform() == this) {
        SetPlatform(nullptr);
    }
    SetTickSource({});
}

const std::vector<FakeCall>& cFakePlatform::Calls() const {
    return state->calls;
}

std::vector<std::string> cFakePlatform::CallNames() const {
    std::vector<std::string> names;
    for (const FakeCall& call : state->calls) {
        names.push_back(call.name);
    }
    return names;
}

int cFakePlatform::CallCount(const std::string& name) const {
    return static_cast<int>(std::count_if(state->calls.begin(), state->calls.end(),
                                          [&](const FakeCall& c) { return c.name == name; }));
}

// Failure rules, time, input and live objects stay as they are, so a test can drop the calls of
// its set-up and look only at what follows.
void cFakePlatform::ClearCalls() {
    state->calls.clear();
    state->draws.clear();
    for (FakeSoundBufferRecord& buffer : state->soundBuffers) {
        buffer.calls.clear();
    }
}

// The two numbers in a rule are its skip and its remaining uses; -1 stands for no limit.
void cFakePlatform::FailAlways(const std::string& call, Result code) {
    state->rules.push_back({call, code, 0, -1});
}

// A matching call that an earlier rule has already decided does not use up one of the times.
void cFakePlatform::FailNext(const std::string& call, Result code, int times) {
    state->rules.push_back({call, code, 0, times});
}

// Matching calls are counted from 1 and from this moment on, not from the start of the call list.
void cFakePlatform::FailOnCall(const std::string& call, int n, Result code) {
    state->rules.push_back({call, code, n - 1, 1});
}

void cFakePlatform::ClearFailures() {
    state->rules.clear();
}

void cFakePlatform::SetTime(uint32_t ms) {
    state->now = ms;
}
void cFakePlatform::AdvanceTime(uint32_t ms) {
    state->now += ms;
}
void cFakePlatform::SetTimeStep(uint32_t step) {
    state->step = step;
}
uint32_t cFakePlatform::Time() const {
    return state->now;
}

// The file has to leave the hidden list, which FindImage asks first; otherwise the new size would
// not be seen.
void cFakePlatform::AddFile(const std::string& file, int width, int height) {
    auto& hidden = state->hiddenFiles;
    hidden.erase(std::remove(hidden.begin(), hidden.end(), file), hidden.end());
    state->addedFiles[file] = {width, height};
}

// This works for files on disk too, since FindImage looks here before it opens anything.
void cFakePlatform::HideFile(const std::string& file) {
    state->addedFiles.erase(file);
    state->hiddenFiles.push_back(file);
}

void cFakePlatform::SetKey(int code, bool down) {
    SetKeyByte(code, down ? 0x80 : 0x00);
}

// Takes any byte, where SetKey gives only 0x80 or 0x00. A code outside the table is ignored.
void cFakePlatform::SetKeyByte(int code, uint8_t value) {
    if (code >= 0 && code < static_cast<int>(KEYBOARD_STATE_SIZE)) {
        state->keys[code] = value;
    }
}

void cFakePlatform::ReleaseAllKeys() {
    std::memset(state->keys, 0, sizeof state->keys);
}

// Adds to the motion that has not been read yet; the next read of the mouse takes it back to zero.
void cFakePlatform::MoveMouse(int dx, int dy) {
    state->motionX += dx;
    state->motionY += dy;
}

void cFakePlatform::TurnWheel(int dz) {
    state->wheel += dz;
}

void cFakePlatform::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 4) {
        state->buttons[button] = down ? 0x80 : 0x00;
    }
}

// Keys and buttons keep their values while the focus is away and show again when it returns, but
// motion is dropped by a read made in between.
void cFakePlatform::SetFocus(bool focused) {
    state->focused = focused;
}

void cFakePlatform::LoseInputDevices() {
    for (FakeInputDeviceRecord& device : state->inputDevices) {
        // A device that is not acquired has nothing to lose and goes on reporting
        // ERROR_NOT_ACQUIRED.
        if (device.object != nullptr && device.acquired) {
            device.acquired = false;
            device.lost = true;
        }
    }
}

cWindow* cFakePlatform::TestWindow() {
    return state->TestWindow();
}

const std::deque<FakeWindowRecord>& cFakePlatform::Windows() const {
    return state->windows;
}

const FakeWindowClassRecord* cFakePlatform::RegisteredClass() const {
    return state->classRegistered ? &state->windowClass : nullptr;
}

const FakeIconRecord* cFakePlatform::Icon(const cIcon* icon) const {
    return state->IconRecord(icon);
}

// The window is chosen now, not at delivery, so a window made later does not get the message.
void cFakePlatform::QueueMessage(MessageKind kind, int afterEmptyPeeks) {
    state->messages.push_back({kind, state->LastWindow(), afterEmptyPeeks});
}

void cFakePlatform::SetAnswer(Answer answer) {
    state->answer = answer;
}

const std::deque<FakeVideoDeviceRecord>& cFakePlatform::VideoDevices() const {
    return state->videoDevices;
}

// The pointer stays valid when further devices are made, as a deque does not move its elements
// when it grows at the end.
FakeVideoDeviceRecord* cFakePlatform::VideoDevice() {
    return state->videoDevices.empty() ? nullptr : &state->videoDevices.back();
}

const std::vector<FakeDraw>& cFakePlatform::Draws() const {
    return state->draws;
}

const std::deque<FakeTextureRecord>& cFakePlatform::Textures() const {
    return state->textures;
}

const FakeTextureRecord* cFakePlatform::Texture(const cTexture* texture) const {
    // Without this a null argument could match a record that has no object.
    if (texture == nullptr) {
        return nullptr;
    }
    for (const FakeTextureRecord& record : state->textures) {
        if (record.object == texture) {
            return &record;
        }
    }
    return nullptr;
}

std::string cFakePlatform::TextureFile(const cTexture* texture) const {
    const FakeTextureRecord* record = Texture(texture);
    return record != nullptr ? record->file : std::string();
}

const std::deque<FakeInputDeviceRecord>& cFakePlatform::InputDevices() const {
    return state->inputDevices;
}

namespace {
// Searches from the back, so the newest device of the kind is found when there are several.
FakeInputDeviceRecord* LastOfKind(std::deque<FakeInputDeviceRecord>& devices,
                                  InputDeviceKind kind) {
    for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
        if (it->kind == kind) {
            return &*it;
        }
    }
    return nullptr;
}
}  // namespace

FakeInputDeviceRecord* cFakePlatform::Keyboard() {
    return LastOfKind(state->inputDevices, INPUT_SYSTEM_KEYBOARD);
}

FakeInputDeviceRecord* cFakePlatform::Mouse() {
    return LastOfKind(state->inputDevices, INPUT_SYSTEM_MOUSE);
}

std::deque<FakeSoundBufferRecord>& cFakePlatform::SoundBuffers() {
    return state->soundBuffers;
}

FakeSoundBufferRecord* cFakePlatform::SoundBuffer(const cSoundBuffer* buffer) {
    if (buffer == nullptr) {
        return nullptr;
    }
    for (FakeSoundBufferRecord& record : state->soundBuffers) {
        if (record.object == buffer) {
            return &record;
        }
    }
    return nullptr;
}

// Acts as the end of the sound, which a looping buffer does not reach, so that one is left alone.
void cFakePlatform::FinishPlaying(const cSoundBuffer* buffer) {
    FakeSoundBufferRecord* record = SoundBuffer(buffer);
    if (record != nullptr && (record->status & SOUND_STATUS_LOOPING) == 0) {
        record->status = 0;
    }
}

void cFakePlatform::SetMaxSoundBufferBytes(uint32_t bytes) {
    state->maxSoundBufferBytes = bytes;
}

std::vector<std::string> cFakePlatform::LiveObjects() const {
    std::vector<std::string> objects;
    for (const auto& entry : state->live) {
        objects.push_back(entry.second);
    }
    // Sorted by text, so the result does not depend on the addresses that the objects happen to
    // have.
    std::sort(objects.begin(), objects.end());
    return objects;
}

// ---------------------------------------------------------------- cPlatform calls

namespace {
std::string Text(const char* text) {
    return text != nullptr ? text : "null";
}
}  // namespace

// The image must exist and have a readable size, but that size is then dropped: the icon's record
// keeps the width and height that were asked for.
cIcon* cFakePlatform::LoadIconFile(const char* file, int width, int height) {
    const std::string args =
        Text(file) + ", " + std::to_string(width) + "x" + std::to_string(height);
    Result r = state->Injected("LoadIconFile", args);
    int fileWidth = 0;
    int fileHeight = 0;
    if (Succeeded(r)) {
        r = file != nullptr ? state->FindImage(file, &fileWidth, &fileHeight)
                            : ERROR_INVALID_ARGUMENT;
    }
    state->Record("LoadIconFile", args, r);
    if (Failed(r)) {
        return nullptr;
    }
    state->icons.push_back(std::make_unique<cFakeIcon>());
    // A null file has failed by now, so it can be stored as text.
    state->icons.back()->record = {false, file, width, height};
    return state->icons.back().get();
}

// Does not ask Injected, so failure rules have no effect here. One stock icon is made and then
// given out again on later calls.
cIcon* cFakePlatform::LoadStockIcon() {
    state->Record("LoadStockIcon", "", RESULT_OK);
    if (state->stockIcon == nullptr) {
        state->icons.push_back(std::make_unique<cFakeIcon>());
        state->icons.back()->record = {true, "", 0, 0};
        state->stockIcon = state->icons.back().get();
    }
    return state->stockIcon;
}

namespace {
// An icon loaded from hero.png at 32 by 32 gives hero.png@32x32, so a rule or a test can tell
// icons apart in the call text.
std::string IconText(const cFakeState& state, const cIcon* icon) {
    const FakeIconRecord* record = state.IconRecord(icon);
    if (record == nullptr) {
        return icon == nullptr ? "null" : "unknown-icon";
    }
    if (record->stock) {
        return "stock";
    }
    return record->file + "@" + std::to_string(record->width) + "x" +
           std::to_string(record->height);
}
}  // namespace

// Only one class is kept, and a later one takes the place of the earlier. A null name is refused
// before it would be stored.
bool cFakePlatform::RegisterWindowClass(const WindowClassDesc& desc) {
    const std::string args = std::string(desc.procedure != nullptr ? "procedure" : "null") + ", " +
                             IconText(*state, desc.icon) + ", " + IconText(*state, desc.smallIcon) +
                             ", " + Text(desc.className);
    Result r = state->Injected("RegisterWindowClass", args);
    if (Succeeded(r) && desc.className == nullptr) {
        r = ERROR_INVALID_ARGUMENT;
    }
    state->Record("RegisterWindowClass", args, r);
    if (Failed(r)) {
        return false;
    }
    state->classRegistered = true;
    state->windowClass = {desc.procedure, desc.icon, desc.smallIcon, desc.className};
    return true;
}

Answer cFakePlatform::AskYesNo(const char* text, const char* caption) {
    const std::string args = Text(text) + ", " + Text(caption);
    Result r = state->Injected("AskYesNo", args);
    state->Record("AskYesNo", args, r);
    return Failed(r) ? ANSWER_ERROR : state->answer;
}

cWindow* cFakePlatform::CreateMainWindow(const WindowDesc& desc) {
    const std::string args = Text(desc.className) + ", " + Text(desc.title) + ", " +
                             (desc.style == WINDOW_POPUP ? "popup" : "captioned") + ", " +
                             std::to_string(desc.x) + ", " + std::to_string(desc.y) + ", " +
                             std::to_string(desc.width) + "x" + std::to_string(desc.height);
    Result r = state->Injected("CreateMainWindow", args);
    // The null test has to come before the comparison of names, which needs a real string.
    if (Succeeded(r) && (!state->classRegistered || desc.className == nullptr ||
                         state->windowClass.className != desc.className)) {
        r = ERROR_INVALID_CALL;  // no class of that name
    }
    state->Record("CreateMainWindow", args, r);
    if (Failed(r)) {
        return nullptr;
    }
    state->windowObjects.push_back(std::make_unique<cFakeWindow>());
    cWindow* window = state->windowObjects.back().get();
    // Counted before the new record is added and without the test window, so the names run
    // window1, window2 whether or not a test window exists.
    int made =
        static_cast<int>(std::count_if(state->windows.begin(), state->windows.end(),
                                       [](const auto& w) { return w.name != "test-window"; }));
    state->windows.push_back({"window" + std::to_string(made + 1), Text(desc.className),
                              Text(desc.title), desc.style, desc.x, desc.y, desc.width, desc.height,
                              window});
    return window;
}

namespace {
const char* KindText(MessageKind kind) {
    switch (kind) {
        case MESSAGE_QUIT:
            return "quit";
        case MESSAGE_DESTROY:
            return "destroy";
        default:
            return "other";
    }
}
}  // namespace

bool cFakePlatform::PeekMessage(Message* message) {
    auto& queue = state->messages;
    // Only the message at the front counts down its wait. Two messages that each wait for one
    // empty peek arrive as none, first, none, second.
    if (queue.empty() || queue.front().wait > 0) {
        if (!queue.empty()) {
            --queue.front().wait;
        }
        state->Record("PeekMessage", "none", RESULT_OK);
        return false;
    }
    message->kind = queue.front().kind;
    message->window = queue.front().window;
    queue.pop_front();
    state->Record("PeekMessage", KindText(message->kind), RESULT_OK);
    return true;
}

void cFakePlatform::DispatchMessage(const Message& message) {
    const std::string args =
        std::string(KindText(message.kind)) + ", " + state->WindowName(message.window);
    // Recorded before the procedure runs, so the calls made by the procedure come after it in the
    // list.
    state->Record("DispatchMessage", args, RESULT_OK);
    if (state->classRegistered && state->windowClass.procedure != nullptr) {
        state->windowClass.procedure(message.window, message);
    }
}

long cFakePlatform::DefaultWindowProcedure(cWindow* window, const Message& message) {
    state->Record("DefaultWindowProcedure",
                  std::string(KindText(message.kind)) + ", " + state->WindowName(window),
                  RESULT_OK);
    return 0;
}

// The quit message goes behind those already queued, names no window, and has no wait of its own
// once it reaches the front.
void cFakePlatform::PostQuitMessage(int exitCode) {
    state->Record("PostQuitMessage", std::to_string(exitCode), RESULT_OK);
    state->messages.push_back({MESSAGE_QUIT, nullptr, 0});
}

cVideoSystem* cFakePlatform::CreateVideoSystem() {
    Result r = state->Injected("CreateVideoSystem", "");
    state->Record("CreateVideoSystem", "", r);
    return Failed(r) ? nullptr : MakeFakeVideoSystem(state);
}

Result cFakePlatform::CreateInputSystem(uint32_t version, cInputSystem** input) {
    const std::string args = FakeHex(version, 4);
    Result r = state->Injected("CreateInputSystem", args);
    // A null target is reported ahead of a wrong version, and an injected failure ahead of both.
    if (Succeeded(r) && input == nullptr) {
        r = ERROR_INVALID_ARGUMENT;
    } else if (Succeeded(r) && version != INPUT_VERSION) {
        r = ERROR_NOT_SUPPORTED;
    }
    HandOut(input, r, [&] { return MakeFakeInputSystem(state); });
    return state->Record("CreateInputSystem", args, r);
}

Result cFakePlatform::CreateSoundDevice(cSoundDevice** sound) {
    Result r = state->Injected("CreateSoundDevice", "");
    if (Succeeded(r) && sound == nullptr) {
        r = ERROR_INVALID_ARGUMENT;
    }
    HandOut(sound, r, [&] { return MakeFakeSoundDevice(state); });
    return state->Record("CreateSoundDevice", "", r);
}

std::string cFakePlatform::ErrorText() const {
    return state->errorText;
}
