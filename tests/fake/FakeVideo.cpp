// The fake video system, device, sprite and textures.

#include <algorithm>

#include "tests/fake/FakeState.h"

namespace {

// The size and the file name of a texture live in a record in the shared state, so a test can
// still read them after the texture itself is gone.
class cFakeTexture : public cFakeObject<cTexture> {
public:
    cFakeTexture(std::shared_ptr<cFakeState> shared, FakeTextureRecord* record)
        : cFakeObject(std::move(shared), "Texture", record->file), record(record) {
        // Ties the record to the live object; the destructor sets the pointer back to null, so a
        // null object means that no texture stands behind the record.
        record->object = this;
    }
    ~cFakeTexture() override { record->object = nullptr; }

    int GetWidth() const override { return record->width; }
    int GetHeight() const override { return record->height; }

    // Points into state->textures and is not owned here. That container has to keep its elements
    // in place when it grows, because this address is used until the destructor runs.
    FakeTextureRecord* record;
};

class cFakeSprite : public cFakeObject<cSprite> {
public:
    explicit cFakeSprite(std::shared_ptr<cFakeState> shared)
        : cFakeObject(std::move(shared), "Sprite", "") {}

    Result Begin(uint32_t flags) override {
        return Call("Begin", FakeHex(flags, 2), [&] {
            // Begin and End have to alternate: a second Begin without an End between them gives
            // ERROR_INVALID_CALL and leaves the batch open.
            if (active) {
                return ERROR_INVALID_CALL;
            }
            active = true;
            return RESULT_OK;
        });
    }

    Result Draw(cTexture* texture, const Rect* source, float x, float y, uint32_t color) override {
        // The cast gives null for a null texture and also for one that is no cFakeTexture. The
        // argument text keeps the two apart: "null" for the first, an empty name for the second.
        auto* fake = dynamic_cast<cFakeTexture*>(texture);
        const std::string file = fake != nullptr ? fake->record->file : std::string();
        std::string args = texture == nullptr ? std::string("null") : file;
        if (source != nullptr) {
            args += ", (" + std::to_string(source->left) + ", " + std::to_string(source->top) +
                    ", " + std::to_string(source->right) + ", " + std::to_string(source->bottom) +
                    ")";
        } else {
            args += ", none";
        }
        args += ", " + FakeNumber(x) + ", " + FakeNumber(y) + ", " + FakeHex(color);
        return Call("Draw", args, [&] {
            if (!active) {
                return ERROR_INVALID_CALL;
            }
            // The flag tells a missing rectangle from a real one of four zeros, since the stored
            // rectangle is the same in both cases. The file name is kept beside the pointer, which
            // may outlast its texture.
            FakeDraw draw{texture, file, source != nullptr, Rect{0, 0, 0, 0}, x, y, color};
            if (source != nullptr) {
                draw.source = *source;
            }
            state->draws.push_back(draw);
            return RESULT_OK;
        });
    }

    Result End() override {
        return Call("End", "", [&] {
            if (!active) {
                return ERROR_INVALID_CALL;
            }
            active = false;
            return RESULT_OK;
        });
    }

private:
    bool active = false;
};

class cFakeVideoDevice : public cFakeObject<cVideoDevice> {
public:
    cFakeVideoDevice(std::shared_ptr<cFakeState> shared, FakeVideoDeviceRecord* record)
        : cFakeObject(std::move(shared), "Device", ""), record(record) {
        record->object = this;
    }
    ~cFakeVideoDevice() override { record->object = nullptr; }

    Result SetRenderState(RenderState renderState, uint32_t value) override {
        return Call("SetRenderState", std::to_string(renderState) + ", " + std::to_string(value),
                    [&] {
                        // Lighting is the one state taken; another state is refused before the
                        // record changes.
                        if (renderState != RENDERSTATE_LIGHTING) {
                            return ERROR_INVALID_ARGUMENT;
                        }
                        record->lightingSet = true;
                        record->lighting = value;
                        return RESULT_OK;
                    });
    }

    Result SetViewport(const Viewport& v) override {
        const std::string args = std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                                 std::to_string(v.width) + "x" + std::to_string(v.height) + ", " +
                                 FakeNumber(v.minZ) + ", " + FakeNumber(v.maxZ);
        return Call("SetViewport", args, [&] {
            // The viewport must lie inside the back buffer, and touching its edge is allowed. With
            // a buffer 640 wide, x 0 and width 640 passes, while x 1 and width 640 reaches 641 and
            // is refused. An equal minZ and maxZ passes too.
            const PresentParams& p = record->params;
            if (v.x < 0 || v.y < 0 || v.width <= 0 || v.height <= 0 ||
                v.x + v.width > p.backBufferWidth || v.y + v.height > p.backBufferHeight ||
                v.minZ < 0.0f || v.maxZ > 1.0f || v.minZ > v.maxZ) {
                return ERROR_INVALID_ARGUMENT;
            }
            record->viewportSet = true;
            record->viewport = v;
            return RESULT_OK;
        });
    }

    Result Clear(uint32_t color) override {
        return Call("Clear", FakeHex(color), [&] {
            record->clearColor = color;
            ++record->clears;
            return RESULT_OK;
        });
    }

    Result BeginScene() override {
        return Call("BeginScene", "", [&] {
            if (record->inScene) {
                return ERROR_INVALID_CALL;
            }
            record->inScene = true;
            return RESULT_OK;
        });
    }

    Result EndScene() override {
        return Call("EndScene", "", [&] {
            if (!record->inScene) {
                return ERROR_INVALID_CALL;
            }
            record->inScene = false;
            // Counted at the end, so scenes holds finished pairs and not one that is still open.
            ++record->scenes;
            return RESULT_OK;
        });
    }

    Result Present() override {
        return Call("Present", "", [&] {
            ++record->presents;
            return RESULT_OK;
        });
    }

    Result CreateSprite(cSprite** sprite) override {
        // The result is settled first. HandOut gets a function that makes the sprite, not a
        // finished sprite, so it can go by r before one is allocated.
        Result r = Call("CreateSprite", "",
                        [&] { return sprite != nullptr ? RESULT_OK : ERROR_INVALID_ARGUMENT; });
        HandOut(sprite, r, [&] { return new cFakeSprite(state); });
        return r;
    }

    Result CreateTextureFromFile(const char* file, uint32_t colorKey, cTexture** texture) override {
        // A null file cannot be turned into a string, so the text "null" takes its place; the
        // check below still looks at the pointer itself.
        const std::string name = file != nullptr ? file : "null";
        int width = 0;
        int height = 0;
        Result r = Call("CreateTextureFromFile", name + ", " + FakeHex(colorKey), [&] {
            if (file == nullptr || texture == nullptr) {
                return ERROR_INVALID_ARGUMENT;
            }
            // Fills width and height, which the second lambda reads by reference, so this has to
            // come before HandOut. Its result goes back unchanged.
            return state->FindImage(file, &width, &height);
        });
        HandOut(texture, r, [&] {
            // The record is added first because the texture keeps its address; the constructor
            // then replaces the nullptr with the new object.
            state->textures.push_back({name, colorKey, width, height, nullptr});
            return new cFakeTexture(state, &state->textures.back());
        });
        return r;
    }

    Result ReadPicture(uint32_t* pixels) override {
        return Call("ReadPicture", "", [&] {
            if (pixels == nullptr) {
                return ERROR_INVALID_ARGUMENT;
            }
            // Each pixel gets the last clear colour, so draws do not show. The caller's buffer
            // must have room for 640 * 480 = 307200 values, whatever back buffer the device was
            // made with.
            std::fill(pixels, pixels + 640 * 480, record->clearColor);
            return RESULT_OK;
        });
    }

private:
    FakeVideoDeviceRecord* record;
};

class cFakeVideoSystem : public cFakeObject<cVideoSystem> {
public:
    explicit cFakeVideoSystem(std::shared_ptr<cFakeState> shared)
        : cFakeObject(std::move(shared), "VideoSystem", "") {}

    Result CreateDevice(cWindow* focusWindow, const PresentParams& params,
                        cVideoDevice** device) override {
        const std::string args = state->WindowName(focusWindow) + ", " +
                                 std::to_string(params.backBufferWidth) + "x" +
                                 std::to_string(params.backBufferHeight) + ", " +
                                 std::to_string(params.backBufferFormat) + ", " +
                                 (params.windowed ? "windowed" : "fullscreen") + ", " +
                                 std::to_string(params.presentInterval);
        Result r = Call("CreateDevice", args, [&] {
            // These checks run before the one for the format, so a zero width together with a
            // wrong format gives ERROR_INVALID_ARGUMENT, not ERROR_BAD_FORMAT.
            if (device == nullptr || !state->IsWindow(focusWindow) || params.backBufferWidth <= 0 ||
                params.backBufferHeight <= 0) {
                return ERROR_INVALID_ARGUMENT;
            }
            if (params.backBufferFormat != PIXEL_X8R8G8B8) {
                return ERROR_BAD_FORMAT;
            }
            return RESULT_OK;
        });
        HandOut(device, r, [&] {
            FakeVideoDeviceRecord record{};
            record.window = focusWindow;
            record.params = params;
            state->videoDevices.push_back(record);
            return new cFakeVideoDevice(state, &state->videoDevices.back());
        });
        return r;
    }
};

}  // namespace

cVideoSystem* MakeFakeVideoSystem(const std::shared_ptr<cFakeState>& state) {
    return new cFakeVideoSystem(state);
}
