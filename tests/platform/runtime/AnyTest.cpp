/*
 * Pins down what an Any promises: it remembers the exact C++ type of its value, compares by type
 * and value, turns values into text and owns one copy, either inside itself or on the heap. The
 * sample types each add one property, such as a missing ==, a large size or a copy that throws.
 * Table-driven tests cover identity, equality, numbers and text. The storage tests run their steps
 * over the list from Storages(), with Counted::live showing whether every value made was also
 * destroyed. That counter and Fragile::armed are static, so each test has to leave them at zero
 * and false.
 */
#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace AnySample {

// Colour::Red and Shape::Circle both have the value 1, so they differ only by type and show that
// an Any does not compare enums by number.
enum class Colour { Red = 1, Green = 2 };
enum class Shape { Circle = 1, Square = 2 };

// Has both == and ToString, the two optional operations an Any picks up from the type it holds.
struct Money {
    long long cents = 0;
    bool operator==(const Money&) const = default;
    std::string ToString() const { return std::to_string(cents) + " cents"; }
};

// Has neither == nor ToString, so an Any has to fall back to identity for comparison and to the
// type name for text.
struct Opaque {
    int value = 0;
};

// A number type of our own that opts into the numeric check.
struct Fixed {
    long long units = 0;
    bool operator==(const Fixed&) const = default;
};

// Counts its live instances, so that a copy, move or reset that loses or doubles one shows.
// Small enough to live inside an Any, or (Big) too large for it; Awkward moves may throw, so it is
// kept on the heap although it is small.
struct Counted {
    // Raised by every constructor and lowered by the destructor. A moved-from object still counts
    // until it is destroyed, so the total is back at zero only when each object met its destructor
    // exactly once.
    static inline int live = 0;
    std::string text;
    explicit Counted(std::string t) : text(std::move(t)) { ++live; }
    Counted(const Counted& other) : text(other.text) { ++live; }
    // Must stay noexcept: that promise, along with the small size, is what lets an Any keep a
    // Counted inside itself.
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++live; }
    // Assignment creates no object, so the default is right and leaves the count alone.
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& other) const { return text == other.text; }
};

// Its move is implicitly noexcept like that of its base, so size is the only reason it goes to the
// heap.
struct BigCounted : Counted {
    using Counted::Counted;
    // Adds eight long longs, at least 64 bytes, to push the type over the space inside an Any.
    std::array<long long, 8> padding{};
    bool operator==(const BigCounted& other) const { return text == other.text; }
};

struct Awkward : Counted {
    using Counted::Counted;
    // Has to be spelled out, because declaring a move constructor would otherwise delete the copy
    // constructor, and an Any needs to copy its value.
    Awkward(const Awkward&) = default;
    // The noexcept(false) alone decides the storage; nothing is thrown. The text is copied, so the
    // source keeps its own, and the base constructor counts the new object.
    Awkward(Awkward&& other) noexcept(false) : Counted(other.text) {}
    bool operator==(const Awkward& other) const { return text == other.text; }
};

// Copying throws once armed.
struct Fragile {
    // Shared by all instances, so a test that sets it must clear it before any Fragile is copied
    // again.
    static inline bool armed = false;
    int value = 0;
    explicit Fragile(int v) : value(v) {}
    Fragile(const Fragile& other) : value(other.value) {
        if (armed) throw std::runtime_error("copy refused");
    }
    // Moving never throws, so a Fragile can be put into an Any even while copies are refused.
    Fragile(Fragile&&) noexcept = default;
    bool operator==(const Fragile&) const = default;
};

// The larger counterpart of Opaque, so that identity comparison is also tried on a value of 16
// ints.
struct BigOpaque {
    std::array<int, 16> values{};
};

}  // namespace AnySample

// The specialisation has to come before the first use of the trait for Fixed, so it stands ahead
// of the tests that build an Any from one.
template <>
struct Engine::IsNumericValue<AnySample::Fixed> : std::true_type {};

namespace {

using Engine::Any;
using namespace AnySample;

// Hides the probed type behind plain functions, so that probes for different types fit in one
// vector and can be looped over.
struct Probe {
    const char* name;
    std::function<bool(const Any&)> is;
    std::function<bool(const Any&)> tryGetSucceeds;
};

template <class T>
Probe ProbeFor(const char* name) {
    // T is fixed inside the two lambdas. They capture nothing, so a probe can outlive this call.
    return {name, [](const Any& a) { return a.Is<T>(); }, [](const Any& a) { return a.TryGet<T>() != nullptr; }};
}

TEST(AnyTypeIdentity, EachValueIsExactlyItsOwnType) {
    // values[i] must be recognised by probes[i] and by no other probe.
    const std::vector<Any> values = {
        Any(std::int8_t{1}),  Any(std::uint8_t{1}), Any(short{1}),     Any(std::uint16_t{1}),
        Any(1),               Any(1u),              Any(1L),           Any(1UL),
        Any(1LL),             Any(1.0f),            Any(1.0),          Any(true),
        Any(std::string("1")), Any(Colour::Red),    Any(Shape::Circle), Any(Money{1}),
    };
    // Must list the types in the same order as values, since the loops below expect a match
    // exactly where both indices are equal.
    const std::vector<Probe> probes = {
        ProbeFor<std::int8_t>("int8"),  ProbeFor<std::uint8_t>("uint8"),   ProbeFor<short>("short"),
        ProbeFor<std::uint16_t>("uint16"), ProbeFor<int>("int"),           ProbeFor<unsigned>("unsigned"),
        ProbeFor<long>("long"),         ProbeFor<unsigned long>("ulong"),  ProbeFor<long long>("long long"),
        ProbeFor<float>("float"),       ProbeFor<double>("double"),        ProbeFor<bool>("bool"),
        ProbeFor<std::string>("string"), ProbeFor<Colour>("Colour"),       ProbeFor<Shape>("Shape"),
        ProbeFor<Money>("Money"),
    };
    ASSERT_EQ(values.size(), probes.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < probes.size(); ++j) {
            // All 16 values meet all 16 probes. Types that may have the same width, such as long
            // and long long, must still be told apart.
            EXPECT_EQ(probes[j].is(values[i]), i == j) << probes[i].name << " probed as " << probes[j].name;
            EXPECT_EQ(probes[j].tryGetSucceeds(values[i]), i == j) << probes[i].name << " as " << probes[j].name;
        }
        EXPECT_TRUE(values[i].HasValue());
    }
    for (const auto& probe : probes) EXPECT_FALSE(probe.is(Any())) << probe.name;
}

TEST(AnyTypeIdentity, TypeReportsTheHeldTypeAndVoidWhenEmpty) {
    EXPECT_EQ(Any(2.5f).Type(), std::type_index(typeid(float)));
    EXPECT_EQ(Any(Colour::Green).Type(), std::type_index(typeid(Colour)));
    EXPECT_EQ(Any().Type(), std::type_index(typeid(void)));
    EXPECT_FALSE(Any().HasValue());
    // Namespaces are joined with a dot here instead of the C++ double colon.
    EXPECT_EQ(Any(Money{}).TypeName(), "AnySample.Money");
}

TEST(AnyTypeIdentity, TextArgumentsAreStoredAsStrings) {
    const char* pointer = "pointer";
    std::string_view view = "view";
    // Each form is copied into an owned std::string, so the Any does not depend on the lifetime of
    // the literal, pointer or view.
    for (const Any& a : {Any("literal"), Any(pointer), Any(view), Any(std::string("owned"))}) {
        EXPECT_TRUE(a.Is<std::string>());
        EXPECT_FALSE(a.Is<const char*>());
    }
    EXPECT_EQ(Any(view).Get<std::string>(), "view");

    // A null pointer gives an empty Any and not an empty string. Code that passes a char pointer
    // should therefore check HasValue() before asking for the string.
    const char* none = nullptr;
    EXPECT_FALSE(Any(none).HasValue());
    EXPECT_FALSE(Any(nullptr).HasValue());
}

TEST(AnyAccess, GetOnMismatchThrowsNamingBothTypes) {
    const Any number(7);
    try {
        (void)number.Get<long>();
        FAIL() << "Get<long> on an int must throw";
    } catch (const Engine::BadAnyCast& error) {
        EXPECT_STREQ(error.what(), "Any holds int, not long");
    }
    try {
        (void)Any().Get<std::string>();
        // FAIL() records the failure and returns from the test, so a missing exception cannot go
        // by unnoticed.
        FAIL() << "Get on an empty Any must throw";
    } catch (const std::bad_cast& error) {
        EXPECT_STREQ(error.what(), "Any holds no value, not std.string");
    }
    EXPECT_EQ(number.Get<int>(), 7);
}

TEST(AnyAccess, CopiesAreIndependentAndResetEmpties) {
    Any original(std::string("first"));
    Any copy = original;
    *copy.TryGet<std::string>() = "changed";
    EXPECT_EQ(original.Get<std::string>(), "first");
    EXPECT_EQ(copy.Get<std::string>(), "changed");

    copy = original;
    EXPECT_EQ(copy.Get<std::string>(), "first");
    // The string is replaced by a Money in the same Any, so the held type may change over its
    // life.
    copy.Emplace<Money>(Money{5});
    EXPECT_EQ(copy.Get<Money>().cents, 5);
    copy.Reset();
    EXPECT_FALSE(copy.HasValue());
    EXPECT_TRUE(original.HasValue());
}

TEST(AnyEquality, SameTypeAndEqualValueOnly) {
    struct Case {
        const char* what;
        Any a;
        Any b;
        bool equal;
    };
    // NaN is unequal to itself under the double's own ==, and an Any passes that result on instead
    // of comparing bytes.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"equal ints", Any(1), Any(1), true},
        {"different ints", Any(1), Any(2), false},
        {"int and long with the same number", Any(1), Any(1L), false},
        {"float and double with the same number", Any(1.0f), Any(1.0), false},
        {"equal strings", Any("a"), Any(std::string("a")), true},
        {"enums of different types with the same number", Any(Colour::Red), Any(Shape::Circle), false},
        {"equal enums", Any(Colour::Green), Any(Colour::Green), true},
        {"both empty", Any(), Any(), true},
        {"empty and zero", Any(), Any(0), false},
        {"NaN", Any(nan), Any(nan), false},
        {"values with ==", Any(Money{3}), Any(Money{3}), true},
        {"copies of a value without ==", Any(Opaque{1}), Any(Opaque{1}), false},
        {"equal lists", Any(std::vector<Money>{{1}, {2}}), Any(std::vector<Money>{{1}, {2}}), true},
        {"different lists", Any(std::vector<Money>{{1}}), Any(std::vector<Money>{{2}}), false},
        {"lists of values without ==", Any(std::vector<Opaque>{{1}}), Any(std::vector<Opaque>{{1}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // The comparison is tried from both sides, since a type check made on one operand only
        // could give different answers.
        EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (reversed)";
    }
    const Any opaque(Opaque{1});
    // Without an == the answer depends on whether both sides are the same Any. Even a fresh copy
    // with the same content counts as different.
    EXPECT_TRUE(opaque == opaque);
    const Any copy = opaque;
    EXPECT_FALSE(copy == opaque);
}

TEST(AnyNumeric, IntegersAndFloatingPointAreNumericOthersAreNot) {
    struct Case {
        const char* what;
        Any value;
        bool numeric;
    };
    // bool and char are arithmetic types in C++ but do not count as numbers here, while int8 does,
    // being a type distinct from char. Fixed counts through its trait specialisation.
    const std::vector<Case> cases = {
        {"int8", Any(std::int8_t{1}), true},       {"uint8", Any(std::uint8_t{1}), true},
        {"int16", Any(std::int16_t{1}), true},     {"uint16", Any(std::uint16_t{1}), true},
        {"int32", Any(1), true},                   {"uint32", Any(1u), true},
        {"int64", Any(std::int64_t{1}), true},     {"uint64", Any(std::uint64_t{1}), true},
        {"float", Any(1.0f), true},                {"double", Any(1.0), true},
        {"decimal", Any(Engine::Decimal(1)), true}, {"own number type", Any(Fixed{1}), true},
        {"bool", Any(true), false},
        {"char", Any('1'), false},                 {"string", Any("1"), false},
        {"enum", Any(Colour::Red), false},         {"struct", Any(Money{1}), false},
        {"empty", Any(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.IsNumericType(), c.numeric) << c.what;
    EXPECT_TRUE(Any(Colour::Red).IsEnum());
    EXPECT_FALSE(Any(1).IsEnum());
}

TEST(AnyText, ToStringByKindOfValue) {
    // Names are registered for Colour but not for Shape, so the table can cover both: Green prints
    // by name, Shape::Square as its number 2. A Colour of 9 has no registered name and also prints
    // as a number.
    Engine::Enums::Register<Colour>({{"Red", Colour::Red}, {"Green", Colour::Green}});
    struct Case {
        const char* what;
        Any value;
        std::string text;
    };
    // Floating-point values print with as few digits as still read back to the same value in their
    // own type, which is why a third takes 16 digits as a double and 8 as a float. Very large and
    // very small values switch to an exponent, as 1e15 and 0.000015 do.
    const std::vector<Case> cases = {
        {"empty", Any(), ""},
        {"true", Any(true), "True"},
        {"false", Any(false), "False"},
        {"negative int", Any(-5), "-5"},
        {"int8 is a number, not a character", Any(std::int8_t{65}), "65"},
        {"largest uint64", Any(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {"char", Any('x'), "x"},
        {"string", Any("text"), "text"},
        {"double tenth", Any(0.1), "0.1"},
        {"double third reads back exactly", Any(1.0 / 3.0), "0.3333333333333333"},
        {"large double", Any(1e15), "1E+15"},
        {"small double", Any(0.000015), "1.5E-05"},
        {"whole double", Any(42.0), "42"},
        {"float tenth", Any(0.1f), "0.1"},
        {"float third in float digits", Any(1.0f / 3.0f), "0.33333334"},
        {"NaN", Any(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"infinity", Any(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {"registered enum", Any(Colour::Green), "Green"},
        {"enum value without a name", Any(static_cast<Colour>(9)), "9"},
        {"unregistered enum", Any(Shape::Square), "2"},
        {"own ToString", Any(Money{12}), "12 cents"},
        {"no text form", Any(Opaque{}), "AnySample.Opaque"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.what;
}

TEST(AnyText, NumbersReadAsTheFormatterWritesThem) {
    // The values sit where two number writers could easily differ: a sum with a rounding error,
    // negative zero, large and tiny magnitudes. Only agreement with Format is checked, so both
    // have to change together.
    const double doubles[] = {0.1 + 0.2, -0.0, 123456789012345680.0, 1e-7, 2.5};
    for (double d : doubles) EXPECT_EQ(Any(d).ToString(), Engine::Format("{0}", d)) << d;
    const float floats[] = {0.3f, 16777216.0f, -1.25e-6f};
    for (float f : floats) EXPECT_EQ(Any(f).ToString(), Engine::Format("{0}", f)) << f;
}

// The ways a value can be held: as bytes inside the Any, as an object with a destructor inside
// it, and on the heap (too large, or a move that may throw). Every test below runs on each.
struct Storage {
    const char* what;
    // The expected place of the value, compared with its real address in the first storage test.
    bool inlined;
    // Builds an Any from a text. The int entry keeps just the length, so "abc" is stored as 3 and
    // read() gives "3"; tests therefore compare with what read() returned earlier and not with the
    // text they passed in.
    std::function<Any(const std::string&)> make;
    std::function<std::string(const Any&)> read;
};

std::vector<Storage> Storages() {
    return {
        {"int inside", true, [](const std::string& t) { return Any(static_cast<int>(t.size())); },
         [](const Any& a) { return std::to_string(a.Get<int>()); }},
        {"string inside", true, [](const std::string& t) { return Any(t); },
         [](const Any& a) { return a.Get<std::string>(); }},
        {"counted inside", true, [](const std::string& t) { return Any(Counted(t)); },
         [](const Any& a) { return a.Get<Counted>().text; }},
        {"too large, on the heap", false, [](const std::string& t) { return Any(BigCounted(t)); },
         [](const Any& a) { return a.Get<BigCounted>().text; }},
        {"throwing move, on the heap", false, [](const std::string& t) { return Any(Awkward(t)); },
         [](const Any& a) { return a.Get<Awkward>().text; }},
    };
}

TEST(AnyStorage, SmallNothrowMovableValuesLiveInsideLargerOnesOnTheHeap) {
    // StoredInline is the decision by type. The loop below then checks real objects, so the
    // constant and the actual placement cannot drift apart.
    EXPECT_TRUE(Any::StoredInline<std::string>);
    EXPECT_TRUE(Any::StoredInline<void*>);
    EXPECT_TRUE(Any::StoredInline<double>);
    EXPECT_TRUE(Any::StoredInline<Engine::Decimal>);
    EXPECT_TRUE(Any::StoredInline<std::vector<Any>>);
    EXPECT_FALSE(Any::StoredInline<BigCounted>);
    EXPECT_FALSE(Any::StoredInline<Awkward>);
    for (const Storage& storage : Storages()) {
        const Any a = storage.make("value");
        const auto* address = static_cast<const unsigned char*>(a.RawPointer());
        const auto* self = reinterpret_cast<const unsigned char*>(&a);
        // A value held inside has its address within the bytes of the Any object itself; one on
        // the heap lies outside that range.
        EXPECT_EQ(address >= self && address < self + sizeof(Any), storage.inlined) << storage.what;
    }
}

TEST(AnyStorage, CopiesMovesAndAssignmentsKeepValuesApart) {
    for (const Storage& storage : Storages()) {
        SCOPED_TRACE(storage.what);
        Any original = storage.make("abc");
        const std::string text = storage.read(original);

        Any copy(original);
        EXPECT_EQ(storage.read(copy), text);
        EXPECT_TRUE(copy == original);
        // Different addresses rule out two Anys sharing one heap object, which equal contents
        // alone would not show.
        EXPECT_NE(copy.RawPointer(), original.RawPointer());

        Any moved(std::move(copy));
        EXPECT_EQ(storage.read(moved), text);
        // A moved-from Any is guaranteed to be empty, even for an int, where the move could have
        // left the old number behind.
        EXPECT_FALSE(copy.HasValue());  // NOLINT(bugprone-use-after-move): moved-from is empty
        EXPECT_EQ(copy.Type(), std::type_index(typeid(void)));

        Any assigned = storage.make("other value");
        assigned = original;
        EXPECT_EQ(storage.read(assigned), text);
        Any target = storage.make("x");
        target = std::move(assigned);
        EXPECT_EQ(storage.read(target), text);
        EXPECT_FALSE(assigned.HasValue());  // NOLINT(bugprone-use-after-move)

        Any& alias = target;
        // An assignment that destroyed the old value before reading the new one would lose it
        // here, as both are the same object.
        target = alias;
        EXPECT_EQ(storage.read(target), text) << "self-assignment";
        // Self-move must keep the value too, although a move normally empties its source.
        target = std::move(alias);
        EXPECT_EQ(storage.read(target), text) << "self-move";
        EXPECT_EQ(storage.read(original), text);
    }
}

TEST(AnyStorage, AssigningAcrossStoragesReplacesTheValue) {
    const std::vector<Storage> storages = Storages();
    for (const Storage& from : storages) {
        // Every kind is assigned over every kind, 25 pairs in all. The old value has to be
        // destroyed by the rules of its own storage and the new one built by those of the source,
        // for instance a heap object replaced by an inline int.
        for (const Storage& to : storages) {
            SCOPED_TRACE(std::string(from.what) + " into " + to.what);
            const Any source = from.make("source");
            Any copied = to.make("target");
            copied = source;
            EXPECT_EQ(from.read(copied), from.read(source));
            EXPECT_EQ(copied.Type(), source.Type());
            EXPECT_TRUE(copied == source);

            Any moved = to.make("target");
            Any temporary = source;
            moved = std::move(temporary);
            EXPECT_EQ(from.read(moved), from.read(source));
            EXPECT_FALSE(temporary.HasValue());  // NOLINT(bugprone-use-after-move)
        }
    }
    // All Anys above are gone by now, since the storages hold only functions. The counter is not
    // reset at the start, so this also relies on earlier tests having cleaned up.
    EXPECT_EQ(Counted::live, 0);
}

TEST(AnyStorage, EveryValueMadeIsDestroyedOnce) {
    Counted::live = 0;
    {
        std::vector<Any> values;
        for (int round = 0; round < 3; ++round) {
            for (const Storage& storage : Storages()) values.push_back(storage.make("item " + std::to_string(round)));
        }
        std::vector<Any> copies = values;  // the vector grows and moves its elements along the way
        // Three rounds of five kinds give 15 elements. Neighbours are swapped in pairs, which
        // exchanges values held in different ways, and the last one stays where it is.
        for (std::size_t i = 0; i + 1 < copies.size(); i += 2) std::swap(copies[i], copies[i + 1]);
        // After the swaps the first four copies hold a string, an int, a BigCounted and a Counted.
        // These four lines thus replace or drop both inline and heap values.
        copies[0].Emplace<Counted>("emplaced");
        copies[1].Emplace<BigCounted>("emplaced");
        copies[2].Reset();
        copies[3] = Any(7);
        // Makes sure the zero below means something. At this point 18 counted values should be
        // held: nine in each vector, as the two emplaced ones make up for the two dropped.
        EXPECT_GT(Counted::live, 0);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(AnyStorage, ValuesWithoutEqualityAreEqualOnlyToTheirOwnAny) {
    const std::vector<Any> values = {Any(Opaque{1}), Any(BigOpaque{})};
    for (const Any& value : values) {
        SCOPED_TRACE(value.TypeName());
        EXPECT_TRUE(value == value);
        const Any copy = value;
        EXPECT_FALSE(copy == value);
        Any source = value;
        const Any moved = std::move(source);
        // After a move the new Any is equal to itself but not to the one it was first copied from,
        // so identity belongs to the Any that holds the value now.
        EXPECT_TRUE(moved == moved);
        EXPECT_FALSE(moved == value);
    }
    EXPECT_FALSE(Any(Opaque{1}) == Any(BigOpaque{}));
    // BigCounted derives from Counted, but an Any compares exact types and does not look at base
    // classes.
    EXPECT_FALSE(Any(BigCounted("a")) == Any(Counted("a"))) << "the same text in different types";
}

TEST(AnyStorage, AThrowingCopyOrEmplaceLeavesTheTargetAsItWas) {
    for (const Storage& storage : Storages()) {
        SCOPED_TRACE(storage.what);
        // Built while copies still work; afterwards it is the source for both failing attempts.
        const Any fragile(Fragile(3));
        Any target = storage.make("kept");
        const std::string before = storage.read(target);
        Fragile::armed = true;
        // The copy has to be finished before the old value is given up. Destroying the target's
        // value first would leave nothing to go back to when the copy throws.
        EXPECT_THROW(target = fragile, std::runtime_error);
        // Get returns a reference, so the refused copy happens inside Emplace, which must also
        // keep the old value until the new one exists.
        EXPECT_THROW(target.Emplace<Fragile>(fragile.Get<Fragile>()), std::runtime_error);
        // Disarmed before the assignment below, which repeats the failed one and shows that the
        // target is still usable.
        Fragile::armed = false;
        EXPECT_EQ(storage.read(target), before);
        target = fragile;
        EXPECT_EQ(target.Get<Fragile>().value, 3);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(AnyStorage, EmplaceReturnsTheHeldValue) {
    Any a;
    // The reference points at the held value itself, so changes through it show up in later Get
    // calls. It is valid only until the value is replaced, and the next Emplace ends it.
    std::string& inside = a.Emplace<std::string>("abc");
    inside += "d";
    EXPECT_EQ(a.Get<std::string>(), "abcd");
    BigCounted& big = a.Emplace<BigCounted>("big");
    big.text = "changed";
    EXPECT_EQ(a.Get<BigCounted>().text, "changed");
    // RawPointer and Get lead to the same object, here one on the heap.
    EXPECT_EQ(a.RawPointer(), static_cast<const void*>(&a.Get<BigCounted>()));
    a.Reset();
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
