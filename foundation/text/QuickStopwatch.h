#pragma once
// QuickStopwatch: measures from its construction; StopAndPrint stops it, logs
// "<label> took <ms> ms" through SuperLog with the grey prefix "Stopwatch", and returns the whole
// elapsed milliseconds. It reads the engine's stopwatch, so tests drive it with the device clock.
#include <cstdint>
#include <string>

#include "platform/runtime/Stopwatch.h"

namespace Tolvane {

class QuickStopwatch {
public:
    explicit QuickStopwatch(std::string label_);

    std::int64_t StopAndPrint();

    std::string label;
    Engine::Stopwatch sw;
};

}  // namespace Tolvane
