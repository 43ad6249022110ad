#pragma once
// Counts heap allocations made through global operator new (replaced in AllocationCounter.cpp),
// so a benchmark can report how many allocations a frame makes once running.
#include <cstddef>

namespace Bench {
std::size_t AllocationCount();
} // namespace Bench
