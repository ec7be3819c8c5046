/*
 * Checks clip loading, playback and volume against a half-second silent WAV that SetUp writes
 * below the fixture's documents folder. Playback is driven by frames of 0.1 s, so the expected
 * positions follow from simple sums and not from real time. The clip cache and the resources root
 * are shared by all tests, so SetUp sets both anew before each one.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/assets/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Engine::Audio;

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine: 8000 is
// 0x1F40 and comes out as 40 1F 00 00.
void WriteU32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void WriteU16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

// A mono 16-bit WAV of `seconds` of silence at 8000 Hz.
void WriteWave(const std::filesystem::path& file, float seconds) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // A second holds 8000 samples of 2 bytes, so 0.5 s gives 8000 bytes.
    const auto bytes = static_cast<std::uint32_t>(seconds * 16000.0f);
    out.write("RIFF", 4);
    // This size counts all that follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header and then the samples, 8036 in all for the half-second clip.
    WriteU32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    WriteU32(out, 16);
    WriteU16(out, 1);
    WriteU16(out, 1);
    WriteU32(out, 8000);
    WriteU32(out, 16000);
    WriteU16(out, 2);
    WriteU16(out, 16);
    out.write("data", 4);
    WriteU32(out, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) out.put(0);
}

class AudioTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioClip::ClearCacheForTests();
        Engine::Resources::SetRoot(Documents().Path() / "resources");
        WriteWave(Documents().Path() / "resources" / "Sounds" / "Click.wav", 0.5f);
    }
    void TearDown() override {
        AudioClip::ClearCacheForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(AudioTest, ClipsLoadByNameFromTheResourcesFolderAndRefuseOutsideNames) {
    auto clip = AudioClip::Load("Sounds/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(AudioClip::Load("Sounds/Click"), clip) << "cached";
    EXPECT_EQ(AudioClip::Load("Sounds/Missing"), nullptr);
    // The file exists under the root, so a null here comes from the shape of the name and not from
    // a missing file.
    EXPECT_EQ(AudioClip::Load("../Sounds/Click"), nullptr);
    EXPECT_EQ(AudioClip::Load("/etc/passwd"), nullptr);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "refused clip name"));
}

TEST_F(AudioTest, ASourcePlaysItsClipToTheEndOrLoopsAndStopEndsItQuietly) {
    auto* source = MakeObjectWith<AudioSource>("Speaker");
    source->clip = AudioClip::Load("Sounds/Click");
    int finished = 0;
    // The throw checks that a failing listener is logged and does not escape from Step.
    source->onFinished.Add(this, "done", [&](AudioSource*) {
        ++finished;
        throw std::runtime_error("listener failed");
    });
    source->Play();
    // Four frames reach 0.4 s of the 0.5 s clip; the single step after them reaches the end.
    RunFrames(4, 0.1);
    EXPECT_TRUE(source->isPlaying());
    Step(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "listener failed"));

    source->loop = true;
    source->pitch = 2.0f;
    source->Play();
    RunFrames(6, 0.1);
    EXPECT_TRUE(source->isPlaying());
    // Six frames at double pitch cover 1.2 s, which is two whole loops and 0.2 s.
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioTest, OneShotsPauseAndVolumesThroughChannelsAndListener) {
    auto* source = MakeObjectWith<AudioSource>("Speaker");
    source->PlayOneShot(AudioClip::Load("Sounds/Click"), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(true);
    // Ten frames are 1.0 s, twice the clip's length, so an unpaused one-shot would have ended.
    RunFrames(10, 0.1);
    EXPECT_TRUE(source->isPlaying()) << "nothing advances while the listener is paused";
    AudioListener::SetPause(false);
    RunFrames(5, 0.1);
    EXPECT_FALSE(source->isPlaying());

    source->volume = 0.5f;
    source->channel = AudioChannel::Music;
    AudioMixer::SetVolume(AudioChannel::Music, 0.5f);
    AudioListener::SetVolume(0.8f);
    // Source, channel and listener volumes multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.2f);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
}

}  // namespace
