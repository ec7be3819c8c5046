/*
 * Surrounds each test with engine state of its own. SetUp resets what earlier tests may have left,
 * then installs the log capture, the document folder and the fixed clock; TearDown resets again
 * and releases those helpers last. Between the two, the frame helpers all end in one
 * HeadlessRunner::Step call per frame, and the object helpers create straight into the engine that
 * SetUp has just reset.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/runtime/SystemLanguage.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/pool/Pool.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/EngineReset.h"
#include "platform/time/HeadlessRunner.h"

namespace TestSupport {

namespace {

// Device state that tests may set and that outlives any one scene (the rest of the process-wide
// state is the engine's reset's).
void ResetProcessWideStandIns() {
    Engine::DeviceLanguage::SetForTests(std::nullopt);
    Engine::Camera::SetSceneDrawer(nullptr);
    Engine::Render::TextMesh::SetMetricsProvider(nullptr);
    Engine::Navigation::ResetNavigationForTests();
    Engine::Input::ResetKeysForTests();
    Engine::FolderLock::ReleaseForTests();
    Engine::AtomicFile::ClearFaultForTests();
}

}  // namespace

void EngineFixture::SetUp() {
    Engine::ResetForTests();
    // The asset registry and the pools live outside the core's reset: start them fresh too.
    Engine::Pool::ResetForTests();
    Engine::Resources::ResetForTests();
    ResetProcessWideStandIns();
    // Created after the resets above, so what they log does not reach the test's entries.
    logs_ = std::make_unique<LogCapture>();
    documents_ = std::make_unique<TempDir>();
    Engine::DocumentFolder::SetForTests(documents_->Path());
    Engine::PlayerPrefs::ResetForTests();
    Engine::DeviceClock::SetLocalOffset(Engine::TimeSpan());
    Engine::DeviceClock::SetUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
    // MakeTemplate tests this reference, so it is cleared to make each test build its own holder.
    templateHolder_ = nullptr;
}

void EngineFixture::TearDown() {
    // Objects die before the capture goes, so that their destructors' lines are still captured.
    Engine::Pool::ResetForTests();
    Engine::ResetForTests();
    Engine::Resources::ResetForTests();
    ResetProcessWideStandIns();
    Engine::DeviceClock::UseSystemClock();
    Engine::PlayerPrefs::ResetForTests();
    Engine::DocumentFolder::Reset();
    templateHolder_ = nullptr;
    // Released only after DocumentFolder::Reset, so the engine no longer points at this folder
    // when its owner goes.
    documents_.reset();
    logs_.reset();
}

void EngineFixture::Step(double delta) { Engine::HeadlessRunner::Step(delta); }

void EngineFixture::RunFrames(int frames, double delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

void EngineFixture::RunSeconds(double seconds, double delta) {
    // The small subtraction keeps rounding noise from adding a frame: a quotient of 60.0000000001
    // gives 60 frames, while 0.25 seconds at 0.1 is 2.5 and gives 3. A delta of zero must not be
    // passed.
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-9));
    RunFrames(frames, delta);
}

void EngineFixture::SetDeviceUtcNow(const Engine::DateTime& utc) { Engine::DeviceClock::SetUtcNow(utc); }

Engine::Scene* EngineFixture::MakeScene(const std::string& name) { return Engine::SceneManager::CreateScene(name); }

Engine::SceneObject* EngineFixture::MakeObject(const std::string& name, Engine::SceneObject* parent) {
    return Engine::SceneObject::Create(name, parent ? parent->transform() : nullptr);
}

Engine::SceneObject* EngineFixture::MakeTemplate(const std::string& name) {
    if (!templateHolder_) {
        Engine::SceneObject* holder = Engine::SceneObject::Create("Templates");
        // Switched off before the first template goes under it, so no template is created beneath
        // an active holder. Later calls in the same test share this holder.
        holder->SetActive(false);
        templateHolder_ = holder;
    }
    return Engine::SceneObject::Create(name, templateHolder_->transform());
}

}  // namespace TestSupport
