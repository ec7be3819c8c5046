/*
 * Makes one coloured channel per equation and hands out pointers into a list that is rebuilt on
 * each call.
 */
#include "components/graphing/PlotTest.h"

#include "foundation/math/ColorUtils.h"

namespace Tolvane::Graphing {

std::vector<const IGraphChannel*> PlotTest::GraphData::Channels() const {
    // Clearing ends the life of the channels from the previous call, so pointers returned earlier
    // must not be used.
    channels_.clear();
    channels_.reserve(equations.size());
    const float count = static_cast<float>(equations.size());
    for (std::size_t i = 0; i < equations.size(); ++i) {
        channels_.emplace_back(equations[i],
                               ColorUtils::ShiftHSV(Engine::Color(0.0f, 0.0f, 1.0f, 1.0f), static_cast<float>(i) / count, 0.0f, 0.0f));
    }
    std::vector<const IGraphChannel*> result;
    for (const GraphChannel& channel : channels_) result.push_back(&channel);
    return result;
}

}  // namespace Tolvane::Graphing
