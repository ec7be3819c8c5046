/*
 * Tests how selectors turn an identifier string into a reflected property or field and read its
 * value from a container object. Manager and ManagerBase supply the members, and the two
 * TEST_REFLECT blocks register them with names, access levels and marks, so the results depend on
 * that registration and not on the C++ access of the members. BoostSelector and ClipSelector pair
 * an identifier with a Manager pointer and read through ReadFrom. The last tests go round the
 * selectors and check the listing helpers on the same registered data. Order matters in most
 * expectations: a class's own members come before inherited ones, in the order they were
 * registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/reflection/FieldSelector.h"
#include "foundation/reflection/NamedAttribute.h"
#include "foundation/reflection/Property.h"
#include "foundation/reflection/PropertySelector.h"
#include "foundation/reflection/ReflectionUtils.h"
#include "foundation/reflection/TolvaneReflectionUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReflectAtLoad.h"

namespace SelectorTest {

struct Boost {
    std::string id;
};

// A mark of its own kind still counts as the identifier mark.
struct SpecialIdentifier : Vesk::PropertyIdentifierAttribute {
    SpecialIdentifier() = default;
};

class ManagerBase {
public:
    virtual ~ManagerBase() = default;
    // The getters are const yet hand out non-const pointers, which is why the Boost members below
    // are mutable.
    Boost* Inherited() const { return &inherited; }
    Boost* Hidden() const { return &hidden; }

    mutable Boost inherited{"inherited"};
    mutable Boost hidden{"hidden"};
};

class Manager : public ManagerBase {
public:
    Boost* VideoGold() const { return &videoGold; }
    Boost* CostReducer() const { return &costReducer; }
    Boost* FirstTwin() const { return &firstTwin; }
    Boost* SecondTwin() const { return &secondTwin; }
    Boost* Unmarked() const { return &unmarked; }
    Boost* Special() const { return &special; }
    int Count() const { return 3; }
    // Marked at registration like the instance fields, but static, so it shows that a field
    // selector refuses a static even when it carries the mark.
    static inline Boost* sharedClip = nullptr;

    mutable Boost videoGold{"videoGold"}, costReducer{"costReducer"}, firstTwin{"first"}, secondTwin{"second"},
        unmarked{"unmarked"}, special{"special"};

    // These pointers refer to Boost objects inside the same Manager. A copied Manager would still
    // point into the original, so the tests compare addresses on the one instance they create.
    Boost* background = &videoGold;
    Boost* button = &costReducer;
    int volume = 4;
};

// Value() hands the stored manager to ReadFrom, which resolves the property and reads it. The
// manager may be null: the property can still be resolved, and the read then gives null.
class BoostSelector : public Vesk::PropertySelector<Manager, Boost*> {
public:
    explicit BoostSelector(std::string id, const Manager* m = nullptr) : PropertySelector(std::move(id)), manager(m) {}
    Boost* Value() const override { return ReadFrom(manager); }
    const Manager* manager;
};

class ClipSelector : public FieldSelector<Manager, Boost*> {
public:
    explicit ClipSelector(std::string id, const Manager* m) : FieldSelector(std::move(id)), manager(m) {}
    Boost* Value() const override { return ReadFrom(manager); }
    const Manager* manager;
};

}  // namespace SelectorTest

using namespace SelectorTest;

TEST_REFLECT(SelectorTest::ManagerBase) {
    ENGINE_PROPERTY(Inherited).Mark(Vesk::PropertyIdentifierAttribute{});
    // The getter is public in C++; Private() here is what makes the reflection treat it as
    // private. Manager therefore does not see it, although it carries the mark.
    ENGINE_PROPERTY(Hidden).Private().Mark(Vesk::PropertyIdentifierAttribute{});
}

TEST_REFLECT(SelectorTest::Manager) {
    reflect.Base<ManagerBase>();
    ENGINE_PROPERTY(VideoGold).Mark(Vesk::PropertyIdentifierAttribute{});
    // A name in the mark replaces the property's own name as identifier: "Discount" selects this
    // property and "CostReducer" does not.
    ENGINE_PROPERTY(CostReducer).Mark(Vesk::PropertyIdentifierAttribute{"Discount"});
    ENGINE_PROPERTY(FirstTwin).Mark(Vesk::PropertyIdentifierAttribute{"Twin"});
    ENGINE_PROPERTY(SecondTwin).Mark(Vesk::PropertyIdentifierAttribute{"Twin"});
    // Carries a mark of a different kind, so selectors pass it over, while a lookup by
    // NamedAttribute finds it.
    ENGINE_PROPERTY(Unmarked).Mark(CFKeyAttribute{"rewarded_offline"});
    ENGINE_PROPERTY(Special).Protected().Mark(SpecialIdentifier{});
    // Marked but of type int, so it resolves by identifier while a Boost* selector cannot read it.
    ENGINE_PROPERTY(Count).Mark(Vesk::PropertyIdentifierAttribute{});
    ENGINE_FIELD(background).Mark(FieldIdentifierAttribute{});
    ENGINE_FIELD(button).Mark(FieldIdentifierAttribute{"click"});
    ENGINE_FIELD(volume);
    ENGINE_FIELD(sharedClip).Mark(FieldIdentifierAttribute{});
}

namespace {

using Engine::LogLevel;
using TestSupport::LogCapture;

TEST(PropertySelector, ResolvesMarkedPropertiesByIdentifier) {
    struct Case {
        const char* name;
        const char* expectedId;  // null: nothing selected
    };
    const std::vector<Case> cases = {
        {"VideoGold", "videoGold"},
        {"Discount", "costReducer"},    // the mark's name
        {"CostReducer", nullptr},       // own name no longer selects it
        {"Twin", "first"},              // first in member order wins
        {"Special", "special"},         // a subclass of the mark counts
        {"Inherited", "inherited"},     // marked in a base class
        {"Hidden", nullptr},            // private in the base: not a member of Manager
        {"Unmarked", nullptr},          // carries another mark only
        {"", nullptr},
        {"videogold", nullptr},         // ordinal comparison
    };
    Manager manager;
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the errors of one failed lookup out of the count of
        // the next.
        LogCapture capture;
        BoostSelector selector(c.name, &manager);
        Boost* value = selector.Value();
        if (c.expectedId) {
            ASSERT_NE(value, nullptr) << c.name;
            EXPECT_EQ(value->id, c.expectedId) << c.name;
            EXPECT_TRUE(capture.Entries().empty()) << c.name;
        } else {
            EXPECT_EQ(value, nullptr) << c.name;
            EXPECT_EQ(selector.Property(), nullptr) << c.name;
            auto errors = capture.Messages(LogLevel::Error);
            // One error comes from Value() and one from Property(). A failed lookup is not cached,
            // unlike a successful one.
            ASSERT_EQ(errors.size(), 2u) << c.name;  // each read searches and logs again
            EXPECT_EQ(errors[0], std::string("Property ") + c.name + " not found in SelectorTest.Manager");
        }
    }
}

TEST(PropertySelector, CachesTheResolvedMemberAndReadsNoneWithoutAContainer) {
    Manager manager;
    BoostSelector selector("VideoGold");
    const Engine::MemberInfo* first = selector.Property();
    ASSERT_NE(first, nullptr);
    selector.name = "Discount";  // the cache is kept for the selector's lifetime
    EXPECT_EQ(selector.Property(), first);
    // The member is already resolved here, but there is no manager to read from. Once one is
    // assigned, the same cached member is read, which is still VideoGold although the name now
    // says "Discount".
    EXPECT_EQ(selector.Value(), nullptr);
    selector.manager = &manager;
    EXPECT_EQ(selector.Value(), &manager.videoGold);
}

TEST(PropertySelector, AMemberOfAnotherValueTypeReadsAsNone) {
    LogCapture capture;
    Manager manager;
    BoostSelector selector("Count", &manager);  // marked, but an int
    ASSERT_NE(selector.Property(), nullptr);
    EXPECT_EQ(selector.Value(), nullptr);
}

TEST(PropertySelector, IdentifiersListEveryMarkedInstanceProperty) {
    // Identifiers are not filtered by value type, so Count is listed, and the shared "Twin"
    // appears twice. Hidden and Unmarked are missing, and Inherited comes last because it belongs
    // to the base.
    EXPECT_EQ(BoostSelector::Identifiers(),
              (std::vector<std::string>{"VideoGold", "Discount", "Twin", "Twin", "Special", "Count", "Inherited"}));
}

TEST(FieldSelector, ResolvesMarkedFieldsWithTheSameErrorText) {
    Manager manager;
    LogCapture capture;
    EXPECT_EQ(ClipSelector("background", &manager).Value(), &manager.videoGold);
    EXPECT_EQ(ClipSelector("click", &manager).Value(), &manager.costReducer);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(ClipSelector("button", &manager).Value(), nullptr);
    EXPECT_EQ(ClipSelector("volume", &manager).Value(), nullptr);
    EXPECT_EQ(ClipSelector("sharedClip", &manager).Value(), nullptr);  // static: not an instance field
    // The text says "Property" for fields too. The two successful reads before it logged nothing,
    // so these three messages are the complete error list, in call order.
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              (std::vector<std::string>{"Property button not found in SelectorTest.Manager",
                                        "Property volume not found in SelectorTest.Manager",
                                        "Property sharedClip not found in SelectorTest.Manager"}));
    EXPECT_EQ(ClipSelector::Identifiers(), (std::vector<std::string>{"background", "click"}));
}

TEST(PropertySelector, AnUnregisteredContainerSelectsNothing) {
    // Loose has no TEST_REFLECT block, so there is no class information to search. The read falls
    // back to 0 for an int and logs one error, while Identifiers() is empty and adds none.
    struct Loose {};
    struct LooseSelector : Vesk::PropertySelector<Loose, int> {
        LooseSelector() : PropertySelector("Any") {}
        int Value() const override { return ReadFrom(nullptr); }
    };
    LogCapture capture;
    EXPECT_EQ(LooseSelector().Value(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(LooseSelector::Identifiers().empty());
}

TEST(VeskProperty, ListsPropertiesWhoseTypeFits) {
    struct Holder : Vesk::Property<Manager, Boost*> {
        Boost* Value() const override { return nullptr; }
    };
    // This listing goes by type and ignores marks: Unmarked is in, the int Count is out, and
    // CostReducer appears under its own name instead of "Discount".
    EXPECT_EQ(Holder::Properties(), (std::vector<std::string>{"VideoGold", "CostReducer", "FirstTwin", "SecondTwin",
                                                              "Unmarked", "Special", "Inherited"}));
}

TEST(ReflectionUtils, AttributedMembersCarryTheirFirstMarkOfThatKind) {
    auto fields = ReflectionUtils::GetInstanceAttributedFields<FieldIdentifierAttribute>(typeid(Manager));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].first->Name(), "background");
    // A mark without a name leaves the optional empty; the fallback to the member's name, seen in
    // the selector tests, is not stored in the mark.
    EXPECT_FALSE(fields[0].second->name.has_value());
    EXPECT_EQ(fields[1].second->name, "click");

    // Asking for NamedAttribute finds the CFKeyAttribute on Unmarked, so a more specific mark
    // satisfies a query for the general kind. The identifier marks on the other properties do not
    // match.
    auto keyed = ReflectionUtils::GetInstanceAttributedProperties<NamedAttribute>(typeid(Manager));
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed[0].first->Name(), "Unmarked");
    EXPECT_EQ(keyed[0].second->name, "rewarded_offline");
}

}  // namespace
