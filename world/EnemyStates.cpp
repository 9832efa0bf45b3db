// The enemies' state machines: the gunners' and machinegunners' five states,
// the boss's four, and the actions of each state.

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"

namespace {

constexpr int NEAR_RANGE = 100;    // nearer than this is near
constexpr int FAR_RANGE = 415;     // mid-range lies strictly between the two
constexpr int NOTICE_RANGE = 475;  // the boss notices nearer than this
constexpr int WEAK_HEALTH = 100;   // a roaming boss engages only at or below this
constexpr int LOOK_DURATION = 60;  // updates of looking around
constexpr int LOOK_TURN = 20;      // a turn about every this many updates
constexpr int REPLAN_INTERVAL = 8;

// The boss roams the top-left tiles of the map.
constexpr int ARENA_COLUMNS = 19;
constexpr int ARENA_ROWS = 14;
// Bounds the search for a free arena tile on a map that has none.
constexpr int MAX_DESTINATION_DRAWS = 10000;

// Terms of the transition rules.
enum Term {
    NEAR = 1 << 0,
    MID = 1 << 1,
    NOTICED = 1 << 2,
    ALIGNED = 1 << 3,
    DEAD = 1 << 4,
    ALIVE = 1 << 5,
    HIDDEN = 1 << 6,
    VISIBLE = 1 << 7,
    STOPPED = 1 << 8,
    LOOKED = 1 << 9,  // lookCounter has reached its end
    WEAK = 1 << 10,
};

// A rule: in `state`, when every term of `terms` holds, go to `next`.
struct Rule {
    int state;
    int terms;
    int next;
};

// The gunners and machinegunners; within a state the first rule that holds wins.
constexpr Rule RULES[] = {
    {ENEMY_IDLE, MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_IDLE, NEAR | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_CHASE, ALIVE | HIDDEN, ENEMY_SEARCH},
    {ENEMY_CHASE, NEAR | ALIVE | ALIGNED | VISIBLE, ENEMY_ATTACK},
    {ENEMY_CHASE, DEAD | ALIGNED, ENEMY_IDLE},
    {ENEMY_ATTACK, DEAD, ENEMY_IDLE},
    {ENEMY_ATTACK, ALIVE | HIDDEN, ENEMY_SEARCH},
    {ENEMY_ATTACK, MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_SEARCH, NEAR | ALIVE | ALIGNED | VISIBLE, ENEMY_ATTACK},
    {ENEMY_SEARCH, MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_SEARCH, STOPPED, ENEMY_LOOK_AROUND},
    {ENEMY_LOOK_AROUND, NEAR | ALIVE | VISIBLE, ENEMY_ATTACK},
    {ENEMY_LOOK_AROUND, MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_LOOK_AROUND, LOOKED, ENEMY_IDLE},
};

constexpr Rule BOSS_RULES[] = {
    {ENEMY_IDLE, NOTICED | ALIVE | VISIBLE, ENEMY_ROAM},
    {ENEMY_CHASE, ALIVE | HIDDEN, ENEMY_ROAM},
    {ENEMY_CHASE, NEAR | ALIVE | ALIGNED | VISIBLE, ENEMY_ATTACK},
    {ENEMY_CHASE, DEAD | ALIGNED, ENEMY_ROAM},
    {ENEMY_ATTACK, DEAD, ENEMY_ROAM},
    {ENEMY_ATTACK, ALIVE | HIDDEN, ENEMY_ROAM},
    {ENEMY_ATTACK, MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_ROAM, WEAK | MID | ALIVE | VISIBLE, ENEMY_CHASE},
    {ENEMY_ROAM, WEAK | NEAR | ALIGNED | ALIVE | VISIBLE, ENEMY_ATTACK},
};

template <size_t N>
int NextState(const Rule (&rules)[N], int state, int terms) {
    for (const Rule& rule : rules) {
        if (rule.state == state && (rule.terms & terms) == rule.terms) {
            return rule.next;
        }
    }
    return state;
}

int Distance(int x0, int y0, int x1, int y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

void cEnemy::Think(std::vector<cCharacter*> players, std::vector<cBullet>* bullets, int* walkMap,
                   bool* fired) {
    *fired = false;
    auto turn = [&](cPlayer* player) {
        if (type == CHAR_BOSS) {
            UpdateBossState(player, walkMap);
            DoBossState(player, bullets, walkMap, fired);
        } else {
            UpdateState(player, walkMap);
            DoState(player, bullets, walkMap, fired);
        }
    };
    // An engaged enemy minds its target only, however near another player is.
    if (target != nullptr) {
        turn(target);
        return;
    }
    for (cCharacter* character : players) {
        turn(static_cast<cPlayer*>(character));
        if (target != nullptr) {
            return;
        }
    }
}

int cEnemy::Terms(cPlayer* player, int* walkMap) {
    int px = 0;
    int py = 0;
    int playerType = 0;
    player->GetPosition(&px, &py);
    player->GetType(&playerType);

    const int distance = Distance(x, y, px, py);
    const bool hidden = playerType == CHAR_PLAYER_1 && player->IsSkillOn();
    int terms = 0;
    terms |= distance < NEAR_RANGE ? NEAR : 0;
    terms |= NEAR_RANGE < distance && distance < FAR_RANGE ? MID : 0;
    terms |= distance < NOTICE_RANGE ? NOTICED : 0;
    terms |= x % TILE_SIZE == 0 && y % TILE_SIZE == 0 ? ALIGNED : 0;
    terms |= player->IsDead() ? DEAD : ALIVE;
    terms |= hidden ? HIDDEN : 0;
    terms |= !hidden && CanSee(px, py, walkMap) ? VISIBLE : 0;
    terms |= path.IsStopped() ? STOPPED : 0;
    terms |= lookCounter == LOOK_DURATION ? LOOKED : 0;
    terms |= health <= WEAK_HEALTH ? WEAK : 0;
    return terms;
}

void cEnemy::UpdateState(cPlayer* player, int* walkMap) {
    prevEnemyState = enemyState;
    if (enemyState == ENEMY_SEARCH && wasHit) {
        // A wound gives the searcher a fresh bearing on its target.
        int px = 0;
        int py = 0;
        player->GetPosition(&px, &py);
        enemyState = ENEMY_CHASE;
        wasHit = false;
        FindPathTo(walkMap, px / TILE_SIZE, py / TILE_SIZE);
    }
    enemyState = NextState(RULES, enemyState, Terms(player, walkMap));
}

void cEnemy::UpdateBossState(cPlayer* player, int* walkMap) {
    prevEnemyState = enemyState;
    enemyState = NextState(BOSS_RULES, enemyState, Terms(player, walkMap));
}

void cEnemy::DoState(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap, bool* fired) {
    *fired = false;
    switch (enemyState) {
        case ENEMY_IDLE:
            fireCounter = 0;  // the first shot after noticing leaves at once
            target = nullptr;
            targetX = -1;
            targetY = -1;
            lookCounter = 0;
            moving = false;
            path.Stop();
            break;
        case ENEMY_CHASE:
            Chase(player, bullets, walkMap, fired, false);
            break;
        case ENEMY_ATTACK:
            Attack(player, bullets, fired);
            break;
        case ENEMY_SEARCH:
            // Walks on to where it last saw the target.
            Replan(walkMap);
            FollowPath();
            break;
        case ENEMY_LOOK_AROUND:
            if (lookCounter % LOOK_TURN == 0) {
                FaceTowards(-1, -1);
            }
            lookCounter += 1;
            break;
        default:
            break;
    }
}

void cEnemy::DoBossState(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap,
                         bool* fired) {
    *fired = false;
    switch (enemyState) {
        case ENEMY_CHASE:
            Chase(player, bullets, walkMap, fired, true);
            break;
        case ENEMY_ATTACK:
            Attack(player, bullets, fired);
            break;
        case ENEMY_ROAM:
            target = nullptr;
            targetX = -1;
            targetY = -1;
            if (bossToggle) {
                bossToggle = false;
                PickRandomDestination(walkMap);
                FollowPath();
            } else if (!path.IsStopped()) {
                FollowPath();
            } else {
                RingBurst(bullets);
                *fired = true;
                bossToggle = true;
            }
            break;
        default:  // an idle boss stands
            break;
    }
}

void cEnemy::PickRandomDestination(int* walkMap) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int draw = 0; draw < MAX_DESTINATION_DRAWS; ++draw) {
        const int column = std::rand() % ARENA_COLUMNS;
        const int row = std::rand() % ARENA_ROWS;
        if (walkMap[row * MAP_COLUMNS + column] == WALK_FREE && (column != tileX || row != tileY)) {
            FindPathTo(walkMap, column, row);
            return;
        }
    }
    // No free tile: no destination, so the boss bursts where it stands.
}

void cEnemy::Replan(int* walkMap) {
    if (repathCounter == REPLAN_INTERVAL) {
        FindPathTo(walkMap, targetX / TILE_SIZE, targetY / TILE_SIZE);
        repathCounter = 1;
    } else {
        repathCounter += 1;
    }
}

void cEnemy::Chase(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap, bool* fired,
                   bool anyRange) {
    int px = 0;
    int py = 0;
    player->GetPosition(&px, &py);
    lookCounter = 0;
    target = player;
    targetX = px;
    targetY = py;
    Replan(walkMap);
    FollowPath();
    if (anyRange || Distance(x, y, px, py) < FAR_RANGE) {
        Shoot(bullets, px - x, py - y, fired);
    }
}

void cEnemy::Attack(cPlayer* player, std::vector<cBullet>* bullets, bool* fired) {
    player->GetPosition(&targetX, &targetY);
    lookCounter = 0;
    target = player;
    moving = false;
    FaceTile(tileX, tileY, targetX / TILE_SIZE, targetY / TILE_SIZE);
    path.Stop();
    Shoot(bullets, targetX - x, targetY - y, fired);
}
