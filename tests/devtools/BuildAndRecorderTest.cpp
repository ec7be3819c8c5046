/*
 * Checks build preparation helpers and a camera recorder by running them inside an engine fixture
 * and reading back object state, captured logs and files on disk. The build tests call each step
 * directly, or trigger it by activating an object, and then look at what changed. The recorder
 * tests drive time by hand: activate the camera, step the clock, render, and compare frame counts.
 * Pictures are saved on a worker thread, so checks on saved files must first wait for it. The
 * target frame rate is static engine state that the recorder changes while it runs, so the
 * recorder fixture sets it before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "devtools/DevPaths.h"
#include "devtools/buildprep/AutoAssignFields.h"
#include "devtools/buildprep/BuildPreparation.h"
#include "devtools/testing/ScreenRecorder.h"
#include "devtools/testing/TestComponents.h"
#include "platform/core/Camera.h"
#include "platform/core/Texture.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

class BuildPreparationTest : public TestSupport::EngineFixture {};

TEST_F(BuildPreparationTest, AnIndexOutsideTheListIsRefusedAndTheSelectionStays) {
    PostBuildSettings settings;
    // Each entry is given only a name, so the project path and exception flag checked at the end
    // are the defaults of the remaining members.
    settings.IOSSettings = {{"store"}, {"ad-hoc"}};
    settings.Select(1);
    EXPECT_EQ(settings.selected, 1);
    EXPECT_EQ(settings.Selected()->name, "ad-hoc");
    // With two entries the valid indices are 0 and 1, so -1 and 2 are the nearest invalid values
    // on either side.
    for (int index : {-1, 2}) {
        // Cleared in each round so that a message logged for the previous index cannot satisfy
        // this check.
        Logs().Clear();
        settings.Select(index);
        EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Invalid index " + std::to_string(index)));
        EXPECT_EQ(settings.selected, 1);
    }
    EXPECT_EQ(settings.Item(2), nullptr);
    EXPECT_EQ(settings.SettingNames(), (std::vector<std::string>{"store", "ad-hoc"}));
    EXPECT_EQ(settings.IOSSettings[0].projectPath, "iOS");
    EXPECT_TRUE(settings.IOSSettings[0].objcException);
}

TEST_F(BuildPreparationTest, TheAndroidStepMovesTheEngineClassesIntoThePluginModule) {
    const std::filesystem::path project = std::filesystem::path(Documents().Path()) / "export";
    const std::filesystem::path source = project / "game-library" / "libs" / "engine-classes.jar";
    const std::filesystem::path destination = project / "vesk.plugin" / "libs" / "engine-classes.jar";
    std::filesystem::create_directories(source.parent_path());
    std::filesystem::create_directories(destination.parent_path());
    // The two files get different contents, so reading "new" at the destination proves that the
    // existing file was replaced and not merely left in place.
    std::ofstream(source) << "new";
    std::ofstream(destination) << "old";

    PostBuildSettings settings;
    settings.DoPostBuildAndroid(project);

    EXPECT_FALSE(std::filesystem::exists(source));
    std::ifstream moved(destination);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>()), "new");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "DoPostBuildAndroid " + project.string()));

    // The first call consumed the source file, so this second call exercises the missing-source
    // path. The destination must be left alone there, because it now holds the only copy.
    Logs().Clear();
    settings.DoPostBuildAndroid(project);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, source.string() + " not exists"));
    EXPECT_TRUE(std::filesystem::exists(destination)) << "nothing moved, nothing deleted";
}

TEST_F(BuildPreparationTest, DisableAndNullifyPrepareTheirScene) {
    auto* disable = MakeObjectWith<DisableForBuild>("Debug only");
    disable->PrepareForBuild();
    EXPECT_FALSE(disable->sceneObject()->activeSelf());

    auto* label = MakeObjectWith<Engine::UI::Text>("Label");
    label->SetText("filled");
    auto* nullify = MakeObjectWith<NullifyForBuild>("Nullify");
    nullify->PrepareForBuild();  // no target: nothing
    // The member is bound by name to a text property, which has no empty reference state. The call
    // must therefore throw and leave the old text as it was.
    nullify->target = DataBinder::Member(Engine::Ref<Engine::Object>(label), "text");
    EXPECT_THROW(nullify->PrepareForBuild(), Engine::ReflectionError) << "a text cannot hold none";
    EXPECT_EQ(label->text(), "filled");
}

// A component whose references are filled by the auto-assigner.
class Wired : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> childImage;
    Engine::Ref<Engine::UI::Image> keptImage;
    Engine::Ref<Engine::UI::Text> parentText;
    Engine::Ref<Engine::Camera> anyCamera;
    // The test fills this with a text that is not among the children, so an empty result shows
    // that a failed lookup clears the field.
    Engine::Ref<Engine::UI::Text> missing;
    Engine::Ref<Engine::UI::Image> unmarked;
};

}  // namespace

// Reflection data gives each field its lookup scope. The field without a mark is still reflected,
// so it can be reached by name while the assigner leaves it alone.
TEST_REFLECT(Wired) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(childImage).Mark(AutoAssignAttribute(AutoAssignAttribute::Scope::Children));
    // The second argument makes the assigner skip the field while it already holds a reference.
    ENGINE_FIELD(keptImage).Mark(AutoAssignAttribute(AutoAssignAttribute::Scope::Children, true));
    ENGINE_FIELD(parentText).Mark(AutoAssignAttribute(AutoAssignAttribute::Scope::Parent));
    ENGINE_FIELD(anyCamera).Mark(AutoAssignAttribute(AutoAssignAttribute::Scope::Global));
    ENGINE_FIELD(missing).Mark(AutoAssignAttribute(AutoAssignAttribute::Scope::Children));
    ENGINE_FIELD(unmarked);
}

namespace {

TEST_F(BuildPreparationTest, MarkedReferencesAreLookedUpByScope) {
    AutoAssignFields::RegisterAutoAssignType<Engine::UI::Image>();
    AutoAssignFields::RegisterAutoAssignType<Engine::UI::Text>();
    AutoAssignFields::RegisterAutoAssignType<Engine::Camera>();
    auto* camera = MakeObjectWith<Engine::Camera>("Camera");
    auto* parentText = MakeObjectWith<Engine::UI::Text>("Panel");
    auto* wired = MakeObjectWith<Wired>("Wired", parentText->sceneObject());
    auto* hidden = MakeObject("Hidden", wired->sceneObject());
    hidden->SetActive(false);
    // The image sits on an inactive child, so it is found only if the child lookup includes
    // inactive objects.
    auto* childImage = hidden->AddComponent<Engine::UI::Image>();
    auto* otherImage = MakeObjectWith<Engine::UI::Image>("Other");
    wired->keptImage = otherImage;
    wired->childImage = otherImage;
    wired->missing = parentText;

    auto* assigner = MakeObject("Assigner");
    // Kept inactive until the component to fill has been set, because activation is what runs the
    // first assignment. No explicit call to Assign precedes the checks below.
    assigner->SetActive(false);
    assigner->AddComponent<AutoAssignFields>()->component = wired;
    assigner->SetActive(true);

    EXPECT_EQ(wired->childImage.Get(), childImage) << "overwritten: inactive children count";
    EXPECT_EQ(wired->keptImage.Get(), otherImage) << "ignoreNonNull keeps a value it holds";
    EXPECT_EQ(wired->parentText.Get(), parentText);
    EXPECT_EQ(wired->anyCamera.Get(), camera);
    EXPECT_FALSE(wired->missing) << "written also when nothing was found";
    EXPECT_FALSE(wired->unmarked);

    wired->keptImage = Engine::Ref<Engine::UI::Image>();
    assigner->GetComponent<AutoAssignFields>()->Assign();
    EXPECT_EQ(wired->keptImage.Get(), childImage) << "an empty one is filled";
}

TEST_F(BuildPreparationTest, NullifyEmptiesAReferenceMember) {
    auto* wired = MakeObjectWith<Wired>("Wired");
    // Filled first, since an already empty reference would pass the final check even if nothing
    // had been done.
    wired->unmarked = MakeObjectWith<Engine::UI::Image>("Image");
    auto* nullify = MakeObjectWith<NullifyForBuild>("Nullify");
    nullify->target = DataBinder::Member(Engine::Ref<Engine::Object>(wired), "unmarked");
    nullify->PrepareForBuild();
    EXPECT_FALSE(wired->unmarked);
}

TEST_F(BuildPreparationTest, StorageValuesSurviveBothEncodings) {
    auto* test = MakeObjectWith<JsonStorageTest>("Storage test");
    EXPECT_TRUE(test->Save());
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Asserting ..."));
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(test->Binary().size(), 10u);
    EXPECT_TRUE(std::filesystem::exists(DevPaths::TemporaryFolder() / "data.txt"));
    EXPECT_TRUE(std::filesystem::exists(DevPaths::TemporaryFolder() / "json.json"));

    // A second component that has not called Save, so the values it reports must come from Load.
    // Comparing its JSON values with the first component's binary ones checks both encodings
    // against each other, and std::get throws if a value came back as another type.
    auto* reader = MakeObjectWith<JsonStorageTest>("Reader");
    reader->Load();
    ASSERT_EQ(reader->Json().size(), 10u);
    EXPECT_EQ(std::get<std::int64_t>(reader->Json().at("a-long")), std::get<std::int64_t>(test->Binary().at("a-long")));
    EXPECT_EQ(std::get<Vesk::SecuredDouble>(reader->Json().at("a-s-double")).Value(),
              std::get<Vesk::SecuredDouble>(test->Binary().at("a-s-double")).Value());
}

class ScreenRecorderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A rate different from the recorder's own 10, so that a restored value can be told apart
        // from the recording rate.
        Engine::Application::SetTargetFrameRate(45);
        camera = MakeObjectWith<Engine::Camera>("Camera");
        camera->targetTexture = std::make_shared<Engine::RenderTexture>(4, 2, 0);
        // Deactivated before the recorder is added, which lets each test set maxFrames before
        // Start runs.
        camera->sceneObject()->SetActive(false);
        recorder = camera->sceneObject()->AddComponent<ScreenRecorder>();
        recorder->frameRate = 10;
    }
    void TearDown() override {
        Engine::Application::SetTargetFrameRate(-1);
        EngineFixture::TearDown();
    }
    void Start() {
        camera->sceneObject()->SetActive(true);
        Step(0.001);  // Start runs before the first update
    }
    // Polls for about two seconds at most (400 rounds of 5 ms) until the queue is empty and the
    // saved count has reached the given number. A timeout is not reported here, so callers must
    // check the count themselves.
    void WaitForWorker(std::size_t saved) {
        for (int i = 0; i < 400 && (recorder->QueueLength() > 0 || recorder->SavingFrameNumber() < static_cast<int>(saved)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Engine::Camera* camera = nullptr;
    ScreenRecorder* recorder = nullptr;
};

TEST_F(ScreenRecorderTest, NoFramesToRecordStillQueuesOneAndThenStops) {
    recorder->maxFrames = 0;
    Start();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 10);
    // At 10 frames per second an interval lasts 0.1 s, so 0.15 s makes one frame due.
    Step(0.15);
    camera->Render();
    EXPECT_EQ(recorder->FrameNumber(), 1);
    Step(0.15);
    camera->Render();
    // The first render already brought the count to 1, above the limit of 0, so this render adds
    // nothing and ends the recording.
    EXPECT_EQ(recorder->FrameNumber(), 1);
    EXPECT_FALSE(recorder->enabled()) << "past maxFrames it disables itself";
    EXPECT_EQ(Engine::Application::targetFrameRate(), 45) << "the frame rate found at start comes back";
    WaitForWorker(1);
    EXPECT_EQ(recorder->SavingFrameNumber(), 1);
    EXPECT_TRUE(std::filesystem::exists(recorder->Folder() / "frame0.bmp"));
}

TEST_F(ScreenRecorderTest, AGapOfThreeIntervalsQueuesThePictureThreeTimesAsBitmaps) {
    recorder->maxFrames = 100;
    Start();
    std::fill(camera->targetTexture->pixels().begin(), camera->targetTexture->pixels().end(),
              Engine::Color32(10, 20, 30, 255));
    // Rendering paints the same colour into the target, so the expected pixels hold whether or not
    // the camera redraws it. The target can be null, hence the check.
    Engine::Camera::SetSceneDrawer([](Engine::Camera&, Engine::RenderTexture* target) {
        if (target) std::fill(target->pixels().begin(), target->pixels().end(), Engine::Color32(10, 20, 30, 255));
    });
    Step(0.3);  // three capture intervals of 0.1 s
    camera->Render();
    EXPECT_EQ(recorder->FrameNumber(), 3);
    WaitForWorker(3);
    // Stops the test here if saving fell short, since the third picture, frame2.bmp, is read next.
    ASSERT_EQ(recorder->SavingFrameNumber(), 3);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "SCREENRECORDER IO THREAD STARTED"));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Saved 3 frames. 0 frames remaining."));

    std::ifstream file(recorder->Folder() / "frame2.bmp", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A bitmap header takes 54 bytes, and 4 by 2 pixels at 4 bytes each add 32, giving 86.
    ASSERT_EQ(bytes.size(), 54u + 4 * 2 * 4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Header numbers are little-endian, so for values this small the lowest byte holds the whole
    // number.
    EXPECT_EQ(bytes[18], 4);  // width
    EXPECT_EQ(bytes[22], 2);  // height
    EXPECT_EQ(bytes[28], 32);  // bits per pixel
    // Bitmap pixels are stored blue first, so the colour (10, 20, 30, 255) reads back as 30, 20,
    // 10, 255. With a uniform picture, row order does not matter.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 54, bytes.begin() + 58), (std::vector<unsigned char>{30, 20, 10, 255}));

    recorder->SetEnabled(false);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 45);
    // The log is checked right after this call without waiting, so destroying the recorder must
    // not return before its worker has finished.
    Engine::Object::DestroyImmediate(camera->sceneObject());
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "SCREENRECORDER IO THREAD FINISHED"));
}

TEST_F(ScreenRecorderTest, ASizeChangeStopsTheRecording) {
    recorder->maxFrames = 100;
    Start();
    // Replaces the 4 by 2 target after recording has started. The 0.2 s step then makes frames
    // due, so the count of 0 shows that the mismatch is caught before anything is queued.
    camera->targetTexture = std::make_shared<Engine::RenderTexture>(8, 8, 0);
    Step(0.2);
    camera->Render();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "ScreenRecorder render target size has changed!"));
    EXPECT_FALSE(recorder->enabled());
    EXPECT_EQ(recorder->FrameNumber(), 0);
}

}  // namespace
