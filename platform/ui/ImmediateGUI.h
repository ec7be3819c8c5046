#pragma once
// GUI: the immediate-mode interface as a recording: groups and styled labels drawn in the current
// event, which is a repaint only when the engine (or a test) says so. Nothing draws the recording
// headless; tests read it.
//
// - BeginGroup(rect) / EndGroup() nest; a label's rectangle is recorded as given (group-local)
//   and also moved by the open groups' origins (screenRect).
// - IsRepaint(): whether the current event is a repaint (false until SetRepaint(true)).
// - ClearRecording() forgets the recording and open groups; the repaint flag stays.
// Main thread only.
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/UITypes.h"

namespace Engine::UI {

struct GUIStyle {
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    Color normalTextColor = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool clipping = true;
    bool wordWrap = false;
};

class GUI {
public:
    enum class CommandKind { BeginGroup, EndGroup, Label };

    struct Command {
        CommandKind kind = CommandKind::Label;
        Rect rect;
        Rect screenRect;
        std::string text;
        GUIStyle style;
    };

    GUI() = delete;

    static void BeginGroup(const Rect& rect);
    static void EndGroup();
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);

    static bool IsRepaint();
    static void SetRepaint(bool repaint);

    static const std::vector<Command>& Recording();
    static void ClearRecording();
};

}  // namespace Engine::UI
