#pragma once
// PlotTest: a component that plots quadratic equations, one channel per equation: channel i is
// blue with its hue shifted by i / count, without a label or x limits.
#include <memory>
#include <vector>

#include "components/graphing/Graph.h"
#include "foundation/math/QuadraticEquation.h"
#include "platform/core/Behaviour.h"

namespace Tolvane::Graphing {

class PlotTest : public Engine::Behaviour {
public:
    class GraphChannel : public IGraphChannel {
    public:
        GraphChannel(QuadraticEquation equation, Engine::Color color) : equation_(equation), color_(color) {}
        std::string Label() const override { return {}; }
        Engine::Color Color() const override { return color_; }
        std::optional<double> MinX() const override { return std::nullopt; }
        std::optional<double> MaxX() const override { return std::nullopt; }
        double GetValue(double x) const override { return equation_.Evaluate(static_cast<float>(x)); }

    private:
        QuadraticEquation equation_;
        Engine::Color color_;
    };

    class GraphData : public IGraphData {
    public:
        std::vector<QuadraticEquation> equations;
        std::vector<const IGraphChannel*> Channels() const override;

    private:
        mutable std::vector<GraphChannel> channels_;
    };

    Graph graph;
    std::shared_ptr<GraphData> data = std::make_shared<GraphData>();

    void SetData() { graph.SetData(data); }
};

}  // namespace Tolvane::Graphing
