#pragma once

#include <cstdint>
#include <functional>

// The system's millisecond tick counter: unsigned 32 bits, wrapping after
// about 49.7 days. Every rule timed in milliseconds reads it through here.
uint32_t GetTickCount();

// Replaces the counter's source (tests set a clock of their own); an empty
// function restores the system clock.
void SetTickSource(std::function<uint32_t()> source);
