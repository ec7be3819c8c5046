// The UI toolkit's hot paths: a layout rebuild of a long scroll list and one pointer raycast over
// many graphics (targets in Release: rebuild under 1 ms, raycast under 20 µs).
#include <benchmark/benchmark.h>

#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISystem.h"

namespace {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// Both benchmarks build a static interface on a fresh portrait canvas and then time one call on
// it: a forced layout rebuild, or a pointer raycast. Objects are created with a RectTransform as
// their transform, which is what makes the downcast here valid. No frame is stepped, so the layout
// and the draw list are brought up to date by explicit calls.
RectTransform* NewRect(const char* name, Engine::Transform* parent) {
    return static_cast<RectTransform*>(SceneObject::CreateWithTransform<RectTransform>(name, parent)->transform());
}

RectTransform* MakeCanvas() {
    // The reset comes first, so that the resolution and canvas set up next are not wiped by it.
    Engine::ResetForTests();
    Engine::Screen::SetResolution(1080, 1920);
    RectTransform* canvas = NewRect("Canvas", nullptr);
    // The reference resolution equals the screen's, so canvas units match pixels, and the raycast
    // point can be worked out from the panel positions directly.
    canvas->sceneObject()->AddComponent<Engine::UI::Canvas>()->SetReferenceResolution({1080, 1920});
    return canvas;
}

// A scroll list's content of 200 rows, each a row layout of an icon, a label and a button.
void BM_LayoutRebuildOfAScrollList(benchmark::State& state) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* content = NewRect("Content", canvas);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    // With anchors and pivot at the top edge, the content grows downwards as the fitter sets its
    // height.
    content->SetPivot({0.5f, 1});
    auto* column = content->sceneObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->SetSpacing(8);
    // Rows keep their preferred height instead of sharing out spare space. With 160 per row and 8
    // between rows, 200 rows need 200 * 160 + 199 * 8 = 33,592 units, before any padding of the
    // column.
    column->SetChildForceExpandHeight(false);
    content->sceneObject()->AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 200; ++i) {
        RectTransform* row = NewRect("Row", content);
        row->sceneObject()->AddComponent<Engine::UI::Image>();
        row->sceneObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredHeight(160);
        auto* line = row->sceneObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
        line->SetPadding({20, 20, 10, 10});
        // Padding of 40, two gaps of 12, the icon's 140 and the button's 220 take 424 units of a
        // row's width; the label has to fit in what remains.
        line->SetSpacing(12);
        RectTransform* icon = NewRect("Icon", row);
        icon->sceneObject()->AddComponent<Engine::UI::Image>();
        icon->sceneObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredWidth(140);
        RectTransform* label = NewRect("Label", row);
        label->sceneObject()->AddComponent<Engine::UI::Text>()->SetText("Generator level 12");
        RectTransform* button = NewRect("Buy", row);
        button->sceneObject()->AddComponent<Engine::UI::Image>();
        button->sceneObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredWidth(220);
    }
    for (auto _ : state) {
        // Nothing changes between passes, so the rebuild is forced rather than left to a change in
        // the layout.
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        benchmark::DoNotOptimize(content->rect());
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_LayoutRebuildOfAScrollList)->Unit(benchmark::kMicrosecond);

// A screen of 1,000 graphics in nested panels; the pointer hits the bottom-most one.
void BM_RaycastOverManyGraphics(benchmark::State& state) {
    RectTransform* canvas = MakeCanvas();
    for (int p = 0; p < 100; ++p) {
        RectTransform* panel = NewRect("Panel", canvas);
        panel->SetSizeDelta({100, 100});
        // Panels of 100 units stand 100 apart, so they tile a 10 by 10 block without overlapping.
        // Panel 0 is centred at (-450, -450) and panel 99 at (450, 450).
        panel->SetAnchoredPosition({static_cast<float>(p % 10) * 100 - 450, static_cast<float>(p / 10) * 100 - 450});
        panel->sceneObject()->AddComponent<Engine::UI::Image>();
        for (int i = 0; i < 9; ++i) {
            RectTransform* item = NewRect("Item", panel);
            item->SetSizeDelta({20, 20});
            // The nine items reach 25 + 10 = 35 units from the panel's centre, which leaves a bare
            // border 15 units wide.
            item->SetAnchoredPosition({static_cast<float>(i % 3) * 25 - 25, static_cast<float>(i / 3) * 25 - 25});
            item->sceneObject()->AddComponent<Engine::UI::Image>();
        }
    }
    Engine::UI::UIDrawList::Build();
    // This gives (50, 470). Panel 0 is centred at (90, 510) on screen, so the point lies 40 units
    // left of and below its centre: inside the panel's 50 but beyond the items' 35, so only the
    // panel's own image is under it.
    const Engine::Vector2 point(540 - 450 - 40, 960 - 450 - 40);  // the first panel's corner
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::UI::EventSystem::Raycast(point));
    }
    // The scene holds 100 panel images and 900 item images.
    state.counters["graphics"] = static_cast<double>(Engine::UI::UIDrawList::items().size());
    Engine::ResetForTests();
}
BENCHMARK(BM_RaycastOverManyGraphics)->Unit(benchmark::kMicrosecond);

}  // namespace
