#pragma once
// The heap allocations of a benchmark program, for programs that report "allocs" counters. The
// program links bench/support/CountingAllocator.cpp, which replaces the global operator new; the
// replacement lives in its own translation unit so that no caller sees it inlined beside free().
#include <string>

namespace BenchSupport {

// Allocations through operator new since the program started.
long long HeapAllocations();

// The message a benchmark fails with when its steady frames allocated (empty when none did):
// after warm-up a frame takes nothing from the heap.
std::string SteadyFrameAllocations(long long allocations, long long frames, const char* what);

}  // namespace BenchSupport
