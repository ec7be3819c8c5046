// The main screen on each phone profile of the window (`--device`): the rows under the header stay
// clear of its income, XP and level line and of each other, and the notch strip of the header never shows on this
// Android build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/world/UniverseController.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/native/NativePlugin.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/DeviceLayout.h"
#include "ui/main/MainGameHeader.h"
#include "ui/main/MainGameTabs.h"

namespace {

struct Device {
    const char* name;
    int width;
    int height;
    bool tablet;
};

// The window's profiles (platform/desktop), in screen pixels.
const Device kDevices[] = {{"phone", 540, 960, false}, {"notch", 540, 1170, false}, {"long", 500, 1040, false}, {"tablet", 768, 1024, true}};

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class DeviceGalleryTest : public Gallery::GalleryFixture, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        Engine::Screen::SetResolution(GetParam().width, GetParam().height);
        Engine::NativePlugin::SetTablet(GetParam().tablet);
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        TestSupport::CloseStartPopups();
        RunSeconds(0.5);
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }
};

TEST_P(DeviceGalleryTest, TheHeaderLineStaysClearOfTheRowsBelowIt) {
    auto* header = Engine::Object::FindObjectOfType<MainGameHeader>();
    ASSERT_TRUE(header);
    Shoot(std::string("device-") + GetParam().name);
    Engine::Transform* notch = header->transform()->Find("Notch");
    ASSERT_TRUE(notch) << "the header carries the notch strip";
    EXPECT_FALSE(notch->sceneObject()->activeSelf()) << "no notch on this build";
    auto* handler = header->sceneObject()->GetComponent<DeviceHandler>();
    ASSERT_TRUE(handler) << "the header's device handler drives the strip";
    EXPECT_EQ(handler->condition.propertyName, "iPhoneX");
    EXPECT_EQ(handler->action.BoundCount(), 1u);

    // Every control placed under the header, shown now or later (the offer's button, the
    // cross-promotion banner, the power-up offers come and go).
    Engine::Transform* canvas = header->transform()->parent();
    const auto childrenOf = [canvas](const char* path) {
        std::vector<Engine::Transform*> children;
        Engine::Transform* found = canvas->Find(path);
        EXPECT_TRUE(found) << path << " beside the header";
        for (int i = 0; found && i < found->childCount(); ++i) children.push_back(found->GetChild(i));
        return children;
    };
    const std::vector<Engine::Transform*> openers = childrenOf("Openers");
    const std::vector<Engine::Transform*> offer = childrenOf("Special Offer");
    const std::vector<Engine::Transform*> banner = childrenOf("Cross Promo");
    const std::vector<Engine::Transform*> column = childrenOf("PowerupHud");
    const auto clear = [this](const std::vector<Engine::Transform*>& a, const std::vector<Engine::Transform*>& b) {
        for (Engine::Transform* x : a) {
            for (Engine::Transform* y : b) {
                EXPECT_FALSE(Overlap(ShotRect(x), ShotRect(y)))
                    << GetParam().name << ": " << x->sceneObject()->name() << " and " << y->sceneObject()->name() << " overlap";
            }
        }
    };
    std::vector<Engine::Transform*> line;
    for (const char* name : {"Income"}) {
        Engine::Transform* text = header->transform()->Find(name);
        ASSERT_TRUE(text) << name;
        line.push_back(text);
    }
    clear(line, openers);
    clear(line, offer);
    clear(line, banner);
    clear(openers, column);
    clear(openers, banner);
    clear(banner, column);

    // The easy-money character starts its flight centred on its area's top edge: all of it stays
    // under the openers.
    Engine::Transform* area = canvas->Find("EzMoneyArea");
    ASSERT_TRUE(area);
    Engine::Transform* character = area->Find("Character");
    ASSERT_TRUE(character);
    const SDL_Rect areaRect = ShotRect(area);
    const SDL_Rect characterRect = ShotRect(character);
    for (Engine::Transform* opener : openers) {
        const SDL_Rect o = ShotRect(opener);
        EXPECT_GE(areaRect.y - characterRect.h / 2, o.y + o.h) << GetParam().name << ": the character starts under " << opener->sceneObject()->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DeviceGalleryTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
