#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/Types.h"
#include "world/Character.h"
#include "world/Scene.h"

// Draws characters as the play screen does, and restores the game state after
// each test.
class SpriteFrame : public ::testing::Test {
protected:
    void SetUp() override {
        savedState = gameState;
        gameState = STATE_PLAY;
    }
    void TearDown() override { gameState = savedState; }

    // The walk frame (0 to 2) shown by each of `draws` draws.
    std::vector<int> Frames(cCharacter* character, int draws) {
        std::vector<int> frames;
        for (int i = 0; i < draws; ++i) {
            Rect source{};
            int sx = 0;
            int sy = 0;
            character->GetFrame(&source, &sx, &sy, &scene);
            frames.push_back((source.left - character->type * SHEET_BLOCK_WIDTH) / SHEET_CELL);
        }
        return frames;
    }

    // Every frame repeated `pace` times.
    static std::vector<int> Paced(std::vector<int> frames, int pace) {
        std::vector<int> out;
        for (int f : frames) {
            out.insert(out.end(), pace, f);
        }
        return out;
    }

    cScene scene;
    int savedState = STATE_MAIN_MENU;
};
