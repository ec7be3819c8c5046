/*
 * Records GUI calls as a list of commands in one static state shared by all the functions.
 * BeginGroup pushes a rectangle, EndGroup pops it, and commands in between add the open groups'
 * origins to their screen rectangle.
 */
#include "platform/ui/ImmediateGUI.h"

namespace Engine::UI {

namespace {

struct GUIState {
    std::vector<GUI::Command> commands;
    std::vector<Rect> groups;
    bool repaint = false;
};

GUIState& State() {
    static GUIState state;
    return state;
}

// Groups at (10, 20) and (5, 5) put a label given at (1, 1) at (16, 26) on screen.
Vector2 Origin() {
    Vector2 origin;
    for (const Rect& group : State().groups) {
        origin.x += group.x;
        origin.y += group.y;
    }
    return origin;
}

}  // namespace

void GUI::BeginGroup(const Rect& rect) {
    GUIState& state = State();
    const Vector2 origin = Origin();
    // Recorded before the push, so a group's screenRect counts only its parents.
    state.commands.push_back({CommandKind::BeginGroup, rect, Rect(rect.x + origin.x, rect.y + origin.y, rect.width, rect.height), {}, {}});
    state.groups.push_back(rect);
}

void GUI::EndGroup() {
    GUIState& state = State();
    // An unmatched EndGroup pops nothing but is still recorded.
    if (!state.groups.empty()) state.groups.pop_back();
    state.commands.push_back({CommandKind::EndGroup, {}, {}, {}, {}});
}

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    const Vector2 origin = Origin();
    State().commands.push_back(
        {CommandKind::Label, rect, Rect(rect.x + origin.x, rect.y + origin.y, rect.width, rect.height), text, style});
}

bool GUI::IsRepaint() { return State().repaint; }
void GUI::SetRepaint(bool repaint) { State().repaint = repaint; }

const std::vector<GUI::Command>& GUI::Recording() { return State().commands; }

void GUI::ClearRecording() {
    GUIState& state = State();
    state.commands.clear();
    state.groups.clear();
}

}  // namespace Engine::UI
