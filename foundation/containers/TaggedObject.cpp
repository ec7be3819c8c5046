/*
 * Orders objects by tag, answering -1, 0 or 1. Text tags go through CompareTexts; other tag values
 * go to the virtual CompareTagValues, where the typed template handles its own enumeration and
 * falls back to the version here when either value is of another type.
 */
#include "foundation/containers/TaggedObject.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Tolvane {

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

template <class N>
int CompareNumbers(N a, N b) {
    // Comparing avoids the overflow a subtraction could cause; a NaN gives 0 against any number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int CompareTexts(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // Length decides before case does: "ab" sorts before "ABC".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Here the texts differ at most in case, so at the first differing byte exactly one side is
    // lower case: "aB" sorts before "Ab".
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        // Same letter in another case: lower case sorts first.
        const bool aLower = a[i] >= 'a' && a[i] <= 'z';
        return aLower ? -1 : 1;
    }
    return 0;
}

int TaggedObject<void>::CompareTo(const IComparable* other) const {
    if (!tag) throw std::logic_error("TaggedObject: an object without a tag cannot be compared");
    const auto* tagged = dynamic_cast<const TaggedObject<>*>(other);
    // The cast of a null pointer is null, so a null other also gives 0.
    if (!tagged || !tagged->tag) return 0;
    return Sign(CompareTexts(*tag, *tagged->tag));
}

int EnumTaggedObject<void, void>::CompareTo(const IComparable* other) const {
    const Engine::Any mine = tagValue();
    if (!mine.HasValue()) throw std::logic_error("EnumTaggedObject: an object without a tag cannot be compared");
    // Starting from this object's own value makes a null, unrelated or valueless other compare as
    // this value with itself.
    Engine::Any theirs = mine;
    if (const auto* tagged = dynamic_cast<const EnumTaggedObject<>*>(other)) {
        Engine::Any value = tagged->tagValue();
        if (value.HasValue()) theirs = std::move(value);
    }
    return CompareTagValues(mine, theirs);
}

int EnumTaggedObject<void, void>::CompareTagValues(const Engine::Any& mine, const Engine::Any& theirs) const {
    // The Get calls below rely on this check, since only the type of mine is tested there.
    if (mine.Type() != theirs.Type()) {
        throw std::invalid_argument("EnumTaggedObject: cannot compare a " + mine.TypeName() + " with a " +
                                    theirs.TypeName());
    }
    if (const auto* a = mine.TryGet<std::int32_t>()) return CompareNumbers(*a, theirs.Get<std::int32_t>());
    if (const auto* a = mine.TryGet<std::int64_t>()) return CompareNumbers(*a, theirs.Get<std::int64_t>());
    if (const auto* a = mine.TryGet<double>()) return CompareNumbers(*a, theirs.Get<double>());
    if (const auto* a = mine.TryGet<float>()) return CompareNumbers(*a, theirs.Get<float>());
    if (const auto* a = mine.TryGet<std::string>()) return Sign(a->compare(theirs.Get<std::string>()));
    // Values of a type without an order can still be equal; only unequal ones throw.
    if (mine == theirs) return 0;
    throw std::invalid_argument("EnumTaggedObject: values of type " + mine.TypeName() + " have no order");
}

}  // namespace Tolvane
