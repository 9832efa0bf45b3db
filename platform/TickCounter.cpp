/*
 * Reads ticks from one replaceable static function, or from the steady clock while that function
 * is empty.
 */
#include "platform/TickCounter.h"

#include <chrono>
#include <utility>

namespace {

std::function<uint32_t()>& Source() {
    static std::function<uint32_t()> source;
    return source;
}

uint32_t SystemTicks() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t GetTickCount() {
    const auto& source = Source();
    return source ? source() : SystemTicks();
}

void SetTickSource(std::function<uint32_t()> source) {
    Source() = std::move(source);
}
