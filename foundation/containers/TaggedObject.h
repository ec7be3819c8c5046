#pragma once
// Tagged objects: pairs of a tag and an object that order by their tag (tables of the avatar keyed
// by skin colour or accessory location).
//
// - Tolvane::IComparable: what CompareTo takes, so that any kind of object can be compared.
// - TaggedObject<> (the untyped base) has a text `tag`; TaggedObject<T> adds `obj`. CompareTo with
//   another tagged object whose tag is present compares the tags culture-style (letters compare
//   case-insensitively first, then a lower-case letter before its upper case, then by code); with
//   anything else the result is 0. A tagged object without a tag cannot be compared
//   (std::logic_error).
// - EnumTaggedObject<> keeps a comparable `tagValue` (Engine::Any); EnumTaggedObject<K, V> keeps
//   `tag` (the enumeration K) and `obj` (V): its tagValue is the tag, and setting it with anything
//   that is not a K is ignored. CompareTo compares this tagValue with the other's when the other is
//   an enum-tagged object with a tagValue, else with itself (0). Values of different kinds cannot
//   be compared (std::invalid_argument), as with the enumerations' own comparison.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime/Any.h"

namespace Tolvane {

class IComparable {
public:
    virtual ~IComparable() = default;
    // Negative, zero or positive as this sorts before, with or after `other` (may be null).
    virtual int CompareTo(const IComparable* other) const = 0;
};

// Culture-style ordering of texts, as tag tables sort.
int CompareTexts(const std::string& a, const std::string& b);

template <class T = void>
class TaggedObject;

template <>
class TaggedObject<void> : public IComparable {
public:
    TaggedObject() = default;
    explicit TaggedObject(std::optional<std::string> t) : tag(std::move(t)) {}

    int CompareTo(const IComparable* other) const override;

    std::optional<std::string> tag;
};

template <class T>
class TaggedObject : public TaggedObject<> {
public:
    TaggedObject() = default;
    TaggedObject(std::optional<std::string> t, T o) : TaggedObject<>(std::move(t)), obj(std::move(o)) {}

    T obj{};
};

template <class K = void, class V = void>
class EnumTaggedObject;

template <>
class EnumTaggedObject<void, void> : public IComparable {
public:
    int CompareTo(const IComparable* other) const override;

    virtual Engine::Any tagValue() const { return tagValueField; }
    virtual void SetTagValue(const Engine::Any& value) { tagValueField = value; }

protected:
    // Compares two tag values of the same kind; throws std::invalid_argument otherwise.
    virtual int CompareTagValues(const Engine::Any& mine, const Engine::Any& theirs) const;

private:
    Engine::Any tagValueField;
};

template <class K, class V>
class EnumTaggedObject : public EnumTaggedObject<> {
    static_assert(std::is_enum_v<K>, "the tag of an enum-tagged object is an enumeration");

public:
    EnumTaggedObject() = default;
    EnumTaggedObject(K t, V o) : tag(t), obj(std::move(o)) {}

    Engine::Any tagValue() const override { return Engine::Any(tag); }
    void SetTagValue(const Engine::Any& value) override {
        if (const K* typed = value.TryGet<K>()) tag = *typed;
    }

    K tag{};
    V obj{};

protected:
    int CompareTagValues(const Engine::Any& mine, const Engine::Any& theirs) const override {
        const K* a = mine.TryGet<K>();
        const K* b = theirs.TryGet<K>();
        if (!a || !b) return EnumTaggedObject<>::CompareTagValues(mine, theirs);
        using U = std::underlying_type_t<K>;
        const U x = static_cast<U>(*a);
        const U y = static_cast<U>(*b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

}  // namespace Tolvane
