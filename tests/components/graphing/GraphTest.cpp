/*
 * Checks how axis limits are divided into ticks and which commands a graph issues when it is
 * drawn. A division turns a value range and a rectangle into pairs of value and pixel position.
 * Drawing is judged by recorded GL and GUI commands instead of pixels; these recordings and the
 * repaint flag are static state shared between tests, so each drawing test clears the GL recording
 * before it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "components/graphing/GraphDrawer.h"
#include "components/graphing/PlotTest.h"
#include "platform/render/GL.h"
#include "platform/ui/ImmediateGUI.h"

namespace {

using Engine::Rect;
using Engine::Render::GL;
using Engine::UI::GUI;
using namespace Tolvane::Graphing;

// Drops the pixel positions, so that a test can compare the tick values alone.
std::vector<double> Values(const Ticks& ticks) {
    std::vector<double> values;
    for (const auto& tick : ticks) values.push_back(tick.first);
    return values;
}

TEST(AxisDivide, PixelAndCountDivisions) {
    Axis::Divide pixel;  // Pixel, 50 pixels per tick
    // 500 pixels at 50 per tick give 10 steps and, with both ends included, 11 ticks. Positions
    // start at the rectangle's left edge, 100.
    const Ticks byPixel = pixel.DoDivide(0.0, 10.0, Rect(100, 0, 500, 40), true);
    ASSERT_EQ(byPixel.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(byPixel[static_cast<std::size_t>(i)].first, i);
        EXPECT_FLOAT_EQ(byPixel[static_cast<std::size_t>(i)].second, 100.0f + 50.0f * static_cast<float>(i));
    }

    Axis::Divide count;
    count.type = Axis::Divide::Type::Count;
    // A count is a target, not a promise: 10 / 4 would be a step of 2.5, but the ticks come out 2
    // apart, which makes six of them.
    count.count = 4;
    const Ticks byCount = count.DoDivide(0.0, 10.0, Rect(0, 20, 30, 200), false);
    EXPECT_EQ(Values(byCount), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // Vertical values grow upward: min at the bottom.
    EXPECT_FLOAT_EQ(byCount.front().second, 220.0f);
    EXPECT_FLOAT_EQ(byCount.back().second, 20.0f);

    Axis::Divide value;
    value.type = Axis::Divide::Type::Value;
    value.value = 3.0;
    // The maximum is added as a last tick even though 10 is not a multiple of 3.
    EXPECT_EQ(Values(value.DoDivide(0.0, 10.0, Rect(0, 0, 100, 10), true)), (std::vector<double>{0, 3, 6, 9, 10}));
}

TEST(AxisDivide, EqualLimitsAndTinyStepsEndWithoutNaN) {
    for (auto type : {Axis::Divide::Type::Count, Axis::Divide::Type::Pixel, Axis::Divide::Type::Value}) {
        Axis::Divide divide;
        divide.type = type;
        // The range has no width, so neither a step nor a position may be derived by dividing by
        // it. One tick at the start of the rectangle remains.
        const Ticks ticks = divide.DoDivide(4.0, 4.0, Rect(10, 0, 100, 50), true);
        ASSERT_EQ(ticks.size(), 1u) << static_cast<int>(type);
        EXPECT_EQ(ticks[0].first, 4.0);
        EXPECT_FLOAT_EQ(ticks[0].second, 10.0f);
    }
    Axis::Divide tiny;
    tiny.type = Axis::Divide::Type::Value;
    // Adding 1e-30 to 1e6 gives 1e6 again in double precision, so a loop that waits for the
    // maximum would never end.
    tiny.value = 1e-30;
    const Ticks ticks = tiny.DoDivide(1e6, 2e6, Rect(0, 0, 100, 10), true);
    EXPECT_EQ(ticks.size(), 2u);  // the step cannot move 1e6: min, then max
    // A range of 1e6 in steps of 1e-3 would need a billion ticks, and the limit stops the list
    // just past MaxTicks.
    tiny.value = 1e-3;
    EXPECT_EQ(tiny.DoDivide(0.0, 1e6, Rect(0, 0, 100, 10), true).size(), static_cast<std::size_t>(Axis::Divide::MaxTicks) + 1);
}

class Steps : public IGraphChannel {
public:
    std::string Label() const override { return "steps"; }
    Engine::Color Color() const override { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    std::optional<double> MinX() const override { return std::nullopt; }
    std::optional<double> MaxX() const override { return std::nullopt; }
    // Jumps to 20 between 3 and 6 and is 5 elsewhere, which carries the curve out through the top
    // of the plot and back in.
    double GetValue(double x) const override { return x >= 3.0 && x <= 6.0 ? 20.0 : 5.0; }
};

class OneChannel : public IGraphData {
public:
    // The pointer refers to a member, so it is valid only as long as this object. The graph keeps
    // the data alive through a shared pointer.
    std::vector<const IGraphChannel*> Channels() const override { return {&steps}; }
    Steps steps;
};

// Finds the line strips of one channel by the colour of their first vertex. The returned pointers
// lead into the recording, so they must be used before it is cleared or drawn to again.
std::vector<const GL::Command*> Strips(const Engine::Color& color) {
    std::vector<const GL::Command*> strips;
    for (const GL::Command& c : GL::Recording()) {
        if (c.kind == GL::CommandKind::Primitive && c.mode == GL::Mode::LineStrip && c.colors.front() == color) {
            strips.push_back(&c);
        }
    }
    return strips;
}

TEST(GraphDrawer, AChannelLeavingThroughTheTopIsClippedAndResumes) {
    GL::ClearRecording();
    GUI::ClearRecording();
    Graph graph;
    graph.SetData(std::make_shared<OneChannel>());

    GraphDrawer::Draw(graph, Rect(0, 0, 400, 300));
    EXPECT_TRUE(GL::Recording().empty());  // not a repaint

    GUI::SetRepaint(true);
    GraphDrawer::Draw(graph, Rect(20, 30, 400, 300));
    // Each pushed matrix has been popped again, so drawing leaves the caller's matrix state as it
    // was.
    EXPECT_EQ(GL::matrixDepth(), 0);
    EXPECT_EQ(GL::unbalancedPops(), 0);
    ASSERT_GE(GL::Recording().size(), 3u);
    EXPECT_EQ(GL::Recording()[0].kind, GL::CommandKind::PushMatrix);
    EXPECT_EQ(GL::Recording()[1].kind, GL::CommandKind::LoadPixelMatrix);
    EXPECT_EQ(GL::Recording()[2].kind, GL::CommandKind::SetPass);
    EXPECT_EQ(GL::Recording()[2].material, GraphDrawer::Mat());

    // r is the group's rectangle less a 1-pixel frame; the plot area's top is r's top.
    const float outTop = 1.0f;
    const auto strips = Strips({1.0f, 0.0f, 0.0f, 1.0f});
    // One strip runs up to the jump and another starts after the drop. A single strip would draw a
    // line across the gap.
    ASSERT_EQ(strips.size(), 2u);
    const auto& first = strips[0]->vertices;
    EXPECT_FLOAT_EQ(first.back().y, outTop);
    // Pixel y grows downward, so greater means below the top edge. Only the last point, where the
    // curve is cut off, may touch it.
    for (std::size_t i = 0; i + 1 < first.size(); ++i) EXPECT_GT(first[i].y, outTop);
    const auto& second = strips[1]->vertices;
    EXPECT_GT(second.front().y, outTop);
    EXPECT_GT(second.front().x, first.back().x);
    for (const GL::Command* strip : strips) {
        for (const auto& v : strip->vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    }

    // Both axes start at 0: the minimum is written once, in the corner, and no axis ticks it.
    int zeros = 0;
    for (const GUI::Command& c : GUI::Recording()) {
        if (c.kind == GUI::CommandKind::Label && c.text == "0") ++zeros;
    }
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(GUI::Recording().front().kind, GUI::CommandKind::BeginGroup);
    // Group begin and end enclose all other GUI commands, so the labels are placed relative to the
    // graph as well.
    EXPECT_EQ(GUI::Recording().back().kind, GUI::CommandKind::EndGroup);
}

TEST(GraphDrawer, AnAxisWithEqualLimitsDrawsNoNaN) {
    GL::ClearRecording();
    GUI::SetRepaint(true);
    PlotTest::GraphData data;
    data.equations = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 2.0f}};
    Graph graph;
    // Equal limits make the y range zero, and scaling by it without a guard would put NaN into the
    // vertices.
    graph.yAxis.min = 3.0;
    graph.yAxis.max = 3.0;
    // The graph receives a copy, so data can still be queried below.
    graph.SetData(std::make_shared<PlotTest::GraphData>(data));
    GraphDrawer::Draw(graph, Rect(0, 0, 300, 200));
    for (const GL::Command& c : GL::Recording()) {
        for (const auto& v : c.vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    }
    const auto channels = data.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->Color(), Engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NE(channels[1]->Color(), channels[0]->Color());
    // The second equation gives 1 * 3 + 2 = 5 at x = 3.
    EXPECT_FLOAT_EQ(static_cast<float>(channels[1]->GetValue(3.0)), 5.0f);
}

}  // namespace
