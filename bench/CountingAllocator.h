#pragma once
// The heap allocations of a benchmark program, for programs that report "allocs" counters. The
// program links bench/support/CountingAllocator.cpp, which replaces the global operator new; the
// replacement lives in its own translation unit so that no caller sees it inlined beside free().
namespace BenchSupport {

// Allocations through operator new since the program started.
long long HeapAllocations();

}  // namespace BenchSupport
