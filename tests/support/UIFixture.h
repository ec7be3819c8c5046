#pragma once
// A headless UI for tests: a scene with an event system, canvases and elements built in a few
// lines, frames stepped, and clicks, drags and scrolls injected at a point or on an element.
//
//   class MyTest : public TestSupport::UIFixture {};
//   TEST_F(MyTest, Something) {
//       auto* canvas = MakeCanvas("Main");
//       auto* button = MakeButton("Ok", canvas, {200, 80});
//       Click(button);
//       EXPECT_EQ(clicks, 1) << DumpUI();
//   }
//
// Screen positions are pixels with the origin at the bottom-left; the screen is 1080 x 1920
// unless a test sets another. Each pointer action steps the frames it needs (down and up in
// separate frames, a drag in a few moves).
#include <string>

#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace TestSupport {

class UIFixture : public EngineFixture {
protected:
    void SetUp() override;

    Engine::UI::EventSystem* eventSystem() const { return eventSystem_.Get(); }

    // A screen-space overlay canvas; reference (0, 0) keeps the scale factor at 1.
    Engine::UI::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                   Engine::Vector2 referenceResolution = {0.0f, 0.0f});
    // A rectangle under `parent` (a canvas, an element or its RectTransform), point-anchored at
    // the parent's centre unless anchors are given.
    Engine::UI::RectTransform* MakeRect(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                        Engine::Vector2 anchoredPosition = {0.0f, 0.0f},
                                        Engine::Vector2 anchorMin = {0.5f, 0.5f},
                                        Engine::Vector2 anchorMax = {0.5f, 0.5f});
    template <class T>
    T* MakeElement(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                   Engine::Vector2 anchoredPosition = {0.0f, 0.0f}) {
        return MakeRect(name, parent, size, anchoredPosition)->sceneObject()->AddComponent<T>();
    }
    // An image with a button on it.
    Engine::UI::Button* MakeButton(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                   Engine::Vector2 anchoredPosition = {0.0f, 0.0f});
    // A scroll view filling `size`: viewport with a RectMask2D, content anchored to the top
    // stretching across, of the given content height.
    Engine::UI::ScrollRect* MakeScrollView(const std::string& name, Engine::Component* parent, Engine::Vector2 size,
                                           float contentHeight);

    // The screen position of an element's centre.
    static Engine::Vector2 CenterOf(const Engine::Component* element);

    void Frame() { Step(); }
    void PressAt(Engine::Vector2 position);
    void ReleaseAt(Engine::Vector2 position);
    void MoveTo(Engine::Vector2 position);
    void ClickAt(Engine::Vector2 position);
    void Click(const Engine::Component* element) { ClickAt(CenterOf(element)); }
    // Down at `from`, `steps` moves to `to` one frame each, up at `to`.
    void DragFromTo(Engine::Vector2 from, Engine::Vector2 to, int steps = 5, bool release = true);
    void Drag(const Engine::Component* element, Engine::Vector2 delta, int steps = 5, bool release = true) {
        DragFromTo(CenterOf(element), CenterOf(element) + delta, steps, release);
    }
    void ScrollAt(Engine::Vector2 position, Engine::Vector2 delta);

    // One line per object under every root of the active scene: indentation, name, rectangle in
    // screen pixels (world corners), active flag, and the text of a Text.
    static std::string DumpUI();

private:
    Engine::Ref<Engine::UI::EventSystem> eventSystem_;
};

}  // namespace TestSupport
