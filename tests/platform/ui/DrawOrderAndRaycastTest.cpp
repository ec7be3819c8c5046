/*
 * Checks which UI elements are drawn, in what order, and which one a screen point hits. The tests
 * build canvases and images, call Frame() so that the draw list reflects the change, then read
 * that list or cast a ray. Both views come from the same tree, so sorting, masks, groups and
 * disabled parts are set up once and often checked through both. Each change needs another Frame()
 * before its effect is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIDrawList.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::UI::CanvasGroup;
using Engine::UI::EventSystem;
using Engine::UI::Image;
using Engine::UI::UIDrawList;

class DrawOrderAndRaycastTest : public TestSupport::UIFixture {
protected:
    // The list runs from back to front, so a later name is drawn over an earlier one.
    static std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (const auto& item : UIDrawList::items()) names.push_back(item.graphic->name());
        return names;
    }
    // An empty string stands for a miss, so elements need names for a hit to be told apart from
    // it.
    static std::string HitName(Vector2 p) {
        const auto hit = EventSystem::Raycast(p);
        return hit.isValid() ? hit.gameObject->name() : "";
    }
    // Returns null when nothing of that name is drawn. The pointer leads into the draw list, so it
    // is looked up again after a Frame() and not kept.
    static const Engine::UI::DrawItem* ItemOf(const std::string& name) {
        for (const auto& item : UIDrawList::items()) {
            if (item.graphic->name() == name) return &item;
        }
        return nullptr;
    }
};

TEST_F(DrawOrderAndRaycastTest, CanvasesDrawBySortOrderThenHierarchyWithChildrenAfterParents) {
    // Canvases are made out of sorting order on purpose; the orders 0, 10, 10, 20, 100 must
    // decide, and the two equal ones fall back to hierarchy order.
    auto* blocker = MakeCanvas("BlockerCanvas", 100);
    auto* main = MakeCanvas("MainCanvas", 0);
    auto* coins = MakeCanvas("CoinsCanvas", 20);
    auto* popups = MakeCanvas("PopupCanvas", 10);
    auto* popups2 = MakeCanvas("PopupCanvas2", 10);
    MakeElement<Image>("Blocker", blocker, {10, 10});
    auto* panel = MakeElement<Image>("Panel", main, {10, 10});
    MakeElement<Image>("PanelIcon", panel, {10, 10});
    MakeElement<Image>("Footer", main, {10, 10});
    MakeElement<Image>("Coin", coins, {10, 10});
    MakeElement<Image>("Popup", popups, {10, 10});
    MakeElement<Image>("Popup2", popups2, {10, 10});
    auto* hidden = MakeElement<Image>("Hidden", main, {10, 10});
    hidden->sceneObject()->SetActive(false);
    auto* disabled = MakeElement<Image>("Disabled", main, {10, 10});
    disabled->SetEnabled(false);
    Frame();

    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Panel", "PanelIcon", "Footer", "Popup", "Popup2", "Coin", "Blocker"}));
    // An element left out of drawing reports depth -1.
    EXPECT_EQ(hidden->depth(), -1);
    // A nested canvas that overrides sorting draws in its own place; one that does not stays inline.
    auto* nested = MakeRect("Nested", main, {10, 10})->sceneObject()->AddComponent<Engine::UI::Canvas>();
    MakeElement<Image>("NestedImage", nested, {10, 10});
    Frame();
    // Index 3 comes right after Panel, PanelIcon and Footer, as the nested canvas is the last
    // child of the main one.
    EXPECT_EQ(DrawnNames()[3], "NestedImage");
    nested->SetOverrideSorting(true);
    // 15 lies between the popups at 10 and the coins at 20, so the image leaves its parent's run.
    nested->SetSortingOrder(15);
    Frame();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Panel", "PanelIcon", "Footer", "Popup", "Popup2", "NestedImage",
                                                      "Coin", "Blocker"}));
}

TEST_F(DrawOrderAndRaycastTest, TheCanvasOrderFollowsMovesSortingChangesActivityAndDestruction) {
    auto* first = MakeCanvas("First", 5);
    auto* second = MakeCanvas("Second", 5);
    auto* third = MakeCanvas("Third", 1);
    MakeElement<Image>("A", first, {10, 10});
    MakeElement<Image>("B", second, {10, 10});
    MakeElement<Image>("C", third, {10, 10});
    using Names = std::vector<std::string>;
    Frame();
    EXPECT_EQ(DrawnNames(), (Names{"C", "A", "B"}));

    second->transform()->SetAsFirstSibling();  // equal orders follow the hierarchy
    Frame();
    EXPECT_EQ(DrawnNames(), (Names{"C", "B", "A"}));
    // 9 is now above the two canvases at 5, so C moves from the back to the front.
    third->SetSortingOrder(9);
    Frame();
    EXPECT_EQ(DrawnNames(), (Names{"B", "A", "C"}));
    first->sceneObject()->SetActive(false);
    Frame();
    EXPECT_EQ(DrawnNames(), (Names{"B", "C"}));
    first->sceneObject()->SetActive(true);
    // Disabling the canvas component takes its elements out, just as deactivating the whole object
    // did for the first canvas.
    second->SetEnabled(false);
    Frame();
    EXPECT_EQ(DrawnNames(), (Names{"A", "C"}));
    // Under another canvas it draws as part of that one, after its elements.
    first->transform()->SetParent(third->transform(), false);
    Frame();
    // The first canvas still has order 5 against 9, but without overriding its sorting that no
    // longer counts once it is nested.
    EXPECT_EQ(DrawnNames(), (Names{"C", "A"}));
    // The nested first canvas goes with its parent, and the second is still disabled, so nothing
    // is left to draw.
    Engine::Object::Destroy(third->sceneObject());
    Frame();
    EXPECT_TRUE(DrawnNames().empty());
    EXPECT_TRUE(Engine::UI::Canvas::DrawOrder().empty());
}

TEST_F(DrawOrderAndRaycastTest, GroupsMultiplyAlphaAndStopRaysForTheirSubtree) {
    auto* canvas = MakeCanvas("Canvas");
    auto* back = MakeElement<Image>("Back", canvas, {400, 400});
    auto* outer = MakeRect("Outer", canvas, {400, 400});
    auto* outerGroup = outer->sceneObject()->AddComponent<CanvasGroup>();
    auto* inner = MakeRect("Inner", outer, {400, 400});
    auto* innerGroup = inner->sceneObject()->AddComponent<CanvasGroup>();
    auto* front = MakeElement<Image>("Front", inner, {200, 200});
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.4f);
    Frame();
    const Vector2 centre = CenterOf(front);
    // Alphas multiply down the tree: 0.5 * 0.4 = 0.2. Back lies outside both groups and keeps 1.
    EXPECT_FLOAT_EQ(ItemOf("Front")->alpha, 0.2f);
    EXPECT_FLOAT_EQ(ItemOf("Back")->alpha, 1.0f);
    EXPECT_EQ(HitName(centre), "Front");

    innerGroup->SetBlocksRaycasts(false);
    Frame();
    EXPECT_EQ(HitName(centre), "Back") << "the ray passes through to what is behind";
    innerGroup->SetBlocksRaycasts(true);
    // From here the outer group stops counting for both alpha and rays, so its 0.5 and its
    // blocking switch must leave Front alone.
    innerGroup->SetIgnoreParentGroups(true);
    outerGroup->SetBlocksRaycasts(false);
    Frame();
    EXPECT_FLOAT_EQ(ItemOf("Front")->alpha, 0.4f);
    EXPECT_EQ(HitName(centre), "Front") << "a group ignoring its parents is not blocked by them";
    outerGroup->SetEnabled(false);
    // The inner group listens to its parents again, so 0.4 can only hold if the disabled outer
    // group is skipped.
    innerGroup->SetIgnoreParentGroups(false);
    Frame();
    EXPECT_FLOAT_EQ(ItemOf("Front")->alpha, 0.4f) << "a disabled group does nothing";
    front->SetRaycastTarget(false);
    Frame();
    EXPECT_EQ(HitName(centre), "Back");
    back->SetRaycastTarget(false);
    Frame();
    EXPECT_EQ(HitName(centre), "");
    EXPECT_FALSE(EventSystem::RaycastAll(centre).size());
}

TEST_F(DrawOrderAndRaycastTest, MasksClipHitsAndABlockerOnTopTakesEverything) {
    auto* canvas = MakeCanvas("Canvas");
    auto* viewport = MakeElement<Image>("Viewport", canvas, {200, 200});
    auto* mask = viewport->sceneObject()->AddComponent<Engine::UI::Mask>();
    // The viewport reaches 100 above its centre and the row spans 50 to 150, so a point at 90 lies
    // in both and one at 130 in the row alone.
    auto* row = MakeElement<Image>("Row", viewport, {200, 100}, {0, 100});  // half outside the top
    Frame();
    const Vector2 centre = CenterOf(viewport);
    const Vector2 inside = centre + Vector2(0, 90);
    const Vector2 outside = centre + Vector2(0, 130);
    EXPECT_EQ(HitName(inside), "Row");
    EXPECT_EQ(HitName(outside), "") << "the row's part outside the viewport is not hit";
    ASSERT_TRUE(ItemOf("Row")->clip.has_value());
    // The clip's top is the viewport's edge, 100 above the centre, and not the row's own edge at
    // 150.
    EXPECT_FLOAT_EQ(ItemOf("Row")->clip->yMax(), centre.y + 100);

    mask->SetShowMaskGraphic(false);
    Frame();
    EXPECT_EQ(ItemOf("Viewport"), nullptr);
    // The centre is below the row, which starts at 50, so only the viewport could have been hit
    // there.
    EXPECT_EQ(HitName(centre), "") << "a hidden mask graphic is neither drawn nor hit";
    EXPECT_EQ(HitName(inside), "Row");
    mask->SetEnabled(false);
    Frame();
    EXPECT_EQ(HitName(outside), "Row") << "a disabled mask clips nothing";

    row->sceneObject()->AddComponent<Engine::UI::RectMask2D>();
    // The badge spans 80 to 120 from the row's centre and the row ends at 100, so a point at 110
    // is inside the badge but clipped.
    MakeElement<Image>("Badge", row, {40, 40}, {100, 0});  // pokes out of the row's right edge
    Frame();
    EXPECT_EQ(HitName(CenterOf(row) + Vector2(110, 0)), "");

    auto* top = MakeCanvas("BlockerCanvas", 1000);
    // Zero size with anchors from 0 to 1 stretches it over the whole canvas. Its colour is fully
    // transparent, yet it still takes hits: being seen does not matter to a ray.
    MakeRect("Blocker", top, {0, 0}, {0, 0}, {0, 0}, {1, 1})->sceneObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    Frame();
    EXPECT_EQ(HitName(inside), "Blocker");
    EXPECT_EQ(HitName({1, 1}), "Blocker");
    // The viewport counts again because its mask is disabled, and with it the setting that hid its
    // graphic.
    EXPECT_EQ(EventSystem::RaycastAll(inside).size(), 3u) << "blocker, row, viewport, topmost first";
    EXPECT_EQ(EventSystem::RaycastAll(inside).front().gameObject->name(), "Blocker");
}

TEST_F(DrawOrderAndRaycastTest, WorldSpaceCanvasesAreHitThroughTheirCamera) {
    Engine::SceneObject* cameraObject = MakeObject("Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // The size is half the view's height, so 1920 / 20 = 96 pixels make one world unit.
    camera->orthographicSize = 10.0f;  // 20 world units over 1920 pixels
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* canvas = MakeCanvas("Screen", 0);
    canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    canvas->rectTransform()->SetSizeDelta({4, 2});
    canvas->rectTransform()->SetPosition({5, 0, 0});
    MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1})->sceneObject()->AddComponent<Image>();
    Frame();
    // x = 5 world units right of the centre: 540 + 5 * 96 pixels.
    EXPECT_EQ(HitName({540 + 5 * 96, 960}), "Panel");
    // The canvas is 2 units high, reaching 1 unit or 96 pixels above its centre; this point is 2
    // units up.
    EXPECT_EQ(HitName({540 + 5 * 96, 960 + 2 * 96}), "") << "above the canvas";
}

}  // namespace
