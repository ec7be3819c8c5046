/*
 * Checks sound, vibration, text, timer and button widgets by their outward traces: audio sources,
 * recorded native calls, label texts, log lines and scales. Two kinds of time are steered
 * separately. Step, RunFrames and RunSeconds let frames pass, while SetDeviceUtcNow places the
 * device clock at an exact instant for the timer and the tap counter. Widgets that read their
 * fields on enabling are built on an inactive object, filled, and only then activated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "economy/settings/Settings.h"
#include "economy/world/GlobalConfig.h"
#include "platform/assets/Resources.h"
#include "platform/audio/Audio.h"
#include "platform/native/NativePlugin.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/executors/Executor.h"
#include "tests/support/UIFixture.h"
#include "ui/widgets/AudioClipSelector.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/DisplayTimer.h"
#include "ui/widgets/RippleBase.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/SoundManager.h"
#include "ui/widgets/TextSetter.h"
#include "ui/widgets/Vibrator.h"

namespace {

using Engine::LogLevel;

// Collects the first argument of the recorded vibrate calls in call order. The list keeps growing
// during a test, so callers compare it whole or against an earlier copy. An argument that is not a
// 64-bit integer makes std::get throw, so its type is checked along the way.
std::vector<std::int64_t> Vibrations() {
    std::vector<std::int64_t> lengths;
    for (const Engine::NativeCall& call : Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.Vibrator", "vibrate")) {
        lengths.push_back(std::get<std::int64_t>(call.args.at(0)));
    }
    return lengths;
}

std::shared_ptr<Engine::Audio::AudioClip> Tone(const char* name) {
    return std::make_shared<Engine::Audio::AudioClip>(name, 0.2f, 22050, 1);
}

class WidgetTest : public TestSupport::UIFixture {
protected:
    // The base fixture is set up first here and torn down last in TearDown, so the resource root
    // is set and reset while the fixture is in place.
    void SetUp() override {
        UIFixture::SetUp();
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    }
    void TearDown() override {
        Engine::Resources::ResetForTests();
        UIFixture::TearDown();
    }

    // Fills the clips before activation, so the manager already has its background music when it
    // is enabled. Only three clips are set; the coin clip stays empty, and the missing-clip error
    // below depends on that.
    SoundManager* MakeSounds() {
        Engine::SceneObject* object = MakeObject("Sounds");
        object->SetActive(false);
        auto* sounds = object->AddComponent<SoundManager>();
        sounds->background = Tone("background");
        sounds->button = Tone("button");
        sounds->popup = Tone("popup");
        object->SetActive(true);
        return sounds;
    }
};

TEST_F(WidgetTest, AFreshInstallPlaysMutedMusicAndAudibleEffectsUntilTheSwitchesChange) {
    EXPECT_TRUE(Vesk::Settings::VibrateEnabled()) << "vibration on from the start";
    SoundManager* sounds = MakeSounds();
    Step();
    // Stops the test here if the manager did not register, before its two sources are
    // dereferenced.
    ASSERT_EQ(SoundManager::Instance(), sounds);
    Engine::Audio::AudioSource& music = *sounds->music;
    Engine::Audio::AudioSource& sfx = *sounds->sfx;
    EXPECT_TRUE(music.isPlaying()) << "the background plays from the first frame, muted";
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.mute);
    EXPECT_FALSE(sfx.mute);
    sounds->PlayButtonSound();
    EXPECT_TRUE(sfx.isPlaying());

    Vesk::Settings::SetMusicEnabled(true);
    EXPECT_TRUE(music.mute) << "a switch is heard only once the manager applies it";
    sounds->ToggleOnOff();
    EXPECT_FALSE(music.mute);
    EXPECT_TRUE(music.isPlaying()) << "the music it had been playing muted";
    sounds->MuteAll();
    EXPECT_TRUE(music.mute && sfx.mute);
    // Changed while everything is muted: ResumeAll has to follow the settings as they are now, not
    // the state before MuteAll, in which the effects were audible.
    Vesk::Settings::SetSfxEnabled(false);
    sounds->ResumeAll();
    EXPECT_FALSE(music.mute);
    EXPECT_TRUE(sfx.mute);

    sounds->PlayCoinSound();
    EXPECT_EQ(Logs().Count(LogLevel::Error, "No audio clip!!!"), 1u);
    auto* second = MakeObjectWith<SoundManager>("Second");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "SoundManager should be singleton"));
    EXPECT_EQ(SoundManager::Instance(), sounds);
    EXPECT_TRUE(second->IsAlive()) << "the newcomer is left alone";
}

TEST_F(WidgetTest, TheClipSelectorReadsTheManagersClipsByName) {
    SoundManager* sounds = MakeSounds();
    SfxPlayer* player = MakeObjectWith<SfxPlayer>("Player");
    player->audioClip.name = "popup";
    EXPECT_EQ(player->audioClip.Value(), sounds->popup);
    player->Play();
    EXPECT_TRUE(sounds->sfx->isPlaying());
    AudioClipSelector unknown{"trumpet"};
    EXPECT_EQ(unknown.Value(), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "No field 'trumpet' in SoundManager"));
    // The list holds names, not the clips that are set: eleven, although MakeSounds fills only
    // three.
    EXPECT_EQ(AudioClipSelector::Names().size(), 11u);
}

// Ties one feedback to the length it must send; the name only marks the row in a failure message.
struct VibrationCase {
    const char* name;
    std::function<void()> feedback;
    std::int64_t milliseconds;
};

TEST_F(WidgetTest, EachFeedbackVibratesForItsLength) {
    // PaintCube and DropCube are rate limited, but each has a single row, so neither can be held
    // back by an earlier call of its own.
    const std::vector<VibrationCase> cases{
        {"Tap", &Vibrator::Tap, 25},           {"Upgrade", &Vibrator::Upgrade, 25},
        {"GearSuccess", &Vibrator::GearSuccess, 45}, {"GearIncredible", &Vibrator::GearIncredible, 75},
        {"Select", &Vibrator::Select, 50},     {"Peek", &Vibrator::Peek, 45},
        {"Pop", &Vibrator::Pop, 75},           {"Success", &Vibrator::Success, 45},
        {"Cancel", &Vibrator::Cancel, 60},     {"Fail", &Vibrator::Fail, 75},
        {"PaintCube", &Vibrator::PaintCube, 25}, {"DropCube", &Vibrator::DropCube, 50},
    };
    for (const VibrationCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::int64_t> before = Vibrations();
        row.feedback();
        const std::vector<std::int64_t> after = Vibrations();
        // Exactly one new call per feedback. The assertion also keeps back() from being read on an
        // empty list.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), row.milliseconds);
    }
}

TEST_F(WidgetTest, PaintAndDropAreLimitedToOncePerTapticRateEachOnItsOwn) {
    // The waits below are chosen around this rate, so a changed configuration stops the test here
    // instead of failing it further down.
    ASSERT_DOUBLE_EQ(GlobalConfig::Instance()->TapticRate, 0.5);
    Vibrator::PaintCube();
    RunSeconds(0.2);
    Vibrator::PaintCube();
    Vibrator::DropCube();
    EXPECT_EQ(Vibrations(), (std::vector<std::int64_t>{25, 50})) << "the second paint came too soon";
    // This brings the time to about 0.6 s. The last paint that vibrated was at 0 s, so the next
    // one passes; the drop vibrated at 0.2 s, only 0.4 s ago, and is held back.
    RunSeconds(0.4);
    Vibrator::PaintCube();
    Vibrator::DropCube();
    EXPECT_EQ(Vibrations(), (std::vector<std::int64_t>{25, 50, 25})) << "the drop's own half second has not passed";
}

TEST_F(WidgetTest, SettersWriteTheTemplateFormattedOrAsItStands) {
    auto* canvas = MakeCanvas("Main");
    auto* text = MakeElement<Engine::UI::Text>("Label", canvas, {300, 80});
    auto* setter = text->sceneObject()->AddComponent<TextSetter>();
    setter->replaceTemplate = "{0} of {1:N0}";
    setter->Set();
    EXPECT_EQ(text->text(), "{0} of {1:N0}") << "no values: the template with its braces";
    setter->Set(3, 12000);
    EXPECT_EQ(text->text(), "3 of 12,000");
    setter->OverrideSet("plain");
    EXPECT_EQ(text->text(), "plain");

    // The setter is added before the mesh exists, so it cannot have found its target when it was
    // created.
    auto* big = MakeObject("Big")->AddComponent<BigTextSetter>();
    auto* mesh = big->sceneObject()->AddComponent<Engine::Render::TextMesh>();
    // Writes at once: the mesh is read next without a call to Set().
    big->SetFormat("x{0:0.#}");
    EXPECT_EQ(mesh->text(), "x{0:0.#}") << "no datas and no default: the format unchanged";
    big->defaultStr = "?";
    big->Set();
    EXPECT_EQ(mesh->text(), "x?");
    // The format keeps at most one decimal, and the midpoint 2.25 rounds away from zero to 2.3.
    big->SetSingleData(Engine::Any(2.25));
    EXPECT_EQ(mesh->text(), "x2.3");
    // A text value ignores the numeric format and goes in as it is.
    big->SetDatas({Engine::Any(std::string("a"))});
    EXPECT_EQ(mesh->text(), "xa");
}

TEST_F(WidgetTest, TimersCountToTheNextHourAndShowThePastWithoutSign) {
    // Half a minute before 11:00 and 13:00:30 before midnight, which are the two texts expected
    // for NextHour and Tomorrow.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 10, 59, 30, Engine::DateTimeKind::Utc));
    auto* setter = MakeObjectWith<TextSetter>("Timer");
    auto* text = setter->sceneObject()->AddComponent<Engine::UI::Text>();
    setter->replaceTemplate = "{0}";
    Engine::SceneObject* holder = MakeObject("Holder");
    holder->SetActive(false);
    auto* timer = holder->AddComponent<DisplayTimer>();
    timer->textSetter = setter;
    timer->type = DisplayTimer::Type::NextHour;
    holder->SetActive(true);
    EXPECT_EQ(text->text(), "00:00:30");

    timer->type = DisplayTimer::Type::Tomorrow;
    timer->Refresh();
    EXPECT_EQ(text->text(), "13:00:30");

    timer->type = DisplayTimer::Type::Manual;
    // Setting the target refreshes the text by itself. The difference is 9:00:00 minus 10:59:30,
    // that is -01:59:30, shown without its sign.
    timer->SetTargetTime(Engine::DateTime(2024, 1, 1, 9, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(text->text(), "01:59:30") << "a passed target shows the time since";
    timer->allowNegativeTime = true;
    // The flag lets the negative value through and the "c" format prints its minus; the pattern
    // restored further down has no place for a sign.
    timer->format = "c";
    timer->Refresh();
    EXPECT_EQ(text->text(), "-01:59:30");

    timer->allowNegativeTime = false;
    timer->format = "hh\\:mm\\:ss";
    // The clock jumps ten seconds, but the text changes only when the timer's one-second interval
    // has passed, for which 1.1 s of frames is enough.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 10, 59, 40, Engine::DateTimeKind::Utc));
    RunSeconds(1.1);
    EXPECT_EQ(text->text(), "01:59:40") << "refreshed every second of real time";
}

TEST_F(WidgetTest, FiveTapsWithinASecondFireOnceAndSpreadOverLongerDoNot) {
    auto* button = MakeObjectWith<TapTapButton>("Secret");
    int fired = 0;
    button->onClick.AddListener(button, "count", [&fired] { ++fired; });
    const Engine::DateTime start(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
    // The button times its taps by the device clock, so each tap sets an exact instant first and
    // no frames have to run.
    auto tapAt = [&](double seconds) {
        SetDeviceUtcNow(start.AddMilliseconds(seconds * 1000.0));
        button->Tap();
    };
    for (double at : {0.0, 0.3, 0.6, 0.9, 1.2}) tapAt(at);
    EXPECT_EQ(fired, 0) << "five taps over 1.2 s";
    // This series starts 8.8 s after the previous tap. Its fifth tap comes exactly one second
    // after its first and still fires, so the limit is inclusive.
    for (double at : {10.0, 10.25, 10.5, 10.75, 11.0}) tapAt(at);
    EXPECT_EQ(fired, 1) << "five taps within one second of the first";
    tapAt(11.1);
    EXPECT_EQ(button->Count(), 1) << "the firing tap ended the series";
}

TEST_F(WidgetTest, APressGrowsTheButtonAndAnEarlyReleaseShrinksFromWhereItGot) {
    auto* canvas = MakeCanvas("Main");
    auto* image = MakeElement<Engine::UI::Image>("Button", canvas, {200, 100});
    auto* ripple = image->sceneObject()->AddComponent<RippleButton>();
    int clicks = 0;
    ripple->onClick.AddListener(ripple, "count", [&clicks] { ++clicks; });
    // With the game's time stopped, any growth has to come from unscaled time. Three frames of
    // 0.02 s add 0.06, hence the 1.06 below.
    Engine::Time::SetTimeScale(0.0f);
    Engine::UI::PointerEventData press;
    ripple->OnPointerDown(press);
    RunFrames(3, 0.02);
    const float reached = ripple->ScaleFactor();
    EXPECT_NEAR(reached, 1.06f, 1e-4f) << "realtime: grows while the game is stopped";
    ripple->OnPointerUp(press);
    // One frame after the release the scale lies strictly between the size reached and 1: it
    // neither jumps back nor first grows to its full size.
    Step(0.02);
    EXPECT_LT(ripple->ScaleFactor(), reached);
    EXPECT_GT(ripple->ScaleFactor(), 1.0f);
    RunFrames(10, 0.02);
    EXPECT_FLOAT_EQ(ripple->ScaleFactor(), 1.0f);
    EXPECT_NEAR(image->transform()->localScale().x, 1.0f, 1e-5f);
    // The count of one also shows that the direct OnPointerDown and OnPointerUp calls above did
    // not count as a click.
    Click(image);
    EXPECT_EQ(clicks, 1);

    ripple->OnPointerDown(press);
    RunFrames(10, 0.02);
    // Disabled while still pressed, with no release to start the shrinking, so the disabling
    // itself has to restore the scale.
    ripple->SetEnabled(false);
    EXPECT_NEAR(image->transform()->localScale().x, 1.0f, 1e-5f) << "disabling restores the rest size";
}

TEST_F(WidgetTest, ADelayedActivationWhoseActivatorIsGoneDoesNothing) {
    MakeObjectWith<Executor>("Executor");
    Engine::SceneObject* shown = MakeObject("Shown");
    auto* switcher = MakeObjectWith<Switcher>("Switch");
    switcher->bindOnEnable = false;
    switcher->onStates = {Switcher::Binder::Active(shown, true)};
    switcher->offStates = {Switcher::Binder::Active(shown, false)};
    auto* activator = MakeObjectWith<DelayActivator>("Delay");
    activator->switcher = switcher;
    activator->delay = 0.5f;
    // Do() applies the off look at once and the on look after the delay, so the object is hidden
    // first and shown 0.5 s later.
    activator->Do();
    EXPECT_FALSE(shown->activeSelf());
    RunSeconds(0.6);
    EXPECT_TRUE(shown->activeSelf());

    activator->Do();
    // Only the activator is destroyed. The switcher and its target live on, so the object stays
    // hidden because the delayed half is dropped, not because it has nothing to act on.
    Engine::Object::DestroyImmediate(activator->sceneObject());
    RunSeconds(0.6);
    EXPECT_FALSE(shown->activeSelf()) << "the delay held a weak handle";
}

}  // namespace
