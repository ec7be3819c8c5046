/*
 * Checks the camera's conversions between world, viewport and screen, its rays and frustum planes,
 * the choice of the main camera, and the order of drawing and image hooks. The geometry tests use
 * small numbers that can be worked out by hand, while the rendering tests install a fake scene
 * drawer, and one of them a fake screen, and then compare pixels. Drawer and screen access are
 * static on Camera and capture locals of the test, so those tests remove them before they return.
 */
#include "platform/core/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Camera;
using Engine::Rect;
using Engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ConversionCase {
    const char* label;
    bool orthographic;
    // Half the view height in world units for an orthographic case, or the vertical angle in
    // degrees for a perspective one.
    float sizeOrFov;
    // The viewport as fractions of the target, so {0.5, 0, 0.5, 1} is its right half.
    Rect rect;
    int targetWidth;  // 0: the screen
    int targetHeight;
    Vector3 cameraPosition;
    float cameraYaw;
    Vector3 world;
    // Here x and y are pixels, counted from the bottom left, and z is the depth along the camera's
    // view: a camera at z = -10 sees the origin at 10.
    Vector3 screen;
};

class CameraTest : public TestSupport::EngineFixture {
protected:
    Camera* MakeCamera(const ConversionCase& c) {
        auto* cam = MakeObjectWith<Camera>("Camera");
        cam->orthographic = c.orthographic;
        // Both settings get the same number, since the orthographic flag decides which of them is
        // used.
        cam->orthographicSize = c.sizeOrFov;
        cam->fieldOfView = c.sizeOrFov;
        cam->rect = c.rect;
        if (c.targetWidth > 0) cam->targetTexture = std::make_shared<Engine::RenderTexture>(c.targetWidth, c.targetHeight, 0);
        cam->transform()->SetPosition(c.cameraPosition);
        cam->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, c.cameraYaw, 0.0f));
        return cam;
    }
};

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreenForEveryProjectionAndViewport) {
    // In "ortho right half" the viewport is 400 by 600 pixels and starts at x = 400. Half its
    // height is 2 units, so half its width is 1.333. World x = 1 lies at 0.875 of the width, 400 +
    // 350 = 750, and y = 1 at 0.75 of the height, 450. In "perspective far left" the 90 degree
    // view is 5 units wide to each side at depth 5, so x = -2.5 lands a quarter of the way across,
    // at 250. A yaw of 180 mirrors x, so world x = 1 appears left of centre.
    const ConversionCase cases[] = {
        {"ortho centre", true, 5.0f, {0, 0, 1, 1}, 0, 0, {0, 0, -10}, 0, {0, 0, 0}, {540, 960, 10}},
        {"ortho corner", true, 5.0f, {0, 0, 1, 1}, 0, 0, {0, 0, -10}, 0, {2.8125f, 5, 0}, {1080, 1920, 10}},
        {"ortho right half", true, 2.0f, {0.5f, 0, 0.5f, 1}, 800, 600, {0, 0, 0}, 0, {1, 1, 5}, {750, 450, 5}},
        {"perspective edge", false, 90.0f, {0, 0, 1, 1}, 1000, 1000, {0, 0, 0}, 0, {1, 1, 1}, {1000, 1000, 1}},
        {"perspective far left", false, 90.0f, {0, 0, 1, 1}, 1000, 1000, {0, 0, 0}, 0, {-2.5f, 0, 5}, {250, 500, 5}},
        {"perspective turned round", false, 60.0f, {0, 0, 1, 1}, 200, 100, {0, 0, 10}, 180, {0, 0, 0}, {100, 50, 10}},
        {"ortho turned round", true, 1.0f, {0, 0, 1, 1}, 200, 100, {0, 0, 10}, 180, {1, 0, 0}, {50, 50, 10}},
    };
    // Cases with a target width of 0 are measured against this size, so it must be set before they
    // run.
    Engine::Screen::SetResolution(1080, 1920);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Camera* cam = MakeCamera(c);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
        // Viewport points have no expected column; going there and back must return the starting
        // point.
        const Vector3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 1e-3f);
        Engine::Object::DestroyImmediate(cam->sceneObject());
    }
}

TEST_F(CameraTest, AspectFollowsTheViewportUntilFixed) {
    auto* cam = MakeObjectWith<Camera>("Camera");
    Engine::Screen::SetResolution(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Half of 1000 pixels leaves a 500 by 500 viewport, hence an aspect of 1. A fixed aspect hides
    // this value until the reset, which brings the same 1 back.
    cam->rect = Rect(0, 0, 0.5f, 1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_EQ(cam->pixelWidth(), 500);
    cam->SetAspect(3.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 3.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughTheDrawnPoint) {
    auto* ortho = MakeObjectWith<Camera>("Ortho");
    ortho->transform()->SetPosition({0, 0, -10});
    // Pixel 1080 is the right edge and 960 the middle of the height of a 1080 by 1920 screen,
    // which with a half height of 5 gives x = 2.8125 and y = 0. The origin lies 0.3 in front of
    // the camera, on the near plane.
    const Engine::Ray flat = ortho->ScreenPointToRay({1080, 960, 0});
    ExpectNear(flat.origin(), {2.8125f, 0, -10 + 0.3f}, 1e-4f);
    ExpectNear(flat.direction(), Vector3::forward(), 1e-6f);

    auto* persp = MakeObjectWith<Camera>("Perspective");
    persp->orthographic = false;
    persp->transform()->SetPosition({1, 2, 3});
    const Vector3 target{2, 1, 9};
    const Engine::Ray ray = persp->ScreenPointToRay(persp->WorldToScreenPoint(target));
    const Vector3 toTarget = (target - ray.origin()).normalized();
    ExpectNear(ray.direction(), toTarget, 1e-4f);
    // The near plane is 0.3 away along the view axis, but a slanted ray meets it a little farther
    // out. The target is offset by (1, -1, 6), so the distance is 0.3 * sqrt(38) / 6, about 0.308,
    // which the wide tolerance allows.
    EXPECT_NEAR(Engine::Vector3::Distance(ray.origin(), {1, 2, 3}), 0.3f, 0.1f);
}

TEST_F(CameraTest, FrustumPlanesKeepOnlyWhatTheCameraSees) {
    auto* cam = MakeObjectWith<Camera>("Camera");
    cam->orthographic = false;
    cam->farClipPlane = 100.0f;
    const auto planes = cam->CalculateFrustumPlanes();
    ASSERT_EQ(planes.size(), 6u);
    const Vector3 unit{0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(Engine::TestPlanesAABB(planes, {0, 0, 10}, unit));
    EXPECT_FALSE(Engine::TestPlanesAABB(planes, {0, 0, -5}, unit)) << "behind";
    EXPECT_FALSE(Engine::TestPlanesAABB(planes, {0, 0, 150}, unit)) << "beyond the far plane";
    // At depth 10 an offset of 50 is about 79 degrees off the axis, well outside the view.
    EXPECT_FALSE(Engine::TestPlanesAABB(planes, {50, 0, 10}, unit)) << "off to the side";
    // A box only partly inside the planes still counts as seen.
    EXPECT_TRUE(Engine::TestPlanesAABB(planes, {0, 0, 0.1f}, unit)) << "straddling the near plane";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = MakeObjectWith<Camera>("Other");
    auto* first = MakeObjectWith<Camera>("First");
    first->sceneObject()->SetTag("MainCamera");
    auto* second = MakeObjectWith<Camera>("Second");
    second->sceneObject()->SetTag("MainCamera");
    // The lower depth puts this camera ahead of First, although it was created later.
    second->depth = -1.0f;
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is never main but is still listed, while the disabled one and the one on
    // an inactive object are left out.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, RenderRunsTheInstalledDrawerThenTheImageHook) {
    auto* cam = MakeObjectWith<Camera>("Camera");
    cam->targetTexture = std::make_shared<Engine::RenderTexture>(2, 1, 0);
    const Engine::Color32 drawn(10, 20, 30, 255);
    // The drawer fills both pixels with one colour, so a pixel that differs afterwards must come
    // from the hook.
    Camera::SetSceneDrawer([&](Camera&, Engine::RenderTexture* target) { target->Clear(drawn); });
    cam->onRenderImage = [](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
        destination.pixels()[0] = source.pixels()[0];
        destination.pixels()[1] = Engine::Color32(1, 2, 3, 4);
    };
    cam->Render();
    EXPECT_EQ(cam->targetTexture->pixels()[0], drawn);
    EXPECT_EQ(cam->targetTexture->pixels()[1], Engine::Color32(1, 2, 3, 4));

    cam->onRenderImage = [](const Engine::RenderTexture&, Engine::RenderTexture&) { throw std::runtime_error("broken effect"); };
    // The drawer clears the target again before the hook throws, so pixel 1 goes back from (1, 2,
    // 3, 4) to the drawn colour.
    cam->Render();
    EXPECT_EQ(cam->targetTexture->pixels()[1], drawn) << "a failed hook leaves the drawn scene";
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "broken effect"));
    Camera::SetSceneDrawer(nullptr);
}

TEST_F(CameraTest, AScreenCameraRunsItsImageHookOnlyWhereTheBackEndGivesScreenAccess) {
    auto* cam = MakeObjectWith<Camera>("Camera");
    int hooked = 0;
    cam->onRenderImage = [&](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
        ++hooked;
        for (std::size_t i = 0; i < source.pixels().size(); ++i) {
            const Engine::Color32 c = source.pixels()[i];
            // Swapping red and green makes a hooked pixel easy to tell from a drawn one: (10, 20,
            // 30) becomes (20, 10, 30).
            destination.pixels()[i] = Engine::Color32(c.g, c.r, c.b, c.a);
        }
    };
    cam->Render();
    EXPECT_EQ(hooked, 0) << "headless: no screen to read";

    // A two-pixel screen that the drawer paints and the access reads and writes.
    std::vector<Engine::Color32> screen(2);
    Camera::SetSceneDrawer([&](Camera&, Engine::RenderTexture* target) {
        // A camera without a target texture passes null to the drawer, which here means the
        // two-pixel screen.
        if (!target) screen = {Engine::Color32(10, 20, 30, 255), Engine::Color32(40, 50, 60, 255)};
    });
    std::vector<Engine::Color32> written;
    // The first function copies the screen into a texture and reports success, the second receives
    // the result of the hook, and the third is left empty.
    Camera::SetScreenAccess({[&](const Camera&, std::optional<Engine::RenderTexture>& viewport) {
                                 viewport.emplace(2, 1, 0);
                                 viewport->pixels() = screen;
                                 return true;
                             },
                             [&](const Camera&, const Engine::RenderTexture& viewport) { written = viewport.pixels(); },
                             {}});
    cam->Render();
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(written, (std::vector<Engine::Color32>{{20, 10, 30, 255}, {50, 40, 60, 255}})) << "the hook saw what was drawn";

    // Emptied first, so that anything found here later would prove a new write to the screen.
    written.clear();
    cam->onRenderImage = [](const Engine::RenderTexture&, Engine::RenderTexture&) { throw std::runtime_error("broken effect"); };
    cam->Render();
    EXPECT_TRUE(written.empty()) << "a failed hook leaves the screen as drawn";
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "broken effect"));

    cam->onRenderImage = nullptr;
    cam->Render();
    EXPECT_TRUE(written.empty()) << "no hook: the screen is not read back";
    // Both callbacks hold references to locals of this test and must not outlive it.
    Camera::SetScreenAccess({});
    Camera::SetSceneDrawer(nullptr);
}

TEST_F(CameraTest, ScreenRaisesItsResolutionChangeOnceAndTurnsWithItsShape) {
    std::vector<std::pair<int, int>> seen;
    Engine::Screen::resolutionChanged().Add(this, "seen", [&](int w, int h) { seen.emplace_back(w, h); });
    Engine::Screen::SetResolution(1920, 1080);
    // The same size again is no change, so the listener hears a single event.
    Engine::Screen::SetResolution(1920, 1080);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1920, 1080}}));
    // Width above height turns the orientation to landscape without a separate call.
    EXPECT_EQ(Engine::Screen::orientation(), Engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Engine::Screen::safeArea().width, 1920.0f);
    // A zero width is refused with an exception and not clamped.
    EXPECT_THROW(Engine::Screen::SetResolution(0, 5), std::invalid_argument);
}

}  // namespace
