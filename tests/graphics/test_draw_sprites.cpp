/*
 * Checks what is drawn over the map: items, bullets, players, enemies with their signs, and
 * explosions. Each test places objects in world coordinates, sets the scroll and compares the
 * recorded draws, whose screen place is the world place minus the scroll. Drawing also advances
 * state kept in the objects, such as an item's bob, an enemy's animation tick and notice stamp, or
 * an explosion's frame. The number of draw calls and the fake clock are therefore inputs of these
 * tests as much as the positions are.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/graphics/test_draw_fixture.h"
#include "world/Bullet.h"
#include "world/Explosion.h"
#include "world/Item.h"

namespace drawtest {
namespace {

TEST_F(DrawTest, ItemsBobThroughTheirFirstDrawsThenCycleFromThreePixels) {
    SetScroll(0, 1920);
    std::vector<cItem> items = {cItem(ITEM_HEALTH, 100, 2000)};
    std::vector<int> offsets;
    // The 19 opening draws are followed by two rounds of 28, the second proving that the cycle
    // repeats.
    for (int i = 0; i < 19 + 28 + 28; i++) {
        layer.DrawItems(&items, &scene);
    }
    for (const FakeDraw& d : Draws()) {
        EXPECT_EQ(d.file, kItems);
        EXPECT_EQ(d.source.left, 64);  // column = item type
        EXPECT_EQ(d.source.right, 96);
        EXPECT_EQ(d.source.top, 0);
        EXPECT_EQ(d.source.bottom, 32);
        EXPECT_EQ(d.x, 100.0f);
        // World y 2000 less scroll 1920 is 80, so what remains is the bob offset alone.
        offsets.push_back(static_cast<int>(d.y) - 80);
    }
    const std::vector<int> first = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6};
    // The peak of 6 lasts one draw, then the offset jumps to 3, sinks to 0 and climbs again in
    // steps of three draws.
    const std::vector<int> cycle = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1,
                                    1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6};
    std::vector<int> expected = first;
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(offsets, expected);
}

// The view's edge belongs outside: a corner on it is not drawn and keeps its bob.
TEST_F(DrawTest, ItemsAndEnemiesOutsideTheViewStandStill) {
    SetScroll(320, 640);
    struct Place {
        int x;
        int y;
        bool drawn;
    };
    // The view spans x 320 to 960 and y 640 to 1120. The places at 320, 640, 960 and 1120 lie
    // exactly on an edge, while (321, 641) and (959, 1119) are the outermost ones still drawn.
    const std::vector<Place> places = {
        {320, 700, false},  {400, 640, false}, {300, 700, false}, {960, 700, false},
        {400, 1120, false}, {321, 641, true},  {959, 1119, true},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        std::vector<cItem> items = {cItem(ITEM_AMMO, p.x, p.y)};
        items[0].bobCounter = 4;
        cEnemy* enemy = AddEnemy(CHAR_GUNNER, p.x, p.y);
        enemy->moving = true;
        // Idle to chase is a noticing pair, so a drawn enemy gets stamped with the clock's 5000.
        // An enemy outside must keep its stamp of 0.
        enemy->prevEnemyState = ENEMY_IDLE;
        enemy->enemyState = ENEMY_CHASE;
        fake.SetTime(5000);
        fake.ClearCalls();
        layer.DrawItems(&items, &scene);
        // The fixture may hold the enemies of earlier places too; this list limits the draw to the
        // current one.
        std::vector<cCharacter*> one = {enemy};
        layer.DrawEnemies(&one, &scene);
        EXPECT_EQ(Draws().size(), p.drawn ? 3u : 0u);  // item, enemy, exclamation
        EXPECT_EQ(items[0].bobCounter, p.drawn ? 5 : 4);
        EXPECT_EQ(enemy->animTick, p.drawn ? 1 : 0);
        EXPECT_EQ(enemy->enemyTimeKnowYou, p.drawn ? 5000u : 0u);
    }
}

TEST_F(DrawTest, BulletsAreDrawnAtTheirFloatPlacesEvenOffScreen) {
    SetScroll(64, 1920);
    std::vector<cBullet> bullets = {cBullet(100, 2000, DIR_RIGHT, WEAPON_MACHINEGUN, CHAR_PLAYER_0),
                                    cBullet(0, 0, DIR_UP, WEAPON_PLAYER_1, CHAR_PLAYER_1)};
    // The fraction must survive the scroll: 100.75 - 64 = 36.75, where a whole number place would
    // give 36.
    bullets[0].x = 100.75f;
    layer.DrawBullets(&bullets, &scene);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].file, kBullets);
    EXPECT_EQ(Draws()[0].x, 36.75f);
    EXPECT_EQ(Draws()[0].y, 80.0f);
    EXPECT_EQ(Draws()[0].source.left, 60);
    EXPECT_EQ(Draws()[0].source.right, 80);
    // The second bullet lies at world (0, 0), left of and above the view, and is still drawn at
    // minus the scroll. Items and enemies are skipped in that position.
    EXPECT_EQ(Draws()[1].x, -64.0f);
    EXPECT_EQ(Draws()[1].y, -1920.0f);
    EXPECT_EQ(Draws()[1].source.left, 20);
}

TEST_F(DrawTest, OnlyCharacterOneWithItsSkillOnIsHalfTransparent) {
    SetScroll(0, 1920);
    struct Case {
        int type;
        bool skill;
        uint32_t color;
    };
    const std::vector<Case> cases = {{CHAR_PLAYER_0, false, kOpaque},
                                     {CHAR_PLAYER_0, true, kOpaque},
                                     {CHAR_PLAYER_1, false, kOpaque},
                                     {CHAR_PLAYER_1, true, 0x88FFFFFF}};
    // The four players stand on the same spot and go through one call, so draw i can be matched to
    // case i by list order alone.
    for (const Case& c : cases) {
        cPlayer* player = AddPlayer(c.type, 200, 2100);
        player->skillOn = c.skill;
    }
    // Off screen players are drawn all the same.
    AddPlayer(CHAR_PLAYER_0, 0, 0);
    layer.DrawPlayers(&players, &scene);
    ASSERT_EQ(Draws().size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Draws()[i].file, kCharacters);
        EXPECT_EQ(Draws()[i].color, cases[i].color);
        EXPECT_EQ(Draws()[i].x, 200.0f);
        EXPECT_EQ(Draws()[i].y, 180.0f);
        // A character type owns a block 96 px wide, and 32 selects the middle of its three cells.
        // Type 1 would thus start at 96 + 32 = 128.
        EXPECT_EQ(Draws()[i].source.left, cases[i].type * 96 + 32);
        // The skill moves the source down by four cells of 32 px: 96 without it, 96 + 128 = 224
        // with it. This happens for both characters, though only one of them turns transparent.
        EXPECT_EQ(Draws()[i].source.top, 96 + (cases[i].skill ? 128 : 0));  // facing up
    }
    EXPECT_EQ(Draws().back().y, -1920.0f);
}

// The offsets are taken from the enemy's place on screen, so an expected sign doesn't depend on
// where the enemy stands.
struct SignDraw {
    std::string file;  // empty: no sign
    int dx;
    int dy;
    int width;
};

// Works only for a list of one enemy, where draw 0 is the character and draw 1 its sign. With
// fewer than two draws the result has an empty file and zero numbers.
SignDraw SignAfterEnemy(const std::vector<FakeDraw>& draws, float ex, float ey) {
    if (draws.size() < 2) {
        return {};
    }
    const FakeDraw& s = draws[1];
    return {s.file, static_cast<int>(s.x - ex), static_cast<int>(s.y - ey),
            s.source.right - s.source.left};
}

// Every (previous, current) pair of states with a never-stamped enemy, well
// after the tick counter passed 750: the six noticing pairs stamp and show the
// exclamation; otherwise search shows the query and look-around its own sign.
TEST_F(DrawTest, EnemySignsFollowTheStatePairs) {
    SetScroll(0, 1920);
    const std::vector<int> states = {ENEMY_IDLE,   ENEMY_CHASE,       ENEMY_ATTACK,
                                     ENEMY_SEARCH, ENEMY_LOOK_AROUND, ENEMY_ROAM};
    const SignDraw exclamation = {kExclamation, 10, -20, 16};
    const SignDraw query = {kQuery, 10, -20, 16};
    const SignDraw wtf = {kWtf, 0, -20, 32};
    // At this time an unset stamp of 0 is 100000 ms old. With a clock below 750 it would count as
    // recent, and the exclamation would cover the signs under test.
    fake.SetTime(100000);
    for (int prev : states) {
        for (int state : states) {
            SCOPED_TRACE("prev " + std::to_string(prev) + " state " + std::to_string(state));
            // Drawing writes the stamp into the enemy, so each of the 36 pairs needs a fresh one.
            cEnemy enemy(CHAR_MACHINEGUNNER, 100, 2100, DIR_DOWN, 2);
            enemy.prevEnemyState = prev;
            enemy.enemyState = state;
            std::vector<cCharacter*> one = {&enemy};
            fake.ClearCalls();
            layer.DrawEnemies(&one, &scene);
            ASSERT_GE(Draws().size(), 1u);
            EXPECT_EQ(Draws()[0].file, kCharacters);
            EXPECT_EQ(Draws()[0].color, kOpaque);
            // Three previous states times two current ones give the six pairs. Roam to chase or
            // attack is not among them, so it leaves the stamp at 0 and shows no sign.
            const bool noticing =
                (prev == ENEMY_IDLE || prev == ENEMY_SEARCH || prev == ENEMY_LOOK_AROUND) &&
                (state == ENEMY_CHASE || state == ENEMY_ATTACK);
            EXPECT_EQ(enemy.enemyTimeKnowYou, noticing ? 100000u : 0u);
            const SignDraw expected = noticing                     ? exclamation
                                      : state == ENEMY_SEARCH      ? query
                                      : state == ENEMY_LOOK_AROUND ? wtf
                                                                   : SignDraw{};
            const SignDraw got = SignAfterEnemy(Draws(), 100.0f, 180.0f);
            EXPECT_EQ(got.file, expected.file);
            // Without a sign the offsets are only filler zeros, so they are compared just when one
            // is expected.
            if (!expected.file.empty()) {
                EXPECT_EQ(got.dx, expected.dx);
                EXPECT_EQ(got.dy, expected.dy);
                EXPECT_EQ(got.width, expected.width);
            }
            EXPECT_EQ(Draws().size(), expected.file.empty() ? 1u : 2u);
        }
    }
}

// Which sign an enemy stamped at `stamp` shows at `now`, while it searches.
std::string SignAt(cGraphicsLayer* layer, cFakePlatform* fake, cScene* scene, uint32_t stamp,
                   uint32_t now) {
    cEnemy enemy(CHAR_GUNNER, 100, 2100, DIR_DOWN, 2);
    // Chase to search is not a noticing pair, so the draw leaves the given stamp alone. What shows
    // then depends on the stamp and the clock: the exclamation while it lasts, the query
    // afterwards.
    enemy.prevEnemyState = ENEMY_CHASE;
    enemy.enemyState = ENEMY_SEARCH;
    enemy.enemyTimeKnowYou = stamp;
    std::vector<cCharacter*> one = {&enemy};
    fake->SetTime(now);
    fake->ClearCalls();
    layer->DrawEnemies(&one, scene);
    return fake->Draws().size() > 1 ? fake->Draws()[1].file : std::string();
}

TEST_F(DrawTest, TheExclamationShowsFor750MsAcrossTheCounterWrap) {
    SetScroll(0, 1920);
    struct Case {
        uint32_t stamp;
        uint32_t now;
        const char* sign;
    };
    // The time is up exactly at stamp + 750: with a stamp of 1000 the exclamation still shows at
    // 1749 and has gone at 1750.
    const std::vector<Case> cases = {
        {1000, 1000, kExclamation},
        {1000, 1749, kExclamation},  // wins over the query sign
        {1000, 1750, kQuery},
        {0, 749, kExclamation},  // never stamped, early in the run
        {0, 750, kQuery},
        // 0xFFFFFF00 + 750 wraps to 494.
        {0xFFFFFF00u, 0xFFFFFF10u, kQuery},
        {0xFFFFFF00u, 5, kExclamation},
        {0xFFFFFF00u, 493, kExclamation},
        {0xFFFFFF00u, 494, kQuery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stamp) + " at " + std::to_string(c.now));
        EXPECT_EQ(SignAt(&layer, &fake, &scene, c.stamp, c.now), c.sign);
    }
}

TEST_F(DrawTest, AnEnemyNoticingOffScreenShowsNoExclamationLater) {
    SetScroll(0, 1920);
    cEnemy* enemy = AddEnemy(CHAR_GUNNER, 700, 2100);  // right of the view
    enemy->prevEnemyState = ENEMY_IDLE;
    enemy->enemyState = ENEMY_CHASE;
    fake.SetTime(10000);
    layer.DrawEnemies(&enemies, &scene);
    EXPECT_TRUE(Draws().empty());
    // The next update steps chase to chase; the enemy walks into view.
    enemy->prevEnemyState = ENEMY_CHASE;
    enemy->x = 600;
    // Only 100 ms have passed. Had the unseen draw stamped the enemy at 10000, the exclamation
    // would still show now.
    fake.SetTime(10100);
    layer.DrawEnemies(&enemies, &scene);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].file, kCharacters);
}

TEST_F(DrawTest, EachEnemySignFollowsItsOwnEnemy) {
    SetScroll(0, 1920);
    cEnemy* a = AddEnemy(CHAR_GUNNER, 100, 2100);
    cEnemy* b = AddEnemy(CHAR_BOSS, 110, 2100);
    a->enemyState = ENEMY_LOOK_AROUND;
    b->enemyState = ENEMY_ROAM;  // the boss never shows a sign
    fake.SetTime(5000);
    layer.DrawEnemies(&enemies, &scene);
    // The expected order is first enemy, its sign, second enemy. Drawing the signs in a pass of
    // their own would put the sign last and fail here.
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].file, kCharacters);
    EXPECT_EQ(Draws()[0].source.left, CHAR_GUNNER * 96 + 32);
    EXPECT_EQ(Draws()[1].file, kWtf);
    EXPECT_EQ(Draws()[2].file, kCharacters);
    EXPECT_EQ(Draws()[2].source.left, CHAR_BOSS * 96 + 32);
}

TEST_F(DrawTest, ExplosionsShowEachOfTheirSevenFramesThenStopButStay) {
    SetScroll(0, 1920);
    struct Case {
        ExplosionKind kind;
        int drawsPerFrame;
    };
    for (const Case& c : {Case{EXPLOSION_DEATH, 9}, Case{EXPLOSION_IMPACT, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<cExplosion> explosions = {cExplosion(50, 1950, c.kind)};
        fake.ClearCalls();
        // Seven frames need 63 draws for a death and 21 for an impact; the five extra calls must
        // add nothing.
        for (int i = 0; i < 7 * c.drawsPerFrame + 5; i++) {
            layer.DrawExplosions(&explosions, &scene);
        }
        ASSERT_EQ(Draws().size(), static_cast<size_t>(7 * c.drawsPerFrame));
        for (size_t i = 0; i < Draws().size(); i++) {
            const FakeDraw& d = Draws()[i];
            // For a death, draws 0 to 8 show the cell at 0, draw 9 moves on to 32, and the last
            // one, draw 62, shows the cell at 192.
            ASSERT_EQ(d.source.left, 32 * static_cast<int>(i / c.drawsPerFrame)) << i;
            ASSERT_EQ(d.source.top, 32 * c.kind);
            ASSERT_EQ(d.x, 50.0f);
            ASSERT_EQ(d.y, 30.0f);
        }
        // The finished explosion keeps its place in the list: drawing doesn't erase it.
        EXPECT_EQ(explosions.size(), 1u);
        EXPECT_TRUE(explosions[0].IsFinished());
    }
}

}  // namespace
}  // namespace drawtest
