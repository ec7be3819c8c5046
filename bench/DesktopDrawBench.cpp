// Drawing one frame with the desktop back end on SDL's software renderer at the default window
// size (540 x 960): 500 UI elements (rounded panels with a label, a fill bar, an icon and a dim
// badge each) over a room of 200 mesh renderers (target in Release: under 4 ms a frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/desktop/Backend.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/time/EngineReset.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

// Makes an object whose transform is a RectTransform from the start, which is what makes the
// static_cast valid. Size and position are in the parent's units; a null parent is used for the
// canvas.
RectTransform* NewRect(const char* name, Engine::Transform* parent, Vector2 size, Vector2 at) {
    auto* rt = static_cast<RectTransform*>(SceneObject::CreateWithTransform<RectTransform>(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Draws a white 64 x 64 square with corners of radius 20. Each pixel centre is clamped to the
// inner square from 20 to 44; its distance to that point, less 20, is the signed distance d to the
// rounded edge, and 0.5 - d clamped to 0..1 is the coverage. Pixel (6, 5) has d of about -0.19, so
// coverage 0.69 and alpha 175; pixel (0, 0) has d of about 7.6 and stays clear.
void RegisterPanel() {
    auto texture = std::make_shared<Engine::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float cx = std::clamp(x + 0.5f, 20.0f, 44.0f), cy = std::clamp(y + 0.5f, 20.0f, 44.0f);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - 20.0f;
            texture->SetPixel(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255)));
        }
    }
    texture->Apply();
    // The borders of 20 equal the corner radius, so slicing keeps the round corners whole and
    // leaves the middle 24 pixels to stretch. The name is the one the panels pass to SetSprite.
    Engine::UI::Sprite::Register("Panel", Engine::UI::Sprite::Create(texture, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f,
                                                                     Engine::Vector4(20, 20, 20, 20)));
}

// Starts from a reset engine, then sets the screen size and installs the back end before making
// objects. The resolution has to match the OffscreenTarget that the benchmark draws into.
void BuildScene() {
    Engine::ResetForTests();
    Engine::Screen::SetResolution(540, 960);
    Engine::Desktop::Backend::Install();
    RegisterPanel();

    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = 8.0f;
    auto cube = std::make_shared<Engine::Render::Mesh>("Cube");
    std::vector<Vector3> v;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
    // 101) is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    cube->SetVertices(v);
    // Two triangles a face over the eight shared corners, in the order low z, high z, low y, high
    // y, low x, high x. The indices depend on the bit order above.
    cube->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    cube->RecalculateBounds();
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
    material->SetColor(Engine::Color(1.0f, 0.6f, 0.0f, 1.0f));
    // Ten columns by twenty rows, x from -4 to 4.1 and y from -7 to 6.3, at seven depths. Prop 57
    // is in column 7, row 5, at (2.3, -3.5, 1). The props share one mesh and one material.
    for (int i = 0; i < 200; ++i) {
        SceneObject* prop = SceneObject::Create("Prop");
        prop->transform()->SetLocalPosition({-4.0f + static_cast<float>(i % 10) * 0.9f, -7.0f + static_cast<float>(i / 10) * 0.7f,
                                             static_cast<float>(i % 7)});
        prop->transform()->SetLocalScale({0.6f, 0.5f, 0.5f});
        prop->AddComponent<Engine::Render::MeshFilter>()->SetSharedMesh(cube);
        prop->AddComponent<Engine::Render::MeshRenderer>()->SetSharedMaterial(material);
    }

    RectTransform* canvas = NewRect("Canvas", nullptr, {0, 0}, {0, 0});
    canvas->sceneObject()->AddComponent<Engine::UI::Canvas>()->SetReferenceResolution({1080, 1920});
    // Each pass makes five elements, the panel and its four children, which gives the 500 of the
    // benchmark's name.
    for (int i = 0; i < 100; ++i) {
        // Four columns 270 apart and 25 rows 74 apart; panels of 260 x 70 therefore leave gaps of
        // 10 and 4 and don't overlap. Panel 5 is in column 1, row 1, at (-135, 781), and the last
        // row is at y = -921.
        const Vector2 at{-405.0f + static_cast<float>(i % 4) * 270.0f, 855.0f - static_cast<float>(i / 4) * 74.0f};
        RectTransform* panel = NewRect("Panel", canvas, {260, 70}, at);
        auto* image = panel->sceneObject()->AddComponent<Engine::UI::Image>();
        image->SetSprite("Panel");
        image->SetType(Engine::UI::Image::Type::Sliced);
        image->SetColor(Engine::Color(0.13f, 0.59f, 0.95f, 1.0f));
        auto* label = NewRect("Label", panel, {160, 40}, {20, 10})->sceneObject()->AddComponent<Engine::UI::Text>();
        label->SetText("Level " + std::to_string(i + 1));
        label->SetFontSize(26);
        auto* bar = NewRect("Bar", panel, {160, 12}, {20, -20})->sceneObject()->AddComponent<Engine::UI::Image>();
        bar->SetType(Engine::UI::Image::Type::Filled);
        bar->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
        // Fill runs from 0 to 0.9 in steps of a tenth, so the bars differ in width and one in ten
        // is empty.
        bar->SetFillAmount(static_cast<float>(i % 10) / 10.0f);
        auto* icon = NewRect("Icon", panel, {50, 50}, {-95, 0})->sceneObject()->AddComponent<Engine::UI::Image>();
        icon->SetSprite("icon:money");
        auto* badge = NewRect("Badge", panel, {30, 30}, {115, 20})->sceneObject()->AddComponent<Engine::UI::Image>();
        badge->SetColor(Engine::Color(0, 0, 0, 0.6f));
    }
    // A step of zero seconds runs the engine over the new objects before the first draw, without
    // moving time on.
    Engine::HeadlessRunner::Step(0.0);
}

// Only drawing is timed: the engine isn't stepped inside the loop, so each iteration draws the
// same scene.
void BM_DrawFrameOf500UiElementsAnd200Renderers(benchmark::State& state) {
    BuildScene();
    Engine::Desktop::OffscreenTarget target(540, 960);
    Engine::Desktop::Backend::DrawFrame(target.painter());  // glyphs and textures uploaded once
    for (auto _ : state) {
        Engine::Desktop::Backend::DrawFrame(target.painter());
        // SDL queues render commands, so the flush makes the software renderer carry them out
        // inside the iteration that issued them.
        SDL_RenderFlush(target.painter().renderer());
        benchmark::ClobberMemory();
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_DrawFrameOf500UiElementsAnd200Renderers)->Unit(benchmark::kMillisecond);

}  // namespace
