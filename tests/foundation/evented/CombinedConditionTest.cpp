/*
 * Checks a boolean that is combined from the votes of several objects, by AND or by OR, and that
 * raises an event when the combined result flips. The main test replays tables of votes against a
 * fresh condition and compares the result and the number of notifications after each step. The
 * smaller tests cover a condition without votes, keys that never voted and what a subscriber reads
 * from inside its callback. Voters are told apart by address, so pointers to plain local ints
 * serve.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/CombinedCondition.h"

namespace {

using Tolvane::CombinedCondition;

// Steps of a script build on one another: earlier votes stay in force, so expectedResult depends
// on the whole sequence so far.
struct Step {
    int voter;  // index into the voters; -1 is SetAll
    bool vote;
    bool expectedResult;
    int expectedNotifications;  // raised by this step alone
};

struct Script {
    const char* name;
    CombinedCondition::Type type;
    bool defaultValue;
    bool expectedBeforeAnyVote;
    std::vector<Step> steps;
};

constexpr int kAll = -1;

// The default stands in only until someone votes and is not an extra operand. With AND and a false
// default, a first true vote gives true and raises one event; were the default combined in, the
// result would stay false.
TEST(CombinedCondition, NotifiesOnlyWhenTheCombinedResultFlips) {
    using Type = CombinedCondition::Type;
    const std::vector<Script> scripts = {
        {"OR: the first true flips, later ones only when the last true leaves",
         Type::OR,
         false,
         false,
         {{0, true, true, 1}, {1, true, true, 0}, {0, false, true, 0}, {1, false, false, 1}}},
        {"OR with a true default: a first false vote flips to false",
         Type::OR,
         true,
         true,
         {{0, false, false, 1}, {0, false, false, 0}, {1, true, true, 1}}},
        {"AND: a first false vote with a false default notifies nobody",
         Type::AND,
         false,
         false,
         {{0, false, false, 0}, {1, true, false, 0}, {0, true, true, 1}, {1, false, false, 1}}},
        {"AND: a first true vote with a false default flips",
         Type::AND,
         false,
         false,
         {{0, true, true, 1}, {0, true, true, 0}}},
        {"AND with a true default: a first false vote flips",
         Type::AND,
         true,
         true,
         {{0, false, false, 1}, {0, true, true, 1}}},
        {"SetAll flips once however many voters change",
         Type::AND,
         false,
         false,
         {{0, false, false, 0}, {1, false, false, 0}, {2, true, false, 0}, {kAll, true, true, 1},
          {kAll, true, true, 0}, {kAll, false, false, 1}}},
        {"SetAll on OR keeps the result when it does not flip",
         Type::OR,
         false,
         false,
         {{0, true, true, 1}, {1, false, true, 0}, {kAll, true, true, 0}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        CombinedCondition condition(script.defaultValue);
        condition.type = script.type;
        int notifications = 0;
        condition.OnValueChanged.Add(&notifications, "count", [&] { ++notifications; });
        // Just the addresses serve as keys; the stored zeros are never read.
        int voters[3] = {};
        EXPECT_EQ(condition.GetValue(), script.expectedBeforeAnyVote);
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            const Step& step = script.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Taken before the vote so that the difference below belongs to this step.
            const int before = notifications;
            if (step.voter == kAll) {
                condition.SetAll(step.vote);
            } else {
                condition.SetItem(&voters[step.voter], step.vote);
                EXPECT_EQ(condition.Item(&voters[step.voter]), step.vote);
            }
            EXPECT_EQ(condition.GetValue(), step.expectedResult);
            EXPECT_EQ(static_cast<bool>(condition), step.expectedResult);
            EXPECT_EQ(notifications - before, step.expectedNotifications);
        }
    }
}

TEST(CombinedCondition, DefaultsAndUnknownVoters) {
    CombinedCondition plain;
    EXPECT_EQ(plain.type, CombinedCondition::Type::AND);
    EXPECT_FALSE(plain.defaultValue());
    EXPECT_FALSE(plain.GetValue());

    CombinedCondition held(true);
    EXPECT_TRUE(held.defaultValue());
    int voter = 0;
    int stranger = 0;
    held.SetItem(&voter, true);
    // A key without a vote answers false even here, where the default is true.
    EXPECT_FALSE(held.Item(&stranger));
    EXPECT_FALSE(held[&stranger]);
    EXPECT_TRUE(held[&voter]);
    // Asking about a stranger does not make it a voter (it would turn the AND false).
    EXPECT_TRUE(held.GetValue());
}

TEST(CombinedCondition, SetAllWithoutVotersChangesNothing) {
    CombinedCondition condition(true);
    int notifications = 0;
    condition.OnValueChanged.Add(&notifications, "count", [&] { ++notifications; });
    // SetAll rewrites existing votes. With none recorded there is nothing to rewrite, so the
    // default true still decides.
    condition.SetAll(false);
    EXPECT_TRUE(condition.GetValue());
    EXPECT_EQ(notifications, 0);
}

TEST(CombinedCondition, SubscribersReadTheNewResult) {
    CombinedCondition condition;
    condition.type = CombinedCondition::Type::OR;
    std::vector<bool> seen;
    // Reading back through the condition inside the callback shows that the new result is in place
    // before the event goes out.
    condition.OnValueChanged.Add(&seen, "read", [&] { seen.push_back(condition.GetValue()); });
    int camera = 0;
    condition.SetItem(&camera, true);
    condition.SetItem(&camera, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
