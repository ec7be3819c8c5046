/*
 * Tests two layers of reflection helpers on a small set of registered classes: the Tolvane
 * functions, which work on member infos and binding flags, and the ReflectionUtils functions,
 * which work on types, names and printed listings. Player derives from Root and holds a Wallet,
 * which gives the tests inherited, private, static and nested members to search. The TEST_REFLECT
 * blocks decide what is visible, under which name and in which order, so a change there shifts the
 * expected lists. The two layers also differ on misuse: reads and writes through a member info
 * often ignore a call that does not fit, while access by name throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/reflection/ReflectionUtils.h"
#include "foundation/reflection/TolvaneReflectionUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReflectAtLoad.h"

namespace ChainTest {

struct Wallet {
    int gold = 5;
    int Doubled() const { return gold * 2; }
    int Add(int amount) {
        gold += amount;
        return gold;
    }
    int Level() const { return level; }
    void SetLevel(int v) { level = v; }
    int level = 1;
    // Counts real calls of Touch. It is not registered, so the tests read it directly to prove
    // that a rejected call never reached the method.
    int calls = 0;
    void Touch() { ++calls; }
};

class Root {
public:
    int rootPublic = 1;
    int rootPrivate = 2;
};

class Player : public Root {
public:
    Wallet wallet;
    std::string nick = "ann";
    int secret = 7;
    // keyA and keyC hold the same text on purpose, to provoke the duplicate report; keyB is the
    // unique one between them.
    static inline std::string keyA = "__gold__";
    static inline std::string keyB = "__level__";
    static inline std::string keyC = "__gold__";
    static inline int counter = 0;
};

}  // namespace ChainTest

using namespace ChainTest;

TEST_REFLECT(ChainTest::Wallet) {
    ENGINE_FIELD(gold);
    // Registered with a setter, so it is writable; Doubled below has a getter alone and is
    // read-only.
    ENGINE_PROPERTY(Level, SetLevel);
    ENGINE_PROPERTY(Doubled);
    ENGINE_METHOD(Add);
    ENGINE_METHOD(Touch);
    // The same C++ function is already registered as a property, so the method gets a name of its
    // own and both forms can be looked up separately.
    reflect.Method("DoubledNow", &Wallet::Doubled);
}

TEST_REFLECT(ChainTest::Root) {
    ENGINE_FIELD(rootPublic);
    // Public in C++ but private to the reflection, which lets a test reach it directly while the
    // lookups treat it as a parent's private member.
    ENGINE_FIELD(rootPrivate).Private();
}

TEST_REFLECT(ChainTest::Player) {
    reflect.Base<Root>();
    ENGINE_FIELD(wallet);
    ENGINE_FIELD(nick);
    ENGINE_FIELD(secret).Private();
    ENGINE_FIELD(keyA);
    ENGINE_FIELD(keyB);
    ENGINE_FIELD(keyC);
    ENGINE_FIELD(counter);
}

namespace {

using Engine::Any;
using Engine::LogLevel;
using Tolvane::BindingFlags;
using TU = Tolvane::ReflectionUtils;

// Has no Static bit, so keyA to keyC and counter stay out of lists made with it.
constexpr BindingFlags kInstanceAll = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;

std::vector<std::string> Names(const TU::Members& members) {
    std::vector<std::string> names;
    for (const auto* m : members) names.push_back(m ? m->Name() : "<none>");
    return names;
}

TEST(TolvaneReflectionUtils, ParentPrivateMembersOnlyWithTheFlagBaseFirst) {
    // Without the extra argument the class's own fields come first and rootPrivate is left out,
    // even though NonPublic is set. Passing true adds it and also turns the order round, base
    // before derived.
    EXPECT_EQ(Names(TU::GetAllFields(typeid(Player), kInstanceAll)),
              (std::vector<std::string>{"wallet", "nick", "secret", "rootPublic"}));
    EXPECT_EQ(Names(TU::GetAllFields(typeid(Player), kInstanceAll, true)),
              (std::vector<std::string>{"rootPublic", "rootPrivate", "wallet", "nick", "secret"}));
    EXPECT_EQ(Names(TU::GetAllFields(typeid(Player), BindingFlags::Instance | BindingFlags::Public)),
              (std::vector<std::string>{"wallet", "nick", "rootPublic"}));
    EXPECT_EQ(Names(TU::GetAllFields(typeid(Player), BindingFlags::Static | BindingFlags::Public)),
              (std::vector<std::string>{"keyA", "keyB", "keyC", "counter"}));
    EXPECT_EQ(Names(TU::GetMember(typeid(Player), "rootPrivate", kInstanceAll)), std::vector<std::string>{});
    EXPECT_EQ(Names(TU::GetMember(typeid(Player), "rootPrivate", kInstanceAll, true)),
              std::vector<std::string>{"rootPrivate"});
    EXPECT_EQ(Names(TU::GetAllMethods(typeid(Wallet), kInstanceAll)),
              (std::vector<std::string>{"Add", "Touch", "DoubledNow"}));
    // Six is the single field gold, the properties Level and Doubled, and the methods Add, Touch
    // and DoubledNow.
    EXPECT_EQ(TU::GetAllMPFs(typeid(Wallet), kInstanceAll).size(), 6u);
    struct Unknown {};
    EXPECT_TRUE(TU::GetAllMembers(typeid(Unknown), kInstanceAll, true).empty());
}

TEST(TolvaneReflectionUtils, DeepMemberChainsStopAtTheFirstMissingName) {
    struct Case {
        std::vector<std::string> path;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"wallet", "gold"}, {"wallet", "gold"}},
        {{"wallet", "Level"}, {"wallet", "Level"}},
        {{"wallet", "purse", "gold"}, {"wallet", "<none>", "<none>"}},
        {{"missing", "gold"}, {"<none>", "<none>"}},
        {{"nick", "size"}, {"nick", "<none>"}},  // text is not a registered class
    };
    for (const auto& c : cases) {
        // The result has as many entries as the path. For wallet, purse, gold the wallet is found
        // and purse is not, so the search has no type to continue in and gold is null too,
        // although Wallet has such a field.
        EXPECT_EQ(Names(TU::GetDeepMemberInfos(typeid(Player), c.path, kInstanceAll)), c.expected);
    }
}

TEST(TolvaneReflectionUtils, ReadsAndWritesOnlyWhenTheMemberFits) {
    Wallet wallet;
    const Engine::ClassInfo& info = *Engine::Reflection::Find<Wallet>();
    Engine::InstancePtr target(&wallet);
    EXPECT_EQ(TU::GetMemberInfoValue(info.FindField("gold"), target).Get<int>(), 5);
    // Reading a property calls its getter: gold is 5, so Doubled gives 10. The parameterless
    // method on the next line gives the same value by being invoked.
    EXPECT_EQ(TU::GetMemberInfoValue(info.FindProperty("Doubled"), target).Get<int>(), 10);
    EXPECT_EQ(TU::GetMemberInfoValue(info.FindMethod("DoubledNow"), target).Get<int>(), 10);
    EXPECT_FALSE(TU::GetMemberInfoValue(nullptr, target).HasValue());
    // A method with a parameter is not called by a read, nor a parameterless one given arguments.
    EXPECT_FALSE(TU::GetMemberInfoValue(info.FindMethod("Add"), target).HasValue());
    EXPECT_FALSE(TU::GetMemberInfoValue(info.FindMethod("Touch"), target, {Any(1)}).HasValue());
    EXPECT_EQ(wallet.gold, 5);
    EXPECT_EQ(wallet.calls, 0);

    TU::SetMemberInfoValue(info.FindField("gold"), target, Any(9));
    TU::SetMemberInfoValue(info.FindProperty("Level"), target, Any(4));
    TU::SetMemberInfoValue(info.FindProperty("Doubled"), target, Any(100));  // read-only: ignored
    // Writing to a method with one parameter calls it with the value. Gold was just set to 9, so
    // Add(1) leaves 10, the figure checked below.
    TU::SetMemberInfoValue(info.FindMethod("Add"), target, Any(1));
    TU::SetMemberInfoValue(info.FindMethod("Touch"), target, Any(1));  // takes nothing: not called
    EXPECT_EQ(wallet.gold, 10);
    EXPECT_EQ(wallet.level, 4);
    EXPECT_EQ(wallet.calls, 0);
    // The stored type must match: a double is not converted to the int field but raises an error,
    // unlike the read-only property above, which is skipped silently.
    EXPECT_THROW(TU::SetMemberInfoValue(info.FindField("gold"), target, Any(2.5)), Engine::ReflectionError);
    // A method that returns nothing still has a return type, void; an empty optional is kept for a
    // null member.
    EXPECT_EQ(TU::GetMemberInfoReturnType(info.FindMethod("Touch")), std::type_index(typeid(void)));
    EXPECT_FALSE(TU::GetMemberInfoReturnType(nullptr).has_value());
}

TEST(ReflectionUtils, ListingsFilterByTypeAccessAndWritability) {
    // The static counter is listed along with rootPublic, while secret is left out as private. The
    // instance variant below drops counter and, with its third argument true, takes in secret but
    // still not the parent's rootPrivate.
    EXPECT_EQ(ReflectionUtils::GetFields(typeid(Player), typeid(int), false, false),
              (std::vector<std::string>{"counter", "rootPublic"}));
    EXPECT_EQ(ReflectionUtils::GetInstanceFields(typeid(Player), typeid(int), true, false),
              (std::vector<std::string>{"secret", "rootPublic"}));
    // The last argument asks for writable properties, so Doubled falls out and Level, which has a
    // setter, remains.
    EXPECT_EQ(ReflectionUtils::GetInstanceProperties(typeid(Wallet), typeid(int), false, false, true),
              std::vector<std::string>{"Level"});
    EXPECT_EQ(ReflectionUtils::GetInstanceMembers(typeid(Wallet), typeid(int), false, false, false),
              (std::vector<std::string>{"gold", "Level", "Doubled"}));
    EXPECT_EQ(ReflectionUtils::GetInstanceMethods(typeid(Wallet), typeid(int), false),
              (std::vector<std::string>{"Add", "DoubledNow"}));
    // Here the type is that of the parameter. In GetInstanceMethods above it is the return type,
    // which is why DoubledNow is listed there and not here.
    EXPECT_EQ(ReflectionUtils::GetInstanceMethodsWithParameter(typeid(Wallet), typeid(int), false),
              std::vector<std::string>{"Add"});
    EXPECT_EQ(ReflectionUtils::GetNoParameterInstanceMethods(typeid(Wallet), false),
              (std::vector<std::string>{"Touch", "DoubledNow"}));
    EXPECT_EQ(ReflectionUtils::Methods(typeid(Wallet)),
              (std::vector<std::string>{"int Add(int)", "void Touch()", "int DoubledNow()"}));
    EXPECT_EQ(ReflectionUtils::Properties(typeid(Wallet)),
              (std::vector<std::string>{"Level (int, setter=True)", "Doubled (int, setter=False)"}));
    EXPECT_EQ(ReflectionUtils::Fields(typeid(Root)),
              (std::vector<std::string>{"rootPublic (int, static=False, public=True)",
                                        "rootPrivate (int, static=False, public=False)"}));
}

TEST(ReflectionUtils, StaticStringFieldsReportDuplicatesOnce) {
    TestSupport::LogCapture capture;
    EXPECT_EQ(ReflectionUtils::GetStaticStringFieldValues(typeid(Player)),
              (std::vector<std::string>{"__gold__", "__level__", "__gold__"}));
    // The repeated value stays in the returned list and is reported in one error that names it.
    EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Duplicate Keys __gold__"});
    capture.Clear();
    // Wallet has no static string fields, so there is nothing to compare and nothing to log.
    ReflectionUtils::GetStaticStringFieldValues(typeid(Wallet));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(ReflectionUtils, NamedAccessOnTheObjectsOwnType) {
    Player player;
    Engine::InstancePtr target(&player.wallet);
    EXPECT_EQ(ReflectionUtils::GetFieldValue(Engine::InstancePtr(&player), "nick").Get<std::string>(), "ann");
    ReflectionUtils::SetFieldValue(target, "gold", Any(20));
    // Gold was set to 20 by name, so adding 2 returns 22, which shows that both calls work on the
    // same wallet inside player.
    EXPECT_EQ(ReflectionUtils::CallMethod(target, "Add", {Any(2)}).Get<int>(), 22);
    // Too few or too many arguments throw here. The count is checked before the call, so Touch is
    // not run and calls is still 0 at the end.
    EXPECT_THROW(ReflectionUtils::CallMethod(target, "Add", {}), Engine::ReflectionError);
    EXPECT_THROW(ReflectionUtils::CallMethod(target, "Touch", {Any(1)}), Engine::ReflectionError);
    EXPECT_THROW(ReflectionUtils::GetFieldValue(target, "purse"), Engine::ReflectionError);
    EXPECT_EQ(player.wallet.calls, 0);
}

}  // namespace
