/*
 * Checks random and index-based picking from weighted dictionaries, enum distributions, lists and
 * forward-only sequences, along with shuffling, splitting and lookups with defaults. Random picks
 * draw from one global generator, so the tests seed it first and compare its state before and
 * after to prove whether a draw took place. Where the exact pick matters, a test saves the state,
 * reads the next uniform value, restores the state and then predicts what the picker must return.
 * The seeded forms are checked against orders computed from the hash of the seed texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/math/ArrayExtensions.h"
#include "foundation/math/EnumChanceDistribution.h"
#include "foundation/math/WeightedList.h"
#include "platform/math/Random.h"
#include "platform/runtime/Enumerable.h"

using Tolvane::ArrayExtensions;
using Tolvane::EnumChanceDistribution;
using Tolvane::WeightedList;

namespace {

// None is 0, the same as a value-initialised Pick, so it is what an evaluation returns when no key
// matches and no default is passed.
enum class Pick { None = 0, X = 1, Y = 2, Z = 3 };

TEST(WeightedList, NothingPositiveGivesTheDefaultWithoutADraw) {
    // Zero, negative and NaN weights all count as nothing to pick, so the total never becomes
    // positive.
    for (float w : {0.0f, -1.0f, std::nanf("")}) {
        auto weights = std::make_shared<WeightedList<std::string>::Weights>();
        weights->Set("A", w);
        weights->Set("B", 0.0f);
        const WeightedList<std::string> list(weights);
        Engine::Random::InitState(3);
        // An unchanged generator state proves that no number was drawn, so an empty pick does not
        // shift later random results.
        const auto before = Engine::Random::state();
        EXPECT_EQ(list.GetRandom(), "");
        EXPECT_EQ(Engine::Random::state(), before) << "weight " << w;
    }
}

TEST(WeightedList, PicksInProportionAndSeesLaterChangesToTheDictionary) {
    auto weights = std::make_shared<WeightedList<std::string>::Weights>();
    weights->Set("A", 1.0f);
    weights->Set("B", 3.0f);
    const WeightedList<std::string> list(weights);
    EXPECT_EQ(list.SumWeight(), 4.0f);
    Engine::Random::InitState(42);
    int a = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) a += list.GetRandom() == "A" ? 1 : 0;
    // A holds 1 of the total weight 4, so its share should be 0.25. The standard deviation over
    // 4000 draws is about 0.007, which puts the tolerance of 0.03 beyond four deviations, and the
    // fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(a) / draws, 0.25, 0.03);

    weights->Set("B", 0.0f);  // the list shares the caller's dictionary
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list.GetRandom(), "A");
}

TEST(WeightedList, AThresholdOnARunningSumPicksTheEarlierEntry) {
    // With total 2 and u = 0.5 the threshold 1 equals A's running sum.
    auto weights = std::make_shared<WeightedList<int>::Weights>();
    weights->Set(10, 1.0f);
    weights->Set(20, 1.0f);
    const WeightedList<int> list(weights);
    Engine::Random::InitState(1);
    for (int i = 0; i < 100; ++i) {
        // Saving the state, reading one value and restoring the state reveals the number GetRandom
        // is about to draw. Without the restore GetRandom would use the following number and the
        // prediction would not match.
        const auto state = Engine::Random::state();
        const float u = Engine::Random::value();
        Engine::Random::SetState(state);
        // The threshold is u times the total 2, and A covers running sums up to and including 1,
        // so the comparison is <= and not <.
        EXPECT_EQ(list.GetRandom(), u * 2.0f <= 1.0f ? 10 : 20);
    }
}

// Evaluate walks the running sums, 0.2 and 0.5 for the first distribution, and returns the first
// key whose sum reaches t: 0.2 is still X and 0.4 is Y. Beyond the last sum, 0.9 gives the default
// unless fulfill is set, in which case the last key takes the remainder.
TEST(EnumChanceDistribution, EvaluateTable) {
    EnumChanceDistribution<Pick> two;
    two.keys = {Pick::X, Pick::Y};
    two.values = {0.2f, 0.3f};
    EnumChanceDistribution<Pick> twoFulfilled = two;
    twoFulfilled.fulfill = true;
    // Three keys with two values: the key without a value is reached through fulfill, so 0.9 gives
    // Z while 0.3 still falls to Y. With no keys at all, fulfill has nothing to return and None
    // results.
    EnumChanceDistribution<Pick> moreKeys;
    moreKeys.keys = {Pick::X, Pick::Y, Pick::Z};
    moreKeys.values = {0.2f, 0.3f};
    moreKeys.fulfill = true;
    EnumChanceDistribution<Pick> empty;
    empty.fulfill = true;

    struct Case {
        // Points at the distributions above, which live until the test ends, so no case copies
        // one.
        const EnumChanceDistribution<Pick>* d;
        float t;
        Pick expected;
    };
    const Case cases[] = {
        {&two, 0.0f, Pick::X},          {&two, 0.2f, Pick::X},          {&two, 0.4f, Pick::Y},
        {&two, 0.9f, Pick::None},       {&twoFulfilled, 0.9f, Pick::Y}, {&moreKeys, 0.9f, Pick::Z},
        {&moreKeys, 0.3f, Pick::Y},     {&empty, 0.5f, Pick::None},
    };
    for (const auto& c : cases) EXPECT_EQ(c.d->Evaluate(c.t), c.expected) << c.t;
    // The second argument replaces the value-initialised default when t lies past the last sum.
    EXPECT_EQ(two.Evaluate(0.9f, Pick::Z), Pick::Z);
}

TEST(EnumChanceDistribution, GetRandomEvaluatesOneUniformDraw) {
    EnumChanceDistribution<Pick> d;
    d.keys = {Pick::X, Pick::Y};
    d.values = {0.5f, 0.5f};
    Engine::Random::InitState(8);
    for (int i = 0; i < 50; ++i) {
        const auto state = Engine::Random::state();
        const float u = Engine::Random::value();
        Engine::Random::SetState(state);
        // The values sum to 1, so any u above 0.5 belongs to Y and the default is not needed.
        EXPECT_EQ(d.GetRandom(), u <= 0.5f ? Pick::X : Pick::Y);
    }
}

// A vector can be indexed directly, while a std::list must be walked, so both kinds of container
// are tried.
TEST(ArrayExtensions, RandomPicksStayInsideAndEmptyMakesNoDraw) {
    const std::vector<int> list{1, 2, 3};
    const std::list<int> sequence{4, 5, 6};
    Engine::Random::InitState(4);
    std::set<int> fromList, fromSequence;
    for (int i = 0; i < 200; ++i) {
        fromList.insert(ArrayExtensions::GetRandom(list));
        fromSequence.insert(ArrayExtensions::GetRandom(sequence));
    }
    // With 200 draws from three values, missing one has a chance of about 3 * (2/3)^200, so
    // equality with the full set checks both that picks stay inside and that each element can be
    // reached.
    EXPECT_EQ(fromList, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(fromSequence, (std::set<int>{4, 5, 6}));

    const auto before = Engine::Random::state();
    EXPECT_EQ(ArrayExtensions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayExtensions::GetRandom(std::list<std::string>{}), "");
    EXPECT_EQ(Engine::Random::state(), before);
}

TEST(ArrayExtensions, ClampedRepeatAndPingPongOnListsAndSequences) {
    const std::vector<char> list{'a', 'b', 'c', 'd'};
    // The same four letters as a sequence without direct indexing; list and sequence must agree in
    // each row.
    const auto sequence = Engine::Enumerable<char>::FromRange(list);
    struct Case {
        int i;
        char clamped, repeat, pingPong;
    };
    // For four elements GetRepeat has period 4 and GetPingPong period 6, since the end elements
    // are not doubled. Index -5 therefore repeats to 3, 'd', and ping-pongs to 1, 'b'. Index 4
    // repeats to 0, 'a', and turns back to 2, 'c'.
    const Case cases[] = {
        {-5, 'a', 'd', 'b'}, {-1, 'a', 'd', 'b'}, {0, 'a', 'a', 'a'}, {2, 'c', 'c', 'c'}, {3, 'd', 'd', 'd'},
        {4, 'd', 'a', 'c'},  {6, 'd', 'c', 'a'},  {7, 'd', 'd', 'b'}, {8, 'd', 'a', 'c'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayExtensions::GetClamped(list, c.i), c.clamped) << c.i;
        EXPECT_EQ(ArrayExtensions::GetRepeat(list, c.i), c.repeat) << c.i;
        EXPECT_EQ(ArrayExtensions::GetPingPong(list, c.i), c.pingPong) << c.i;
        EXPECT_EQ(ArrayExtensions::GetClamped(sequence, c.i), c.clamped) << c.i;
        EXPECT_EQ(ArrayExtensions::GetRepeat(sequence, c.i), c.repeat) << c.i;
        EXPECT_EQ(ArrayExtensions::GetPingPong(sequence, c.i), c.pingPong) << c.i;
    }
    EXPECT_EQ(ArrayExtensions::GetRepeat(std::vector<int>{7, 8, 9}, -4), 9);
    // One element leaves a ping-pong range of length 0, so each index has to land on element 0
    // without dividing by a zero period.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ArrayExtensions::GetPingPong(std::vector<int>{5}, i), 5);
}

TEST(ArrayExtensions, EmptyListIsAnErrorEmptySequenceIsTheDefault) {
    const std::vector<int> list;
    // Clamping, repeating or reflecting needs at least one element, so an empty vector throws for
    // any index. The std::list below takes the sequence route and returns the value-initialised
    // element instead.
    EXPECT_THROW(ArrayExtensions::GetClamped(list, 0), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::GetClamped(list, -3), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::GetRepeat(list, 2), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::GetPingPong(list, 1), std::out_of_range);
    const std::list<int> sequence;
    EXPECT_EQ(ArrayExtensions::GetClamped(sequence, 1), 0);
    EXPECT_EQ(ArrayExtensions::GetRepeat(sequence, 1), 0);
    EXPECT_EQ(ArrayExtensions::GetPingPong(sequence, 1), 0);
    // TryGet does not move the index into range: anything outside 0..size-1, such as -1 or 2 for
    // two elements, returns the given default.
    EXPECT_EQ(ArrayExtensions::TryGet(list, 0, 9), 9);
    EXPECT_EQ(ArrayExtensions::TryGet(std::vector<int>{1, 2}, 1, 9), 2);
    EXPECT_EQ(ArrayExtensions::TryGet(std::vector<int>{1, 2}, 2, 9), 9);
    EXPECT_EQ(ArrayExtensions::TryGet(std::vector<int>{1, 2}, -1, 9), 9);
}

TEST(ArrayExtensions, LookupsWithDefaults) {
    const std::map<std::string, int> dict{{"a", 1}};
    Engine::OrderedMap<std::string, int> ordered;
    ordered.Set("b", 2);
    EXPECT_EQ(ArrayExtensions::GetOrDefault(dict, std::string("a"), 5), 1);
    EXPECT_EQ(ArrayExtensions::GetOrDefault(dict, std::string("z"), 5), 5);
    // With no default given, a missing key returns a value-initialised int, 0.
    EXPECT_EQ(ArrayExtensions::GetOrDefault(dict, std::string("z")), 0);
    EXPECT_EQ(ArrayExtensions::GetOrDefault(ordered, std::string("b"), 5), 2);
    int calls = 0;
    // The counter makes each call visible: a found key must leave it at 0, and the first miss
    // returns 1 * 10.
    const std::function<int()> fallback = [&calls] { return ++calls * 10; };
    EXPECT_EQ(ArrayExtensions::GetOrDefaultFunc(dict, std::string("a"), fallback), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ArrayExtensions::GetOrDefaultFunc(dict, std::string("q"), fallback), 10);
    // Without a fallback function a miss returns 0, the same as the plain lookup.
    EXPECT_EQ(ArrayExtensions::GetOrDefaultFunc(dict, std::string("q")), 0);
}

TEST(ArrayExtensions, RatioOfRoundsOnRequest) {
    const std::vector<bool> flags{true, false, false};
    const std::function<bool(const bool&)> identity = [](const bool& b) { return b; };
    // One true flag in three is 0.3333, rounded to 0.33 at 2 decimals; without the last argument
    // the ratio is left unrounded.
    EXPECT_FLOAT_EQ(ArrayExtensions::RatioOf(flags, identity, 2), 0.33f);
    EXPECT_FLOAT_EQ(ArrayExtensions::RatioOf(flags, identity), 1.0f / 3.0f);
    // An unset predicate gives 0, whereas an empty list gives NaN, as 0 / 0 does. Callers that
    // compare the ratio must expect NaN, which fails each ordered comparison.
    EXPECT_EQ(ArrayExtensions::RatioOf(flags, std::function<bool(const bool&)>{}), 0.0f);
    EXPECT_TRUE(std::isnan(ArrayExtensions::RatioOf(std::vector<bool>{}, identity)));
    // Asking for 16 decimals is refused with an exception and not reduced to a smaller number.
    EXPECT_THROW(ArrayExtensions::RatioOf(flags, identity, 16), std::invalid_argument);
    // 0.125 rounds to the even neighbour at 2 decimals.
    const std::vector<int> eight{1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FLOAT_EQ(ArrayExtensions::RatioOf(eight, std::function<bool(const int&)>([](const int& v) { return v == 1; }), 2),
                    0.12f);
}

TEST(ArrayExtensions, SeededShuffleDependsOnlyOnTheSeedTexts) {
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    const ArrayExtensions::SeedFunc<std::string> seed = [](const std::string& s) { return "seed-" + s; };
    const auto first = ArrayExtensions::SeededShuffle(items, seed);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first, ArrayExtensions::SeededShuffle(items, seed));
    // Comparing as multisets ignores the order and shows that no element was lost, added or
    // repeated.
    EXPECT_EQ(std::multiset<std::string>(first->begin(), first->end()),
              std::multiset<std::string>(items.begin(), items.end()));

    // Sorted by the hash texts, so the order is known from FastHash alone.
    std::vector<std::string> expected = items;
    std::sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
        return Tolvane::StringUtils::FastHash("seed-" + x) < Tolvane::StringUtils::FastHash("seed-" + y);
    });
    EXPECT_EQ(*first, expected);
    // The seeded pick is the front of the seeded shuffle, and the counted form returns its first
    // two elements, so the three calls agree for the same seed function.
    EXPECT_EQ(ArrayExtensions::GetRandom(items, seed), expected.front());
    EXPECT_EQ(ArrayExtensions::GetRandom(items, 2, seed), (std::vector<std::string>{expected[0], expected[1]}));

    // Changing one seed text moves only that element: the others keep their relative order.
    const ArrayExtensions::SeedFunc<std::string> changed = [](const std::string& s) {
        return s == "c" ? std::string("other") : "seed-" + s;
    };
    auto moved = *ArrayExtensions::SeededShuffle(items, changed);
    auto without = *first;
    // With "c" taken out of both results, the four elements whose seed texts did not change must
    // stand in the same order.
    std::erase(moved, "c");
    std::erase(without, "c");
    EXPECT_EQ(moved, without);
}

TEST(ArrayExtensions, SeededFormsWithoutSeedsAndEmptyInputs) {
    const std::vector<int> items{3, 1, 2};
    const ArrayExtensions::SeedFunc<int> none = [](const int&) { return std::nullopt; };
    // No text from the function falls back to the hash code text.
    EXPECT_EQ(ArrayExtensions::SeededShuffle(items, none), ArrayExtensions::SeededShuffle(items));
    // This form also receives the position, so equal elements could still get different seed
    // texts.
    const ArrayExtensions::IndexedSeedFunc<int> byIndex = [](const int&, int index) -> std::optional<std::string> {
        return std::to_string(index);
    };
    // The expected winner is the position whose text has the smallest hash. The strict < keeps the
    // earlier position if two hashes were equal.
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (Tolvane::StringUtils::FastHash(std::to_string(i)) < Tolvane::StringUtils::FastHash(std::to_string(best))) best = i;
    }
    EXPECT_EQ(ArrayExtensions::GetRandom(items, byIndex), items[static_cast<std::size_t>(best)]);

    const std::vector<int> empty;
    // The forms that return several elements report empty input with an empty optional; the single
    // pick has no such signal and returns the value-initialised 0.
    EXPECT_FALSE(ArrayExtensions::SeededShuffle(empty).has_value());
    EXPECT_FALSE(ArrayExtensions::RandomShuffle(empty).has_value());
    EXPECT_FALSE(ArrayExtensions::GetRandom(empty, 2, none).has_value());
    EXPECT_EQ(ArrayExtensions::GetRandom(empty, none), 0);
}

// The same starting seed must give the same order, since the shuffle takes its randomness from the
// global generator.
TEST(ArrayExtensions, RandomShuffleIsAPermutationDrivenByTheSource) {
    std::vector<int> items(20);
    for (int i = 0; i < 20; ++i) items[static_cast<std::size_t>(i)] = i;
    Engine::Random::InitState(77);
    const auto a = ArrayExtensions::RandomShuffle(items);
    Engine::Random::InitState(77);
    const auto b = ArrayExtensions::RandomShuffle(items);
    // Stops the test when either result is missing, because the lines below dereference both.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_NE(*a, items);
    // The set drops repeats, so 20 distinct values mean that no item was duplicated over another.
    EXPECT_EQ(std::set<int>(a->begin(), a->end()).size(), 20u);
}

// Ten items in chunks of 4 give 4, 4 and 2, so the last chunk may be short. A chunk size of zero
// or less acts as 1, and no items give no chunks.
TEST(ArrayExtensions, SplitEveryChunkSizes) {
    struct Case {
        int count, every;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {10, 4, {4, 4, 2}}, {10, 0, std::vector<std::size_t>(10, 1)}, {8, 4, {4, 4}}, {0, 3, {}}, {3, -2, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<int> items(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) items[static_cast<std::size_t>(i)] = i;
        std::vector<std::size_t> sizes;
        std::vector<int> all;
        for (const auto& chunk : ArrayExtensions::SplitEvery(items, c.every)) {
            // Each chunk is read once, and before the outer loop advances, because the chunks take
            // their elements from one shared cursor.
            const auto values = chunk.ToVector();
            sizes.push_back(values.size());
            all.insert(all.end(), values.begin(), values.end());
        }
        EXPECT_EQ(sizes, c.sizes) << c.count << " by " << c.every;
        EXPECT_EQ(all, items);
    }
}

TEST(ArrayExtensions, SplitEveryChunksShareOneCursor) {
    int passes = 0;
    // The factory runs once per enumeration and starts again from 0, so passes counts how often
    // the source is opened. The source yields 0 to 5 and then ends.
    Engine::Enumerable<int> source([&passes] {
        ++passes;
        int next = 0;
        return Engine::Enumerator<int>([next]() mutable -> std::optional<int> {
            if (next >= 6) return std::nullopt;
            return next++;
        });
    });
    const auto chunks = ArrayExtensions::SplitEvery(source, 2);
    EXPECT_EQ(passes, 0);  // nothing is read before the first chunk is asked for
    auto outer = chunks.GetEnumerator();
    ASSERT_TRUE(outer.MoveNext());
    EXPECT_EQ(passes, 1);
    // Skipping a chunk leaves the next one starting at the same element.
    ASSERT_TRUE(outer.MoveNext());
    EXPECT_EQ(outer.Current().ToVector(), (std::vector<int>{0, 1}));
    ASSERT_TRUE(outer.MoveNext());
    EXPECT_EQ(outer.Current().ToVector(), (std::vector<int>{2, 3}));
    ASSERT_TRUE(outer.MoveNext());
    EXPECT_EQ(outer.Current().ToVector(), (std::vector<int>{4, 5}));
    // Six elements make three chunks of 2, yet the outer cursor moved four times, since the first
    // chunk was never read and used up no elements. The end comes when the source itself is
    // exhausted.
    EXPECT_FALSE(outer.MoveNext());
    // A new enumeration of the outer sequence is a new pass from the first element.
    auto again = chunks.GetEnumerator();
    ASSERT_TRUE(again.MoveNext());
    EXPECT_EQ(again.Current().ToVector(), (std::vector<int>{0, 1}));
    // The second enumeration opened the source a second time, while the first one cost a single
    // pass for all its chunks.
    EXPECT_EQ(passes, 2);
}

}  // namespace
