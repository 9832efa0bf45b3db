/*
 * Gives items lying in the level to the players standing on the same tile. CheckItemPickups takes
 * the players in list order, so player 1 has first choice; MayTake decides by character and
 * ApplyItem changes the player. UpdateGame runs it after CheckBulletHits, so an enemy's drop can
 * be picked up in the update that created it.
 */
#include <cstdlib>
#include <ctime>

#include "core/Types.h"
#include "game/Game.h"
#include "sound/SoundLayer.h"
#include "world/Item.h"
#include "world/Player.h"

namespace {
constexpr int UPGRADED_ENERGY = 6000;
constexpr int HEALTH_ITEM = 20;
constexpr int SPEED_ITEM = 4;

// Each character has its own upgrade; only character 0 carries the machine gun.
bool MayTake(int item, int character) {
    switch (item) {
        case ITEM_UPGRADE_0:
        case ITEM_AMMO:
            return character == CHAR_PLAYER_0;
        case ITEM_UPGRADE_1:
            return character == CHAR_PLAYER_1;
        case ITEM_HEALTH:
        case ITEM_SPEED:
            return true;
        default:
            return false;
    }
}

void ApplyItem(cPlayer* player, int item) {
    switch (item) {
        case ITEM_UPGRADE_0:
        case ITEM_UPGRADE_1:
            player->SetMaxEnergy(UPGRADED_ENERGY);
            player->SetEnergy(UPGRADED_ENERGY);
            player->SetSkillUpgraded(true);
            break;
        case ITEM_AMMO: {
            player->SetWeapon(WEAPON_MACHINEGUN);
            // Reseeded at each pick-up: pick-ups in the same second give alike.
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            int ammo = 0;
            player->GetAmmo(&ammo);
            // Adds 16 to 35 rounds to what is left: with 10 rounds and a remainder of 7, the
            // player ends up with 33.
            player->SetAmmo(ammo + std::rand() % 20 + 16);
            break;
        }
        case ITEM_HEALTH:
            player->AddHealth(HEALTH_ITEM);
            break;
        case ITEM_SPEED:
            // Sets the speed instead of adding to it, so a second item does not stack.
            player->SetSpeed(SPEED_ITEM);
            break;
        default:
            break;
    }
}
}  // namespace

void cGame::CheckItemPickups() {
    // Dead players take what lies on their tile as well.
    for (cCharacter* character : *players) {
        // The unchecked cast relies on NewGame putting only cPlayer objects in this list.
        cPlayer* player = static_cast<cPlayer*>(character);
        int column = 0;
        int row = 0;
        int type = 0;
        player->GetTile(&column, &row);
        player->GetType(&type);
        for (auto item = items->begin(); item != items->end(); ++item) {
            int itemColumn = 0;
            int itemRow = 0;
            int itemType = 0;
            item->GetTile(&itemColumn, &itemRow);
            item->GetType(&itemType);
            // An item the character may not take stays where it is, and the search goes on to
            // others on the same tile.
            if (itemColumn != column || itemRow != row || !MayTake(itemType, type)) {
                continue;
            }
            ApplyItem(player, itemType);
            // Erasing invalidates the iterator, so the loop must end before it is advanced again.
            items->erase(item);
            soundLayer.PlaySound(SOUND_ITEM, false);
            break;  // at most one item per player and update
        }
    }
}
