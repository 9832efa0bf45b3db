#pragma once

#include <cstdint>
#include <vector>

#include "game/Config.h"
#include "graphics/GraphicsLayer.h"
#include "input/InputLayer.h"
#include "sound/SoundLayer.h"

class cBullet;
class cCharacter;
class cExplosion;
class cItem;
class cKeyboard;
class cMouse;
class cPlayer;
class cScene;
class cWindow;

// The program's one top-level object: the three device layers, the settings
// and the level. Fields are public so that the play rules and the tests can
// reach them.
class cGame {
public:
    // When the current game was lost or won (tick counter milliseconds).
    uint32_t endTime;
    cGraphicsLayer graphicsLayer;
    cInputLayer inputLayer;
    cSoundLayer soundLayer;
    cConfig config;
    // The level: null until the first game starts.
    cScene* scene;
    std::vector<cCharacter*>* players;  // player 1 first, then player 2
    std::vector<cCharacter*>* enemies;  // in spawn order
    std::vector<cBullet>* bullets;
    std::vector<cExplosion>* explosions;
    std::vector<cItem>* items;
    // Mouse button 0 was seen down since the last click was handled.
    bool clickArmed;

    // Builds the member objects only; touches no device.
    cGame();
    virtual ~cGame();

    // Start-up, once. False when the program cannot run (graphics or input
    // failed); a sound failure is logged and the game runs silent.
    bool Init(cWindow* window, bool fullscreen);
    // One frame: input, process, render, then the wait for the frame's pace.
    // False when the player chose to quit.
    bool Frame();
    bool ReadInput();
    bool Process();
    bool Render();
    bool RenderScene();
    // Releases the level and the devices; accepts what was never made.
    void Shutdown();

    // The menu step; false only when Quit is clicked in the main menu.
    bool ProcessMenus(cKeyboard* keyboard, cMouse* mouse);

    // Level set-up and release.
    void NewGame();
    void SpawnEnemies();
    void ReleaseLevel();

    // Play rules, one update per play frame.
    void UpdateGame();
    void MarkEnemyTiles();
    void ClearEnemyTiles();
    void AlertEnemies(bool anyFire);
    void GameOver();
    void UpdatePlayer(cPlayer* player, int dx, int dy, int direction, bool fire, bool toggle,
                      bool action, int* health);
    void UpdatePlayerWithPartner(cPlayer* player, cPlayer* partner, int dx, int dy, int direction,
                                 bool fire, bool toggle, bool action, int* health);
    void UpdateEnemies();
    void UpdateBullets();
    void CheckBulletHits();
    void UpdateExplosions();
    void CheckItemPickups();
};

// The one game object, constructed before the entry function runs.
extern cGame game;
