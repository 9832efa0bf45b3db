/*
 * Drives the menu state machine with scripted mouse and keyboard input and checks the state,
 * settings, sounds and level that result. Step() reads the input and runs only the menu code,
 * while the tests built on whole frames also cover music, drawing and the loop's end. A click
 * takes two reads: the press arms it and the release acts on the button then under the cursor.
 * State carries over inside a test, in gameState, g.config, the level and the cursor, so loops
 * over cases set what they depend on before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "input/Mouse.h"
#include "test_play_fixture.h"

namespace {

// Centres of the five menu buttons.
constexpr int BUTTON_X = 160;
// The entry at index 0 is filler, so that a button number from 1 to 5 can be used as the index
// directly.
constexpr int BUTTON_Y[] = {0, 260, 295, 328, 360, 392};

class MenuTest : public PlayTest {
protected:
    cMouse* Mouse() { return g.inputLayer.GetMouse(); }

    // The next read moves the cursor there.
    void MoveCursorTo(int x, int y) { fake.MoveMouse(x - Mouse()->x, y - Mouse()->y); }
    // Takes 1 to 5 only; the "no button" case 0 is handled in ClickStep().
    void MoveCursorToButton(int button) { MoveCursorTo(BUTTON_X, BUTTON_Y[button]); }

    // One menu step on freshly read input, without the play update or drawing.
    bool Step() {
        // The read has to come first: it applies the cursor movement and the key changes that
        // ProcessMenus() then looks at.
        g.ReadInput();
        return g.ProcessMenus(g.inputLayer.GetKeyboard(), Mouse());
    }

    // Press and release over a button (0: over no button), one step each.
    bool ClickStep(int button) {
        if (button == 0) {
            MoveCursorTo(400, 100);
        } else {
            MoveCursorToButton(button);
        }
        // Press and release need a step each, because a button that goes down and up between two
        // reads would never be seen as down.
        fake.SetMouseButton(0, true);
        Step();
        fake.SetMouseButton(0, false);
        return Step();
    }

    // The same through whole frames; the result is the release frame's.
    bool ClickFrames(int button) {
        MoveCursorToButton(button);
        fake.SetMouseButton(0, true);
        RunFrame();
        fake.SetMouseButton(0, false);
        // Frame() is called directly here to get at its result, so the clock is set running around
        // the call and stopped again afterwards.
        fake.SetTimeStep(1);
        const bool result = g.Frame();
        fake.SetTimeStep(0);
        return result;
    }

    void TapEscape() {
        fake.SetKey(KEY_ESCAPE, true);
        RunFrame();
        // Let go after the frame, so that the next frame's read finds the key up.
        fake.SetKey(KEY_ESCAPE, false);
    }
};

// Every cell of the state table, dashes included. Settings start from a
// sentinel so that a write where none belongs shows.
struct ClickCase {
    int from;
    int button;
    int to;
    int numPlayers;  // SENTINEL: untouched
    int difficulty;
    int player1;
    int player2;
};
// Lies outside the values the menus write to the two numeric settings, 1 or 2 players and
// difficulty 1 to 3.
constexpr int S = 7;  // sentinel

TEST_F(MenuTest, EveryButtonOfEveryMenuDoesWhatTheStateTableSays) {
    const ClickCase cases[] = {
        {STATE_MAIN_MENU, 1, STATE_CHAR_SELECT_1P, 1, S, S, S},
        {STATE_MAIN_MENU, 2, STATE_CHAR_SELECT_2P, 2, S, S, S},
        {STATE_MAIN_MENU, 3, STATE_SETTINGS, S, S, S, S},
        {STATE_MAIN_MENU, 4, STATE_CREDITS, S, S, S, S},
        {STATE_MAIN_MENU, 0, STATE_MAIN_MENU, S, S, S, S},
        {STATE_SETTINGS, 1, STATE_SETTINGS, S, S, S, S},
        {STATE_SETTINGS, 2, STATE_SETTINGS, S, S, S, S},
        {STATE_SETTINGS, 3, STATE_DIFFICULTY, S, S, S, S},
        {STATE_SETTINGS, 4, STATE_CONTROLS, S, S, S, S},
        {STATE_SETTINGS, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_DIFFICULTY, 1, STATE_DIFFICULTY, S, S, S, S},
        {STATE_DIFFICULTY, 2, STATE_MAIN_MENU, S, 1, S, S},
        {STATE_DIFFICULTY, 3, STATE_MAIN_MENU, S, 2, S, S},
        {STATE_DIFFICULTY, 4, STATE_MAIN_MENU, S, 3, S, S},
        {STATE_DIFFICULTY, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_CONTROLS, 4, STATE_CONTROLS, S, S, S, S},
        {STATE_CONTROLS, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_CREDITS, 1, STATE_CREDITS, S, S, S, S},
        {STATE_CREDITS, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_CHAR_SELECT_1P, 2, STATE_CHAR_SELECT_1P, S, S, S, S},
        {STATE_CHAR_SELECT_1P, 3, STATE_PLAY, S, S, CHAR_PLAYER_0, S},
        {STATE_CHAR_SELECT_1P, 4, STATE_PLAY, S, S, CHAR_PLAYER_1, S},
        {STATE_CHAR_SELECT_1P, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_CHAR_SELECT_2P, 1, STATE_CHAR_SELECT_2P, S, S, S, S},
        {STATE_CHAR_SELECT_2P, 3, STATE_PLAY, S, S, CHAR_PLAYER_0, CHAR_PLAYER_1},
        {STATE_CHAR_SELECT_2P, 4, STATE_PLAY, S, S, CHAR_PLAYER_1, CHAR_PLAYER_0},
        {STATE_CHAR_SELECT_2P, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_PAUSE, 3, STATE_PAUSE, S, S, S, S},
        {STATE_PAUSE, 4, STATE_PLAY, S, S, S, S},
        {STATE_PAUSE, 5, STATE_MAIN_MENU, S, S, S, S},
        {STATE_PLAY, 5, STATE_PLAY, S, S, S, S},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.from << ", button " << c.button);
        // Drops the level an earlier case may have started; otherwise the check of g.scene below
        // could not tell whether this click built one.
        g.ReleaseLevel();
        g.config.numPlayers = S;
        g.config.difficulty = S;
        g.config.player1Character = S;
        g.config.player2Character = S;
        gameState = c.from;

        // The result is true for each case in the table; the quit button of the main menu, which
        // ends the loop, has its own test.
        EXPECT_TRUE(ClickStep(c.button));

        EXPECT_EQ(gameState, c.to);
        // The release uses up the armed click even where it hits no button, so it can't act in a
        // later state.
        EXPECT_FALSE(g.clickArmed);
        EXPECT_EQ(g.config.numPlayers, c.numPlayers);
        EXPECT_EQ(g.config.difficulty, c.difficulty);
        EXPECT_EQ(g.config.player1Character, c.player1);
        EXPECT_EQ(g.config.player2Character, c.player2);
        // Only a character menu starts a level.
        const bool starts = c.to == STATE_PLAY && c.from != STATE_PLAY && c.from != STATE_PAUSE;
        // Resuming from the pause is not a start: with the level released above, button 4 there
        // must reach STATE_PLAY and still leave g.scene null.
        EXPECT_EQ(g.scene != nullptr, starts);
        if (starts) {
            EXPECT_EQ(g.enemies->size(), 24u);
        }
    }
}

TEST_F(MenuTest, ScriptedRunThroughTheMenusIntoPlayAndBack) {
    RunFrame();
    EXPECT_EQ(g.soundLayer.currentMusic, SOUND_MENU_MUSIC);

    ClickFrames(3);
    EXPECT_EQ(gameState, STATE_SETTINGS);
    ClickFrames(3);
    EXPECT_EQ(gameState, STATE_DIFFICULTY);
    // Button 4 of the difficulty menu sets difficulty 3, which shows up later in the enemy's
    // health of 150.
    ClickFrames(4);
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    ClickFrames(1);
    EXPECT_EQ(gameState, STATE_CHAR_SELECT_1P);
    ClickFrames(4);
    ASSERT_EQ(gameState, STATE_PLAY);

    ASSERT_NE(g.scene, nullptr);
    ASSERT_EQ(g.players->size(), 1u);
    EXPECT_EQ(Player(0)->type, CHAR_PLAYER_1);
    EXPECT_EQ(std::make_pair(Player(0)->x, Player(0)->y), std::make_pair(224, 2240));
    ASSERT_EQ(g.enemies->size(), 24u);
    EXPECT_EQ(Enemy(0)->health, 3 * 50);  // difficulty 3
    EXPECT_EQ(g.soundLayer.currentMusic, SOUND_STREETS_MUSIC);

    // Kept to compare addresses: the same scene after the pause and after the return to the main
    // menu means no level was rebuilt in between.
    cScene* level = g.scene;
    TapEscape();
    EXPECT_EQ(gameState, STATE_PAUSE);
    EXPECT_EQ(g.soundLayer.currentMusic, SOUND_STREETS_MUSIC);  // goes on in the pause
    ClickFrames(4);
    EXPECT_EQ(gameState, STATE_PLAY);
    EXPECT_EQ(g.scene, level);

    TapEscape();
    ClickFrames(5);
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    EXPECT_EQ(g.scene, level);  // kept until the next game
    EXPECT_EQ(g.enemies->size(), 24u);
    EXPECT_EQ(g.soundLayer.currentMusic, SOUND_MENU_MUSIC);
}

TEST_F(MenuTest, QuitEndsTheLoopInTheReleaseFrameWithNothingDrawn) {
    MoveCursorToButton(5);
    fake.SetMouseButton(0, true);
    // The call log is emptied before each of the two frames, so the counts belong to that frame
    // alone.
    fake.ClearCalls();
    RunFrame();
    EXPECT_EQ(fake.CallCount("Device.Present"), 1);  // holding the button does nothing yet

    fake.ClearCalls();
    fake.SetMouseButton(0, false);
    fake.SetTimeStep(1);
    // Taken right before the call, so the difference is the time spent within this one frame.
    const uint32_t start = fake.Time();
    EXPECT_FALSE(g.Frame());
    EXPECT_LT(fake.Time() - start, 15u);  // no wait either
    EXPECT_EQ(fake.CallCount("Device.Clear"), 0);
    EXPECT_EQ(fake.CallCount("Device.Present"), 0);
    EXPECT_TRUE(fake.Draws().empty());
}

TEST_F(MenuTest, AClickActsOnReleaseWhereverAndWheneverThatHappens) {
    // Pressed over button 1, released over button 3: button 3.
    MoveCursorToButton(1);
    fake.SetMouseButton(0, true);
    Step();
    // The cursor moves while the button is still down. That step must change nothing, since only
    // the release picks a button.
    MoveCursorToButton(3);
    Step();
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    fake.SetMouseButton(0, false);
    Step();
    EXPECT_EQ(gameState, STATE_SETTINGS);

    // Pressed during play, released once Escape has paused: the pause menu's button.
    NewLevel(1);
    MoveCursorToButton(5);
    fake.SetMouseButton(0, true);
    Step();
    // A press is armed during play too, although play has no buttons; that is why it can still act
    // once the state has changed.
    EXPECT_TRUE(g.clickArmed);
    fake.SetKey(KEY_ESCAPE, true);
    // Escape is read with the mouse button still down, so the pause begins with the click armed
    // and the next step's release lands on its button 5.
    Step();
    EXPECT_EQ(gameState, STATE_PAUSE);
    fake.SetKey(KEY_ESCAPE, false);
    fake.SetMouseButton(0, false);
    Step();
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
}

// Each axis is clamped to 0..639 and 0..479, and what goes beyond is dropped rather than
// remembered: after the push of 500 the cursor is at 639, so moving back by 10 gives 629 at once.
TEST_F(MenuTest, TheCursorIsHeldInsideThePicture) {
    struct Move {
        int dx;
        int dy;
        int x;
        int y;
    };
    // From the start at (320, 240); each move goes on from where the last left it.
    const Move moves[] = {
        {319, 239, 639, 479}, {1, 1, 639, 479},   {500, 500, 639, 479},
        {-10, -10, 629, 469}, {-700, -700, 0, 0}, {-1, -1, 0, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "move " << m.dx << ", " << m.dy);
        fake.MoveMouse(m.dx, m.dy);
        Step();
        EXPECT_EQ(Mouse()->x, m.x);
        EXPECT_EQ(Mouse()->y, m.y);
    }
}

TEST_F(MenuTest, EndScreensLeaveAfterMoreThan7500msOrOnEscape) {
    struct EndCase {
        int state;
        uint32_t endTime;
        uint32_t elapsed;
        bool escape;
        bool leaves;
    };
    const EndCase cases[] = {
        {STATE_LOSE, 100000, 7500, false, false},
        {STATE_LOSE, 100000, 7501, false, true},
        {STATE_WIN, 100000, 7500, false, false},
        {STATE_WIN, 100000, 7501, false, true},
        {STATE_LOSE, 100000, 0, true, true},
        {STATE_WIN, 100000, 0, true, true},
        // Across the counter's wrap.
        {STATE_LOSE, 0xFFFFF000u, 7500, false, false},
        {STATE_LOSE, 0xFFFFF000u, 7501, false, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.elapsed << " ms"
                                        << (c.escape ? ", Escape" : ""));
        NewLevel(1);
        gameState = c.state;
        g.endTime = c.endTime;
        // The sum wraps in 32 bits as the game's clock would: 0xFFFFF000 is 4096 ms before the
        // wrap, so 7500 ms later the clock shows 3404. Only an unsigned difference still gives the
        // true elapsed time.
        fake.SetTime(c.endTime + c.elapsed);
        fake.SetKey(KEY_ESCAPE, c.escape);
        // Counted after NewLevel(), so that sounds stopped while the level is set up don't enter
        // the result.
        const std::vector<int> stops = {Stops(SOUND_GAME_OVER), Stops(SOUND_LEVEL_COMPLETE),
                                        Stops(SOUND_EXPLOSION)};

        EXPECT_TRUE(Step());

        EXPECT_EQ(gameState, c.leaves ? STATE_MAIN_MENU : c.state);
        const int more = c.leaves ? 1 : 0;
        // Leaving stops all three sounds whichever end screen it was, and staying stops none of
        // them.
        EXPECT_EQ(Stops(SOUND_GAME_OVER), stops[0] + more);
        EXPECT_EQ(Stops(SOUND_LEVEL_COMPLETE), stops[1] + more);
        EXPECT_EQ(Stops(SOUND_EXPLOSION), stops[2] + more);
        EXPECT_NE(g.scene, nullptr);  // the level stays until the next game
        fake.SetKey(KEY_ESCAPE, false);
    }
}

TEST_F(MenuTest, TheWinScreenTurnsTheRemainingEnemiesIntoExplosionsOnce) {
    NewLevel(1);
    g.bullets->push_back(PlayerShot(300, 2000, DIR_UP));
    std::vector<std::pair<int, int>> positions;
    // The positions are copied beforehand, because the step under test empties the enemy list.
    for (cCharacter* enemy : *g.enemies) {
        positions.emplace_back(enemy->x, enemy->y);
    }
    g.explosions->push_back(cExplosion(50, 60, EXPLOSION_IMPACT));  // the boss's hit
    gameState = STATE_WIN;
    // Ending the game now keeps the elapsed time far from 7500 ms, so the screen stays for both
    // steps.
    g.endTime = fake.Time();

    Step();
    EXPECT_EQ(gameState, STATE_WIN);
    EXPECT_TRUE(g.enemies->empty());
    EXPECT_TRUE(g.bullets->empty());
    // The explosion already there is kept at index 0 and the new ones follow in enemy order, which
    // is why enemy i is compared with explosion i + 1.
    ASSERT_EQ(g.explosions->size(), 1 + positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const cExplosion& explosion = (*g.explosions)[i + 1];
        EXPECT_EQ(std::make_pair(explosion.x, explosion.y), positions[i]) << "enemy " << i;
        EXPECT_EQ(explosion.kind, EXPLOSION_DEATH);
    }

    // With the enemy list empty, a second step has nothing left to convert.
    Step();
    EXPECT_EQ(g.explosions->size(), 1 + positions.size());
}

// Escape is handled before the enemies are turned into explosions: the state changes in this step
// and the conversion is skipped altogether.
TEST_F(MenuTest, EscapeInTheFirstStepAfterTheWinLeavesTheEnemiesStanding) {
    NewLevel(1);
    gameState = STATE_WIN;
    g.endTime = fake.Time();
    fake.SetKey(KEY_ESCAPE, true);
    Step();
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    EXPECT_EQ(g.enemies->size(), 24u);
    EXPECT_TRUE(g.explosions->empty());
}

TEST_F(MenuTest, EndScreensTakeNoClicksAndEscapeDoesNothingInTheMenus) {
    NewLevel(1);
    gameState = STATE_LOSE;
    g.endTime = fake.Time();
    // Goes through a full press and release over button 5, which in most menus would lead back to
    // the main menu.
    ClickStep(5);
    EXPECT_EQ(gameState, STATE_LOSE);
    EXPECT_FALSE(g.clickArmed);

    // In contrast to play, where Escape pauses, it neither goes back a menu nor resumes from the
    // pause.
    for (int state : {STATE_MAIN_MENU, STATE_SETTINGS, STATE_PAUSE, STATE_CHAR_SELECT_2P}) {
        gameState = state;
        fake.SetKey(KEY_ESCAPE, true);
        Step();
        EXPECT_EQ(gameState, state);
    }
}

}  // namespace
