/*
 * Times the span from construction to StopAndPrint and logs it.
 */
#include "foundation/text/QuickStopwatch.h"

#include <utility>

#include "foundation/logging/SuperLog.h"
#include "platform/math/Color.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

QuickStopwatch::QuickStopwatch(std::string label_) : label(std::move(label_)), sw(Engine::Stopwatch::StartNew()) {}

std::int64_t QuickStopwatch::StopAndPrint() {
    // Stopping before the reading keeps the cost of formatting and logging out of the figure that
    // is logged and returned.
    sw.Stop();
    const std::int64_t elapsed = sw.ElapsedMilliseconds();
    SuperLog::Log(Engine::Format("{0} took {1} ms", label, elapsed), nullptr, "Stopwatch",
                  Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    return elapsed;
}

}  // namespace Tolvane
