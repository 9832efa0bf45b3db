/*
 * Holds what players and enemies share: position, health, ammunition, bullet hits and the walking
 * animation. IsHit finds the overlap with Collides, picks the damage by who shot whom, and then
 * casts itself to cPlayer or cEnemy by the type field, so that field must match the real class.
 * StepWalk and RestWalk choose the animation frame that SheetCell uses to find the picture.
 */
#include "world/Character.h"

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

constexpr int WEAPON_COUNT = 4;

// Damage by the bullet's weapon; a side never hurts its own.
constexpr int PLAYER_DAMAGE[WEAPON_COUNT] = {0, 0, 10, 20};
constexpr int SHIELDED_PLAYER_DAMAGE[WEAPON_COUNT] = {0, 0, 5, 10};
constexpr int ENEMY_DAMAGE[WEAPON_COUNT] = {25, 15, 0, 50};

// A weapon outside the table does no damage, but IsHit still reports the hit.
int Damage(const int* table, int weapon) {
    return weapon >= 0 && weapon < WEAPON_COUNT ? table[weapon] : 0;
}

bool IsPlayerType(int type) {
    return type == CHAR_PLAYER_0 || type == CHAR_PLAYER_1;
}

bool IsEnemyType(int type) {
    return type == CHAR_GUNNER || type == CHAR_MACHINEGUNNER || type == CHAR_BOSS;
}

}  // namespace

cCharacter::cCharacter()
    : type(0),
      health(0),
      weapon(0),
      ammo(-1),
      speed(0),
      x(0),
      y(0),
      direction(DIR_UP),
      moving(false),
      animFrame(1),
      animBackwards(false),
      animTick(0),
      fireDelay(0),
      fireCounter(1),
      justFired(false),
      woundedOnce(false) {}

cCharacter::~cCharacter() = default;

void cCharacter::GetType(int* type) const {
    *type = this->type;
}

void cCharacter::SetPosition(int x, int y) {
    this->x = x;
    this->y = y;
}

void cCharacter::GetPosition(int* x, int* y) const {
    *x = this->x;
    *y = this->y;
}

void cCharacter::GetHealth(int* health) const {
    *health = this->health;
}

void cCharacter::SetMoving(bool moving) {
    this->moving = moving;
}

bool cCharacter::HasFired() const {
    return justFired;
}

void cCharacter::SetDirection(int direction) {
    this->direction = direction;
}

void cCharacter::GetSpeed(int* speed) const {
    *speed = this->speed;
}

void cCharacter::GetWeapon(int* weapon) const {
    *weapon = this->weapon;
}

void cCharacter::SetWeapon(int weapon) {
    this->weapon = weapon;
}

void cCharacter::GetAmmo(int* ammo) const {
    *ammo = this->ammo;
}

void cCharacter::SetAmmo(int ammo) {
    this->ammo = ammo;
}

// Takes the tile under the middle of the 32-pixel box: x = 136 gives 152 / 32 = column 4.
void cCharacter::GetTile(int* column, int* row) const {
    *column = (x + 16) / TILE_SIZE;
    *row = (y + 16) / TILE_SIZE;
}

void cCharacter::AddHealth(int n) {
    health += n;
    if (health > 100) {
        health = 100;
    }
}

// Tests only the top-left corner, and strictly: a character exactly at the scroll position counts
// as off screen.
bool cCharacter::IsOnScreen(int scrollX, int scrollY) const {
    return scrollX < x && x < scrollX + 640 && scrollY < y && y < scrollY + 480;
}

// The last round takes ammo from 1 to 0 and keeps the weapon; the next call reaches -1 and
// switches. Calls below that only count further down.
void cCharacter::DecAmmo() {
    ammo -= 1;
    if (ammo == -1) {
        SetWeapon(WEAPON_PLAYER_0);
    }
}

// Looks for a corner of the square strictly inside the 32-pixel box, so touching edges do not
// count. This is enough for sizes under 32; a larger square could cover the box with every corner
// outside.
bool cCharacter::Collides(int bx, int by, int size) const {
    const int points[4][2] = {{bx, by}, {bx + size, by}, {bx, by + size}, {bx + size, by + size}};
    for (const auto& p : points) {
        if (x < p[0] && p[0] < x + 32 && y < p[1] && p[1] < y + 32) {
            return true;
        }
    }
    return false;
}

bool cCharacter::IsHit(cBullet bullet, int* impactX, int* impactY, bool* killed) {
    float bx = 0.0f;
    float by = 0.0f;
    int bulletWeapon = 0;
    int shooter = 0;
    bullet.GetPosition(&bx, &by);
    bullet.GetWeapon(&bulletWeapon);
    bullet.GetShooter(&shooter);
    *killed = false;

    if (!Collides(static_cast<int>(bx), static_cast<int>(by), 20)) {
        return false;
    }

    if (IsPlayerType(type) && IsEnemyType(shooter)) {
        auto* player = static_cast<cPlayer*>(this);
        const bool shielded = type == CHAR_PLAYER_0 && player->IsSkillOn();
        health -= Damage(shielded ? SHIELDED_PLAYER_DAMAGE : PLAYER_DAMAGE, bulletWeapon);
        if (health <= 0) {
            health = 0;
            player->SetDead(true);
        }
    } else if (IsEnemyType(type) && IsPlayerType(shooter)) {
        auto* enemy = static_cast<cEnemy*>(this);
        health -= Damage(ENEMY_DAMAGE, bulletWeapon);
        // The flag makes the halving happen once, at the first hit that leaves less than 50, and
        // not again at each later hit.
        if (health < 50 && !woundedOnce) {
            fireDelay /= 2;
            woundedOnce = true;
        }
        enemy->SetWasHit(true);
        // An unengaged enemy turns towards the shot; the healthy boss ignores it.
        if (!enemy->HasTarget() && !(type == CHAR_BOSS && health > 50)) {
            enemy->FaceTowards(-1, -1);
        }
    } else {
        // A shot from the same side overlaps without effect and is reported as no hit.
        return false;
    }

    // Only an enemy's death sets killed; a player's death is recorded through SetDead above.
    if (IsEnemyType(type) && health < 1) {
        *impactX = x;
        *impactY = y;
        *killed = true;
    } else {
        // The impact lies up to 16 pixels along the flight on each axis: a player's diagonal (1,
        // 1) shifts it by 16 and 16, a normalised one of about 0.707 by 11 and 11.
        float dx = 0.0f;
        float dy = 0.0f;
        bullet.GetDirection(&dx, &dy);
        *impactX = x + static_cast<int>(dx * 16.0);
        *impactY = y + static_cast<int>(dy * 16.0);
    }
    return true;
}

// The diagonals share the row of their left or right side, so four rows serve eight directions.
int cCharacter::FacingRowTop(int direction) {
    switch (direction) {
        case DIR_LEFT:
        case DIR_UP_LEFT:
        case DIR_DOWN_LEFT:
            return 32;
        case DIR_RIGHT:
        case DIR_UP_RIGHT:
        case DIR_DOWN_RIGHT:
            return 64;
        case DIR_UP:
            return 96;
        default:  // DIR_DOWN
            return 0;
    }
}

void cCharacter::SheetCell(int top, Rect* source, int* screenX, int* screenY,
                           const cScene* scene) const {
    *screenX = x - scene->scrollX;
    *screenY = y - scene->scrollY;
    // The type selects a block of the sheet and the frame a cell within it.
    const int left = type * SHEET_BLOCK_WIDTH + animFrame * SHEET_CELL;
    SetRect(source, left, top, left + SHEET_CELL, top + SHEET_CELL);
}

void cCharacter::StepWalk(int pace) {
    animTick += 1;
    if (animTick < pace) {
        return;
    }
    animTick = 0;
    // The frames run 1, 2, 1, 0 and around again, each held for pace calls; the flag flips
    // whenever the middle frame is left.
    if (animFrame == 1) {
        animFrame = animBackwards ? 0 : 2;
        animBackwards = !animBackwards;
    } else {
        animFrame = 1;
    }
}

// The flag is kept, so a walk stopped after frame 2 resumes with frame 0.
void cCharacter::RestWalk() {
    animFrame = 1;
    animTick = 0;
}
