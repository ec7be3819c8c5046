/*
 * Exercises a run-time type registry. TEST_REFLECT blocks describe the sample classes member by
 * member; the tests then look up a ClassInfo, pick a MemberInfo and read, write or invoke it with
 * values carried in Any. The registrations are shared by the tests, so a member added to a sample
 * changes the lists they compare. Misuse raises ReflectionError, while exceptions thrown by a
 * member pass through unchanged. The last part covers enums, whose names come from a describing
 * macro or from an explicit Register call.
 */
#include "platform/runtime/Reflection.h"

#include "platform/runtime/Format.h"
#include "tests/support/ReflectAtLoad.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Marker types as game code declares them.
namespace Markers {
// Carries no data: whether a member has it or not is all there is to ask.
struct Identifier {};
struct InjectParameter {
    std::string name;
};
struct ToolMethod {
    std::string label;
    int order = 0;
};
// Derives from Attribute so that a lookup by this type also finds markers of types derived from
// it.
struct NamedAttribute : Engine::Attribute {
    explicit NamedAttribute(std::string n) : name(std::move(n)) {}
    std::string name;
};
// Adds only a type of its own, which lets the tests tell a lookup by base from a lookup by exact
// type.
struct KeyAttribute : NamedAttribute {
    using NamedAttribute::NamedAttribute;
};
}  // namespace Markers

namespace Sample {

// Dog names this type in Implements, and the interface lookups go by that link.
class IGreeter {
public:
    // Create returns objects as unique_ptr to this interface, so they are deleted through it and
    // need a virtual destructor.
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Animal {
    // Opens the protected and private members to the registration block, which stands outside the
    // class and could not otherwise take the address of secret or legs.
    ENGINE_REFLECTION_FRIEND;

public:
    // Besides allowing deletion through an Animal pointer, a virtual function makes typeid report
    // the dynamic type of the object pointed to.
    virtual ~Animal() = default;
    std::string name = "animal";
    // Being static, it is listed for Animal only and does not show up among Dog's members.
    static inline int population = 0;
    std::string Sound() const { return "..."; }
    void Rename(const std::string& to) { name = to; }

protected:
    int legs = 4;

private:
    int secret = 42;
};

// The interface comes first so that the Animal part does not start at the object's address.
class Dog : public IGreeter, public Animal {
    ENGINE_REFLECTION_FRIEND;

public:
    int tricks = 0;
    std::string breed;
    // Const, so the registry must offer it for reading and refuse writes.
    const int id = 7;
    int Age() const { return age_; }
    void SetAge(int age) {
        // The check comes before the assignment, so a refused age leaves the old one in place.
        if (age < 0) throw std::invalid_argument("age must not be negative");
        age_ = age;
    }
    std::string Bark() const { return "Woof from " + name; }
    int Fetch(int sticks) {
        tricks += sticks;
        return tricks;
    }
    void Sit() { ++sits; }
    static int Count() { return 3; }
    static inline std::string kennel = "north";
    std::string Greet() const override { return "Hello, I am " + name; }
    int sits = 0;

private:
    int age_ = 1;
};

// Declares nothing, so whatever is listed for it comes from the two levels above.
class Puppy : public Dog {};

// Shares no base with the other samples, which makes it the unrelated type in the error and
// assignability tests.
class Stone {
public:
    int weight = 5;
};

// Registered with the one-name macros.
class Kite {
    ENGINE_REFLECTION_FRIEND;

public:
    float length = 1.5f;
    std::string Colour() const { return colour_; }
    void SetColour(const std::string& colour) { colour_ = colour; }
    float Area() const { return length * length / 2.0f; }
    int Fly(int metres) { return height += metres; }
    static std::string Maker() { return "north"; }
    int height = 0;

private:
    std::string colour_ = "red";
};

// Registered on its own so that the member lists of the other samples stay as they are.
class Pebble {
public:
    // Its address is a plain function pointer, which is how a property can exist without an
    // object.
    static int Smallest() { return 1; }
};

}  // namespace Sample

// The order of these calls is the order in which the member lists report the members.
TEST_REFLECT(Sample::Animal) {
    reflect.Field("name", &Sample::Animal::name).Mark(Markers::Identifier{});
    // A member pointer does not reveal the access level, so it is stated by hand. Members without
    // such a call count as public.
    reflect.Field("legs", &Sample::Animal::legs).Protected();
    reflect.Field("secret", &Sample::Animal::secret).Private();
    reflect.Field("population", &Sample::Animal::population);
    // With a getter alone the property is read-only.
    reflect.Property("Sound", &Sample::Animal::Sound);
    reflect.Method("Rename", &Sample::Animal::Rename);
}

TEST_REFLECT(Sample::Dog) {
    // Only the link is recorded here: Animal's members come from its own block and are not
    // repeated.
    reflect.Base<Sample::Animal>();
    reflect.Implements<Sample::IGreeter>();
    // Allows creation by name. Animal has no factory, and Create refuses it for that reason.
    reflect.Factory();
    reflect.Field("tricks", &Sample::Dog::tricks).Mark(Markers::KeyAttribute("dog_tricks"));
    reflect.Field("breed", &Sample::Dog::breed).Mark(Markers::InjectParameter{"FinalIncome"});
    reflect.Field("id", &Sample::Dog::id);
    reflect.Field("age_", &Sample::Dog::age_).Private();
    // With a setter given as well, writes go through SetAge and thus through its range check.
    reflect.Property("Age", &Sample::Dog::Age, &Sample::Dog::SetAge);
    reflect.Method("Bark", &Sample::Dog::Bark);
    reflect.Method("Fetch", &Sample::Dog::Fetch);
    reflect.Method("Sit", &Sample::Dog::Sit).Mark(Markers::ToolMethod{"Sit down", 2});
    // The address of a static function is an ordinary function pointer, so its type alone tells
    // that no object is needed.
    reflect.Method("Count", &Sample::Dog::Count);
    reflect.Field("kennel", &Sample::Dog::kennel);
}

TEST_REFLECT(Sample::Puppy) {
    // IGreeter need not be named again, since Puppy counts as implementing it through Dog.
    reflect.Base<Sample::Dog>();
    reflect.Factory();
}

TEST_REFLECT(Sample::Stone) { reflect.Field("weight", &Sample::Stone::weight); }

TEST_REFLECT(Sample::Pebble) { reflect.Property("Smallest", &Sample::Pebble::Smallest); }

TEST_REFLECT(Sample::Kite) {
    ENGINE_FIELD(length).Mark(Markers::Identifier{});
    // The name is taken as written, so this field is found as colour_ with its underscore, apart
    // from the property Colour.
    ENGINE_FIELD(colour_).Private();
    ENGINE_PROPERTY(Colour, SetColour);
    ENGINE_PROPERTY(Area);
    ENGINE_METHOD(Fly);
    ENGINE_METHOD(Maker);
}

namespace {

using Engine::Any;
using Engine::MemberKind;
using Engine::Reflection::Find;

// Throws on an unknown name, so that a missing registration fails the test with that name in the
// message instead of dereferencing null.
const Engine::MemberInfo& Member(const Engine::ClassInfo& info, std::string_view name) {
    const Engine::MemberInfo* member = info.FindMember(name);
    if (!member) throw std::runtime_error("no member " + std::string(name));
    return *member;
}

std::vector<std::string> NamesOf(const std::vector<const Engine::MemberInfo*>& members) {
    std::vector<std::string> names;
    for (const auto* member : members) names.push_back(member->Name());
    return names;
}

TEST(ReflectionRegistry, OneNameMacrosRegisterTheMemberUnderItsOwnName) {
    const Engine::ClassInfo* info = Find<Sample::Kite>();
    ASSERT_NE(info, nullptr);
    std::vector<std::string> declared;
    // DeclaredMembers yields the members themselves and not pointers to them, so NamesOf cannot be
    // used here.
    for (const auto& member : info->DeclaredMembers()) declared.push_back(member.Name());
    EXPECT_EQ(declared, (std::vector<std::string>{"length", "colour_", "Colour", "Area", "Fly", "Maker"}));
    EXPECT_EQ(Member(*info, "colour_").Access(), Engine::MemberAccess::Private);
    EXPECT_TRUE(Member(*info, "length").HasMarker<Markers::Identifier>());
    EXPECT_TRUE(Member(*info, "Colour").CanWrite());
    EXPECT_FALSE(Member(*info, "Area").CanWrite());
    EXPECT_TRUE(Member(*info, "Maker").IsStatic());

    Sample::Kite kite;
    Member(*info, "Colour").SetValue(&kite, Any(std::string("blue")));
    EXPECT_EQ(kite.Colour(), "blue");
    Member(*info, "length").SetValue(&kite, Any(2.0f));
    // The length was just set to 2, and 2 * 2 / 2 gives 2. Fly then starts from a height of 0 and
    // returns 30.
    EXPECT_EQ(Member(*info, "Area").GetValue(&kite).Get<float>(), 2.0f);
    EXPECT_EQ(Member(*info, "Fly").Invoke(&kite, Any(30)).Get<int>(), 30);
    // Maker is static, so null is accepted in place of an object.
    EXPECT_EQ(Member(*info, "Maker").Invoke(nullptr).Get<std::string>(), "north");
}

TEST(ReflectionRegistry, OwnMembersFirstThenInheritedWithoutPrivateOrStatic) {
    const auto* dog = Find<Sample::Dog>();
    ASSERT_NE(dog, nullptr);
    // Dog's own ten members come first in registration order, private and static ones included. Of
    // Animal's six, four follow: secret is private and population is static, so neither is passed
    // on.
    EXPECT_EQ(NamesOf(dog->Members()),
              (std::vector<std::string>{"tricks", "breed", "id", "age_", "Age", "Bark", "Fetch", "Sit", "Count",
                                        "kennel", "name", "legs", "Sound", "Rename"}));
    EXPECT_EQ(NamesOf(dog->Fields()),
              (std::vector<std::string>{"tricks", "breed", "id", "age_", "kennel", "name", "legs"}));
    EXPECT_EQ(NamesOf(dog->Properties()), (std::vector<std::string>{"Age", "Sound"}));
    EXPECT_EQ(NamesOf(dog->Methods()), (std::vector<std::string>{"Bark", "Fetch", "Sit", "Count", "Rename"}));

    // Two levels down: the grandparent's members come after the parent's, and the parent's private
    // field is gone as well.
    const auto* puppy = Find<Sample::Puppy>();
    ASSERT_NE(puppy, nullptr);
    // kennel is absent as well, because it is static in Dog.
    EXPECT_EQ(NamesOf(puppy->Fields()), (std::vector<std::string>{"tricks", "breed", "id", "name", "legs"}));

    const auto* animal = Find<Sample::Animal>();
    ASSERT_NE(animal, nullptr);
    // The filter applies to inherited members only; a type's own list holds all that was
    // registered.
    EXPECT_EQ(animal->DeclaredMembers().size(), 6u);
    EXPECT_NE(animal->FindField("secret"), nullptr);
    EXPECT_NE(animal->FindField("population"), nullptr);
    // Lookup by name follows the same rule as the lists, so a base's private field cannot be
    // reached through Dog.
    EXPECT_EQ(dog->FindField("secret"), nullptr);
    EXPECT_EQ(dog->FindField("population"), nullptr);
}

TEST(ReflectionRegistry, MemberDescriptions) {
    const auto& dog = *Find<Sample::Dog>();
    struct Case {
        const char* name;
        MemberKind kind;
        // A type_index can be copied into a table, which type_info does not allow.
        std::type_index valueType;
        std::string valueTypeName;
        bool isStatic;
        Engine::MemberAccess access;
        std::type_index declaringType;
        bool canRead;
        bool canWrite;
        std::size_t parameters;
    };
    using Engine::MemberAccess;
    // For a method the value type is the return type, so Fetch gives int and Sit gives void, and
    // it can be neither read nor written. Inherited rows keep Animal as their declaring type.
    const std::vector<Case> cases = {
        {"tricks", MemberKind::Field, typeid(int), "int", false, MemberAccess::Public, typeid(Sample::Dog), true, true, 0},
        {"id", MemberKind::Field, typeid(int), "int", false, MemberAccess::Public, typeid(Sample::Dog), true, false, 0},
        {"age_", MemberKind::Field, typeid(int), "int", false, MemberAccess::Private, typeid(Sample::Dog), true, true, 0},
        {"kennel", MemberKind::Field, typeid(std::string), "std.string", true, MemberAccess::Public, typeid(Sample::Dog), true, true, 0},
        {"Age", MemberKind::Property, typeid(int), "int", false, MemberAccess::Public, typeid(Sample::Dog), true, true, 0},
        {"Sound", MemberKind::Property, typeid(std::string), "std.string", false, MemberAccess::Public, typeid(Sample::Animal), true, false, 0},
        {"Bark", MemberKind::Method, typeid(std::string), "std.string", false, MemberAccess::Public, typeid(Sample::Dog), false, false, 0},
        {"Fetch", MemberKind::Method, typeid(int), "int", false, MemberAccess::Public, typeid(Sample::Dog), false, false, 1},
        {"Sit", MemberKind::Method, typeid(void), "void", false, MemberAccess::Public, typeid(Sample::Dog), false, false, 0},
        {"Count", MemberKind::Method, typeid(int), "int", true, MemberAccess::Public, typeid(Sample::Dog), false, false, 0},
        {"legs", MemberKind::Field, typeid(int), "int", false, MemberAccess::Protected, typeid(Sample::Animal), true, true, 0},
        {"Rename", MemberKind::Method, typeid(void), "void", false, MemberAccess::Public, typeid(Sample::Animal), false, false, 1},
    };
    for (const auto& c : cases) {
        const auto& m = Member(dog, c.name);
        EXPECT_EQ(m.Kind(), c.kind) << c.name;
        EXPECT_EQ(m.ValueType(), c.valueType) << c.name;
        EXPECT_EQ(m.ValueTypeName(), c.valueTypeName) << c.name;
        EXPECT_EQ(m.IsStatic(), c.isStatic) << c.name;
        EXPECT_EQ(m.Access(), c.access) << c.name;
        EXPECT_EQ(m.DeclaringType(), c.declaringType) << c.name;
        EXPECT_EQ(m.CanRead(), c.canRead) << c.name;
        EXPECT_EQ(m.CanWrite(), c.canWrite) << c.name;
        EXPECT_EQ(m.ParameterCount(), c.parameters) << c.name;
    }
    EXPECT_EQ(Member(dog, "Fetch").ParameterType(), std::type_index(typeid(int)));
    // Rename takes a const reference, but typeid ignores both the reference and the const, so the
    // plain string type is expected.
    EXPECT_EQ(Member(dog, "Rename").ParameterType(), std::type_index(typeid(std::string)));
    EXPECT_EQ(Member(dog, "Sound").DeclaringClass().FullName(), "Sample.Animal");
}

TEST(ReflectionMarkers, FoundByExactTypeOrByAttributeBase) {
    const auto& dog = *Find<Sample::Dog>();
    const auto* inject = Member(dog, "breed").FindMarker<Markers::InjectParameter>();
    ASSERT_NE(inject, nullptr);
    EXPECT_EQ(inject->name, "FinalIncome");

    const auto* tool = Member(dog, "Sit").FindMarker<Markers::ToolMethod>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->label, "Sit down");
    EXPECT_EQ(tool->order, 2);

    // A subclass of an attribute counts as that attribute.
    const auto* named = Member(dog, "tricks").FindMarker<Markers::NamedAttribute>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "dog_tricks");
    EXPECT_NE(Member(dog, "tricks").FindMarker<Markers::KeyAttribute>(), nullptr);
    // The stored marker keeps its exact type even though a lookup by its base finds it.
    EXPECT_EQ(Member(dog, "tricks").Markers().at(0).Type(), std::type_index(typeid(Markers::KeyAttribute)));

    // Inherited members keep their markers; unmarked members have none.
    EXPECT_TRUE(Member(dog, "name").HasMarker<Markers::Identifier>());
    EXPECT_FALSE(Member(dog, "breed").HasMarker<Markers::Identifier>());
    EXPECT_EQ(Member(dog, "Age").FindMarker<Markers::InjectParameter>(), nullptr);
    EXPECT_TRUE(Member(dog, "Age").Markers().empty());
}

// Gives every test a fresh Dog, so writes to its fields do not carry over. Static members such as
// kennel are shared and keep what a test wrote.
class ReflectionAccess : public ::testing::Test {
protected:
    Sample::Dog dog;
    // Dereferenced without a check, so Dog must be registered before the fixture is built.
    const Engine::ClassInfo& info = *Find<Sample::Dog>();
};

TEST_F(ReflectionAccess, FieldsAndPropertiesReadAndWriteThroughAny) {
    dog.name = "Rex";
    Member(info, "tricks").SetValue(&dog, Any(3));
    EXPECT_EQ(dog.tricks, 3);
    EXPECT_EQ(Member(info, "tricks").GetValue(&dog), Any(3));

    Member(info, "Age").SetValue(&dog, Any(5));
    EXPECT_EQ(dog.Age(), 5);
    EXPECT_EQ(Member(info, "Age").GetValue(&dog), Any(5));
    // The private field behind the property shows the new value too, so the write did reach this
    // object.
    EXPECT_EQ(Member(info, "age_").GetValue(&dog), Any(5));

    // Inherited members sit in a base subobject at another address: the pointer must be adjusted.
    EXPECT_EQ(Member(info, "name").GetValue(&dog), Any("Rex"));
    Member(info, "legs").SetValue(&dog, Any(3));
    EXPECT_EQ(Member(info, "legs").GetValue(&dog), Any(3));
    // A text literal put in an Any matches a std::string value, for the comparison here and for
    // the write to kennel below.
    EXPECT_EQ(Member(info, "Sound").GetValue(&dog), Any("..."));

    // Static members ignore the object.
    Member(info, "kennel").SetValue(nullptr, Any("south"));
    EXPECT_EQ(Sample::Dog::kennel, "south");
    EXPECT_EQ(Member(*Find<Sample::Animal>(), "population").GetValue(nullptr), Any(0));

    // Reading from a const object is fine.
    const Sample::Dog& readOnly = dog;
    EXPECT_EQ(Member(info, "tricks").GetValue(&readOnly), Any(3));
}

TEST(ReflectionStaticProperty, ReadOnlyStaticPropertyReadsAndRefusesWrites) {
    const Engine::MemberInfo& smallest = Member(*Find<Sample::Pebble>(), "Smallest");
    EXPECT_TRUE(smallest.IsStatic());
    EXPECT_TRUE(smallest.CanRead());
    EXPECT_FALSE(smallest.CanWrite());
    // The getter needs no object, so null will do for reading. The write below fails for want of a
    // setter, whatever object is passed.
    EXPECT_EQ(smallest.GetValue(nullptr), Any(1));
    EXPECT_THROW(smallest.SetValue(nullptr, Any(2)), Engine::ReflectionError);
}

TEST_F(ReflectionAccess, MethodsInvokeWithZeroOrOneArgument) {
    dog.name = "Rex";
    EXPECT_EQ(Member(info, "Bark").Invoke(&dog), Any("Woof from Rex"));
    EXPECT_EQ(Member(info, "Fetch").Invoke(&dog, Any(2)), Any(2));
    // tricks holds 2 from the call before, so adding 3 returns 5.
    EXPECT_EQ(Member(info, "Fetch").Invoke(&dog, Any(3)), Any(5));
    // A void method returns an Any without a value, which is not an error.
    EXPECT_FALSE(Member(info, "Sit").Invoke(&dog).HasValue());
    EXPECT_EQ(dog.sits, 1);
    EXPECT_EQ(Member(info, "Count").Invoke(nullptr), Any(3));
    Member(info, "Rename").Invoke(&dog, Any("Max"));
    EXPECT_EQ(dog.name, "Max");
    // A const method may be called on a const object.
    const Sample::Dog& readOnly = dog;
    EXPECT_EQ(Member(info, "Bark").Invoke(&readOnly), Any("Woof from Max"));
}

TEST_F(ReflectionAccess, ThroughABasePointerTheDynamicTypeIsUsed) {
    dog.tricks = 4;
    Sample::Animal* asAnimal = &dog;
    // TypeOf goes by the dynamic type, so the Animal pointer yields Dog's description, and members
    // found there can be used with that same pointer.
    const Engine::ClassInfo* type = Engine::Reflection::TypeOf(asAnimal);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), "Sample.Dog");
    EXPECT_EQ(Member(*type, "tricks").GetValue(asAnimal), Any(4));

    Sample::IGreeter* asGreeter = &dog;
    EXPECT_EQ(Engine::Reflection::TypeOf(asGreeter), &info);
    // The pointer addresses the IGreeter part, while name lies in the Animal part. The access has
    // to find the whole Dog first and step from there to Animal.
    Member(info, "name").SetValue(asGreeter, Any("Via interface"));
    EXPECT_EQ(dog.name, "Via interface");

    // An untyped pointer declared as the exact type works as well.
    EXPECT_EQ(Member(info, "tricks").GetValue(Engine::InstancePtr(&dog, typeid(Sample::Dog))), Any(4));
}

TEST_F(ReflectionAccess, WrongUsesThrowAClearErrorAndChangeNothing) {
    dog.tricks = 1;
    dog.name = "Rex";
    const Sample::Dog& readOnly = dog;
    Sample::Stone stone;
    struct Case {
        const char* what;
        // Called only inside the try block below, so building the table does not yet run any of
        // the failing uses.
        std::function<void()> action;
        std::string message;
    };
    // Types must match exactly: long, double and unsigned int are refused where int is wanted, and
    // an empty Any is reported as none. The messages name the declaring class, so Sound appears as
    // Sample.Animal.Sound although it was found through Dog.
    const std::vector<Case> cases = {
        {"field set with a long", [&] { Member(info, "tricks").SetValue(&dog, Any(2L)); },
         "Cannot set Sample.Dog.tricks (int) with a value of type long"},
        {"field set with nothing", [&] { Member(info, "tricks").SetValue(&dog, Any()); },
         "Cannot set Sample.Dog.tricks (int) with a value of type none"},
        {"property set with a double", [&] { Member(info, "Age").SetValue(&dog, Any(2.0)); },
         "Cannot set Sample.Dog.Age (int) with a value of type double"},
        {"const field", [&] { Member(info, "id").SetValue(&dog, Any(1)); }, "Sample.Dog.id cannot be written"},
        {"read-only property", [&] { Member(info, "Sound").SetValue(&dog, Any("x")); },
         "Sample.Animal.Sound cannot be written"},
        {"write on a const object", [&] { Member(info, "tricks").SetValue(&readOnly, Any(2)); },
         "Cannot change Sample.Dog.tricks on a const object"},
        {"non-const method on a const object", [&] { Member(info, "Sit").Invoke(&readOnly); },
         "Cannot change Sample.Dog.Sit on a const object"},
        {"reading a method", [&] { Member(info, "Bark").GetValue(&dog); },
         "Sample.Dog.Bark is a method: invoke it instead of reading it"},
        {"invoking a field", [&] { Member(info, "tricks").Invoke(&dog); }, "Sample.Dog.tricks is not a method"},
        {"missing argument", [&] { Member(info, "Fetch").Invoke(&dog); },
         "Sample.Dog.Fetch takes an argument of type int"},
        {"extra argument", [&] { Member(info, "Sit").Invoke(&dog, Any(1)); }, "Sample.Dog.Sit takes no argument"},
        {"argument of the wrong type", [&] { Member(info, "Fetch").Invoke(&dog, Any(1u)); },
         "Cannot call Sample.Dog.Fetch (int) with a value of type unsigned int"},
        {"null object", [&] { Member(info, "tricks").GetValue(nullptr); },
         "Cannot use Sample.Dog.tricks on a null object"},
        {"unrelated object", [&] { Member(info, "tricks").GetValue(&stone); },
         "Sample.Dog.tricks is not a member of Sample.Stone"},
    };
    for (const auto& c : cases) {
        try {
            c.action();
            // Reached only if the call returned normally. The failure is noted and the remaining
            // rows still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Engine::ReflectionError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
    }
    // None of the refused calls may have had a partial effect, so the state is compared with the
    // values it had before the loop.
    EXPECT_EQ(dog.tricks, 1);
    EXPECT_EQ(dog.Age(), 1);
    EXPECT_EQ(dog.sits, 0);
    EXPECT_EQ(dog.name, "Rex");
    EXPECT_EQ(stone.weight, 5);
}

TEST_F(ReflectionAccess, ExceptionsOfTheMemberReachTheCaller) {
    // The setter's own exception type arrives as thrown and is not wrapped in a ReflectionError.
    EXPECT_THROW(Member(info, "Age").SetValue(&dog, Any(-1)), std::invalid_argument);
    EXPECT_EQ(dog.Age(), 1);
}

TEST(ReflectionTypes, LookupByNameAndCreation) {
    // Names are qualified and joined by dots, so Sample::Dog is found as Sample.Dog and Dog alone
    // finds nothing.
    const auto* byName = Engine::Reflection::FindByName("Sample.Dog");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->Type(), std::type_index(typeid(Sample::Dog)));
    EXPECT_EQ(byName->ShortName(), "Dog");
    EXPECT_EQ(Engine::Reflection::FindByName("Sample.Cat"), nullptr);
    EXPECT_EQ(Engine::Reflection::FindByName("Dog"), nullptr);

    // The template argument is the type to hand back and the text is the type to build, here two
    // levels further down.
    std::unique_ptr<Sample::Animal> animal = Engine::Reflection::Create<Sample::Animal>("Sample.Puppy");
    ASSERT_NE(animal, nullptr);
    EXPECT_NE(dynamic_cast<Sample::Puppy*>(animal.get()), nullptr);
    EXPECT_EQ(animal->name, "animal");

    // The object is a Dog, but the pointer returned must address its IGreeter part for the virtual
    // call to work.
    std::unique_ptr<Sample::IGreeter> greeter = Engine::Reflection::Create<Sample::IGreeter>("Sample.Dog");
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->Greet(), "Hello, I am animal");

    // An unknown name gives null, whereas a registered type that has no factory or does not fit
    // the wanted type throws.
    EXPECT_EQ(Engine::Reflection::Create<Sample::Animal>("Sample.Unknown"), nullptr);
    EXPECT_THROW(Engine::Reflection::Create<Sample::Animal>("Sample.Animal"), Engine::ReflectionError);  // no factory
    EXPECT_THROW(Engine::Reflection::Create<Sample::Stone>("Sample.Dog"), Engine::ReflectionError);      // unrelated
}

TEST(ReflectionTypes, InterfacesAndAssignability) {
    std::vector<std::string> implementing;
    for (const auto* info : Engine::Reflection::TypesImplementing<Sample::IGreeter>()) {
        implementing.push_back(info->FullName());
    }
    // Puppy does not declare the interface itself and is listed because of its base.
    EXPECT_EQ(implementing, (std::vector<std::string>{"Sample.Dog", "Sample.Puppy"}));
    EXPECT_TRUE(Engine::Reflection::TypesImplementing<Sample::Stone>().empty());

    struct Case {
        std::type_index from;
        std::type_index to;
        bool assignable;
    };
    // A type is assignable to itself and to its bases and interfaces, not the other way round.
    // Number conversions do not count, so int to long is false.
    const std::vector<Case> cases = {
        {typeid(Sample::Puppy), typeid(Sample::Animal), true},
        {typeid(Sample::Puppy), typeid(Sample::IGreeter), true},
        {typeid(Sample::Dog), typeid(Sample::Dog), true},
        {typeid(Sample::Animal), typeid(Sample::Dog), false},
        {typeid(Sample::Animal), typeid(Sample::IGreeter), false},
        {typeid(Sample::Stone), typeid(Sample::Animal), false},
        {typeid(int), typeid(long), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Reflection::IsAssignable(c.from, c.to), c.assignable)
            << Engine::TypeNameOf(c.from) << " -> " << Engine::TypeNameOf(c.to);
    }
}

TEST(ReflectionTypes, RegisteringATypeTwiceIsRefused) {
    // Builds a second description by hand for a type that its TEST_REFLECT block has already
    // registered.
    Engine::ClassBuilder<Sample::Stone> again;
    again.Field("weight", &Sample::Stone::weight);
    EXPECT_THROW(Engine::Reflection::Add(again.Build()), std::logic_error);
    // The first registration stays in force, with its single member.
    EXPECT_EQ(Find<Sample::Stone>()->DeclaredMembers().size(), 1u);
}

}  // namespace

namespace Sample {
// The values have gaps and one is negative, so a position in the list cannot pass for a value.
enum class Language { English = 10, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = -1 };
BOOST_DESCRIBE_ENUM(Language, English, ChineseSimplified, ChineseTraditional, Unknown)

enum class Stage { Walking = 2, Idle = 0, Working = 1, Resting = 1 };
// High has the top bit set. Read as a signed 64-bit number it would be negative and sort before
// Low.
enum class Mask : std::uint64_t { Low = 1, High = 0x8000000000000000ULL };
// Must stay unregistered, since several tests use it as the enum without names.
enum class Never { A, B };
// Spring is declared first but has the larger value, so a listing by value must turn the two
// round.
enum class Season { Spring = 3, Winter = 1 };
ENGINE_DESCRIBE_ENUM(Season, Spring, Winter)
struct Boat {
    enum class Sail : std::uint8_t { Main = 1, Jib = 2, Spinnaker = 4 };
};
ENGINE_DESCRIBE_ENUM(Boat::Sail, Main, Jib, Spinnaker)
}  // namespace Sample

namespace {

using Engine::Enums::Parse;

TEST(EnumDescriptions, ListedAscendingByValueWithAliasesInRegistrationOrder) {
    Engine::Enums::Register<Sample::Stage>({{"Walking", Sample::Stage::Walking},
                                            {"Idle", Sample::Stage::Idle},
                                            {"Working", Sample::Stage::Working},
                                            {"Resting", Sample::Stage::Resting}});
    // Idle is 0, Working and Resting are both 1, and Walking is 2. The tie at 1 is settled by the
    // order of registration.
    EXPECT_EQ(Engine::Enums::Names<Sample::Stage>(),
              (std::vector<std::string>{"Idle", "Working", "Resting", "Walking"}));
    // There is one entry for each name, so the shared value 1 appears twice and both lists have
    // the same length.
    EXPECT_EQ(Engine::Enums::Values<Sample::Stage>(),
              (std::vector<Sample::Stage>{Sample::Stage::Idle, Sample::Stage::Working, Sample::Stage::Working,
                                          Sample::Stage::Walking}));
    // A value with two names is named by the first one registered.
    EXPECT_EQ(Engine::Enums::NameOf(Sample::Stage::Resting), "Working");

    // Described enums register themselves on first use; negative values come first.
    EXPECT_EQ(Engine::Enums::Names<Sample::Language>(),
              (std::vector<std::string>{"Unknown", "English", "ChineseSimplified", "ChineseTraditional"}));

    // An unsigned enum is ordered as unsigned numbers, and prints its large values unsigned.
    Engine::Enums::Register<Sample::Mask>({{"High", Sample::Mask::High}, {"Low", Sample::Mask::Low}});
    EXPECT_EQ(Engine::Enums::Names<Sample::Mask>(), (std::vector<std::string>{"Low", "High"}));
    // The value is 2^63 + 1, which has no name, so its number is written. A signed reading would
    // print it with a minus sign.
    EXPECT_EQ(Engine::Enums::Text(static_cast<Sample::Mask>(0x8000000000000001ULL)), "9223372036854775809");
}

TEST(EnumDescriptions, NamesAndValuesRoundTrip) {
    for (auto value : Engine::Enums::Values<Sample::Language>()) {
        const auto name = Engine::Enums::NameOf(value);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(Parse<Sample::Language>(*name), value) << *name;
        EXPECT_EQ(Engine::Enums::Text(value), *name);
    }
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<Sample::Language> expected;
    };
    // Only a whole name is accepted: digits such as 10 and a name with a leading space are
    // refused. Letter case matters unless ignoreCase is set.
    const std::vector<Case> cases = {
        {"ChineseSimplified", false, Sample::Language::ChineseSimplified},
        {"chinesesimplified", false, std::nullopt},
        {"chinesesimplified", true, Sample::Language::ChineseSimplified},
        {"ENGLISH", true, Sample::Language::English},
        {"10", false, std::nullopt},
        {"", false, std::nullopt},
        {" English", false, std::nullopt},
        {"French", true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse<Sample::Language>(c.text, c.ignoreCase), c.expected) << c.text;

    EXPECT_EQ(Engine::Enums::NameOf(static_cast<Sample::Language>(99)), std::nullopt);
    // Where NameOf has no answer, Text falls back on the number.
    EXPECT_EQ(Engine::Enums::Text(static_cast<Sample::Language>(99)), "99");
    EXPECT_TRUE(Engine::Enums::IsDefined(Sample::Language::Unknown));
    EXPECT_FALSE(Engine::Enums::IsDefined(static_cast<Sample::Language>(11)));
    const auto* byName = Engine::Enums::FindByName("Sample.Language");
    ASSERT_NE(byName, nullptr);
    // A description found by name knows no C++ enum type and therefore works in plain numbers.
    EXPECT_EQ(byName->ValueOf("ChineseTraditional"), 41);
}

TEST(EnumDescriptions, EngineDescribedEnumsAreKnownByRuntimeTypeFromStartUp) {
    // Looked up by typeid alone, without a typed call beforehand that could register the enum on
    // first use.
    const auto* info = Engine::Enums::Find(typeid(Sample::Season));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Names(), (std::vector<std::string>{"Winter", "Spring"}));
    EXPECT_EQ(info->Text(3), "Spring");
}

TEST(EnumDescriptions, AnEnumOfAClassIsDescribedByItsQualifiedName) {
    const auto* info = Engine::Enums::Find(typeid(Sample::Boat::Sail));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Names(), (std::vector<std::string>{"Main", "Jib", "Spinnaker"}));
    EXPECT_EQ(Parse<Sample::Boat::Sail>("Spinnaker"), Sample::Boat::Sail::Spinnaker);
    EXPECT_EQ(Engine::Format("{0}", Sample::Boat::Sail::Jib), "Jib");
}

TEST(EnumDescriptions, TheFormatterWritesRegisteredNames) {
    // 7 is not a value of Season, so the formatter writes the number in place of a name.
    EXPECT_EQ(Engine::Format("{0} and {1}", Sample::Season::Spring, static_cast<Sample::Season>(7)), "Spring and 7");
    // The ordering test registers the same list. An identical repeat is accepted, so the two tests
    // can run in either order.
    Engine::Enums::Register<Sample::Mask>({{"High", Sample::Mask::High}, {"Low", Sample::Mask::Low}});
    EXPECT_EQ(Engine::Format("{0}", Sample::Mask::High), "High");
    EXPECT_EQ(Engine::Format("{0}", Sample::Never::B), "1");
}

TEST(EnumDescriptions, UnregisteredEnumsHaveNoNames) {
    EXPECT_TRUE(Engine::Enums::Values<Sample::Never>().empty());
    // The enumerator A exists in the source, but no text is tied to it at run time, so parsing
    // finds nothing.
    EXPECT_EQ(Parse<Sample::Never>("A"), std::nullopt);
    EXPECT_EQ(Engine::Enums::Text(Sample::Never::B), "1");
    EXPECT_EQ(Engine::Enums::Find<Sample::Never>(), nullptr);
}

TEST(EnumDescriptions, ConflictingRegistrationsAreRefused) {
    using Sample::Stage;
    Engine::Enums::Register<Stage>({{"Walking", Stage::Walking}, {"Idle", Stage::Idle}, {"Working", Stage::Working},
                                    {"Resting", Stage::Resting}});
    // The same list again is harmless; a different one is a programming error.
    EXPECT_NO_THROW(Engine::Enums::Register<Stage>(
        {{"Walking", Stage::Walking}, {"Idle", Stage::Idle}, {"Working", Stage::Working}, {"Resting", Stage::Resting}}));
    // A shorter list counts as a different one, even though its single entry agrees with the first
    // registration.
    EXPECT_THROW(Engine::Enums::Register<Stage>({{"Idle", Stage::Idle}}), std::logic_error);
    // One name for two values would make parsing ambiguous. The list is refused as a whole, and
    // the last check confirms that Never is still unknown afterwards.
    EXPECT_THROW(Engine::Enums::Register<Sample::Never>({{"A", Sample::Never::A}, {"A", Sample::Never::B}}),
                 std::logic_error);
    // All four names of the accepted list are still there after the refused one.
    EXPECT_EQ(Engine::Enums::Names<Stage>().size(), 4u);
    EXPECT_EQ(Engine::Enums::Find<Sample::Never>(), nullptr);
}

}  // namespace
