/*
 * Plays an explosion from a sheet with one column per frame and one row per kind. Drawing drives
 * the clock, so the owner must drop it once finished.
 */
#include "world/Explosion.h"

#include "world/Scene.h"

namespace {

constexpr int kFinishedFrame = 7;
constexpr int kTicksPerFrame = 9;

}  // namespace

cExplosion::cExplosion(int x, int y, ExplosionKind kind)
    : x(x), y(y), frame(0), tick(0), kind(kind) {}

bool cExplosion::IsFinished() const {
    return frame == kFinishedFrame;
}

void cExplosion::GetFrame(Rect* rect, int* screenX, int* screenY, const cScene* scene) {
    *screenX = x - scene->scrollX;
    *screenY = y - scene->scrollY;
    SetRect(rect, 32 * frame, 32 * kind, 32 * frame + 32, 32 * kind + 32);
    // An impact runs three times as fast as a death.
    tick += kind == EXPLOSION_IMPACT ? 3 : 1;
    // Both steps divide 9, so tick meets each multiple exactly.
    if (tick % kTicksPerFrame == 0) {
        frame++;
    }
}
