/*
 * Checks how pixels get into pictures and render targets: reading back from the active target,
 * setting pixels without alpha, and a camera clearing its viewport. The active target is state
 * shared through RenderTexture, so it must be set before ReadPixels has anything to copy. Sizes of
 * zero or less are refused with an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Texture.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Color32;
using Engine::RenderTexture;
using Engine::Texture2D;

class TextureTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        EngineFixture::TearDown();
    }
};

TEST_F(TextureTest, ReadPixelsCopiesTheClippedRectangleOfTheActiveTarget) {
    auto target = std::make_shared<RenderTexture>(4, 4, 0);
    // Red holds the pixel's own index, y * 4 + x, so each copied pixel tells where it came from.
    for (int i = 0; i < 16; ++i) target->pixels()[static_cast<std::size_t>(i)] = Color32(static_cast<std::uint8_t>(i), 0, 0, 9);
    Texture2D picture(3, 3, Engine::TextureFormat::RGBA32);

    picture.ReadPixels(Engine::Rect(1.9f, 2.0f, 5.0f, 5.0f), 0, 0);  // no target: nothing
    EXPECT_EQ(picture.GetPixel(0, 0), Color32(0, 0, 0, 0));

    RenderTexture::SetActive(target);
    // The corner truncates to (1, 2), which is index 9. Source columns 1 to 3 and rows 2 to 3
    // exist, so picture pixel (2, 1) gets (3, 3), index 15, while (2, 2) would need row 4.
    picture.ReadPixels(Engine::Rect(1.9f, 2.0f, 5.0f, 5.0f), 0, 0);
    EXPECT_EQ(picture.GetPixel(0, 0), Color32(9, 0, 0, 9)) << "(1, 2) after truncation";
    EXPECT_EQ(picture.GetPixel(2, 1), Color32(15, 0, 0, 9));
    EXPECT_EQ(picture.GetPixel(2, 2), Color32(0, 0, 0, 0)) << "outside the source stays as it was";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Source (0, 0) lands on (1, 2). Its alpha of 9 tells the copied black pixel from an untouched
    // one.
    picture.ReadPixels(Engine::Rect(nan, 0.0f, std::numeric_limits<float>::infinity(), 1.0f), 1, 2);
    EXPECT_EQ(picture.GetPixel(1, 2), Color32(0, 0, 0, 9)) << "NaN reads as 0, infinity saturates";
}

TEST_F(TextureTest, RgbPicturesKeepNoAlphaAndSizesMustBePositive) {
    Texture2D rgb(2, 1, Engine::TextureFormat::RGB24, false);
    rgb.SetPixel(1, 0, Color32(1, 2, 3, 4));
    EXPECT_EQ(rgb.GetPixel(1, 0), Color32(1, 2, 3, 255));
    EXPECT_EQ(rgb.GetPixel(0, 0).a, 255);
    EXPECT_THROW(Texture2D(0, 1), std::invalid_argument);
    EXPECT_THROW(RenderTexture::GetTemporary(4, -1), std::invalid_argument);
    EXPECT_THROW(Engine::Screen::SetResolution(0, 10), std::invalid_argument);
}

TEST_F(TextureTest, CameraFillsItsViewportOfTheTargetWithTheClearColour) {
    auto* cam = MakeObjectWith<Engine::Camera>("Camera");
    cam->targetTexture = RenderTexture::GetTemporary(4, 2, 24);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 1);
    // Half of 4 columns starts at column 2, so index 1 stays untouched while 2 and 7, the first
    // and last of the viewport, are filled.
    cam->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    cam->backgroundColor = Engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    cam->Render();
    const auto& pixels = cam->targetTexture->pixels();
    EXPECT_EQ(pixels[1], Color32(0, 0, 0, 0));
    EXPECT_EQ(pixels[2], Color32(0, 0, 255, 255));
    EXPECT_EQ(pixels[7], Color32(0, 0, 255, 255));
    EXPECT_EQ(cam->renderCount(), 1);
    RenderTexture::ReleaseTemporary(cam->targetTexture);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
}

}  // namespace
