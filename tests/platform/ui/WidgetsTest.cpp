/*
 * Drives toggles, sliders, images, texts, a pager and reflection members on a canvas, and checks
 * the events, geometry and text measurements that result. Each test builds its widgets under the
 * fixture's canvas, changes them through setters or simulated presses, and reads the outcome back
 * through getters, meshes or logs filled by listeners. Meshes, wrapped lines and best-fit sizes
 * are worked out when read, so a test changes a property and then asks again. The pager also needs
 * frames to run before it notices new children or finishes a scroll. The sprite registry and the
 * font provider are shared state, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::UI::Image;
using Engine::UI::Slider;
using Engine::UI::Text;
using Engine::UI::Toggle;

// The base set-up has to run before MakeCanvas, and the canvas pointer is replaced for each test,
// so nothing built under it carries over to the next one.
class WidgetsTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    Toggle* MakeToggle(const std::string& name, Vector2 position, std::vector<std::string>* log) {
        auto* image = MakeElement<Image>(name, canvas, {100, 100}, position);
        auto* toggle = image->sceneObject()->AddComponent<Toggle>();
        // The listener outlives this call, so it copies the name but keeps only a pointer to the
        // log. The log must therefore stay alive for as long as the toggle can fire.
        toggle->onValueChanged.AddListener(this, name, [log, name](bool on) { log->push_back(name + (on ? " on" : " off")); });
        return toggle;
    }
    Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, TogglesNotifyOnlyWhenAskedAndGroupsKeepOneOn) {
    std::vector<std::string> log;
    // The toggles are 100 wide and placed 200 apart, so they do not overlap and a click on one
    // cannot land on the other.
    Toggle* a = MakeToggle("A", {-200, 0}, &log);
    Toggle* b = MakeToggle("B", {0, 0}, &log);
    auto* checkmark = MakeElement<Image>("Check", a, {20, 20});
    // Attaching the graphic applies the current state at once: the toggle is off, so the checkmark
    // is disabled without waiting for a change.
    a->SetGraphic(checkmark);
    EXPECT_FALSE(checkmark->enabled());
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(checkmark->enabled());
    EXPECT_TRUE(log.empty()) << "a binder's write fires nothing";
    Click(a);
    EXPECT_EQ(log, (std::vector<std::string>{"A off"}));

    auto* group = MakeObjectWith<Engine::UI::ToggleGroup>("Group");
    a->SetGroup(group);
    b->SetGroup(group);
    log.clear();
    a->SetIsOn(true);
    // Switching B on makes the group switch A off first, so "A off" is logged before "B on".
    Click(b);
    EXPECT_EQ(log, (std::vector<std::string>{"A on", "A off", "B on"}));
    Click(b);
    EXPECT_TRUE(b->isOn()) << "the last one on stays on";
    // With switching off allowed, the same click that was refused above now turns B off and leaves
    // the group with nothing on.
    group->SetAllowSwitchOff(true);
    Click(b);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderValuesAreClampedAndRoundedAndMoveTheFill) {
    auto* background = MakeElement<Image>("Slider", canvas, {400, 40});
    auto* slider = background->sceneObject()->AddComponent<Slider>();
    // The anchors span the whole background to begin with; the slider then moves anchorMax to show
    // its value.
    auto* fill = MakeRect("Fill", background, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    slider->SetFillRect(fill);
    std::vector<float> values;
    slider->onValueChanged.AddListener(this, "values", [&values](float v) { values.push_back(v); });
    slider->SetMaxValue(20);
    // The value starts below 10, so raising the minimum pushes it up and counts as a change. That
    // is the first 10 in the list of events checked later.
    slider->SetMinValue(10);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "raised to the minimum";
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(14.6f);
    EXPECT_FLOAT_EQ(slider->value(), 15.0f);
    // The fill follows the normalised value: (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    slider->SetValueWithoutNotify(18);
    // The list shows 25 cut to 20, -3 raised to 10 and 14.6 rounded to 15. Turning on whole
    // numbers added nothing, as 10 was already whole, and neither did the silent write of 18.
    EXPECT_EQ(values, (std::vector<float>{10, 20, 10, 15}));
    slider->SetValue(18);
    EXPECT_EQ(values.size(), 4u) << "no event without a change";
    // A press along the slider sets the value there.
    PressAt(CenterOf(background) + Vector2(100, 0));
    // The slider is 400 wide, so 100 right of its centre is 300 / 400 = 0.75 of the way, giving 10
    // + 0.75 x 10 = 17.5 before rounding.
    EXPECT_FLOAT_EQ(slider->value(), 18.0f) << "three quarters of 10..20 rounds to 18";
    // The press is still held, so this move drags the value to the left edge, which is the
    // minimum.
    MoveTo(CenterOf(background) + Vector2(-200, 0));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ReleaseAt(CenterOf(background) + Vector2(-200, 0));
}

TEST_F(WidgetsTest, ImagesFillTheirPartAndKeepTheSpriteAspect) {
    auto texture = std::make_shared<Engine::Texture2D>(64, 32);
    auto sprite = Engine::UI::Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    Engine::UI::Sprite::Register("Panels/Wide", sprite);
    texture.reset();
    EXPECT_NE(sprite->texture(), nullptr) << "the sprite shares the texture";

    auto* image = MakeElement<Image>("Image", canvas, {200, 200});
    image->SetSprite("Panels/Wide");
    EXPECT_EQ(image->spriteAsset(), sprite);
    image->SetPreserveAspect(true);
    // The sprite is twice as wide as high, so in a 200 x 200 rectangle it keeps the full width and
    // takes a height of 100, centred from -50 to 50.
    EXPECT_EQ(image->drawRect(), Engine::Rect(-100, -50, 200, 100));
    image->SetPreserveAspect(false);
    image->SetType(Image::Type::Sliced);
    EXPECT_EQ(image->mesh().vertices().size(), 36u) << "nine quads";

    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(0.25f);
    const auto& quad = image->mesh().vertices();
    ASSERT_EQ(quad.size(), 4u);
    // The rectangle runs from -100 to 100, so the filled edge lies at -100 + 0.25 x 200 = -50.
    // Vertex 2 is the corner at the far right of the quad.
    EXPECT_FLOAT_EQ(quad[2].position.x, -50.0f) << "a quarter from the left";
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.5f);
    // The extremes start far outside the rectangle so that the first vertex replaces both.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const auto& v : image->mesh().vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(minX, 0.0f, 1e-3f) << "half clockwise from the top covers the right half";
    EXPECT_NEAR(maxX, 100.0f, 1e-3f);
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(image->mesh().vertices().empty());

    Engine::UI::Sprite::Unregister("Panels/Wide");
    // The test still holds the sprite, yet the image no longer finds it: the image resolves its
    // sprite by name through the registry.
    EXPECT_EQ(image->spriteAsset(), nullptr);
    EXPECT_EQ(image->sprite(), "Panels/Wide") << "the name stays";
}

// A dim layer with a hole, as the popup dim image draws it: its own triangles.
class HoleGraphic : public Engine::UI::MaskableGraphic {
public:
    int populated = 0;

protected:
    // Two quads leave a gap 20 high across the full width around the centre. They go in bottom
    // first, so vertices 0 to 3 lie below the hole and 4 to 7 above it; the tests rely on that
    // order.
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override {
        ++populated;
        const Engine::Rect r = rectTransform()->rect();
        vh.AddQuad(r.min(), {r.xMax(), r.center().y - 10}, color());
        vh.AddQuad({r.xMin(), r.center().y + 10}, r.max(), color());
    }
};

TEST_F(WidgetsTest, ACustomGraphicFillsItsOwnTrianglesWhenItsShapeChanges) {
    auto* dim = MakeElement<HoleGraphic>("Dim", canvas, {100, 100});
    // Two quads of two triangles each give 2 x 6 = 12 indices. Vertex 2 is the top corner of the
    // lower quad, at the hole's lower edge, y = -10.
    EXPECT_EQ(dim->mesh().indices().size(), 12u);
    EXPECT_FLOAT_EQ(dim->mesh().vertices()[2].position.y, -10.0f);
    dim->mesh();
    EXPECT_EQ(dim->populated, 1) << "kept while nothing changed";
    dim->rectTransform()->SetSizeDelta({100, 300});
    EXPECT_FLOAT_EQ(dim->mesh().vertices()[6].position.y, 150.0f) << "refilled for the new rectangle";
    dim->SetColor({0, 0, 0, 0.6f});
    EXPECT_FLOAT_EQ(dim->mesh().vertices()[0].color.a, 0.6f);
    // The three fills are the first read, the one after the resize and the one after the colour
    // change; reads in between reuse the mesh.
    EXPECT_EQ(dim->populated, 3);
}

// A provider whose numbers differ clearly from the default ones: a full font size per byte instead
// of half a size per code point, and lines twice the font size high.
class WideFont : public Engine::UI::IFontMetricsProvider {
public:
    float LineWidth(std::string_view line, const Engine::UI::FontRequest& font) const override {
        return static_cast<float>(line.size()) * static_cast<float>(font.size);
    }
    float LineHeight(const Engine::UI::FontRequest& font) const override { return 2.0f * static_cast<float>(font.size); }
};

TEST_F(WidgetsTest, TextsMeasureWithTheInstalledFontMetrics) {
    auto* text = MakeElement<Text>("Label", canvas, {60, 100});
    text->SetFontSize(10);
    text->SetText("<b>Hello</b> big world");
    EXPECT_EQ(text->plainText(), "Hello big world");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 75.0f) << "15 code points x 0.5 x 10";
    // At 5 units per letter "Hello big" takes 45 of the 60 available, while adding " world" would
    // need 75, so the line breaks there. Two lines at 1.2 x 10 give the height of 24.
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"Hello big", "world"}));
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24.0f);
    text->SetText("deux\nlignes é");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 40.0f) << "the widest line, é is one code point";

    Engine::UI::FontMetrics::SetProvider(std::make_shared<WideFont>());
    EXPECT_FLOAT_EQ(text->preferredWidth(), 90.0f) << "\"lignes é\" is 9 bytes in the wide font";
    text->SetText("abcdefghij");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(4);
    text->SetResizeTextMaxSize(40);
    // Each letter is as wide as the font size here, so 10 x 6 = 60 just fits the width, and one
    // line of height 12 is well within 100.
    EXPECT_EQ(text->fontSizeUsed(), 6) << "ten letters of size 6 fill the width";
    // Passing null brings the default metrics back, which keeps the wide font out of later tests.
    // The size found changes as well: 10 x 0.5 x 12 = 60.
    Engine::UI::FontMetrics::SetProvider(nullptr);
    EXPECT_EQ(text->fontSizeUsed(), 12);
}

// Lines and the best-fit size are kept between frames: a kept answer must follow every change.
TEST_F(WidgetsTest, KeptLinesAndBestFitSizesFollowTheTextAndTheRectangle) {
    auto* text = MakeElement<Text>("Label", canvas, {60, 100});
    text->SetFontSize(10);
    text->SetText("Hello big world");
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"Hello big", "world"}));
    text->rectTransform()->SetSizeDelta({200, 100});
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"Hello big world"})) << "a wider rectangle wraps again";
    text->SetText("a b\nc");
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"a b", "c"}));
    text->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);
    text->SetText("Hello big world again");
    // The text needs 21 x 5 = 105 units and the rectangle is now 60 wide, so wrapping would have
    // split it.
    text->rectTransform()->SetSizeDelta({60, 100});
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"Hello big world again"})) << "overflow does not wrap";

    text->SetText("abcdefghij");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(4);
    text->SetResizeTextMaxSize(40);
    // Horizontal overflow is still on, but best fit keeps to the width all the same: 10 letters x
    // 0.5 x 12 = 60.
    EXPECT_EQ(text->fontSizeUsed(), 12);
    text->rectTransform()->SetSizeDelta({30, 100});
    EXPECT_EQ(text->fontSizeUsed(), 6) << "half the width, half the size";
    text->SetText("abcde");
    EXPECT_EQ(text->fontSizeUsed(), 12) << "half the letters fit at the former size";
}

TEST_F(WidgetsTest, ThePagerGoesToPagesAndFollowsItsChildren) {
    auto* scroll = MakeScrollView("Pager", canvas, {300, 400}, 0);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    auto* pager = scroll->sceneObject()->AddComponent<Engine::UI::ScrollSnap>();
    auto* dots = MakeRect("Dots", canvas, {100, 20}, {0, -300});
    std::vector<int> pages;
    pager->onPageChanged.AddListener(this, "pages", [&pages](int p) { pages.push_back(p); });
    pager->SetPagination(dots);
    for (int i = 0; i < 3; ++i) {
        MakeRect("Page", scroll->content(), {10, 10});
        MakeElement<Toggle>("Dot", dots, {10, 10});
    }
    // The pager picks up children and lays out its pages during a frame, so the counts and sizes
    // below hold only after this one.
    Frame();
    EXPECT_EQ(pager->pageCount(), 3);
    // Each page takes the width of the view, 300, whatever size the child was made with: three
    // pages make 900, and page 2 starts at 600.
    EXPECT_FLOAT_EQ(scroll->content()->rect().width, 900.0f);
    EXPECT_FLOAT_EQ(scroll->content()->GetChild(2)->GetComponent<Engine::UI::RectTransform>()->anchoredPosition().x, 600.0f);

    pager->GoToPage(2);
    EXPECT_EQ(pager->currentPage(), 2);
    // The current page and its event change at once, while the content is still scrolling; the
    // position is therefore checked only after a second has run.
    EXPECT_EQ(pages, (std::vector<int>{2}));
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().x, -600.0f);
    EXPECT_TRUE(dots->GetChild(2)->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(dots->GetChild(0)->GetComponent<Toggle>()->isOn());
    pager->GoToPage(7, true);
    EXPECT_EQ(pages, (std::vector<int>{2})) << "clamped to the last page, already current";

    // Children replaced: set up again, current page kept in range.
    for (int i = scroll->content()->childCount() - 1; i >= 1; --i) {
        // Immediate destruction shortens the child list, so the loop runs from the end to keep the
        // remaining indices valid. Child 0 survives, and the current page drops from 2 to 0.
        Engine::Object::DestroyImmediate(scroll->content()->GetChild(i)->sceneObject());
    }
    Frame();
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_FLOAT_EQ(scroll->content()->rect().width, 300.0f);

    // A drag ends on the nearest page.
    MakeRect("Page", scroll->content(), {10, 10});
    Frame();
    // Dragging 200 to the left leaves the content 100 short of page 1 at -300 and 200 away from
    // page 0, so it settles on page 1.
    DragFromTo(CenterOf(scroll), CenterOf(scroll) + Vector2(-200, 0), 40);
    RunSeconds(1.0);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().x, -300.0f);
}

TEST_F(WidgetsTest, BindingMembersAreRegisteredByName) {
    struct Case {
        Engine::Object* target;
        const char* member;
        Engine::Any value;
    };
    auto* image = MakeElement<Image>("Image", canvas, {10, 10});
    auto* text = MakeElement<Engine::UI::AdvancedText>("Rich", canvas, {10, 10});
    auto* toggle = MakeElement<Toggle>("Toggle", canvas, {10, 10});
    auto* slider = MakeElement<Slider>("Slider", canvas, {10, 10});
    auto* group = MakeElement<Engine::UI::CanvasGroup>("Group", canvas, {10, 10});
    const Case cases[] = {
        {image, "fillAmount", Engine::Any(0.5f)},
        {image, "sprite", Engine::Any(std::string("Icons/Gold"))},
        {image, "color", Engine::Any(Engine::Color::red())},
        {text, "text", Engine::Any(std::string("rich"))},
        {toggle, "isOn", Engine::Any(true)},
        {toggle, "interactable", Engine::Any(false)},
        {slider, "value", Engine::Any(0.75f)},
        {group, "alpha", Engine::Any(0.25f)},
        {group, "enabled", Engine::Any(false)},
        {image->transform(), "localScale", Engine::Any(Engine::Vector3(2, 2, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The target is held as a plain Object pointer, yet the lookup finds members of the
        // concrete widget, so the type comes from the object itself and not from the pointer.
        const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(c.target));
        ASSERT_NE(info, nullptr);
        const Engine::MemberInfo* member = info->FindMember(c.member);
        ASSERT_NE(member, nullptr);
        member->SetValue(Engine::InstancePtr(c.target), c.value);
        // Values of different types share one table, so the round trip is compared as text.
        EXPECT_EQ(member->GetValue(Engine::InstancePtr(c.target)).ToString(), c.value.ToString());
    }
    // The widgets' own getters confirm that the writes by name reached the components.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FALSE(toggle->interactable());
    const Engine::ClassInfo* objectInfo = Engine::Reflection::TypeOf(Engine::InstancePtr(image->sceneObject()));
    ASSERT_NE(objectInfo, nullptr);
    // Methods are found by name in the same way as properties, and are called with Invoke instead
    // of SetValue.
    objectInfo->FindMember("SetActive")->Invoke(Engine::InstancePtr(image->sceneObject()), Engine::Any(false));
    EXPECT_FALSE(image->sceneObject()->activeSelf());
}

}  // namespace
