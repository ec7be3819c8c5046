/*
 * Exercises the camera rig of a room, from finger drags and the bottom panel to moves between
 * poses, and then the separate scaling of a camera to the screen's shape. The rig tests share a
 * fixture that activates one room and takes the rig and its pivot from it, so each starts with a
 * shown room. The move tests extend that fixture with two poses cloned from the rig. The screen
 * tests need no room and use the plain presentation fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presentation/camera/CameraExtra.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "tests/presentation/PresentationFixture.h"

namespace {

using namespace PresentationTests;
using Engine::Vector2;
using Engine::Vector3;

class RoomCameraTest : public PresentationFixture {
protected:
    // The room is made under the room manager before PreInit, and the rig and pivot are fetched
    // only once the room is active.
    void SetUp() override {
        PresentationFixture::SetUp();
        MakeVisualWorld();
        room = MakeRoom("Health", rooms->sceneObject());
        rooms->PreInit();
        rooms->ActivateRoom(room);
        rig = room->roomCamera();
        pivot = room->rootCameraPivot();
    }

    // Only the movement since the last frame varies. The finger's position is the same for all
    // drags, so the tests depend on the delta and the GUI flag alone.
    static Engine::Input::Finger Drag(float dx, float dy, bool overGui = false) {
        Engine::Input::Finger finger = FingerAt(270.0f, 480.0f, overGui);
        finger.screenDelta = {dx, dy};
        return finger;
    }

    // Distance from the orbiting camera to the point it looks at.
    float OrbitLength() const { return Vector3::Distance(rig->pivotTilter->position(), pivot->transform()->position()); }

    TestRoom* room = nullptr;
    RoomCamera* rig = nullptr;
    RoomCameraPivot* pivot = nullptr;
};

// A drag is worth 1 degree per 100 px, with the vertical direction reversed. 5000 px would be 50
// degrees, so it is held at 10 sideways and at -5 upwards.
TEST_F(RoomCameraTest, DragsTiltWithinThePivotsRanges) {
    struct Case {
        const char* name;
        Vector2 delta;
        bool overGui;
        bool moving;
        Vector2 tilt;
    };
    const std::vector<Case> cases = {
        {"100 px right turns 1 degree", {100, 0}, false, false, {1, 0}},
        {"100 px up tilts -1 degree", {0, 100}, false, false, {0, -1}},
        {"a long drag right stops at 10", {5000, 0}, false, false, {10, 0}},
        {"a long drag up stops at -5", {0, 5000}, false, false, {0, -5}},
        {"a drag that began on a button", {100, 100}, true, false, {0, 0}},
        {"a drag during a camera move", {100, 100}, false, true, {0, 0}},
        {"no movement", {0, 0}, false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drags add to the present tilt, so each case has to start from zero.
        rig->SetPivotTiltValues(0.0f, 0.0f);
        rig->CameraTransitioning.SetItem(this, c.moving);
        rig->OnFingerDrag(Drag(c.delta.x, c.delta.y, c.overGui));
        EXPECT_NEAR(rig->PivotTiltValue().x, c.tilt.x, 1e-4f);
        EXPECT_NEAR(rig->PivotTiltValue().y, c.tilt.y, 1e-4f);
        // Clears the flag set for this case, since a flag left on would make the next drag be
        // ignored.
        rig->CameraTransitioning.SetItem(this, false);
    }
}

// Uses injected touches and frame steps instead of calling the handler, which shows that the rig
// is subscribed while shown and no longer once hidden.
TEST_F(RoomCameraTest, TheShownRigFollowsTheFingerAndTheHiddenOneDoesNot) {
    EXPECT_EQ(RoomCamera::ActiveRoomCamera(), rig);
    // The first touch only sets the finger down. The move of 100 px in the next frame gives the 1
    // degree.
    Engine::Input::Touch::InjectFinger(0, {100, 400}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {200, 400}, true);
    Step();
    EXPECT_NEAR(rig->PivotTiltValue().x, 1.0f, 1e-4f);
    // Lifting the finger ends the gesture before the room is hidden, so the later drag begins as a
    // new one. Its 300 px would add 3 degrees if the hidden rig still listened.
    Engine::Input::Touch::InjectFinger(0, {200, 400}, false);
    Step();
    room->Deactivate();
    EXPECT_EQ(RoomCamera::ActiveRoomCamera(), nullptr);
    Engine::Input::Touch::InjectFinger(0, {100, 400}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {400, 400}, true);
    Step();
    EXPECT_NEAR(rig->PivotTiltValue().x, 1.0f, 1e-4f) << "the tilt stays while the room is hidden";
}

// A positive turn uses leftDollyIn and a negative one rightDollyIn, in proportion to the angle.
// From 10 units away, a full 10 degrees gives 10 - 2 = 8, half of it gives 10 - 1 = 9, and -10
// gives 10 - 4 = 6. A dolly of 25 is longer than the distance and stops at 0.
TEST_F(RoomCameraTest, AFullTurnDolliesInByItsSidesDistanceAndNeverPastThePoint) {
    pivot->leftDollyIn = 2.0f;
    pivot->rightDollyIn = 4.0f;
    const float start = OrbitLength();
    EXPECT_NEAR(start, 10.0f, 1e-4f);
    rig->SetPivotTiltValues(10.0f, 0.0f);
    EXPECT_NEAR(OrbitLength(), 8.0f, 1e-3f);
    rig->SetPivotTiltValues(5.0f, 0.0f);
    EXPECT_NEAR(OrbitLength(), 9.0f, 1e-3f);
    rig->SetPivotTiltValues(-10.0f, 0.0f);
    EXPECT_NEAR(OrbitLength(), 6.0f, 1e-3f);
    // Turned, the camera still looks at the point.
    const Vector3 forward = rig->pivotTilter->rotation() * Vector3::forward();
    const Vector3 toPoint = (pivot->transform()->position() - rig->pivotTilter->position()).normalized();
    EXPECT_NEAR(Vector3::Dot(forward, toPoint), 1.0f, 1e-4f);
    pivot->leftDollyIn = 25.0f;
    rig->SetPivotTiltValues(10.0f, 0.0f);
    EXPECT_NEAR(OrbitLength(), 0.0f, 1e-3f);
}

// A panel height of 0.5 scales the view by 1.5 to the power 1.1, about 1.56. The offset is half of
// the orthographic size after that scaling, and moving the camera down is what lifts the picture.
TEST_F(RoomCameraTest, TheBottomPanelWidensTheViewAndLiftsThePicture) {
    MainGameTabs::DesiredCamBottomY().SetValue(0.5f);
    Tolvane::CameraMaintainer* framing = rig->maintainer();
    EXPECT_NEAR(framing->Scale(), std::pow(1.5f, 1.1f), 1e-5f);
    const float size = rig->cam()->orthographicSize;
    EXPECT_NEAR(rig->viewportOffset->localPosition().y, -0.5f * size, 1e-5f);
    // Called directly, so the panel's own value remains 0.5 and the later write of 0.25 is a real
    // change that a listening rig would follow.
    rig->UpdateCameraViewport(0.0f);
    EXPECT_NEAR(framing->Scale(), 1.0f, 1e-6f);
    EXPECT_NEAR(rig->viewportOffset->localPosition().y, 0.0f, 1e-6f);
    room->Deactivate();
    MainGameTabs::DesiredCamBottomY().SetValue(0.25f);
    EXPECT_NEAR(framing->Scale(), 1.0f, 1e-6f) << "a hidden rig does not follow the panel";
}

class RoomCameraMoveTest : public RoomCameraTest {
protected:
    void SetUp() override {
        RoomCameraTest::SetUp();
        // Each pose is a clone of the whole rig, so its template has a room camera of its own to
        // hand to MoveToAnother. The two positions differ from each other and from the authored
        // one, so the end position tells which move won.
        Engine::SceneObject* pose = Engine::Object::Instantiate(*rig->sceneObject(), room->transform());
        pose->transform()->SetPosition({4.0f, 1.0f, -12.0f});
        pose->AddComponent<RoomCameraTemplate>();
        poseA = pose->GetComponent<RoomCameraTemplate>();
        Engine::SceneObject* other = Engine::Object::Instantiate(*rig->sceneObject(), room->transform());
        other->transform()->SetPosition({-4.0f, 0.0f, -8.0f});
        other->AddComponent<RoomCameraTemplate>();
        poseB = other->GetComponent<RoomCameraTemplate>();
    }
    RoomCameraTemplate* poseA = nullptr;
    RoomCameraTemplate* poseB = nullptr;
};

// Both callbacks have run, in order, by the time the call returns. The start step records the lock
// as 0, and the tilt of 3 set beforehand is back at 0.
TEST_F(RoomCameraMoveTest, AnInstantMoveRunsBothStepsAtOnceWithoutTheLock) {
    std::vector<std::string> steps;
    rig->SetPivotTiltValues(3.0f, 2.0f);
    rig->MoveToAnother(poseA->roomCam(), true, [&] { steps.push_back("start " + std::to_string(rig->ManualPivotLocked())); },
                       [&] { steps.push_back("end"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"start 0", "end"}));
    EXPECT_FALSE(rig->ManualPivotLocked());
    EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), {4.0f, 1.0f, -12.0f}), 0.0f, 1e-5f);
    EXPECT_EQ(rig->PivotTiltValue().x, 0.0f);
}

// The second move replaces the first after 0.1 s. It is still running 0.2 s later and finished
// after 0.5 s. Only its own callback may fire, and the lock must be free at the end.
TEST_F(RoomCameraMoveTest, AnInterruptedMoveReleasesTheLockAndNeverCompletes) {
    int firstDone = 0, secondDone = 0;
    rig->MoveToAnother(poseA->roomCam(), false, {}, [&] { ++firstDone; });
    RunSeconds(0.1);
    EXPECT_TRUE(rig->ManualPivotLocked());
    // Dragged while the lock is held. Accepted, these 500 px would be worth 5 degrees, but the
    // tilt must end at 0.
    rig->OnFingerDrag(Drag(500, 0));
    rig->MoveToAnother(poseB->roomCam(), false, {}, [&] { ++secondDone; });
    RunSeconds(0.2);
    EXPECT_TRUE(rig->ManualPivotLocked());
    RunSeconds(0.3);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(rig->ManualPivotLocked());
    EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), {-4.0f, 0.0f, -8.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(rig->PivotTiltValue().x, 0.0f, 1e-5f);
}

TEST_F(RoomCameraMoveTest, TheRoomSendsItsCameraToAPoseOnlyOnceAndBackToTheAuthoredOne) {
    int modifying = 0;
    room->OnCameraModifying.Add(this, "count", [&modifying] { ++modifying; });
    room->PostCameraSwitching(poseA->transform(), true);
    EXPECT_EQ(room->activatedRCTemplate(), poseA);
    room->PostCameraSwitching(poseA->transform(), true);
    EXPECT_EQ(modifying, 1) << "a template it already has does nothing";
    Engine::SceneObject* plain = MakeObject("Environment", room->sceneObject());
    // This transform carries no template, which sends the camera back to its original one at (0,
    // 0, -10) and counts as the second change.
    room->PostCameraSwitching(plain->transform(), true);
    EXPECT_EQ(room->activatedRCTemplate(), room->originalRCTemplate());
    EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), {0.0f, 0.0f, -10.0f}), 0.0f, 1e-5f);
    EXPECT_EQ(modifying, 2);
}

}  // namespace

namespace {

class CameraExtraTest : public PresentationTests::PresentationFixture {};

// The size is multiplied by reference aspect over screen aspect. At 0.4 that is 0.5625 / 0.4,
// about 1.41, so 5 becomes about 7.03. At 0.9 it is 0.75 / 0.9, so 5 becomes about 4.17.
TEST_F(CameraExtraTest, ANarrowScreenWidensTheViewToTheReferenceWidth) {
    Engine::Screen::SetResolution(400, 1000);  // aspect 0.4, narrower than 9:16
    Engine::SceneObject* object = MakeObject("Camera");
    // Kept inactive until the size is set, because CameraExtra takes it as its base when it
    // starts.
    object->SetActive(false);
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->orthographicSize = 5.0f;
    auto* extra = object->AddComponent<CameraExtra>();
    object->SetActive(true);
    EXPECT_NEAR(camera->orthographicSize, 5.0f * (9.0f / 16.0f) / 0.4f, 1e-4f);
    EXPECT_NEAR(extra->OrthographicSizeScaler(), (9.0f / 16.0f) / 0.4f, 1e-4f);
    Engine::Screen::SetResolution(900, 1000);  // wider than 3:4: narrowed back to that width
    // The new size is worked out from the authored 5 and not from the 7.03 in use, so repeated
    // changes of resolution do not add up.
    extra->ApplyNewResolution();
    EXPECT_NEAR(camera->orthographicSize, 5.0f * 0.75f / 0.9f, 1e-4f);
    // Converting a field of view to horizontal and back at the same aspect must return the 60
    // degrees it began with.
    EXPECT_NEAR(CameraExtra::HFov2VFov(CameraExtra::VFov2HFov(60.0f, 0.5f), 0.5f), 60.0f, 1e-3f);
}

}  // namespace
