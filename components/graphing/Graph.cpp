/*
 * Computes the tick values of an axis and the pixel each one falls on. DoDivide picks a step for
 * the division type and walks from min, while AddTick does the mapping and keeps values unique.
 */
#include "components/graphing/Graph.h"

#include <algorithm>

namespace Tolvane::Graphing {

namespace {

void AddTick(Ticks& ticks, double v, double min, double max, const Engine::Rect& rect, bool horizontal) {
    const double t = max != min ? (v - min) / (max - min) : 0.0;
    const float pixel = horizontal
                            ? static_cast<float>(rect.xMin() + (rect.xMax() - rect.xMin()) * t)
                            : static_cast<float>(rect.yMax() + (rect.yMin() - rect.yMax()) * t);
    auto same = std::find_if(ticks.begin(), ticks.end(), [v](const auto& tick) { return tick.first == v; });
    if (same != ticks.end()) {
        same->second = pixel;
    } else {
        ticks.emplace_back(v, pixel);
    }
}

}  // namespace

Ticks Axis::Divide::DoDivide(double min, double max, const Engine::Rect& rect, bool horizontal) const {
    Ticks ticks;
    double step = 0.0;
    switch (type) {
        case Type::Count: step = (max - min) / static_cast<double>(count + 1); break;
        case Type::Pixel: {
            const double length = horizontal ? rect.width : rect.height;
            step = (max - min) / (length / static_cast<double>(pixels));
            break;
        }
        case Type::Value: step = value; break;
    }
    // Written as a negation so that a NaN step takes this exit too.
    if (!(step > 0.0)) {
        AddTick(ticks, min, min, max, rect, horizontal);
        AddTick(ticks, max, min, max, rect, horizontal);
        return ticks;
    }
    const bool pixelSteps = type == Type::Pixel;
    // For 0 to 10 with count 4 the step is 2: the loop makes 0 to 8 and stops below 9.99, so
    // rounding cannot leave a near copy of max. Pixel steps of 2.5 run on while below 12.5,
    // reaching 10.
    const double end = pixelSteps ? max + step : max - (max - min) * static_cast<double>(0.001f);
    int made = 0;
    for (double v = min; v < end && made < MaxTicks; ++made) {
        AddTick(ticks, v, min, max, rect, horizontal);
        const double next = v + step;
        if (next == v) break;
        v = next;
    }
    if (!pixelSteps) AddTick(ticks, max, min, max, rect, horizontal);
    return ticks;
}

}  // namespace Tolvane::Graphing
