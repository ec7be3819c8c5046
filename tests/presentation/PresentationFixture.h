#pragma once
// The presentation tests' fixture: the two-world fixture of the economy (a man world and a woman
// world, each with a Health generator), with the presentation's process-wide statics fresh for
// each test, the content's GameConfig, a 540 x 960 screen, and small builders of rooms with a
// camera rig, a visual world with popups, and fingers.
#include <string>

#include "components/scene/CameraMaintainer.h"
#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/input/Touch.h"
#include "platform/pool/Pool.h"
#include "presentation/camera/GameConfig.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/input/InputController.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/AdvertGate.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/ads/Mediation.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SkinColorPopup.h"

namespace PresentationTests {

// A room whose speed node the test chooses.
class TestRoom : public AbstractRoom {
public:
    ::RoomType type = ::RoomType::Health;
    Vesk::ParameterPtr speedNode;
    int activations = 0;
    int deactivations = 0;

    ::RoomType roomType() const override { return type; }
    Vesk::ParameterPtr GetDataSpeedMultParameter() override { return speedNode; }
    void OnActivated() override {
        ++activations;
        AbstractRoom::OnActivated();
    }
    void OnDeactivated() override {
        ++deactivations;
        AbstractRoom::OnDeactivated();
    }
};

// A room object that counts what its room tells it.
class CountingRoomObject : public AbstractRoomObject<>, public IStaticRoomObject {
public:
    int shown = 0;
    int hidden = 0;
    std::vector<std::string>* journal = nullptr;
    void OnRoomActivated() override { ++shown; }
    void OnRoomDeactivated() override { ++hidden; }
    void PreWorldChanged(Vesk::World*) override {
        if (journal) journal->push_back("pre");
    }
    void PostWorldChanged(Vesk::World*) override {
        if (journal) journal->push_back("post");
    }
    bool IsInvalidStaticObj() const override { return false; }
};

inline void ResetPresentationStatics() {
    Engine::Pool::ResetForTests();
}

class PresentationFixture : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetPresentationStatics();
        Engine::Resources::SetRoot(std::string(IDLE_SOURCE_DIR) + "/content/resources");
        Engine::Screen::SetResolution(540, 960);
        MakeScene();
    }
    void TearDown() override {
        ResetPresentationStatics();
        WorldFixture::TearDown();
    }

    // A room of `type` under `parent` with the rig chain (rig, dynamicOffset, pivotTilter,
    // viewportOffset, orthographic camera with a maintainer) at (0, 0, -10) looking along +z, and
    // a root pivot at the origin.
    template <class Room = TestRoom>
    Room* MakeRoom(const std::string& name, Engine::SceneObject* parent, bool withCamera = true) {
        Room* room = MakeObjectWith<Room>(name, parent);
        if (withCamera) {
            Engine::SceneObject* rigObject = MakeObject(name + " Rig", room->sceneObject());
            rigObject->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
            Engine::SceneObject* dynamicOffset = MakeObject("dynamicOffset", rigObject);
            Engine::SceneObject* tilter = MakeObject("pivotTilter", dynamicOffset);
            Engine::SceneObject* viewport = MakeObject("viewportOffset", tilter);
            Engine::SceneObject* cameraObject = MakeObject("Camera", viewport);
            auto* camera = cameraObject->AddComponent<Engine::Camera>();
            camera->orthographicSize = 5.0f;
            auto* framing = cameraObject->AddComponent<Tolvane::CameraMaintainer>();
            framing->orthoSize = {9.0f, 16.0f};
            auto* rig = rigObject->AddComponent<RoomCamera>();
            rig->dynamicOffset = dynamicOffset->transform();
            rig->pivotTilter = tilter->transform();
            rig->viewportOffset = viewport->transform();
        }
        MakeObjectWith<RoomCameraPivot>(name + " Pivot", room->sceneObject());
        return room;
    }

    // A visual world with a room controller and the popups it may open.
    VisualWorld* MakeVisualWorld() {
        visual = MakeObjectWith<VisualWorld>("Visual World");
        rooms = MakeObjectWith<RoomController>("Rooms", visual->sceneObject());
        Engine::SceneObject* popupsObject = MakeObject("Popups");
        popups = popupsObject->AddComponent<PopupController>();
        Engine::SceneObject* offline = MakeObject("Offline", popupsObject);
        offlinePopup = offline->AddComponent<OfflineCashPopup>();
        offline->SetActive(false);
        Engine::SceneObject* skin = MakeObject("Skin", popupsObject);
        skinPopup = skin->AddComponent<SkinColorPopup>();
        skin->SetActive(false);
        return visual;
    }

    static Engine::Input::Finger FingerAt(float x, float y, bool overGui = false) {
        Engine::Input::Finger finger;
        finger.screenPosition = {x, y};
        finger.startScreenPosition = {x, y};
        finger.startedOverGui = overGui;
        return finger;
    }

    VisualWorld* visual = nullptr;
    RoomController* rooms = nullptr;
    PopupController* popups = nullptr;
    OfflineCashPopup* offlinePopup = nullptr;
    SkinColorPopup* skinPopup = nullptr;
};

}  // namespace PresentationTests
