// The real game executable in a window (SDL's offscreen video driver, and Xvfb when it is
// installed) and without a display: it opens its window, draws, takes the screenshot asked for,
// saves on leaving, and falls back to headless in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Texture.h"
#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kApp = IDLE_APP_BINARY;

using AppTests::AppRun;

class AppWindowTest : public ::testing::Test {
protected:
    // Runs the app with `environment` (env's options and assignments), under `wrapper` (a command
    // such as xvfb-run, or none) with `args`; its output goes to a file.
    AppRun Start(const std::string& environment, const std::string& args, const std::string& wrapper = "") {
        const std::filesystem::path log = folder.Path() / "out.log";
        // A player who gets both worlds, so that the game scene comes up without the character
        // choice that nobody clicks here; no clock sync, so that nothing leaves the machine.
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.Path() / "data" / "remote-config.json") << R"({"FemaleCharacter": 1})";
        const std::string command = "env " + environment + " SDL_AUDIODRIVER=dummy " + wrapper + " timeout 60 '" + kApp.string() +
                                    "' --data-dir '" + (folder.Path() / "data").string() + "' --time-server off " + args;
        return AppTests::RunLogged(command, log);
    }

    static Engine::Texture2D Picture(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Engine::Texture2D picture(1, 1);
        if (!picture.LoadImage(bytes)) return Engine::Texture2D(1, 1);
        return picture;
    }
    // The picture's size, or (1, 1) when the file is not an image.
    static std::pair<int, int> PictureSize(const std::filesystem::path& file) {
        const Engine::Texture2D picture = Picture(file);
        return {picture.width(), picture.height()};
    }

    void ExpectWindowRun(const std::string& environment, const std::string& wrapper = "") {
        const std::filesystem::path shot = folder.Path() / "shot.png";
        // The video drivers SDL loads (X11, EGL) and unloads again keep allocations of their own
        // at exit, which a sanitizer build would report as the game's leaks: they are not checked
        // here (the headless run below keeps the check).
        // Ten seconds of real time: a sanitizer build, or any build on a machine busy with a
        // parallel test run, takes several to load the scene before the tutorial's first hint
        // turns to the Health room (four were too few under load).
        const AppRun run = Start(environment + " ASAN_OPTIONS=detect_leaks=0", "--seconds 10 --screenshot '" + shot.string() + "'",
                                 wrapper);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Window 540x960"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("running headless"), std::string::npos) << run.output;
        EXPECT_EQ(PictureSize(shot), std::make_pair(540, 960)) << run.output;
        // A new game starts in the Health room, which the tutorial's first hint selects: its mint
        // wall fills much of the window. At a first start the skin-colour question is open over it,
        // so the wall may be seen through the popup layer's dim (black at 160/255).
        const Engine::Texture2D picture = Picture(shot);
        // The dim fades in, so a slow (sanitizer) run may catch it part way: any shade of the
        // wall between bright and fully dimmed counts.
        auto wallShade = [](const auto& c) {
            // The wall's mint (221, 239, 225) and its slightly darker stripes.
            const float k = static_cast<float>(c.g) / 239.0f;
            return k > 0.3f && k < 1.05f && std::abs(static_cast<float>(c.r) - 221.0f * k) < 10.0f &&
                   std::abs(static_cast<float>(c.b) - 225.0f * k) < 10.0f && c.g > c.r && c.g > c.b;
        };
        int wall = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) wall += wallShade(picture.GetPixel(x, y)) ? 1 : 0;
        }
        // Its window, picture and the first scene cover part of it: a twentieth of the window at least.
        EXPECT_GT(wall, picture.width() * picture.height() / 20);
        // Leaving the window saved the game.
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "universe.dat")) << run.output;
        EXPECT_NE(run.output.find("saved and stopped"), std::string::npos) << run.output;
    }

    TestSupport::TempDir folder;
};

TEST_F(AppWindowTest, OpensAWindowOnTheOffscreenDriverAndTakesTheScreenshot) {
    ASSERT_TRUE(std::filesystem::exists(kApp)) << kApp;
    ExpectWindowRun("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
}

TEST_F(AppWindowTest, OpensAWindowUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ExpectWindowRun("-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY", "xvfb-run -a");
}

TEST_F(AppWindowTest, WithoutADisplayItRunsHeadlessAndSaysSoOnce) {
    const std::filesystem::path shot = folder.Path() / "headless.png";
    const AppRun run = Start("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                          "--seconds 2 --device tablet --screenshot '" + shot.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::size_t first = run.output.find("running headless");
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("running headless", first + 1), std::string::npos) << run.output;
    // The device's screen, drawn by the software renderer.
    EXPECT_EQ(PictureSize(shot), std::make_pair(768, 1024)) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "universe.dat"));
}

TEST_F(AppWindowTest, ABadDesktopOptionIsAUsageError) {
    for (const char* args : {"--window 12", "--device watch", "--screenshot", "--play", "--play a.play --play-run 0", "--play-gallery"}) {
        const AppRun run = Start("-u DISPLAY -u SDL_VIDEODRIVER", args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: idle-life"), std::string::npos) << run.output;
    }
}

}  // namespace
