/*
 * Runs the input layer against a fake platform and compares the outcome from three sides: the
 * platform calls made, the lines logged, and the key, button and cursor values that can be read
 * afterwards. A test sets keys, motion or a coming failure on the fake, then calls Init, Read,
 * UnacquireAll or Shutdown on the layer. The fake and the log both gather entries as they go, so
 * they are emptied just before the step under test wherever earlier entries would spoil an exact
 * comparison. Loops over table rows shut the layer down at the end of a row, so the next Init
 * starts from nothing.
 */
#include "input/InputLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The three lines of a failed platform call.
std::vector<std::string> Entry(const std::string& what, const std::string& code,
                               const std::string& description) {
    // Log lines are compared as whole strings, so the wording here must match the logger's to the
    // letter.
    return {"Error: " + what, "Code: " + code, "Description: " + description};
}

// Each of these texts belongs to one code: this one to ERROR_INPUT_LOST, the next to
// ERROR_NOT_ACQUIRED and the last to ERROR_NOT_AVAILABLE.
const char* const kLost = "Access to the input device was lost; it must be acquired again.";
const char* const kNotAcquired = "The input device is not acquired.";
const char* const kNotAvailable = "The device or its driver is not available.";

// Flattens groups of lines into one list, keeping their order. An Entry brings three lines and a
// closing "Error reading from" line stands alone, so a keyboard that is lost and cannot be
// acquired again gives 3 + 3 + 1 = 7 lines.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The lines that name a failed platform call.
std::vector<std::string> ErrorLines(const std::vector<std::string>& lines) {
    std::vector<std::string> errors;
    for (const std::string& line : lines) {
        // A search from the end limited to position 0 matches a prefix only. "Error reading from
        // keyboard device!" has no colon after its first word and is left out, as are the Code and
        // Description lines.
        if (line.rfind("Error: ", 0) == 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

// Holds a fake platform, a log watch and a layer that is not yet initialised. Tests of Init call
// it themselves; the others go through Start.
class InputLayerTest : public ::testing::Test {
protected:
    // As the game starts the layer.
    void Start(int devices = 3) {
        // The device argument is a bit mask: 1 is the keyboard, 2 the mouse, and the default 3
        // both. The cursor is placed after Init, and the motion tests count from 320, 240.
        ASSERT_TRUE(layer.Init(fake.TestWindow(), true, devices));
        layer.SetMousePosition(320, 240);
    }

    // Writes each recorded call as name and arguments, such as "InputSystem.CreateDevice(mouse)",
    // so that one list checks order, count and arguments together.
    std::vector<std::string> CallTexts() const {
        std::vector<std::string> texts;
        for (const FakeCall& call : fake.Calls()) {
            texts.push_back(call.name + "(" + call.args + ")");
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the layer goes first, while the log watch and the
    // fake platform still exist.
    cFakePlatform fake;
    cLogWatch log;
    cInputLayer layer;
};

// ElementsAre allows no extra, missing or reordered call. The exclusive flag changes the mouse's
// cooperative level alone, 0x15 against 0x06; the keyboard gets 0x06 either way. Set-up ends with
// a first read of the mouse, and the keyboard has no such read.
TEST_F(InputLayerTest, InitSetsBothDevicesUpInOrder) {
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        // On the second pass the record still holds the first pass's calls, its Shutdown included.
        fake.ClearCalls();
        ASSERT_TRUE(layer.Init(fake.TestWindow(), exclusive, 3));
        EXPECT_THAT(
            CallTexts(),
            ElementsAre("CreateInputSystem(0x0800)", "InputSystem.CreateDevice(keyboard)",
                        "Keyboard.SetDataFormat(1)",
                        "Keyboard.SetCooperativeLevel(test-window, 0x06)", "Keyboard.Acquire()",
                        "InputSystem.CreateDevice(mouse)", "Mouse.SetDataFormat(2)",
                        exclusive ? "Mouse.SetCooperativeLevel(test-window, 0x15)"
                                  : "Mouse.SetCooperativeLevel(test-window, 0x06)",
                        "Mouse.Acquire()", "Mouse.GetDeviceState(16)"));
        layer.Shutdown();
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// Walks through all four values of the device mask. With 0 the input system is still created, both
// getters return null, and Read succeeds because there is nothing to read.
TEST_F(InputLayerTest, InitMakesOnlyTheDevicesAskedFor) {
    struct Row {
        int devices;
        bool keyboard;
        bool mouse;
    };
    for (const Row& row :
         {Row{0, false, false}, Row{1, true, false}, Row{2, false, true}, Row{3, true, true}}) {
        SCOPED_TRACE(row.devices);
        Start(row.devices);
        EXPECT_NE(layer.directInput, nullptr);
        EXPECT_EQ(layer.GetKeyboard() != nullptr, row.keyboard);
        EXPECT_EQ(layer.GetMouse() != nullptr, row.mouse);

        // Init has already read the mouse once; without this the mouse count would be 2 instead of
        // 1.
        fake.ClearCalls();
        EXPECT_TRUE(layer.Read());
        EXPECT_EQ(fake.CallCount("Keyboard.GetDeviceState"), row.keyboard ? 1 : 0);
        EXPECT_EQ(fake.CallCount("Mouse.GetDeviceState"), row.mouse ? 1 : 0);
        layer.Shutdown();
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

// This is the one set-up failure here that makes Init return false. No device follows it, and
// Shutdown must still succeed on the empty layer.
TEST_F(InputLayerTest, NoInputSystemFailsInit) {
    fake.FailNext("CreateInputSystem", ERROR_NOT_AVAILABLE);
    EXPECT_FALSE(layer.Init(fake.TestWindow(), true, 3));
    EXPECT_EQ(log.Lines(), Entry("Creating DI object", "ERROR_NOT_AVAILABLE", kNotAvailable));
    EXPECT_EQ(layer.GetKeyboard(), nullptr);
    EXPECT_EQ(layer.GetMouse(), nullptr);
    EXPECT_TRUE(layer.Shutdown());
}

// Init returns true in every row and both device objects exist, even when the platform refused to
// create the device behind one. An early failure can bring later ones with it: a mouse without a
// data format also fails to acquire and to give its first state, which makes three errors. A mouse
// that was never created logs just the creation, since no further calls are made on it.
TEST_F(InputLayerTest, AFailedSetUpStepIsLoggedAndTheSetUpGoesOn) {
    struct Row {
        const char* call;
        std::vector<std::string> errors;  // the "Error: " lines, in order
        bool firstStateRead;              // the button held at set-up was seen
    };
    // Both devices are made by the same platform call, so those rows add the argument in brackets
    // to pick one of them. The other names are already particular to a device.
    const Row rows[] = {
        {"InputSystem.CreateDevice(keyboard)", {"Error: Creating keyboard device!"}, true},
        // Without a format the device cannot be acquired either.
        {"Keyboard.SetDataFormat",
         {"Error: Setting keyboard data format!", "Error: Acquiring keyboard!"},
         true},
        {"Keyboard.SetCooperativeLevel", {"Error: Setting keyboard cooperative level!"}, true},
        {"Keyboard.Acquire", {"Error: Acquiring keyboard!"}, true},
        {"InputSystem.CreateDevice(mouse)", {"Error: Creating mouse device"}, false},
        {"Mouse.SetDataFormat",
         {"Error: Setting mouse data format", "Error: Acquiring mouse",
          "Error: Getting mouse device state"},
         false},
        {"Mouse.SetCooperativeLevel", {"Error: Setting mouse cooperative level"}, true},
        {"Mouse.Acquire", {"Error: Acquiring mouse", "Error: Getting mouse device state"}, false},
        {"Mouse.GetDeviceState", {"Error: Getting mouse device state"}, false},
    };
    // Pressed before any set-up and kept down through all rows, so IsButtonDown tells whether the
    // set-up read of the mouse got through.
    fake.SetMouseButton(0, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // One failure is used up by one call, so each row has a single cause and further errors in
        // its list are consequences.
        fake.FailNext(row.call, ERROR_FAILED);
        log.Restart();

        ASSERT_TRUE(layer.Init(fake.TestWindow(), true, 3));
        EXPECT_EQ(ErrorLines(log.Lines()), row.errors);
        ASSERT_NE(layer.GetKeyboard(), nullptr);
        ASSERT_NE(layer.GetMouse(), nullptr);
        // A failed first state leaves no button pressed.
        EXPECT_EQ(layer.GetMouse()->IsButtonDown(0), row.firstStateRead);

        layer.Shutdown();
    }
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

// The failed Acquire leaves the device in place. The first Read gets ERROR_NOT_ACQUIRED, logs it,
// acquires the keyboard and reads again within the same call, so Read returns true and A is
// already down.
TEST_F(InputLayerTest, ADeviceLeftUnacquiredAtSetUpIsAcquiredByItsFirstRead) {
    fake.FailNext("Keyboard.Acquire", ERROR_FAILED);
    Start();
    fake.SetKey(KEY_A, true);
    log.Restart();
    EXPECT_TRUE(layer.Read());
    EXPECT_EQ(log.Lines(),
              Entry("Getting keyboard device state", "ERROR_NOT_ACQUIRED", kNotAcquired));
    EXPECT_TRUE(layer.GetKeyboard()->IsKeyDown(KEY_A));
}

// A missing device is recognised before the platform is asked, so there is no three-line entry,
// just the closing line of the failed read.
TEST_F(InputLayerTest, ADeviceThatWasNeverMadeFailsEveryReadWithoutAPlatformCall) {
    struct Row {
        const char* call;
        const char* line;
    };
    for (const Row& row :
         {Row{"InputSystem.CreateDevice(keyboard)", "Error reading from keyboard device!"},
          Row{"InputSystem.CreateDevice(mouse)", "Error reading from mouse device!"}}) {
        SCOPED_TRACE(row.call);
        fake.FailNext(row.call, ERROR_NOT_AVAILABLE);
        Start();
        fake.ClearCalls();
        log.Restart();
        // Two frames show that the failure is reported again on each Read: two calls, two equal
        // lines.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_FALSE(layer.Read());
        }
        EXPECT_THAT(log.Lines(), ElementsAre(row.line, row.line));
        // The row's call name tells which device is missing, and that device's state call must not
        // appear at all.
        EXPECT_EQ(fake.CallCount(std::string(row.call).find("keyboard") != std::string::npos
                                     ? "Keyboard.GetDeviceState"
                                     : "Mouse.GetDeviceState"),
                  0);
        // Nothing to unacquire, nothing logged.
        log.Restart();
        layer.UnacquireAll();
        EXPECT_THAT(log.Lines(), IsEmpty());
        layer.Shutdown();
    }
}

// Read takes the keyboard first, then the mouse. A failed state call is logged, followed by one
// Acquire and one more state call; if either of those fails, the closing line is logged and Read
// returns false. A keyboard that fails this way ends the frame before the mouse is asked, while a
// failing mouse leaves the keys already taken.
TEST_F(InputLayerTest, AFailedReadIsLoggedReacquiresOnceAndReadsAgain) {
    struct Row {
        const char* name;
        void (*arrange)(cFakePlatform*);
        bool result;
        std::vector<std::string> lines;
        bool keyboardFresh;  // the keys of this frame were taken
        bool mouseRead;      // the mouse was asked at all
        bool mouseFresh;     // the motion and buttons of this frame were taken
    };
    // A failure count of 2 covers the first state call and its repeat. With a count of 1 the
    // repeat would succeed and the row would end like the first one.
    const Row rows[] = {
        {"lost devices come back", [](cFakePlatform* f) { f->LoseInputDevices(); }, true,
         Join({Entry("Getting keyboard device state", "ERROR_INPUT_LOST", kLost),
               Entry("Getting mouse device state", "ERROR_INPUT_LOST", kLost)}),
         true, true, true},
        {"keyboard cannot be acquired again",
         [](cFakePlatform* f) {
             // Both devices are lost, yet the expected lines name the keyboard alone, because Read
             // stops before it reaches the mouse.
             f->LoseInputDevices();
             f->FailNext("Keyboard.Acquire", ERROR_NOT_AVAILABLE);
         },
         false,
         Join({Entry("Getting keyboard device state", "ERROR_INPUT_LOST", kLost),
               Entry("Acquiring keyboard!", "ERROR_NOT_AVAILABLE", kNotAvailable),
               {"Error reading from keyboard device!"}}),
         false, false, false},
        {"keyboard's second read fails",
         [](cFakePlatform* f) { f->FailNext("Keyboard.GetDeviceState", ERROR_NOT_ACQUIRED, 2); },
         false,
         Join({Entry("Getting keyboard device state", "ERROR_NOT_ACQUIRED", kNotAcquired),
               Entry("Getting keyboard device state", "ERROR_NOT_ACQUIRED", kNotAcquired),
               {"Error reading from keyboard device!"}}),
         false, false, false},
        {"mouse cannot be acquired again",
         [](cFakePlatform* f) {
             // The keyboard is lost too but comes back, so its one entry stands before the
             // mouse's.
             f->LoseInputDevices();
             f->FailNext("Mouse.Acquire", ERROR_NOT_AVAILABLE);
         },
         false,
         Join({Entry("Getting keyboard device state", "ERROR_INPUT_LOST", kLost),
               Entry("Getting mouse device state", "ERROR_INPUT_LOST", kLost),
               Entry("Acquiring mouse", "ERROR_NOT_AVAILABLE", kNotAvailable),
               {"Error reading from mouse device!"}}),
         true, true, false},
        {"mouse's second read fails",
         [](cFakePlatform* f) { f->FailNext("Mouse.GetDeviceState", ERROR_INPUT_LOST, 2); }, false,
         Join({Entry("Getting mouse device state", "ERROR_INPUT_LOST", kLost),
               Entry("Getting mouse device state", "ERROR_INPUT_LOST", kLost),
               {"Error reading from mouse device!"}}),
         true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        // A frame that read W down and the left button pressed.
        fake.SetKey(KEY_W, true);
        // Old and new values must differ in every respect, or a stale value could not be told from
        // a fresh one.
        fake.SetMouseButton(0, true);
        ASSERT_TRUE(layer.Read());

        // Then everything changes, and the read fails.
        fake.ReleaseAllKeys();
        fake.SetMouseButton(0, false);
        fake.MoveMouse(15, -5);
        row.arrange(&fake);
        // The good read above also asked the mouse, which would make mouseRead true in every row.
        fake.ClearCalls();
        log.Restart();

        EXPECT_EQ(layer.Read(), row.result);
        EXPECT_EQ(log.Lines(), row.lines);
        EXPECT_EQ(fake.CallCount("Mouse.GetDeviceState") > 0, row.mouseRead);

        // A failed read leaves the last values; a good one takes the new ones.
        EXPECT_EQ(layer.GetKeyboard()->IsKeyDown(KEY_W), !row.keyboardFresh);
        cMouse* mouse = layer.GetMouse();
        // The button was down in the good frame and is up now, so still seeing it down means the
        // old state was kept.
        EXPECT_EQ(mouse->IsButtonDown(0), !row.mouseFresh);
        int x = 0;
        int y = 0;
        mouse->GetPosition(&x, &y);
        // A read that got through adds the motion: 320 + 15 = 335 and 240 - 5 = 235. A failed one
        // leaves the cursor where Start put it.
        EXPECT_EQ(x, row.mouseFresh ? 335 : 320);
        EXPECT_EQ(y, row.mouseFresh ? 235 : 240);

        layer.Shutdown();
        // Drops any failure not used up, so it cannot strike the next row's Start.
        fake.ClearFailures();
    }
}

// Read replaces the current state but not the saved one; only SavePreviousState moves that on. A
// key pressed during menu frames therefore counts as changed on every frame until a play update
// has saved it.
TEST_F(InputLayerTest, KeyEdgesCompareAgainstTheStateThePlayUpdateSaved) {
    Start();
    cKeyboard* keyboard = layer.GetKeyboard();

    struct Step {
        const char* name;
        uint8_t w;  // the byte the device reports for W
        bool play;  // a play update, which saves the state at its end
        bool down;
        bool changed;
    };
    // IsKeyDown is true for 0x80 and 0x81, while IsKeyChanged compares whole bytes. In the last
    // step 0x81 against the saved 0x80 is a change although the key was down all along.
    const Step steps[] = {
        {"pressed in play", 0x80, true, true, true},
        {"held", 0x80, true, true, false},
        {"held again", 0x80, true, true, false},
        {"let go", 0x00, true, false, true},
        {"up", 0x00, true, false, false},
        {"pressed in a menu frame", 0x80, false, true, true},
        {"still held, next menu frame", 0x80, false, true, true},
        {"held into play", 0x80, true, true, true},
        {"held in play", 0x80, true, true, false},
        {"another bit of the same byte", 0x81, true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fake.SetKeyByte(KEY_W, step.w);
        ASSERT_TRUE(layer.Read());
        EXPECT_EQ(keyboard->IsKeyDown(KEY_W), step.down);
        EXPECT_EQ(keyboard->IsKeyChanged(KEY_W), step.changed);
        EXPECT_FALSE(keyboard->IsKeyDown(KEY_UP));
        EXPECT_FALSE(keyboard->IsKeyChanged(KEY_UP));
        // Saving comes after the checks; saved earlier, the state would be compared with itself
        // and no key would ever seem changed.
        if (step.play) {
            keyboard->SavePreviousState();
        }
    }
}

// Motion is added to the position with no clamping to the window, so the cursor may go negative or
// far outside it.
TEST_F(InputLayerTest, TheCursorSumsTheMotionWithoutBounds) {
    // Motion before the first state is taken by the set-up read.
    fake.MoveMouse(100, 100);
    // Init's own read uses up the 100, 100 moved so far, and Start then sets the position. The
    // first step of 0, 0 must give 320, 240 and not 420, 340.
    Start();
    cMouse* mouse = layer.GetMouse();

    struct Step {
        int dx;
        int dy;
        int x;
        int y;
    };
    // The steps build on each other: x runs 320 - 400 = -80, then -1080, then 920, and y runs 240,
    // 540, -1460.
    for (const Step& step : {Step{0, 0, 320, 240}, Step{-400, 0, -80, 240},
                             Step{-1000, 300, -1080, 540}, Step{2000, -2000, 920, -1460}}) {
        fake.MoveMouse(step.dx, step.dy);
        ASSERT_TRUE(layer.Read());
        int x = 0;
        int y = 0;
        mouse->GetPosition(&x, &y);
        EXPECT_EQ(x, step.x);
        EXPECT_EQ(y, step.y);
    }
}

// The arguments are left, top, right and bottom, with right and bottom outside. For 70 to 250, x
// 249 is in and 250 is out; for 248 to 273, y 272 is in and 273 is out.
TEST_F(InputLayerTest, RectanglesHoldTheirLeftAndTopEdgesOnly) {
    Start();
    cMouse* mouse = layer.GetMouse();
    struct Point {
        int x;
        int y;
        bool inside;
    };
    for (const Point& p : {Point{70, 248, true}, Point{249, 272, true}, Point{250, 248, false},
                           Point{70, 273, false}, Point{69, 260, false}, Point{100, 247, false}}) {
        mouse->SetPosition(p.x, p.y);
        EXPECT_EQ(mouse->IsInRect(70, 248, 250, 273), p.inside) << p.x << ", " << p.y;
    }
}

// With button 1 alone held, each of the four buttons must answer for itself, and IsButtonUp must
// be the exact opposite of IsButtonDown.
TEST_F(InputLayerTest, ButtonsReadBitSevenOfTheirByte) {
    Start();
    cMouse* mouse = layer.GetMouse();
    fake.SetMouseButton(1, true);
    ASSERT_TRUE(layer.Read());
    for (int button = 0; button < 4; ++button) {
        EXPECT_EQ(mouse->IsButtonDown(button), button == 1) << button;
        EXPECT_EQ(mouse->IsButtonUp(button), button != 1) << button;
    }
}

TEST_F(InputLayerTest, ShutdownUnacquiresReleasesEverythingAndRepeatsHarmlessly) {
    Start();
    fake.SetKey(KEY_ESCAPE, true);
    ASSERT_TRUE(layer.Read());
    fake.ClearCalls();

    // The game's shutdown, then the layer's destructor once more.
    layer.UnacquireAll();
    // UnacquireAll clears the keys: Escape reads as up although the fake still holds it down. The
    // device objects stay until Shutdown.
    EXPECT_FALSE(layer.GetKeyboard()->IsKeyDown(KEY_ESCAPE));
    EXPECT_TRUE(layer.Shutdown());
    // UnacquireAll and Shutdown together ask each device three times. Repeats are expected and
    // must log nothing, as the last check confirms.
    EXPECT_EQ(fake.CallCount("Keyboard.Unacquire"), 3);
    EXPECT_EQ(fake.CallCount("Mouse.Unacquire"), 3);
    EXPECT_EQ(layer.GetKeyboard(), nullptr);
    EXPECT_EQ(layer.GetMouse(), nullptr);
    EXPECT_EQ(layer.directInput, nullptr);
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());

    // With everything already released, a second Shutdown succeeds without a single platform call.
    fake.ClearCalls();
    EXPECT_TRUE(layer.Shutdown());
    EXPECT_THAT(fake.Calls(), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// The keyboard's failure must not keep the mouse from being unacquired: both errors appear,
// keyboard first.
TEST_F(InputLayerTest, AFailedUnacquireIsLogged) {
    Start();
    fake.FailNext("Keyboard.Unacquire", ERROR_FAILED);
    fake.FailNext("Mouse.Unacquire", ERROR_FAILED);
    layer.UnacquireAll();
    EXPECT_THAT(ErrorLines(log.Lines()),
                ElementsAreArray({"Error: Unacquiring keyboard!", "Error: Unacquiring mouse"}));
}

}  // namespace
