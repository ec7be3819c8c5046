// Sources played through SDL2_mixer on the dummy sound driver, and the app's desktop options and
// device profiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Screen.h"
#include "platform/desktop/AudioOutput.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/native/NativePlugin.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine::Desktop;

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const int rate = 22050;
    // The product is cut to whole samples: 2 s give 44100.
    const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
    std::ofstream out(file, std::ios::binary);
    // The bytes go out as they lie in memory, which is the order WAV wants on a little-endian
    // machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 2 bytes a sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // In order: chunk size, PCM, one channel, sample rate, bytes a second, bytes a sample frame,
    // bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sign flips every 50 samples, so a full wave takes 100, about 220 Hz. The cast keeps the
    // bit pattern of -2000.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

// Gives each test an open output and a real two-second clip on disk. The folder is declared first,
// so it is destroyed last, after the output and the clip.
class DesktopAudioTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // SDL picks its driver when audio is initialised, so the variable must be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output = SdlAudioOutput::Open();
        ASSERT_TRUE(output) << "the dummy sound driver did not open";
        WriteWav(folder.Path() / "beep.wav", 2.0f);
        // Length, rate and channel count repeat what WriteWav put into the file.
        clip = std::make_shared<Engine::Audio::AudioClip>("beep", 2.0f, 22050, 1, folder.Path() / "beep.wav");
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped at its assertion, so the output may be null here.
        if (output) output->Close();
        EngineFixture::TearDown();
    }

    TestSupport::TempDir folder;
    std::shared_ptr<SdlAudioOutput> output;
    std::shared_ptr<Engine::Audio::AudioClip> clip;
};

TEST_F(DesktopAudioTest, SourcesPlayStopAndEndOnTheMixer) {
    auto* source = MakeObjectWith<Engine::Audio::AudioSource>("Speaker");
    source->clip = clip;
    source->Play();
    // A one-shot takes a channel of its own beside the clip started by Play, and Stop below ends
    // both.
    source->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(output->playingChannels(), 2);
    output->Update();
    EXPECT_EQ(output->playingChannels(), 2);
    source->Stop();
    EXPECT_EQ(output->playingChannels(), 0);

    // A source that dies takes its sound with it.
    source->Play();
    EXPECT_EQ(output->playingChannels(), 1);
    Engine::Object::DestroyImmediate(source->sceneObject());
    output->Update();
    EXPECT_EQ(output->playingChannels(), 0);
}

TEST_F(DesktopAudioTest, AClipWithoutAReadableFileStaysSilent) {
    auto* source = MakeObjectWith<Engine::Audio::AudioSource>("Speaker");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clip is played.
    std::ofstream(folder.Path() / "broken.wav") << "not a sound";
    source->clip = std::make_shared<Engine::Audio::AudioClip>("broken", 1.0f, 22050, 1, folder.Path() / "broken.wav");
    source->Play();
    // The source counts as playing although no mixer channel was taken for it.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(output->playingChannels(), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 1);
    source->Play();
    // The second Play adds no further warning for the same clip.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 1);
}

// The arguments leave out the program name. Where an error is expected, the values after it are
// not compared.
struct OptionCase {
    std::vector<std::string> args;
    bool consumed;
    bool error;
    int width, height;
    std::string device;
    bool headless;
};

TEST(DesktopOptions, ParseOneOptionWithItsValue) {
    // An option can be consumed and still fail, as with a bad or absent value. An unknown one is
    // neither consumed nor an error.
    const OptionCase cases[] = {
        {{"--headless"}, true, false, 0, 0, "phone", true},
        {{"--window", "720x1280"}, true, false, 720, 1280, "phone", false},
        {{"--window", "720X1280"}, true, false, 720, 1280, "phone", false},
        {{"--window", "720"}, true, true, 0, 0, "phone", false},
        {{"--window", "10x10"}, true, true, 0, 0, "phone", false},
        {{"--window", "720x1280px"}, true, true, 0, 0, "phone", false},
        {{"--window"}, true, true, 0, 0, "phone", false},
        {{"--device", "tablet"}, true, false, 0, 0, "tablet", false},
        {{"--device", "watch"}, true, true, 0, 0, "phone", false},
        {{"--screenshot"}, true, true, 0, 0, "phone", false},
        {{"--data-dir", "x"}, false, false, 0, 0, "phone", false},
    };
    for (const OptionCase& c : cases) {
        std::vector<char*> argv{const_cast<char*>("idle-life")};
        // The pointers borrow the strings of the case, which outlive the call.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        int i = 1;
        DesktopOptions options;
        std::string error;
        const bool consumed = ParseOption(static_cast<int>(argv.size()), argv.data(), i, options, error);
        const std::string what = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(consumed, c.consumed) << what;
        EXPECT_EQ(!error.empty(), c.error) << what << ": " << error;
        if (!c.error && consumed) {
            // The index is left on the last argument used, not past it: 1 for --headless, 2 for
            // --window with its size. A caller's loop can then advance by one as usual.
            EXPECT_EQ(i, static_cast<int>(argv.size()) - 1) << what;
            EXPECT_EQ(options.width, c.width) << what;
            EXPECT_EQ(options.height, c.height) << what;
            EXPECT_EQ(options.device, c.device) << what;
            EXPECT_EQ(options.headless, c.headless) << what;
        }
    }
    // The table has no column for the path, so a screenshot with its value is checked apart.
    std::vector<char*> argv{const_cast<char*>("idle-life"), const_cast<char*>("--screenshot"), const_cast<char*>("out/a.png")};
    int i = 1;
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(ParseOption(3, argv.data(), i, options, error));
    EXPECT_EQ(options.screenshot, std::filesystem::path("out/a.png"));
}

class DesktopDevicesTest : public TestSupport::EngineFixture {};

TEST_F(DesktopDevicesTest, ADeviceSetsTheScreenItsSafeAreaAndTheTabletAnswer) {
    DesktopOptions options;
    options.device = "notch";
    // Width and height are still 0 here, so the profile's own size applies.
    ApplyDevice(options);
    EXPECT_EQ(Engine::Screen::width(), 540);
    EXPECT_EQ(Engine::Screen::height(), 1170);
    // The rectangle starts at the bottom inset, 17, and loses 44 at the top: 1170 - 44 - 17 = 1109
    // high.
    EXPECT_EQ(Engine::Screen::safeArea(), Engine::Rect(0, 17, 540, 1170 - 44 - 17));
    EXPECT_FALSE(Engine::NativePlugin::Tablet());

    options.device = "tablet";
    ApplyDevice(options);
    EXPECT_EQ(Engine::Screen::width(), 768);
    EXPECT_TRUE(Engine::NativePlugin::Tablet());

    // An explicit window size wins; the safe area's insets follow the height.
    options.device = "notch";
    options.width = 1080;
    options.height = 2340;
    ApplyDevice(options);
    EXPECT_EQ(Engine::Screen::width(), 1080);
    // The height is twice the profile's 1170, so the insets double to 34 and 88.
    EXPECT_EQ(Engine::Screen::safeArea(), Engine::Rect(0, 34, 1080, 2340 - 88 - 34));
    // Comparing addresses means the lookup must return the table's own entry, and that no two
    // profiles may share a name.
    for (const DeviceProfile& device : Devices()) EXPECT_EQ(FindDevice(device.name), &device);
    EXPECT_EQ(FindDevice("watch"), nullptr);
}

}  // namespace
