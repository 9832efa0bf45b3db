/*
 * Creates and gives back what the drawing code works with: video system, device, sprite and
 * textures. Init comes first, because LoadTextures returns at once without a device. LoadTextures
 * fills the texture fields through one table of member pointers and ReleaseTextures walks the same
 * table, so an image added there is both loaded and given back. Release runs against the order of
 * creation: textures and sprite come from the device, and the device from the video system.
 */
#include "graphics/GraphicsLayer.h"

#include <string>

#include "core/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSystem.h"

namespace {

// Sizes both the back buffer and the viewport. The HUD's fixed columns, such as the right portrait
// at x = 576, rely on this width.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// The cursor's transparent magenta: alpha 0x00 exactly, so opaque magenta stays.
constexpr uint32_t kCursorColorKey = 0x00FF00FF;

struct Image {
    const char* file;
    // Names a field rather than an address, so the table can be constant and serve whichever layer
    // object runs the loop.
    cTexture* cGraphicsLayer::*field;
    // Passed to the loader unchanged; 0 in every row but the cursor's.
    uint32_t colorKey;
};

// Every image of the program, in load order.
const Image kImages[] = {
    {"./resources/menu/main.png", &cGraphicsLayer::mainTexture, 0},
    {"./resources/menu/settings.png", &cGraphicsLayer::settingsTexture, 0},
    {"./resources/menu/difficulty.png", &cGraphicsLayer::difficultyTexture, 0},
    {"./resources/menu/controls.png", &cGraphicsLayer::controlsTexture, 0},
    {"./resources/menu/credits.png", &cGraphicsLayer::creditsTexture, 0},
    {"./resources/menu/charselection.png", &cGraphicsLayer::charSelectionTexture, 0},
    {"./resources/menu/pause.png", &cGraphicsLayer::pauseTexture, 0},
    {"./resources/map/tiles.png", &cGraphicsLayer::tilesTexture, 0},
    {"./resources/sprites/characters_trans.png", &cGraphicsLayer::charactersTexture, 0},
    {"./resources/sprites/items_trans.png", &cGraphicsLayer::itemsTexture, 0},
    {"./resources/sprites/bullets_trans.png", &cGraphicsLayer::bulletsTexture, 0},
    {"./resources/sprites/explosion_trans.png", &cGraphicsLayer::explosionTexture, 0},
    {"./resources/sprites/health.png", &cGraphicsLayer::healthTexture, 0},
    {"./resources/sprites/low_health.png", &cGraphicsLayer::lowHealthTexture, 0},
    {"./resources/sprites/energy.png", &cGraphicsLayer::energyTexture, 0},
    {"./resources/sprites/ammo.png", &cGraphicsLayer::ammoTexture, 0},
    {"./resources/menu/mouse.png", &cGraphicsLayer::mouseTexture, kCursorColorKey},
    {"./resources/menu/youwin.png", &cGraphicsLayer::youWinTexture, 0},
    {"./resources/menu/youlose.png", &cGraphicsLayer::youLoseTexture, 0},
    {"./resources/sprites/exclamation.png", &cGraphicsLayer::exclamationTexture, 0},
    {"./resources/sprites/query.png", &cGraphicsLayer::queryTexture, 0},
    {"./resources/sprites/WTF.png", &cGraphicsLayer::wtfTexture, 0},
};

}  // namespace

// Each step needs the one before, so the first failure ends the set-up. A failure after the device
// is made leaves device set, and LoadTextures would still go ahead, so the caller has to heed the
// result.
bool cGraphicsLayer::Init(cWindow* window, bool fullscreen) {
    cLog::GetInstance();

    Viewport viewPort{0, 0, kPictureWidth, kPictureHeight, 0.0f, 1.0f};

    direct3D = GetPlatform()->CreateVideoSystem();
    if (direct3D == nullptr) {
        cLog::Write("Error creating Direct3D object");
        return false;
    }

    PresentParams d3dpp{};
    d3dpp.backBufferWidth = kPictureWidth;
    d3dpp.backBufferHeight = kPictureHeight;
    d3dpp.backBufferFormat = PIXEL_X8R8G8B8;
    d3dpp.windowed = !fullscreen;
    d3dpp.presentInterval = PRESENT_INTERVAL_DEFAULT;

    Result result = direct3D->CreateDevice(window, d3dpp, &device);
    if (Failed(result)) {
        // Drops whatever the failed call left here, since LoadTextures and Render take a non-null
        // device as usable.
        device = nullptr;
        cLog::WriteDXError(result, "Creating Direct3D device");
        return false;
    }

    result = device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    if (Failed(result)) {
        cLog::WriteDXError(result, "Setting render state");
        return false;
    }

    result = device->SetViewport(viewPort);
    if (Failed(result)) {
        cLog::WriteDXError(result, "Setting viewport");
        return false;
    }
    return true;
}

// Fields are overwritten without releasing what they held, so ReleaseTextures has to come before a
// second load.
void cGraphicsLayer::LoadTextures() {
    if (device == nullptr) {
        return;
    }
    // Images are loaded even without a sprite; Render tests for it separately.
    if (Failed(device->CreateSprite(&sprite))) {
        sprite = nullptr;
    }
    // A missing or broken image leaves its field null (its draws draw
    // nothing) and one log line naming the file; the game runs on.
    cLog::GetInstance();
    for (const Image& image : kImages) {
        // For the tiles.png row this is the address of this layer's tilesTexture.
        cTexture** field = &(this->*image.field);
        if (Failed(device->CreateTextureFromFile(image.file, image.colorKey, field))) {
            *field = nullptr;
            // The temporary string lives until the end of the statement, so the pointer stays
            // valid during the call.
            cLog::Write((std::string("Error loading image ") + image.file).c_str());
        }
    }
}

void cGraphicsLayer::ReleaseTextures() {
    for (const Image& image : kImages) {
        ReleaseAndClear(&(this->*image.field));
    }
    ReleaseAndClear(&sprite);
}

// With device null again, a later Render or LoadTextures returns at once.
void cGraphicsLayer::Shutdown() {
    ReleaseAndClear(&device);
    ReleaseAndClear(&direct3D);
}
