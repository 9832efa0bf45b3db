/*
 * Carries out what an enemy does: starting stats, sight, facing, walking along a route and
 * shooting. The state machine in Think decides when: its rules ask CanSee, and its actions then
 * call FindPathTo, FollowPath, FaceTile and Shoot. Position, tile and facing are handed to the
 * route by address, so walking and steering share the same fields. The fire counter and the walk
 * animation count calls, not time, so extra calls to Shoot or GetFrame speed them up.
 */
#include "world/Enemy.h"

#include <cmath>
#include <cstdlib>

#include "core/Types.h"
#include "platform/TickCounter.h"
#include "world/Scene.h"

namespace {

constexpr int WALK_PACE = 5;  // draws per walk frame

// The map in pixels: a sight ray ends at its edges.
constexpr float MAP_WIDTH = MAP_COLUMNS * TILE_SIZE;
constexpr float MAP_HEIGHT = MAP_ROWS * TILE_SIZE;

// The offset runs from the enemy to the player, with y growing downwards. A straight facing takes
// a half plane with its edge, so (0, 0) passes. Facing up-right, (40, 30) is seen because it lies
// nearer the horizontal than the diagonal, while (30, 40) is not.
bool InFieldOfView(int direction, float dx, float dy) {
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    // A diagonal facing sees its quadrant and the nearer half of each
    // neighbouring one, every edge excluded.
    switch (direction) {
        case DIR_UP:
            return dy <= 0;
        case DIR_DOWN:
            return dy >= 0;
        case DIR_RIGHT:
            return dx >= 0;
        case DIR_LEFT:
            return dx <= 0;
        case DIR_UP_RIGHT:
            return (dx > 0 && dy < 0) || (dx > 0 && dy > 0 && ay < ax) ||
                   (dx < 0 && dy < 0 && ay > ax);
        case DIR_UP_LEFT:
            return (dx < 0 && dy < 0) || (dx > 0 && dy < 0 && ay > ax) ||
                   (dx < 0 && dy > 0 && ay < ax);
        case DIR_DOWN_RIGHT:
            return (dx > 0 && dy > 0) || (dx > 0 && dy < 0 && ay < ax) ||
                   (dx < 0 && dy > 0 && ay > ax);
        case DIR_DOWN_LEFT:
            return (dx < 0 && dy > 0) || (dx < 0 && dy < 0 && ay < ax) ||
                   (dx > 0 && dy > 0 && ay > ax);
        default:
            return false;
    }
}

int Opposite(int direction) {
    switch (direction) {
        case DIR_UP:
            return DIR_DOWN;
        case DIR_DOWN:
            return DIR_UP;
        case DIR_RIGHT:
            return DIR_LEFT;
        case DIR_LEFT:
            return DIR_RIGHT;
        case DIR_UP_RIGHT:
            return DIR_DOWN_LEFT;
        case DIR_DOWN_LEFT:
            return DIR_UP_RIGHT;
        case DIR_UP_LEFT:
            return DIR_DOWN_RIGHT;
        case DIR_DOWN_RIGHT:
            return DIR_UP_LEFT;
        default:
            return direction;
    }
}

}  // namespace

// repathCounter starts at the re-plan interval, so the first Replan plans a route at once instead
// of counting up to it. bossToggle starts true for the boss, so its first roaming update picks a
// destination before any ring burst.
cEnemy::cEnemy(int type, int x, int y, int direction, int difficulty)
    : tileX(x / TILE_SIZE),
      tileY(y / TILE_SIZE),
      target(nullptr),
      targetX(-1),
      targetY(-1),
      repathCounter(8),
      prevEnemyState(ENEMY_IDLE),
      enemyState(ENEMY_IDLE),
      lookCounter(0),
      bossToggle(type == CHAR_BOSS),
      enemyTimeKnowYou(0),
      wasHit(false) {
    this->type = type;
    this->x = x;
    this->y = y;
    this->direction = direction;
    woundedOnce = false;
    // Only health scales with difficulty: a boss at difficulty 2 starts with 500.
    switch (type) {
        case CHAR_BOSS:
            weapon = WEAPON_MACHINEGUN;
            health = 250 * difficulty;
            speed = 2;
            fireDelay = 20;
            break;
        case CHAR_MACHINEGUNNER:
            weapon = WEAPON_MACHINEGUN;
            health = 75 * difficulty;
            speed = 1;
            fireDelay = 80;
            break;
        default:  // CHAR_GUNNER
            weapon = WEAPON_ENEMY;
            health = 50 * difficulty;
            speed = 1;
            fireDelay = 80;
            break;
    }
}

cEnemy::~cEnemy() = default;

void cEnemy::GetFrame(Rect* source, int* screenX, int* screenY, cScene* scene) {
    SheetCell(FacingRowTop(direction), source, screenX, screenY, scene);
    if (gameState == STATE_LOSE) {
        return;
    }
    if (moving) {
        StepWalk(WALK_PACE);
    } else {
        RestWalk();
    }
}

// Writes fired only when a bullet leaves, so the caller must clear it first, as DoState and
// DoBossState do.
void cEnemy::Shoot(std::vector<cBullet>* bullets, int dx, int dy, bool* fired) {
    // Count 0 fires at once, which is how the idle state readies the first shot. A shot restarts
    // the count at 1, so with a delay of 80 the next 79 calls only count and the 80th fires.
    // Testing for a multiple still works if fireDelay shrinks midway: halved to 40 at count 60,
    // the next shot comes at 80.
    if (fireCounter % fireDelay != 0) {
        fireCounter += 1;
        return;
    }
    // Standing on the target gives no aim: the shot then flies the way we face.
    bullets->push_back(cBullet::Aimed(x + 6, y + 6, dx, dy, weapon, type, direction));
    fireCounter = 1;
    *fired = true;
}

bool cEnemy::CanSee(int px, int py, int* walkMap) {
    const float dx = static_cast<float>(px - x);
    const float dy = static_cast<float>(py - y);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!InFieldOfView(direction, dx, dy)) {
        return false;
    }
    int column = x / TILE_SIZE;
    int row = y / TILE_SIZE;
    const int goalColumn = px / TILE_SIZE;
    const int goalRow = py / TILE_SIZE;
    // Must precede the divisions by len: equal positions share a tile and would divide by zero.
    if (column == goalColumn && row == goalRow) {
        return true;  // len may be 0 here
    }

    // Scales the offset to 16 pixels whatever the distance. From x = 64 to x = 160 on one row, len
    // is 96 and six steps reach column 5.
    const float stepX = (dx / len) * 16.0f;
    const float stepY = (dy / len) * 16.0f;
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    // Each step moves 16 pixels in a fixed direction, so the ray leaves the
    // map after a few hundred steps at most.
    while (column != goalColumn || row != goalRow) {
        fx = fx + stepX;
        fy = fy + stepY;
        // Must come before the casts, which truncate towards zero: -0.5 would pass as column 0,
        // and a point past the far edge would index outside the map.
        if (fx < 0 || fy < 0 || fx >= MAP_WIDTH || fy >= MAP_HEIGHT) {
            return false;
        }
        column = static_cast<int>(fx / TILE_SIZE);
        row = static_cast<int>(fy / TILE_SIZE);
        const int cell = walkMap[row * MAP_COLUMNS + column];
        // Occupied cells let the ray through. The goal tile is tested like the rest, but the
        // enemy's own starting cell is not.
        if (cell != WALK_FREE && cell != WALK_OCCUPIED) {
            return false;
        }
    }
    return true;
}

void cEnemy::FaceTowards(int dx, int dy) {
    if (dx == -1 && dy == -1) {
        direction = Opposite(direction);
        return;
    }
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // On a tie such as (40, 40) neither branch runs and the facing stays.
    if (ay > ax) {
        direction = dy < 0 ? DIR_UP : DIR_DOWN;
    } else if (ax > ay) {
        direction = dx < 0 ? DIR_LEFT : DIR_RIGHT;
    }
}

void cEnemy::FaceTile(int fromX, int fromY, int toX, int toY) {
    // The route follower's rule for a step serves for any tile delta.
    cPath::DirectionOfStep(toX - fromX, toY - fromY, &direction);
}

void cEnemy::FindPathTo(int* walkMap, int column, int row) {
    if (path.IsStopped()) {
        path.FindPath(walkMap, x / TILE_SIZE, y / TILE_SIZE, column, row, &direction);
    } else {
        path.SetPendingTarget(walkMap, column, row);
    }
}

// Stopping on arrival is what the state machines wait for: a searching enemy then looks around,
// and a roaming boss fires its ring burst.
void cEnemy::FollowPath() {
    if (path.IsStopped()) {
        moving = false;
        return;
    }
    const int result = path.Move(speed, &x, &y, &tileX, &tileY, &direction);
    moving = true;
    if (result == cPath::kArrived) {
        path.Stop();
        moving = false;
    }
}

// Bypasses fireCounter and fireDelay; the roaming state paces the bursts by firing one after a
// route has ended.
void cEnemy::RingBurst(std::vector<cBullet>* bullets) {
    static const int aims[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                   {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& aim : aims) {
        bullets->push_back(cBullet::Aimed(x + 6, y + 6, aim[0], aim[1], weapon, type));
    }
}

bool cEnemy::HasTarget() const {
    return target != nullptr;
}

void cEnemy::GetState(int* state) const {
    *state = enemyState;
}

// The state at the start of the latest update; differing from GetState, it shows that the update
// changed state.
void cEnemy::GetPrevState(int* state) const {
    *state = prevEnemyState;
}

void cEnemy::StampTimeKnowYou() {
    enemyTimeKnowYou = GetTickCount();
}

void cEnemy::GetTimeKnowYou(uint32_t* t) const {
    *t = enemyTimeKnowYou;
}

// UpdateState reads and clears this only while searching, turning the search into a chase; the
// boss's update ignores it.
void cEnemy::SetWasHit(bool value) {
    wasHit = value;
}
