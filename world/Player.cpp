/*
 * Runs a player's picture, firing cadence, steps and skill energy. Fire and NoFire share
 * fireCounter and are meant to alternate with the fire key, one call per update. The skill links
 * them to the energy step: a hidden player's shot empties the energy, and the next
 * UpdateSkillEnergy switches the skill off.
 */
#include "world/Player.h"

#include <cstdint>

#include "core/Types.h"
#include "platform/TickCounter.h"
#include "world/Scene.h"

namespace {

// Draws per walk frame: walking, and lying dead but not moving.
constexpr int WALK_PACE = 5;
constexpr int DEAD_PACE = 25;

}  // namespace

cPlayer::cPlayer(int type, int x, int y)
    : energy(3000),
      maxEnergy(3000),
      skillOn(false),
      lastTick(GetTickCount()),
      skillUpgraded(false),
      dead(false) {
    this->type = type;
    this->x = x;
    this->y = y;
    health = 100;
    speed = 2;
    fireDelay = 20;
    direction = DIR_UP;
    weapon = type == CHAR_PLAYER_0 ? WEAPON_PLAYER_0 : WEAPON_PLAYER_1;
}

cPlayer::~cPlayer() = default;

void cPlayer::GetFrame(Rect* source, int* screenX, int* screenY, cScene* scene) {
    // The skill rows repeat the four facings 128 pixels lower, so a row at 32 becomes 160; death
    // has one row for every facing and overrides both.
    int top = FacingRowTop(direction) + (skillOn ? SHEET_SKILL_ROWS : 0);
    if (dead) {
        top = SHEET_DEAD_ROW;
    }
    SheetCell(top, source, screenX, screenY, scene);

    if (gameState == STATE_WIN) {
        return;
    }
    if (moving) {
        StepWalk(WALK_PACE);
    } else if (dead) {
        StepWalk(DEAD_PACE);
    } else {
        RestWalk();
    }
}

// Firing sets the counter to 1. With a delay of 20 the next 19 calls bring it to 20 and back to 0,
// so the 20th fires again.
void cPlayer::Fire(std::vector<cBullet>* bullets, bool* shot) {
    if (fireCounter == 0) {
        bullets->push_back(cBullet(x + 6, y + 6, direction, weapon, type));
        fireCounter = 1;
        *shot = true;
        justFired = true;
        // A shot gives the hidden character away: the energy step turns the skill off.
        if (type == CHAR_PLAYER_1 && skillOn) {
            energy = 0;
        }
        return;
    }
    fireCounter += 1;
    *shot = false;
    justFired = false;
    if (fireCounter == fireDelay) {
        fireCounter = 0;
    }
}

void cPlayer::NoFire() {
    fireCounter = 0;
    justFired = false;
}

void cPlayer::ToggleSkill() {
    skillOn = !skillOn;
}

void cPlayer::UpdateSkillEnergy() {
    const uint32_t now = GetTickCount();
    // Unsigned subtraction survives the counter's wrap; 64 bits hold any gap.
    const int64_t elapsed = static_cast<uint32_t>(now - lastTick);
    // With 10 ms left and 16 elapsed, the energy stops at 0 and the skill goes off; refilling
    // stops at maxEnergy.
    if (skillOn) {
        const int64_t left = energy - elapsed;
        if (left <= 0) {
            energy = 0;
            ToggleSkill();
        } else {
            energy = static_cast<int>(left);
        }
    } else if (energy < maxEnergy) {
        const int64_t filled = energy + elapsed;
        energy = filled >= maxEnergy ? maxEnergy : static_cast<int>(filled);
    }
    // Stamped even when the energy is full; otherwise the idle time would be drained in one go
    // once the skill is switched on.
    lastTick = now;
}

// With speed 2, a dx of -1 moves two pixels left.
void cPlayer::Move(int direction, int dx, int dy) {
    SetDirection(direction);
    x += dx * speed;
    y += dy * speed;
}

void cPlayer::SetEnergy(int energy) {
    this->energy = energy;
}

void cPlayer::GetEnergy(int* energy) const {
    *energy = this->energy;
}

void cPlayer::SetMaxEnergy(int maxEnergy) {
    this->maxEnergy = maxEnergy;
}

void cPlayer::GetMaxEnergy(int* maxEnergy) const {
    *maxEnergy = this->maxEnergy;
}

void cPlayer::SetDead(bool dead) {
    this->dead = dead;
}

bool cPlayer::IsDead() const {
    return dead;
}

bool cPlayer::IsSkillOn() const {
    return skillOn;
}

void cPlayer::SetSkillUpgraded(bool upgraded) {
    skillUpgraded = upgraded;
}

bool cPlayer::IsSkillUpgraded() const {
    return skillUpgraded;
}

void cPlayer::SetSpeed(int speed) {
    this->speed = speed;
}
