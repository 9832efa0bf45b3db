/*
 * Follows keyboard and mouse input from SDL events to the state a device returns. Most tests queue
 * synthetic events, drain them and then read the devices, which report the held keys and buttons
 * and the motion gathered since the last read. Input counts only while the window has the focus,
 * so tests that expect input send a focus event first. A device needs its data format before it
 * can be acquired, and the fixture follows that order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

#include "SdlTestSupport.h"
#include "platform/InputDevice.h"
#include "platform/InputSystem.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSystem.h"
#include "platform/sdl/SdlInputDevice.h"
#include "platform/sdl/SdlInputState.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// The fixture gives this level to the keyboard and the exclusive one below to the mouse.
constexpr uint32_t kForegroundShared = INPUT_COOP_FOREGROUND | INPUT_COOP_NONEXCLUSIVE;
constexpr uint32_t kForegroundExclusive =
    INPUT_COOP_FOREGROUND | INPUT_COOP_EXCLUSIVE | INPUT_COOP_NOWINKEY;

TEST(SdlKeyMapTest, ScancodesGiveTheKeyboardsScanCodes) {
    struct Case {
        SDL_Scancode scancode;
        uint8_t keyCode;
    };
    // Keys of the extended group carry the top bit: Return is 0x1C and keypad Enter 0x9C. The last
    // two rows give 0, which means no key; SDL_NUM_SCANCODES is one past the valid range, so it
    // also tests the bounds.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_W, KEY_W},
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_S, KEY_S},
        {SDL_SCANCODE_D, KEY_D},
        {SDL_SCANCODE_H, KEY_H},
        {SDL_SCANCODE_J, KEY_J},
        {SDL_SCANCODE_K, KEY_K},
        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_1, KEY_NUMPAD1},
        {SDL_SCANCODE_KP_2, KEY_NUMPAD2},
        {SDL_SCANCODE_KP_3, KEY_NUMPAD3},
        {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_DOWN, KEY_DOWN},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_AC_BACK, 0},
        {SDL_NUM_SCANCODES, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.keyCode) << "scancode " << c.scancode;
    }
}

TEST(SdlKeyMapTest, EveryKeyHasItsOwnCode) {
    size_t count = 0;
    const KeyMapping* table = GetKeyMappings(&count);
    std::set<int> scancodes;
    std::set<int> codes;
    for (size_t i = 0; i < count; ++i) {
        // 0 is what the lookup returns for an unmapped key, so no real key may use it.
        EXPECT_NE(table[i].keyCode, 0);
        EXPECT_TRUE(scancodes.insert(table[i].scancode).second) << "scancode " << table[i].scancode;
        // The ISO key left of Enter sits where the US backslash does: no
        // keyboard has both.
        if (table[i].scancode != SDL_SCANCODE_NONUSHASH) {
            // The state array is indexed by key code, so two keys with one code could not be told
            // apart. insert().second is false for a duplicate.
            EXPECT_TRUE(codes.insert(table[i].keyCode).second)
                << "key code " << int(table[i].keyCode);
        }
    }
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_NONUSHASH),
              KeyCodeFromScancode(SDL_SCANCODE_BACKSLASH));
    // The whole main block, the function keys and the keypad are there.
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) {
        EXPECT_NE(KeyCodeFromScancode(static_cast<SDL_Scancode>(s)), 0) << "scancode " << s;
    }
}

// A keyboard and a mouse on the window, acquired as the game sets them up.
class SdlInputTest : public ::testing::Test {
protected:
    // The data format has to come before Acquire, which fails without it, and it cannot be set
    // again while the device is acquired. A failed ASSERT here also keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_EQ(env.platform.CreateInputSystem(INPUT_VERSION, &input), RESULT_OK);
        ASSERT_EQ(input->CreateDevice(INPUT_SYSTEM_KEYBOARD, &keyboard), RESULT_OK);
        ASSERT_EQ(input->CreateDevice(INPUT_SYSTEM_MOUSE, &mouse), RESULT_OK);
        ASSERT_EQ(keyboard->SetDataFormat(INPUT_FORMAT_KEYBOARD), RESULT_OK);
        ASSERT_EQ(keyboard->SetCooperativeLevel(env.window, kForegroundShared), RESULT_OK);
        ASSERT_EQ(keyboard->Acquire(), RESULT_OK);
        ASSERT_EQ(mouse->SetDataFormat(INPUT_FORMAT_MOUSE), RESULT_OK);
        ASSERT_EQ(mouse->SetCooperativeLevel(env.window, kForegroundExclusive), RESULT_OK);
        ASSERT_EQ(mouse->Acquire(), RESULT_OK);
    }

    // Runs even when SetUp stopped halfway, hence the null checks. The devices go before the
    // system that created them, and env, a member, is destroyed only after this.
    void TearDown() override {
        for (cUnknown* u : std::initializer_list<cUnknown*>{mouse, keyboard, input}) {
            if (u) {
                u->Release();
            }
        }
    }

    std::vector<uint8_t> Keys() {
        // The filler byte exposes an entry that GetDeviceState leaves unwritten, since neither up
        // (0) nor down (0x80) looks like it.
        std::vector<uint8_t> keys(KEYBOARD_STATE_SIZE, 0xEE);
        EXPECT_EQ(keyboard->GetDeviceState(KEYBOARD_STATE_SIZE, keys.data()), RESULT_OK);
        return keys;
    }

    // Each call consumes the motion gathered so far, so a test that needs a value twice has to
    // keep the returned state.
    MouseState Mouse() {
        MouseState state;
        std::memset(&state, 0xEE, sizeof(state));
        EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), RESULT_OK);
        return state;
    }

    WindowedPlatform env;
    cInputSystem* input = nullptr;
    cInputDevice* keyboard = nullptr;
    cInputDevice* mouse = nullptr;
};

TEST_F(SdlInputTest, KeysReadDownWhilePressed) {
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    // Pressed and released before any read, the space bar leaves no trace: the device reports the
    // current state, not a history.
    PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
    env.Drain();
    std::vector<uint8_t> keys = Keys();
    // Checks the whole range, so a press that also marks a wrong code is caught.
    for (int code = 0; code < 256; ++code) {
        uint8_t expected = code == KEY_A || code == KEY_UP ? 0x80 : 0;
        EXPECT_EQ(keys[code], expected) << "key code " << code;
    }
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    env.Drain();
    EXPECT_EQ(Keys()[KEY_A], 0);
    // Reading does not clear a key; it stays down until its release event.
    EXPECT_EQ(Keys()[KEY_UP], 0x80);
}

TEST_F(SdlInputTest, MouseReadsMotionSinceTheLastReadAndItsButtons) {
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    env.Drain();
    // Relative mouse mode needs a real display; the motion then comes from the
    // absolute position.
    EXPECT_FALSE(static_cast<cSdlInputDevice*>(mouse)->IsRelative());
    // The first position only sets the reference. From (100, 100) to (110, 95) the motion is 10
    // and -5, not 110 and 95.
    PushMotion(env.window, 100, 100, 0, 0);
    PushMotion(env.window, 104, 98, 4, -2);
    PushMotion(env.window, 110, 95, 6, -3);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    env.Drain();
    MouseState state = Mouse();
    EXPECT_EQ(state.lX, 10);
    EXPECT_EQ(state.lY, -5);
    EXPECT_EQ(state.lZ, 0);
    // Index 0 is the left button and index 3 is X1. The right button was released in the same
    // batch, so it reads up.
    const uint8_t buttons[4] = {0x80, 0, 0, 0x80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.buttons[i], buttons[i]) << "button " << i;
    }
    // The second read shows the difference between the two kinds of state: motion starts again
    // from zero, a held button stays down.
    state = Mouse();
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.buttons[0], 0x80);
}

TEST_F(SdlInputTest, WithoutTheFocusEverythingReadsUpAndStill) {
    // Never focused, then focused with keys, buttons and motion, then left.
    EXPECT_EQ(Keys(), std::vector<uint8_t>(KEYBOARD_STATE_SIZE, 0));
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMotion(env.window, 10, 10, 0, 0);
    PushMotion(env.window, 30, 30, 20, 20);
    // Losing the focus lifts the held key and button and discards the 20 pixels of motion not yet
    // read. The key and motion that follow are ignored.
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_S);
    PushMotion(env.window, 50, 50, 20, 20);
    env.Drain();
    // The second pass makes sure that nothing held back in the first read turns up later.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(Keys(), std::vector<uint8_t>(KEYBOARD_STATE_SIZE, 0));
        MouseState state = Mouse();
        EXPECT_EQ(state.lX, 0);
        EXPECT_EQ(state.lY, 0);
        EXPECT_EQ(state.lZ, 0);
        for (uint8_t b : state.buttons) {
            EXPECT_EQ(b, 0);
        }
    }
    // Back in front, a key held all along is up until it is pressed again.
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    // D is pressed after the return and reads down, which shows that input works again while W,
    // without a new press, stays up.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    env.Drain();
    std::vector<uint8_t> keys = Keys();
    EXPECT_EQ(keys[KEY_W], 0);
    EXPECT_EQ(keys[KEY_D], 0x80);
}

TEST_F(SdlInputTest, DevicesFollowTheirProtocol) {
    uint8_t keys[KEYBOARD_STATE_SIZE];
    MouseState state;
    // The size has to be that of the device's own state, so each device is tried with the other's
    // size.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), keys), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(mouse->GetDeviceState(KEYBOARD_STATE_SIZE, &state), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(keyboard->GetDeviceState(KEYBOARD_STATE_SIZE, nullptr), ERROR_INVALID_ARGUMENT);
    // Repeating Acquire or Unacquire is harmless and reports that there was nothing to do, which
    // is a success code.
    EXPECT_EQ(keyboard->Acquire(), RESULT_NOTHING_TO_DO);
    EXPECT_EQ(keyboard->SetDataFormat(INPUT_FORMAT_KEYBOARD), ERROR_INVALID_CALL);
    EXPECT_EQ(keyboard->Unacquire(), RESULT_OK);
    EXPECT_EQ(keyboard->Unacquire(), RESULT_NOTHING_TO_DO);
    EXPECT_EQ(keyboard->GetDeviceState(KEYBOARD_STATE_SIZE, keys), ERROR_NOT_ACQUIRED);

    // A valid level has exactly one of foreground and background, exactly one of exclusive and
    // non-exclusive, and no unknown bit. Each entry breaks one of these rules, and 0 breaks two.
    const uint32_t badLevels[] = {
        0,
        INPUT_COOP_FOREGROUND,
        INPUT_COOP_EXCLUSIVE,
        INPUT_COOP_EXCLUSIVE | INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND,
        INPUT_COOP_FOREGROUND | INPUT_COOP_BACKGROUND | INPUT_COOP_EXCLUSIVE,
        kForegroundShared | 0x100};
    for (uint32_t level : badLevels) {
        EXPECT_EQ(keyboard->SetCooperativeLevel(env.window, level), ERROR_INVALID_ARGUMENT)
            << "level " << level;
    }
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, kForegroundShared), ERROR_INVALID_ARGUMENT);

    cInputDevice* fresh = nullptr;
    ASSERT_EQ(input->CreateDevice(INPUT_SYSTEM_MOUSE, &fresh), RESULT_OK);
    EXPECT_EQ(fresh->Acquire(), ERROR_INVALID_CALL);  // no data format yet
    // A mouse accepts only its own format, even before any has been set.
    EXPECT_EQ(fresh->SetDataFormat(INPUT_FORMAT_KEYBOARD), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(fresh->GetDeviceState(sizeof(state), &state), ERROR_NOT_ACQUIRED);
    fresh->Release();
    // fresh still holds the address of the released device, so the null below shows that a failed
    // call clears the output pointer.
    EXPECT_EQ(input->CreateDevice(static_cast<InputDeviceKind>(3), &fresh), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(fresh, nullptr);
}

// Feeds the state object directly, without a window, because the test display cannot switch to
// relative mouse mode.
TEST(SdlInputStateTest, RelativeModeSumsTheEventsMotion) {
    cSdlInputState state;
    state.SetFocus(true);
    state.SetRelativeMotion(true);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    // In relative mode the position stands still while the motion adds up.
    const int moves[][2] = {{3, -1}, {5, 2}, {-1, 0}};
    // The sums are 3 + 5 - 1 = 7 and -1 + 2 + 0 = 1. Taken from the position, which never changes,
    // the motion would be 0.
    for (const auto& m : moves) {
        motion.motion.x = 320;
        motion.motion.y = 240;
        motion.motion.xrel = m[0];
        motion.motion.yrel = m[1];
        state.HandleEvent(motion);
    }
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    // One wheel notch counts as 120, so two notches back read as -240.
    wheel.wheel.y = -2;
    state.HandleEvent(wheel);
    MouseState read;
    state.TakeMouse(&read);
    EXPECT_EQ(read.lX, 7);
    EXPECT_EQ(read.lY, 1);
    EXPECT_EQ(read.lZ, -240);
    state.TakeMouse(&read);
    EXPECT_EQ(read.lX, 0);
    EXPECT_EQ(read.lY, 0);
    EXPECT_EQ(read.lZ, 0);
}

TEST(SdlInputScalingTest, MotionOnAFullScreenIsInPicturePixels) {
    WindowedPlatform env(WINDOW_POPUP);
    cVideoSystem* video = env.platform.CreateVideoSystem();
    ASSERT_NE(video, nullptr);
    cVideoDevice* device = nullptr;
    // The device sets the picture to 640 by 480, and mouse motion is scaled to that size.
    ASSERT_EQ(video->CreateDevice(
                  env.window, {640, 480, PIXEL_X8R8G8B8, false, PRESENT_INTERVAL_DEFAULT}, &device),
              RESULT_OK);
    cInputSystem* input = nullptr;
    cInputDevice* mouse = nullptr;
    ASSERT_EQ(env.platform.CreateInputSystem(INPUT_VERSION, &input), RESULT_OK);
    ASSERT_EQ(input->CreateDevice(INPUT_SYSTEM_MOUSE, &mouse), RESULT_OK);
    ASSERT_EQ(mouse->SetDataFormat(INPUT_FORMAT_MOUSE), RESULT_OK);
    // No cooperative level was set: the data format alone is enough for Acquire.
    ASSERT_EQ(mouse->Acquire(), RESULT_OK);
    env.Drain();
    int screenWidth = 0, screenHeight = 0;
    SDL_GetWindowSize(static_cast<cSdlWindow*>(env.window)->GetSdlWindow(), &screenWidth,
                      &screenHeight);
    // On a screen of the picture's own size the scale would be 1 and the test would prove nothing.
    ASSERT_GT(screenWidth, 640);
    // The test display is 4:3, so the picture fills it without bars.
    ASSERT_EQ(screenWidth * 3, screenHeight * 4);
    PushWindowEvent(env.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Sets the reference position, so the next event counts as motion from the corner.
    PushMotion(env.window, 0, 0, 0, 0);
    // Half the width and a quarter of the height have to come out as 640 / 2 = 320 and 480 / 4 =
    // 120. On a 1024 by 768 screen, for example, that is a move of (512, 192).
    PushMotion(env.window, screenWidth / 2, screenHeight / 4, screenWidth / 2, screenHeight / 4);
    env.Drain();
    MouseState state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), RESULT_OK);
    EXPECT_EQ(state.lX, 320);
    EXPECT_EQ(state.lY, 120);
    mouse->Release();
    input->Release();
    device->Release();
    video->Release();
}

}  // namespace
