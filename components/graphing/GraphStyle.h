#pragma once
// The look of a graph: colours and text styles of its frame, title, axes, grid and lines.
// GraphTextStyle::ViewStyle() is the default immediate-mode text style: the game ships no GUI skin
// for graphs.
#include "platform/math/Color.h"
#include "platform/ui/ImmediateGUI.h"

namespace Tolvane::Graphing {

struct GraphTextStyle {
    int size = 12;
    Engine::UI::FontStyle style = Engine::UI::FontStyle::Normal;
    Engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    GraphTextStyle() = default;
    explicit GraphTextStyle(int size_) : size(size_) {}
    GraphTextStyle(int size_, Engine::UI::FontStyle style_) : size(size_), style(style_) {}
    GraphTextStyle(int size_, Engine::UI::FontStyle style_, Engine::Color color_)
        : size(size_), style(style_), color(color_) {}

    Engine::UI::GUIStyle GUIStyle() const;
    static Engine::UI::GUIStyle ViewStyle();
};

struct GraphAxisStyle {
    float size = 35.0f;
    Engine::Color lineColor{0.85f, 0.85f, 0.85f, 0.85f};
    GraphTextStyle label{13, Engine::UI::FontStyle::Bold};
    GraphTextStyle limit{11, Engine::UI::FontStyle::Bold};
    GraphTextStyle divide{9, Engine::UI::FontStyle::Italic};
};

struct GraphGridStyle {
    Engine::Color backColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color lineColor{0.25f, 0.25f, 0.25f, 0.5f};
};

struct GraphLineStyle {};

struct GraphStyle {
    Engine::Color bgColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool sharedAxes = true;
    GraphTextStyle label{15, Engine::UI::FontStyle::Bold, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f)};
    GraphAxisStyle axes;
    GraphAxisStyle xAxis;
    GraphAxisStyle yAxis;
    GraphLineStyle line;
    GraphGridStyle grid;
};

}  // namespace Tolvane::Graphing
