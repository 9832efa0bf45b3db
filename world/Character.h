#pragma once

#include "platform/Rect.h"
#include "world/Bullet.h"

class cScene;

// The character sheet: one image for every character type, 32 x 32 cells, a
// block of three walk frames (96 pixels) per type. The players' blocks have
// four more rows for the skill and one for death below the four facing rows.
constexpr int SHEET_CELL = 32;
constexpr int SHEET_BLOCK_WIDTH = 96;
constexpr int SHEET_SKILL_ROWS = 128;  // added to a facing row's top
constexpr int SHEET_DEAD_ROW = 256;

// What players and enemies share. A character of type 0 or 1 is always a
// cPlayer, one of type 2, 3 or 4 always a cEnemy.
class cCharacter {
public:
    cCharacter();
    virtual ~cCharacter();

    // Screen position and sheet cell of the current picture, then one step of
    // the walk animation.
    virtual void GetFrame(Rect* source, int* screenX, int* screenY, cScene* scene) = 0;

    void GetType(int* type) const;
    void SetPosition(int x, int y);
    void GetPosition(int* x, int* y) const;
    void GetHealth(int* health) const;
    void SetMoving(bool moving);
    bool HasFired() const;
    void SetDirection(int direction);
    void GetSpeed(int* speed) const;
    void GetWeapon(int* weapon) const;
    void SetWeapon(int weapon);
    void GetAmmo(int* ammo) const;
    void SetAmmo(int ammo);

    // The tile of the box's centre.
    void GetTile(int* column, int* row) const;
    // Capped at 100.
    void AddHealth(int n);
    // Only the top-left corner is tested, every bound strictly.
    bool IsOnScreen(int scrollX, int scrollY) const;
    // Spending the last round falls back to weapon 0.
    void DecAmmo();

    // Whether a corner of the size x size box at (bx, by) lies strictly inside
    // this character's box.
    bool Collides(int bx, int by, int size) const;
    // Applies a bullet of the other side: damage, death, an enemy's reaction.
    // Gives the point for the explosion; false (and no change) on a miss or
    // for a bullet of this character's own side.
    bool IsHit(cBullet bullet, int* impactX, int* impactY, bool* killed);

    int type;
    int health;
    int weapon;
    int ammo;  // machine-gun rounds; -1 is none
    int speed;
    int x;
    int y;
    int direction;
    bool moving;
    int animFrame;  // 0 to 2
    bool animBackwards;
    int animTick;  // draws since the last change of animFrame
    int fireDelay;
    int fireCounter;
    bool justFired;
    bool woundedOnce;  // an enemy's fireDelay has been halved already

protected:
    // Top of the sheet row for a facing.
    static int FacingRowTop(int direction);
    // Screen position and the cell of the current walk frame in the row at top.
    void SheetCell(int top, Rect* source, int* screenX, int* screenY, const cScene* scene) const;
    // Counts one draw; every `pace` draws the walk cycle 1, 2, 1, 0 moves on.
    void StepWalk(int pace);
    // A character at rest shows walk frame 1.
    void RestWalk();
};
