#include "game/Game.h"
#include "platform/TickCounter.h"

namespace {
constexpr uint32_t FRAME_MS = 15;
}

bool cGame::Frame() {
    const uint32_t start = GetTickCount();
    ReadInput();  // a failed read is logged; the frame goes on with the last state
    if (!Process()) {
        return false;  // Quit: nothing is drawn in this frame
    }
    Render();
    // Busy wait on the unsigned difference, so the counter's wrap changes nothing.
    while (static_cast<uint32_t>(GetTickCount() - start) < FRAME_MS) {
    }
    return true;
}
