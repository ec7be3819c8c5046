#pragma once
// Tolvane::SerializableDouble: a 64-bit float that also keeps its text for serialisation, so that a
// value edited or stored as text (the number fields of plotting axes and evaluators) survives a
// format that would round the number.
//
// Contract:
// - Made from a number, the text is empty. Value()/SetValue read and write the number only;
//   setting leaves the text as it was. Converts implicitly to and from double.
// - ToString() is the number's default (shortest round-trip, invariant) text.
// - OnBeforeSerialize stores ToString() in _valueStr. OnAfterDeserialize replaces _value by the
//   number _valueStr reads as (invariant format) and keeps _value when the text does not parse
//   (an empty text included).
// - Comparisons go through the number (the implicit conversion), and the hash is that of the
//   number (0 and -0 hash alike); the text plays no part in either.
// Serialised members, in this order: _value, _valueStr.
#include <cstddef>
#include <functional>
#include <string>

namespace Tolvane {

struct SerializableDouble {
    SerializableDouble() = default;
    SerializableDouble(double value) : _value(value) {}  // NOLINT: implicit by design

    double Value() const { return _value; }
    void SetValue(double value) { _value = value; }
    operator double() const { return _value; }  // NOLINT: implicit by design

    std::string ToString() const;
    std::size_t GetHashCode() const { return std::hash<double>{}(_value); }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    double _value = 0.0;
    std::string _valueStr;
};

}  // namespace Tolvane

template <>
struct std::hash<Tolvane::SerializableDouble> {
    std::size_t operator()(const Tolvane::SerializableDouble& d) const noexcept { return d.GetHashCode(); }
};
