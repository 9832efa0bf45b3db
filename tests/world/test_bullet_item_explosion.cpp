/*
 * Checks bullets, items and explosions one at a time: each test builds them at literal positions
 * and compares moves, screen positions and tile lookups with hand-worked numbers. The tests that
 * draw share a fixture whose scene is scrolled to (300, 992), which is subtracted from a world
 * position to get the screen one. Drawing an explosion also advances it, so that test depends on
 * the number of draws made so far. The last test sends objects through vectors, because copies
 * must carry values changed after construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "world/Bullet.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Scene.h"

namespace {

::testing::AssertionResult RectIs(const Rect& r, int left, int top, int right, int bottom) {
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print the four
    // edges that were found.
    if (r.left == left && r.top == top && r.right == right && r.bottom == bottom) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rect (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// A scene only for its scroll position; its map files may be missing here.
class WithScene : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<cScene>();
        // The expected screen positions below are worked out from this scroll, so changing it
        // means recomputing them: a bullet at x 310 is drawn from 310 - 300 = 10.
        scene->scrollX = 300;
        scene->scrollY = 992;
    }
    std::unique_ptr<cScene> scene;
};

TEST(Bullet, PlayerShotMovesFivePixelsAlongItsDirection) {
    const float d = 5.0f / std::sqrt(2.0f);  // 3.5355 per axis on a diagonal
    const struct {
        int direction;
        float dx, dy;
    } cases[] = {{DIR_UP, 0, -5},        {DIR_DOWN, 0, 5},      {DIR_RIGHT, 5, 0},
                 {DIR_LEFT, -5, 0},      {DIR_UP_RIGHT, d, -d}, {DIR_UP_LEFT, -d, -d},
                 {DIR_DOWN_RIGHT, d, d}, {DIR_DOWN_LEFT, -d, d}};
    for (const auto& c : cases) {
        // A new bullet for each direction, so each result is a single move from (100, 200).
        cBullet bullet(100, 200, c.direction, WEAPON_PLAYER_1, CHAR_PLAYER_1);
        EXPECT_EQ(bullet.speed, 5);
        bullet.Move();
        float x = 0, y = 0;
        bullet.GetPosition(&x, &y);
        EXPECT_NEAR(x, 100 + c.dx, 1e-4) << c.direction;
        EXPECT_NEAR(y, 200 + c.dy, 1e-4) << c.direction;
    }
    // The stored direction is not normalised.
    cBullet diagonal(0, 0, DIR_DOWN_LEFT, WEAPON_PLAYER_0, CHAR_PLAYER_0);
    float dx = 0, dy = 0;
    diagonal.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, -1.0f);
    EXPECT_EQ(dy, 1.0f);
}

TEST(Bullet, AimedShotFliesAlongTheUnitAimAtTheShootersSpeed) {
    const struct {
        int aimX, aimY, shooter;
        float dx, dy;
    } cases[] = {
        {3, 4, CHAR_MACHINEGUNNER, 0.6f, 0.8f},
        {-10, 0, CHAR_BOSS, -1, 0},
        {0, -7, CHAR_GUNNER, 0, -1},
        {100000, 100000, CHAR_GUNNER, 0.70710678f, 0.70710678f},  // no int overflow
    };
    for (const auto& c : cases) {
        // The aim is only a direction: (3, 4) has length 5 and becomes (0.6, 0.8). For (100000,
        // 100000) each square is 10^10, too large for a 32-bit int, so the length must be worked
        // out in a wider type.
        cBullet bullet = cBullet::Aimed(50, 60, c.aimX, c.aimY, WEAPON_ENEMY, c.shooter);
        float dx = 0, dy = 0;
        bullet.GetDirection(&dx, &dy);
        EXPECT_NEAR(dx, c.dx, 1e-6);
        EXPECT_NEAR(dy, c.dy, 1e-6);
        int shooter = -1, weapon = -1;
        bullet.GetShooter(&shooter);
        bullet.GetWeapon(&weapon);
        EXPECT_EQ(shooter, c.shooter);
        EXPECT_EQ(weapon, WEAPON_ENEMY);
        // The shooter's type number is also the speed. The machinegunner's is 3, so one move from
        // (50, 60) along (0.6, 0.8) ends at (51.8, 62.4).
        EXPECT_EQ(bullet.speed, c.shooter);
        bullet.Move();
        float x = 0, y = 0;
        bullet.GetPosition(&x, &y);
        EXPECT_NEAR(x, 50 + c.dx * c.shooter, 1e-4);
        EXPECT_NEAR(y, 60 + c.dy * c.shooter, 1e-4);
    }
}

TEST(Bullet, AimedShotFromTheTargetsPositionStaysFinite) {
    // A zero aim has no length to divide by, and a plain division would give NaN. Which direction
    // replaces it is left open here; it must have unit length, so ten moves at the gunner's speed
    // of 2 cover 20 pixels.
    cBullet bullet = cBullet::Aimed(50, 60, 0, 0, WEAPON_ENEMY, CHAR_GUNNER);
    float dx = 0, dy = 0;
    bullet.GetDirection(&dx, &dy);
    EXPECT_FLOAT_EQ(std::hypot(dx, dy), 1.0f);
    for (int i = 0; i < 10; i++) {
        bullet.Move();
    }
    float x = 0, y = 0;
    bullet.GetPosition(&x, &y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_NEAR(std::hypot(x - 50, y - 60), 20.0f, 1e-4);
}

TEST_F(WithScene, BulletFrameIsItsWeaponsCellAtTheScreenPosition) {
    cBullet bullet(310, 1000, DIR_UP_RIGHT, WEAPON_MACHINEGUN, CHAR_PLAYER_0);
    // Moving first leaves a fractional position, which shows that the screen coordinates stay
    // floats: 310 + 3.5355 - 300 across and 1000 - 3.5355 - 992 down.
    bullet.Move();
    Rect rect{};
    float sx = 0, sy = 0;
    bullet.GetFrame(&rect, &sx, &sy, scene.get());
    EXPECT_TRUE(RectIs(rect, 60, 0, 80, 20));
    EXPECT_NEAR(sx, 10 + 3.5355339f, 1e-4);
    EXPECT_NEAR(sy, 8 - 3.5355339f, 1e-4);
    // The cell is picked from the weapon at draw time, so changing the field moves the source from
    // the cell at 60 to the one at 0.
    bullet.weapon = WEAPON_PLAYER_0;
    bullet.GetFrame(&rect, &sx, &sy, scene.get());
    EXPECT_TRUE(RectIs(rect, 0, 0, 20, 20));
}

TEST(Item, IsOnScreenOnlyStrictlyInsideTheView) {
    const int sx = 300, sy = 992;
    const struct {
        int x, y;
        bool on;
    } cases[] = {
        {sx, sy + 100, false},      {sx + 640, sy + 100, false}, {sx + 1, sy + 100, true},
        {sx + 639, sy + 100, true}, {sx + 100, sy, false},       {sx + 100, sy + 480, false},
        {sx + 100, sy + 1, true},   {sx + 100, sy + 479, true},
    };
    // The view is 640 by 480 and its borders count as outside: x must lie in 301 to 939 and y in
    // 993 to 1471.
    for (const auto& c : cases) {
        cItem item(ITEM_HEALTH, c.x, c.y);
        EXPECT_EQ(item.IsOnScreen(sx, sy), c.on) << c.x << "," << c.y;
    }
}

TEST(Item, TileIsThatOfThePicturesCentre) {
    const struct {
        int x, y, column, row;
    } cases[] = {{1120, 1344, 35, 42}, {15, 15, 0, 0}, {16, 15, 1, 0}, {0, 48, 0, 2}};
    // Half a tile is added before dividing by 32: x 15 gives 31 / 32 = 0, while x 16 gives 32 / 32
    // = 1.
    for (const auto& c : cases) {
        cItem item(ITEM_SPEED, c.x, c.y);
        int column = -1, row = -1;
        item.GetTile(&column, &row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
}

TEST_F(WithScene, ExplosionFramesByKind) {
    const struct {
        ExplosionKind kind;
        int drawsPerFrame;
    } cases[] = {{EXPLOSION_DEATH, 9}, {EXPLOSION_IMPACT, 3}};
    for (const auto& c : cases) {
        cExplosion explosion(340, 1000, c.kind);
        // Seven frames make 63 draws for a death and 21 for an impact. IsFinished is asked before
        // each draw, so the last draw must still be allowed and only the state after it may be
        // finished.
        for (int draw = 0; draw < 7 * c.drawsPerFrame; draw++) {
            ASSERT_FALSE(explosion.IsFinished()) << draw;
            Rect rect{};
            int sx = 0, sy = 0;
            explosion.GetFrame(&rect, &sx, &sy, scene.get());
            // Integer division gives the frame: with 9 draws per frame, draws 0 to 8 show frame 0
            // and draw 9 starts frame 1.
            const int frame = draw / c.drawsPerFrame;
            const int row = 32 * c.kind;
            ASSERT_TRUE(RectIs(rect, 32 * frame, row, 32 * frame + 32, row + 32))
                << "kind " << int(c.kind) << " draw " << draw + 1;
            ASSERT_EQ(sx, 40);
            ASSERT_EQ(sy, 8);
        }
        EXPECT_TRUE(explosion.IsFinished()) << int(c.kind);
    }
}

TEST(ValueTypes, CopiesThroughAListKeepEveryField) {
    std::vector<cBullet> bullets;
    cBullet bullet = cBullet::Aimed(7, 8, -3, 4, WEAPON_ENEMY, CHAR_BOSS);
    // After this move the position is about (4.6, 11.2), no longer the (7, 8) it was built with,
    // so a copy that rebuilt the bullet from its starting values would be noticed.
    bullet.Move();
    bullets.push_back(bullet);
    bullets.push_back(cBullet(1, 2, DIR_LEFT, WEAPON_PLAYER_0, CHAR_PLAYER_0));
    bullets.erase(bullets.begin() + 1);
    cBullet back = bullets[0];
    EXPECT_EQ(back.x, bullet.x);
    EXPECT_EQ(back.y, bullet.y);
    EXPECT_EQ(back.dx, bullet.dx);
    EXPECT_EQ(back.dy, bullet.dy);
    EXPECT_EQ(back.weapon, WEAPON_ENEMY);
    EXPECT_EQ(back.shooter, CHAR_BOSS);
    EXPECT_EQ(back.speed, 4);

    std::vector<cItem> items{cItem(ITEM_AMMO, 0, 0)};
    cItem item(ITEM_UPGRADE_1, 64, 96);
    EXPECT_EQ(item.bobCounter, 0);
    // A value the constructor does not give, so a copy that reset the counter to 0 would fail
    // below.
    item.bobCounter = -7;
    items.insert(items.begin(), item);
    cItem itemBack(ITEM_AMMO, 0, 0);
    // Assigning over an existing item tests copy assignment, where the bullet above was copy
    // constructed; every field of the old ammo item must be replaced.
    itemBack = items[0];
    EXPECT_EQ(itemBack.bobCounter, -7);
    EXPECT_EQ(itemBack.type, ITEM_UPGRADE_1);
    EXPECT_EQ(itemBack.x, 64);
    EXPECT_EQ(itemBack.y, 96);

    std::vector<cExplosion> explosions;
    cExplosion explosion(5, 6, EXPLOSION_IMPACT);
    explosion.frame = 3;
    explosion.tick = 11;
    explosions.push_back(explosion);
    cExplosion explosionBack(0, 0, EXPLOSION_DEATH);
    explosionBack = explosions[0];
    EXPECT_EQ(explosionBack.x, 5);
    EXPECT_EQ(explosionBack.y, 6);
    EXPECT_EQ(explosionBack.frame, 3);
    EXPECT_EQ(explosionBack.tick, 11);
    EXPECT_EQ(explosionBack.kind, EXPLOSION_IMPACT);
    // Checked at compile time: widening the field stops the build instead of failing a test.
    static_assert(sizeof(explosion.kind) == 1, "the kind is one byte");
}

}  // namespace
