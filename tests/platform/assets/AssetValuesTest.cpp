// Reading each kind of field from content, and what happens to content that does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/assets/TestAssets.h"

namespace AssetFixtures {
namespace {

using Engine::LogLevel;

// Adds nothing to the base; it only gives these tests a suite name of their own.
class AssetValuesTest : public ResourcesFixture {};

TEST_F(AssetValuesTest, EveryKindOfFieldTakesItsContent) {
    // Both referenced assets are written before the config, because references are resolved while
    // the config loads.
    Write("Shared", R"({"type": "AssetFixtures.Other", "fields": {"value": 5}})");
    Write("Power", R"({"type": "AssetFixtures.Target", "fields": {"power": 40}})");
    Config* config = LoadConfig(R"({
        "title": "Hello", "count": -12, "rate": 2.25, "scale": 0.1, "flag": true,
        "small": 255, "big": 9007199254740993, "tier": "High",
        "tags": ["a", "b", "c"],
        "main": {"amount": 3},
        "bonuses": [{"kind": "Gems", "amount": 10, "data": "Shared"}, {"amount": 2}],
        "note": null, "icon": "Icons/Star", "offset": [4, 5, 6],
        "tint": {"r": 1, "g": 0.25, "b": 0},
        "target": "Power", "price": 12.5
    })");
    ASSERT_NE(config, nullptr);
    // Checked before the values, so a field that was refused shows its message first.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u) << testing::PrintToString(Logs().Messages(LogLevel::Error));
    EXPECT_EQ(config->title, "Hello");
    EXPECT_EQ(config->count, -12);
    EXPECT_EQ(config->rate, 2.25);
    // The double 0.1 and the float 0.1f differ, so this exact comparison holds only if the number
    // was narrowed to float.
    EXPECT_EQ(config->scale, 0.1f);
    EXPECT_TRUE(config->flag);
    EXPECT_EQ(config->small, 255);
    // This is 2^53 + 1, which a double cannot hold. Reading it by way of a double would give
    // 9007199254740992.
    EXPECT_EQ(config->big, 9007199254740993LL);
    EXPECT_EQ(config->tier, Tier::High);
    EXPECT_EQ(config->tags, (std::vector<std::string>{"a", "b", "c"}));
    // A record takes the fields the content names and keeps the others.
    EXPECT_EQ(config->main.kind, "Gold");
    EXPECT_EQ(config->main.amount, 3);
    ASSERT_EQ(config->bonuses.size(), 2u);
    EXPECT_EQ(config->bonuses[0].kind, "Gems");
    EXPECT_EQ(config->bonuses[0].amount, 10);
    // The reference leads to the very object that Load returns for the name, not to a second copy.
    EXPECT_EQ(config->bonuses[0].data.Get(), Engine::Resources::Load<Other>("Shared"));
    EXPECT_EQ(config->bonuses[1].kind, "Gold");
    EXPECT_EQ(config->bonuses[1].amount, 2);
    // The second bonus names no data, so its reference stays empty.
    EXPECT_FALSE(config->bonuses[1].data);
    // An explicit null clears the optional. Leaving the field out would keep its default,
    // "preset".
    EXPECT_FALSE(config->note.has_value());
    EXPECT_EQ(config->icon.name, "Icons/Star");
    EXPECT_EQ(config->offset, Engine::Vector3(4.0f, 5.0f, 6.0f));
    // The content gives no alpha and gets 1, not the 0.5 of the default tint: the colour is built
    // anew, unlike a record, which keeps its unnamed fields.
    EXPECT_EQ(config->tint, Engine::Color(1.0f, 0.25f, 0.0f, 1.0f));
    ASSERT_TRUE(config->target);
    // The field is declared through an interface, so the class comes from the type named in
    // Power.json.
    EXPECT_EQ(config->target->Power(), 40);
    EXPECT_EQ(config->price.value, 12.5);
}

TEST_F(AssetValuesTest, FieldsTheContentLeavesOutKeepTheirDefaults) {
    Config* config = LoadConfig(R"({"count": 1})");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->count, 1);
    EXPECT_EQ(config->title, "Untitled");
    // The default element survives only when the content has no list. A list in the content
    // replaces it, as "a", "b", "c" did in the test above.
    EXPECT_EQ(config->tags, std::vector<std::string>{"default"});
    EXPECT_EQ(config->note, std::optional<std::string>("preset"));
    EXPECT_EQ(config->icon.name, "default-icon");
    EXPECT_EQ(config->tint, Engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
}

// Covers accepted names and integers, and refused values, which must leave the default Tier::Low
// in place.
TEST_F(AssetValuesTest, EnumerationsTakeANameOrANumberInRange) {
    struct Case {
        const char* content;
        Tier expected;
        const char* error;  // empty when the value is accepted
    };
    // Names are case-sensitive, so "mid" is refused. 4294967296 is 2^32 and would become 0 if cut
    // to 32 bits, so the range has to be checked before narrowing.
    const std::vector<Case> cases = {
        {R"("Mid")", Tier::Mid, ""},
        {"2", Tier::Mid, ""},
        {"7", static_cast<Tier>(7), ""},  // combinations of flags have no name
        {R"("mid")", Tier::Low, "\"mid\" is not a value of AssetFixtures.Tier"},
        {R"("Huge")", Tier::Low, "\"Huge\" is not a value of AssetFixtures.Tier"},
        {"4294967296", Tier::Low, "out of the range"},
        {"1.5", Tier::Low, "expected an enumeration name or an integer, got a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The reset drops the loaded assets and also restores the default root, so SetRoot has to
        // follow it. Clearing the log keeps one case's errors out of the next.
        Engine::Resources::ResetForTests();
        Engine::Resources::SetRoot(Root().Path());
        Logs().Clear();
        Config* config = LoadConfig(std::string(R"({"tier": )") + c.content + "}");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->tier, c.expected);
        // An empty error text marks an accepted value, for which no error at all may be logged.
        if (*c.error) {
            EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'tier': ")) << testing::PrintToString(Logs().Messages(LogLevel::Error));
            EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.error)) << testing::PrintToString(Logs().Messages(LogLevel::Error));
        } else {
            EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
        }
    }
}

// Each bad field is reported with the file and the field's path, keeps its default, and does not
// stop the fields after it ("count": 3 comes last in every case).
TEST_F(AssetValuesTest, ContentThatDoesNotFitIsReportedAndTheFieldKeepsItsDefault) {
    // The content is raw JSON placed after the field's name. The path is the one expected in the
    // message, which goes deeper than the field when the fault lies in a nested record or list
    // element.
    struct Case {
        const char* field;
        const char* content;
        const char* path;
        const char* problem;
    };
    // The numbers sit just past the limits or well beyond them: small takes 0 to 255, so 256 and
    // -1 fail, and 3000000000 exceeds the int maximum of 2147483647. The misspelt "amout" shows
    // that unknown names are reported inside records too.
    const std::vector<Case> cases = {
        {"title", "12", "title", "expected a text, got an integer"},
        {"count", R"("many")", "count", "expected an integer, got a text"},
        {"count", "2.5", "count", "expected an integer, got a number"},
        {"count", "3000000000", "count", "out of the range of int"},
        {"small", "256", "small", "out of the range"},
        {"small", "-1", "small", "out of the range"},
        {"flag", "1", "flag", "expected a bool, got an integer"},
        {"tags", R"("a")", "tags", "expected an array, got a text"},
        {"main", "[1]", "main", "expected an object of fields, got an array"},
        {"main", R"({"amout": 1})", "main.amout", "AssetFixtures.Bonus has no such field"},
        {"bonuses", R"([{"amount": 1}, {"amount": "x"}])", "bonuses[1].amount", "expected an integer"},
        {"offset", "[1, 2]", "offset", "expected 3 to 3 numbers, got 2"},
        {"offset", R"({"x": 1, "q": 2})", "offset", "unknown member \"q\""},
        {"next", R"("Nowhere")", "next", "the referenced asset \"Nowhere\" cannot be loaded"},
        {"next", "5", "next", "expected a resource name or null, got an integer"},
        {"price", R"({"value": 3})", "price", "expected an amount"},
        {"colour", "1", "colour", "AssetFixtures.Config has no such field"},
    };
    // A config made without content supplies the expected defaults, so the checks below follow any
    // change to them.
    const Config defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.content);
        Engine::Resources::ResetForTests();
        Engine::Resources::SetRoot(Root().Path());
        Logs().Clear();
        // When count is itself the field under test, the trailing count is left out, as it would
        // repeat the key.
        const std::string count = std::string(c.field) == "count" ? "" : R"(, "count": 3)";
        // For the flag case this builds {"flag": 1, "count": 3}.
        Config* config = LoadConfig(std::string("{\"") + c.field + "\": " + c.content + count + "}", "Bad/Config");
        ASSERT_NE(config, nullptr);
        const auto errors = Logs().Messages(LogLevel::Error);
        // Exactly one error per bad value. A reference to the absent "Nowhere" also gives just
        // one, because a missing file logs nothing by itself.
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("Bad/Config.json: field '" + std::string(c.path) + "': "), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // The value 3 proves that reading went on past the bad field.
        EXPECT_EQ(config->count, count.empty() ? defaults.count : 3);
        EXPECT_EQ(config->title, defaults.title);
        EXPECT_EQ(config->small, defaults.small);
        EXPECT_EQ(config->flag, defaults.flag);
        EXPECT_EQ(config->tags, defaults.tags);
        // The bonuses are not compared, since one bad amount does not undo the rest of that list.
        EXPECT_EQ(config->main.amount, defaults.main.amount);
        // In the case {"x": 1, "q": 2} the valid x is dropped as well: a vector is taken whole or
        // not at all.
        EXPECT_EQ(config->offset, defaults.offset);
        EXPECT_FALSE(config->next);
        EXPECT_EQ(config->price.value, defaults.price.value);
    }
}

// Keeping the place matters because later elements would otherwise move up and no longer match
// their index in the content or in the messages.
TEST_F(AssetValuesTest, AListElementThatCannotBeReadStaysADefaultElementInItsPlace) {
    Config* config = LoadConfig(R"({"bonuses": [{"amount": 1}, 17, {"amount": 3}], "tags": ["x", 2, "z"]})");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->bonuses.size(), 3u);
    EXPECT_EQ(config->bonuses[0].amount, 1);
    // The 17 is no record, so element 1 is a default Bonus with amount 0, and the 3 stays at index
    // 2.
    EXPECT_EQ(config->bonuses[1].amount, 0);
    EXPECT_EQ(config->bonuses[2].amount, 3);
    EXPECT_EQ(config->tags, (std::vector<std::string>{"x", "", "z"}));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'bonuses[1]': expected an object of fields, got an integer"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'tags[1]': expected a text, got an integer"));
}

TEST_F(AssetValuesTest, ReferencesCheckTheTypeOfTheReferencedAsset) {
    // Plain loads without trouble as an Other; what fails is fitting it into the fields that refer
    // to it.
    Write("Plain", R"({"type": "AssetFixtures.Other"})");
    Config* config = LoadConfig(R"({"next": "Plain", "target": "Plain", "links": ["Plain"]})");
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->next);
    EXPECT_FALSE(config->target);
    // The refused link keeps its slot as an empty reference, the same rule as for other list
    // elements.
    ASSERT_EQ(config->links.size(), 1u);
    EXPECT_FALSE(config->links[0]);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'next': the referenced asset \"Plain\" is a AssetFixtures.Other, not a AssetFixtures.Config"))
        << testing::PrintToString(Logs().Messages(LogLevel::Error));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'target': the referenced asset \"Plain\" is a AssetFixtures.Other, not a AssetFixtures.ITarget"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'links[0]'"));
}

TEST_F(AssetValuesTest, AReferenceThroughAnInterfaceNeedsTheTypeInTheReferencedContent) {
    // An interface gives the loader no class to fall back on, so content without a type cannot be
    // made into anything here.
    Write("Untyped", R"({"fields": {"power": 3}})");
    Config* config = LoadConfig(R"({"target": "Untyped"})");
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->target);
    // Two errors are expected: one from the referenced file with the cause, and one from the field
    // that asked for it.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Untyped.json: names no type"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "field 'target': the referenced asset \"Untyped\" cannot be loaded"));
}

TEST_F(AssetValuesTest, ReferencedContentWithoutATypeIsMadeAsTheFieldsClass) {
    // No type is needed here, because next refers to a Config and that class can be made.
    Write("Chain/Second", R"({"fields": {"title": "second"}})");
    Config* config = LoadConfig(R"({"next": "Chain/Second"})");
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->next);
    EXPECT_EQ(config->next->title, "second");
    // The asset's name is the last part of its resource name, without the folder.
    EXPECT_EQ(config->next->name(), "Second");
}

TEST_F(AssetValuesTest, InheritedFieldsArePartOfTheContentPrivateOnesIncluded) {
    // The four fields sit at different levels of the class hierarchy but are written side by side
    // in one flat object.
    Write("Deep", R"({"type": "AssetFixtures.DerivedMore",
                      "fields": {"extra": 1, "level": 2, "secret": "s3", "guid": "6f1c"}})");
    // The asset is requested as the base class, while the type in the content decides what is
    // made. The cast below confirms it.
    auto* asset = Engine::Resources::Load<Abstract>("Deep");
    ASSERT_NE(asset, nullptr);
    auto* deep = dynamic_cast<DerivedMore*>(asset);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->extra, 1);
    EXPECT_EQ(deep->level, 2);
    // Read through an accessor, as the field itself is private.
    EXPECT_EQ(deep->secret(), "s3");
    EXPECT_EQ(deep->guid, "6f1c");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(AssetValuesTest, ACustomReaderIsNotReplacedByALaterDerivedOne) {
    // Money is registered again without naming a reader. The bare number 4.5 is still accepted
    // only if the custom reader stays in place.
    Engine::AssetValues::Register<Money>();
    Config* config = LoadConfig(R"({"price": 4.5})");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->price.value, 4.5);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace AssetFixtures
