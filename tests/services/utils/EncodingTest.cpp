/*
 * Checks digests, Base64 and bitmap bytes against fixed expected values, then the two capture
 * helpers that write PNG files. The encoder tests need no engine; the capture tests run in a
 * scene, save below the documents folder and load the file back into a texture, so they compare
 * decoded pixels rather than file bytes. ScreenCapture keeps its unsaved picture between calls, so
 * the steps of its test build on one another and must stay in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Texture.h"
#include "platform/storage/AtomicFile.h"
#include "services/utils/BitmapEncoder.h"
#include "services/utils/CryptoUtils.h"
#include "services/utils/ScreenCapture.h"
#include "services/utils/SpriteCapture.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(CryptoUtils, DigestsAndBase64) {
    EXPECT_EQ(CryptoUtils::Sha256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(CryptoUtils::MD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // MD5 works on a text reduced to ASCII: the two bytes C3 A9 are one character and hash as one
    // question mark.
    EXPECT_EQ(CryptoUtils::MD5Hash("caf\xC3\xA9"), CryptoUtils::MD5Hash("caf?"));
    // This character takes four bytes in UTF-8 and two units in UTF-16. It hashes as two question
    // marks, so the replacement counts UTF-16 units, not bytes or characters.
    EXPECT_EQ(CryptoUtils::MD5Hash("a\xF0\x9F\x98\x80"), CryptoUtils::MD5Hash("a??"));
    EXPECT_NE(CryptoUtils::Sha256Hash("caf\xC3\xA9"), CryptoUtils::Sha256Hash("caf?"));  // SHA-256 keeps UTF-8

    // Lengths 0 to 3 cover the padding cases: "a" needs two '=' signs, "ab" one, "abc" none. The
    // last text has bytes above 0x7F, which a signed char would turn negative.
    for (const std::string text : {"", "a", "ab", "abc", "caf\xC3\xA9 \xE2\x82\xAC"}) {
        EXPECT_EQ(CryptoUtils::Base64Decode(CryptoUtils::Base64Encode(text)), text);
    }
    EXPECT_EQ(CryptoUtils::Base64Encode("hello"), "aGVsbG8=");
    // Seven characters are not a multiple of four. Missing padding is an error here, not something
    // the decoder fills in.
    EXPECT_THROW(CryptoUtils::Base64Decode("aGVsbG8"), std::invalid_argument);
    // The length of four is right, so it is the '*' outside the alphabet that has to be refused.
    EXPECT_THROW(CryptoUtils::Base64Decode("a*b="), std::invalid_argument);
}

TEST(BitmapEncoder, OnePixelIsA58ByteFile) {
    std::ostringstream out;
    const std::vector<std::uint8_t> pixel{10, 20, 30};
    BitmapEncoder::WriteBitmap(out, 1, 1, pixel);
    const std::string bmp = out.str();
    // 14 bytes of file header, 40 of info header and 4 for the one pixel make 58.
    ASSERT_EQ(bmp.size(), 58u);
    // Reads four bytes with the lowest first, as BMP stores them. Going through unsigned char
    // keeps a byte of 0x80 or more from being sign-extended over the higher bytes.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 58u);
    // Pixel data starts right after the two headers, 14 + 40 = 54; the 40 checked next is the info
    // header's own size.
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 1u);
    EXPECT_EQ(u32(22), 1u);
    // One colour plane, then 32 bits per pixel although the input has three bytes per pixel.
    EXPECT_EQ(bmp[26], 1);
    EXPECT_EQ(bmp[28], 32);
    EXPECT_EQ(u32(30), 0u);
    // Size of the pixel data: 1 x 1 x 4 bytes.
    EXPECT_EQ(u32(34), 4u);
    // The input is red 10, green 20, blue 30. The file holds blue, green, red and an added opaque
    // alpha: 1E 14 0A FF.
    EXPECT_EQ(bmp.substr(54), std::string("\x1E\x14\x0A\xFF"));
}

TEST(BitmapEncoder, RefusesSizesThatDoNotMatchBeforeWriting) {
    struct Case {
        const char* what;
        int width, height;
        std::size_t bytes;
    };
    // A 2 x 2 picture needs 2 * 2 * 3 = 12 bytes, so 11 and 13 sit on either side of it. Zero
    // width comes with the 0 bytes that its product gives, so a check of the length alone would
    // let it through.
    const Case cases[] = {{"zero width", 0, 1, 0},     {"negative height", 2, -1, 6}, {"short data", 2, 2, 11},
                          {"long data", 2, 2, 13},     {"not triples", 1, 1, 4},      {"empty data", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        EXPECT_THROW(BitmapEncoder::WriteBitmap(out, c.width, c.height, std::vector<std::uint8_t>(c.bytes, 1)),
                     std::invalid_argument);
        // The stream is still empty, so the arguments are checked before the header goes out and a
        // refused call leaves no partial file.
        EXPECT_TRUE(out.str().empty());
    }
}

class CaptureTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
    }
};

TEST_F(CaptureTest, SaveNeedsAnUnsavedCaptureAndAPlainName) {
    std::string path;
    EXPECT_FALSE(ScreenCapture::Save("shot.png", path));  // nothing captured
    // A plain name gives back its full path even though the save failed; a refused name gives back
    // an empty one, as the loop below checks.
    EXPECT_EQ(path, (Documents() / "shot.png").string());
    EXPECT_FALSE(std::filesystem::exists(Documents() / "shot.png"));

    auto* camera = MakeObjectWith<Engine::Camera>("Camera");
    camera->backgroundColor = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    ScreenCapture::Capture();
    EXPECT_EQ(camera->targetTexture, nullptr);  // its own target is back
    // The path still holds the earlier value when the loop starts, so finding it empty shows that
    // Save clears it. A refused name does not use up the capture.
    for (const char* bad : {"../shot.png", "sub/shot.png", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ScreenCapture::Save(bad, path));
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(ScreenCapture::FileNotSaved());
    }
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "ScreenCapture.Save: not a plain file name: ../shot.png"));

    Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Write, Engine::AtomicWriteFault::Fail);
    EXPECT_FALSE(ScreenCapture::Save("shot.png", path));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Exception "));
    EXPECT_TRUE(ScreenCapture::FileNotSaved());  // a retry can still save it

    // The injected fault was spent on the failed save, so this attempt writes normally and uses up
    // the capture.
    EXPECT_TRUE(ScreenCapture::Save("shot.png", path));
    EXPECT_FALSE(ScreenCapture::Save("shot.png", path));  // already saved
    Engine::Texture2D loaded(1, 1);
    const auto bytes = Engine::AtomicFile::ReadAll(Documents() / "shot.png").value();
    ASSERT_TRUE(loaded.LoadImage(Bytes(bytes)));
    EXPECT_EQ(loaded.GetPixel(0, 0), (Engine::Color32{255, 0, 0, 255}));
}

TEST_F(CaptureTest, SpriteCaptureDrawsTheSpritesRectangleOverTheWholePicture) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 2);
    // Columns 0 and 1 are blue, columns 2 and 3 green. The sprite covers the green ones, so blue
    // in the result would mean that the whole texture was drawn.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) texture->SetPixel(x, y, x < 2 ? Engine::Color32{0, 0, 255, 255} : Engine::Color32{0, 255, 0, 255});
    }
    // The right half of the texture only.
    auto sprite = Engine::UI::Sprite::Create(texture, Engine::Rect(2, 0, 2, 2), Engine::Vector2(0.5f, 0.5f));
    const auto file = Documents() / "sprite.png";
    SpriteCapture::Capture(sprite, file);
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr);
    Engine::Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(Bytes(Engine::AtomicFile::ReadAll(file).value())));
    EXPECT_EQ(loaded.width(), SpriteCapture::Width);
    EXPECT_EQ(loaded.height(), SpriteCapture::Height);
    // Two pixels far apart are both green, so the 2 x 2 sprite was stretched over the picture and
    // not drawn at its own size.
    EXPECT_EQ(loaded.GetPixel(0, 0), (Engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(loaded.GetPixel(499, 309), (Engine::Color32{0, 255, 0, 255}));

    try {
        SpriteCapture::Capture(nullptr, file);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to capture image");
        // The outer error carries its cause as a nested exception; rethrowing that one shows the
        // missing sprite as an invalid argument.
        EXPECT_THROW(std::rethrow_if_nested(e), std::invalid_argument);
    }
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Failed to capture image no sprite"));
    // The active render target has to be put back on the failing path as well as on the successful
    // one.
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr);
}

}  // namespace
