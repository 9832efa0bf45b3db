#pragma once

#include <cstdint>
#include <vector>

#include "world/Character.h"

// A character steered by a person: eight-way shots on a fixed cadence and a
// skill that runs on energy counted in milliseconds.
class cPlayer : public cCharacter {
public:
    cPlayer(int type, int x, int y);
    ~cPlayer() override;

    void GetFrame(Rect* source, int* screenX, int* screenY, cScene* scene) override;

    // One update with the fire key held; `shot` tells whether a bullet left.
    void Fire(std::vector<cBullet>* bullets, bool* shot);
    // One update without the fire key: the next press fires at once.
    void NoFire();
    void ToggleSkill();
    // Drains or refills the energy by the milliseconds since the last step.
    void UpdateSkillEnergy();
    // Sets the facing and steps by (dx, dy) times the speed; walls are the
    // caller's concern.
    void Move(int direction, int dx, int dy);

    void SetEnergy(int energy);
    void GetEnergy(int* energy) const;
    void SetMaxEnergy(int maxEnergy);
    void GetMaxEnergy(int* maxEnergy) const;
    void SetDead(bool dead);
    bool IsDead() const;
    bool IsSkillOn() const;
    void SetSkillUpgraded(bool upgraded);
    bool IsSkillUpgraded() const;
    void SetSpeed(int speed);

    int energy;  // milliseconds of skill time
    int maxEnergy;
    bool skillOn;
    uint32_t lastTick;  // tick count of the latest energy step
    bool skillUpgraded;
    bool dead;
};
