/*
 * Checks generated identifiers, the accessors that read and write them on typed objects, and the
 * ordering of tagged entries. The accessors are called through a common base and take effect only
 * when the object has the type they were made for. The tagged entries compare by text or by enum
 * value, and the tests separate mismatches that count as equal from those that throw.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/TaggedObject.h"
#include "foundation/reflection/IdentityAttributes.h"
#include "platform/runtime/Guid.h"

namespace {

// Has the same id member as FaceObject, so only the object's type can decide whether an accessor
// applies.
struct HairObject : Engine::Object {
    HairObject() : Object("hair") {}
    std::string id;
};
struct FaceObject : Engine::Object {
    FaceObject() : Object("face") {}
    std::string id;
};

TEST(GUIDAttribute, GeneratesDistinctLowerCaseStandardTexts) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string text = Tolvane::GUIDAttribute::Generate();
        ASSERT_EQ(text.size(), 36u);
        // Groups of 8, 4, 4, 4 and 12 digits with four hyphens make 36 characters and put the
        // hyphens at these positions.
        for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(text[p], '-') << text;
        for (char c : text) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << text;
        EXPECT_TRUE(Engine::Guid::IsValid(text));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(GUIDImplementation, ActsOnlyOnObjectsOfItsTypeWithTheGivenAccessors) {
    Tolvane::GUIDImplementation<HairObject> hair([](HairObject& h) { return h.id; },
                                                 [](HairObject& h, const std::string& s) { h.id = s; });
    // A null setter makes the implementation read-only: Set is then ignored without an error.
    Tolvane::NameIDImplementation<HairObject> readOnly([](HairObject& h) { return h.id; }, nullptr);
    const Tolvane::GUIDImplementation<>& base = hair;

    HairObject h;
    FaceObject f;
    f.id = "face-id";
    base.Set(&h, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(base.Get(&h), "0f8fad5b-d9cb-469f-a165-70867728950e");
    // The object is of the wrong type, so the write is dropped and the read below gives no value.
    // A null object reads the same way.
    base.Set(&f, "other");
    EXPECT_EQ(f.id, "face-id");
    EXPECT_FALSE(base.Get(&f).has_value());
    EXPECT_FALSE(base.Get(nullptr).has_value());
    EXPECT_EQ(base.GetImplementerType(), std::type_index(typeid(HairObject)));

    readOnly.Set(&h, "ignored");
    EXPECT_EQ(readOnly.Get(&h), "0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST(TaggedObject, OrdersByTagAndTreatsOtherKindsAsEqual) {
    using Tolvane::TaggedObject;
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The exact results -1, 0 and 1 are expected, not just the sign. "apple" comes before "Banana"
    // although a capital B has the lower character code, so this is not a plain byte comparison.
    const std::vector<Case> cases = {
        {"apple", "banana", -1}, {"banana", "apple", 1}, {"same", "same", 0},
        {"apple", "Banana", -1},  // letters before case
        {"a", "A", -1},           // then lower case first
        {"ab", "a", 1},
    };
    for (const auto& c : cases) {
        TaggedObject<int> a(std::string(c.a), 1);
        TaggedObject<int> b(std::string(c.b), 2);
        EXPECT_EQ(a.CompareTo(&b), c.expected) << c.a << " vs " << c.b;
    }
    TaggedObject<int> tagged(std::string("zzz"), 1);
    // A missing tag is tolerated on one side only: as the argument it compares as equal, but as
    // the object doing the comparing it throws.
    TaggedObject<int> untaggedOther(std::nullopt, 2);
    Tolvane::EnumTaggedObject<> otherKind;
    EXPECT_EQ(tagged.CompareTo(&otherKind), 0);
    EXPECT_EQ(tagged.CompareTo(&untaggedOther), 0);
    EXPECT_EQ(tagged.CompareTo(nullptr), 0);
    EXPECT_THROW(untaggedOther.CompareTo(&tagged), std::logic_error);
}

enum class SkinColor { Light = 0, Tan = 1, Dark = 2 };
enum class AccessoryLocation { Head = 0, Neck = 1 };

TEST(EnumTaggedObject, ComparesTagsAndIgnoresForeignTagValues) {
    using Entry = Tolvane::EnumTaggedObject<SkinColor, std::string>;
    Entry light(SkinColor::Light, "pale.mat");
    Entry dark(SkinColor::Dark, "dark.mat");
    EXPECT_LT(light.CompareTo(&dark), 0);
    EXPECT_GT(dark.CompareTo(&light), 0);
    EXPECT_EQ(light.CompareTo(&light), 0);
    Tolvane::TaggedObject<int> text(std::string("a"), 1);
    EXPECT_EQ(dark.CompareTo(&text), 0);

    // Neck has the same number as Tan, and so does the plain 1. Both are ignored because the
    // value's type must be SkinColor itself, so the tag stays Dark.
    dark.SetTagValue(Engine::Any(AccessoryLocation::Neck));
    dark.SetTagValue(Engine::Any(1));
    EXPECT_EQ(dark.tag, SkinColor::Dark);
    dark.SetTagValue(Engine::Any(SkinColor::Tan));
    EXPECT_EQ(dark.tag, SkinColor::Tan);
    EXPECT_EQ(dark.tagValue().Get<SkinColor>(), SkinColor::Tan);

    Tolvane::EnumTaggedObject<AccessoryLocation, int> neck(AccessoryLocation::Neck, 3);
    // Two enum-tagged entries with different enums throw, whereas the text-tagged entry above only
    // compared as equal.
    EXPECT_THROW(light.CompareTo(&neck), std::invalid_argument);
}

}  // namespace
