#pragma once

// A game object on the fake platform for the play tests: a level built by
// NewGame, helpers to lay out small walk-layer fixtures, to place actors, to
// count what each sound did, and to run frames or play updates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "core/Types.h"
#include "game/Game.h"
#include "input/Keyboard.h"
#include "sound/SoundLayer.h"
#include "tests/fake/FakePlatform.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

class PlayTest : public ::testing::Test {
protected:
    cFakePlatform fake;
    cGame g;

    void SetUp() override {
        fake.SetTime(100000);
        gameState = STATE_MAIN_MENU;
        ASSERT_TRUE(g.Init(fake.TestWindow(), false));
        // The rules are heard through the sounds of ./resources.
        for (int id = 0; id < NUM_SOUNDS; ++id) {
            ASSERT_NE(Sound(id), nullptr) << "sound " << id << " did not load";
        }
    }

    void TearDown() override {
        g.Shutdown();
        gameState = STATE_MAIN_MENU;
    }

    // A new level as the character menus start it.
    void NewLevel(int numPlayers, int first = CHAR_PLAYER_0, int second = CHAR_PLAYER_1) {
        g.config.SetNumPlayers(numPlayers);
        g.config.SetCharacter(1, first);
        g.config.SetCharacter(2, second);
        gameState = STATE_PLAY;
        g.NewGame();
    }

    // A level of open ground without enemies or items: the rules alone.
    void OpenLevel(int numPlayers, int first = CHAR_PLAYER_0, int second = CHAR_PLAYER_1) {
        NewLevel(numPlayers, first, second);
        std::fill(g.scene->walkMap, g.scene->walkMap + MAP_CELLS, static_cast<int>(WALK_FREE));
        RemoveEnemies();
        g.items->clear();
    }

    void RemoveEnemies() {
        for (cCharacter* enemy : *g.enemies) {
            delete enemy;
        }
        g.enemies->clear();
    }

    int& Walk(int column, int row) { return g.scene->walkMap[row * MAP_COLUMNS + column]; }
    int& Object(int column, int row) { return g.scene->objectMap[row * MAP_COLUMNS + column]; }

    cPlayer* Player(size_t index) { return static_cast<cPlayer*>((*g.players)[index]); }
    cEnemy* Enemy(size_t index) { return static_cast<cEnemy*>((*g.enemies)[index]); }

    cEnemy* AddEnemy(int type, int x, int y, int direction = DIR_DOWN) {
        g.enemies->push_back(new cEnemy(type, x, y, direction, 2));
        return static_cast<cEnemy*>(g.enemies->back());
    }

    // The one bullet that either side fires, made the way the shooter makes it.
    static cBullet PlayerShot(int x, int y, int direction, int weapon = WEAPON_PLAYER_0) {
        return cBullet(x, y, direction, weapon, CHAR_PLAYER_0);
    }
    static cBullet EnemyShot(int x, int y, int aimX, int aimY, int weapon = WEAPON_ENEMY) {
        return cBullet::Aimed(x, y, aimX, aimY, weapon, CHAR_GUNNER);
    }

    // --- sounds, by the buffer that the sound layer loaded for the id
    const FakeSoundBufferRecord* Sound(int id) {
        const cSoundBuffer* buffer = g.soundLayer.soundBuffers[id];
        return buffer == nullptr ? nullptr : fake.SoundBuffer(buffer);
    }
    int Plays(int id) {
        const FakeSoundBufferRecord* record = Sound(id);
        return record == nullptr ? -1 : record->plays;
    }
    int Stops(int id) {
        const FakeSoundBufferRecord* record = Sound(id);
        return record == nullptr ? -1 : record->stops;
    }
    bool Playing(int id) {
        const FakeSoundBufferRecord* record = Sound(id);
        return record != nullptr && (record->status & SOUND_STATUS_PLAYING) != 0;
    }
    bool Looping(int id) {
        const FakeSoundBufferRecord* record = Sound(id);
        return record != nullptr && (record->status & SOUND_STATUS_LOOPING) != 0;
    }
    // Plays of every sound, to compare before and after.
    std::vector<int> AllPlays() {
        std::vector<int> plays;
        for (int id = 0; id < NUM_SOUNDS; ++id) {
            plays.push_back(Plays(id));
        }
        return plays;
    }
    // --- input and time
    void Keys(std::initializer_list<int> codes, bool down) {
        for (int code : codes) {
            fake.SetKey(code, down);
        }
    }
    // One play update on the keys as they are set.
    void Update() {
        g.ReadInput();
        g.UpdateGame();
    }
    // One whole frame; the clock steps so that its pacing wait ends.
    void RunFrame() {
        fake.SetTimeStep(1);
        g.Frame();
        fake.SetTimeStep(0);
    }

    // Runs `body` until it finishes within one calendar second, so that a
    // test can replay the generator that the rules reseed from the clock.
    template <typename Body>
    static std::time_t WithinOneSecond(Body body) {
        for (;;) {
            const std::time_t before = std::time(nullptr);
            body();
            if (std::time(nullptr) == before) {
                return before;
            }
        }
    }
};
