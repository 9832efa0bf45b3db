// Real frames of the real level through the SDL backend's software renderer,
// headless. The play frame is written as a PNG under the build folder for a
// person to look at; the checks hold the pixels that must not drift.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Platform.h"
#include "platform/Rect.h"
#include "platform/TickCounter.h"
#include "platform/VideoDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
using Picture = std::vector<uint32_t>;

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// A blend may round a channel its own way; the software renderer's blend of
// a part-transparent texel is off by a few.
bool Near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) {
            return false;
        }
    }
    return true;
}

// An image file's pixels as ARGB, as the game's textures hold them.
struct Image {
    int width = 0;
    int height = 0;
    Picture pixels;

    uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

Image LoadImage(const std::string& file) {
    Image image;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        return image;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; y++) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      y * argb->pitch);
        for (int x = 0; x < argb->w; x++) {
            image.pixels[y * argb->w + x] = row[x];
        }
    }
    SDL_FreeSurface(argb);
    return image;
}

// The texel over what lay there, by its alpha.
uint32_t Over(uint32_t texel, uint32_t under) {
    const double alpha = Channel(texel, 24) / 255.0;
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double v = Channel(texel, shift) * alpha + Channel(under, shift) * (1.0 - alpha);
        out |= static_cast<uint32_t>(v + 0.5) << shift;
    }
    return out;
}

void SavePicture(const Picture& picture, const std::string& file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.data()), kWidth, kHeight,
                                           32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// A bar's columns show the bar image's one column of eight pixels.
void ExpectBar(const Picture& picture, const std::string& file, std::vector<int> columns, int y) {
    const Image bar = LoadImage(file);
    ASSERT_GE(bar.height, 8) << file;
    for (int dy = 0; dy < 8; dy++) {
        for (int x : columns) {
            const uint32_t got = picture[(y + dy) * kWidth + x];
            // Only an opaque texel fixes the pixel whatever lies beneath.
            if (Channel(bar.At(0, dy), 24) == 255) {
                EXPECT_TRUE(Near(got, bar.At(0, dy)))
                    << file << " at " << x << "," << y + dy << ": " << Hex(got);
            }
        }
    }
}

long IgnoreMessages(cWindow*, const Message&) {
    return 0;
}

class SdlFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }

    void SetUp() override {
        uint32_t now = 100000;
        SetTickSource([now] { return now; });
        platform = std::make_unique<cSdlPlatform>();
        SetPlatform(platform.get());
        ASSERT_TRUE(platform->RegisterWindowClass({IgnoreMessages, nullptr, nullptr, "Tavorrin"}));
        cWindow* window =
            platform->CreateMainWindow({"Tavorrin", "Tavorrin", WINDOW_CAPTIONED, 0, 0, 640, 480});
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(layer.Init(window, false));
        layer.LoadTextures();
        ASSERT_NE(layer.sprite, nullptr);
        for (cTexture* texture : {layer.tilesTexture, layer.charactersTexture, layer.healthTexture,
                                  layer.energyTexture, layer.mainTexture, layer.youLoseTexture}) {
            ASSERT_NE(texture, nullptr) << "an image of ./resources did not load";
        }
        scene = std::make_unique<cScene>();

        // The start of a two-player game, with a little of everything in view.
        players.push_back(new cPlayer(CHAR_PLAYER_0, 224, 2240));
        players.push_back(new cPlayer(CHAR_PLAYER_1, 384, 2240));
        auto* hidden = static_cast<cPlayer*>(players[1]);
        hidden->skillOn = true;
        hidden->weapon = WEAPON_MACHINEGUN;
        hidden->ammo = 60;
        players[0]->health = 20;
        auto* noticing = new cEnemy(CHAR_GUNNER, 300, 2060, DIR_DOWN, 2);
        noticing->enemyState = ENEMY_CHASE;
        auto* searching = new cEnemy(CHAR_MACHINEGUNNER, 480, 2100, DIR_LEFT, 2);
        searching->prevEnemyState = ENEMY_CHASE;
        searching->enemyState = ENEMY_SEARCH;
        enemies = {noticing, searching};
        items = {cItem(ITEM_HEALTH, 160, 2100), cItem(ITEM_UPGRADE_1, 520, 2250)};
        bullets = {cBullet(240, 2150, DIR_UP, WEAPON_PLAYER_0, CHAR_PLAYER_0),
                   cBullet::Aimed(310, 2090, 0, 1, WEAPON_ENEMY, CHAR_GUNNER)};
        explosions = {cExplosion(420, 2000, EXPLOSION_DEATH)};
    }

    void TearDown() override {
        for (cCharacter* c : players) {
            delete c;
        }
        for (cCharacter* c : enemies) {
            delete c;
        }
        layer.ReleaseTextures();
        layer.Shutdown();
        SetPlatform(nullptr);
        platform.reset();
        SetTickSource({});
        gameState = STATE_MAIN_MENU;
    }

    Picture RenderState(int state) {
        gameState = state;
        EXPECT_TRUE(
            layer.Render(nullptr, scene.get(), &players, &enemies, &bullets, &explosions, &items));
        Picture picture(kWidth * kHeight);
        EXPECT_EQ(layer.device->ReadPicture(picture.data()), RESULT_OK);
        return picture;
    }

    std::unique_ptr<cSdlPlatform> platform;
    cGraphicsLayer layer;
    std::unique_ptr<cScene> scene;
    std::vector<cCharacter*> players;
    std::vector<cCharacter*> enemies;
    std::vector<cItem> items;
    std::vector<cBullet> bullets;
    std::vector<cExplosion> explosions;
};

TEST_F(SdlFrameTest, APlayFrameOfTheLevelShowsItsTilesAndTheHud) {
    const Picture picture = RenderState(STATE_PLAY);
    const std::string file = std::string(TAVORRIN_BINARY_DIR) + "/draw-play-frame.png";
    SavePicture(picture, file);
    std::printf("The rendered play frame: %s\n", file.c_str());

    // Player 1's HUD: 20 health is 21 columns of the low-health image from
    // x 72 and full energy 51 columns of the energy image; player 2's full
    // health runs from 468 to 568 on the right.
    ExpectBar(picture, "./resources/sprites/low_health.png", {72, 82, 92}, 32);
    ExpectBar(picture, "./resources/sprites/energy.png", {72, 97, 122}, 42);
    ExpectBar(picture, "./resources/sprites/health.png", {468, 518, 568}, 32);

    // Ground cells with nothing on them show their tile's texels at the
    // view's scroll (0, 1920): row 60 is at the top of the picture.
    std::vector<Rect> taken = {{0, 0, 640, 64}};  // the HUD
    auto take = [&](int x, int y) {               // a sprite with room for a sign and a bob
        taken.push_back({x - 8, y - 1920 - 24, x + 40, y - 1920 + 40});
    };
    for (const cCharacter* c : players) {
        take(c->x, c->y);
    }
    for (const cCharacter* c : enemies) {
        take(c->x, c->y);
    }
    for (const cItem& item : items) {
        take(item.x, item.y);
    }
    for (const cBullet& bullet : bullets) {
        take(static_cast<int>(bullet.x), static_cast<int>(bullet.y));
    }
    for (const cExplosion& explosion : explosions) {
        take(explosion.x, explosion.y);
    }
    const Image tiles = LoadImage("./resources/map/tiles.png");
    int checked = 0;
    for (int row = 60; row < 75; row++) {
        for (int column = 0; column < 20; column++) {
            const int cell = row * MAP_COLUMNS + column;
            const int t = scene->baseMap[cell] == 0 ? 1 : scene->baseMap[cell];
            const int sx = column * 32;
            const int sy = (row - 60) * 32;
            bool clear = scene->objectMap[cell] <= 0 && scene->overMap[cell] == 0 && t >= 1 &&
                         t * 32 <= tiles.height;
            for (const Rect& r : taken) {
                clear = clear &&
                        (sx + 32 <= r.left || sx >= r.right || sy + 32 <= r.top || sy >= r.bottom);
            }
            if (!clear) {
                continue;
            }
            for (int p = 1; p < 32; p += 5) {
                const uint32_t texel = tiles.At(p, (t - 1) * 32 + p);
                const uint32_t got = picture[(sy + p) * kWidth + sx + p];
                EXPECT_TRUE(Near(got, Over(texel, 0xFF000000)))
                    << "cell " << column << "," << row << " pixel " << p << ": " << Hex(got)
                    << " for " << Hex(texel);
            }
            checked++;
        }
    }
    EXPECT_GT(checked, 20) << "too few bare ground cells in view";
}

// The lose overlay lies over the level: where it is transparent the level
// shows, where it is opaque the overlay does. The scene stands still for the
// comparison: no items, bullets or explosions, and nothing walking.
TEST_F(SdlFrameTest, TheLoseScreenShowsTheLevelThroughItsTransparentParts) {
    items.clear();
    bullets.clear();
    explosions.clear();
    static_cast<cEnemy*>(enemies[0])->enemyState = ENEMY_IDLE;
    const Picture level = RenderState(STATE_PLAY);
    const Picture lose = RenderState(STATE_LOSE);
    const Image overlay = LoadImage("./resources/menu/youlose.png");
    ASSERT_EQ(overlay.width, kWidth);
    ASSERT_EQ(overlay.height, kHeight);
    int seeThrough = 0;
    int covered = 0;
    for (int i = 0; i < kWidth * kHeight; i++) {
        const uint32_t texel = overlay.pixels[i];
        const int alpha = Channel(texel, 24);
        if (!Near(lose[i], Over(texel, level[i]), alpha == 0 || alpha == 255 ? 2 : 4)) {
            ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << Hex(lose[i])
                          << " for " << Hex(texel) << " over " << Hex(level[i]);
            break;
        }
        seeThrough += Channel(texel, 24) == 0 ? 1 : 0;
        covered += Channel(texel, 24) == 255 ? 1 : 0;
    }
    EXPECT_GT(seeThrough, 0);
    EXPECT_GT(covered, 0);
    SavePicture(lose, std::string(TAVORRIN_BINARY_DIR) + "/draw-lose-frame.png");
}

// A menu screen lies on the black the frame starts from; a state the game
// does not have leaves the picture black.
TEST_F(SdlFrameTest, MenuScreensLieOnBlack) {
    struct Case {
        int state;
        const char* file;  // null: nothing drawn
    };
    for (const Case& c : {Case{STATE_MAIN_MENU, "./resources/menu/main.png"},
                          Case{STATE_PAUSE, "./resources/menu/pause.png"}, Case{11, nullptr}}) {
        SCOPED_TRACE(c.state);
        const Picture menu = RenderState(c.state);
        Image image;
        if (c.file != nullptr) {
            image = LoadImage(c.file);
            ASSERT_EQ(image.width, kWidth);
            ASSERT_EQ(image.height, kHeight);
        }
        for (int i = 0; i < kWidth * kHeight; i++) {
            const uint32_t expected =
                c.file != nullptr ? Over(image.pixels[i], 0xFF000000) : 0xFF000000;
            if (!Near(menu[i], expected)) {
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": "
                              << Hex(menu[i]);
                break;
            }
        }
    }
}

}  // namespace
