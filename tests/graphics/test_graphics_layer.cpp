/*
 * Follows the graphics layer through its life on a fake platform: Init makes the video system and
 * the device, LoadTextures the sprite and the images, and ReleaseTextures and Shutdown give them
 * back in that order. The fake records settings, textures, calls and live objects, which lets the
 * tests check order, failures and leaks. A table pairs each image file with the layer's field for
 * it and drives the loading and release tests. Log watches show what a failing step reports.
 */
#include "graphics/GraphicsLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"
#include "tests/fake/ScratchDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ImageField {
    const char* file;
    // A pointer to the member, not to a texture: layer.*field reads it from a given layer, so one
    // loop can visit the fields by table index.
    cTexture* cGraphicsLayer::*field;
};

// Every image in the order the layer must load it.
const std::vector<ImageField> kLoadOrder = {
    {"./resources/menu/main.png", &cGraphicsLayer::mainTexture},
    {"./resources/menu/settings.png", &cGraphicsLayer::settingsTexture},
    {"./resources/menu/difficulty.png", &cGraphicsLayer::difficultyTexture},
    {"./resources/menu/controls.png", &cGraphicsLayer::controlsTexture},
    {"./resources/menu/credits.png", &cGraphicsLayer::creditsTexture},
    {"./resources/menu/charselection.png", &cGraphicsLayer::charSelectionTexture},
    {"./resources/menu/pause.png", &cGraphicsLayer::pauseTexture},
    {"./resources/map/tiles.png", &cGraphicsLayer::tilesTexture},
    {"./resources/sprites/characters_trans.png", &cGraphicsLayer::charactersTexture},
    {"./resources/sprites/items_trans.png", &cGraphicsLayer::itemsTexture},
    {"./resources/sprites/bullets_trans.png", &cGraphicsLayer::bulletsTexture},
    {"./resources/sprites/explosion_trans.png", &cGraphicsLayer::explosionTexture},
    {"./resources/sprites/health.png", &cGraphicsLayer::healthTexture},
    {"./resources/sprites/low_health.png", &cGraphicsLayer::lowHealthTexture},
    {"./resources/sprites/energy.png", &cGraphicsLayer::energyTexture},
    {"./resources/sprites/ammo.png", &cGraphicsLayer::ammoTexture},
    {"./resources/menu/mouse.png", &cGraphicsLayer::mouseTexture},
    {"./resources/menu/youwin.png", &cGraphicsLayer::youWinTexture},
    {"./resources/menu/youlose.png", &cGraphicsLayer::youLoseTexture},
    {"./resources/sprites/exclamation.png", &cGraphicsLayer::exclamationTexture},
    {"./resources/sprites/query.png", &cGraphicsLayer::queryTexture},
    {"./resources/sprites/WTF.png", &cGraphicsLayer::wtfTexture},
};

// The start of a PNG: signature and IHDR with the image's size.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because a string built from a plain literal would end at its first zero
    // byte. The value 13 counts what follows the name: 4 bytes of width, 4 of height and 5 more.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {width, height}) {
        // PNG stores numbers with the highest byte first, so a width of 10 becomes 0, 0, 0, 10.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

class GraphicsLayerTest : public ::testing::Test {
protected:
    // The game's shutdown, so that no test leaves objects behind.
    void TearDown() override {
        // Runs after tests that have already shut down as well, which relies on both calls doing
        // nothing the second time.
        layer.ReleaseTextures();
        layer.Shutdown();
    }

    void AddEveryImage() {
        for (const ImageField& image : kLoadOrder) {
            fake.AddFile(image.file, 32, 32);
        }
    }

    // Members are destroyed in reverse order, so the fake and the log watch outlive the layer that
    // uses them.
    cFakePlatform fake;
    cLogWatch log;
    cGraphicsLayer layer;
};

TEST_F(GraphicsLayerTest, InitMakesThePictureDeviceForAWindowOrTheWholeScreen) {
    // Both rounds use the same layer, so this also shows that Init works again after Shutdown.
    for (bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "windowed");
        ASSERT_TRUE(layer.Init(fake.TestWindow(), fullscreen));
        ASSERT_NE(layer.direct3D, nullptr);
        ASSERT_NE(layer.device, nullptr);

        const FakeVideoDeviceRecord* device = fake.VideoDevice();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->window, fake.TestWindow());
        EXPECT_EQ(device->params.backBufferWidth, 640);
        EXPECT_EQ(device->params.backBufferHeight, 480);
        EXPECT_EQ(device->params.backBufferFormat, PIXEL_X8R8G8B8);
        EXPECT_EQ(device->params.windowed, !fullscreen);
        EXPECT_EQ(device->params.presentInterval, PRESENT_INTERVAL_DEFAULT);
        // Checked apart from the value, so that a lighting state of 0 which was not set by Init
        // can't pass.
        EXPECT_TRUE(device->lightingSet);
        EXPECT_EQ(device->lighting, 0u);
        ASSERT_TRUE(device->viewportSet);
        EXPECT_EQ(device->viewport.x, 0);
        EXPECT_EQ(device->viewport.y, 0);
        EXPECT_EQ(device->viewport.width, 640);
        EXPECT_EQ(device->viewport.height, 480);
        EXPECT_EQ(device->viewport.minZ, 0.0f);
        EXPECT_EQ(device->viewport.maxZ, 1.0f);

        layer.Shutdown();
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
    // Taken after the second Shutdown, so objects left over from either round would show here.
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

TEST_F(GraphicsLayerTest, EachFailedInitStepIsLoggedAndWhatWasMadeWaitsForShutdown) {
    // Names the call that fails, the exact lines it logs, and which of the two objects the layer
    // still holds afterwards.
    struct Row {
        const char* call;
        std::vector<std::string> lines;
        bool hasVideoSystem;
        bool hasDevice;
    };
    // The steps run in this order, so a later failure leaves more behind: nothing, then the video
    // system, then the device as well.
    const Row rows[] = {
        {"CreateVideoSystem", {"Error creating Direct3D object"}, false, false},
        {"VideoSystem.CreateDevice",
         {"Error: Creating Direct3D device", "Code: ERROR_NOT_AVAILABLE",
          "Description: The device or its driver is not available."},
         true,
         false},
        {"Device.SetRenderState",
         {"Error: Setting render state", "Code: ERROR_NOT_AVAILABLE",
          "Description: The device or its driver is not available."},
         true,
         true},
        {"Device.SetViewport",
         {"Error: Setting viewport", "Code: ERROR_NOT_AVAILABLE",
          "Description: The device or its driver is not available."},
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // The call count below must cover this row alone.
        fake.ClearCalls();
        fake.FailNext(row.call, ERROR_NOT_AVAILABLE);
        log.Restart();

        EXPECT_FALSE(layer.Init(fake.TestWindow(), false));
        EXPECT_EQ(log.Lines(), row.lines);
        EXPECT_EQ(layer.direct3D != nullptr, row.hasVideoSystem);
        EXPECT_EQ(layer.device != nullptr, row.hasDevice);
        // Without a video system there is nothing to make a device with, so Init must stop before
        // trying.
        if (!row.hasVideoSystem) {
            EXPECT_EQ(fake.CallCount("VideoSystem.CreateDevice"), 0);
        }

        // The game's shutdown after a failed start.
        layer.ReleaseTextures();
        layer.Shutdown();
        EXPECT_EQ(layer.direct3D, nullptr);
        EXPECT_EQ(layer.device, nullptr);
        EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    }
}

TEST_F(GraphicsLayerTest, LoadTexturesLoadsTheImagesInOrderWithTheKeyOnlyOnTheCursor) {
    AddEveryImage();
    ASSERT_TRUE(layer.Init(fake.TestWindow(), false));
    layer.LoadTextures();

    EXPECT_NE(layer.sprite, nullptr);
    ASSERT_EQ(fake.Textures().size(), kLoadOrder.size());
    // The fake keeps textures in the order they were made, so comparing by index checks the load
    // order too.
    for (size_t i = 0; i < kLoadOrder.size(); ++i) {
        const FakeTextureRecord& loaded = fake.Textures()[i];
        SCOPED_TRACE(kLoadOrder[i].file);
        EXPECT_EQ(loaded.file, kLoadOrder[i].file);
        // The name is turned into a string first, since comparing two char pointers would compare
        // addresses.
        EXPECT_EQ(loaded.colorKey, std::string(kLoadOrder[i].file) == "./resources/menu/mouse.png"
                                       ? 0x00FF00FFu
                                       : 0u);
        // Asks the fake which file the field's texture came from, which catches two images stored
        // in each other's fields.
        EXPECT_EQ(fake.TextureFile(layer.*kLoadOrder[i].field), kLoadOrder[i].file);
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(GraphicsLayerTest, AnImageThatCannotBeLoadedLeavesOnlyItsFieldNullAndLogsItsName) {
    // Real files: every image a PNG of its own size, except one missing and
    // one that is no PNG.
    cScratchDir dir;
    cLogWatch dirLog;
    const std::string missing = "./resources/sprites/query.png";
    const std::string broken = "./resources/menu/youwin.png";
    for (size_t i = 0; i < kLoadOrder.size(); ++i) {
        const std::string file = kLoadOrder[i].file;
        // The broken file exists with the wrong content, while the missing one is not written at
        // all. The two must end the same way: a null field and one log line.
        if (file == broken) {
            ASSERT_TRUE(dir.WriteFile(file, "not an image"));
        } else if (file != missing) {
            // Each size occurs once: the tiles, at index 7, are 17 x 27. An image in the wrong
            // field is then seen by its size.
            ASSERT_TRUE(dir.WriteFile(file, PngHeader(10 + i, 20 + i)));
        }
    }

    ASSERT_TRUE(layer.Init(fake.TestWindow(), false));
    layer.LoadTextures();

    for (size_t i = 0; i < kLoadOrder.size(); ++i) {
        const std::string file = kLoadOrder[i].file;
        SCOPED_TRACE(file);
        cTexture* texture = layer.*kLoadOrder[i].field;
        // The images after a failed one are still expected, so one failure must not end the
        // loading.
        if (file == missing || file == broken) {
            EXPECT_EQ(texture, nullptr);
        } else {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->GetWidth(), static_cast<int>(10 + i));
            EXPECT_EQ(texture->GetHeight(), static_cast<int>(20 + i));
        }
    }
    // In load order: the win overlay comes before the query sign.
    EXPECT_THAT(dirLog.Lines(),
                ElementsAre("Error loading image " + broken, "Error loading image " + missing));

    // Gives everything back while the scratch directory still exists, as that goes at the end of
    // this body and TearDown runs later.
    layer.ReleaseTextures();
    layer.Shutdown();
}

TEST_F(GraphicsLayerTest, ReleaseAndShutdownGiveEverythingBackOnceAndThenDoNothing) {
    // Before Init there is nothing to give back.
    layer.ReleaseTextures();
    layer.Shutdown();
    EXPECT_THAT(fake.Calls(), IsEmpty());

    AddEveryImage();
    ASSERT_TRUE(layer.Init(fake.TestWindow(), true));
    layer.LoadTextures();

    layer.ReleaseTextures();
    for (const ImageField& image : kLoadOrder) {
        EXPECT_EQ(layer.*image.field, nullptr) << image.file;
    }
    EXPECT_EQ(layer.sprite, nullptr);
    // The sprite and the textures are gone, while the device and its system wait for Shutdown.
    EXPECT_THAT(fake.LiveObjects(), ElementsAre("Device", "VideoSystem"));

    // Cleared so that the next check sees only what a second release does.
    fake.ClearCalls();
    layer.ReleaseTextures();
    EXPECT_THAT(fake.Calls(), IsEmpty());

    // The list was empty before this call, so the two names checked below are its whole effect.
    layer.Shutdown();
    EXPECT_EQ(layer.device, nullptr);
    EXPECT_EQ(layer.direct3D, nullptr);
    // The device goes before the system that made it.
    EXPECT_THAT(fake.CallNames(), ElementsAre("Device.Destroyed", "VideoSystem.Destroyed"));
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());

    // With both pointers null a second Shutdown must not reach the platform, or the objects would
    // be given back twice.
    fake.ClearCalls();
    layer.Shutdown();
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

}  // namespace
