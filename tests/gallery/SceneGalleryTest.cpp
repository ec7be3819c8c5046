// The gallery page of the scene pass: a room seen from the side through its camera (meshes as
// coloured shapes with outlines, far to near; a property block's colour; a sprite; scene text;
// a particle burst), a render texture of a second camera shown by a raw image, and a UI bar over
// it all.
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RawImage.h"
#include "tests/gallery/Gallery.h"

namespace {

using Engine::Color;
using Engine::Vector3;
using namespace Engine::Render;
using Gallery::SameColor;
using Gallery::Sdl;

const Color kSky{0.55f, 0.75f, 0.92f, 1.0f};
const Color kWall{0.93f, 0.87f, 0.76f, 1.0f};
const Color kFloor{0.55f, 0.36f, 0.22f, 1.0f};
const Color kSofa{1.0f, 0.6f, 0.0f, 1.0f};
const Color kActor{0.13f, 0.59f, 0.95f, 1.0f};
const Color kHealth{0.30f, 0.69f, 0.31f, 1.0f};

std::shared_ptr<Mesh> UnitCube() {
    auto mesh = std::make_shared<Mesh>("Cube");
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    mesh->SetVertices(v);
    mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    mesh->RecalculateBounds();
    return mesh;
}

class SceneGalleryTest : public Gallery::GalleryFixture {
protected:
    MeshRenderer* Box(const std::string& name, Vector3 at, Vector3 size, Color color) {
        Engine::SceneObject* object = MakeObject(name);
        object->transform()->SetLocalPosition(at);
        object->transform()->SetLocalScale(size);
        object->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        auto* renderer = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(Shader::Find("Standard"));
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // The screen box (SDL pixels) of a world box seen by `camera`.
    SDL_Rect OnShot(const Engine::Camera& camera, Vector3 center, Vector3 size) const {
        const Vector3 a = camera.WorldToScreenPoint(center - size * 0.5f);
        const Vector3 b = camera.WorldToScreenPoint(center + size * 0.5f);
        return SDL_Rect{static_cast<int>(std::min(a.x, b.x)), Gallery::kHeight - static_cast<int>(std::max(a.y, b.y)),
                        static_cast<int>(std::fabs(b.x - a.x)), static_cast<int>(std::fabs(b.y - a.y))};
    }

    std::shared_ptr<Mesh> cube = UnitCube();
};

TEST_F(SceneGalleryTest, ARoomIsDrawnAsASideViewUnderItsInterface) {
    Engine::SceneObject* cameraObject = MakeObject("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = 8.0f;
    camera->backgroundColor = kSky;

    // Near things are listed first: drawing must still go far to near.
    MeshRenderer* actor = Box("Actor", {2.0f, -3.5f, -1.0f}, {1.0f, 3.0f, 1.0f}, kActor);
    Box("Sofa", {-2.0f, -4.5f, 0.0f}, {3.5f, 1.2f, 1.0f}, kSofa);
    Box("Floor", {0.0f, -5.6f, 0.0f}, {9.0f, 1.0f, 3.0f}, kFloor);
    Box("Wall", {0.0f, -1.0f, 4.0f}, {8.0f, 8.0f, 0.5f}, kWall);
    // The actor's shirt colour comes from its property block.
    MaterialPropertyBlock block;
    block.SetColor("_Color", kHealth);
    actor->SetPropertyBlock(block);

    // A framed picture: a sprite renderer on the wall.
    Gallery::RegisterRoundedPanel("UI/Panel");
    auto frameTexture = Engine::UI::Sprite::Find("UI/Panel")->texture();
    Engine::SceneObject* frame = MakeObject("Frame");
    frame->transform()->SetLocalPosition({-2.0f, 0.5f, 3.0f});
    auto* sprite = frame->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Engine::Render::Sprite::Create(frameTexture, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 40.0f));
    sprite->SetColor(Color(0.8f, 0.3f, 0.5f, 1.0f));

    // Flying cash: scene text and a burst of particles.
    Engine::SceneObject* cash = MakeObject("Cash");
    cash->transform()->SetLocalPosition({2.0f, 0.0f, -2.0f});
    auto* text = cash->AddComponent<TextMesh>();
    text->SetText("+1.5K");
    text->SetFontSize(40);
    text->SetCharacterSize(0.25f);
    text->SetAnchor(Engine::Render::TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);
    text->SetColor(Color(1.0f, 0.84f, 0.0f, 1.0f));
    Engine::SceneObject* burst = MakeObject("Burst");
    burst->transform()->SetLocalPosition({-2.0f, -3.0f, -2.0f});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startLifetime = 2.0f;
    particles->Emit(24);
    particles->Simulate(0.3f);

    // A second camera into a render texture, shown in a corner by a raw image.
    Engine::SceneObject* miniObject = MakeObject("Mini Camera");
    // Looking at the room's left end: its left part sees past the wall and the floor.
    miniObject->transform()->SetLocalPosition({-6, -3, -10});
    auto* mini = miniObject->AddComponent<Engine::Camera>();
    mini->orthographicSize = 3.0f;
    mini->backgroundColor = Color(0.2f, 0.2f, 0.3f, 1.0f);
    mini->targetTexture = std::make_shared<Engine::RenderTexture>(160, 160, 0);

    auto* canvas = MakeReferenceCanvas("HUD");
    auto* bar = MakeRect("TopBar", canvas, {0, 140}, {0, -70}, {0, 1}, {1, 1})->sceneObject()->AddComponent<Engine::UI::Image>();
    bar->SetColor(Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* gold = MakeElement<Engine::UI::Image>("GoldIcon", bar, {80, 80}, {-440, 0});
    gold->SetSprite("icon:money");
    gold->SetColor(Color(1.0f, 0.84f, 0.0f, 1.0f));
    auto* goldText = MakeElement<Engine::UI::Text>("Gold", bar, {400, 80}, {-160, 0});
    goldText->SetText("12.4M");
    goldText->SetFontSize(56);
    goldText->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    goldText->SetColor(Color::white());
    auto* raw = MakeElement<Engine::UI::RawImage>("MiniMap", canvas, {320, 320}, {340, 640});
    raw->SetTexture(mini->targetTexture);

    auto& shot = Shoot("scene-side-view");

    EXPECT_TRUE(SameColor(shot.PixelAt(20, 300), Sdl(kSky))) << Gallery::Describe(shot.PixelAt(20, 300));
    // The wall is behind the sofa and the actor: they are drawn over it.
    const SDL_Rect sofaBox = OnShot(*camera, {-2.0f, -4.5f, 0.0f}, {3.5f, 1.2f, 1.0f});
    EXPECT_TRUE(SameColor(shot.PixelAt(sofaBox.x + sofaBox.w / 2, sofaBox.y + sofaBox.h / 2), Sdl(kSofa)))
        << Gallery::Describe(shot.PixelAt(sofaBox.x + sofaBox.w / 2, sofaBox.y + sofaBox.h / 2));
    const SDL_Rect actorBox = OnShot(*camera, {2.0f, -3.5f, -1.0f}, {1.0f, 3.0f, 1.0f});
    EXPECT_TRUE(SameColor(shot.PixelAt(actorBox.x + actorBox.w / 2, actorBox.y + actorBox.h / 2), Sdl(kHealth)))
        << Gallery::Describe(shot.PixelAt(actorBox.x + actorBox.w / 2, actorBox.y + actorBox.h / 2));
    // No box is drawn around it: its top row is its own colour.
    const SDL_Color edge = shot.PixelAt(actorBox.x + actorBox.w / 2, actorBox.y + 1);
    EXPECT_TRUE(SameColor(edge, Sdl(kHealth))) << Gallery::Describe(edge);
    const SDL_Rect wallBox = OnShot(*camera, {0.0f, -1.0f, 4.0f}, {8.0f, 8.0f, 0.5f});
    EXPECT_TRUE(SameColor(shot.PixelAt(wallBox.x + 8, wallBox.y + wallBox.h / 2), Sdl(kWall)));
    // The sprite, the scene text and the particles leave their marks.
    const SDL_Rect frameBox = OnShot(*camera, {-2.0f, 0.5f, 3.0f}, {1.6f, 1.6f, 0.0f});
    EXPECT_TRUE(SameColor(shot.PixelAt(frameBox.x + frameBox.w / 2, frameBox.y + frameBox.h / 2), SDL_Color{204, 77, 128, 255}))
        << Gallery::Describe(shot.PixelAt(frameBox.x + frameBox.w / 2, frameBox.y + frameBox.h / 2));
    const SDL_Rect cashBox = OnShot(*camera, {2.0f, 0.0f, -2.0f}, {3.0f, 1.0f, 0.0f});
    EXPECT_GT(InkPixels(cashBox, Sdl(kWall)), 100);
    const SDL_Rect burstBox = OnShot(*camera, {-2.0f, -3.0f, -2.0f}, {1.2f, 1.2f, 0.0f});
    int dots = 0;
    for (int y = burstBox.y; y < burstBox.y + burstBox.h; ++y) {
        for (int x = burstBox.x; x < burstBox.x + burstBox.w; ++x) {
            const SDL_Color c = shot.PixelAt(x, y);
            if (c.r > 240 && c.g > 190 && c.b < 120 && c.g < 230) ++dots;
        }
    }
    EXPECT_GT(dots, 40);
    // The interface is on top: the dim bar darkens the sky and holds the gold text.
    EXPECT_LT(shot.PixelAt(270, 35).b, Sdl(kSky).b - 80);
    EXPECT_GT(InkPixels(ShotRect(goldText), shot.PixelAt(ShotRect(goldText).x + ShotRect(goldText).w - 2, ShotRect(goldText).y + 2)), 100);
    // The mini camera drew into its texture, and the raw image shows it the right way up: its
    // background on the left, the wall on the right, the floor along the bottom.
    EXPECT_EQ(mini->renderCount(), 1);
    const SDL_Rect rawBox = ShotRect(raw);
    EXPECT_TRUE(SameColor(shot.PixelAt(rawBox.x + 4, rawBox.y + 4), SDL_Color{51, 51, 77, 255}))
        << Gallery::Describe(shot.PixelAt(rawBox.x + 4, rawBox.y + 4));
    EXPECT_TRUE(SameColor(shot.PixelAt(rawBox.x + rawBox.w - 4, rawBox.y + rawBox.h / 3), Sdl(kWall)))
        << Gallery::Describe(shot.PixelAt(rawBox.x + rawBox.w - 4, rawBox.y + rawBox.h / 3));
    EXPECT_TRUE(SameColor(shot.PixelAt(rawBox.x + rawBox.w - 4, rawBox.y + rawBox.h - 3), Sdl(kFloor)))
        << Gallery::Describe(shot.PixelAt(rawBox.x + rawBox.w - 4, rawBox.y + rawBox.h - 3));
}

}  // namespace
