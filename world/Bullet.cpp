#include "world/Bullet.h"

#include <cmath>

#include "world/Scene.h"

namespace {

// (dx, dy) by Direction 1 to 8; y grows downwards.
constexpr float kDirections[9][2] = {
    {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1},
};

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
    if (direction >= 1 && direction <= 8) {
        dx = kDirections[direction][0];
        dy = kDirections[direction][1];
    }
}

cBullet cBullet::Aimed(int x, int y, int aimX, int aimY, int weapon, int shooter) {
    cBullet bullet;
    bullet.x = static_cast<float>(x);
    bullet.y = static_cast<float>(y);
    // Squared in float: an int square could overflow for a far target.
    float ax = static_cast<float>(aimX);
    float ay = static_cast<float>(aimY);
    float length = std::sqrt(ax * ax + ay * ay);
    if (length > 0) {
        bullet.dx = ax / length;
        bullet.dy = ay / length;
    } else {
        // Fired from the target's own position: any finite direction will do.
        bullet.dx = 0;
        bullet.dy = 1;
    }
    bullet.weapon = weapon;
    bullet.shooter = shooter;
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
    x = x + dx / length * static_cast<float>(speed);
    y = y + dy / length * static_cast<float>(speed);
}

void cBullet::GetFrame(Rect* rect, float* screenX, float* screenY, const cScene* scene) const {
    *screenX = x - static_cast<float>(scene->scrollX);
    *screenY = y - static_cast<float>(scene->scrollY);
    SetRect(rect, 20 * weapon, 0, 20 * weapon + 20, 20);
}
