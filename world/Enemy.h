#pragma once

#include <cstdint>
#include <vector>

#include "pathfinding/Path.h"
#include "world/Character.h"

class cPlayer;

// A gunner, a machinegunner or the boss: sight, movement along routes,
// aimed shots, and a state machine run once per play update.
class cEnemy : public cCharacter {
public:
    cEnemy(int type, int x, int y, int direction, int difficulty);
    ~cEnemy() override;

    // Frozen on the lose screen.
    void GetFrame(Rect* source, int* screenX, int* screenY, cScene* scene) override;
    // Fires an aimed bullet when the counter reaches a multiple of fireDelay;
    // (dx, dy) is the offset to the player's top-left corner.
    virtual void Shoot(std::vector<cBullet>* bullets, int dx, int dy, bool* fired);

    // Field of view by facing, then a ray in half-tile steps over the walk
    // layer, from our top-left corner to the player's.
    bool CanSee(int px, int py, int* walkMap);
    // Faces the dominant axis of the offset; (-1, -1) turns about.
    void FaceTowards(int dx, int dy);
    // Faces along a straight or exactly diagonal tile delta.
    void FaceTile(int fromX, int fromY, int toX, int toY);
    // Plans a route from our tile, or hands a running route a new goal.
    void FindPathTo(int* walkMap, int column, int row);
    void FollowPath();
    // Eight bullets, the four axes and the four diagonals.
    void RingBurst(std::vector<cBullet>* bullets);

    // One update: state, action, route and shots against the target, or
    // against each player in turn while there is none.
    void Think(std::vector<cCharacter*> players, std::vector<cBullet>* bullets, int* walkMap,
               bool* fired);
    void UpdateState(cPlayer* player, int* walkMap);
    void DoState(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap, bool* fired);
    void UpdateBossState(cPlayer* player, int* walkMap);
    void DoBossState(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap, bool* fired);
    // A free tile of the boss arena other than our own, as a route's goal.
    void PickRandomDestination(int* walkMap);

    bool HasTarget() const;
    void GetState(int* state) const;
    void GetPrevState(int* state) const;
    void StampTimeKnowYou();
    void GetTimeKnowYou(uint32_t* t) const;
    void SetWasHit(bool value);

    int tileX;  // updated at each tile corner reached
    int tileY;
    cPlayer* target;  // not owned; null for none
    int targetX;      // last known position of the target; -1 for none
    int targetY;
    cPath path;
    int repathCounter;  // counts updates between re-plans; never reset
    int prevEnemyState;
    int enemyState;
    int lookCounter;
    bool bossToggle;  // the roaming boss picks a new destination next
    uint32_t enemyTimeKnowYou;
    bool wasHit;

private:
    // The terms of the transition rules for this player, as a set of flags.
    int Terms(cPlayer* player, int* walkMap);
    // The re-plan step of chase and search.
    void Replan(int* walkMap);
    // The chase and attack actions both machines share.
    void Chase(cPlayer* player, std::vector<cBullet>* bullets, int* walkMap, bool* fired,
               bool anyRange);
    void Attack(cPlayer* player, std::vector<cBullet>* bullets, bool* fired);
};
