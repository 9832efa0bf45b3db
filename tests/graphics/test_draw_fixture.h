#pragma once

// A graphics layer on the fake platform with every image "loaded" at the size
// the drawing relies on, a scene with blank layers, and helpers that read the
// recorded sprite draws back. The sprite batch is open from SetUp to TearDown,
// so a test may call any draw operation directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Sprite.h"
#include "tests/fake/FakePlatform.h"
#include "world/Enemy.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace drawtest {

constexpr uint32_t kOpaque = 0xFFFFFFFF;

// Tall enough for a distinct tile in every cell of the map.
constexpr int kSheetTiles = MAP_CELLS + 8;

const char* const kTiles = "./resources/map/tiles.png";
const char* const kCharacters = "./resources/sprites/characters_trans.png";
const char* const kItems = "./resources/sprites/items_trans.png";
const char* const kBullets = "./resources/sprites/bullets_trans.png";
const char* const kExplosion = "./resources/sprites/explosion_trans.png";
const char* const kHealth = "./resources/sprites/health.png";
const char* const kLowHealth = "./resources/sprites/low_health.png";
const char* const kEnergy = "./resources/sprites/energy.png";
const char* const kAmmo = "./resources/sprites/ammo.png";
const char* const kMouse = "./resources/menu/mouse.png";
const char* const kExclamation = "./resources/sprites/exclamation.png";
const char* const kQuery = "./resources/sprites/query.png";
const char* const kWtf = "./resources/sprites/WTF.png";

struct ImageSize {
    const char* file;
    int width;
    int height;
};

const ImageSize kImages[] = {
    {"./resources/menu/main.png", 640, 480},
    {"./resources/menu/settings.png", 640, 480},
    {"./resources/menu/difficulty.png", 640, 480},
    {"./resources/menu/controls.png", 640, 480},
    {"./resources/menu/credits.png", 640, 480},
    {"./resources/menu/charselection.png", 640, 480},
    {"./resources/menu/pause.png", 640, 480},
    {kTiles, 32, 32 * kSheetTiles},
    {kCharacters, 480, 288},
    {kItems, 192, 32},
    {kBullets, 80, 20},
    {kExplosion, 224, 64},
    {kHealth, 1, 8},
    {kLowHealth, 1, 8},
    {kEnergy, 1, 8},
    {kAmmo, 1, 8},
    {kMouse, 32, 32},
    {"./resources/menu/youwin.png", 640, 480},
    {"./resources/menu/youlose.png", 640, 480},
    {kExclamation, 16, 16},
    {kQuery, 16, 16},
    {kWtf, 32, 32},
};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ImageSize& image : kImages) {
            fake.AddFile(image.file, image.width, image.height);
        }
        ASSERT_TRUE(layer.Init(fake.TestWindow(), false));
        layer.LoadTextures();
        ASSERT_NE(layer.sprite, nullptr);
        // Whatever the map files hold, the tests start from blank layers.
        std::fill(scene.baseMap, scene.baseMap + MAP_CELLS, 1);
        std::fill(scene.objectMap, scene.objectMap + MAP_CELLS, 0);
        std::fill(scene.overMap, scene.overMap + MAP_CELLS, 0);
        SetScroll(0, 0);
        gameState = STATE_PLAY;
        layer.sprite->Begin(SPRITE_ALPHABLEND);
        batchOpen = true;
        fake.ClearCalls();
    }

    // For tests of Render, which opens its own batch.
    void EndBatch() {
        layer.sprite->End();
        batchOpen = false;
        fake.ClearCalls();
    }

    void TearDown() override {
        if (batchOpen) {
            layer.sprite->End();
        }
        layer.ReleaseTextures();
        layer.Shutdown();
        for (cCharacter* c : players) {
            delete c;
        }
        for (cCharacter* c : enemies) {
            delete c;
        }
        gameState = STATE_MAIN_MENU;
    }

    void SetScroll(int x, int y) {
        scene.scrollX = x;
        scene.scrollY = y;
        scene.firstCol = x / TILE_SIZE;
        scene.firstRow = y / TILE_SIZE;
    }

    cPlayer* AddPlayer(int type, int x, int y) {
        auto* player = new cPlayer(type, x, y);
        players.push_back(player);
        return player;
    }

    cEnemy* AddEnemy(int type, int x, int y) {
        auto* enemy = new cEnemy(type, x, y, DIR_DOWN, 2);
        enemies.push_back(enemy);
        return enemy;
    }

    const std::vector<FakeDraw>& Draws() const { return fake.Draws(); }

    // The recorded draws of one image, in order.
    std::vector<FakeDraw> DrawsOf(const std::string& file) const {
        std::vector<FakeDraw> out;
        for (const FakeDraw& d : fake.Draws()) {
            if (d.file == file) {
                out.push_back(d);
            }
        }
        return out;
    }

    cFakePlatform fake;  // first: the platform must outlive what is made on it
    cGraphicsLayer layer;
    cScene scene;
    std::vector<cCharacter*> players;
    std::vector<cCharacter*> enemies;
    bool batchOpen = false;
};

}  // namespace drawtest
