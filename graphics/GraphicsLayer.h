#pragma once

#include <vector>

class cBullet;
class cCharacter;
class cExplosion;
class cItem;
class cMouse;
class cScene;
class cSprite;
class cTexture;
class cVideoDevice;
class cVideoSystem;
class cWindow;

// The one component that talks to the video device: it makes the device for
// the game window, loads the 22 images and draws every frame through one
// sprite object. It holds one reference to each object and gives each back
// once; a field is null whenever it holds nothing.
class cGraphicsLayer {
public:
    cGraphicsLayer() = default;
    // Releases nothing: ReleaseTextures and Shutdown do.
    virtual ~cGraphicsLayer() = default;
    cGraphicsLayer(const cGraphicsLayer&) = delete;
    cGraphicsLayer& operator=(const cGraphicsLayer&) = delete;

    // --- device and textures (GraphicsLayer.cpp)

    // Makes the video system and the device for the window, full screen when
    // asked. False after logging the failed step; what was made stays until
    // Shutdown.
    bool Init(cWindow* window, bool fullscreen);
    // Makes the sprite object and loads the 22 images; an image that cannot
    // be loaded leaves its field null, and its draws draw nothing.
    void LoadTextures();
    // Gives back every texture, then the sprite; harmless when repeated.
    void ReleaseTextures();
    // Gives back the device, then the video system; harmless when repeated.
    void Shutdown();

    // --- drawing (DrawTiles.cpp, DrawSprites.cpp, DrawHud.cpp, Render.cpp)
    //
    // Every picture element is one sprite draw. The level is read, and only
    // its animation counters and the enemies' notice times change, and only
    // while it is drawn. The Draw operations need the sprite and run inside
    // Render's sprite batch; Render alone copes with a missing sprite.

    // One whole frame: the screen of gameState, the cursor in the states
    // worked with the mouse, then Present. The level (scene and lists) is
    // touched only in play and on the lose and win screens; elsewhere it may
    // be null. Always true.
    bool Render(cMouse* cursor, cScene* scene, std::vector<cCharacter*>* players,
                std::vector<cCharacter*>* enemies, std::vector<cBullet>* bullets,
                std::vector<cExplosion>* explosions, std::vector<cItem>* items);
    // The level, bottom to top: base and object tiles, items, bullets,
    // players, enemies, explosions, over tiles, HUD.
    void DrawGame(cScene* scene, std::vector<cCharacter*>* players,
                  std::vector<cCharacter*>* enemies, std::vector<cBullet>* bullets,
                  std::vector<cExplosion>* explosions, std::vector<cItem>* items);

    // The 21 x 16 tile window that follows the scroll pixel by pixel.
    void DrawBaseLayer(cScene* scene);
    void DrawObjectLayer(cScene* scene);
    // Leaves out the indoor box's cells while any player's tile is inside it.
    void DrawOverLayer(std::vector<cCharacter*>* players, cScene* scene);

    // Items on screen, bobbing; bullets; players (character 1 half
    // transparent with its skill on); enemies on screen with their signs;
    // unfinished explosions.
    void DrawItems(std::vector<cItem>* items, cScene* scene);
    void DrawBullets(std::vector<cBullet>* bullets, cScene* scene);
    void DrawPlayers(std::vector<cCharacter*>* players, cScene* scene);
    void DrawEnemies(std::vector<cCharacter*>* enemies, cScene* scene);
    void DrawExplosions(std::vector<cExplosion>* explosions, cScene* scene);

    // Portrait and bars of each player: the first at the top left, any
    // other at the top right.
    void DrawHUD(std::vector<cCharacter*>* players);

    // --- fields, in this order; the drawing only reads them

    cVideoSystem* direct3D = nullptr;
    cVideoDevice* device = nullptr;
    cSprite* sprite = nullptr;

    cTexture* mainTexture = nullptr;
    cTexture* settingsTexture = nullptr;
    cTexture* creditsTexture = nullptr;
    cTexture* controlsTexture = nullptr;
    cTexture* difficultyTexture = nullptr;
    cTexture* charSelectionTexture = nullptr;
    cTexture* pauseTexture = nullptr;
    cTexture* youWinTexture = nullptr;
    cTexture* youLoseTexture = nullptr;
    cTexture* queryTexture = nullptr;
    cTexture* exclamationTexture = nullptr;
    cTexture* wtfTexture = nullptr;
    cTexture* mouseTexture = nullptr;
    cTexture* tilesTexture = nullptr;
    cTexture* charactersTexture = nullptr;
    cTexture* itemsTexture = nullptr;
    cTexture* bulletsTexture = nullptr;
    cTexture* explosionTexture = nullptr;
    cTexture* healthTexture = nullptr;
    cTexture* lowHealthTexture = nullptr;
    cTexture* energyTexture = nullptr;
    cTexture* ammoTexture = nullptr;
};
