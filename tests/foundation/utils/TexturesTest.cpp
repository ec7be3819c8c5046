#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/utils/ImageSaver.h"
#include "foundation/utils/TextureMask.h"
#include "foundation/utils/_TextureBlur.h"
#include "platform/runtime/Log.h"
#include "tests/support/EngineFixture.h"

using Engine::Color;
using Engine::Color32;
using Engine::LogLevel;
using Engine::Texture2D;
using Tolvane::ImageSaver;
using Tolvane::TextureMask;
using Tolvane::_TextureBlur;
using Op = Tolvane::TextureMask::MaskOperation;

namespace {

TEST(TextureMask, StartsClearedWithTheClearColour) {
    TextureMask mask(3, 2, 6, 0.5f, Color(0.5f, 1.0f, 0.0f, 0.25f));
    ASSERT_TRUE(mask.tex);
    EXPECT_EQ(mask.tex->width(), 3);
    EXPECT_EQ(mask.tex->height(), 2);
    EXPECT_EQ(mask.tex->GetPixel(2, 1), Color32(127, 255, 0, 63)) << "c * 255 truncated";
    EXPECT_EQ(mask.tex->applyCount(), 1);
    EXPECT_EQ(mask.masked, std::vector<float>(6, 0.0f));
    EXPECT_FALSE(mask.dirty);

    TextureMask square(4, 1.0f, Color(0, 0, 0, 0));
    EXPECT_EQ(square.length, 16);
    EXPECT_EQ(square.tex->width(), 4);
    EXPECT_THROW(TextureMask(3, 2, 5, 0.5f, Color()), std::invalid_argument);
    EXPECT_THROW(TextureMask(0, 0, 0, 0.5f, Color()), std::invalid_argument);
}

TEST(TextureMask, MaskWritesAmountCountAndPixelColour) {
    TextureMask mask(2, 2, 4, 0.5f, Color(0, 0, 1, 1));
    std::vector<Color32> pixels(4, Color32(0, 0, 255, 255));
    struct Step {
        Op op;
        float m;
        float amount;
    };
    // One pixel through each operation, from amount 0.
    const Step steps[] = {
        {Op::Set, 0.4f, 0.4f}, {Op::Shift, 0.4f, 0.8f}, {Op::Shift, 0.5f, 1.0f}, {Op::Max, 0.6f, 1.0f},
        {Op::Min, 0.2f, 0.2f}, {Op::Max, 0.6f, 0.6f},   {Op::Set, -3.0f, 0.0f},  {Op::Min, 0.5f, 0.0f},
    };
    for (const auto& step : steps) {
        mask.Mask(pixels, 1, step.m, step.op);
        EXPECT_FLOAT_EQ(mask.GetMask(1), step.amount);
        EXPECT_NEAR(mask.cachedMaskedCount(), step.amount, 1e-6f);
        const auto scaled = static_cast<std::uint8_t>(255.0f * step.amount);
        EXPECT_EQ(pixels[1], Color32(scaled, 0, 0, scaled)) << "masked red with red and alpha scaled";
    }
    EXPECT_EQ(pixels[0], Color32(0, 0, 255, 255)) << "other pixels untouched";
    mask.Mask(pixels, 3, 1.0f, Op::Set);
    mask.Mask(pixels, 0, 0.5f, Op::Set);
    EXPECT_FLOAT_EQ(mask.cachedMaskedCount(), 1.5f);
    EXPECT_FLOAT_EQ(mask.maskedRatio(), 0.375f);
    EXPECT_FLOAT_EQ(mask.fullMaskedRatio(), 0.75f);
    EXPECT_FALSE(mask.fullyMasked());
    mask.Mask(pixels, 2, 0.5f, Op::Set);
    EXPECT_TRUE(mask.fullyMasked());
    EXPECT_FLOAT_EQ(mask.fullMaskedRatio(), 1.0f);
}

TEST(TextureMask, RatiosCountFreeMaskedPixelsApart) {
    TextureMask mask(2, 2, 4, 0.0f, Color());
    EXPECT_FLOAT_EQ(mask.maskedRatio(), 0.0f);
    EXPECT_FLOAT_EQ(mask.fullMaskedRatio(), 1.0f) << "a threshold of 0 is always full";
    EXPECT_TRUE(mask.fullyMasked());

    std::vector<Color32> pixels(4);
    mask.Mask(pixels, 0, 0.5f, Op::Set);
    mask.SetFreeMasked(0);
    EXPECT_FLOAT_EQ(mask.GetMask(0), 1.0f);
    EXPECT_FLOAT_EQ(mask.cachedMaskedCount(), 1.0f);
    EXPECT_FLOAT_EQ(mask.freeMaskCount(), 0.5f) << "only the rise counts as free";
    mask.SetFreeMasked(1);
    mask.SetFreeMasked(2);
    EXPECT_LT(mask.maskedRatio(), 1.0f);
    mask.SetFreeMasked(3);
    EXPECT_FLOAT_EQ(mask.freeMaskCount(), 3.5f);

    TextureMask all(2, 2, 4, 0.5f, Color());
    for (int i = 0; i < 4; ++i) all.SetFreeMasked(i);
    EXPECT_FLOAT_EQ(all.freeMaskCount(), 4.0f);
    EXPECT_FLOAT_EQ(all.maskedRatio(), 1.0f) << "every pixel free-masked: no 0 / 0";

    all.Reset();
    EXPECT_FLOAT_EQ(all.cachedMaskedCount(), 0.0f);
    EXPECT_FLOAT_EQ(all.freeMaskCount(), 0.0f);
    EXPECT_FLOAT_EQ(all.GetMask(3), 0.0f);
}

TEST(TextureMask, ModifyUploadsOrMarksDirtyAndTryApplyUploadsOnlyWhenDirty) {
    TextureMask mask(2, 1, 2, 1.0f, Color(0, 0, 0, 1));
    const int uploads = mask.tex->applyCount();
    EXPECT_FALSE(mask.TryApply());
    EXPECT_EQ(mask.tex->applyCount(), uploads);

    mask.Modify([&mask](std::span<Color32> pixels) { mask.Mask(pixels, 1, 1.0f, Op::Set); }, false);
    EXPECT_TRUE(mask.dirty);
    EXPECT_EQ(mask.tex->GetPixel(1, 0), TextureMask::MaskedColor) << "the texture's own buffer was written";
    EXPECT_EQ(mask.tex->applyCount(), uploads);
    EXPECT_TRUE(mask.TryApply());
    EXPECT_FALSE(mask.dirty);
    EXPECT_EQ(mask.tex->applyCount(), uploads + 1);
    EXPECT_FALSE(mask.TryApply());

    mask.Modify(nullptr, true);
    EXPECT_FALSE(mask.dirty);
    EXPECT_EQ(mask.tex->applyCount(), uploads + 2);
    mask.Apply();
    EXPECT_EQ(mask.tex->applyCount(), uploads + 3);

    mask.Destroy();
    EXPECT_FALSE(mask.tex);
    EXPECT_NO_THROW(mask.Destroy());
    EXPECT_THROW(mask.Apply(), std::logic_error);
}

TEST(TextureMask, IndexOutsideTheMaskThrowsInsteadOfTouchingMemory) {
    TextureMask mask(3, 2, 6, 1.0f, Color());
    int i = -1;
    EXPECT_TRUE(mask.GetIndex(2, 1, i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(mask.GetIndex(3, 0, i));
    EXPECT_EQ(i, 3) << "the index is computed even outside";
    EXPECT_FALSE(mask.GetIndex(0, 2, i));
    EXPECT_FALSE(mask.GetIndex(-1, 1, i));

    std::vector<Color32> pixels(6);
    std::vector<Color32> shortBuffer(2);
    EXPECT_THROW(mask.Mask(pixels, 6, 1.0f, Op::Set), std::out_of_range);
    EXPECT_THROW(mask.Mask(pixels, -1, 1.0f, Op::Set), std::out_of_range);
    EXPECT_THROW(mask.Mask(shortBuffer, 4, 1.0f, Op::Set), std::out_of_range);
    EXPECT_THROW(mask.SetFreeMasked(6), std::out_of_range);
    EXPECT_THROW(mask.GetMask(-1), std::out_of_range);
    EXPECT_FLOAT_EQ(mask.cachedMaskedCount(), 0.0f) << "a refused operation changes nothing";
}

TEST(TextureBlur, PassesReadThePixelsTheyAlreadyBlurred) {
    // Red 0, 90, 30 with radius 1. Left to right: (0 + 90) / 2 = 45, then (45 + 90 + 30) / 3 = 55,
    // then (55 + 30) / 2 = 42 (truncated). A separate read buffer would give 45, 40, 60.
    Texture2D picture(3, 1, Engine::TextureFormat::RGBA32, false);
    picture.SetPixels32(std::vector<Color32>{{0, 10, 0, 255}, {90, 10, 0, 255}, {30, 10, 3, 255}});
    _TextureBlur::FastBlur(picture, 1, 1);
    EXPECT_EQ(picture.GetPixels32(), (std::vector<Color32>{{45, 10, 0, 255}, {55, 10, 1, 255}, {42, 10, 2, 255}}));
    EXPECT_EQ(picture.applyCount(), 1) << "uploaded once";

    // Vertical passes blur columns: a 1 x 3 picture blurs the same way top to bottom.
    Texture2D column(1, 3, Engine::TextureFormat::RGBA32, false);
    column.SetPixels32(std::vector<Color32>{{0, 0, 0, 0}, {90, 0, 0, 0}, {30, 0, 0, 0}});
    _TextureBlur::FastBlur(column, 1, 2);
    // Second round from 45, 55, 42: 50, (50 + 55 + 42) / 3 = 49, (49 + 42) / 2 = 45.
    EXPECT_EQ(column.GetPixels32(), (std::vector<Color32>{{50, 0, 0, 0}, {49, 0, 0, 0}, {45, 0, 0, 0}}));
    EXPECT_EQ(column.applyCount(), 1);
}

TEST(TextureBlur, OnePassStaysInsideItsRowsAndChecksTheBuffer) {
    std::vector<Color32> pixels = {{100, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {200, 0, 0, 0}};
    _TextureBlur::Blur(pixels, 2, 2, 5, true);
    EXPECT_EQ(pixels, (std::vector<Color32>{{50, 0, 0, 0}, {25, 0, 0, 0}, {100, 0, 0, 0}, {150, 0, 0, 0}}));
    const auto before = pixels;
    _TextureBlur::Blur(pixels, 2, 2, 0, false);
    EXPECT_EQ(pixels, before);
    EXPECT_THROW(_TextureBlur::Blur(pixels, 3, 2, 1, true), std::invalid_argument);
}

class ImageSaverTest : public TestSupport::EngineFixture {};

std::shared_ptr<Texture2D> Picture() {
    auto picture = std::make_shared<Texture2D>(2, 3, Engine::TextureFormat::RGBA32, false);
    picture->SetPixel(0, 0, Color32(1, 2, 3, 4));
    picture->SetPixel(1, 2, Color32(250, 128, 7, 200));
    return picture;
}

TEST_F(ImageSaverTest, SavesAndLoadsPngFilesInItsFolder) {
    std::filesystem::create_directories(Documents() / "shots");
    ImageSaver saver("shots");
    EXPECT_EQ(std::filesystem::path(saver.folderPath), Documents() / "shots");

    const auto picture = Picture();
    const auto wrapper = saver.SaveTexture2D(picture, "room.png");
    ASSERT_TRUE(wrapper);
    const auto path = Documents() / "shots" / "room.png";
    EXPECT_EQ(std::filesystem::path(wrapper->path), path);
    EXPECT_EQ(wrapper->texture, picture);
    EXPECT_FALSE(wrapper->extra.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Wrote texture to " + path.string()));

    const auto loaded = saver.LoadTexture2D("room.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 2);
    EXPECT_EQ(loaded->height(), 3);
    EXPECT_EQ(loaded->GetPixels32(), picture->GetPixels32());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Loaded texture bytes from " + path.string()));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Loaded texture from bytes"));

    ImageSaver plain;
    EXPECT_EQ(std::filesystem::path(plain.folderPath), Documents().Path());
    ASSERT_TRUE(plain.SaveTexture2D(picture, "shots/second.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Documents() / "shots" / "second.png"));
}

TEST_F(ImageSaverTest, AMissingFileGivesNoTextureAndNoLogLine) {
    ImageSaver saver;
    Logs().Clear();
    EXPECT_FALSE(saver.LoadTexture2D("nothing.png"));
    EXPECT_TRUE(Logs().Entries().empty());
}

TEST_F(ImageSaverTest, AFileThatIsNoImageGivesNoTexture) {
    std::ofstream(Documents() / "broken.png", std::ios::binary) << "not a picture";
    ImageSaver saver;
    EXPECT_FALSE(saver.LoadTexture2D("broken.png"));
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "Loaded texture from bytes"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "broken.png"));
}

TEST_F(ImageSaverTest, NamesMustStayInsideTheFolder) {
    std::filesystem::create_directories(Documents() / "inner");
    ImageSaver saver("inner");
    const auto outside = Documents() / "escaped.png";
    const std::string refused[] = {"../escaped.png", outside.string(), "a/../../escaped.png", ""};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        Logs().Clear();
        EXPECT_FALSE(saver.SaveTexture2D(Picture(), name));
        EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
        EXPECT_FALSE(saver.LoadTexture2D(name));
    }
    EXPECT_FALSE(std::filesystem::exists(outside));

    // A folder that leaves the document folder is refused too, and with it every name.
    Logs().Clear();
    ImageSaver escaping("../elsewhere");
    EXPECT_TRUE(escaping.folderPath.empty());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
    EXPECT_FALSE(escaping.SaveTexture2D(Picture(), "a.png"));
}

TEST_F(ImageSaverTest, AFailedWriteReachesTheCaller) {
    ImageSaver saver("missing-folder");
    EXPECT_THROW(saver.SaveTexture2D(Picture(), "a.png"), std::runtime_error);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "Wrote texture to"));
}

}  // namespace
