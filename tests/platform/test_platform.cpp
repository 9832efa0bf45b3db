/*
 * Checks that the tick counter reads from a replaceable source, and that result codes have a name
 * and a description only when they are listed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Result.h"
#include "platform/TickCounter.h"

namespace {

TEST(TickCounter, SettableSourceAndItsRestore) {
    uint32_t now = 0xFFFFFFF0u;
    // The lambda refers to a local, so the source must be reset before the test returns.
    SetTickSource([&now] { return now; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut to 0x10.
    now += 0x20;  // wraps like the system counter
    EXPECT_EQ(GetTickCount(), 0x10u);
    SetTickSource({});
    // Back on the system clock, which runs on its own.
    uint32_t a = GetTickCount();
    uint32_t b = GetTickCount();
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // reads.
    EXPECT_LE(b - a, 1000u);
}

TEST(Result, NamesAndDescriptionsOfListedCodesOnly) {
    for (Result code :
         {RESULT_OK, RESULT_NOTHING_TO_DO, ERROR_FAILED, ERROR_INVALID_CALL, ERROR_INVALID_ARGUMENT,
          ERROR_OUT_OF_MEMORY, ERROR_NOT_AVAILABLE, ERROR_NO_DISPLAY, ERROR_NOT_ACQUIRED,
          ERROR_INPUT_LOST, ERROR_NO_AUDIO_DEVICE, ERROR_BAD_FORMAT, ERROR_BUFFER_LOST,
          ERROR_FILE_NOT_FOUND, ERROR_BAD_FILE, ERROR_NOT_SUPPORTED}) {
        ASSERT_NE(ResultName(code), nullptr) << code;
        ASSERT_NE(ResultDescription(code), nullptr) << code;
        EXPECT_FALSE(std::string(ResultDescription(code)).empty()) << code;
    }
    EXPECT_STREQ(ResultName(ERROR_INPUT_LOST), "ERROR_INPUT_LOST");
    // Unlisted codes give null, not a fallback text, so callers must check before printing.
    for (Result code : {2, -15, -12345, INT32_MIN}) {
        EXPECT_EQ(ResultName(code), nullptr) << code;
        EXPECT_EQ(ResultDescription(code), nullptr) << code;
    }
    EXPECT_TRUE(Failed(ERROR_FAILED));
    EXPECT_TRUE(Succeeded(RESULT_NOTHING_TO_DO));
}

}  // namespace
