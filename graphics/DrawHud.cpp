#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "world/Character.h"
#include "world/Player.h"

namespace {

constexpr int kTop = 32;
constexpr int kLeftPortraitX = 32;
constexpr int kLeftBarsX = 72;
constexpr int kRightPortraitX = 576;
constexpr int kRightBarsX = 468;
constexpr int kHealthY = 32;
constexpr int kEnergyY = 42;
constexpr int kAmmoY = 52;
constexpr int kLowHealth = 25;  // this much or less shows the low-health image

// A bar of value n is n + 1 one-pixel columns, so even 0 shows one.
void DrawBar(cSprite* sprite, cTexture* image, int x, int y, int n) {
    Rect column;
    SetRect(&column, 0, 0, 1, 8);
    for (int i = 0; i <= n; i++) {
        sprite->Draw(image, &column, static_cast<float>(x + i), static_cast<float>(y),
                     SPRITE_OPAQUE);
    }
}

// 50 for a full skill, 100 once upgraded. Rounded to single precision before
// the floor: a quotient a hair under a whole number counts as that number.
int EnergyLength(const cPlayer* player) {
    int energy = 0;
    int maxEnergy = 0;
    player->GetEnergy(&energy);
    player->GetMaxEnergy(&maxEnergy);
    if (maxEnergy <= 0) {
        return 0;
    }
    const double full = player->IsSkillUpgraded() ? 100.0 : 50.0;
    const auto length = static_cast<float>(static_cast<double>(energy) / maxEnergy * full);
    return static_cast<int>(std::floor(length));
}

}  // namespace

void cGraphicsLayer::DrawHUD(std::vector<cCharacter*>* players) {
    bool first = true;
    for (cCharacter* character : *players) {
        const auto* player = static_cast<const cPlayer*>(character);
        const int portraitX = first ? kLeftPortraitX : kRightPortraitX;
        const int barsX = first ? kLeftBarsX : kRightBarsX;
        first = false;

        int type = 0;
        player->GetType(&type);
        const int skillTop = player->IsSkillOn() ? SHEET_SKILL_ROWS : 0;
        // The middle walk frame facing down.
        const int left = type * SHEET_BLOCK_WIDTH + SHEET_CELL;
        Rect portrait;
        SetRect(&portrait, left, skillTop, left + SHEET_CELL, skillTop + SHEET_CELL);
        sprite->Draw(charactersTexture, &portrait, static_cast<float>(portraitX),
                     static_cast<float>(kTop), SPRITE_OPAQUE);

        int health = 0;
        player->GetHealth(&health);
        DrawBar(sprite, health > kLowHealth ? healthTexture : lowHealthTexture, barsX, kHealthY,
                health);
        DrawBar(sprite, energyTexture, barsX, kEnergyY, EnergyLength(player));

        int weapon = 0;
        player->GetWeapon(&weapon);
        if (weapon == WEAPON_MACHINEGUN) {
            int ammo = 0;
            player->GetAmmo(&ammo);
            DrawBar(sprite, ammoTexture, barsX, kAmmoY, ammo);
        }
    }
}
