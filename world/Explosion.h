#pragma once

#include "core/Types.h"
#include "platform/Rect.h"

class cScene;

// A seven-frame animation where a bullet struck or a character died; held by
// value in the game's explosion list.
class cExplosion {
public:
    cExplosion(int x, int y, ExplosionKind kind);
    cExplosion(const cExplosion&) = default;
    cExplosion& operator=(const cExplosion&) = default;
    virtual ~cExplosion() = default;

    // Frame 7 reached: nothing more to draw.
    bool IsFinished() const;
    // The picture to draw now and its screen position, then one step of the
    // animation: a death shows each frame for 9 draws, an impact for 3.
    void GetFrame(Rect* rect, int* screenX, int* screenY, const cScene* scene);

    int x;  // world pixels, top-left corner of the 32 x 32 picture
    int y;
    int frame;  // 0 to 6; 7 when finished
    int tick;   // draws, counted by 1 (death) or 3 (impact)
    ExplosionKind kind;
};
