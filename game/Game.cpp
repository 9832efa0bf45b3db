#include "game/Game.h"

#include "core/Log.h"
#include "core/Types.h"
#include "platform/Window.h"
#include "world/Scene.h"

cGame game;

// The member layers build themselves without touching the platform: the
// global is constructed before the platform is chosen.
cGame::cGame()
    : endTime(0),
      scene(nullptr),
      players(nullptr),
      enemies(nullptr),
      bullets(nullptr),
      explosions(nullptr),
      items(nullptr),
      clickArmed(false) {}

cGame::~cGame() = default;

bool cGame::Init(cWindow* window, bool fullscreen) {
    cLog::GetInstance();  // empties log.txt: every run starts with a clean log
    if (!graphicsLayer.Init(window, fullscreen)) {
        cLog::Write("Error initializing Graphics!");
        return false;
    }
    // The mouse is held exclusively even in a window: the game draws its own cursor.
    if (!inputLayer.Init(window, true, INPUT_DEVICE_KEYBOARD | INPUT_DEVICE_MOUSE)) {
        cLog::Write("Error initializing Input!");
        return false;
    }
    inputLayer.SetMousePosition(320, 240);
    if (!soundLayer.Init(window)) {
        cLog::Write("Error initializing Sound!");  // the game runs silent
    }
    // A missing image or sound does not stop the game; the layers log it.
    graphicsLayer.LoadTextures();
    soundLayer.LoadSounds();
    return true;
}

bool cGame::ReadInput() {
    cLog::GetInstance();
    if (!inputLayer.Read()) {
        cLog::Write("Error reading Input!");
        return false;
    }
    return true;
}

bool cGame::Process() {
    if (!ProcessMenus(inputLayer.GetKeyboard(), inputLayer.GetMouse())) {
        return false;
    }
    if (gameState == STATE_PLAY) {
        UpdateGame();
    } else if (soundLayer.heartbeatOn) {
        // Only play keeps the heartbeat going.
        soundLayer.Stop(SOUND_HEARTBEAT);
        soundLayer.heartbeatOn = false;
    }
    return true;
}

bool cGame::Render() {
    if (!RenderScene()) {
        return false;
    }
    // PlayMusic leaves music that already plays alone, so it is asked every frame.
    bool ok = true;
    if (gameState == STATE_MAIN_MENU) {
        ok = soundLayer.PlayMusic(SOUND_MENU_MUSIC);
    } else if (gameState == STATE_PLAY && (scene == nullptr || !scene->bossLock)) {
        ok = soundLayer.PlayMusic(SOUND_STREETS_MUSIC);
    }
    return ok;
}

bool cGame::RenderScene() {
    return graphicsLayer.Render(inputLayer.GetMouse(), scene, players, enemies, bullets, explosions,
                                items);
}

void cGame::Shutdown() {
    ReleaseLevel();
    graphicsLayer.ReleaseTextures();
    graphicsLayer.Shutdown();
    inputLayer.UnacquireAll();
    inputLayer.Shutdown();
    soundLayer.Shutdown();
}
