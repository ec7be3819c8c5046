// A painter on a target that keeps its pixels draws again only where the frame's calls changed,
// and what it shows is always what a whole redraw of the same state shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/UIFixture.h"

namespace {

using namespace Engine::Desktop;

constexpr int kWidth = 160;
constexpr int kHeight = 240;

// The pixels where two targets differ.
int DifferentPixels(const OffscreenTarget& a, const OffscreenTarget& b) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const SDL_Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++different;
        }
    }
    return different;
}

long long RedrawnArea(const Painter& painter) {
    long long area = 0;
    for (const SDL_Rect& r : painter.lastRedrawn()) area += static_cast<long long>(r.w) * r.h;
    return area;
}

// Whether a redrawn area holds the SDL pixel (x, y).
bool Redrew(const Painter& painter, int x, int y) {
    for (const SDL_Rect& r : painter.lastRedrawn()) {
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
}

// A room camera with a picture and a walker in it, a screen of panels and texts over it, and a
// popup that opens and closes.
class PartialRedrawTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Backend::Install();
        Engine::Screen::SetResolution(kWidth, kHeight);
        camera = MakeObjectWith<Engine::Camera>("Room");
        camera->orthographic = true;
        camera->orthographicSize = 6.0f;
        camera->backgroundColor = Engine::Color(0.85f, 0.8f, 0.7f, 1.0f);
        camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        walker = MakeObjectWith<Engine::Render::SpriteRenderer>("Walker");
        walker->SetColor(Engine::Color(0.2f, 0.3f, 0.9f, 1.0f));
        walker->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});

        auto* canvas = MakeCanvas("Main");
        // A picture wider than the screen: its scaled copy reaches past both edges.
        auto* wall = MakeElement<Engine::UI::Image>("Wall", canvas, {kWidth + 40, 100}, {0, -20});
        wall->SetSprite("art:Rooms/CareerWall");
        picture = MakeElement<Engine::UI::Image>("Shelf", canvas, {70, 90}, {-30, 40});
        picture->SetSprite("art:Furniture/Bookshelf");
        // A turned picture under the panel: its turned copy is cut where the panel's region ends.
        sign = MakeElement<Engine::UI::Image>("Sign", canvas, {60, 30}, {40, -75});
        sign->SetSprite("art:Rooms/HangingSign");
        sign->transform()->SetLocalEulerAngles({0.0f, 0.0f, 12.0f});
        panel = MakeElement<Engine::UI::Image>("Panel", canvas, {120, 40}, {0, -80});
        panel->SetColor(Engine::Color(0.95f, 0.95f, 1.0f, 1.0f));
        label = MakeElement<Engine::UI::Text>("Gold", canvas, {120, 30}, {0, 90});
        label->SetFontSize(20);
        label->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
        label->SetText("1,200");

        auto* popupCanvas = MakeCanvas("Popup", 10);
        popup = MakeRect("Window", popupCanvas, {kWidth, kHeight})->sceneObject();
        auto* dim = popup->AddComponent<Engine::UI::Image>();
        dim->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
        auto* box = MakeElement<Engine::UI::Image>("Box", popup->transform(), {110, 80});
        box->SetColor(Engine::Color(1.0f, 0.9f, 0.3f, 1.0f));
        popup->SetActive(false);
        kept.painter().SetKeepsPixels(true);
    }
    void TearDown() override {
        Backend::Uninstall();
        UIFixture::TearDown();
    }

    // One frame of the game, drawn into the kept target; it must show what a whole redraw shows.
    void DrawAndCompare(const std::string& step) {
        Frame();
        Backend::DrawFrame(kept.painter());
        OffscreenTarget whole(kWidth, kHeight);
        Backend::DrawFrame(whole.painter());
        EXPECT_EQ(DifferentPixels(kept, whole), 0) << step << ": the kept picture is stale";
    }

public:
    // What the cases change.
    OffscreenTarget kept{kWidth, kHeight};
    Engine::Camera* camera = nullptr;
    Engine::Render::SpriteRenderer* walker = nullptr;
    Engine::UI::Image* picture = nullptr;
    Engine::UI::Image* sign = nullptr;
    Engine::UI::Image* panel = nullptr;
    Engine::UI::Text* label = nullptr;
    Engine::SceneObject* popup = nullptr;
};

TEST_F(PartialRedrawTest, AStillFrameDrawsNothingAndAChangeDrawsOnlyAroundIt) {
    DrawAndCompare("first frame");
    EXPECT_TRUE(kept.painter().lastDrewWhole()) << "the first frame has nothing to build on";
    DrawAndCompare("still frame");
    EXPECT_FALSE(kept.painter().lastDrewWhole());
    EXPECT_EQ(RedrawnArea(kept.painter()), 0);

    label->SetText("54,321");
    DrawAndCompare("text changed");
    EXPECT_FALSE(kept.painter().lastDrewWhole());
    EXPECT_GT(RedrawnArea(kept.painter()), 0);
    EXPECT_LT(RedrawnArea(kept.painter()), kWidth * kHeight / 4);
    EXPECT_TRUE(Redrew(kept.painter(), kWidth / 2, kHeight / 2 - 90)) << "the text's place";
    EXPECT_FALSE(Redrew(kept.painter(), kWidth / 2, kHeight / 2 + 80)) << "the panel did not change";
}

// Each change of what is shown, then the frame after it (which must not undo it).
TEST_F(PartialRedrawTest, WhatChangedIsDrawnAgainAndNothingStaleStays) {
    struct Case {
        const char* name;
        std::function<void(PartialRedrawTest&)> change;
    };
    const Case cases[] = {
        {"a text changes", [](PartialRedrawTest& t) { t.label->SetText("98,765"); }},
        {"a text goes", [](PartialRedrawTest& t) { t.label->SetText(""); }},
        {"a panel moves over the picture",
         [](PartialRedrawTest& t) { t.panel->rectTransform()->SetAnchoredPosition({-20.0f, 30.0f}); }},
        {"a panel moves over the wide picture",
         [](PartialRedrawTest& t) { t.panel->rectTransform()->SetAnchoredPosition({10.0f, -20.0f}); }},
        {"a panel changes colour", [](PartialRedrawTest& t) { t.panel->SetColor(Engine::Color(0.9f, 0.2f, 0.2f, 1.0f)); }},
        {"a panel goes", [](PartialRedrawTest& t) { t.panel->sceneObject()->SetActive(false); }},
        {"the sign swings", [](PartialRedrawTest& t) { t.sign->transform()->SetLocalEulerAngles({0.0f, 0.0f, -7.5f}); }},
        {"the sign swings back a little",
         [](PartialRedrawTest& t) { t.sign->transform()->SetLocalEulerAngles({0.0f, 0.0f, -6.9f}); }},
        {"a walker walks in front of the picture",
         [](PartialRedrawTest& t) { t.walker->transform()->SetPosition({-2.5f, 1.5f, 0.0f}); }},
        {"a walker walks a pixel", [](PartialRedrawTest& t) { t.walker->transform()->SetPosition({-2.45f, 1.5f, 0.0f}); }},
        {"the popup opens", [](PartialRedrawTest& t) { t.popup->SetActive(true); }},
        {"the room changes under the popup",
         [](PartialRedrawTest& t) { t.walker->transform()->SetPosition({2.0f, -1.0f, 0.0f}); }},
        {"the popup closes", [](PartialRedrawTest& t) { t.popup->SetActive(false); }},
        {"the room's wall changes colour",
         [](PartialRedrawTest& t) { t.camera->backgroundColor = Engine::Color(0.3f, 0.6f, 0.4f, 1.0f); }},
    };
    DrawAndCompare("first frame");
    for (const Case& c : cases) {
        c.change(*this);
        DrawAndCompare(c.name);
        DrawAndCompare(std::string(c.name) + ", the frame after");
        EXPECT_EQ(RedrawnArea(kept.painter()), 0) << c.name << ": nothing changed since";
    }
}

TEST_F(PartialRedrawTest, DrawingPastTheFrameOrResizingMakesTheNextFrameWhole) {
    DrawAndCompare("first frame");
    DrawAndCompare("still frame");
    ASSERT_FALSE(kept.painter().lastDrewWhole());

    // A message drawn over the frame by the window itself.
    kept.painter().DrawTextLine("Nothing to show", FontFace::Regular, 14, 10.0f, 10.0f, SDL_Color{255, 0, 0, 255});
    DrawAndCompare("after a message over the frame");
    EXPECT_TRUE(kept.painter().lastDrewWhole());

    kept.painter().Invalidate();
    DrawAndCompare("after something else drew");
    EXPECT_TRUE(kept.painter().lastDrewWhole());

    kept.painter().SetSize(kWidth, kHeight - 1);
    kept.painter().SetSize(kWidth, kHeight);
    DrawAndCompare("after a resize");
    EXPECT_TRUE(kept.painter().lastDrewWhole());
}

}  // namespace
