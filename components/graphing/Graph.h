#pragma once
// Tolvane::Graphing: line graphs of functions drawn into a rectangle of the immediate-mode
// interface (platform/ui/ImmediateGUI.h) with the low-level line and quad drawing
// (platform/render/GL.h).
//
// Tick division (Axis::Divide::DoDivide): the step is (max - min) / (count + 1) for Count,
// (max - min) / (length / pixels) for Pixel, `value` for Value. A step of 0 or less gives the ticks
// min and max only. Count and Value add min, min + step, ... while below max - (max - min) * 0.001,
// then max; Pixel adds them while below max + step. Each value maps linearly to a pixel of the
// rectangle (x grows right; y grows upward, from yMax to yMin); a repeated value replaces the
// earlier one in place. With min equal to max every tick maps to the axis start (xMin, or yMax),
// never to NaN. A step too small to move the value on ends the ticks, and at most 10,000 are made,
// so no axis can hang.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/graphing/GraphStyle.h"
#include "foundation/math/SerializableDouble.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Tolvane::Graphing {

// Axis values with their pixels, in the order made.
using Ticks = std::vector<std::pair<double, float>>;

struct Axis {
    struct Divide {
        enum class Type { Count = 0, Value = 1, Pixel = 2 };

        Type type = Type::Pixel;
        int count = 5;
        SerializableDouble value = 5.0;
        float pixels = 50.0f;

        static constexpr int MaxTicks = 10000;

        Ticks DoDivide(const Axis& axis, const Engine::Rect& rect, bool horizontal) const {
            return DoDivide(axis.min, axis.max, rect, horizontal);
        }
        Ticks DoDivide(double min, double max, const Engine::Rect& rect, bool horizontal) const;
    };

    std::string label;
    SerializableDouble min = 0.0;
    SerializableDouble max = 10.0;
    Divide divide;
    std::function<std::string(double)> displayValueNameFunc;

    Axis() = default;
    explicit Axis(std::string label_) : label(std::move(label_)) {}

    Ticks DoDivide(const Engine::Rect& rect, bool isHorizontal) const { return divide.DoDivide(*this, rect, isHorizontal); }
};

class IGraphChannel {
public:
    virtual ~IGraphChannel() = default;
    virtual std::string Label() const = 0;
    virtual Engine::Color Color() const = 0;
    virtual std::optional<double> MinX() const = 0;
    virtual std::optional<double> MaxX() const = 0;
    virtual double GetValue(double x) const = 0;
};

class IGraphData {
public:
    virtual ~IGraphData() = default;
    virtual std::vector<const IGraphChannel*> Channels() const = 0;
};

class Graph {
public:
    virtual ~Graph() = default;

    std::string label = "Graph";
    bool useNaturalStep = false;
    int naturalStep = 1;
    Axis xAxis{"X"};
    Axis yAxis{"Y"};
    GraphStyle style;

    virtual std::shared_ptr<IGraphData> Data() const { return data_; }
    virtual void SetData(std::shared_ptr<IGraphData> data) { data_ = std::move(data); }

private:
    std::shared_ptr<IGraphData> data_;
};

}  // namespace Tolvane::Graphing
