// The inspector labels of the item formulas: cutting a formula into text and field references,
// and the labels the item classes carry on their formula fields.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/items/LivingItem.h"
#include "platform/runtime/Reflection.h"

namespace {

using Tokens = std::vector<std::string>;

// The cases fix the cutting rules: a reference is the marker plus the name after it and ends at
// the space, text between references keeps its spaces, and joining the tokens gives the formula
// back. An empty formula yields one empty token, not an empty list.
TEST(FormulaLabels, AFormulaIsCutIntoFieldReferencesAndText) {
    const std::pair<std::string, Tokens> cases[] = {
        {"[F]c0 + [F]c1 * n", {"[F]c0", " + ", "[F]c1", " * n"}},
        {"Generator_Cost(0) * [F]c0 * [F]c1 ^ n", {"Generator_Cost(0) * ", "[F]c0", " * ", "[F]c1", " ^ n"}},
        {"[F]v0", {"[F]v0"}},
        {"", {""}},
        {"n", {"n"}},
    };
    for (const auto& [formula, tokens] : cases) EXPECT_EQ(FormularDrawerAttribute::Tokenize(formula), tokens) << formula;
}

// The scan of a marker accepts x and stops at +, and the message names the character it stopped
// at. Without the FAIL a call that returned normally would let the test pass.
TEST(FormulaLabels, AMarkerWithAForeignCharacterIsRefused) {
    try {
        FormularDrawerAttribute::Tokenize("[x+1");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid char +");
    }
}

TEST(FormulaLabels, TheItemsLabelTheirFormulaFields) {
    const Engine::ClassInfo* generator = Engine::Reflection::Find<Generator>();
    ASSERT_TRUE(generator);
    const Engine::MemberInfo* cost = generator->FindField("c0");
    ASSERT_TRUE(cost);
    const auto* label = cost->FindMarker<FormularDrawerAttribute>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->label, "Cost (n)");
    EXPECT_EQ(label->tokens, (Tokens{"[F]c0", " + ", "[F]c1", " * n"}));
    EXPECT_EQ(label->indent, 1);
    EXPECT_FLOAT_EQ(label->fixedWidth, 100.0f);
    EXPECT_EQ(label->parentType, std::type_index(typeid(Generator)));

    const Engine::ClassInfo* living = Engine::Reflection::Find<LivingItem>();
    ASSERT_TRUE(living);
    // Both classes label a field c0, but the tokens differ: a sum for the generator, a power of c1
    // here. The lookup must therefore yield the label set for the living item.
    const auto* livingCost = living->FindField("c0")->FindMarker<FormularDrawerAttribute>();
    ASSERT_TRUE(livingCost);
    EXPECT_EQ(livingCost->parentType, std::type_index(typeid(Generator))) << "the living item names the generator";
    EXPECT_EQ(livingCost->tokens, (Tokens{"[F]c0", " * ", "[F]c1", " ^ n"}));
}

}  // namespace
