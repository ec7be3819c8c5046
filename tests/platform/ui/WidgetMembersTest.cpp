/*
 * Reads and writes widget properties by name through the reflection registry and compares the
 * outcome with the widgets' own typed accessors. Write and Read look the member up on the object's
 * dynamic type, so a plain object pointer is enough to reach members of the derived widget. Values
 * travel in an Any whose held type has to match the member's. The last test leaves reflection
 * aside and checks that cloning carries the same properties over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Any;
using Engine::InstancePtr;
using Engine::Reflection::TypeOf;

class WidgetMembersTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Runs after the base set-up and before any test creates its objects.
        MakeScene();
    }

    // Writes through the registry as a by-name writer would: the member found on the object's
    // most derived registered type.
    static void Write(Engine::Object* widget, const std::string& member, const Any& value) {
        const Engine::ClassInfo* info = TypeOf(InstancePtr(widget));
        // A fatal assertion returns from this helper, not from the calling test, and needs a
        // function returning void. It also keeps the lines below from using a null pointer.
        ASSERT_NE(info, nullptr);
        const Engine::MemberInfo* found = info->FindMember(member);
        ASSERT_NE(found, nullptr) << member;
        found->SetValue(InstancePtr(widget), value);
    }
    static Any Read(Engine::Object* widget, const std::string& member) {
        const Engine::MemberInfo* found = TypeOf(InstancePtr(widget))->FindMember(member);
        // This helper returns a value, so it can't use fatal assertions; an unknown member yields
        // an empty Any instead.
        return found ? found->GetValue(InstancePtr(widget)) : Any();
    }
};

TEST_F(WidgetMembersTest, TextMembersAreReachableByNameOnTheDynamicType) {
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    Write(text, "text", Any(std::string("1.5K")));
    Write(text, "color", Any(Engine::Color::red()));
    Write(text, "enabled", Any(false));

    // Typed getters confirm that the writes reached the widget itself. Reading back by name alone
    // could not tell that apart from a value kept elsewhere.
    EXPECT_EQ(text->text(), "1.5K");
    EXPECT_EQ(text->color(), Engine::Color::red());
    EXPECT_FALSE(text->enabled());
    EXPECT_EQ(Read(text, "text").Get<std::string>(), "1.5K");
    EXPECT_FALSE(Read(text, "enabled").Get<bool>());
}

TEST_F(WidgetMembersTest, ImageMembersAreReachableByName) {
    auto* image = MakeObjectWith<Engine::UI::Image>("Icon");
    // Establishes that the colour starts out different from the one written below, so the later
    // check can't pass by default.
    EXPECT_EQ(image->color(), Engine::Color::white());
    Write(image, "sprite", Any(std::string("Icons/Gold")));
    Write(image, "color", Any(Engine::Color::clear()));

    EXPECT_EQ(image->sprite(), "Icons/Gold");
    EXPECT_EQ(Read(image, "color").Get<Engine::Color>(), Engine::Color::clear());
    // An image has no text, a text no sprite.
    EXPECT_EQ(TypeOf(InstancePtr(image))->FindMember("text"), nullptr);
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    EXPECT_EQ(TypeOf(InstancePtr(text))->FindMember("sprite"), nullptr);
}

TEST_F(WidgetMembersTest, WritesOfAnotherTypeAreRejectedAndChangeNothing) {
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    // A value set beforehand makes a partial or clearing write visible in the checks at the end.
    text->SetText("kept");
    struct Case {
        const char* member;
        Any value;
    };
    // Wrong types for text, colour and flag, plus an empty value. The integer 1 is refused for a
    // bool, so even a conversion the language would make implicitly does not happen.
    const Case cases[] = {
        {"text", Any(42)},
        {"text", Any()},
        {"color", Any(std::string("red"))},
        {"enabled", Any(1)},
    };
    for (const Case& c : cases) {
        // The exception passes through the helper to this check, and the loop goes on with the
        // next case.
        EXPECT_THROW(Write(text, c.member, c.value), Engine::ReflectionError) << c.member;
    }
    EXPECT_EQ(text->text(), "kept");
    EXPECT_EQ(text->color(), Engine::Color::white());
    EXPECT_TRUE(text->enabled());
}

TEST_F(WidgetMembersTest, DisablingThroughTheMemberStopsTheBehaviour) {
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    // Needed first: if the widget were inactive to begin with, the check after disabling would
    // prove nothing.
    ASSERT_TRUE(text->isActiveAndEnabled());
    Write(text, "enabled", Any(false));
    EXPECT_FALSE(text->isActiveAndEnabled());
    // Enabling again shows that the write switches the behaviour in both directions.
    Write(text, "enabled", Any(true));
    EXPECT_TRUE(text->isActiveAndEnabled());
}

TEST_F(WidgetMembersTest, ClonesCarryTheWidgetValues) {
    auto* image = MakeObjectWith<Engine::UI::Image>("Icon");
    image->SetSprite("Icons/Gem");
    image->SetColor(Engine::Color::blue());
    // Both widgets share one object, so a single clone has to carry the values of two components.
    auto* text = image->sceneObject()->AddComponent<Engine::UI::Text>();
    text->SetText("x10");

    auto* copy = Engine::Object::Instantiate(*image->sceneObject());
    auto* copiedImage = copy->GetComponent<Engine::UI::Image>();
    auto* copiedText = copy->GetComponent<Engine::UI::Text>();
    // Fatal, because the checks below dereference both pointers.
    ASSERT_NE(copiedImage, nullptr);
    ASSERT_NE(copiedText, nullptr);
    EXPECT_EQ(copiedImage->sprite(), "Icons/Gem");
    EXPECT_EQ(copiedImage->color(), Engine::Color::blue());
    EXPECT_EQ(copiedText->text(), "x10");
}

}  // namespace
