#include "core/Types.h"
#include "game/Game.h"
#include "sound/SoundLayer.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {
constexpr int SKILL_FIRE_COST = 50;  // energy per update of fire held with the hiding skill on
constexpr int REVIVE_HEALTH = 26;

// The cells that the action key reaches, in the order they are tried.
constexpr int NEIGHBOURS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The first of the four neighbours of (column, row) inside the map whose walk
// value is `value`; false when there is none.
bool FindNeighbour(const int* walkMap, int column, int row, int value, int* foundColumn,
                   int* foundRow) {
    for (const auto& offset : NEIGHBOURS) {
        const int c = column + offset[0];
        const int r = row + offset[1];
        if (!cScene::OnMap(c, r)) {
            continue;
        }
        if (walkMap[r * MAP_COLUMNS + c] == value) {
            *foundColumn = c;
            *foundRow = r;
            return true;
        }
    }
    return false;
}

// The partner's tile is the player's own or one of its four straight neighbours.
bool WithinReach(int column, int row, int partnerColumn, int partnerRow) {
    const int dc = partnerColumn - column;
    const int dr = partnerRow - row;
    return (dc == 0 && (dr >= -1 && dr <= 1)) || (dr == 0 && (dc == -1 || dc == 1));
}
}  // namespace

void cGame::UpdatePlayer(cPlayer* player, int dx, int dy, int direction, bool fire, bool toggle,
                         bool action, int* health) {
    UpdatePlayerWithPartner(player, nullptr, dx, dy, direction, fire, toggle, action, health);
}

// A null partner is the one-player game: there is nobody to revive.
void cGame::UpdatePlayerWithPartner(cPlayer* player, cPlayer* partner, int dx, int dy,
                                    int direction, bool fire, bool toggle, bool action,
                                    int* health) {
    int x = 0;
    int y = 0;
    int speed = 0;
    int type = 0;
    player->GetPosition(&x, &y);
    player->GetSpeed(&speed);
    player->GetType(&type);

    // Each axis is tested alone from the old position, so a blocked diagonal
    // slides along the free axis.
    if (dx != 0 && !scene->IsWalkable(x + dx * speed, y, false)) {
        dx = 0;
    }
    if (dy != 0 && !scene->IsWalkable(x, y + dy * speed, false)) {
        dy = 0;
    }
    if (dx != 0 || dy != 0) {
        player->SetMoving(true);
        player->Move(direction, dx, dy);
    } else {
        player->SetMoving(false);
    }

    if (fire) {
        bool shot = false;
        player->Fire(bullets, &shot);
        if (shot) {
            int weapon = 0;
            player->GetWeapon(&weapon);
            if (weapon == WEAPON_PLAYER_0) {
                soundLayer.PlaySound(SOUND_PLAYER_0_SHOT, false);
            } else if (weapon == WEAPON_PLAYER_1) {
                soundLayer.PlaySound(SOUND_PLAYER_1_SHOT, false);
            } else if (weapon == WEAPON_MACHINEGUN) {
                player->DecAmmo();
                soundLayer.PlaySound(SOUND_MACHINEGUN, false);
            }
        }
        // Hiding costs extra while shooting, whether or not a bullet left.
        if (type == CHAR_PLAYER_1 && player->IsSkillOn()) {
            int energy = 0;
            player->GetEnergy(&energy);
            player->SetEnergy(energy > SKILL_FIRE_COST ? energy - SKILL_FIRE_COST : 0);
        }
    } else {
        player->NoFire();
    }

    if (toggle) {
        player->ToggleSkill();
        soundLayer.PlaySound(SOUND_SKILL, false);
    }
    player->UpdateSkillEnergy();

    if (action) {
        int column = 0;
        int row = 0;
        player->GetTile(&column, &row);
        if (partner != nullptr && partner->IsDead()) {
            int partnerColumn = 0;
            int partnerRow = 0;
            partner->GetTile(&partnerColumn, &partnerRow);
            if (WithinReach(column, row, partnerColumn, partnerRow)) {
                partner->SetDead(false);
                partner->AddHealth(REVIVE_HEALTH);
            }
        }
        int c = 0;
        int r = 0;
        if (type == CHAR_PLAYER_1 &&
            FindNeighbour(scene->walkMap, column, row, WALK_DOOR, &c, &r)) {
            scene->OpenDoor(c, r);
            soundLayer.PlaySound(SOUND_DOOR_OPEN, false);
        }
        // After the door, so one press can open a door and a box.
        if (FindNeighbour(scene->walkMap, column, row, WALK_BOX, &c, &r)) {
            scene->OpenBox(c, r, items);
            soundLayer.PlaySound(SOUND_OPEN_BOX, false);
        }
    }

    player->GetHealth(health);
}
