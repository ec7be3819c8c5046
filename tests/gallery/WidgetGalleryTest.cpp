// The gallery page of every widget kind: panels, fills, texts in several alignments, rich text,
// icons, toggles, a slider, a scroll list clipped by its mask and a canvas group at half alpha,
// drawn as a player sees them on the default phone window.
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/gallery/Gallery.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Image;
using Engine::UI::Text;
using Engine::UI::TextAnchor;
using Gallery::SameColor;
using Gallery::Sdl;

const Color kBackground{0.12f, 0.14f, 0.19f, 1.0f};
const Color kHealth{0.18f, 0.49f, 0.20f, 1.0f};
const Color kCareer{0.08f, 0.40f, 0.75f, 1.0f};
const Color kSocial{0.72f, 0.27f, 0.0f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.0f, 1.0f};
const Color kDiamond{0.0f, 0.8f, 0.9f, 1.0f};
const Color kLocked{0.43f, 0.43f, 0.47f, 1.0f};
const Color kTrack{0.25f, 0.27f, 0.33f, 1.0f};

class WidgetGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        Gallery::RegisterRoundedPanel("UI/Panel");
        canvas = MakeReferenceCanvas("Gallery");
        auto* background = MakeRect("Background", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1})->sceneObject()->AddComponent<Image>();
        background->SetColor(kBackground);
        background->SetRaycastTarget(false);
    }

    Image* Panel(const std::string& name, Engine::Component* parent, Vector2 size, Vector2 at, Color color) {
        auto* image = MakeElement<Image>(name, parent, size, at);
        image->SetSprite("UI/Panel");
        image->SetType(Image::Type::Sliced);
        image->SetColor(color);
        return image;
    }

    Text* Label(const std::string& name, Engine::Component* parent, Vector2 size, Vector2 at, const std::string& value,
                int fontSize = 40, TextAnchor anchor = TextAnchor::MiddleCenter) {
        auto* text = MakeElement<Text>(name, parent, size, at);
        text->SetText(value);
        text->SetFontSize(fontSize);
        text->SetAlignment(anchor);
        text->SetColor(Color::white());
        text->SetRaycastTarget(false);
        return text;
    }

    Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(WidgetGalleryTest, EveryWidgetKindIsDrawnAsItsStateSays) {
    auto* title = Label("Title", canvas, {1000, 90}, {0, 870}, "Widgets", 60);
    title->SetFontStyle(Engine::UI::FontStyle::Bold);

    // Panels: sliced rounded rectangles in the palette, with a centred label.
    Image* health = Panel("Health", canvas, {320, 150}, {-350, 720}, kHealth);
    Image* career = Panel("Career", canvas, {320, 150}, {0, 720}, kCareer);
    Image* social = Panel("Social", canvas, {320, 150}, {350, 720}, kSocial);
    Label("HealthLabel", health, {300, 130}, {0, 0}, "Health");
    Label("CareerLabel", career, {300, 130}, {0, 0}, "Career");
    Label("SocialLabel", social, {300, 130}, {0, 0}, "Social");

    // Fills: horizontal over a track, vertical, radial.
    Panel("BarTrack", canvas, {420, 60}, {-280, 540}, kTrack);
    auto* bar = MakeElement<Image>("Bar", canvas, {420, 60}, {-280, 540});
    bar->SetColor(kGold);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.7f);
    auto* vertical = MakeElement<Image>("Vertical", canvas, {60, 200}, {90, 500});
    vertical->SetColor(kDiamond);
    vertical->SetType(Image::Type::Filled);
    vertical->SetFillMethod(Image::FillMethod::Vertical);
    vertical->SetFillAmount(0.4f);
    auto* radial = MakeElement<Image>("Radial", canvas, {200, 200}, {330, 500});
    radial->SetColor(kHealth);
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial360);
    radial->SetFillAmount(0.65f);

    // Texts in several alignments, each on a dim panel of its own rectangle.
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    const char* words[] = {"Upper left", "Middle centre", "Lower right"};
    Text* aligned[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{-350.0f + 350.0f * static_cast<float>(i), 300.0f};
        Panel(std::string("Box") + std::to_string(i), canvas, {320, 140}, at, kTrack);
        aligned[i] = Label(std::string("Aligned") + std::to_string(i), canvas, {300, 120}, at, words[i], 34, anchors[i]);
    }
    Text* rich = Label("Rich", canvas, {1000, 60}, {0, 180},
                       "Income <color=#ffd600>1.5K gold</color> per second, <b>x2</b> boost", 38);
    // Wrapping, and a text too long for its box: clipped to the box.
    Text* wrapped = Label("Wrapped", canvas, {480, 130}, {-270, 60},
                          "A long text wraps at spaces to the width of its rectangle.", 34, TextAnchor::UpperLeft);
    Text* clipped = Label("Clipped", canvas, {300, 50}, {260, 60}, "This text does not fit in its box at all", 40,
                          TextAnchor::MiddleLeft);
    clipped->SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);

    // Icons from the icon font by name.
    const char* icons[] = {"money", "diamond", "heart", "briefcase", "users", "home",
                           "shopping-cart", "gift", "cog", "lock", "play"};
    Image* firstIcon = nullptr;
    for (int i = 0; i < 11; ++i) {
        auto* icon = MakeElement<Image>(std::string("Icon-") + icons[i], canvas, {76, 76},
                                        {-475.0f + 95.0f * static_cast<float>(i), -80.0f});
        icon->SetSprite(std::string("icon:") + icons[i]);
        icon->SetColor(i % 2 == 0 ? kGold : Color::white());
        if (!firstIcon) firstIcon = icon;
    }

    // Toggles, on and off, and a slider.
    Engine::UI::Toggle* toggles[2] = {};
    for (int i = 0; i < 2; ++i) {
        Image* box = Panel(std::string("Toggle") + std::to_string(i), canvas, {90, 90},
                           {-440.0f + 130.0f * static_cast<float>(i), -230.0f}, Color::white());
        auto* check = MakeElement<Image>("Check", box, {70, 70});
        check->SetSprite("icon:check");
        check->SetColor(kHealth);
        toggles[i] = box->sceneObject()->AddComponent<Engine::UI::Toggle>();
        toggles[i]->SetTargetGraphic(box);
        toggles[i]->SetGraphic(check);
        toggles[i]->SetIsOn(i == 0);
    }
    Image* sliderBack = Panel("Slider", canvas, {520, 40}, {180, -230}, kTrack);
    auto* slider = sliderBack->sceneObject()->AddComponent<Engine::UI::Slider>();
    auto* fillArea = MakeRect("FillArea", sliderBack, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0}, {0, 0}, {0, 1});
    fill->sceneObject()->AddComponent<Image>()->SetColor(kCareer);
    auto* handleArea = MakeRect("HandleArea", sliderBack, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* handle = MakeRect("Handle", handleArea, {56, 56}, {0, 0}, {0, 0}, {0, 1});
    Image* knob = handle->sceneObject()->AddComponent<Image>();
    knob->SetSprite("UI/Panel");
    knob->SetType(Image::Type::Sliced);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValue(0.6f);

    // A scroll list in a mask, scrolled so that rows are cut at both edges.
    Engine::UI::ScrollRect* list = MakeScrollView("List", canvas, {480, 420}, 12 * 90.0f);
    list->GetComponent<Image>()->SetColor(kTrack);
    list->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    list->transform()->SetParent(canvas->transform(), false);
    dynamic_cast<Engine::UI::RectTransform*>(list->transform())->SetAnchoredPosition({-270, -560});
    Engine::UI::RectTransform* content = list->content();
    for (int row = 0; row < 12; ++row) {
        auto* rowRect = MakeRect("Row" + std::to_string(row), content, {-20, 80}, {0, -45.0f - 90.0f * static_cast<float>(row)},
                                 {0, 1}, {1, 1});
        auto* rowImage = rowRect->sceneObject()->AddComponent<Image>();
        rowImage->SetSprite("UI/Panel");
        rowImage->SetType(Image::Type::Sliced);
        rowImage->SetColor(row % 2 == 0 ? kCareer : kSocial);
        Label("RowText", rowRect, {400, 70}, {0, 0}, "Row " + std::to_string(row + 1), 34);
    }
    content->SetAnchoredPosition({0, 45});

    // A canvas group at half alpha over a locked-grey panel.
    Image* group = Panel("Group", canvas, {440, 300}, {270, -560}, kLocked);
    group->sceneObject()->AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.5f);
    Label("GroupText", group, {400, 120}, {0, 60}, "Half alpha", 60);
    auto* lock = MakeElement<Image>("Lock", group, {90, 90}, {0, -60});
    lock->SetSprite("icon:lock");

    Label("Footer", canvas, {1000, 60}, {0, -880}, "Mouse = finger, wheel = scroll, Esc = back", 34);

    auto& shot = Shoot("ui-widgets");

    const SDL_Color bg = Sdl(kBackground);
    EXPECT_TRUE(SameColor(shot.PixelAt(4, 4), bg)) << Gallery::Describe(shot.PixelAt(4, 4));
    // A panel's colour away from its label and its rounded corners.
    const SDL_Rect healthRect = ShotRect(health);
    EXPECT_TRUE(SameColor(shot.PixelAt(healthRect.x + healthRect.w / 2, healthRect.y + 6), Sdl(kHealth)))
        << Gallery::Describe(shot.PixelAt(healthRect.x + healthRect.w / 2, healthRect.y + 6));
    // Rounded corners: the very corner pixel shows the background through.
    EXPECT_TRUE(SameColor(shot.PixelAt(healthRect.x, healthRect.y), bg)) << Gallery::Describe(shot.PixelAt(healthRect.x, healthRect.y));
    // Texts hold glyph pixels in their rectangles.
    EXPECT_GT(InkPixels(ShotRect(title), bg), 200);
    for (Text* text : aligned) EXPECT_GT(InkPixels(ShotRect(text), Sdl(kTrack)), 80) << text->text();
    EXPECT_GT(InkPixels(ShotRect(rich), bg), 300);
    EXPECT_GT(InkPixels(ShotRect(wrapped), bg), 300);
    // Alignments: the upper-left text's ink starts in its left third and top half; the
    // lower-right one's in its right third and bottom half.
    const SDL_Rect ul = ShotRect(aligned[0]);
    EXPECT_GT(InkPixels({ul.x, ul.y, ul.w / 3, ul.h / 2}, Sdl(kTrack)), 40);
    EXPECT_EQ(InkPixels({ul.x, ul.y + ul.h / 2, ul.w, ul.h / 2}, Sdl(kTrack)), 0);
    const SDL_Rect lr = ShotRect(aligned[2]);
    EXPECT_GT(InkPixels({lr.x + 2 * lr.w / 3, lr.y + lr.h / 2, lr.w / 3, lr.h / 2}, Sdl(kTrack)), 40);
    EXPECT_EQ(InkPixels({lr.x, lr.y, lr.w, lr.h / 2}, Sdl(kTrack)), 0);
    // The rich text's colour tag shows gold glyphs.
    const SDL_Rect richRect = ShotRect(rich);
    int goldPixels = 0;
    for (int y = richRect.y; y < richRect.y + richRect.h; ++y) {
        for (int x = richRect.x; x < richRect.x + richRect.w; ++x) {
            if (SameColor(shot.PixelAt(x, y), SDL_Color{255, 214, 0, 255}, 30)) ++goldPixels;
        }
    }
    EXPECT_GT(goldPixels, 50);
    // The clipped text draws nothing right of its box.
    const SDL_Rect clip = ShotRect(clipped);
    EXPECT_GT(InkPixels(clip, bg), 100);
    ASSERT_LT(clip.x + clip.w + 20, Gallery::kWidth);
    EXPECT_EQ(InkPixels({clip.x + clip.w + 1, clip.y, Gallery::kWidth - (clip.x + clip.w + 1), clip.h}, bg), 0);
    // The horizontal fill covers 70 % of its bar: gold at 60 %, the track at 85 %.
    const SDL_Rect barRect = ShotRect(bar);
    EXPECT_TRUE(SameColor(shot.PixelAt(barRect.x + barRect.w * 6 / 10, barRect.y + barRect.h / 2), Sdl(kGold)));
    EXPECT_TRUE(SameColor(shot.PixelAt(barRect.x + barRect.w * 85 / 100, barRect.y + barRect.h / 2), Sdl(kTrack)));
    // The radial fill leaves its last third (clockwise from the top: the upper left) empty.
    const SDL_Rect radialRect = ShotRect(radial);
    EXPECT_TRUE(SameColor(shot.PixelAt(radialRect.x + radialRect.w * 3 / 4, radialRect.y + radialRect.h / 4), Sdl(kHealth)));
    EXPECT_TRUE(SameColor(shot.PixelAt(radialRect.x + radialRect.w / 4, radialRect.y + radialRect.h / 4), bg));
    // An icon is drawn inside its rectangle in its colour.
    EXPECT_GT(InkPixels(ShotRect(firstIcon), bg), 200);
    // The toggle that is on shows its check; the one that is off does not.
    EXPECT_GT(InkPixels(ShotRect(toggles[0]->graphic()), SDL_Color{255, 255, 255, 255}), 100);
    EXPECT_FALSE(toggles[1]->graphic()->isActiveAndEnabled() && toggles[1]->graphic()->depth() >= 0);
    // The slider's fill ends at 60 %.
    const SDL_Rect sliderRect = ShotRect(sliderBack);
    EXPECT_TRUE(SameColor(shot.PixelAt(sliderRect.x + sliderRect.w / 3, sliderRect.y + sliderRect.h / 2), Sdl(kCareer)));
    EXPECT_FALSE(SameColor(shot.PixelAt(sliderRect.x + sliderRect.w * 9 / 10, sliderRect.y + sliderRect.h / 2), Sdl(kCareer)));
    // The scroll list's rows stop at its mask: just below the list is background.
    const SDL_Rect listRect = ShotRect(list);
    EXPECT_TRUE(SameColor(shot.PixelAt(listRect.x + listRect.w / 2, listRect.y + listRect.h + 3), bg));
    EXPECT_TRUE(SameColor(shot.PixelAt(listRect.x + listRect.w / 2, listRect.y - 3), bg));
    EXPECT_GT(InkPixels(listRect, Sdl(kTrack)), listRect.w * listRect.h / 2);
    // Half alpha: the grey panel is halfway between itself and the background.
    const SDL_Rect groupRect = ShotRect(group);
    const SDL_Color mixed = shot.PixelAt(groupRect.x + 20, groupRect.y + groupRect.h / 2);
    const SDL_Color grey = Sdl(kLocked);
    EXPECT_TRUE(SameColor(mixed, SDL_Color{static_cast<Uint8>((grey.r + bg.r) / 2), static_cast<Uint8>((grey.g + bg.g) / 2),
                                           static_cast<Uint8>((grey.b + bg.b) / 2), 255},
                          8))
        << Gallery::Describe(mixed);
}

}  // namespace
