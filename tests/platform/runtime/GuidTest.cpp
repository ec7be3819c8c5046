/*
 * Checks Guid through its text form: fresh values are printed and parsed back, and a table of
 * texts fixes which spellings are accepted. For each table row TryParse and IsValid must agree,
 * and Parse must throw std::invalid_argument where they refuse. The last test ties the ordering
 * and hashing used by the standard containers to the canonical lower-case text.
 */
#include "platform/runtime/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Engine::Guid;

TEST(Guid, NewIsRandomVersionFourInLowerCaseText) {
    // The 4 that opens the third group is the version digit. The fourth group opens with 8, 9, a
    // or b because the variant fixes the top two bits of that digit to 10.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        Guid g = Guid::New();
        std::string text = g.ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_EQ(g.Version(), 4);
        EXPECT_FALSE(g.IsEmpty());
        EXPECT_EQ(Guid::Parse(text), g);
        seen.insert(text);
    }
    // A repeated value would collapse in the set and leave it smaller than the loop count.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, ParseTable) {
    struct Case {
        std::string text;
        bool ok;
        std::string canonical;
    };
    std::vector<Case> cases = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", true, "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", true, "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"00000000-0000-0000-0000-000000000000", true, "00000000-0000-0000-0000-000000000000"},
        {"0f8fad5bd9cb469fa16570867728950e", false, ""},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false, ""},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false, ""},
        {"0f8fad5b-d9cb-469f-a165-70867728950e0", false, ""},
        {"0f8fad5b-d9cb-469fa-165-70867728950e", false, ""},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", false, ""},
        {" 0f8fad5b-d9cb-469f-a165-70867728950", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        auto parsed = Guid::TryParse(c.text);
        // A mismatch has to stop the test here, since parsed is dereferenced below for the
        // accepted texts.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        EXPECT_EQ(Guid::IsValid(c.text), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed->ToString(), c.canonical);
        } else {
            EXPECT_THROW(Guid::Parse(c.text), std::invalid_argument);
        }
    }
}

TEST(Guid, EmptyOrderAndHash) {
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    std::vector<std::string> texts = {"ffffffff-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000001",
                                      "0000000a-0000-0000-0000-000000000000", "00000000-0001-0000-0000-000000000000"};
    std::set<Guid> ordered;
    std::unordered_set<Guid> hashed;
    for (const auto& t : texts) {
        ordered.insert(Guid::Parse(t));
        hashed.insert(Guid::Parse(t));
    }
    // Sorting the fixed-width lower-case texts gives the same order as comparing the values as
    // unsigned numbers from the left. A signed first field would put ffffffff at the front instead
    // of at the end.
    std::vector<std::string> sortedTexts(texts);
    std::sort(sortedTexts.begin(), sortedTexts.end());
    std::vector<std::string> orderedTexts;
    for (const auto& g : ordered) orderedTexts.push_back(g.ToString());
    EXPECT_EQ(orderedTexts, sortedTexts);
    EXPECT_EQ(hashed.size(), texts.size());
    // Upper-case input finds the entry inserted from lower case, since equality and hashing go by
    // the value.
    EXPECT_EQ(hashed.count(Guid::Parse("0000000A-0000-0000-0000-000000000000")), 1u);
}

}  // namespace
