/*
 * A shot gets its direction and speed when it is built, from a table step for players or from a
 * normalised aim vector in Aimed. Move then advances it and GetFrame turns its map position into a
 * screen position. The direction may have any length, because Move divides by it at each step.
 */
#include "world/Bullet.h"

#include <cmath>

#include "world/Scene.h"

namespace {

constexpr int kPlayerShotSpeed = 5;

}  // namespace

cBullet::cBullet(int x, int y, int direction, int weapon, int shooter)
    : x(static_cast<float>(x)),
      y(static_cast<float>(y)),
      dx(0),
      dy(0),
      weapon(weapon),
      shooter(shooter),
      speed(kPlayerShotSpeed) {
    // A direction that fails this check is not used as a table index; the shot keeps (0, 0) and
    // Move leaves it in place.
    if (IsMovingDirection(direction)) {
        dx = static_cast<float>(DIRECTION_STEPS[direction][0]);
        dy = static_cast<float>(DIRECTION_STEPS[direction][1]);
    }
}

cBullet cBullet::Aimed(int x, int y, int aimX, int aimY, int weapon, int shooter, int facing) {
    cBullet bullet;
    bullet.x = static_cast<float>(x);
    bullet.y = static_cast<float>(y);
    // Squared in float: an int square could overflow for a far target.
    float ax = static_cast<float>(aimX);
    float ay = static_cast<float>(aimY);
    if (ax == 0 && ay == 0 && IsMovingDirection(facing)) {
        ax = static_cast<float>(DIRECTION_STEPS[facing][0]);
        ay = static_cast<float>(DIRECTION_STEPS[facing][1]);
    }
    const float length = std::sqrt(ax * ax + ay * ay);
    // An aim of (3, 4) has length 5 and becomes (0.6, 0.8).
    bullet.dx = length > 0 ? ax / length : 0;
    bullet.dy = length > 0 ? ay / length : 0;
    bullet.weapon = weapon;
    bullet.shooter = shooter;
    // The type number doubles as the speed, so renumbering the character types changes how fast
    // enemy shots fly.
    bullet.speed = shooter;
    return bullet;
}

void cBullet::GetPosition(float* x, float* y) const {
    *x = this->x;
    *y = this->y;
}

void cBullet::GetWeapon(int* weapon) const {
    *weapon = this->weapon;
}

void cBullet::GetShooter(int* shooter) const {
    *shooter = this->shooter;
}

void cBullet::GetDirection(float* dx, float* dy) const {
    *dx = this->dx;
    *dy = this->dy;
}

void cBullet::Move() {
    float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        return;  // no direction: stay finite rather than become NaN
    }
    // A diagonal (1, 1) at speed 5 moves about 3.54 pixels on each axis, not 5.
    x = x + dx / length * static_cast<float>(speed);
    y = y + dy / length * static_cast<float>(speed);
}

void cBullet::GetFrame(Rect* rect, float* screenX, float* screenY, const cScene* scene) const {
    *screenX = x - static_cast<float>(scene->scrollX);
    *screenY = y - static_cast<float>(scene->scrollY);
    SetRect(rect, 20 * weapon, 0, 20 * weapon + 20, 20);
}
