// The desktop back end's fonts, glyphs, icons and blitter, on SDL's software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/IconFont.h"
#include "platform/desktop/Painter.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/UIFixture.h"

namespace {

using namespace Engine::Desktop;

// The columns of a target that hold ink, as [first, last].
std::pair<int, int> InkColumns(OffscreenTarget& target) {
    int first = -1, last = -1;
    for (int x = 0; x < target.width(); ++x) {
        for (int y = 0; y < target.height(); ++y) {
            if (target.PixelAt(x, y).r > 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(DesktopFonts, LayoutMeasuresWhatIsDrawn) {
    FontMetricsProvider metrics;
    for (int size : {12, 20, 33}) {
        for (const char* line : {"Hello, world", "Gold 1.5K / s", "AVAWAY ff"}) {
            OffscreenTarget target(600, 80);
            target.painter().Clear(Engine::Color(0, 0, 0, 1));
            const float measured = metrics.LineWidth(line, {"DejaVuSans", size, Engine::UI::FontStyle::Normal});
            const float drawn = target.painter().DrawTextLine(line, FontFace::Regular, size, 10.0f, 10.0f, {255, 255, 255, 255});
            EXPECT_FLOAT_EQ(drawn, measured) << line << " at " << size;
            // The ink ends within a pixel or two of the measured advance (a glyph's side bearing).
            const auto [first, last] = InkColumns(target);
            ASSERT_GE(first, 0) << line;
            EXPECT_NEAR(static_cast<float>(last - 10), measured, static_cast<float>(size) * 0.15f + 2.0f) << line << " at " << size;
            EXPECT_LE(first, 10 + size / 4);
        }
    }
    // Bold is wider, and a line is the font's line skip high.
    EXPECT_GT(metrics.LineWidth("Income", {"", 20, Engine::UI::FontStyle::Bold}),
              metrics.LineWidth("Income", {"", 20, Engine::UI::FontStyle::Normal}));
    EXPECT_FLOAT_EQ(metrics.LineHeight({"", 20, Engine::UI::FontStyle::Normal}),
                    static_cast<float>(TTF_FontLineSkip(Fonts::Instance().Get(FontFace::Regular, 20))));
}

TEST(DesktopFonts, GlyphsAreCachedInAnAtlasPerFontAndSize) {
    OffscreenTarget target(300, 60);
    Painter& painter = target.painter();
    painter.DrawTextLine("abc", FontFace::Regular, 16, 0, 0, {255, 255, 255, 255});
    const int pages = painter.glyphPageCount();
    EXPECT_EQ(pages, 1);
    for (int i = 0; i < 50; ++i) painter.DrawTextLine("abc cab", FontFace::Regular, 16, 0, 0, {255, 255, 255, 255});
    EXPECT_EQ(painter.glyphPageCount(), pages);
    // Enough large glyphs to fill a page open another one.
    for (int size = 100; size < 140; size += 4) painter.DrawTextLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ", FontFace::Bold, size, 0, 0, {255, 255, 255, 255});
    EXPECT_GT(painter.glyphPageCount(), pages);
}

TEST(DesktopFonts, AFamilyThatIsNotInstalledNamesThePackage) {
    try {
        Fonts::FindFamily("No Such Family Qwxz", "", "fonts-qwxz");
        FAIL() << "a missing family was found";
    } catch (const DesktopError& error) {
        EXPECT_NE(std::string(error.what()).find("fonts-qwxz"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::exists(Fonts::Instance().File(FontFace::Regular)));
    EXPECT_TRUE(std::filesystem::exists(Fonts::Instance().File(FontFace::Icons)));
}

TEST(DesktopIcons, EveryNameOfTheTableIsAGlyphOfTheIconFont) {
    TTF_Font* font = Fonts::Instance().Get(FontFace::Icons, 32);
    std::set<std::string_view> names;
    for (const IconGlyph& icon : kIconGlyphs) {
        EXPECT_TRUE(names.insert(icon.name).second) << "twice: " << icon.name;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, icon.codePoint)) << icon.name;
    }
    for (std::string_view name : {"icon:money", "fa-money", "money"}) EXPECT_EQ(IconCodePoint(name), 0xF0D6u) << name;
    for (std::string_view name : {"icon:", "icon:nothing", "", "Money"}) EXPECT_EQ(IconCodePoint(name), 0u) << name;
}

TEST(DesktopIcons, AnIconIsDrawnInsideItsBox) {
    OffscreenTarget target(200, 200);
    target.painter().Clear(Engine::Color(0, 0, 0, 1));
    target.painter().DrawIcon(IconCodePoint("icon:briefcase"), SDL_FRect{50, 60, 80, 40}, {255, 255, 255, 255});
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (target.PixelAt(x, y).r < 60) continue;
            (x >= 50 && x < 130 && y >= 60 && y < 100 ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 600);
    EXPECT_EQ(outside, 0);
}

TEST(DesktopBlitter, TheBlurMaterialBoxBlursByItsWidthAndOthersCopy) {
    Backend::Install();
    Engine::RenderTexture source(9, 9, 0);
    source.Clear(Engine::Color32(0, 0, 0, 255));
    source.pixels()[4 * 9 + 4] = Engine::Color32(225, 225, 225, 255);
    Engine::RenderTexture copy(9, 9, 0);
    auto plain = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Unlit/Texture"));
    plain->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    Engine::Render::Graphics::Blit(source, copy, plain.get());
    EXPECT_EQ(copy.pixels(), source.pixels());

    auto blurShader = Engine::Render::Shader::Register("Hidden/BoxBlur", {});
    Engine::Render::Material blur(blurShader);
    blur.SetFloat("_Width", 1.0f);
    Engine::RenderTexture blurred(9, 9, 0);
    Engine::Render::Graphics::Blit(source, blurred, &blur);
    // The bright pixel spreads over its 3 x 3 square as a ninth of itself, nothing beyond.
    EXPECT_EQ(blurred.pixels()[4 * 9 + 4].r, 25);
    EXPECT_EQ(blurred.pixels()[3 * 9 + 5].r, 25);
    EXPECT_EQ(blurred.pixels()[2 * 9 + 4].r, 0);
    EXPECT_EQ(blurred.pixels()[4 * 9 + 4].a, 255);
    Backend::Uninstall();
}

TEST(DesktopBlitter, BoxBlurKeepsAUniformPictureAndClampsItsEdges) {
    std::vector<Engine::Color32> pixels(20 * 7, Engine::Color32(10, 200, 30, 255));
    Backend::BoxBlur(pixels, 20, 7, 3);
    for (const auto& p : pixels) {
        EXPECT_EQ(p.g, 200);
        EXPECT_EQ(p.r, 10);
    }
    std::vector<Engine::Color32> edge(5, Engine::Color32(0, 0, 0, 0));
    edge[0] = Engine::Color32(90, 90, 90, 90);
    Backend::BoxBlur(edge, 5, 1, 1);
    // The first pixel's window repeats it past the edge: (90 + 90 + 0) / 3.
    EXPECT_EQ(edge[0].r, 60);
    EXPECT_EQ(edge[1].r, 30);
    EXPECT_EQ(edge[2].r, 0);
}

class DesktopCameraTest : public TestSupport::UIFixture {};

TEST_F(DesktopCameraTest, AScreenCamerasImageHookBlursWhatIsOnTheScreenBelowTheCanvases) {
    Backend::Install();
    // The right half white, drawn first; the hooked camera over the whole screen clears nothing.
    auto* right = MakeObjectWith<Engine::Camera>("Right");
    right->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    right->backgroundColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto* hooked = MakeObjectWith<Engine::Camera>("Hooked");
    hooked->depth = 1.0f;
    hooked->backgroundColor = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    auto shader = Engine::Render::Shader::Register("Hidden/ScreenBlur", {});
    auto blur = std::make_shared<Engine::Render::Material>(shader);
    blur->SetFloat("_Width", 3.0f);
    hooked->onRenderImage = [blur](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
        Engine::Render::Graphics::Blit(source, destination, blur.get());
    };
    Engine::Screen::SetResolution(40, 20);
    OffscreenTarget target(40, 20);
    Backend::DrawFrame(target.painter());
    // The edge at x = 20 is spread over seven columns, a seventh per column.
    EXPECT_EQ(target.PixelAt(16, 10).r, 0);
    EXPECT_NEAR(target.PixelAt(17, 10).r, 255 / 7, 1);
    EXPECT_NEAR(target.PixelAt(20, 10).r, 255 * 4 / 7, 1);
    EXPECT_EQ(target.PixelAt(23, 10).r, 255);
    EXPECT_EQ(target.PixelAt(5, 10).r, 0);

    hooked->onRenderImage = nullptr;
    Backend::DrawFrame(target.painter());
    EXPECT_EQ(target.PixelAt(19, 10).r, 0) << "without the hook the edge is sharp";
    EXPECT_EQ(target.PixelAt(20, 10).r, 255);
    Backend::Uninstall();
}

// A hook whose picture is kept (a blur held still) is shown again without drawing the scene or
// running the hook, on the painter that has it; the cameras after it still draw over it.
TEST_F(DesktopCameraTest, AKeptScreenPictureIsShownAgainWithoutRunningTheHook) {
    Backend::Install();
    auto* hooked = MakeObjectWith<Engine::Camera>("Hooked");
    hooked->backgroundColor = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    int runs = 0;
    std::uint8_t shade = 100;
    hooked->onRenderImage = [&](const Engine::RenderTexture&, Engine::RenderTexture& destination) {
        ++runs;
        for (auto& p : destination.pixels()) p = Engine::Color32(0, 0, shade, 255);
    };
    // A later camera with a clear background: it clears only if it took itself for the first.
    auto* over = MakeObjectWith<Engine::Camera>("Over");
    over->depth = 1.0f;
    over->rect = Engine::Rect(0.0f, 0.0f, 0.5f, 1.0f);
    over->backgroundColor = Engine::Color(0.0f, 1.0f, 0.0f, 0.0f);
    Engine::Screen::SetResolution(20, 10);
    OffscreenTarget target(20, 10);
    Backend::DrawFrame(target.painter());
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(target.PixelAt(15, 5).b, 100);

    bool kept = true;
    hooked->imageKept = [&] { return kept; };
    shade = 200;
    Backend::DrawFrame(target.painter());
    EXPECT_EQ(runs, 1) << "the kept picture needs no hook";
    EXPECT_EQ(target.PixelAt(15, 5).b, 100);
    EXPECT_EQ(target.PixelAt(3, 5).b, 100) << "the camera after it did not clear its viewport";
    EXPECT_EQ(target.PixelAt(3, 5).g, 0);

    OffscreenTarget other(20, 10);
    Backend::DrawFrame(other.painter());
    EXPECT_EQ(runs, 2) << "a painter without the picture runs the hook";
    EXPECT_EQ(other.PixelAt(15, 5).b, 200);

    kept = false;
    shade = 50;
    Backend::DrawFrame(target.painter());
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(target.PixelAt(15, 5).b, 50);
    Backend::Uninstall();
}

class DesktopTextTest : public TestSupport::UIFixture {};

TEST_F(DesktopTextTest, InstallingTheBackEndMakesTextsMeasureWithTheRealFont) {
    auto* canvas = MakeCanvas("Main");
    auto* text = MakeElement<Engine::UI::Text>("Label", canvas, {400, 50});
    text->SetText("Wide WWW words");
    text->SetFontSize(20);
    Frame();
    const float headless = text->preferredWidth();
    Backend::Install();
    Frame();
    const float real = text->preferredWidth();
    EXPECT_NE(real, headless);
    EXPECT_FLOAT_EQ(real, Fonts::Instance().LineWidth("Wide WWW words", FontFace::Regular, 20));
    Backend::Uninstall();
    EXPECT_FLOAT_EQ(text->preferredWidth(), headless);
}

// Ink of a target: the sum of a channel over all pixels, and the centre of that ink.
struct Ink {
    double amount = 0.0;
    double x = 0.0;
    double y = 0.0;
};

Ink InkOf(OffscreenTarget& target) {
    Ink ink;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const double v = target.PixelAt(x, y).r;
            ink.amount += v;
            ink.x += v * x;
            ink.y += v * y;
        }
    }
    if (ink.amount > 0) {
        ink.x /= ink.amount;
        ink.y /= ink.amount;
    }
    return ink;
}

TEST_F(DesktopTextTest, TurnedTextsKeepTheirInkAndLieWhereTheirTurnPutsThem) {
    Backend::Install();
    Engine::Screen::SetResolution(240, 240);
    auto* canvas = MakeCanvas("Main");
    auto* text = MakeElement<Engine::UI::Text>("Label", canvas, {200, 40});
    text->SetText("WAVE");
    text->SetFontSize(28);
    text->SetColor(Engine::Color(1, 1, 1, 1));
    // Left-aligned: the ink sits in the left half of the element while it is upright.
    text->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    OffscreenTarget target(240, 240);
    const auto draw = [&](float degrees) {
        text->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        Frame();
        Backend::DrawFrame(target.painter());
        return InkOf(target);
    };
    const Ink upright = draw(0.0f);
    ASSERT_GT(upright.amount, 0.0);
    EXPECT_LT(upright.x, 100.0);
    EXPECT_NEAR(upright.y, 120.0, 6.0);
    struct Case {
        float degrees;  // counter-clockwise, as the transform turns
        int dx, dy;     // where the ink must lie from the centre on the screen (y down)
    };
    for (const Case& c : {Case{90.0f, 0, 1}, Case{-90.0f, 0, -1}, Case{180.0f, 1, 0}, Case{45.0f, -1, 1}}) {
        const Ink turned = draw(c.degrees);
        SCOPED_TRACE(c.degrees);
        EXPECT_GE(turned.amount, upright.amount * 0.8) << "a turned text keeps its ink (not clipped to its upright box)";
        EXPECT_LE(turned.amount, upright.amount * 1.2);
        const double ox = turned.x - 120.0, oy = turned.y - 120.0;
        if (c.dx != 0) EXPECT_GT(ox * c.dx, 10.0);
        else EXPECT_LT(std::fabs(ox), 6.0);
        if (c.dy != 0) EXPECT_GT(oy * c.dy, 10.0);
        else EXPECT_LT(std::fabs(oy), 6.0);
    }
    Backend::Uninstall();
}

TEST_F(DesktopTextTest, ATurnedIconPointsWhereItsElementTurnsIt) {
    Backend::Install();
    Engine::Screen::SetResolution(120, 120);
    auto* canvas = MakeCanvas("Main");
    auto* image = MakeElement<Engine::UI::Image>("Play", canvas, {80, 80});
    image->SetSprite("icon:play");
    OffscreenTarget target(120, 120);
    const auto ink = [&](float degrees) {
        image->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        Frame();
        Backend::DrawFrame(target.painter());
        return InkOf(target);
    };
    // The triangle points right: its ink's centre lies towards its flat left side.
    const Ink right = ink(0.0f);
    ASSERT_GT(right.amount, 0.0);
    const double lean = 60.0 - right.x;
    ASSERT_GT(lean, 6.0);
    EXPECT_NEAR(right.y, 60.0, 2.0);
    struct Case {
        float degrees;
        double dx, dy;  // the flat side's direction on the screen (y down)
    };
    for (const Case& c : {Case{90.0f, 0, 1}, Case{-90.0f, 0, -1}, Case{180.0f, 1, 0}}) {
        SCOPED_TRACE(c.degrees);
        const Ink turned = ink(c.degrees);
        EXPECT_GE(turned.amount, right.amount * 0.8);
        EXPECT_NEAR((turned.x - 60.0) * c.dx + (turned.y - 60.0) * c.dy, lean, 2.5);
    }
    Backend::Uninstall();
}

class DesktopPictureTest : public TestSupport::UIFixture {};

TEST_F(DesktopPictureTest, AMeshNamedAfterAPictureDrawsItTurnedWithItsObjectAndTintedByItsMaterial) {
    // A picture whose upper half is white and whose lower half is empty.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("idle-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Test");
    std::ofstream(folder / "Test" / "UpperHalf.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="10" height="20"><rect x="0" y="0" width="10" height="10" fill="#FFFFFF"/></svg>)";
    const std::string previous = PictureFolder();
    SetPictureFolder(folder.string());
    Backend::Install();
    Engine::Screen::SetResolution(80, 80);
    auto* camera = MakeObjectWith<Engine::Camera>("Camera");
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto mesh = std::make_shared<Engine::Render::Mesh>("art:Test/UpperHalf");
    mesh->SetVertices({{-1.5f, -3.0f, 0.0f}, {1.5f, -3.0f, 0.0f}, {-1.5f, 3.0f, 0.0f}, {1.5f, 3.0f, 0.0f}});
    mesh->SetTriangles({0, 2, 3, 0, 3, 1});
    mesh->RecalculateBounds();
    auto* part = MakeObjectWith<Engine::Render::MeshFilter>("Part");
    part->SetSharedMesh(mesh);
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
    material->SetColor(Engine::Color(1.0f, 0.2f, 0.2f, 1.0f));
    part->sceneObject()->AddComponent<Engine::Render::MeshRenderer>()->SetSharedMaterial(material);
    OffscreenTarget target(80, 80);
    const auto draw = [&](float degrees) {
        part->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        Backend::DrawFrame(target.painter());
        return InkOf(target);
    };

    // Upright: the picture's colour is the material's, its ink above the middle (not a filled box).
    const Ink upright = draw(0.0f);
    ASSERT_GT(upright.amount, 0.0);
    EXPECT_NEAR(upright.x, 40.0, 1.5);
    EXPECT_LT(upright.y, 32.0);
    const SDL_Color top = target.PixelAt(40, 28);
    EXPECT_NEAR(top.r, 255, 3);
    EXPECT_NEAR(top.g, 51, 3);
    EXPECT_EQ(target.PixelAt(40, 52).r, 0) << "the empty half shows what is behind";

    // Turned a quarter (counter-clockwise), the upper half lies on the left; half a turn, below.
    const Ink quarter = draw(90.0f);
    EXPECT_GE(quarter.amount, upright.amount * 0.9);
    EXPECT_LT(quarter.x, 32.0);
    EXPECT_NEAR(quarter.y, 40.0, 1.5);
    const Ink half = draw(180.0f);
    EXPECT_GT(half.y, 48.0);

    // The tint is read when drawn: the model giving the part another colour recolours it.
    material->SetColor(Engine::Color(0.2f, 0.2f, 1.0f, 1.0f));
    draw(0.0f);
    EXPECT_NEAR(target.PixelAt(40, 28).b, 255, 3);
    EXPECT_NEAR(target.PixelAt(40, 28).r, 51, 3);

    Backend::Uninstall();
    SetPictureFolder(previous);
    std::filesystem::remove_all(folder);
}


// A turned or flipped picture on the software renderer: each quarter of it lands where the flip
// and then the turn (clockwise on the screen, about the box's centre) put it, in its colour
// times the tint, and nothing is drawn outside the turned box.
TEST_F(DesktopPictureTest, ATurnedPictureLandsWhereItsFlipAndTurnPutEachQuarter) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("idle-quarters-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Test");
    std::ofstream(folder / "Test" / "Quarters.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20" width="20" height="20">)"
        << R"(<rect x="0" y="0" width="10" height="10" fill="#FF0000"/><rect x="10" y="0" width="10" height="10" fill="#00FF00"/>)"
        << R"(<rect x="0" y="10" width="10" height="10" fill="#0000FF"/><rect x="10" y="10" width="10" height="10" fill="#FFFFFF"/></svg>)";
    const std::string previous = PictureFolder();
    SetPictureFolder(folder.string());
    Backend::Install();
    struct Quarter {
        float x, y;  // its centre from the picture's, upright and unflipped (y down)
        SDL_Color colour;
    };
    const Quarter quarters[] = {{-10.0f, -10.0f, {255, 0, 0, 255}},
                                {10.0f, -10.0f, {0, 255, 0, 255}},
                                {-10.0f, 10.0f, {0, 0, 255, 255}},
                                {10.0f, 10.0f, {255, 255, 255, 255}}};
    struct Case {
        double degrees;
        SDL_RendererFlip flip;
        SDL_Color tint;
    };
    const Case cases[] = {
        {90.0, SDL_FLIP_NONE, {255, 255, 255, 255}},        {-90.0, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {30.0, SDL_FLIP_NONE, {255, 255, 255, 255}},        {-135.0, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {20.0, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},  {180.0, SDL_FLIP_VERTICAL, {255, 255, 255, 255}},
        {0.0, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},   {60.0, SDL_FLIP_NONE, {128, 255, 64, 255}},
    };
    constexpr double kPi = 3.14159265358979323846;
    for (const Case& c : cases) {
        OffscreenTarget target(100, 100);
        Painter& painter = target.painter();
        painter.Clear(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(painter.DrawPicture("Test/Quarters", SDL_FRect{30.0f, 30.0f, 40.0f, 40.0f}, c.tint, c.degrees, c.flip));
        painter.EndFrame();
        const double cs = std::cos(c.degrees * kPi / 180.0), sn = std::sin(c.degrees * kPi / 180.0);
        for (const Quarter& q : quarters) {
            const double fx = (c.flip & SDL_FLIP_HORIZONTAL) ? -q.x : q.x, fy = (c.flip & SDL_FLIP_VERTICAL) ? -q.y : q.y;
            const int x = static_cast<int>(std::floor(50.0 + fx * cs - fy * sn)), y = static_cast<int>(std::floor(50.0 + fx * sn + fy * cs));
            const SDL_Color at = target.PixelAt(x, y);
            const auto want = [](std::uint8_t channel, std::uint8_t tint) { return channel * tint / 255; };
            const std::string where = std::to_string(c.degrees) + " degrees, flip " + std::to_string(c.flip) + ", quarter at " +
                                      std::to_string(q.x) + "," + std::to_string(q.y);
            EXPECT_NEAR(at.r, want(q.colour.r, c.tint.r), 6) << where;
            EXPECT_NEAR(at.g, want(q.colour.g, c.tint.g), 6) << where;
            EXPECT_NEAR(at.b, want(q.colour.b, c.tint.b), 6) << where;
        }
        // Outside the turned box (its corners reach 50 + 20 * sqrt 2 from the centre) stays black.
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{98, 1}, std::pair{1, 98}, std::pair{98, 98}, std::pair{50, 8}}) {
            const SDL_Color at = target.PixelAt(x, y);
            EXPECT_EQ(at.r + at.g + at.b, 0) << c.degrees << " degrees: drew at " << x << "," << y;
        }
    }
    Backend::Uninstall();
    SetPictureFolder(previous);
    std::filesystem::remove_all(folder);
}

// Plain triangles get a soft edge: the pixels on a solid shape's border are partly covered, those
// inside fully, and the shape grows by no more than its one-pixel ring.
class DesktopEdgeTest : public TestSupport::UIFixture {
protected:
    // Pixels whose red lies strictly between the background's (0) and the fill's (255), and the
    // farthest from (cx, cy) that holds any ink.
    struct Edge {
        int partial = 0;
        double reach = 0.0;
    };
    static Edge EdgeOf(OffscreenTarget& target, double cx, double cy) {
        Edge edge;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const int r = target.PixelAt(x, y).r;
                if (r > 20 && r < 235) ++edge.partial;
                if (r > 0) edge.reach = std::max(edge.reach, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
            }
        }
        return edge;
    }
};

TEST_F(DesktopEdgeTest, ADiscOfSolidTrianglesHasASoftRim) {
    Backend::Install();
    Engine::Screen::SetResolution(80, 80);
    auto* camera = MakeObjectWith<Engine::Camera>("Camera");
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;  // 8 pixels a unit
    camera->backgroundColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    // A fan of 48 triangles of radius 3 (24 pixels) round the middle of the screen.
    constexpr int kSides = 48;
    std::vector<Engine::Vector3> points{{0.0f, 0.0f, 0.0f}};
    std::vector<int> triangles;
    for (int k = 0; k < kSides; ++k) {
        const double a = 2.0 * M_PI * k / kSides;
        points.push_back({3.0f * static_cast<float>(std::cos(a)), 3.0f * static_cast<float>(std::sin(a)), 0.0f});
        triangles.insert(triangles.end(), {0, 1 + (k + 1) % kSides, 1 + k});
    }
    auto mesh = std::make_shared<Engine::Render::Mesh>("Disc");
    mesh->SetVertices(points);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    auto* disc = MakeObjectWith<Engine::Render::MeshFilter>("Disc");
    disc->SetSharedMesh(mesh);
    auto white = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
    white->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    disc->sceneObject()->AddComponent<Engine::Render::MeshRenderer>()->SetSharedMaterial(white);
    OffscreenTarget target(80, 80);
    Backend::DrawFrame(target.painter());

    // Round a rim of about 150 pixels, most are partly covered.
    const Edge edge = EdgeOf(target, 40.0, 40.0);
    EXPECT_GT(edge.partial, 60);
    EXPECT_LT(edge.reach, 26.0);
    // A pixel whose centre lies half a pixel outside the polygon's edge is about half covered.
    const int rim = target.PixelAt(64, 39).r;
    EXPECT_GT(rim, 20);
    EXPECT_LT(rim, 235);
    EXPECT_EQ(target.PixelAt(40, 40).r, 255);
    EXPECT_EQ(target.PixelAt(61, 39).r, 255);
    EXPECT_EQ(target.PixelAt(67, 39).r, 0);
    Backend::Uninstall();
}

TEST_F(DesktopEdgeTest, ATurnedPlainImageHasSoftEdgesAndAnUprightOneStaysCrisp) {
    Backend::Install();
    Engine::Screen::SetResolution(80, 80);
    auto* canvas = MakeCanvas("Main");
    auto* square = MakeElement<Engine::UI::Image>("Square", canvas, {36, 36});
    OffscreenTarget target(80, 80);
    const auto draw = [&](float degrees) {
        square->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        Frame();
        Backend::DrawFrame(target.painter());
        return EdgeOf(target, 40.0, 40.0);
    };
    // Turned by 30 degrees its four slanted sides (36 pixels each) are feathered.
    const Edge turned = draw(30.0f);
    EXPECT_GT(turned.partial, 60);
    EXPECT_LT(turned.reach, 18.0 * std::sqrt(2.0) + 2.0);
    EXPECT_EQ(target.PixelAt(40, 40).r, 255);
    // Upright, it is a filled rectangle on whole pixels: no soft edge needed, none added.
    const Edge upright = draw(0.0f);
    EXPECT_EQ(upright.partial, 0);
    Backend::Uninstall();
}

}  // namespace
