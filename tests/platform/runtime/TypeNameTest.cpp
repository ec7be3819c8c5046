/*
 * Checks the text that C++ types are turned into: namespaces and enclosing types joined by dots,
 * template arguments in angle brackets, and a short form that cuts the qualifier off the outermost
 * name only. A table covers names taken from static types, one test compares them with names taken
 * from `typeid`, and one replaces a name by registration. The last test feeds plain strings to the
 * shortening step, so its parsing is checked apart from any real type.
 */
#include "platform/runtime/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vesk {
class World {};
namespace Inner {
struct Deep {};
}
}  // namespace Vesk

namespace Tolvane {
template <class T>
class SingletonMono {};
}  // namespace Tolvane

class Localizer {};

struct DataBinder {
    struct Member {};
};

namespace {
// The expected name is plain "LocalOnly": the unnamed namespace leaves no trace in the text.
struct LocalOnly {};
}  // namespace

// Kept out of the table because the override test ends with "Other" still registered for this
// type.
class RenamedInCode {};

namespace {

// The first two fields hold what the code under test returned, the last two what it should return.
struct NameCase {
    std::string full;
    std::string shortName;
    std::string expectedFull;
    std::string expectedShort;
};

std::vector<NameCase> NameCases() {
    using namespace Engine;
    // `std::string` must come out as "std.string" even when nested, not as the template it is an
    // alias of, while the default arguments of `std::map` stay visible. The last row shows that
    // const and the reference are dropped.
    return {
        {TypeName<Vesk::World>(), ShortTypeName<Vesk::World>(), "Vesk.World", "World"},
        {TypeName<Vesk::Inner::Deep>(), ShortTypeName<Vesk::Inner::Deep>(), "Vesk.Inner.Deep", "Deep"},
        {TypeName<Localizer>(), ShortTypeName<Localizer>(), "Localizer", "Localizer"},
        {TypeName<DataBinder::Member>(), ShortTypeName<DataBinder::Member>(), "DataBinder.Member", "Member"},
        {TypeName<LocalOnly>(), ShortTypeName<LocalOnly>(), "LocalOnly", "LocalOnly"},
        {TypeName<Tolvane::SingletonMono<Vesk::World>>(), ShortTypeName<Tolvane::SingletonMono<Vesk::World>>(),
         "Tolvane.SingletonMono<Vesk.World>", "SingletonMono<Vesk.World>"},
        {TypeName<Tolvane::SingletonMono<Tolvane::SingletonMono<Localizer>>>(),
         ShortTypeName<Tolvane::SingletonMono<Tolvane::SingletonMono<Localizer>>>(),
         "Tolvane.SingletonMono<Tolvane.SingletonMono<Localizer>>", "SingletonMono<Tolvane.SingletonMono<Localizer>>"},
        {TypeName<std::string>(), ShortTypeName<std::string>(), "std.string", "string"},
        {TypeName<std::map<int, std::string>>(), ShortTypeName<std::map<int, std::string>>(),
         "std.map<int, std.string, std.less<int>, std.allocator<std.pair<int const, std.string>>>",
         "map<int, std.string, std.less<int>, std.allocator<std.pair<int const, std.string>>>"},
        {TypeName<int>(), ShortTypeName<int>(), "int", "int"},
        {TypeName<unsigned long long>(), ShortTypeName<unsigned long long>(), "unsigned long long",
         "unsigned long long"},
        {TypeName<const Vesk::World&>(), ShortTypeName<const Vesk::World&>(), "Vesk.World", "World"},
    };
}

}  // namespace

TEST(TypeNames, FullAndShortNamesFollowTheDottedForm) {
    for (const auto& c : NameCases()) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.shortName, c.expectedShort);
    }
}

TEST(TypeNames, RuntimeTypeGivesTheSameNameAsTheStaticForm) {
    struct Base {
        // The virtual destructor makes Base polymorphic, so `typeid(asBase)` yields Derived;
        // without it the static type Base would be named.
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    Derived d;
    const Base& asBase = d;
    EXPECT_EQ(Engine::TypeNameOf(typeid(asBase)), Engine::TypeName<Derived>());
    EXPECT_EQ(Engine::TypeNameOf(typeid(Vesk::World)), "Vesk.World");
}

TEST(TypeNames, RegisteredOverrideWinsAndCanBeReplaced) {
    EXPECT_EQ(Engine::TypeName<RenamedInCode>(), "RenamedInCode");  // derived name is cached first
    Engine::RegisterTypeName(typeid(RenamedInCode), "Brisquel.Renamed");
    EXPECT_EQ(Engine::TypeName<RenamedInCode>(), "Brisquel.Renamed");
    // The short form is cut from the registered name, not from the C++ one.
    EXPECT_EQ(Engine::ShortTypeName<RenamedInCode>(), "Renamed");
    Engine::RegisterTypeName(typeid(RenamedInCode), "Other");
    EXPECT_EQ(Engine::TypeName<RenamedInCode>(), "Other");
}

TEST(TypeNames, ShortNameIgnoresDotsInsideArguments) {
    // Only a dot outside brackets separates: "A.B<C.D>" is cut after its first dot, and "A<B.C>.D"
    // after the dot that follows the closing bracket. Parentheses shield dots in the same way, so
    // the function pointer text stays whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A.B.C", "C"},
        {"A.B<C.D>", "B<C.D>"},
        {"A<B.C>.D", "D"},
        {"Plain", "Plain"},
        {"", ""},
        {"void (*)(Vesk.World)", "void (*)(Vesk.World)"},
    };
    for (const auto& [full, expected] : cases) EXPECT_EQ(Engine::ShortNameOf(full), expected) << full;
}
