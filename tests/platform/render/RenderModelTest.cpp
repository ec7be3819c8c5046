/*
 * Checks the render model through its public state, without drawing to a window: visibility
 * against cameras, bounds per renderer kind, material sharing, property blocks, blend shapes,
 * blits and quality settings. The fixture's two helpers place a camera and unit boxes at known
 * positions, so each expected value can be worked out by hand. Visibility and bounds are queried
 * again after each change, with no frame run in between, so they have to reflect the current
 * state. Font providers and quality settings are static state shared by all objects, which is why
 * tests that replace a provider put it back.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/GlobalState.h"
#include "platform/ui/FontMetrics.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Engine::Render;
using Engine::Bounds;
using Engine::Camera;
using Engine::Color;
using Engine::Vector3;

class RenderModelTest : public TestSupport::EngineFixture {
protected:
    Camera* MakeCamera() {
        auto* cam = MakeObjectWith<Camera>("Camera");
        // With the camera at z = -10 and a far distance of 50, the far plane lies at z = 40. The
        // box placed at z = 45 spans 44.5 to 45.5 and is wholly past it.
        cam->transform()->SetPosition({0, 0, -10});
        cam->farClipPlane = 50.0f;
        return cam;
    }
    Renderer* MakeBox(const char* name, const Vector3& position) {
        auto* r = MakeObjectWith<Renderer>(name);
        // The arguments are centre and size, so the box reaches half a unit from its position
        // along each axis.
        r->SetLocalBounds(Bounds(Vector3::zero(), Vector3::one()));
        r->transform()->SetPosition(position);
        return r;
    }
};

TEST_F(RenderModelTest, RenderersAreVisibleOnlyWhileInsideAnEnabledCamerasFrustum) {
    auto* box = MakeBox("Box", {0, 0, 0});
    EXPECT_FALSE(box->isVisible()) << "no camera at all";
    Camera* cam = MakeCamera();
    EXPECT_TRUE(box->isVisible());

    box->transform()->SetPosition({20, 0, 0});
    EXPECT_FALSE(box->isVisible()) << "left the view to the side";
    box->transform()->SetPosition({3.2f, 0, 0});
    EXPECT_TRUE(box->isVisible()) << "half of it reaches into the view";
    box->transform()->SetPosition({0, 0, 45});
    EXPECT_FALSE(box->isVisible()) << "beyond the far plane";
    box->transform()->SetPosition({0, 0, -20});
    EXPECT_FALSE(box->isVisible()) << "behind the camera";

    // From here each cause of invisibility is undone before the next one is tried, so that every
    // false result has a single reason.
    box->transform()->SetPosition({0, 0, 0});
    box->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    box->SetEnabled(true);
    box->sceneObject()->SetLayer(5);
    // All layer bits except bit 5 are set, which hides just the box's layer. The -1 below sets
    // every bit again, so the box can stay on layer 5.
    cam->cullingMask = ~(1 << 5);
    EXPECT_FALSE(box->isVisible()) << "a layer the camera does not show";
    cam->cullingMask = -1;
    cam->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    cam->SetEnabled(true);
    box->sceneObject()->SetActive(false);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(RenderModelTest, BoundsFollowTheTransformAndTheRendererKind) {
    auto* box = MakeBox("Box", {1, 2, 3});
    box->transform()->SetLocalScale({2, 4, 1});
    const Bounds world = box->bounds();
    EXPECT_EQ(world.center, Vector3(1, 2, 3));
    // The local size of (1, 1, 1) is multiplied per axis by the scale, while the centre comes from
    // the position alone.
    EXPECT_EQ(world.size(), Vector3(2, 4, 1));

    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    // The vertices span 0 to 2 in x and 0 to 1 in y, which puts the centre at (1, 0.5, 0).
    mesh->RecalculateBounds();
    auto* filter = MakeObjectWith<MeshFilter>("Mesh");
    filter->SetSharedMesh(mesh);
    // The renderer holds no mesh itself; it gets its bounds from the filter on the same object, so
    // both must sit together.
    auto* meshRenderer = filter->sceneObject()->AddComponent<MeshRenderer>();
    EXPECT_EQ(meshRenderer->bounds().center, Vector3(1, 0.5f, 0));
    // Three vertices allow the indices 0 to 2, so index 3 is refused when it is set and not later
    // when drawing.
    EXPECT_THROW(mesh->SetTriangles({0, 1, 3}), std::invalid_argument);

    auto* sprite = MakeObjectWith<SpriteRenderer>("Sprite");
    // 200 by 100 pixels at 100 pixels per unit give 2 by 1 units. A pivot of (0, 0) puts the
    // object's position at the lower left corner, so the centre is half the size away.
    sprite->SetSprite(Sprite::Create(nullptr, Engine::Rect(0, 0, 200, 100), {0, 0}, 100.0f));
    EXPECT_EQ(sprite->bounds().center, Vector3(1, 0.5f, 0));
    // Flipping mirrors around the pivot and not around the sprite's middle, so the bounds move to
    // the other side of the object.
    sprite->SetFlipX(true);
    EXPECT_EQ(sprite->bounds().center, Vector3(-1, 0.5f, 0));
}

TEST_F(RenderModelTest, TextMeshBoundsComeFromTheMetricsProvider) {
    auto* text = MakeObjectWith<TextMesh>("Label");
    text->SetText("abcd\nab");
    text->SetFontSize(10);
    text->SetAnchor(TextAnchor::MiddleCenter);
    // Without a provider of its own it measures with the UI toolkit's fonts, as the window draws them.
    class Metrics : public Engine::UI::IFontMetricsProvider {
    public:
        float LineWidth(std::string_view line, const Engine::UI::FontRequest& font) const override {
            return 3.0f * static_cast<float>(line.size()) * static_cast<float>(font.size) / 10.0f;
        }
        float LineHeight(const Engine::UI::FontRequest& font) const override { return 0.7f * static_cast<float>(font.size); }
    };
    Engine::UI::FontMetrics::SetProvider(std::make_shared<Metrics>());
    // characterSize 1: one world unit per 10 font pixels; the longest line and both lines count.
    EXPECT_NEAR(text->bounds().size().x, 1.2f, 1e-5f);
    EXPECT_NEAR(text->bounds().size().y, 1.4f, 1e-5f);
    Engine::UI::FontMetrics::SetProvider(nullptr);
    // The text mesh's own provider takes the place of the toolkit's fonts and measures the whole
    // text at once. 100 by 10 pixels become 10 by 1 units, and an upper left anchor puts the
    // centre at (5, -0.5).
    TextMesh::SetMetricsProvider([](const std::string&, const std::string&, int, float) { return Engine::Vector2(100, 10); });
    text->SetAnchor(TextAnchor::UpperLeft);
    EXPECT_NEAR(text->bounds().center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(text->bounds().center.y, -0.5f, 1e-5f);
    TextMesh::SetMetricsProvider(nullptr);
}

TEST_F(RenderModelTest, InstanceMaterialsAreOwnCopiesWhileSharedOnesReachEveryRenderer) {
    auto asset = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    asset->SetName("Wall");
    auto* a = MakeBox("A", {0, 0, 0});
    auto* b = MakeBox("B", {0, 0, 0});
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);
    EXPECT_EQ(asset->color(), Color::white()) << "the shader's default";

    // Asking for material() is what makes the copy and also installs it as the renderer's shared
    // material. Reading sharedMaterial() makes none, so b still refers to the asset.
    MaterialPtr own = a->material();
    own->SetColor(Color(1, 0, 0, 1));
    EXPECT_NE(own, asset);
    EXPECT_EQ(own->name(), "Wall (Instance)");
    EXPECT_EQ(a->material(), own) << "made once";
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(asset->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

    // A write through sharedMaterial() changes the asset itself, and with it every renderer that
    // uses it.
    b->sharedMaterial()->SetFloat("_Amount", 0.25f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_Amount"), 0.25f);
    EXPECT_FALSE(own->HasProperty("_Amount")) << "the copy was taken before";

    // The clone starts from a's current material, so its copy is red like own and not white like
    // the asset.
    auto* clone = Engine::Object::Instantiate(*a->sceneObject())->GetComponent<Renderer>();
    EXPECT_NE(clone->material(), own) << "a clone makes its own copy";
    EXPECT_EQ(clone->material()->color(), Color(1, 0, 0, 1));

    a->SetSharedMaterial(asset);
    EXPECT_NE(a->material(), own) << "a new shared material gives a new copy";
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

TEST_F(RenderModelTest, PropertyBlocksOverrideByNameWithoutTouchingTheMaterial) {
    auto* r = MakeBox("A", {0, 0, 0});
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Standard")));
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    MaterialPropertyBlock block;
    block.SetFloat("_Amount", 0.5f);
    block.SetColor("_Color", Color(0, 1, 0, 1));
    block.SetVector("_Offset", Engine::Vector4(1, 2, 3, 4));
    block.SetTexture("_MainTex", texture);
    r->SetPropertyBlock(block);
    // Changing the block after it was handed over must not reach the renderer; a new value needs
    // another SetPropertyBlock.
    block.SetFloat("_Amount", 9.0f);

    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_Amount"), 0.5f) << "copied in, not referenced";
    EXPECT_EQ(read.GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(read.GetVector("_Offset"), Engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(read.GetTexture("_MainTex"), texture);
    // A name that was never set reads as zero instead of failing.
    EXPECT_FLOAT_EQ(read.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(r->sharedMaterial()->color(), Color::white());
    EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_Glossiness"), 0.5f);

    // Setting an empty block is the way to remove the overrides.
    r->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(RenderModelTest, BlendShapeWeightsArePerRendererAndIndexChecked) {
    auto mesh = std::make_shared<Mesh>("Body");
    mesh->AddBlendShape("Thin");
    mesh->AddBlendShape("Fat");
    auto* skin = MakeObjectWith<SkinnedMeshRenderer>("Body");
    skin->SetSharedMesh(mesh);
    EXPECT_EQ(skin->blendShapeCount(), 2);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Fat"), 1);
    // The weight is stored in the renderer under the shape's index in the mesh, here 1 for "Fat".
    // With two shapes, index 2 is the first one refused.
    skin->SetBlendShapeWeight(1, 60.0f);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 60.0f);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 0.0f);
    EXPECT_THROW(skin->SetBlendShapeWeight(2, 1.0f), std::out_of_range);
    EXPECT_THROW(mesh->AddBlendShape("Thin"), std::invalid_argument);
}

TEST_F(RenderModelTest, BlitCopiesScaledAndThroughTheMaterialsColour) {
    Engine::RenderTexture source(2, 1, 0);
    source.pixels()[0] = Engine::Color32(200, 100, 50, 255);
    source.pixels()[1] = Engine::Color32(0, 0, 0, 255);
    Engine::RenderTexture destination(4, 2, 0);
    Graphics::Blit(source, destination);
    // Pixels are stored row by row. Index 1 is column 1 of the first row and maps to source column
    // 0; index 6 is column 2 of the second row and maps to source column 1.
    EXPECT_EQ(destination.pixels()[1], Engine::Color32(200, 100, 50, 255));
    EXPECT_EQ(destination.pixels()[6], Engine::Color32(0, 0, 0, 255));
    Material half(Shader::Find("Unlit/Color"));
    half.SetColor(Color(0.5f, 1, 1, 1));
    Graphics::Blit(source, destination, &half);
    // The material's colour multiplies each channel: 200 * 0.5 = 100, while green and blue are
    // multiplied by 1 and stay.
    EXPECT_EQ(destination.pixels()[0], Engine::Color32(100, 100, 50, 255));
}

TEST_F(RenderModelTest, QualityLevelsStepWithinTheListAndPropertiesAreSetByName) {
    EXPECT_EQ(QualitySettings::names()[static_cast<std::size_t>(QualitySettings::GetQualityLevel())], "High");
    // Level 5 is the last in the list, so increasing it stays there without wrapping to 0; the
    // same holds for decreasing at 0.
    QualitySettings::SetQualityLevel(5);
    QualitySettings::IncreaseQualityLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::shadowCascades(), 4);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::DecreaseQualityLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);

    EXPECT_TRUE(QualitySettings::SetProperty("shadowDistance", 33.0));
    EXPECT_EQ(QualitySettings::GetProperty("shadowDistance"), 33.0);
    // An unsupported value is still accepted, and the return value does not tell that it was
    // changed. Callers have to read the property back to see what was stored.
    EXPECT_TRUE(QualitySettings::SetProperty("antiAliasing", 3.0));
    EXPECT_EQ(QualitySettings::GetProperty("antiAliasing"), 2.0) << "rounded down to a sample count";
    EXPECT_TRUE(QualitySettings::SetProperty("softParticles", 1.0));
    EXPECT_EQ(QualitySettings::GetProperty("softParticles"), 1.0);
    EXPECT_FALSE(QualitySettings::SetProperty("noSuchSetting", 1.0));
    EXPECT_EQ(QualitySettings::GetProperty("noSuchSetting"), std::nullopt);
    EXPECT_EQ(QualitySettings::Properties().size(), 14u);
}

TEST(QualitySettingsTest, EnumPropertiesKeepToTheirValuesAndTheColourSpaceIsReadOnly) {
    // This test does not use the engine fixture, so it clears the global state itself, both before
    // it starts and at the end for the tests that follow.
    Engine::GlobalState::ClearAll();
    const auto* shadows = QualitySettings::FindProperty("shadows");
    ASSERT_NE(shadows, nullptr);
    EXPECT_EQ(shadows->kind, QualitySettings::PropertyKind::Enum);
    EXPECT_EQ(shadows->enumNames, (std::vector<std::string>{"Disable", "HardOnly", "All"}));
    // Enum properties travel as the index of their value. Three names allow 0 to 2, so 7 ends up
    // as 2, which is All.
    EXPECT_TRUE(QualitySettings::SetProperty("shadows", 7.0));
    EXPECT_EQ(QualitySettings::shadows(), QualitySettings::ShadowQuality::All) << "clamped to the last value";
    QualitySettings::SetShadowResolution(QualitySettings::ShadowResolution::Low);
    EXPECT_EQ(QualitySettings::GetProperty("shadowResolution"), 0.0);
    // Choosing a level writes its presets over single settings, so a value set by hand has to be
    // set after the level.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::shadows(), QualitySettings::ShadowQuality::Disable) << "the level's preset";

    const auto* colorSpace = QualitySettings::FindProperty("activeColorSpace");
    ASSERT_NE(colorSpace, nullptr);
    EXPECT_FALSE(colorSpace->writable);
    // A read-only property refuses with the same false as an unknown name; FindProperty tells the
    // two apart.
    EXPECT_FALSE(QualitySettings::SetProperty("activeColorSpace", 1.0));
    EXPECT_EQ(QualitySettings::GetProperty("activeColorSpace"), 0.0);
    Engine::GlobalState::ClearAll();
}

}  // namespace
