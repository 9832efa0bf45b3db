#pragma once

#include "core/Types.h"
#include "platform/Rect.h"

class cScene;

// A shot in flight; held by value in the game's bullet list. Its box is 20 x 20
// pixels with its top-left corner at (x, y).
class cBullet {
public:
    // A player's shot along a Direction 1 to 8 at 5 pixels per move; the
    // diagonals are not normalised here (Move does it).
    cBullet(int x, int y, int direction, int weapon, int shooter);
    // An enemy's shot along the aim vector (aimX, aimY) from the shooter to
    // its target, at the shooter's type in pixels per move. An aim of (0, 0)
    // (fired from the target's own position) has no direction of its own:
    // such a shot flies along the shooter's facing, normalised.
    static cBullet Aimed(int x, int y, int aimX, int aimY, int weapon, int shooter,
                         int facing = DIR_DOWN);

    cBullet(const cBullet&) = default;
    cBullet& operator=(const cBullet&) = default;
    virtual ~cBullet() = default;

    void GetPosition(float* x, float* y) const;
    void GetWeapon(int* weapon) const;
    void GetShooter(int* shooter) const;
    void GetDirection(float* dx, float* dy) const;

    // One step of flight: speed pixels along the direction; no wall is tested.
    void Move();
    // The bullet sheet's picture for the weapon and the screen position.
    void GetFrame(Rect* rect, float* screenX, float* screenY, const cScene* scene) const;

    float x;
    float y;
    float dx;
    float dy;
    int weapon;   // a Weapon
    int shooter;  // the CharacterType of the one who fired
    int speed;    // pixels per move

private:
    cBullet() = default;
};
