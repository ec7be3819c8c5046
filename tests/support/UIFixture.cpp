/*
 * Builds small UI scenes for tests and drives them with injected pointer input. SetUp prepares the
 * screen, scene and event system; the element builders then go through MakeRect, which gives each
 * object its RectTransform before components are added. Input helpers inject one event and step
 * one frame, and clicks and drags are sequences of those. DumpUI walks the active scene's tree
 * into text for failure messages.
 */
#include "tests/support/UIFixture.h"

#include <fmt/format.h>

#include "platform/core/Screen.h"
#include "platform/ui/Mask.h"

namespace TestSupport {

namespace {

Engine::Transform* ParentTransform(Engine::Component* parent) { return parent ? parent->transform() : nullptr; }

// Appends one line for the object, then recurses into its children in order, indenting two more
// spaces per level.
void DumpObject(const Engine::SceneObject& object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.name();
    if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(object.transform())) {
        const auto c = rt->GetWorldCorners();
        out += fmt::format(" [{:.1f},{:.1f} .. {:.1f},{:.1f}]", c[0].x, c[0].y, c[2].x, c[2].y);
    }
    out += object.activeSelf() ? "" : " (inactive)";
    if (auto* text = object.GetComponent<Engine::UI::Text>()) out += " \"" + text->text() + "\"";
    out += "\n";
    Engine::Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) DumpObject(*t->GetChild(i)->sceneObject(), depth + 1, out);
}

}  // namespace

void UIFixture::SetUp() {
    EngineFixture::SetUp();
    Engine::Screen::SetResolution(1080, 1920);
    MakeScene();
    eventSystem_ = MakeObjectWith<Engine::UI::EventSystem>("EventSystem");
}

Engine::UI::Canvas* UIFixture::MakeCanvas(const std::string& name, int sortingOrder, Engine::Vector2 reference) {
    Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name);
    auto* canvas = object->AddComponent<Engine::UI::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    // Only x is tested, so a reference of (0, 1920) is ignored just like (0, 0).
    if (reference.x > 0.0f) canvas->SetReferenceResolution(reference);
    return canvas;
}

Engine::UI::RectTransform* UIFixture::MakeRect(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                               Engine::Vector2 anchoredPosition, Engine::Vector2 anchorMin,
                                               Engine::Vector2 anchorMax) {
    Engine::SceneObject* object =
        Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, ParentTransform(parent));
    // The static_cast holds because the object was created with a RectTransform just above.
    auto* rt = static_cast<Engine::UI::RectTransform*>(object->transform());
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    // The size is relative to the anchors: with both at one point it is the actual size, while
    // stretched anchors add it to the span between them.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

Engine::UI::Button* UIFixture::MakeButton(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                          Engine::Vector2 anchoredPosition) {
    auto* image = MakeElement<Engine::UI::Image>(name, parent, size, anchoredPosition);
    return image->sceneObject()->AddComponent<Engine::UI::Button>();
}

Engine::UI::ScrollRect* UIFixture::MakeScrollView(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                                  float contentHeight) {
    auto* view = MakeElement<Engine::UI::Image>(name, parent, size);
    auto* scroll = view->sceneObject()->AddComponent<Engine::UI::ScrollRect>();
    // Anchors from (0, 0) to (1, 1) with zero size make the viewport cover the view exactly.
    auto* viewport = MakeRect("Viewport", view, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f});
    viewport->sceneObject()->AddComponent<Engine::UI::RectMask2D>();
    auto* content = MakeRect("Content", viewport, {0.0f, contentHeight}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    // The pivot sits on the top edge, so the content hangs down from the viewport's top; with a
    // centred pivot, content 1000 high would start 500 above it.
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    return scroll;
}

// Averages two opposite corners. A null element or one without a RectTransform yields a default
// Vector2, so Click would still press there instead of failing.
Engine::Vector2 UIFixture::CenterOf(const Engine::Component* element) {
    auto* rt = element ? dynamic_cast<Engine::UI::RectTransform*>(element->transform()) : nullptr;
    if (!rt) return {};
    const auto c = rt->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
}

void UIFixture::PressAt(Engine::Vector2 position) {
    Engine::UI::EventSystem::InjectPointerDown(position);
    Frame();
}

void UIFixture::ReleaseAt(Engine::Vector2 position) {
    Engine::UI::EventSystem::InjectPointerUp(position);
    Frame();
}

void UIFixture::MoveTo(Engine::Vector2 position) {
    Engine::UI::EventSystem::InjectPointerMove(position);
    Frame();
}

void UIFixture::ClickAt(Engine::Vector2 position) {
    PressAt(position);
    ReleaseAt(position);
}

// Dragging from x = 0 to x = 100 in 5 steps moves to 20, 40, 60, 80 and 100, taking 7 frames with
// press and release. With steps at 0 there are no moves. Passing release as false leaves the
// pointer down, so the test must call ReleaseAt itself.
void UIFixture::DragFromTo(Engine::Vector2 from, Engine::Vector2 to, int steps, bool release) {
    PressAt(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(from + (to - from) * t);
    }
    if (release) ReleaseAt(to);
}

void UIFixture::ScrollAt(Engine::Vector2 position, Engine::Vector2 delta) {
    Engine::UI::EventSystem::InjectScroll(position, delta);
    Frame();
}

std::string UIFixture::DumpUI() {
    std::string out;
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    // Without an active scene the dump is an empty string.
    if (!scene) return out;
    for (Engine::SceneObject* root : scene->GetRootObjects()) DumpObject(*root, 0, out);
    return out;
}

}  // namespace TestSupport
