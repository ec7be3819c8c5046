/*
 * Round-trips small pictures through PNG bytes and through direct pixel access, to pin down how a
 * picture is stored. Rows run from the bottom up in memory but from the top down in the file, and
 * a picture without alpha reads back 255 for it. Loading takes size and format from the bytes,
 * while bytes that cannot be used must leave the old picture whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/core/Texture.h"

namespace {

using Engine::Color32;
using Engine::Texture2D;
using Engine::TextureFormat;

// A 3 x 2 picture whose every pixel differs, with partial alpha.
Texture2D MakePattern(TextureFormat format) {
    Texture2D picture(3, 2, format, false);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Alpha runs 100, 150, 200 across a row, so pixel (2, 1) is (12, 21, 33, 200). In
            // RGB24 that alpha reads as 255.
            picture.SetPixel(x, y, Color32(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y),
                                           static_cast<std::uint8_t>(30 + x + y), static_cast<std::uint8_t>(100 + 50 * x)));
        }
    }
    return picture;
}

TEST(TextureImage, PngRoundTripKeepsSizePixelsAndFormat) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        const Texture2D source = MakePattern(format);
        const std::vector<std::uint8_t> png = source.EncodeToPNG();
        // The PNG signature alone is 8 bytes, so this also guards the indexing below.
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(png[2], 'N');
        EXPECT_EQ(png[3], 'G');

        // The size differs from the source's, so a match afterwards can only come from the loaded
        // bytes.
        Texture2D loaded(1, 1);
        ASSERT_TRUE(loaded.LoadImage(png));
        EXPECT_EQ(loaded.width(), 3);
        EXPECT_EQ(loaded.height(), 2);
        EXPECT_EQ(loaded.format(), format);
        EXPECT_TRUE(loaded.applied());
        EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());
    }
}

TEST(TextureImage, PngFileHoldsTheTopRowFirst) {
    Texture2D picture(1, 2, TextureFormat::RGBA32, false);
    picture.SetPixel(0, 0, Color32(1, 1, 1, 255));   // bottom
    picture.SetPixel(0, 1, Color32(200, 0, 0, 255)); // top
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the stride at 4 bytes a pixel, so with a width of 1 pixels[4] is
    // the red of the second row. The channels variable still reports what the file itself holds.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(pixels[0], 200) << "the first row of the file is the picture's top row";
    EXPECT_EQ(pixels[4], 1);
    stbi_image_free(pixels);
}

TEST(TextureImage, BytesThatAreNoImageLeaveThePictureUnchanged) {
    Texture2D picture = MakePattern(TextureFormat::RGBA32);
    const std::vector<Color32> before = picture.GetPixels32();

    std::vector<std::uint8_t> png = MakePattern(TextureFormat::RGBA32).EncodeToPNG();
    // The signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40 keeps the size
    // readable but loses the pixel data.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);
    // The header claims a width beyond what a texture may have.
    std::vector<std::uint8_t> huge = png;
    // Bytes 16 to 19 hold the width, high byte first: 0x4E20 is 78 * 256 + 32 = 20000.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x4E;
    huge[19] = 0x20;  // 20000 pixels wide
    const std::string text = "definitely not a picture";
    const std::vector<std::vector<std::uint8_t>> refused = {
        {}, {0x89, 'P', 'N', 'G'}, std::vector<std::uint8_t>(text.begin(), text.end()), truncated, huge};
    // One picture meets every input in turn, so a single partial write would also fail the rounds
    // after it.
    for (const auto& bytes : refused) {
        EXPECT_FALSE(picture.LoadImage(bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(picture.width(), 3);
        EXPECT_EQ(picture.height(), 2);
        EXPECT_EQ(picture.format(), TextureFormat::RGBA32);
        EXPECT_EQ(picture.GetPixels32(), before);
        EXPECT_FALSE(picture.applied());
    }
}

TEST(TextureImage, RawBufferIsThePictureRowByRowFromTheBottom) {
    Texture2D picture(2, 2, TextureFormat::RGBA32, false);
    // The buffer is a view of the picture, not a copy: writes show up in GetPixel at once. The
    // index is y * width + x, so raw[2] is (0, 1).
    auto raw = picture.GetRawTextureData();
    ASSERT_EQ(raw.size(), 4u);
    raw[1] = Color32(5, 6, 7, 8);  // x 1, y 0
    raw[2] = Color32(9, 9, 9, 9);  // x 0, y 1
    EXPECT_EQ(picture.GetPixel(1, 0), Color32(5, 6, 7, 8));
    EXPECT_EQ(picture.GetPixel(0, 1), Color32(9, 9, 9, 9));

    Texture2D rgb(2, 1, TextureFormat::RGB24, false);
    rgb.GetRawTextureData()[0] = Color32(1, 2, 3, 4);
    EXPECT_EQ(rgb.GetPixel(0, 0), Color32(1, 2, 3, 255)) << "an RGB picture has no alpha to read";
    EXPECT_EQ(rgb.GetPixels32()[0], Color32(1, 2, 3, 255));
}

TEST(TextureImage, SetPixels32ReplacesEveryPixelAndNeedsTheExactCount) {
    Texture2D picture(2, 1, TextureFormat::RGB24, false);
    const std::vector<Color32> colours = {Color32(1, 2, 3, 4), Color32(5, 6, 7, 8)};
    picture.SetPixels32(colours);
    EXPECT_EQ(picture.GetPixel(1, 0), Color32(5, 6, 7, 255));
    const std::vector<Color32> tooFew = {Color32(0, 0, 0, 0)};
    // The count is checked before anything is written, so pixel (0, 0) keeps its old colour.
    EXPECT_THROW(picture.SetPixels32(tooFew), std::invalid_argument);
    EXPECT_EQ(picture.GetPixel(0, 0), Color32(1, 2, 3, 255));
}

}  // namespace
